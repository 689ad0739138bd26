// A wave snapshot is written inside the frame in which a wave starts, one 100-byte record per
// value, so it grows with the battle. On a large battle (500 ships with 4 weapons and a bay each,
// 5000 effects, 300 debris pieces: about 380,000 records): building the image, and parsing and
// checking it back, each under 50 ms. The file's size (counter "bytes") and the time to write and
// fsync it are reported on their own.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/references.h"
#include "core/snapshots.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

bool BuildLargeBattle() {
  static const bool built = [] {
    InitTrigTables();
    BuildGamePaths(KALVYN_GAME_DIR);
    if (!LoadSettingsDat() || !LoadTechDat() || !LoadEnemiesDat()) return false;
    InitTerrain(1);
    for (Integer i = 0; i < 4; ++i) AddJumpPoint(AnglesToDirection(Single(90 * i), 0, 52.5f), 1);
    Screen = 6;
    SeedRandom(1);
    StartMission(D3DVECTOR{}, 1, 2, 0);
    const Integer builds[][2] = {{2, 720}, {3, 730}, {4, 740}, {5, 750}, {6, 760}, {7, 770}, {8, 780}};
    for (const auto& b : builds) ApplyTech(b[0], b[1], false, false);

    EnemyShip ship;
    ship.Info.Alive = kTrue;
    ship.Info.Race = 1;
    ship.Info.Class = 3;
    ship.Info.Model = 1;
    ship.Info.Name = "Benchmark";
    for (int w = 0; w < 4; ++w) {
      ShipWeapon weapon;
      weapon.Model = 1;
      ship.Weapons.Append(weapon);
    }
    HangarBay bay;
    bay.CraftDesign = 1;
    ship.HangarBays.Append(bay);
    for (int s = 0; s < 500; ++s) EnemyShips.Append(ship);

    for (Long e = 1; e <= 5000; ++e) {
      EffectRec effect;
      effect.Kind = EffectProjectile;
      effect.Gfx = 5;
      effect.OwnerKind = ObjectStation;
      effect.OwnerIndex = 1;
      effect.TargetKind = ObjectShip;
      effect.TargetIndex = static_cast<Integer>(e % 500 + 1);
      effect.GridCell = D3DVECTOR{Single(e % 21 - 10), 0, Single(e / 21 % 21 - 10)};
      List<Integer>& shots = GridCellAt(effect.GridCell).PlayerShots;
      effect.GridSlot = static_cast<Integer>(shots.Append(static_cast<Integer>(e)));
      ActiveEffects.Append(effect);
    }
    for (int d = 0; d < 300; ++d) Scene.Debris.Append(DebrisPiece{});
    return true;
  }();
  return built;
}

std::string LargeImage() {
  RecordFile file;
  CreateRecordFile(file, "", 100);
  BuildWaveSnapshotImage(file);
  return file.bytes;
}

void BM_BuildSnapshotImage(benchmark::State& state) {
  if (!BuildLargeBattle()) {
    state.SkipWithError("the built game folder did not load");
    return;
  }
  // One file for every image, as the saves reuse one buffer; the first image grows it.
  RecordFile file;
  CreateRecordFile(file, "", 100);
  BuildWaveSnapshotImage(file);
  for (auto _ : state) {
    if (!BuildWaveSnapshotImage(file)) state.SkipWithError("the image failed");
    benchmark::DoNotOptimize(file.bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(file.bytes.size());
  state.counters["records"] = static_cast<double>(file.bytes.size() / 100);
}
BENCHMARK(BM_BuildSnapshotImage)->Unit(benchmark::kMillisecond);

// The same image through the general record writer, one put per value, for the ratio.
void BM_BuildSnapshotImageByRecords(benchmark::State& state) {
  if (!BuildLargeBattle()) {
    state.SkipWithError("the built game folder did not load");
    return;
  }
  RecordFile file;
  CreateRecordFile(file, "", 100);
  BuildWaveSnapshotImageByRecords(file);
  for (auto _ : state) {
    if (!BuildWaveSnapshotImageByRecords(file)) state.SkipWithError("the image failed");
    benchmark::DoNotOptimize(file.bytes.data());
  }
  state.counters["records"] = static_cast<double>(file.bytes.size() / 100);
}
BENCHMARK(BM_BuildSnapshotImageByRecords)->Unit(benchmark::kMillisecond);

void BM_ParseAndCheckSnapshot(benchmark::State& state) {
  if (!BuildLargeBattle()) {
    state.SkipWithError("the built game folder did not load");
    return;
  }
  std::string bytes = LargeImage();
  for (auto _ : state)
    if (!CheckWaveSnapshotImage(bytes, true)) state.SkipWithError("the image was refused");
}
BENCHMARK(BM_ParseAndCheckSnapshot)->Unit(benchmark::kMillisecond);

// The write through a temporary file, with its fsync and rename, in the system's temporary folder.
void BM_WriteSnapshotFile(benchmark::State& state) {
  if (!BuildLargeBattle()) {
    state.SkipWithError("the built game folder did not load");
    return;
  }
  const std::string bytes = LargeImage();
  const std::string path = (std::filesystem::temp_directory_path() / "KalvynBenchWave").string();
  for (auto _ : state)
    if (!WriteFileAtomically(path, bytes)) state.SkipWithError("the write failed");
  std::error_code error;
  std::filesystem::remove(path, error);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_WriteSnapshotFile)->Unit(benchmark::kMillisecond);

}  // namespace
