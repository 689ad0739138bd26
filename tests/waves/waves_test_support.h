// Shared by the wave tests: a fixture that starts from ResetAllState with the math tables built,
// a temporary game folder for the snapshots, and a campaign running (sector 1, Normal, the
// station intact, the mission screen), the snapshot files the saves folder holds, small fixture
// fleets on models of chosen sizes, a scene of jump points, and the draws that steer the
// generator.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/paths.h"
#include "core/waves.h"
#include "core/waves_internal.h"
#include "engine/math.h"
#include "engine/models.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_support.h"
#include "tests/support/vector_checks.h"

class WavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    BuildGamePaths(saves.root);  // the reset cleared the paths the folder had set
    InitTrigTables();
    Mission.Sector = 1;
    Mission.Difficulty = 2;
    Mission.Station.Exists = kTrue;
    Screen = 6;
    FrameMs = 20;
    ParValue = 1;
  }
  void TearDown() override { ResetAllState(); }
  TempGameFolder saves;
};

// The waves whose snapshot files ("Wave n") the saves folder holds, ascending.
inline std::vector<Long> SavedSnapshotWaves() {
  std::vector<Long> waves;
  for (const std::string& name : ListFiles(SavesPath, ""))
    if (name.rfind("Wave ", 0) == 0) waves.push_back(std::stol(name.substr(5)));
  std::sort(waves.begin(), waves.end());
  return waves;
}
// Empties the saves folder.
inline void ClearSaves() {
  for (const std::string& name : ListFiles(SavesPath, "")) RemoveFile(SavesPath, name);
}
// The three Integers of "Recovery" (sector, difficulty, wave); empty when it is missing.
inline std::vector<Integer> RecoveryRecords() {
  const std::string bytes = ReadTextFile(SavesPath + "Recovery");
  std::vector<Integer> values;
  for (size_t r = 0; r < 3 && r * 128 + 2 <= bytes.size(); ++r)
    values.push_back(static_cast<Integer>(static_cast<uint8_t>(bytes[r * 128]) | static_cast<uint8_t>(bytes[r * 128 + 1]) << 8));
  return values;
}

// A Geometry row whose Model1 is a new model of the given size (ScaleZ).
inline Integer AddSizedModelRow(Single scaleZ) {
  Model model;
  model.ScaleZ = scaleZ;
  const Long slot = Models.Append(model);
  GeometryRec row;
  row.Model1 = static_cast<Integer>(slot);
  return static_cast<Integer>(Geometry.Append(row));
}

// Appends a design of the race and class at a fixed price (ValueLvl 0) from wave `wave` on.
inline Integer AddFleetDesign(Integer race, Integer shipClass, Single price, Single size = 1, Integer wave = 1,
                              Integer aiMode = 4) {
  EnemyDesign d;
  d.Race = race;
  d.Class = shipClass;
  d.AIMode = aiMode;
  d.Wave = wave;
  d.Value = price;
  d.Name = "Fixture";
  d.Model = AddSizedModelRow(size);
  d.Hull = 10;
  d.Speed = 0.01f;
  d.RotSpeed = 0.1f;
  return static_cast<Integer>(EnemyDesigns.Append(d));
}

// One design of every race and class, priced 50 x class, sized 0.5 x class.
inline void AddFullFixtureFleet() {
  for (Integer race = 1; race <= 3; ++race)
    for (Integer c = 1; c <= 6; ++c) AddFleetDesign(race, c, Single(50 * c), 0.5f * Single(c));
}

// Four jump points on the circle of radius 52.5, at yaws 0, 90, 180 and 270, of the types given.
inline void AddFourJumpPoints(Long t1, Long t2, Long t3, Long t4) {
  ScriptedDraws quiet;
  const Long types[] = {t1, t2, t3, t4};
  for (int i = 0; i < 4; ++i) AddJumpPoint(AnglesToDirection(Single(90 * i), 0, 52.5f), types[i]);
}

// The draw that makes RandomInteger(lo, hi) give k.
inline Single DrawFor(Integer k, Integer lo, Integer hi) { return (Single(k - lo) + 0.5f) / Single(hi - lo + 1); }
// The draw that makes RandomSingle(lo, hi) give about v.
inline Single DrawForSingle(Single v, Single lo, Single hi) { return (v - lo) / (hi - lo); }

inline void ExpectVectorNear(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance = 1e-4) {
  ExpectVectorWithin(actual, expected, tolerance);
}

inline double Distance(const D3DVECTOR& a, const D3DVECTOR& b) {
  const double dx = double(a.x) - b.x, dy = double(a.y) - b.y, dz = double(a.z) - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline const WaveGroup& GroupOf(Long wave, Long group) { return Mission.WaveState.Waves[wave].Groups[group]; }
