// Loading every compiled table at start-up ("Kalvyn.dat" with "Enemies.dat", "KalvynTech.dat",
// "Highscores.dat") must take well under 100 ms: once with the built content and once with
// tables of the full game's size.
#include <benchmark/benchmark.h>

#include "core/gamedata.h"
#include "tests/support/test_support.h"

namespace {
// Times the reset as well as the loads, so each pass starts from reset data and not from what the
// pass before left behind. The loaders are chained with &&: the first one that returns false keeps
// the later ones from running.
void LoadAll(benchmark::State& state) {
  for (auto _ : state) {
    ResetGameData();
    bool ok = LoadSettingsDat() && LoadTechDat() && LoadHighScores();
    if (!ok) state.SkipWithError("a table failed to load");
    benchmark::DoNotOptimize(GameData.EnemyDesigns.Upper());
  }
}

template <typename T>
void FillFamily(List<T>& list, Integer base, int count) {
  // The loop writes list[0] to list[count - 1], so Resize is given the highest index, not a size:
  // a count of 10 gives Resize(9) and, from base 710, the IDs 710 to 719.
  list.Resize(count - 1);
  for (int i = 0; i < count; ++i) {
    TechCommon& c = list[i].Common;
    c.ID = static_cast<Integer>(base + i);
    c.UpgradeName = "Upgrade name of a technology";
    c.ActiveName = "Active name of a technology";
    c.MdleName = "Module name";
    // Each row carries the same nine references, 720 to 725 and 730 to 732, so the size of a row
    // does not depend on its ID.
    for (int k = 0; k < 6; ++k) c.Enables.Append(static_cast<Integer>(720 + k));
    for (int k = 0; k < 3; ++k) c.Disables.Append(static_cast<Integer>(730 + k));
  }
}

// Tables the size of the full game: 1000 asset rows, 60 designs of 10 mounts, ten technologies
// per family and 20 ordnance items.
void WriteFullSizeTables() {
  ResetGameData();
  for (int i = 1; i <= 200; ++i) GameData.ModelFiles.Append("Model" + std::to_string(i) + ".m3d");
  for (int i = 1; i <= 200; ++i) GameData.TextureFiles.Append("Texture" + std::to_string(i) + ".bmp");
  for (int i = 1; i <= 1000; ++i) GameData.Geometry.Append({"Category", "Group", "Name " + std::to_string(i), false, false, false, false, 6, 7, 8, 9});
  for (int d = 1; d <= 60; ++d) {
    EnemyDesign design;
    design.Name = "Terran Design-Class Destroyer";
    EnemyTurret mount;
    mount.Name = "Mount";
    for (int t = 1; t <= 10; ++t) design.Turrets.Append(mount);
    for (int s = 1; s <= 2; ++s) design.Hangar.Append(HangarSquadron{1, 2, 6, 8000});
    GameData.EnemyDesigns.Append(design);
  }
  FillFamily(TechTables.StationTechs, 710, 10);
  FillFamily(TechTables.TurretTechs, 720, 10);
  FillFamily(TechTables.BeamTechs, 730, 10);
  FillFamily(TechTables.LauncherTechs, 740, 10);
  FillFamily(TechTables.ReactorTechs, 750, 10);
  FillFamily(TechTables.ShieldTechs, 760, 10);
  FillFamily(TechTables.EngineeringTechs, 770, 10);
  FillFamily(TechTables.ScienceTechs, 780, 10);
  // The bases of the other families lie ten apart, which ten rows fill exactly. This family comes
  // last, so its 30 rows can run from 790 to 819 without meeting another range.
  FillFamily(TechTables.UpgradeTechs, 790, 30);
  OrdnanceTech item;
  item.Name = "Ordnance";
  for (int i = 1; i <= 20; ++i) TechTables.OrdnanceTechs.Append(item);
  // The saves turn the lists in memory into the files that LoadAll reads back.
  SaveSettingsDat();
  SaveEnemiesDat();
  SaveTechDat();
  SaveHighScores();
}
}  // namespace

static void BM_LoadBuiltTables(benchmark::State& state) {
  TempGameFolder game;
  game.CopyBuiltContent();
  LoadAll(state);
}
BENCHMARK(BM_LoadBuiltTables)->Unit(benchmark::kMillisecond);

static void BM_LoadFullSizeTables(benchmark::State& state) {
  // The folder must stand before the tables are written and stay in scope until LoadAll returns.
  // The writing happens outside the state loop and is not timed.
  TempGameFolder game;
  WriteFullSizeTables();
  LoadAll(state);
}
BENCHMARK(BM_LoadFullSizeTables)->Unit(benchmark::kMillisecond);
