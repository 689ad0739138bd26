// Content validator, asset rows: every group the battle and the backdrop find by name exists,
// every row their offsets reach holds the models and textures the drawing reads, and every file
// the lists name is in the game folder.
#include "battle_tables.h"

#include <algorithm>
#include <vector>

#include "core/log.h"
#include "platform/files.h"

namespace {

// Checks the geometry table against what the drawing needs from it. Each test calls
// LoadBuiltTables first, since the base rows and lists are read after it. Rows are then reached by
// adding an offset to a group's base row, and go to ExpectRow with a Needs value. Its flags start
// false, so a test names just the fields it demands and the rest go unchecked. The last test
// leaves the rows aside and compares the model and texture name lists with the folder contents.
struct Needs {
  bool model1 = false, model2 = false, texture1 = false, texture2 = false;
};

// The ASSERT leaves this function alone, so after a missing row the calling test still goes on to
// its next one. Texture numbers are stored 5 above their place in the 1-based file list: 6 means
// TextureFiles[1], and 5 or less names no listed file.
void ExpectRow(Long row, Needs n, const std::string& what) {
  const GeometryRec& r = Row(row);
  ASSERT_TRUE(row >= 1 && row <= GameData.Geometry.Upper()) << what << ": row " << row << " is missing";
  if (n.model1) { EXPECT_GT(r.Model1, 5) << what << " (row " << row << ") has no first model"; }
  if (n.model2) { EXPECT_GT(r.Model2, 5) << what << " (row " << row << ") has no second model"; }
  if (n.texture1) { EXPECT_GT(r.Texture1, 5) << what << " (row " << row << ") has no texture"; }
  if (n.texture2) { EXPECT_GT(r.Texture2, 5) << what << " (row " << row << ") has no glow texture"; }
}

}  // namespace

TEST(AssetRows, EveryNamedGroupIsFound) {
  LoadBuiltTables();
  // The pairs copy the row numbers, so the tables must be loaded before this list is built.
  const std::vector<std::pair<const char*, Integer>> bases = {
      {"GUI Null", GeomGUINull},           {"GUI Menu", GeomGUIMenu},         {"GUI Basic", GeomGUIBasic},
      {"GUI Medals", GeomGUIMedals},       {"GUI Interface", GeomGUIInterface}, {"GUI 3D Handle", GeomGUI3DHandle},
      {"Stars", GeomStars},                {"Suns", GeomSuns},                {"Planets", GeomPlanets},
      {"Black Hole", GeomBlackHole},       {"Asteroid", GeomAsteroid},        {"Nebulae", GeomNebulae},
      {"Debris", GeomDebris},              {"Effects Special", GeomEffectsSpecial}, {"Effects Shield", GeomEffectsShield},
      {"Station Model", GeomStationModel}, {"Hardpoints", GeomHardpoints},    {"Terran Fighter", GeomTerranFighter},
      {"Terran Gunx1", GeomTerranGunx1},   {"Velari Fighter", GeomVelariFighter}, {"Velari Gunx1", GeomVelariGunx1},
      {"Arcalian Fighter", GeomArcalianFighter}, {"Arcalian Gunx1", GeomArcalianGunx1}};
  // A group that was not found shows as a row of 0 or less. EXPECT rather than ASSERT reports
  // every missing group in one run.
  for (const auto& [name, row] : bases) EXPECT_GT(row, 0) << name;
}

TEST(AssetRows, TheBackdropAndEffectRowsHoldWhatTheirDrawingReads) {
  LoadBuiltTables();
  // The star field, then three skybox sets of six faces.
  for (int k = 0; k <= 18; ++k) ExpectRow(GeomStars + k, {.texture1 = true}, "sky row " + std::to_string(k));
  // 1 star field + 3 x 6 faces = 19 rows, offsets 0 to 18. The category of the last one shows that
  // the run has not spilled into rows of another kind.
  EXPECT_EQ(Row(GeomStars + 18).Category, "Background");
  ExpectRow(GeomSuns, {.texture1 = true}, "sun sheet");
  ExpectRow(GeomPlanets, {.texture1 = true}, "planet glow sheet");
  // The type is added to the base row unchanged. Offset 0 is the glow sheet, which is why planet
  // types count from 1.
  for (int type = 1; type <= 9; ++type)
    ExpectRow(GeomPlanets + type, {.model1 = true, .model2 = true, .texture1 = true}, "planet " + std::to_string(type));
  ExpectRow(GeomBlackHole, {.texture1 = true}, "black hole");
  ExpectRow(GeomAsteroid, {.model1 = true, .texture1 = true}, "asteroid");
  ExpectRow(GeomNebulae, {.texture1 = true}, "nebula");
  ExpectRow(GeomDebris, {.texture1 = true}, "debris texture");
  // The first debris row is checked twice: above for its texture, here for its model. The other
  // three rows need a model alone.
  for (int type = 0; type <= 3; ++type) ExpectRow(GeomDebris + type, {.model1 = true}, "debris " + std::to_string(type));
  for (int sheet = 0; sheet <= 2; ++sheet)
    ExpectRow(GeomEffectsSpecial + sheet, {.texture1 = true}, "effect sheet " + std::to_string(sheet));
  for (int look = 0; look <= 3; ++look)
    ExpectRow(GeomEffectsShield + look, {.model1 = true, .model2 = true, .texture1 = true},
              "shield look " + std::to_string(look));
  for (int handle = 0; handle <= 2; ++handle)
    ExpectRow(GeomGUI3DHandle + handle, {.model1 = true}, "manipulator handle " + std::to_string(handle));
  // The tesseract field's shell is drawn in the plain GUI texture.
  ExpectRow(GeomGUINull, {.texture1 = true}, "GUI Null (the tesseract field's look)");
}

TEST(AssetRows, TheStationRowsHoldTheHullWindowsAndWreck) {
  LoadBuiltTables();
  ExpectRow(GeomStationModel, {.model1 = true, .texture1 = true, .texture2 = true}, "station");
  // Only a texture is demanded here; the hull's model is required of the station row before it.
  ExpectRow(GeomStationModel + 1, {.texture1 = true}, "burnt station hull");
  ExpectRow(GeomHardpoints, {.texture1 = true}, "hardpoint plates");
}

TEST(AssetRows, EveryModuleRowTheTechnologiesNameExists) {
  LoadBuiltTables();
  // Entries with ID 0 are blanks and are passed over. BaseModel and AuxModel are offsets from the
  // hardpoint base row, and 0 means the technology has no such part, so no row is looked up for
  // it.
  auto check = [](const TechCommon& c) {
    if (c.ID == 0) return;
    if (c.BaseModel > 0)
      ExpectRow(GeomHardpoints + c.BaseModel, {.model1 = true, .texture1 = true, .texture2 = true},
                "base of " + std::to_string(c.ID));
    if (c.AuxModel > 0) {
      // Heads stand at the heights the station drawing gives these rows; barrels only where it
      // gives a barrel height.
      const Integer a = c.AuxModel;
      // This list must change together with the heights in the station drawing. Offset 11 fails
      // here, yet its row is still examined below, because EXPECT does not stop the check.
      EXPECT_TRUE(a == 5 || a == 10 || (a >= 12 && a <= 29)) << c.ID << " aux row " << a;
      // A barrel is demanded at offset 10 and from 12 to 25. So offset 20 needs both models, while
      // 5 and 27 need just the head.
      ExpectRow(GeomHardpoints + a, {.model1 = true, .model2 = a == 10 || (a >= 12 && a <= 25)},
                "head of " + std::to_string(c.ID));
    }
  };
  // These eight lists are the ones whose entries are checked for module rows; the upgrade and
  // ordnance lists are not walked here.
  const TechCatalog& t = TechTables;
  for (const auto& x : t.StationTechs.items) check(x.Common);
  for (const auto& x : t.TurretTechs.items) check(x.Common);
  for (const auto& x : t.BeamTechs.items) check(x.Common);
  for (const auto& x : t.LauncherTechs.items) check(x.Common);
  for (const auto& x : t.ReactorTechs.items) check(x.Common);
  for (const auto& x : t.ShieldTechs.items) check(x.Common);
  for (const auto& x : t.EngineeringTechs.items) check(x.Common);
  for (const auto& x : t.ScienceTechs.items) check(x.Common);
}

TEST(AssetRows, EachRaceHasSixHullsInClassOrderAndSixteenTurrets) {
  LoadBuiltTables();
  const char* classes[6] = {"Fighter", "Gunship", "Destroyer", "Cruiser", "Carrier", "Command Ship"};
  const std::pair<const char*, Integer> races[3][2] = {{{"Terran", GeomTerranFighter}, {"Terran", GeomTerranGunx1}},
                                                        {{"Velari", GeomVelariFighter}, {"Velari", GeomVelariGunx1}},
                                                        {{"Arcalian", GeomArcalianFighter}, {"Arcalian", GeomArcalianGunx1}}};
  for (const auto& race : races) {
    for (int c = 0; c < 6; ++c) {
      // The class index is the offset from the race's fighter row, so the order of the rows
      // matters: the Velari cruiser, index 3, must sit at GeomVelariFighter + 3.
      const GeometryRec& r = Row(race[0].second + c);
      EXPECT_EQ(r.Category, "Enemy");
      EXPECT_EQ(r.Group, race[0].first);
      EXPECT_EQ(r.Name, classes[c]);
      ExpectRow(race[0].second + c, {.model1 = true, .texture1 = true, .texture2 = true}, r.Group + " " + r.Name);
    }
    // Offsets count from 0 but names from 1: offset 0 must be Gunx1 and offset 15 Gunx16.
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(Row(race[1].second + k).Name, "Gunx" + std::to_string(k + 1));
      ExpectRow(race[1].second + k, {.model1 = true, .model2 = true, .texture1 = true, .texture2 = true},
                std::string(race[1].first) + " turret " + std::to_string(k + 1));
    }
  }
}

TEST(AssetRows, EveryListedFileIsInTheGameFolderUnderItsExactName) {
  LoadBuiltTables();
  const std::vector<std::string> models = ListFiles(GameFile("Models"), ".m3d");
  // Listed names carry no extension, so it is added before the search. The comparison is on whole
  // strings, letter case included. It runs one way: a file in the folder that no list names does
  // not fail.
  for (Long i = 1; i <= GameData.ModelFiles.Upper(); ++i)
    EXPECT_NE(std::find(models.begin(), models.end(), GameData.ModelFiles[i] + ".m3d"), models.end())
        << GameData.ModelFiles[i];
  const std::vector<std::string> pictures = ListFiles(GameFile("Graphics"), ".bmp");
  for (Long i = 1; i <= GameData.TextureFiles.Upper(); ++i)
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), GameData.TextureFiles[i] + ".bmp"), pictures.end())
        << GameData.TextureFiles[i];
}
