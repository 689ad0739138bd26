// Shared by the enemy fleet tests: a fixture that starts each test from ResetAllState with the
// math tables built and a mission running (sector 1, difficulty 2, a 20 ms frame, the station
// intact), small fixture designs on models of chosen sizes, and recorders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "screens/screens.h"
#include "tests/support/battle_checker.h"
#include "tests/support/scripted_random.h"
#include "tests/support/recorders.h"
#include "tests/support/vector_checks.h"

class FleetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    Mission.Sector = 1;
    Mission.Difficulty = 2;
    Mission.Station.Exists = kTrue;
    Screen = 6;
    FrameMs = 20;
  }
  void TearDown() override { ResetAllState(); }
};

// A Geometry row whose Model1 is a new model of the given size (ScaleZ).
inline Integer AddModelRow(Single scaleZ) {
  Model model;
  model.ScaleZ = scaleZ;
  const Long slot = Models.Append(model);
  GeometryRec row;
  row.Model1 = static_cast<Integer>(slot);
  return static_cast<Integer>(Geometry.Append(row));
}

// A plain design: no turrets, no hangar, speed 0.01, turn rate 0.1 degrees per ms.
inline EnemyDesign MakeDesign(Integer shipClass, Integer race = 1, Integer aiMode = 4, Integer wave = 1,
                              Single size = 0.5f) {
  EnemyDesign d;
  d.Class = shipClass;
  d.Race = race;
  d.AIMode = aiMode;
  d.Wave = wave;
  d.Name = "Fixture";
  d.Model = AddModelRow(size);
  d.Hull = 100;
  d.Armour = 5;
  d.Shield = 20;
  d.ShldStr = 3;
  d.Speed = 0.01f;
  d.RotSpeed = 0.1f;
  return d;
}

inline Integer AddDesign(const EnemyDesign& d) { return static_cast<Integer>(EnemyDesigns.Append(d)); }

inline EnemyTurret MakeTurret(Integer type, Single range, bool defend = false) {
  EnemyTurret t;
  t.Weapon.Type = type;
  t.Weapon.Range = range;
  t.Defend = defend;
  t.Scale = 1;
  t.LvlMin = 1;
  t.LvlMax = -1;
  t.Arc = 30;
  return t;
}

// The newest ship.
inline EnemyShip& LastShip() { return EnemyShips[EnemyShips.Upper()]; }

// Spawns one ship of the design at position, arrival mode 0 unless given; returns its index.
inline Integer Spawn(Integer design, D3DVECTOR position = D3DVECTOR{0, 0, -30}, Integer arrival = 0,
                     Integer wave = 1) {
  SpawnEnemy(position, D3DVECTOR{}, design, wave, 100, arrival);
  return static_cast<Integer>(EnemyShips.Upper());
}

// The frame tests' fleet: 40 ships of every arrival and attack pattern, of random speeds and turn
// rates, scattered around the station, drawn from random. Sector 0 keeps it silent; the warp-in
// arrivals draw their distance from the game's generator, seeded here.
inline void SpawnPatternFleet(uint64_t seed, std::mt19937_64& random) {
  Mission.Sector = 0;
  SeedRandom(seed);
  std::uniform_real_distribution<float> unit(0, 1);
  const Integer arrivals[] = {0, 1, 7, 9, 15};
  for (int k = 0; k < 40; ++k) {
    EnemyDesign d = MakeDesign(static_cast<Integer>(1 + k % 6), 1, static_cast<Integer>(1 + k % 5));
    d.Speed = 0.002f + 0.02f * unit(random);
    d.RotSpeed = 0.02f + 0.3f * unit(random);
    const Integer design = AddDesign(d);
    const D3DVECTOR at{(unit(random) - 0.5f) * 120, (unit(random) - 0.5f) * 10, (unit(random) - 0.5f) * 120};
    Spawn(design, at, arrivals[k % 5]);
  }
}

// Puts a ship at a point and registers it there, as the AI's move would.
inline void MoveShipTo(Integer ship, const D3DVECTOR& position) {
  EnemyShips[ship].Position = position;
  EnemyShips[ship].GridDirty = kTrue;
  RegisterShipInGrid(ship);
}


inline void ExpectNear(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance = 1e-4) {
  ExpectVectorWithin(actual, expected, tolerance);
}

inline double Length(const D3DVECTOR& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }
