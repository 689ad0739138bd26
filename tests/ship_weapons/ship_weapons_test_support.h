// Shared by the ship weapon tests: a station at the origin, unturned, on a model of hull extents
// (2, 1, 2) with a thick hull and no shield, and enemy ships built by hand: unturned unless asked,
// each with one turret mounted at the ship's centre whose mount and barrel frames are the ship's
// own (scale 1 unless asked), resting along -z, where the station lies for a ship south of it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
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
#include "tests/support/battle_checker.h"
#include "tests/support/scripted_random.h"
#include "tests/support/test_support.h"
#include "tests/support/recorders.h"
#include "tests/support/vector_checks.h"

const D3DVECTOR kHullExtents{2, 1, 2};

inline double Length(const D3DVECTOR& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

inline double DegreesBetween(const D3DVECTOR& a, const D3DVECTOR& b) {
  double c = (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z) / (Length(a) * Length(b));
  c = c > 1 ? 1 : (c < -1 ? -1 : c);
  return std::acos(c) * 57.29577951308232;
}

inline void ExpectNear(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance = 1e-4) {
  ExpectVectorWithin(actual, expected, tolerance);
}


// The turret a test ship carries: a weapon of the type, range 30, speed 0.05, damage 5.
struct TurretSetup {
  Integer type = WeaponEnergyBolt;
  Single range = 30;
  Integer arc = 30;
  Integer track = 0;
  Integer rate = 0;
  Single scale = 1;
  bool defend = false;
  std::vector<D3DVECTOR> muzzles = {D3DVECTOR{}};  // the barrel model's light points
};

class ShipWeaponsTest : public ::testing::Test {
 protected:
  TempGameFolder game;

  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    BuildGamePaths(game.root);
    Models.Append(Model{});  // slot 1 stays unused, as the engine's first slots
    Model station;
    station.HullExtents = kHullExtents;
    station.ShieldExtents = VecScale(kHullExtents, 2);
    station.ScaleZ = 1;
    GeometryRec row;
    row.Model1 = static_cast<Integer>(Models.Append(station));
    GeomStationModel = static_cast<Integer>(Geometry.Append(row));
    StationRec& s = Station;
    s.Exists = kTrue;
    s.World = s.InverseWorld = s.Rotation = IdentityMatrix();
    s.Hull = s.MaxHull = 1e6f;
    s.HullFraction = 1;
    s.Hardpoints.Resize(1);
    s.Hardpoints[1].Exists = kTrue;
    Mission.Sector = 1;
    Screen = 6;
    EffectsDetail = 1;
    FrameMs = RawFrameMs = 20;
  }
  void TearDown() override { ResetAllState(); }

  // A Geometry row for a turret: an empty base and a barrel with the given light points.
  static Integer AddTurretRow(const std::vector<D3DVECTOR>& muzzles) {
    Model base, barrel;
    for (const D3DVECTOR& m : muzzles) {
      ModelLight light;
      light.Position = m;
      barrel.Points.Lights.Append(light);
    }
    GeometryRec row;
    row.Model1 = static_cast<Integer>(Models.Append(base));
    row.Model2 = static_cast<Integer>(Models.Append(barrel));
    return static_cast<Integer>(Geometry.Append(row));
  }

  // A live ship at a point, turned by yaw (degrees), holding, with one turret; returns its index.
  static Integer AddShip(const D3DVECTOR& at, const TurretSetup& setup, Single yaw = 0) {
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Info.Class = 2;
    s.Info.Race = 1;
    s.Info.Level = 1;
    s.Hull = s.HullMax = 100;
    s.HullFraction = 1;
    s.AIState = AIStateHold;
    s.Position = at;
    s.Waypoint = at;
    s.Angles = D3DVECTOR{0, yaw, 0};
    s.World = BuildWorldMatrix(1, 1, 1, 0, yaw, 0, at.x, at.y, at.z, 0, 0, 0);
    Single determinant;
    s.InverseWorld = InvertMatrix(s.World, determinant);
    s.Rotation = BuildWorldMatrix(1, 1, 1, 0, yaw, 0, 0, 0, 0, 0, 0, 0);
    ShipWeapon w;
    w.Scale = setup.scale;
    w.Model = AddTurretRow(setup.muzzles);
    w.Rate = static_cast<Integer>(setup.rate);
    w.Track = static_cast<Integer>(setup.track);
    w.Arc = static_cast<Integer>(setup.arc);
    w.Sfx = setup.type == WeaponBeam ? SoundBeam01 : SoundBolt01;
    w.Graphic.GFX = setup.type == WeaponBeam ? 52 : 31;
    w.Graphic.Size = 1;
    w.Graphic.Saturation = 1;
    w.Defend = ToVBool(setup.defend);
    w.RestDirection = w.AimDirection = AnglesToDirection(0, 0, 1);
    w.BarrelDirection = AnglesToDirection(0, 0, 1);
    w.MountMatrix = IdentityMatrix();
    w.InverseMount = IdentityMatrix();
    w.AimMatrix = BuildWorldMatrix(setup.scale, setup.scale, setup.scale, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    w.InverseAim = InvertMatrix(w.AimMatrix, determinant);
    w.Weapon.Type = setup.type;
    w.Weapon.Damage = 5;
    w.Weapon.Range = setup.range;
    w.Weapon.Speed = setup.type == WeaponBeam ? 0 : 0.05f;
    w.Weapon.HP = setup.type == WeaponMissile ? 1 : -1;
    w.Weapon.UpdateTime = -1;
    w.Barrel = 1;
    s.Weapons.Append(w);
    const Integer ship = static_cast<Integer>(EnemyShips.Append(s));
    EnemyShips[ship].GridDirty = kTrue;
    RegisterShipInGrid(ship);
    return ship;
  }

  static ShipWeapon& Turret(Integer ship) { return EnemyShips[ship].Weapons[1]; }

  // A fresh battle with the station turned at random and one ship 3 to 28 units out, its turret of
  // the given arc mounted at a random place and angle. The draws come from `poses` in a fixed
  // order, so a seed replays the same poses. The barrel's direction is left to the caller.
  Integer AddRandomlyPosedTurret(std::mt19937& poses, Integer arc) {
    std::uniform_real_distribution<double> unit(0, 1);
    SetUp();
    const Single stationYaw = static_cast<Single>(360 * unit(poses));
    Station.World = BuildWorldMatrix(1, 1, 1, 0, stationYaw, 0, 0, 0, 0, 0, 0, 0);
    Station.Rotation = Station.World;
    Single determinant;
    Station.InverseWorld = InvertMatrix(Station.World, determinant);
    const double distance = 3 + 25 * unit(poses);
    const D3DVECTOR at = AnglesToDirectionExact(static_cast<Single>(360 * unit(poses)),
                                                static_cast<Single>(60 * unit(poses) - 30), static_cast<Single>(distance));
    TurretSetup setup;
    setup.arc = arc;
    setup.scale = static_cast<Single>(0.05 + unit(poses));
    setup.range = static_cast<Single>(distance + 5 * unit(poses));
    const Integer ship = AddShip(at, setup, static_cast<Single>(360 * unit(poses)));
    ShipWeapon& w = Turret(ship);
    const D3DVECTOR mountAt{static_cast<Single>(unit(poses) - 0.5), static_cast<Single>(0.2 * unit(poses)),
                            static_cast<Single>(unit(poses) - 0.5)};
    w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, static_cast<Single>(360 * unit(poses)),
                                      static_cast<Single>(360 * unit(poses)), mountAt.x, mountAt.y, mountAt.z);
    w.InverseMount = InvertMatrix(w.MountMatrix, determinant);
    return ship;
  }

  // A player projectile of a weapon type at a world point, entered in the ship's threat list.
  static Integer AddThreat(Integer ship, Integer type, const D3DVECTOR& at, Single damage) {
    EffectRec e;
    e.Kind = EffectProjectile;
    e.Active = kTrue;
    e.Position = at;
    e.OwnerKind = ObjectStation;
    e.Weapon.Type = type;
    e.Weapon.Damage = damage;
    e.Weapon.HP = 1;
    e.Weapon.Range = 100;
    e.Gfx = 31;
    e.Size = 1;
    e.Strength = 1;
    const Integer i = static_cast<Integer>(ActiveEffects.Append(e));
    TargetCandidate entry;
    entry.Index = i;
    entry.Kind = ObjectEffect;
    EnemyShips[ship].Candidates.Append(entry);
    return i;
  }

  // The projectiles of the ships' side, in list order.
  static std::vector<Integer> ShipShots() {
    std::vector<Integer> shots;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i)
      if (ActiveEffects[i].Kind == EffectProjectile && ActiveEffects[i].OwnerKind == ObjectShip)
        shots.push_back(static_cast<Integer>(i));
    return shots;
  }
};
