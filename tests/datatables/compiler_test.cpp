// The data compiler's output in the built game folder, and the structural rules the code relies
// on in the content.
#include "tests/datatables/fixtures.h"

namespace {
// The copy comes first because the loaders read from the temporary folder. A failed ASSERT leaves
// this helper only, and the calling test goes on.
void LoadBuiltTables(const TempGameFolder& game) {
  game.CopyBuiltContent();
  ASSERT_TRUE(LoadSettingsDat()) << InitStep;
  ASSERT_TRUE(LoadTechDat());
  ASSERT_TRUE(LoadHighScores());
}

// Whether id names a technology the tables define.
bool Defined(Integer id) {
  // An element's index is its ID less the family's base, so 723 is looked up as TurretTechs[3].
  // Comparing the stored ID as well rejects gaps, whose ID is 0.
  auto in = [id](const auto& list, Integer base) {
    Long i = id - base;
    return i >= 0 && i <= list.Upper() && list[i].Common.ID == id;
  };
  const TechCatalog& t = TechTables;
  // Families are ten IDs wide except the upgrades, which come last and are bounded only by the
  // length of their list. ID 700 stands alone and belongs to no list.
  return id == 700 || (id >= 710 && id < 720 && in(t.StationTechs, 710)) || (id >= 720 && id < 730 && in(t.TurretTechs, 720)) ||
         (id >= 730 && id < 740 && in(t.BeamTechs, 730)) || (id >= 740 && id < 750 && in(t.LauncherTechs, 740)) ||
         (id >= 750 && id < 760 && in(t.ReactorTechs, 750)) || (id >= 760 && id < 770 && in(t.ShieldTechs, 760)) ||
         (id >= 770 && id < 780 && in(t.EngineeringTechs, 770)) || (id >= 780 && id < 790 && in(t.ScienceTechs, 780)) ||
         (id >= 790 && in(t.UpgradeTechs, 790));
}

// Checks that a family's IDs follow its indices and that the technologies it enables or disables
// exist. The lists must be loaded completely before this runs, since a link may lead into another
// family.
template <typename T>
void ExpectFamily(const List<T>& list, Integer base) {
  // Upper 0 is enough here, because a family's first technology sits in element 0.
  ASSERT_GE(list.Upper(), 0);
  EXPECT_EQ(list[0].Common.ID, base) << "element 0 of family " << base;
  for (Long i = 0; i <= list.Upper(); ++i) {
    const TechCommon& c = list[i].Common;
    // An ID of 0 marks an unused place inside the family, which has no links to check.
    if (c.ID == 0) continue;
    EXPECT_EQ(c.ID, base + i);
    // The link lists hold their entries from 1, unlike the family itself, so element 0 is left
    // out.
    for (Long k = 1; k <= c.Enables.Upper(); ++k) EXPECT_TRUE(Defined(c.Enables[k])) << c.ID << " enables " << c.Enables[k];
    for (Long k = 1; k <= c.Disables.Upper(); ++k) EXPECT_TRUE(Defined(c.Disables[k])) << c.ID << " disables " << c.Disables[k];
  }
}
}  // namespace

TEST(DataCompiler, TheBuildPutsTheCompiledFilesAndTextSourcesIntoTheGameFolder) {
  for (const char* file : {"Data/Kalvyn.dat", "Data/KalvynTech.dat", "Data/Enemies.dat", "Data/Developer/Kalvyn.ini",
                           "Data/Developer/KalvynTech.ini", "Data/Developer/001.nme"})
    EXPECT_TRUE(FileExists(std::string(KALVYN_GAME_DIR) + "/" + file)) << file;
}

TEST(DataCompiler, TheCompiledFilesHoldWhatTheTextSourcesSay) {
  TempGameFolder game;
  LoadBuiltTables(game);
  // The tables came from the compiled files, and saving them as text must give the repository's
  // sources byte for byte. A change to number formatting or key order in the writer therefore
  // fails here, even if the values are right.
  ASSERT_TRUE(SaveSettingsIni());
  ASSERT_TRUE(SaveTechIni());
  EXPECT_EQ(ReadTextFile(game.Path("Data/Developer/Kalvyn.ini")), ContentFile("data/Kalvyn.ini"));
  EXPECT_EQ(ReadTextFile(game.Path("Data/Developer/KalvynTech.ini")), ContentFile("data/KalvynTech.ini"));
  // This copy has to be taken before ResetGameData, which empties the table it comes from.
  List<EnemyDesign> compiled = GameData.EnemyDesigns;

  ResetGameData();
  // Puts the repository's own text over the files just saved, so the second load starts from the
  // sources and not from this test's output.
  InstallContentSources(game);
  ASSERT_TRUE(LoadSettingsIni()) << InitStep;
  ASSERT_EQ(GameData.EnemyDesigns.Upper(), compiled.Upper());
  for (Long i = 1; i <= compiled.Upper(); ++i) ExpectSameDesign(GameData.EnemyDesigns[i], compiled[i]);
}

TEST(Content, EveryGeometryGroupIsPresent) {
  TempGameFolder game;
  LoadBuiltTables(game);
  // Pointers are kept so that the loop reads the bases after the load has set them.
  const Integer* bases[] = {&GeomGUINull, &GeomGUIMenu, &GeomGUIBasic, &GeomGUIMedals, &GeomGUIInterface,
                            &GeomGUI3DHandle, &GeomStars, &GeomSuns, &GeomPlanets, &GeomBlackHole, &GeomAsteroid,
                            &GeomNebulae, &GeomDebris, &GeomEffectsSpecial, &GeomEffectsShield, &GeomStationModel,
                            &GeomHardpoints, &GeomTerranFighter, &GeomTerranGunx1, &GeomVelariFighter,
                            &GeomVelariGunx1, &GeomArcalianFighter, &GeomArcalianGunx1};
  int n = 0;
  for (const Integer* base : bases) EXPECT_GT(*base, 0) << "GeometryBase value " << n++;
  EXPECT_EQ(GeomBuiltin, 0);
  // Each race: six ship rows in class order, then sixteen mount rows.
  for (Integer first : {GeomTerranFighter, GeomVelariFighter, GeomArcalianFighter}) {
    // The order matters because a ship's row is found by adding to the race's first row: first + 2
    // must be the Destroyer.
    const char* classes[] = {"Fighter", "Gunship", "Destroyer", "Cruiser", "Carrier", "Command Ship"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(GameData.Geometry[first + c].Name, classes[c]);
  }
  for (Integer first : {GeomTerranGunx1, GeomVelariGunx1, GeomArcalianGunx1})
    for (int g = 0; g < 16; ++g) EXPECT_EQ(GameData.Geometry[first + g].Name, "Gunx" + std::to_string(g + 1));
  EXPECT_EQ(GameData.Geometry[GeomStationModel + 1].Group, "Model");  // the wrecked station's row
  for (Long i = 1; i <= GameData.Geometry.Upper(); ++i) {
    const GeometryRec& row = GameData.Geometry[i];
    // Slot 0 is accepted, slots 1 to 5 are not, and file slots start at 6. With 10 model files the
    // valid range is 6 to 15.
    for (Integer slot : {row.Model1, row.Model2}) EXPECT_TRUE(slot == 0 || (slot > 5 && slot <= GameData.ModelFiles.Upper() + 5)) << i;
    for (Integer slot : {row.Texture1, row.Texture2})
      EXPECT_TRUE(slot == 0 || (slot > 5 && slot <= GameData.TextureFiles.Upper() + 5)) << i;
  }
}

TEST(Content, EveryTechnologyFamilyHasItsFirstElement) {
  TempGameFolder game;
  LoadBuiltTables(game);
  EXPECT_EQ(TechTables.EmptyTech.ID, 700);
  ExpectFamily(TechTables.StationTechs, 710);
  ExpectFamily(TechTables.TurretTechs, 720);
  ExpectFamily(TechTables.BeamTechs, 730);
  ExpectFamily(TechTables.LauncherTechs, 740);
  ExpectFamily(TechTables.ReactorTechs, 750);
  ExpectFamily(TechTables.ShieldTechs, 760);
  ExpectFamily(TechTables.EngineeringTechs, 770);
  ExpectFamily(TechTables.ScienceTechs, 780);
  // Upgrade 790 is not carried by the compiled file: the upgrades start at 791.
  ASSERT_GE(TechTables.UpgradeTechs.Upper(), 1);
  // Element 0 still exists with ID 0, which keeps index and ID in step: element 1 is 791.
  // ExpectFamily would refuse this list, as it wants the base ID in element 0.
  EXPECT_EQ(TechTables.UpgradeTechs[0].Common.ID, 0);
  EXPECT_EQ(TechTables.UpgradeTechs[1].Common.ID, 791);
  // Launchers are walked from element 0, but their ordnance entries from 1. Each entry is an index
  // into OrdnanceTechs, not a technology ID.
  for (Long i = 0; i <= TechTables.LauncherTechs.Upper(); ++i) {
    const List<Integer>& ordnance = TechTables.LauncherTechs[i].Ordnance;
    for (Long k = 1; k <= ordnance.Upper(); ++k) EXPECT_TRUE(TechTables.OrdnanceTechs.Valid(ordnance[k]));
  }
  EXPECT_GE(TechTables.OrdnanceTechs.Upper(), 1);
}

TEST(Content, DesignsUseTheirRacesRows) {
  TempGameFolder game;
  LoadBuiltTables(game);
  ASSERT_GE(GameData.EnemyDesigns.Upper(), 1);
  for (Long i = 1; i <= GameData.EnemyDesigns.Upper(); ++i) {
    const EnemyDesign& d = GameData.EnemyDesigns[i];
    // These checks on the row and, below, on the race are fatal because the values then serve as
    // indices.
    ASSERT_TRUE(GameData.Geometry.Valid(d.Model)) << d.Name;
    EXPECT_EQ(GameData.Geometry[d.Model].Category, "Enemy") << d.Name;
    // Races count from 1, so the empty string only fills index 0.
    const char* races[] = {"", "Terran", "Velari", "Arcalian"};
    ASSERT_TRUE(d.Race >= 1 && d.Race <= 3) << d.Name;
    EXPECT_EQ(GameData.Geometry[d.Model].Group, races[d.Race]) << d.Name;
    EXPECT_TRUE(d.Class >= 1 && d.Class <= 6 && d.AIMode >= 1 && d.AIMode <= 5) << d.Name;
    for (Long t = 1; t <= d.Turrets.Upper(); ++t) {
      ASSERT_TRUE(GameData.Geometry.Valid(d.Turrets[t].Model)) << d.Name;
      EXPECT_EQ(GameData.Geometry[d.Turrets[t].Model].Group, races[d.Race]) << d.Name;
    }
    // The text loader turns an unknown squadron type into 0 without failing the design, so a
    // misspelt type in the content shows up here.
    for (Long s = 1; s <= d.Hangar.Upper(); ++s) EXPECT_TRUE(d.Hangar[s].Type == 1 || d.Hangar[s].Type == 2) << d.Name;
  }
}
