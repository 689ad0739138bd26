/*
 * Checks enemy designs on both of their routes: the compiled enemies file and the .nme text
 * sources. The compiled tests build designs in memory, save them, and compare the file size and
 * the reloaded fields. The text tests write a small .nme file into the temporary folder, load it
 * into element 1 of the design table and look at the result, covering defaults, composed names,
 * truncated files and rejected numbers. The last test loads a whole developer folder and checks
 * the order of the designs and the log.
 */
#include "tests/datatables/fixtures.h"

namespace {
// Builds a design whose fields mostly differ from one another, so that two swapped fields show up
// in a comparison. The remainders keep AIMode, Race and Class inside the ranges the loader
// accepts; otherwise they would be changed on load and the round trip would fail. Seed 2 gives 3
// for all three.
EnemyDesign SampleDesign(int seed, int turrets, int squadrons) {
  EnemyDesign d;
  d.AIMode = static_cast<Integer>(1 + seed % 5);
  d.Race = static_cast<Integer>(1 + seed % 3);
  d.Class = static_cast<Integer>(1 + seed % 6);
  d.Name = "Design " + std::to_string(seed);
  d.Model = static_cast<Integer>(40 + seed);
  d.Value = 100.5f * seed;
  d.ValueLvl = 7.25f;
  d.Wave = static_cast<Integer>(seed);
  d.Hull = 300;
  d.HullLvl = 12.5f;
  d.Armour = 3;
  d.ArmrLvl = -0.25f;
  d.Shield = 90;
  d.ShldLvl = 4.0f;
  d.ShldStr = 2;
  d.ShldStrLvl = 0.125f;
  d.Speed = 0.006f;
  d.RotSpeed = 0.05f;
  for (int t = 1; t <= turrets; ++t) {
    EnemyTurret& m = d.Turrets[d.Turrets.Append()];
    m.Name = "Mount " + std::to_string(t);
    m.Position = {0.5f * t, -1.25f, 2.0f};
    m.Scale = 0.15f;
    m.Model = static_cast<Integer>(60 + t);
    m.Rotation = {0, 90.0f * t, 0};
    m.Arc = 45;
    // Defend is set on even mounts and Seek on the first, so with two mounts both flags are seen
    // true and false.
    m.Defend = t % 2 == 0;
    m.Graphic = {35, static_cast<Integer>(-1 + t), 0.75f, 0.5f};
    m.Rate = 900;
    m.SFX = 9;
    m.Track = 30;
    m.LvlMin = 2;
    m.LvlMax = -1;
    m.Weapon.HP = -1;
    m.Weapon.Type = 3;
    m.Weapon.Damage = 18.5f;
    m.Weapon.Radius = 1.5f;
    m.Weapon.DropOff = 2;
    m.Weapon.Seek = t == 1;
    m.Weapon.Arc = 0.2f;
    m.Weapon.Speed = 0.05f;
    m.Weapon.Range = 35;
    m.Weapon.Penetration = 0.1f;
    m.Weapon.EMP = 4;
    m.Weapon.ION = 5;
    m.Weapon.ArmrDmg = 6;
    m.Weapon.UpdateTime = -1;
    m.HPLvl = 0.5f;
    m.DMGLvl = 1.5f;
  }
  // Types alternate 1, 2, 1 and the times grow by 8000, which makes squadrons read in the wrong
  // order noticeable.
  for (int s = 1; s <= squadrons; ++s) d.Hangar.Append({static_cast<Integer>(1 + (s - 1) % 2), 2, 6, 8000.0f * s});
  return d;
}

// Loads the text as the table's single design and returns the loader's verdict. The file and the
// table are replaced on every call, so a test may call this repeatedly.
bool LoadDesignText(const TempGameFolder& game, const std::string& text) {
  WriteTextFile(game.Path("Data/Developer/test.nme"), text);
  GameData.EnemyDesigns.Clear();
  Long index = GameData.EnemyDesigns.Append();
  return LoadNmeFile("test.nme", index);
}

// Refers into the table, so a reference taken here must not be used after the next LoadDesignText,
// which clears it.
const EnemyDesign& Loaded() { return GameData.EnemyDesigns[1]; }

// Gives each race its own hundred, with ships at the start and mounts 50 later. A loaded row then
// tells which base was added: 202 can only be Velari's ship base plus 2.
void SetBases() {
  GeomTerranFighter = 100;
  GeomVelariFighter = 200;
  GeomArcalianFighter = 300;
  GeomTerranGunx1 = 150;
  GeomVelariGunx1 = 250;
  GeomArcalianGunx1 = 350;
}
}  // namespace

TEST(Designs, DesignsSurviveTheCompiledFileFieldForField) {
  TempGameFolder game;
  // The two designs have different numbers of turrets and squadrons, so a reader that miscounts
  // the first one's records gets the second one wrong.
  EnemyDesign a = SampleDesign(1, 2, 3);
  EnemyDesign b = SampleDesign(2, 1, 1);
  GameData.EnemyDesigns.Append(a);
  GameData.EnemyDesigns.Append(b);
  ASSERT_TRUE(SaveEnemiesDat());
  // 1 count record, then per design 18 values, the two counts, 33 records per turret and 4 per
  // squadron.
  EXPECT_EQ(ReadTextFile(game.Path("Data/Enemies.dat")).size(), 128u * (1 + (20 + 66 + 12) + (20 + 33 + 4)));
  GameData.EnemyDesigns.Clear();
  // Opened before the load, because the loader writes a line per design and those lines are
  // compared at the end.
  OpenTestLog(game);
  ASSERT_TRUE(LoadEnemiesDat());
  ASSERT_EQ(GameData.EnemyDesigns.Upper(), 2);
  ExpectSameDesign(GameData.EnemyDesigns[1], a);
  ExpectSameDesign(GameData.EnemyDesigns[2], b);
  EXPECT_EQ(LogLines(game), (std::vector<std::string>{"loading enemy 001... Design 1 OK", "loading enemy 002... Design 2 OK"}));
}

// Without squadrons a design takes 20 + 2 * 33 = 86 records, and two of them plus the count record
// make 173.
TEST(Designs, TwoDesignsOfTwoTurretsTake173Records) {
  TempGameFolder game;
  GameData.EnemyDesigns.Append(SampleDesign(1, 2, 0));
  GameData.EnemyDesigns.Append(SampleDesign(2, 2, 0));
  ASSERT_TRUE(SaveEnemiesDat());
  EXPECT_EQ(ReadTextFile(game.Path("Data/Enemies.dat")).size(), 173u * 128u);
}

TEST(Designs, ARaceLineAloneGivesTheStatsDefaults) {
  TempGameFolder game;
  SetBases();
  ASSERT_TRUE(LoadDesignText(game, "[STATS]\r\nRace\t\t= Velari\r\n[STATS-END]\r\n"));
  const EnemyDesign& d = Loaded();
  EXPECT_EQ(d.Race, 2);
  // The race line also starts the name, which later Name and Type lines extend.
  EXPECT_EQ(d.Name, "Velari");
  EXPECT_EQ(d.Class, 1);
  EXPECT_EQ(d.AIMode, 1);
  EXPECT_EQ(d.Model, GeomTerranFighter);  // the default is not moved by the race
  EXPECT_EQ(d.Hull, 10);
  EXPECT_EQ(d.Wave, 1);
  EXPECT_EQ(d.Speed, 0.01f);
  EXPECT_EQ(d.RotSpeed, 0.01f);
  EXPECT_EQ(d.Turrets.Upper(), 0);
  EXPECT_EQ(d.Hangar.Upper(), 0);
}

TEST(Designs, DesignFilesReadEveryKey) {
  TempGameFolder game;
  SetBases();
  // Covers the keys of each block, then the odd cases: a squadron type that does not exist, a
  // turret without sub-blocks, and a turret whose sub-blocks are empty.
  std::string text =
      "[STATS]\r\nRace\t\t= Velari\r\nName\t\t= Serpent\r\nType\t\t= Destroyer\r\nAIMode\t\t= Lancer\r\n"
      "Model\t\t= 2\r\nWave\t\t= 4\r\nValue\t\t= 500\r\nValueLvl\t= 75\r\nHull\t\t= 400\r\nHullLvl\t\t= 0.5\r\n"
      "Armour\t\t= 2\r\nArmrLvl\t\t= -0.25\r\nShield\t\t= 150\r\nShldLvl\t\t= 12\r\nshldstr\t\t= 2.5\r\n"
      "ShldStrLvl\t= 0.1\r\nSpeed\t\t= 0.006\r\nRotSpeed\t= 0.05\r\n[STATS-END]\r\n\r\n"
      "[HANGAR]\r\nType\t\t= Gunship\r\nFlight\t\t= 2\r\nSquadron\t= 6\r\nUpdateTime\t= 8000\r\n[HANGAR-END]\r\n"
      "[HANGAR]\r\nType\t\t= Frigate\r\n[HANGAR-END]\r\n"
      "[TURRET]\r\nName\t\t= Port Battery\r\nPosition\r\n0,.5,-1.25\r\nRotation\r\n0,270,0\r\nScale\t\t= 0.15\r\n"
      "Model\t\t= 1\r\nArc\t\t= 90\r\nDefend\t\t= True\r\nLvlMin\t\t= 3\r\nLvlMax\t\t= -1\r\nHPLvl\t\t= 0.5\r\n"
      "DMGLvl\t\t= 1.5\r\nRate\t\t= 1200\r\nSFX\t\t= 10\r\nTrack\t\t= 30\r\n\r\n"
      "[GRAPHIC]\r\nGFX\t\t= 35\r\nColour\t\t= 280\r\nSaturation\t= 0.8\r\nSize\t\t= 0.6\r\n[GRAPHIC-END]\r\n\r\n"
      "[WEAPON]\r\nHP\t\t= 5\r\nType\t\t= 1\r\nDamage\t\t= 18\r\nRadius\t\t= 2\r\nSeek\t\t= True\r\nSpeed\t\t= 0.05\r\n"
      "Arc\t\t= 0.2\r\nRange\t\t= 3\r\nDropOff\t\t= 1\r\nPenetration\t= 0.25\r\nEMP\t\t= 4\r\nION\t\t= 5\r\n"
      "ArmrDmg\t\t= 6\r\nUpdateTime\t= -1\r\n[WEAPON-END]\r\n[TURRET-END]\r\n\r\n"
      "[TURRET]\r\nName\t\t= Bare\r\n[TURRET-END]\r\n"
      "[TURRET]\r\n[GRAPHIC]\r\n[GRAPHIC-END]\r\n[WEAPON]\r\n[WEAPON-END]\r\n[TURRET-END]\r\n";
  ASSERT_TRUE(LoadDesignText(game, text));
  const EnemyDesign& d = Loaded();
  // The name grows line by line: the race, then the Name value with "-Class", then the type. It
  // depends on the order of the lines in the file.
  EXPECT_EQ(d.Name, "Velari Serpent-Class Destroyer");
  EXPECT_EQ(d.Race, 2);
  EXPECT_EQ(d.Class, 3);
  EXPECT_EQ(d.AIMode, 3);
  EXPECT_EQ(d.Model, 202);  // relative to the race's first ship row
  EXPECT_EQ(d.Wave, 4);
  EXPECT_EQ(d.Value, 500.0f);
  EXPECT_EQ(d.ValueLvl, 75.0f);
  EXPECT_EQ(d.Hull, 400);
  EXPECT_EQ(d.HullLvl, 0.5f);
  EXPECT_EQ(d.ArmrLvl, -0.25f);
  EXPECT_EQ(d.ShldStr, 2);  // 2.5 rounds to the even 2; the key matches in any case
  EXPECT_EQ(d.ShldStrLvl, 0.1f);
  EXPECT_EQ(d.Speed, 0.006f);
  EXPECT_EQ(d.RotSpeed, 0.05f);
  ASSERT_EQ(d.Hangar.Upper(), 2);
  EXPECT_EQ(d.Hangar[1].Type, 2);
  EXPECT_EQ(d.Hangar[1].Flight, 2);
  EXPECT_EQ(d.Hangar[1].Squadron, 6);
  EXPECT_EQ(d.Hangar[1].UpdateTime, 8000.0f);
  // "Frigate" is not a known squadron type. It reads as 0 and the block is kept, with defaults for
  // the keys it lacks.
  EXPECT_EQ(d.Hangar[2].Type, 0);
  EXPECT_EQ(d.Hangar[2].Flight, 1);
  EXPECT_EQ(d.Hangar[2].UpdateTime, 30000.0f);
  ASSERT_EQ(d.Turrets.Upper(), 3);
  const EnemyTurret& t = d.Turrets[1];
  EXPECT_EQ(t.Name, "Port Battery");
  ExpectSameVector(t.Position, {0, 0.5f, -1.25f});
  ExpectSameVector(t.Rotation, {0, 270, 0});
  EXPECT_EQ(t.Scale, 0.15f);
  // Counted from the race's first mount row: 250 + 1.
  EXPECT_EQ(t.Model, 251);
  EXPECT_EQ(t.Arc, 90);
  EXPECT_TRUE(t.Defend);
  EXPECT_EQ(t.LvlMin, 3);
  EXPECT_EQ(t.LvlMax, -1);
  EXPECT_EQ(t.DMGLvl, 1.5f);
  EXPECT_EQ(t.Rate, 1200);
  EXPECT_EQ(t.Track, 30);
  ExpectSameGraphic(t.Graphic, {35, 280, 0.8f, 0.6f});
  EXPECT_TRUE(t.Weapon.Seek);
  // The text says 3, which is multiplied by 5 on load.
  EXPECT_EQ(t.Weapon.Range, 15.0f);  // given in fifths
  EXPECT_EQ(t.Weapon.Penetration, 0.25f);
  EXPECT_EQ(t.Weapon.ArmrDmg, 6);
  // Without sub-blocks the mount keeps zero blocks; empty sub-blocks give their defaults.
  const EnemyTurret& bare = d.Turrets[2];
  EXPECT_EQ(bare.Weapon.Type, 0);
  EXPECT_EQ(bare.Graphic.Colour, 0);
  EXPECT_EQ(bare.Scale, 0.1f);
  EXPECT_EQ(bare.Arc, 60);
  EXPECT_EQ(bare.LvlMin, 1);
  EXPECT_EQ(bare.LvlMax, -1);
  // The default mount row is the Terran one even though this design is Velari, because only a
  // Model line applies the race.
  EXPECT_EQ(bare.Model, GeomTerranGunx1);
  const EnemyTurret& empty = d.Turrets[3];
  ExpectSameGraphic(empty.Graphic, TextSourceGraphic());
  ExpectSameWeapon(empty.Weapon, TextSourceWeapon());
}

// "Embrace" contains "race", so its line replaces the name as a race line would, and "-Class" is
// not added. The race stays 2, since Embrace names no race. Content names must avoid these
// letters.
TEST(Designs, ANameHoldingRaceIsTakenForTheRaceLine) {
  TempGameFolder game;
  ASSERT_TRUE(LoadDesignText(game, "[STATS]\r\nRace\t\t= Velari\r\nName\t\t= Embrace\r\nType\t\t= Cruiser\r\n[STATS-END]\r\n"));
  EXPECT_EQ(Loaded().Race, 2);
  EXPECT_EQ(Loaded().Name, "Embrace Cruiser");
  EXPECT_EQ(Loaded().Class, 4);
}

TEST(Designs, AFileThatEndsInsideABlockEndsTheRead) {
  TempGameFolder game;
  // The texts stop inside a value, a position, a weapon block and a hangar block. The load still
  // succeeds and keeps what it has read.
  const char* texts[] = {
      "[STATS]\r\nRace\t\t= Arcalian\r\nHull\t\t= 50",
      "[STATS]\r\n[STATS-END]\r\n[TURRET]\r\nName\t\t= Cut\r\nPosition\r\n1,2",
      "[STATS]\r\n[STATS-END]\r\n[TURRET]\r\n[WEAPON]\r\nDamage\t\t= 3\r\n",
      "[HANGAR]\r\nFlight\t\t= 2\r\n",
  };
  for (const char* text : texts) {
    EXPECT_TRUE(LoadDesignText(game, text)) << text;
  }
  // The loop ended on another text, so the first is loaded again. Its Hull line has no line end,
  // yet 50 is taken.
  EXPECT_TRUE(LoadDesignText(game, texts[0]));
  EXPECT_EQ(Loaded().Race, 3);
  EXPECT_EQ(Loaded().Hull, 50);
}

TEST(Designs, StrictNumbersAndCutKeyLinesFailTheDesign) {
  TempGameFolder game;
  // Words in place of numbers and an empty value are refused, and so is 40000, which exceeds an
  // Integer's 32767. A Model of 32767 fits by itself but overflows once a ship base is added,
  // which is why SetBases must run before the loop.
  const char* texts[] = {
      "[TURRET]\r\n[WEAPON]\r\nType\t\t= laser\r\n[WEAPON-END]\r\n[TURRET-END]\r\n",
      "[TURRET]\r\n[GRAPHIC]\r\nSize\t\t= big\r\n[GRAPHIC-END]\r\n[TURRET-END]\r\n",
      "[STATS]\r\nHull\t\t=\r\n[STATS-END]\r\n",
      "[STATS]\r\nHull\t\t= 40000\r\n[STATS-END]\r\n",
      "[STATS]\r\nModel\t\t= 32767\r\n[STATS-END]\r\n",
  };
  SetBases();
  for (const char* text : texts) EXPECT_FALSE(LoadDesignText(game, text)) << text;
}

TEST(Designs, TheDeveloperFolderIsListedByNameWithoutFolders) {
  TempGameFolder game;
  OpenTestLog(game);
  const std::string dev = game.Path("Data/Developer/");
  // Written in reverse order, so the expected order below must come from sorting by name and not
  // from creation.
  WriteTextFile(dev + "b.NME", "[STATS]\r\nName\t\t= Bee\r\n[STATS-END]\r\n");
  WriteTextFile(dev + "a.nme", "[STATS]\r\nName\t\t= Ant\r\n[STATS-END]\r\n");
  WriteTextFile(dev + "c.txt", "[STATS]\r\n[STATS-END]\r\n");
  std::filesystem::create_directory(dev + "d.nme");
  // An empty settings file is enough for LoadSettingsIni to succeed; the designs come from the
  // .nme files beside it.
  WriteTextFile(dev + "Kalvyn.ini", "");
  ASSERT_TRUE(LoadSettingsIni()) << InitStep;
  ASSERT_EQ(GameData.EnemyDesigns.Upper(), 2);
  EXPECT_EQ(GameData.EnemyDesigns[1].Name, " Ant-Class");  // no race line: the name starts empty
  EXPECT_EQ(GameData.EnemyDesigns[2].Name, " Bee-Class");
  // The two spaces before each name are the log's own and the one the name begins with. This
  // route's log ends with an empty line, which the compiled load's does not.
  EXPECT_EQ(LogLines(game), (std::vector<std::string>{"***Initializing Enemies***", "loading enemy a.nme...  Ant-Class OK",
                                                      "loading enemy b.NME...  Bee-Class OK", ""}));
}
