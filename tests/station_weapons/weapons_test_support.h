// Shared by the station weapon tests: the station tests' technology tree on a yawed station away
// from the origin, weapon slots mounted at known places, plain ship and threat records, head
// models with chosen light points, and geometry helpers in a slot's frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "station/station_internal.h"
#include "tests/station/station_test_support.h"
#include "tests/support/scripted_random.h"
#include "tests/support/draw_checks.h"

// Slots of the fixture station: 1 the tower, 2 and 3 weapons, 4 and 5 engineering.
constexpr Integer kTurretSlot = 2;
constexpr Integer kSecondSlot = 3;
constexpr Integer kWorksSlot = 4;
constexpr Integer kSecondWorksSlot = 5;

inline double Length(const D3DVECTOR& v) { return std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z); }

inline double AngleBetween(const D3DVECTOR& a, const D3DVECTOR& b) {
  const double cosine = VecDot(a, b) / (Length(a) * Length(b));
  return std::acos(std::fmax(-1.0, std::fmin(1.0, cosine))) * 180 / M_PI;
}

// Mounts slot hp at a station-space position with a mounting yaw, as the station's creation does.
inline void MountSlot(Integer hp, const D3DVECTOR& position, Single yaw) {
  Hardpoint& h = Station.Hardpoints[hp];
  h.Position = position;
  h.RestAngles = D3DVECTOR{0, yaw, 0};
  h.AimAngles = h.RestAngles;
  h.RestDirection = AnglesToDirection(yaw, 0, 1);
  h.AimDirection = h.RestDirection;
  SetSlotFrame(h);
}

// The world point `angle` degrees from slot hp's arc axis (turned about the slot's x axis) at a
// world distance from the slot.
inline D3DVECTOR SlotPoint(Integer hp, Single angle, Single distance) {
  const D3DVECTOR dir = VecRotateAxis(Station.Hardpoints[hp].ArcAxis, MakeVector(1, 0, 0), angle);
  return ObjectPosition(VecScale(dir, distance * 5), ObjectModule, hp, 0);
}

// The unit direction of a world point in slot hp's frame.
inline D3DVECTOR SlotDirection(Integer hp, const D3DVECTOR& world) {
  Single length;
  return VecNormalize(WorldToObject(world, ObjectModule, hp, 0), length);
}

// The head's current direction in the slot's frame.
inline D3DVECTOR HeadDirection(Integer hp) {
  const Hardpoint& h = Station.Hardpoints[hp];
  return AnglesToDirection(h.AimAngles.y - h.RestAngles.y, h.AimAngles.x - h.RestAngles.x, 1);
}

// Points the head of slot hp along a direction of the slot's frame.
inline void PointHead(Integer hp, const D3DVECTOR& d) {
  Hardpoint& h = Station.Hardpoints[hp];
  Single yaw, pitch;
  DirectionToAngles(yaw, pitch, d);
  h.AimAngles.y = yaw + h.RestAngles.y;
  h.AimAngles.x = pitch + h.RestAngles.x;
  h.AimDirection = AnglesToDirection(h.AimAngles.y, h.AimAngles.x, 1);
}

// A Geometry row whose Model1 is a model with these hull extents.
inline Integer AddHullRow(const D3DVECTOR& hullExtents) {
  Model model;
  model.HullExtents = hullExtents;
  model.ShieldExtents = hullExtents;
  model.ScaleZ = 0.5f;
  GeometryRec row;
  row.Model1 = static_cast<Integer>(Models.Append(model));
  return static_cast<Integer>(Geometry.Append(row));
}

// A plain live ship record at a world point, unturned, with its frames.
inline Integer AddShip(const D3DVECTOR& at, Integer shipClass = 1, Single shield = 0, Integer modelRow = 0) {
  EnemyShip s;
  s.Info.Class = shipClass;
  s.Info.Race = 1;
  s.Info.Alive = kTrue;
  s.Info.IonTimer = 1;  // no ion bonus unless a test asks for it
  s.Info.Model = modelRow;
  s.Shield = shield;
  s.Hull = 100;
  s.HullMax = 100;
  s.AIState = AIStateHold;
  s.Position = at;
  s.Waypoint = at;
  s.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, at.x, at.y, at.z, 0, 0, 0);
  Single determinant;
  s.InverseWorld = InvertMatrix(s.World, determinant);
  s.Rotation = IdentityMatrix();
  return static_cast<Integer>(EnemyShips.Append(s));
}

inline void MoveShip(Integer ship, const D3DVECTOR& at) {
  EnemyShip& s = EnemyShips[ship];
  s.Position = at;
  s.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, at.x, at.y, at.z, 0, 0, 0);
  Single determinant;
  s.InverseWorld = InvertMatrix(s.World, determinant);
}

// A plain enemy projectile record of a weapon type at a world point.
inline Integer AddEnemyShot(const D3DVECTOR& at, Integer type = WeaponMissile, Single damage = 3) {
  EffectRec e;
  e.Kind = EffectProjectile;
  e.Active = kTrue;
  e.OwnerKind = ObjectShip;
  e.Position = at;
  e.Weapon.Type = type;
  e.Weapon.Damage = damage;
  e.Weapon.HP = 1;
  e.Weapon.Range = 50;
  e.Speed = 0.01f;
  e.Direction = D3DVECTOR{0, 0, 1};
  return static_cast<Integer>(ActiveEffects.Append(e));
}

// The entry the effects update makes for a projectile in point-defence range.
inline void ListThreat(Integer effect) {
  TargetCandidate t;
  t.Index = effect;
  t.Kind = ObjectEffect;
  Station.IncomingThreats.Append(t);
}

// A head model with the given light points in asset row GeomHardpoints + auxModel (Model2).
inline void AddHeadModel(Integer auxModel, const std::vector<D3DVECTOR>& lights) {
  Model model;
  for (const D3DVECTOR& p : lights) {
    ModelLight light;
    light.Position = p;
    model.Points.Lights.Append(light);
  }
  const Integer slot = static_cast<Integer>(Models.Append(model));
  if (GeomHardpoints == 0) GeomHardpoints = static_cast<Integer>(Geometry.Append(GeometryRec{}));
  const Long row = GeomHardpoints + auxModel;
  if (Geometry.Upper() < row) Geometry.Resize(row);
  Geometry[row].Model2 = slot;
}

// A barrel frame in slot space, as the station's drawing records it.
inline void SetTurretFrame(Integer hp, const D3DMATRIX& frame) {
  Hardpoint& h = Station.Hardpoints[hp];
  h.TurretWorld = frame;
  Single determinant;
  h.TurretInverse = InvertMatrix(frame, determinant);
}

inline Long CountEffects(Integer kind) {
  Long n = 0;
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) n += ActiveEffects[i].Kind == kind ? 1 : 0;
  return n;
}

// The projectiles in ActiveEffects, by index.
inline std::vector<Integer> Projectiles() {
  std::vector<Integer> found;
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i)
    if (ActiveEffects[i].Kind == EffectProjectile) found.push_back(static_cast<Integer>(i));
  return found;
}

// The fixture: a station yawed by 40 degrees at (2, 0, -1) with the station tests' tree, slot 2
// mounted off-centre at yaw 60 and slot 3 at yaw 200, a 20 ms frame, a mission in sector 1 and
// effects detail 1 (no launch flashes). Ordnance 1 .. 3 fly 20, 12 and 30 units.
class WeaponsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    MakeBareStation(5);
    StationRec& s = Station;
    s.Position = D3DVECTOR{2, 0, -1};
    s.World = BuildWorldMatrix(1, 1, 1, 0, 40, 0, 2, 0, -1, 0, 0, 0);
    s.Rotation = BuildWorldMatrix(1, 1, 1, 0, 40, 0, 0, 0, 0, 0, 0, 0);
    Single determinant;
    s.InverseWorld = InvertMatrix(s.World, determinant);
    MountSlot(kTurretSlot, D3DVECTOR{0.5f, 0.2f, 0.3f}, 60);
    MountSlot(kSecondSlot, D3DVECTOR{-0.4f, 0.1f, 0.6f}, 200);
    MountSlot(kWorksSlot, D3DVECTOR{0.2f, 0.1f, -0.7f}, 150);
    MountSlot(kSecondWorksSlot, D3DVECTOR{-0.3f, 0.1f, -0.5f}, 150);
    const Single ranges[] = {0, 20, 12, 30};
    for (Integer o = 1; o <= 3; ++o) {
      OrdnanceTech& ordnance = TechTables.OrdnanceTechs[o];
      ordnance.Weapon.Range = ranges[o];
      ordnance.Weapon.Speed = 0.02f;
      ordnance.Weapon.HP = 2;
      ordnance.Weapon.Damage = 10;
      ordnance.Scale = 1;
      ordnance.SFX = 16;
      ordnance.Graphic = Graphic{47, 20, 0.6f, 0.3f};
      Station.OrdnanceStates[o].Prefs = DefaultPrefs();
    }
    Station.OrdnanceStates[2].Prefs.PointDefence = kTrue;
    Mission.Sector = 1;
    EffectsDetail = 1;
    FrameMs = 20;
  }
  void TearDown() override { ResetAllState(); }

  // Grants the demand the modules stated, as UpdatePower does when power is plentiful.
  static void GrantPower() {
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) {
      Hardpoint& slot = Station.Hardpoints[h];
      if (slot.PowerAllocated >= 0) slot.PowerAllocated = slot.PowerDemand;
    }
  }
};
