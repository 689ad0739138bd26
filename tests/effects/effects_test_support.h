// What the effects tests share: a small battle (a station model and ship models with known
// extents, ships entered in the grid), a sound recorder and vector checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/scripted_random.h"
#include "tests/support/recorders.h"
#include "tests/support/vector_checks.h"


inline void ExpectVector(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance = 1e-5) {
  ExpectVectorWithin(actual, expected, tolerance);
}

inline double AngleBetween(const D3DVECTOR& a, const D3DVECTOR& b) {
  const double cosine = VecDot(a, b) / (double(VecLength(a)) * VecLength(b));
  return std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))) * 180 / M_PI;
}

// A Geometry row whose model has the given shield and hull extents; returns the row.
inline Integer AddShapeRow(const D3DVECTOR& shieldExtents, const D3DVECTOR& hullExtents, Single scaleZ = 0.5f) {
  Model model;
  model.ShieldExtents = shieldExtents;
  model.HullExtents = hullExtents;
  model.ScaleZ = scaleZ;
  const Long slot = Models.Append(model);
  GeometryRec row;
  row.Model1 = static_cast<Integer>(slot);
  return static_cast<Integer>(Geometry.Append(row));
}

// Puts a ship at a place, turned by angles, with its frame and (alive) its grid parts.
inline void PlaceShip(Integer ship, const D3DVECTOR& position, const D3DVECTOR& angles = D3DVECTOR{}) {
  EnemyShip& s = EnemyShips[ship];
  s.Position = position;
  s.Angles = angles;
  s.World = BuildWorldMatrix(1, 1, 1, angles.x, angles.y, angles.z, position.x, position.y, position.z, 0, 0, 0);
  Single determinant;
  s.InverseWorld = InvertMatrix(s.World, determinant);
  s.Rotation = s.World;
  s.Rotation.m[3][0] = s.Rotation.m[3][1] = s.Rotation.m[3][2] = 0;
  if (IsTrue(s.Info.Alive)) {
    s.GridDirty = kTrue;
    RegisterShipInGrid(ship);
  }
}

// A live ship of a class and race with its shield and hull, at a place, entered in the grid.
inline Integer AddShip(Integer modelRow, const D3DVECTOR& position, Single shield, Single hull, Integer shipClass = 1,
                       Integer race = 1) {
  EnemyShip s;
  s.Info.Alive = kTrue;
  s.Info.Spawned = kTrue;
  s.Info.Class = shipClass;
  s.Info.Race = race;
  s.Info.Model = modelRow;
  s.Info.Level = 1;
  s.Shield = s.ShieldMax = shield;
  s.ShieldFraction = shield > 0 ? 1.0f : 0.0f;
  s.Hull = s.HullMax = hull;
  s.HullFraction = 1;
  s.AIState = 2;
  const Integer ship = static_cast<Integer>(EnemyShips.Append(s));
  PlaceShip(ship, position);
  return ship;
}

// A weapon of a type with the given damage and nothing else.
inline Weapon PlainWeapon(Integer type, Single damage, Single range = 100, Single speed = 0.01f) {
  Weapon w;
  w.Type = type;
  w.Damage = damage;
  w.Range = range;
  w.Speed = speed;
  w.HP = -1;
  return w;
}

inline Integer Fire(Integer side, const D3DVECTOR& at, const D3DVECTOR& dir, const Weapon& w, Integer targetKind = 0,
                    Integer targetIndex = 0, Integer gfx = 31) {
  return SpawnProjectile(gfx, 0, 1, 1, 1, at, side, side == 1 ? 1 : 0, D3DVECTOR{}, targetKind, targetIndex, dir, w,
                         D3DVECTOR{}, 1, 1, false);
}

inline Integer CountKind(Integer kind) {
  Integer n = 0;
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) n += ActiveEffects[i].Kind == kind ? 1 : 0;
  return n;
}

inline Integer CountGfx(Integer gfx) {
  Integer n = 0;
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) n += ActiveEffects[i].Gfx == gfx ? 1 : 0;
  return n;
}

// Every test starts from a reset game with the math tables built, a station model of shield
// extents (4, 2, 4) and hull extents (2, 1, 2) unturned at the origin, and a ship model of shield
// extents (1, 1, 1) and hull extents (0.5, 0.5, 0.5). Screen 6 (a mission), sector 1.
class EffectsTest : public ::testing::Test {
 protected:
  Integer shipRow = 0;

  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    Models.Append(Model{});  // slot 1 stays unused, as the engine's first slots
    GeomStationModel = AddShapeRow(D3DVECTOR{4, 2, 4}, D3DVECTOR{2, 1, 2});
    shipRow = AddShapeRow(D3DVECTOR{1, 1, 1}, D3DVECTOR{0.5f, 0.5f, 0.5f});
    Station.World = IdentityMatrix();
    Station.InverseWorld = IdentityMatrix();
    Station.Rotation = IdentityMatrix();
    Station.Exists = kTrue;
    Mission.Sector = 1;
    Screen = 6;
    EffectsDetail = 1;
    FrameMs = 10;
  }
  void TearDown() override { ResetAllState(); }
};

// For the tests that play a scene on the fast and the literal paths: each test leaves the paths
// as it found them, and draws its scene from its own seeded generator.
class EffectsOracleTest : public EffectsTest {
 protected:
  void TearDown() override {
    FastPaths = FastPathFlags{};
    EffectsTest::TearDown();
  }

  Single Uniform(std::mt19937& random, double lo, double hi) {
    return static_cast<Single>(std::uniform_real_distribution<double>(lo, hi)(random));
  }
};
