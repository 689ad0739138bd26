/*
 * Loads and saves the technology tables as text and as a compiled file, and compares what arrives
 * in the global TechTables. The round trips clear TechTables between saving and loading, so the
 * values can only have come from the file. Other tests feed small hand-made sections to the text
 * loader to fix its defaults, its indexing by id and its matching of key lines. The last one runs
 * broken files through the start-up step and expects a single FAILED line.
 */
#include <functional>

#include "tests/datatables/fixtures.h"

namespace {
// Builds a complete common block; Common(720) is named "Tech 720". Extra lines go between the name
// and the end line, so they are read as part of the same block.
std::string Common(int id, const std::string& more = "") {
  return "[COMMON]\r\nID\t\t= " + std::to_string(id) + "\r\nUpgradeName\t= Tech " + std::to_string(id) + "\r\n" + more +
         "[COMMON-END]\r\n";
}

// Returns the loader's result instead of asserting it, because some callers expect the load to
// fail.
bool LoadTechText(const TempGameFolder& game, const std::string& text) {
  WriteTextFile(game.Path("Data/Developer/KalvynTech.ini"), text);
  return LoadTechIni();
}
}  // namespace

TEST(Tech, TextRoundTripsThroughTheCompiledFile) {
  TempGameFolder game;
  InstallContentSources(game);
  ASSERT_TRUE(LoadTechIni());
  ASSERT_TRUE(SaveTechIni());
  std::string first = ReadTextFile(game.Path("Data/Developer/KalvynTech.ini"));
  EXPECT_EQ(first, ContentFile("data/KalvynTech.ini"));  // the content is written as the writer writes it

  ASSERT_TRUE(SaveTechDat());
  // Without this the second save could simply repeat the tables still in memory, and the
  // comparison would say nothing about the compiled file.
  TechTables = TechCatalog{};
  ASSERT_TRUE(LoadTechDat());
  ASSERT_TRUE(SaveTechIni());
  EXPECT_EQ(ReadTextFile(game.Path("Data/Developer/KalvynTech.ini")), first);
}

TEST(Tech, CompiledFileKeepsVarCostAndDropsUpgradeZero) {
  TempGameFolder game;
  TechTables.EmptyTech.ID = 700;
  TechTables.StationTechs[0].Common.ID = 710;
  TechTables.StationTechs[0].Common.VarCost = 125;
  TechTables.StationTechs[0].Common.LvlCost = 40;
  TechTables.StationTechs[0].AddTech = 3;
  // Resize takes the upper index, so elements 0 and 1 now exist. Element 0 is filled in on
  // purpose: it must come back as zeros, while element 0 of the station techs must survive.
  TechTables.UpgradeTechs.Resize(1);
  TechTables.UpgradeTechs[0].Common.ID = 790;
  TechTables.UpgradeTechs[0].AddDamage = 9;
  TechTables.UpgradeTechs[1].Common.ID = 791;
  TechTables.UpgradeTechs[1].Common.VarCost = 60;
  TechTables.UpgradeTechs[1].Common.Enables.Append(720);
  TechTables.LauncherTechs[0].Ordnance.Append(2);
  TechTables.OrdnanceTechs.Append();
  TechTables.OrdnanceTechs[1].Name = "Missile";
  // Four different values, so that swapped or shifted coordinates would be noticed; the last one
  // is V2.
  TechTables.OrdnanceTechs[1].Icon = {0.5f, 0.25f, 0.625f, 0.375f};
  ASSERT_TRUE(SaveTechDat());
  TechTables = TechCatalog{};
  ASSERT_TRUE(LoadTechDat());
  EXPECT_EQ(TechTables.EmptyTech.ID, 700);
  EXPECT_EQ(TechTables.StationTechs[0].Common.VarCost, 125);
  EXPECT_EQ(TechTables.StationTechs[0].Common.LvlCost, 40);
  EXPECT_EQ(TechTables.StationTechs[0].AddTech, 3);
  ASSERT_EQ(TechTables.UpgradeTechs.Upper(), 1);
  EXPECT_EQ(TechTables.UpgradeTechs[0].Common.ID, 0);
  EXPECT_EQ(TechTables.UpgradeTechs[0].AddDamage, 0);
  EXPECT_EQ(TechTables.UpgradeTechs[1].Common.VarCost, 60);
  ASSERT_EQ(TechTables.UpgradeTechs[1].Common.Enables.Upper(), 1);
  EXPECT_EQ(TechTables.UpgradeTechs[1].Common.Enables[1], 720);
  ASSERT_EQ(TechTables.LauncherTechs[0].Ordnance.Upper(), 1);
  EXPECT_EQ(TechTables.LauncherTechs[0].Ordnance[1], 2);
  EXPECT_EQ(TechTables.OrdnanceTechs[1].Name, "Missile");
  EXPECT_EQ(TechTables.OrdnanceTechs[1].Icon.V2, 0.375f);
}

TEST(Tech, TextSourceEdgeCases) {
  TempGameFolder game;
  // Puts several special cases into one source: ids in falling order, two techs in one section,
  // and blocks with lines left out. What follows a common block belongs to its tech until the next
  // common block, so the weapon and AddSpeed go to 722, the graphic and SFX to 720.
  std::string text =
      "[EMPTY]\r\nID\t\t= 700\r\nEnables\t\t= 2\r\n721,731\r\nIconU\t\t= 0.25\r\nIconV\t\t= 0.5\r\n[COMMON-END]\r\n"
      "[TURRET]\r\n" + Common(722) +
      "[WEAPON]\r\nDamage\t\t= 12\r\nRange\t\t= 3\r\n[WEAPON-END]\r\n"
      "AddSpeed\t= 0.5\r\n" + Common(720) + "[GRAPHIC]\r\nColour\t\t= 200\r\n[GRAPHIC-END]\r\nSFX\t\t= 9\r\n[TURRET-END]\r\n"
      "[ORDNANCE]\r\nName\t\t= Drone\r\nCost\t\t= 75\r\n[ORDNANCE-END]\r\n";
  ASSERT_TRUE(LoadTechText(game, text));
  const TechCommon& empty = TechTables.EmptyTech;
  ASSERT_EQ(empty.Enables.Upper(), 2);
  EXPECT_EQ(empty.Enables[1], 721);
  EXPECT_EQ(empty.Enables[2], 731);
  EXPECT_EQ(empty.Icon.U1, 0.25f);
  // The source gives only the upper left corner; the other one lies 0.125 further on each axis, so
  // 0.25 becomes 0.375 and 0.5 becomes 0.625.
  EXPECT_EQ(empty.Icon.U2, 0.375f);
  EXPECT_EQ(empty.Icon.V2, 0.625f);

  // Ids 722 and 720: upper index 2, element 1 zero-filled.
  ASSERT_EQ(TechTables.TurretTechs.Upper(), 2);
  // The index is the id less the family base of 720, whatever the order in the file, so 722 lands
  // in element 2.
  EXPECT_EQ(TechTables.TurretTechs[0].Common.ID, 720);
  EXPECT_EQ(TechTables.TurretTechs[1].Common.ID, 0);
  EXPECT_EQ(TechTables.TurretTechs[2].Common.ID, 722);
  const Weapon& w = TechTables.TurretTechs[2].Weapon;
  EXPECT_EQ(w.Range, 15.0f);  // the range is given in fifths
  EXPECT_EQ(w.Damage, 12.0f);
  EXPECT_EQ(w.Type, -1);      // no Type line: the block's default
  EXPECT_EQ(w.HP, -1.0f);
  EXPECT_EQ(w.UpdateTime, -1.0f);
  EXPECT_EQ(TechTables.TurretTechs[2].AddSpeed, 0.5f);
  EXPECT_EQ(TechTables.TurretTechs[0].Graphic.Colour, 200);
  // The graphic block has no Size line, so this is the default set when a block is read, like the
  // -1 values of the weapon above.
  EXPECT_EQ(TechTables.TurretTechs[0].Graphic.Size, 1.0f);
  EXPECT_EQ(TechTables.TurretTechs[0].SFX, 9);
  EXPECT_EQ(TechTables.TurretTechs[0].Weapon.Type, 0);  // no weapon block at all
  ASSERT_EQ(TechTables.OrdnanceTechs.Upper(), 1);
  // Ordnance has no id to index by; entries are appended from 1 in file order.
  EXPECT_EQ(TechTables.OrdnanceTechs[1].Name, "Drone");
  EXPECT_EQ(TechTables.OrdnanceTechs[1].Cost, 75);
}

TEST(Tech, ANameHoldingIdIsTakenForTheIdLine) {
  TempGameFolder game;
  // The key is searched for anywhere in the line and without regard to case, so the "id" in
  // "Hybrid" is enough. The text after the equals sign is no number and counts as 0, which
  // overwrites the 700 read just before, and the line never reaches UpgradeName.
  ASSERT_TRUE(LoadTechText(game, "[EMPTY]\r\nID\t\t= 700\r\nUpgradeName\t= Hybrid Slot\r\n[COMMON-END]\r\n"));
  EXPECT_EQ(TechTables.EmptyTech.ID, 0);  // "Hybrid Slot" read as the number of the ID line
  EXPECT_EQ(TechTables.EmptyTech.UpgradeName, "");
  // In a family block the id then lies below the family base, which fails the load.
  EXPECT_FALSE(LoadTechText(game, "[REACTOR]\r\n" + Common(750, "ActiveName\t= Hybrid Reactor\r\n") + "[REACTOR-END]\r\n"));
}

TEST(Tech, FailuresEndTheTechnologyStep) {
  struct Case { const char* name; std::function<void(const TempGameFolder&)> prepare; bool (*loader)(); } cases[] = {
      {"section without its end line",
       [](const TempGameFolder& g) { WriteTextFile(g.Path("Data/Developer/KalvynTech.ini"), "[TURRET]\r\n" + Common(720)); },
       LoadTechIni},
      {"common block without its end line",
       [](const TempGameFolder& g) { WriteTextFile(g.Path("Data/Developer/KalvynTech.ini"), "[EMPTY]\r\nID\t\t= 700\r\n"); },
       LoadTechIni},
      {"strict number that is not a number",
       [](const TempGameFolder& g) {
         // Colour is read strictly, so "red" fails the load, whereas the ID line turns such text
         // into 0.
         WriteTextFile(g.Path("Data/Developer/KalvynTech.ini"),
                       "[BEAM]\r\n" + Common(730) + "[GRAPHIC]\r\nColour\t\t= red\r\n[GRAPHIC-END]\r\n[BEAM-END]\r\n");
       },
       LoadTechIni},
      {"id below its family base",
       [](const TempGameFolder& g) {
         // With a turret base of 720, id 715 would give index -5, so the loader has to refuse it.
         WriteTextFile(g.Path("Data/Developer/KalvynTech.ini"), "[TURRET]\r\n" + Common(715) + "[TURRET-END]\r\n");
       },
       LoadTechIni},
      {"key line ending at =",
       [](const TempGameFolder& g) {
         WriteTextFile(g.Path("Data/Developer/KalvynTech.ini"), "[STATION]\r\n" + Common(710, "Max\t\t=\r\n") + "[STATION-END]\r\n");
       },
       LoadTechIni},
      {"value out of range",
       [](const TempGameFolder& g) {
         WriteTextFile(g.Path("Data/Developer/KalvynTech.ini"), "[STATION]\r\n" + Common(710, "BaseCost\t= 99999\r\n") + "[STATION-END]\r\n");
       },
       LoadTechIni},
      {"list cut short",
       [](const TempGameFolder& g) {
         // Three entries are announced, but the file ends after two.
         WriteTextFile(g.Path("Data/Developer/KalvynTech.ini"), "[EMPTY]\r\nEnables\t\t= 3\r\n721,731\r\n");
       },
       LoadTechIni},
      {"missing text source", [](const TempGameFolder&) {}, LoadTechIni},
      {"missing compiled file", [](const TempGameFolder&) {}, LoadTechDat},
      {"empty compiled file", [](const TempGameFolder& g) { WriteTextFile(g.Path("Data/KalvynTech.dat"), ""); }, LoadTechDat},
      {"short compiled file",
       [](const TempGameFolder& g) {
         // Takes the compiled file of the built game and drops its last 128 bytes, one record, so
         // everything before the end is still valid.
         std::string bytes = ReadTextFile(std::string(KALVYN_GAME_DIR) + "/Data/KalvynTech.dat");
         WriteTextFile(g.Path("Data/KalvynTech.dat"), bytes.substr(0, bytes.size() - 128));
       },
       LoadTechDat},
  };
  for (const auto& c : cases) {
    TempGameFolder game;
    c.prepare(game);
    OpenTestLog(game);
    EXPECT_FALSE(RunStartupStep("loading technology data...", c.loader)) << c.name;
    std::vector<std::string> lines = LogLines(game);
    // The technology load is one step, so exactly one line is expected. The ASSERT also keeps
    // back() from being called on an empty list.
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines.back(), "loading technology data...FAILED") << c.name;
  }
}
