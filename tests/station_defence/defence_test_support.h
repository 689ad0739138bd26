// Shared by the station defence tests: a station at the origin, unturned, on a model of shield
// extents (4, 2, 4) and hull extents (2, 1, 2), whose two shield generators (slots 2 and 3) guard
// the east (sector 9) and the north (sector 36); the west (sector 27) is uncovered. Effect
// fixtures of every kind at chosen points, and the draws that steer the shield's choices.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/paths.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"
#include "platform/files.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_support.h"
#include "tests/support/recorders.h"
#include "tests/support/vector_checks.h"

// Points inside the shield ellipsoid (radii 4.92, 2.46, 4.92) and outside the hull's (2.7, 1.35,
// 2.7), and on the hull.
const D3DVECTOR kEast{3.5f, 0, 0};    // sector 9: generator 1
const D3DVECTOR kNorth{0, 0, -3.5f};  // sector 36: generator 2
const D3DVECTOR kWest{-3.5f, 0, 0};   // sector 27: no generator
const D3DVECTOR kEastHull{2.5f, 0, 0};


inline void ExpectNear(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance = 1e-4) {
  ExpectVectorWithin(actual, expected, tolerance);
}

// A Geometry row whose model has the given extents.
inline Integer AddExtentsRow(const D3DVECTOR& shieldExtents, const D3DVECTOR& hullExtents) {
  Model model;
  model.ShieldExtents = shieldExtents;
  model.HullExtents = hullExtents;
  model.ScaleZ = 0.5f;
  GeometryRec row;
  row.Model1 = static_cast<Integer>(Models.Append(model));
  return static_cast<Integer>(Geometry.Append(row));
}

// An enemy effect of a kind and weapon type at a world point: damage 12, range 100, size 1,
// strength 1, flying toward the station.
inline Integer AddEnemyEffect(Integer kind, Integer type, const D3DVECTOR& at, Single damage = 12) {
  EffectRec e;
  e.Kind = kind;
  e.Active = kTrue;
  e.Position = at;
  e.OwnerKind = ObjectShip;
  e.TargetKind = ObjectStation;
  e.TargetIndex = 1;
  e.Weapon.Type = type;
  e.Weapon.Damage = damage;
  e.Weapon.Range = 100;
  e.Weapon.HP = -1;
  e.Weapon.Seek = true;
  e.Weapon.UpdateTime = -1;
  e.Size = 1;
  e.Strength = 1;
  e.Speed = 0.01f;
  Single length;
  e.Direction = VecNormalize(VecScale(at, -1), length);
  e.AngleAxis = e.Direction;
  e.Gfx = kind == EffectBeam ? 52 : 31;
  return static_cast<Integer>(ActiveEffects.Append(e));
}

// An enemy ship at a point, unturned, with one weapon whose barrel sits at the ship's centre.
inline Integer AddArmedShip(const D3DVECTOR& at) {
  EnemyShip s;
  s.Info.Alive = kTrue;
  s.Info.Class = 1;
  s.Info.Race = 1;
  s.Shield = 0;
  s.Hull = s.HullMax = 100;
  s.HullFraction = 1;
  s.AIState = AIStateHold;
  s.Position = at;
  s.Waypoint = at;
  s.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, at.x, at.y, at.z, 0, 0, 0);
  Single determinant;
  s.InverseWorld = InvertMatrix(s.World, determinant);
  s.Rotation = IdentityMatrix();
  ShipWeapon w;
  w.Scale = 1;
  w.MountMatrix = w.InverseMount = w.AimMatrix = w.InverseAim = IdentityMatrix();
  s.Weapons.Append(w);
  const Integer ship = static_cast<Integer>(EnemyShips.Append(s));
  EnemyShips[ship].GridDirty = kTrue;
  RegisterShipInGrid(ship);
  return ship;
}

// Moves a ship record with its frames.
inline void MoveShipForTest(Integer ship, const D3DVECTOR& at) {
  EnemyShip& s = EnemyShips[ship];
  s.Position = at;
  s.Waypoint = at;
  s.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, at.x, at.y, at.z, 0, 0, 0);
  Single determinant;
  s.InverseWorld = InvertMatrix(s.World, determinant);
  s.GridDirty = kTrue;
  RegisterShipInGrid(ship);
}

// A beam from ship's barrel to the station, its end given in the station's frame.
inline Integer AddShipBeam(Integer ship, const D3DVECTOR& end, Single damage = 12) {
  const Integer i = AddEnemyEffect(EffectBeam, WeaponBeam, end, damage);
  EffectRec& e = ActiveEffects[i];
  e.OwnerKind = ObjectShipBarrel;
  e.OwnerIndex = ship;
  e.OwnerSub = 1;
  e.TargetPoint = end;
  e.AimPoint = end;
  e.Position = VecScale(VecAdd(EnemyShips[ship].Position, end), 0.5f);
  return i;
}

inline std::vector<Integer> Graphics() {
  std::vector<Integer> gfx;
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) gfx.push_back(ActiveEffects[i].Gfx);
  return gfx;
}

inline Long CountGfx(Integer gfx) {
  Long n = 0;
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) n += ActiveEffects[i].Gfx == gfx;
  return n;
}

// Draws that neither deflect nor let the shot pass: the deflection draw 99 of 100, r1 0.99, r2 0.
inline void ScriptAbsorb(ScriptedDraws& draws) {
  draws.Add(0.99f);
  draws.Add(0.99f);
  draws.Add(0);
}

// The recovery pointer's file in the saves folder.
inline std::string RecoveryPath() { return JoinPath(SavesPath, "Recovery"); }

class DefenceTest : public ::testing::Test {
 protected:
  TempGameFolder game;

  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    BuildGamePaths(game.root);
    WriteTextFile(RecoveryPath(), "a pointer the station's loss must delete");
    Models.Append(Model{});  // slot 1 stays unused, as the engine's first slots
    GeomStationModel = AddExtentsRow(D3DVECTOR{4, 2, 4}, D3DVECTOR{2, 1, 2});
    StationRec& s = Station;
    s.Exists = kTrue;
    s.World = s.InverseWorld = s.Rotation = IdentityMatrix();
    s.Hull = s.MaxHull = 1000;
    s.HullFraction = 1;
    s.Hardpoints.Resize(3);
    for (Long h = 1; h <= 3; ++h) {
      s.Hardpoints[h].Exists = kTrue;
      s.Hardpoints[h].PowerLevel = 1;
    }
    for (Integer hp : {2, 3}) {
      ShieldModule g;
      g.Hp = hp;
      g.Strength = 5;  // hardness factor 1
      g.Charge = 100;
      g.Capacity = 100;
      s.Hardpoints[hp].Kind = ModuleShield;
      s.Hardpoints[hp].FamilyIndex = static_cast<Integer>(s.Shielding.Shields.Append(g));
    }
    s.Shielding.ShieldSector[9] = 1;
    s.Shielding.ShieldSector[36] = 2;
    s.Shielding.ShieldTotal = 200;
    s.Shielding.ShieldMaxTotal = 200;
    Mission.Sector = 1;
    Screen = 6;
    EffectsDetail = 1;
    FrameMs = 20;
  }
  void TearDown() override { ResetAllState(); }

  static ShieldModule& Generator(Integer g) { return Station.Shielding.Shields[g]; }
};
