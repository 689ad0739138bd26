// Design files: the writer's exact text, the reader's cases and faults, and the game's loader
// reading what the Shipyard writes.
#include <filesystem>

#include "core/designs.h"
#include "core/paths.h"
#include "core/settings.h"
#include "platform/files.h"
#include "shipyard/shipyard.h"
#include "tests/shipyard/shipyard_fixture.h"
#include "tests/support/design_checks.h"

namespace fs = std::filesystem;

namespace {
using DesignFileTest = ShipyardTest;

// Fills CurrentDesign with values that exercise the writer: zeros, negatives, fractions, words for
// race, class and AI mode, and one squadron and one turret. kGoldenText is the exact text of this
// design, so a value changed here must be changed there too, and other tests here build on the
// same values.
void FillGoldenDesign() {
  EnemyDesign& d = CurrentDesign;
  // Clears what an earlier load or test step left; without it the appends below would add to old
  // squadrons and turrets, and the indexes [1] used by the tests would name the wrong ones.
  d = EnemyDesign{};
  d.Race = 1;
  d.Name = "Golden";
  d.Class = 5;
  d.AIMode = 4;
  // In memory a model is an index into all models, while the file holds its offset in the race's
  // group, here 4. The turret's model below works the same way and is written as 2.
  d.Model = static_cast<Integer>(GeomTerranFighter + 4);
  d.Wave = 30;
  d.Value = 500;
  d.ValueLvl = 75;
  d.Hull = 0;
  d.HullLvl = 0.5f;
  d.Armour = 12;
  d.ArmrLvl = -0.25f;
  d.Shield = -1;
  d.ShldLvl = 12.5f;
  d.ShldStr = 3;
  // 1/7 has no short decimal form, so it shows where the writer cuts: 0.1428571. DMGLvl does the
  // same with 1/3.
  d.ShldStrLvl = 1 / 7.f;
  d.Speed = 0.0008f;
  d.RotSpeed = 0.0005f;
  HangarSquadron& s = d.Hangar[d.Hangar.Append()];
  s.Type = 2;
  s.Flight = 4;
  s.Squadron = 12;
  s.UpdateTime = 5000;
  EnemyTurret& t = d.Turrets[d.Turrets.Append()];
  t.Name = "Bow Gun";
  t.Position = D3DVECTOR{0, 0.5f, -1.25f};
  t.Rotation = D3DVECTOR{0, 90, -45};
  t.Scale = 0.05f;
  t.Model = static_cast<Integer>(GeomTerranGunx1 + 2);
  t.Arc = 30;
  t.Defend = true;
  t.LvlMin = 3;
  t.LvlMax = -1;
  t.HPLvl = 0;
  t.DMGLvl = 1 / 3.f;
  t.Rate = 5;
  t.SFX = 9;
  t.Track = 20;
  t.Graphic = Graphic{31, 40, 0.8f, 0.4f};
  t.Weapon.HP = -1;
  t.Weapon.Type = 3;
  t.Weapon.Damage = 1.5f;
  t.Weapon.Seek = true;
  t.Weapon.Speed = 0.01f;
  t.Weapon.Range = 4;
  t.Weapon.Penetration = 0.25f;
  t.Weapon.ArmrDmg = 2;
  t.Weapon.UpdateTime = -1;
  t.Weapon.UpdateTimer = 77;  // run-time state: not stored
}

// Every line ends in CR LF, and tabs pad the keys. Vector lines drop the zero before the point
// (.5), while single values keep it (0.5). Weapon fields the design leaves unset, such as Radius
// and EMP, are still written as 0. A squadron's Type is a word, a weapon's Type a number.
const char* const kGoldenText =
    "[STATS]\r\n"
    "Race\t\t= Terran\r\n"
    "Name\t\t= Golden\r\n"
    "Type\t\t= Carrier\r\n"
    "AIMode\t\t= Assault\r\n"
    "Model\t\t= 4\r\n"
    "Wave\t\t= 30\r\n"
    "Value\t\t= 500\r\n"
    "ValueLvl\t= 75\r\n"
    "Hull\t\t= 0\r\n"
    "HullLvl\t\t= 0.5\r\n"
    "Armour\t\t= 12\r\n"
    "ArmrLvl\t\t= -0.25\r\n"
    "Shield\t\t= -1\r\n"
    "ShldLvl\t\t= 12.5\r\n"
    "ShldSTR\t\t= 3\r\n"
    "ShldStrLvl\t= 0.1428571\r\n"
    "Speed\t\t= 0.0008\r\n"
    "RotSpeed\t= 0.0005\r\n"
    "[STATS-END]\r\n"
    "\r\n"
    "[HANGAR]\r\n"
    "Type\t\t= Gunship\r\n"
    "Flight\t\t= 4\r\n"
    "Squadron\t= 12\r\n"
    "UpdateTime\t= 5000\r\n"
    "[HANGAR-END]\r\n"
    "\r\n"
    "[TURRET]\r\n"
    "Name\t\t= Bow Gun\r\n"
    "Position\r\n"
    "0,.5,-1.25\r\n"
    "Rotation\r\n"
    "0,90,-45\r\n"
    "Scale\t\t= 0.05\r\n"
    "Model\t\t= 2\r\n"
    "Arc\t\t= 30\r\n"
    "Defend\t\t= True\r\n"
    "LvlMin\t\t= 3\r\n"
    "LvlMax\t\t= -1\r\n"
    "HPLvl\t\t= 0\r\n"
    "DMGLvl\t\t= 0.3333333\r\n"
    "Rate\t\t= 5\r\n"
    "SFX\t\t= 9\r\n"
    "Track\t\t= 20\r\n"
    "\r\n"
    "[GRAPHIC]\r\n"
    "GFX\t\t= 31\r\n"
    "Colour\t\t= 40\r\n"
    "Saturation\t= 0.8\r\n"
    "Size\t\t= 0.4\r\n"
    "[GRAPHIC-END]\r\n"
    "\r\n"
    "[WEAPON]\r\n"
    "HP\t\t= -1\r\n"
    "Type\t\t= 3\r\n"
    "Damage\t\t= 1.5\r\n"
    "Radius\t\t= 0\r\n"
    "Seek\t\t= True\r\n"
    "Speed\t\t= 0.01\r\n"
    "Arc\t\t= 0\r\n"
    "Range\t\t= 4\r\n"
    "DropOff\t\t= 0\r\n"
    "Penetration\t= 0.25\r\n"
    "EMP\t\t= 0\r\n"
    "ION\t\t= 0\r\n"
    "ArmrDmg\t\t= 2\r\n"
    "UpdateTime\t= -1\r\n"
    "[WEAPON-END]\r\n"
    "[TURRET-END]\r\n"
    "\r\n";

// A file with only a stats block, for tests that care about a few lines. The extra text must end
// in its own line break, since [STATS-END] follows it directly.
std::string StatsOnly(const std::string& extra) {
  return "[STATS]\r\nName\t\t= Probe\r\n" + extra + "[STATS-END]\r\n\r\n";
}
}  // namespace

TEST_F(DesignFileTest, AFixtureDesignIsWrittenByteForByteAndReadsBackFieldForField) {
  FillGoldenDesign();
  // The copy is needed because CurrentDesign is both what SaveDesign writes and what LoadDesign
  // fills; it is emptied before the load so that each compared value must come from the file.
  const EnemyDesign written = CurrentDesign;
  ASSERT_TRUE(SaveDesign("007.nme"));
  EXPECT_EQ(ReadTextFile(SlotPath(7)), kGoldenText);
  CurrentDesign = EnemyDesign{};
  ASSERT_TRUE(LoadDesign("007.nme"));
  EXPECT_EQ(CurrentDesign.Name, "Golden");
  EnemyDesign expected = written;
  // The timer of 77 has no line in the file, so it comes back as 0.
  expected.Turrets[1].Weapon.UpdateTimer = 0;
  // A Single is written with seven significant digits.
  expected.ShldStrLvl = 0.1428571f;
  expected.Turrets[1].DMGLvl = 0.3333333f;
  ExpectSameDesign(expected, CurrentDesign);
  EXPECT_EQ(CurrentDesign.Turrets[1].Weapon.UpdateTimer, 0);
}

TEST_F(DesignFileTest, RaceClassAndAIModeOutsideTheirWordsWriteNoLine) {
  FillGoldenDesign();
  CurrentDesign.Race = 0;
  CurrentDesign.Class = 7;
  CurrentDesign.AIMode = 0;
  // The squadron and the turret's weapon have Type lines of their own, so they must go before the
  // search for "Type" below can prove that the class wrote none.
  CurrentDesign.Hangar.Clear();
  CurrentDesign.Turrets.Clear();
  ASSERT_TRUE(SaveDesign("008.nme"));
  const std::string text = ReadTextFile(SlotPath(8));
  // rfind with position 0 can match only at the start, so this checks how the file begins: Name
  // follows [STATS] directly. With race 0 the model is written as 0, although the design still
  // holds a Terran one.
  EXPECT_EQ(text.rfind("[STATS]\r\nName\t\t= Golden\r\nModel\t\t= 0\r\nWave\t\t= 30\r\n", 0), 0u) << text;
  EXPECT_EQ(text.find("Race"), std::string::npos);
  EXPECT_EQ(text.find("Type"), std::string::npos);
  EXPECT_EQ(text.find("AIMode"), std::string::npos);
  // A design without weapons and squadrons is the stats block and one blank line.
  const std::string tail = "RotSpeed\t= 0.0005\r\n[STATS-END]\r\n\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  // These extra entries must vanish in the load: a [STATS] block starts the design over, lists
  // included.
  CurrentDesign.Turrets.Append();
  CurrentDesign.Hangar.Append();
  ASSERT_TRUE(LoadDesign("008.nme"));
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 0);
  EXPECT_EQ(CurrentDesign.Hangar.Upper(), 0);
  EXPECT_EQ(CurrentDesign.Race, 1);  // the block's defaults
  EXPECT_EQ(CurrentDesign.Class, 1);
  EXPECT_EQ(CurrentDesign.AIMode, 1);
}

TEST_F(DesignFileTest, EveryContentDesignReadsAndWritesBackUnchanged) {
  const fs::path designs = fs::path(KALVYN_SOURCE_DIR) / "content" / "designs";
  int count = 0;
  for (const std::string& name : ListFiles(designs.string(), ".nme")) {
    SCOPED_TRACE(name);
    const std::string original = ReadTextFile((designs / name).string());
    // Load and save work on a copy in the developer folder, so the save overwrites the copy and
    // never the content file it is compared with.
    WriteTextFile(DevPath + name, original);
    ASSERT_TRUE(LoadDesign(name));
    ASSERT_TRUE(SaveDesign(name));
    EXPECT_EQ(ReadTextFile(DevPath + name), original);
    ++count;
  }
  // An empty or wrong folder would skip the loop and pass, so the number of files is checked as
  // well.
  EXPECT_GE(count, 54);
}

// With the spelling "ShldStr" the key is also the beginning of ShldStrLvl. The two lines carry
// different values, 7 and 0.5, to show that neither is taken for the other.
TEST_F(DesignFileTest, ShieldStrengthKeyInAnyCase) {
  for (const char* key : {"ShldSTR", "shldstr", "SHLDSTR", "ShldStr"}) {
    WriteSlot(1, StatsOnly(std::string(key) + "\t\t= 7\r\nShldStrLvl\t= 0.5\r\n"));
    ASSERT_TRUE(LoadDesign("001.nme"));
    EXPECT_EQ(CurrentDesign.ShldStr, 7) << key;
    EXPECT_EQ(CurrentDesign.ShldStrLvl, 0.5f) << key;
  }
}

// A missing block and an empty one differ: without the block its fields stay 0, while an opened
// block sets its own defaults even if no line follows, such as Colour -1 and Size 1.
TEST_F(DesignFileTest, MissingAndEmptyGraphicAndWeaponBlocks) {
  WriteSlot(1, StatsOnly("") + "[TURRET]\r\nName\t\t= Bare\r\n[TURRET-END]\r\n\r\n" +
                   "[TURRET]\r\nName\t\t= Empty\r\n[GRAPHIC]\r\n[GRAPHIC-END]\r\n[WEAPON]\r\n[WEAPON-END]\r\n"
                   "[TURRET-END]\r\n");
  ASSERT_TRUE(LoadDesign("001.nme"));
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 2);
  const EnemyTurret& bare = CurrentDesign.Turrets[1];
  EXPECT_EQ(bare.Graphic.Colour, 0);
  EXPECT_EQ(bare.Graphic.Saturation, 0);
  EXPECT_EQ(bare.Graphic.Size, 0);
  EXPECT_EQ(bare.Weapon.HP, 0);
  EXPECT_EQ(bare.Weapon.Type, 0);
  EXPECT_EQ(bare.Weapon.UpdateTime, 0);
  EXPECT_EQ(bare.Scale, 0.1f);  // the mount's defaults
  EXPECT_EQ(bare.Model, GeomTerranGunx1);
  EXPECT_EQ(bare.Arc, 60);
  EXPECT_EQ(bare.LvlMin, 1);
  EXPECT_EQ(bare.LvlMax, -1);
  const EnemyTurret& empty = CurrentDesign.Turrets[2];
  EXPECT_EQ(empty.Graphic.GFX, 0);
  EXPECT_EQ(empty.Graphic.Colour, -1);
  EXPECT_EQ(empty.Graphic.Saturation, 1);
  EXPECT_EQ(empty.Graphic.Size, 1);
  EXPECT_EQ(empty.Weapon.HP, -1);
  EXPECT_EQ(empty.Weapon.Type, -1);
  EXPECT_EQ(empty.Weapon.UpdateTime, -1);
  EXPECT_EQ(empty.Weapon.Damage, 0);
  EXPECT_FALSE(empty.Weapon.Seek);
}

TEST_F(DesignFileTest, AVelariHullModelIsWrittenRelativeToItsGroup) {
  NewDesign("Lance", 2, 3);
  ASSERT_EQ(CurrentDesign.Model, GeomVelariFighter + 2);
  ASSERT_TRUE(SaveDesign("002.nme"));
  EXPECT_NE(ReadTextFile(SlotPath(2)).find("Model\t\t= 2\r\n"), std::string::npos);
  // The old index is wiped so that the load has to rebuild it from the 2 in the file and the start
  // of the Velari group.
  CurrentDesign.Model = 0;
  ASSERT_TRUE(LoadDesign("002.nme"));
  EXPECT_EQ(CurrentDesign.Model, GeomVelariFighter + 2);
}

// Only a [STATS] block starts a design over. Without one, the name and class stay, and the turret
// read here becomes number 2, behind the one already in memory.
TEST_F(DesignFileTest, AFileWithoutStatsAppendsToTheDesignInMemory) {
  NewDesign("Host", 1, 5);
  CurrentDesign.Turrets.Append();
  WriteSlot(3, "[HANGAR]\r\nType\t\t= Gunship\r\n[HANGAR-END]\r\n[TURRET]\r\nName\t\t= Extra\r\n[TURRET-END]\r\n");
  ASSERT_TRUE(LoadDesign("003.nme"));
  EXPECT_EQ(CurrentDesign.Name, "Host");
  EXPECT_EQ(CurrentDesign.Class, 5);
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 2);
  EXPECT_EQ(CurrentDesign.Turrets[2].Name, "Extra");
  ASSERT_EQ(CurrentDesign.Hangar.Upper(), 1);
  EXPECT_EQ(CurrentDesign.Hangar[1].Type, 2);
  EXPECT_EQ(CurrentDesign.Hangar[1].Flight, 1);  // the squadron's defaults
  EXPECT_EQ(CurrentDesign.Hangar[1].UpdateTime, 30000);
}

TEST_F(DesignFileTest, AFileEndingInsideABlockEndsTheRead) {
  // The cuts fall in each kind of block and in a vector; the first and last texts also lack the
  // final line break. The loop only asks that the load returns true; the values are checked after
  // it.
  for (const char* tail : {"[STATS]\r\nName\t\t= Cut\r\nHull\t\t= 40", "[HANGAR]\r\nFlight\t\t= 3\r\n",
                           "[TURRET]\r\nName\t\t= T\r\n[GRAPHIC]\r\nGFX\t\t= 4\r\n",
                           "[TURRET]\r\n[WEAPON]\r\nDamage\t\t= 2\r\n", "[TURRET]\r\nPosition\r\n1,2"}) {
    SCOPED_TRACE(tail);
    NewDesign("", 1, 1);
    WriteSlot(4, tail);
    ASSERT_TRUE(LoadDesign("004.nme"));  // returns: no loop past the end
  }
  WriteSlot(4, "[STATS]\r\nName\t\t= Cut\r\nHull\t\t= 40");
  ASSERT_TRUE(LoadDesign("004.nme"));
  EXPECT_EQ(CurrentDesign.Name, "Cut");
  EXPECT_EQ(CurrentDesign.Hull, 40);
  WriteSlot(4, "[TURRET]\r\nPosition\r\n1,2");
  NewDesign("", 1, 1);
  ASSERT_TRUE(LoadDesign("004.nme"));
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 1);
  // A vector line with too few numbers fills the axes from the left, and the missing z is 0.
  EXPECT_EQ(CurrentDesign.Turrets[1].Position.x, 1);
  EXPECT_EQ(CurrentDesign.Turrets[1].Position.y, 2);
  EXPECT_EQ(CurrentDesign.Turrets[1].Position.z, 0);
}

// Graphic and weapon numbers are read strictly: "2x" gives 0, not 2. A bad or blank value still
// replaces the default, so Colour becomes 0 instead of -1, while a key with no line keeps its
// default. The stats block is more lenient, as the next test shows.
TEST_F(DesignFileTest, ATextNumberThatIsNoNumberReadsZero) {
  WriteSlot(5, StatsOnly("") + "[TURRET]\r\n[GRAPHIC]\r\nColour\t\t= blue\r\nSize\t\t= 2x\r\n[GRAPHIC-END]\r\n"
                   "[WEAPON]\r\nType\t\t= bolt\r\nDamage\t\t= 1.5\r\nRadius\t\t= \r\n[WEAPON-END]\r\n[TURRET-END]\r\n");
  ASSERT_TRUE(LoadDesign("005.nme"));
  const EnemyTurret& t = CurrentDesign.Turrets[1];
  EXPECT_EQ(t.Graphic.Colour, 0);
  EXPECT_EQ(t.Graphic.Size, 0);
  EXPECT_EQ(t.Graphic.Saturation, 1);  // untouched default
  EXPECT_EQ(t.Weapon.Type, 0);
  EXPECT_EQ(t.Weapon.Damage, 1.5f);
  EXPECT_EQ(t.Weapon.Radius, 0);
}

// Stats numbers use the leading number and ignore the rest, so "3.5 points" is 3.5. A half goes to
// the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Text with no leading number gives 0.
TEST_F(DesignFileTest, NumbersReadLenientlyAndIntegersRoundHalfToEven) {
  WriteSlot(6, StatsOnly("Wave\t\t= 2.5\r\nHull\t\t= 3.5 points\r\nArmour\t\t= 99999\r\nShield\t\t= x\r\n"));
  ASSERT_TRUE(LoadDesign("006.nme"));
  EXPECT_EQ(CurrentDesign.Wave, 2);
  EXPECT_EQ(CurrentDesign.Hull, 4);
  EXPECT_EQ(CurrentDesign.Armour, 32767);  // saturates
  EXPECT_EQ(CurrentDesign.Shield, 0);
}

TEST_F(DesignFileTest, AnUnreadableFileLeavesTheDesignAndAShortFileHasNoName) {
  NewDesign("Kept", 2, 2);
  fs::create_directory(SlotPath(9));  // a slot "file" that cannot be read
  EXPECT_FALSE(LoadDesign("009.nme"));
  EXPECT_EQ(CurrentDesign.Name, "Kept");
  // The name starts non-empty to show that a failed read clears it rather than leaving the old
  // text.
  std::string name = "x";
  EXPECT_FALSE(ReadDesignName("009.nme", name));
  EXPECT_EQ(name, "");
  EXPECT_FALSE(ReadDesignName("010.nme", name));  // missing
  WriteSlot(11, "[STATS]\r\nRace\t\t= Terran\r\n");
  // The result tells whether the file could be read, not whether it names a design: a file without
  // a Name line gives true and an empty name.
  EXPECT_TRUE(ReadDesignName("011.nme", name));
  EXPECT_EQ(name, "");
  WriteSlot(12, FighterFile("Hornet"));
  EXPECT_TRUE(ReadDesignName("012.nme", name));
  EXPECT_EQ(name, "Hornet");
}

TEST_F(DesignFileTest, AWriteThatFailsReportsIt) {
  // With the folder gone there is nowhere to write; SaveDesign must return false and not create
  // the folder itself.
  fs::remove_all(DevPath);
  NewDesign("Lost", 1, 1);
  EXPECT_FALSE(SaveDesign("001.nme"));
  EXPECT_FALSE(fs::exists(SlotPath(1)));
}

TEST_F(DesignFileTest, TheGameLoaderReadsWhatTheShipyardWrites) {
  FillGoldenDesign();
  // The file does not store the timer, so it has to be 0 here for the comparison to hold.
  CurrentDesign.Turrets[1].Weapon.UpdateTimer = 0;
  CurrentDesign.ShldStrLvl = 0.1428571f;  // values the seven digits of the file hold exactly
  CurrentDesign.Turrets[1].DMGLvl = 0.3333333f;
  // The second turret turns off both flags that the first has on, so a value carried over from one
  // turret block to the next would show.
  EnemyTurret second = CurrentDesign.Turrets[1];
  second.Name = "Stern";
  second.Defend = false;
  second.Weapon.Seek = false;
  second.Weapon.Range = 2.5f;
  CurrentDesign.Turrets.Append(second);
  for (Integer race = 1; race <= 3; ++race) {
    SCOPED_TRACE(race);
    CurrentDesign.Race = race;
    // The writer stores models relative to the race's group, so hull and turret models must move
    // along with the race; a Terran index under another race would not fit its group.
    CurrentDesign.Model = static_cast<Integer>(ShipGroupStart(race) + 4);
    for (Long t = 1; t <= CurrentDesign.Turrets.Upper(); ++t)
      CurrentDesign.Turrets[t].Model = static_cast<Integer>(MountGroupStart(race) + 1);
    ASSERT_TRUE(SaveDesign("020.nme"));
    EnemyDesigns.Clear();
    // The loader fills an entry that already exists, so one is appended first and its index passed
    // in.
    Long index = EnemyDesigns.Append();
    ASSERT_TRUE(LoadNmeFile("020.nme", index));
    const EnemyDesign& loaded = EnemyDesigns[index];
    // The loader names the design after its race and class.
    const char* const races[] = {"", "Terran", "Velari", "Arcalian"};
    EnemyDesign expected = CurrentDesign;
    // For race 2 this gives "Velari Golden-Class Carrier"; only the loaded name differs from the
    // design that was saved.
    expected.Name = std::string(races[race]) + " Golden-Class Carrier";
    ExpectSameDesign(expected, loaded, 5);
  }
}
