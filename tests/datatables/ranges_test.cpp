// Loaded values that index a table, count something or pick a branch come into their range when
// they are loaded, and a NaN or infinite Single takes its default: one table per file kind, each
// row the value the file holds and what it reads as.
#include <cmath>
#include <functional>
#include <limits>

#include "tests/datatables/fixtures.h"

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row of a range table. Both callbacks look their element up when called and hold no reference
// to it, because filling and loading replace the tables between the two calls. A double holds any
// Integer, Long or Single exactly, so one type serves for all fields.
struct RangeCase {
  const char* field;
  std::function<void()> store;  // puts the value into the tables before they are written
  std::function<double()> read;  // the field after the load
  double readsAs;
};

// Runs each row through fill, store, save and load, and then reads the field. Filling anew for
// each row keeps one bad value from spoiling the next. The callback passed as saveAndLoad must
// empty the tables between its two halves, or a load that did nothing could leave values that
// pass.
void ExpectReadsAs(const std::vector<RangeCase>& cases, const std::function<void()>& fill,
                   const std::function<bool()>& saveAndLoad) {
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.field);
    fill();
    c.store();
    // A failed save or load ends the whole table of cases, since the values read afterwards would
    // mean nothing.
    ASSERT_TRUE(saveAndLoad()) << InitStep;
    EXPECT_EQ(c.read(), c.readsAs);
  }
}

HighScore& Sector(int s) { return GameData.HighScores[static_cast<size_t>(s)]; }
}  // namespace

TEST(LoadedRanges, HighScores) {
  TempGameFolder game;
  std::vector<RangeCase> cases = {
      {"BestRank -32768", [] { Sector(2).BestRank = INT16_MIN; }, [] { return Sector(2).BestRank; }, 0},
      {"BestRank -1", [] { Sector(1).BestRank = -1; }, [] { return Sector(1).BestRank; }, 0},
      {"BestRank 16", [] { Sector(3).BestRank = 16; }, [] { return Sector(3).BestRank; }, 15},
      {"BestRank 32767", [] { Sector(4).BestRank = INT16_MAX; }, [] { return Sector(4).BestRank; }, 15},
      {"BestRank 15 stays", [] { Sector(4).BestRank = 15; }, [] { return Sector(4).BestRank; }, 15},
      {"TechLevel -3", [] { Sector(1).TechLevel = -3; }, [] { return Sector(1).TechLevel; }, 0},
      {"FinalWave -1", [] { Sector(2).FinalWave = -1; }, [] { return Sector(2).FinalWave; }, 0},
      {"MostKills -2147483648", [] { Sector(3).MostKills = INT32_MIN; }, [] { return Sector(3).MostKills; }, 0},
      {"GamesPlayed -7", [] { Sector(4).GamesPlayed = -7; }, [] { return Sector(4).GamesPlayed; }, 0},
      {"HighScore of NaN's bits stays", [] { Sector(1).HighScore = 0x7FC00000; },
       [] { return Sector(1).HighScore; }, 0x7FC00000},
  };
  ExpectReadsAs(cases, ClearHighScores, [] {
    if (!SaveHighScores()) return false;
    ClearHighScores();
    return LoadHighScores();
  });
}

TEST(LoadedRanges, SettingsAndAssetSlots) {
  TempGameFolder game;
  std::vector<RangeCase> cases = {
      {"MenuScroll NaN", [] { MenuScroll = NAN; }, [] { return MenuScroll; }, 1.0},
      {"MenuScroll infinite", [] { MenuScroll = kInf; }, [] { return MenuScroll; }, 1.0},
      {"MenuScroll 0.25 stays", [] { MenuScroll = 0.25f; }, [] { return MenuScroll; }, 0.25},
      {"MouseSpeed -infinite", [] { MouseSpeed = -kInf; }, [] { return MouseSpeed; }, 1.0},
      {"GammaGreen NaN", [] { GammaGreen = NAN; }, [] { return GammaGreen; }, 0.0},
      {"ParValue infinite", [] { ParValue = kInf; }, [] { return ParValue; }, 1.0},
      {"a model slot below 0", [] { GameData.Geometry[1].Model1 = -3; }, [] { return GameData.Geometry[1].Model1; }, 0},
      {"a texture slot below 0", [] { GameData.Geometry[1].Texture2 = -32768; },
       [] { return GameData.Geometry[1].Texture2; }, 0},
  };
  // The slot cases write to Geometry[1], so a row has to be appended after each reset.
  auto fill = [] {
    ResetGameData();
    GameData.ModelFiles.Append("Model");
    GameData.TextureFiles.Append("Texture");
    GameData.Geometry.Append();
  };
  ExpectReadsAs(cases, fill, [] {
    // Both files are saved because LoadSettingsDat brings in the enemy designs as well.
    if (!SaveSettingsDat() || !SaveEnemiesDat()) return false;
    ResetGameData();
    return LoadSettingsDat();
  });
}

namespace {
TurretTech& Turret() { return TechTables.TurretTechs[0]; }
// Index 1 exists only after FillTech has appended it, whereas element 0 of the turrets is there in
// a new catalog.
OrdnanceTech& Ordnance() { return TechTables.OrdnanceTechs[1]; }

// Builds a small catalog with a turret, a launcher and one ordnance entry that the launcher refers
// to by index 1. The cases then overwrite single fields of it.
void FillTech() {
  TechTables = TechCatalog{};
  TechTables.EmptyTech.ID = 700;
  Turret().Common.ID = 720;
  TechTables.LauncherTechs[0].Common.ID = 740;
  TechTables.LauncherTechs[0].Ordnance.Append(1);
  TechTables.OrdnanceTechs.Append();
  Ordnance().Name = "Missile";
}

// Integer rows shared by the compiled and the text test, so both loaders are held to the same
// limits. A weapon type is kept within -1 to 6: 9 becomes 6, -5 becomes -1, and -1 itself is valid
// and must not turn into 0.
std::vector<RangeCase> TechIntegerCases() {
  return {
      {"Max -3", [] { Turret().Common.Max = -3; }, [] { return Turret().Common.Max; }, 0},
      {"BaseModel -1", [] { Turret().Common.BaseModel = -1; }, [] { return Turret().Common.BaseModel; }, 0},
      {"AuxModel -32768", [] { Turret().Common.AuxModel = INT16_MIN; }, [] { return Turret().Common.AuxModel; }, 0},
      {"GFX -2", [] { Turret().Graphic.GFX = -2; }, [] { return Turret().Graphic.GFX; }, 0},
      {"weapon Type 9", [] { Turret().Weapon.Type = 9; }, [] { return Turret().Weapon.Type; }, 6},
      {"weapon Type -5", [] { Turret().Weapon.Type = -5; }, [] { return Turret().Weapon.Type; }, -1},
      {"weapon Type -1 stays", [] { Turret().Weapon.Type = -1; }, [] { return Turret().Weapon.Type; }, -1},
      {"ordnance index -2", [] { TechTables.LauncherTechs[0].Ordnance[1] = -2; },
       [] { return TechTables.LauncherTechs[0].Ordnance[1]; }, 0},
      {"ordnance Max -1", [] { Ordnance().Max = -1; }, [] { return Ordnance().Max; }, 0},
      {"ordnance weapon Type 7", [] { Ordnance().Weapon.Type = 7; }, [] { return Ordnance().Weapon.Type; }, 6},
  };
}
}  // namespace

TEST(LoadedRanges, TechnologyTables) {
  TempGameFolder game;
  std::vector<RangeCase> cases = TechIntegerCases();
  // The rows with NaN and infinity are added for the compiled file alone; the text test below uses
  // the integer rows.
  for (RangeCase c : std::vector<RangeCase>{
           {"Time NaN", [] { Turret().Common.Time = NAN; }, [] { return Turret().Common.Time; }, 0},
           {"Damage infinite", [] { Turret().Weapon.Damage = kInf; }, [] { return Turret().Weapon.Damage; }, 0},
           {"an icon corner NaN", [] { Ordnance().Icon.V2 = NAN; }, [] { return Ordnance().Icon.V2; }, 0},
           {"ordnance Scale -infinite", [] { Ordnance().Scale = -kInf; }, [] { return Ordnance().Scale; }, 0},
       })
    cases.push_back(c);
  ExpectReadsAs(cases, FillTech, [] {
    if (!SaveTechDat()) return false;
    TechTables = TechCatalog{};
    return LoadTechDat();
  });
}

TEST(LoadedRanges, TechnologyTextSource) {
  TempGameFolder game;
  // The saved text carries the out-of-range number as it stands, so the limit has to be applied
  // while reading.
  ExpectReadsAs(TechIntegerCases(), FillTech, [] {
    if (!SaveTechIni()) return false;
    TechTables = TechCatalog{};
    return LoadTechIni();
  });
}

namespace {
// These accessors need FillDesigns to have run, as they index the design, mount and squadron it
// appends.
EnemyDesign& Design() { return GameData.EnemyDesigns[1]; }
EnemyTurret& Mount() { return Design().Turrets[1]; }
HangarSquadron& Squadron() { return Design().Hangar[1]; }

void FillDesigns() {
  EnemyDesign d;
  d.Name = "Probe";
  // The lowest valid value for all three, so a row that sets one of them is not disturbed by the
  // others.
  d.AIMode = d.Race = d.Class = 1;
  d.Turrets.Append();
  d.Hangar.Append({1, 2, 6, 8000});
  GameData.EnemyDesigns.Clear();
  GameData.EnemyDesigns.Append(d);
}
}  // namespace

TEST(LoadedRanges, EnemyDesigns) {
  TempGameFolder game;
  std::vector<RangeCase> cases = {
      {"Race 0", [] { Design().Race = 0; }, [] { return Design().Race; }, 1},
      {"Race 4", [] { Design().Race = 4; }, [] { return Design().Race; }, 3},
      {"Class 9", [] { Design().Class = 9; }, [] { return Design().Class; }, 6},
      {"Class -32768", [] { Design().Class = INT16_MIN; }, [] { return Design().Class; }, 1},
      {"AIMode -1", [] { Design().AIMode = -1; }, [] { return Design().AIMode; }, 1},
      {"AIMode 6", [] { Design().AIMode = 6; }, [] { return Design().AIMode; }, 5},
      {"Model -4", [] { Design().Model = -4; }, [] { return Design().Model; }, 0},
      {"mount Model -1", [] { Mount().Model = -1; }, [] { return Mount().Model; }, 0},
      {"mount GFX -3", [] { Mount().Graphic.GFX = -3; }, [] { return Mount().Graphic.GFX; }, 0},
      {"mount weapon Type 12", [] { Mount().Weapon.Type = 12; }, [] { return Mount().Weapon.Type; }, 6},
      {"squadron Type 5", [] { Squadron().Type = 5; }, [] { return Squadron().Type; }, 2},
      {"squadron Type -1", [] { Squadron().Type = -1; }, [] { return Squadron().Type; }, 0},
      {"squadron Flight -2", [] { Squadron().Flight = -2; }, [] { return Squadron().Flight; }, 0},
      {"squadron Squadron -9", [] { Squadron().Squadron = -9; }, [] { return Squadron().Squadron; }, 0},
      {"Speed NaN", [] { Design().Speed = NAN; }, [] { return Design().Speed; }, 0},
      {"HullLvl infinite", [] { Design().HullLvl = kInf; }, [] { return Design().HullLvl; }, 0},
      {"mount Position.y NaN", [] { Mount().Position.y = NAN; }, [] { return Mount().Position.y; }, 0},
      {"squadron UpdateTime -infinite", [] { Squadron().UpdateTime = -kInf; },
       [] { return Squadron().UpdateTime; }, 0},
  };
  ExpectReadsAs(cases, FillDesigns, [&game] {
    if (!SaveEnemiesDat()) return false;
    GameData.EnemyDesigns.Clear();
    // The load writes to the start-up log, so it is opened for each row and closed again before
    // the next one opens the same file. The result is kept in a variable so that the log is closed
    // after a failed load too.
    OpenTestLog(game);
    bool ok = LoadEnemiesDat();
    CloseStartupLog(InitLog);
    return ok;
  });
}
