// What the scalability tests share: random battles of ships, hardpoints and effects that name
// each other, built straight into the global records.
#pragma once

#include <cstring>
#include <random>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/gamedata.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"
#include "station/station.h"

using Random = std::mt19937_64;

// Both ends can come up, and lo must not exceed hi, so a caller that picks from a 1-based list
// checks first that the list is not empty.
inline int Pick(Random& random, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
inline Single Coord(Random& random, Single range) { return std::uniform_real_distribution<Single>(-range, range)(random); }

// Two target choices alike to the bit (a NaN distance or score equals itself).
inline bool SameChoice(const TargetCandidate& a, const TargetCandidate& b) {
  // The fields are compared one by one, so padding between them cannot matter. Comparing bytes is
  // stricter than == in one respect: 0.0 and -0.0 count as different.
  return a.Kind == b.Kind && a.Index == b.Index && std::memcmp(&a.Point, &b.Point, sizeof a.Point) == 0 &&
         std::memcmp(&a.Distance, &b.Distance, sizeof a.Distance) == 0 &&
         std::memcmp(&a.Score, &b.Score, sizeof a.Score) == 0;
}

inline TargetCandidate Target(Integer kind, Integer index) {
  // The point is an arbitrary fixed one, and distance and score keep their defaults; only kind and
  // index tell two of these apart.
  TargetCandidate t;
  t.Kind = kind;
  t.Index = index;
  t.Point = D3DVECTOR{1, 2, 3};
  return t;
}

// An enemy projectile alive at a world point, of the weapon type and damage given.
inline EffectRec Threat(Integer type, Single damage, const D3DVECTOR& at) {
  // The record is only returned, not listed or put in the grid, so a caller can still change it
  // (its owner, or whether it is active) before appending it.
  EffectRec e;
  e.Kind = EffectProjectile;
  e.Active = kTrue;
  e.OwnerKind = ObjectShip;
  e.Weapon.Type = type;
  e.Weapon.Damage = damage;
  e.Position = at;
  return e;
}

// An entry of the station's incoming threats naming the index of the kind.
inline void ListThreat(Long index, Integer kind = ObjectEffect) {
  // Neither kind nor index is checked, so an entry may name something past the end of its list.
  TargetCandidate entry;
  entry.Index = static_cast<Integer>(index);
  entry.Kind = kind;
  Station.IncomingThreats.Append(entry);
}

// A battle of `ships` ships with three weapons each, `slots` hardpoints and `effects` effects
// naming them and each other at random.
inline void BuildBattle(uint64_t seed, int ships, int slots, int effects) {
  // The reset has to come first: the picks below suppose that ships and effects are numbered from
  // 1 up to the counts given. Ships, slots and effects must each be at least 1, or those picks get
  // an empty range.
  ResetAllState();
  InitTrigTables();
  // This one generator makes every draw, so equal seeds and sizes repeat the same battle. Adding,
  // dropping or moving a draw changes all the draws after it.
  Random random(seed);
  Mission.Sector = 1;
  Mission.Station.Exists = kTrue;
  Screen = 6;
  FrameMs = 20;
  InitTerrain(1);
  // The four comets and six debris pieces match the ranges 1 .. 4 and 1 .. 6 that the effects'
  // targets are picked from below.
  for (int c = 0; c < 4; ++c) Scene.Comets.Append(Comet{});
  for (int d = 0; d < 6; ++d) Scene.Debris.Append(DebrisPiece{});
  Mission.Station.Hardpoints.Resize(slots);
  for (int i = 1; i <= ships; ++i) {
    EnemyShip s;
    // Draws 2 .. 9 of 0 .. 9 live, so about eight ships in ten; the dead ones are split between
    // death steps 50 and 7.
    const bool alive = Pick(random, 0, 9) > 1;
    s.Info.Alive = ToVBool(alive);
    s.Info.Class = static_cast<Integer>(Pick(random, 1, 6));
    s.DeathStep = alive ? 0 : static_cast<Integer>(Pick(random, 0, 1) ? 50 : 7);
    s.Position = D3DVECTOR{Coord(random, 45), Coord(random, 5), Coord(random, 45)};
    s.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, s.Position.x, s.Position.y, s.Position.z, 0, 0, 0);
    for (int w = 0; w < 3; ++w) {
      ShipWeapon weapon;
      weapon.MountMatrix = IdentityMatrix();
      weapon.AimMatrix = IdentityMatrix();
      s.Weapons.Append(weapon);
    }
    const Integer n = static_cast<Integer>(EnemyShips.Append(s));
    // Only live ships enter the grid. The mark is set on the list's element, by the index Append
    // gave, and not on the local s.
    if (alive) {
      EnemyShips[n].GridDirty = kTrue;
      RegisterShipInGrid(n);
    }
  }
  // The ship picked may be a dead one.
  auto anyShip = [&] { return static_cast<Integer>(Pick(random, 1, ships)); };
  // Picks from the final count while the list is still filling, so an effect may name itself or
  // one appended later. Each index is valid once the loop ends.
  auto anyEffect = [&] { return static_cast<Integer>(Pick(random, 1, effects)); };
  for (int i = 1; i <= effects; ++i) {
    EffectRec e;
    e.Kind = static_cast<Integer>(Pick(random, 0, 4));
    e.Active = kTrue;
    e.Position = D3DVECTOR{Coord(random, 50), Coord(random, 5), Coord(random, 50)};
    e.AimPoint = D3DVECTOR{Coord(random, 50), 0, Coord(random, 50)};
    e.OwnerPoint = D3DVECTOR{Coord(random, 1), 0, 0};
    e.Loops = -1;
    const int owner = Pick(random, 0, 6);
    if (e.Kind == EffectProjectile || e.Kind == EffectArea) {
      // Of the draws 0 .. 6 the four even ones give the station and the three odd ones a ship. One
      // ship-owned effect in four gets index 0, naming no ship.
      e.OwnerKind = owner % 2 == 0 ? ObjectStation : ObjectShip;
      e.OwnerIndex = e.OwnerKind == ObjectStation ? 1 : (Pick(random, 0, 3) == 0 ? 0 : anyShip());
    } else if (owner == 1) {
      e.OwnerKind = ObjectStation;
      e.OwnerIndex = 1;
    } else if (owner == 2 || owner == 3) {
      // For the other effects the draw itself serves as the owner kind: 2 and 3 go with a
      // hardpoint index, 4 .. 6 with a ship and one of its three weapons. A draw of 0 leaves the
      // effect without an owner.
      e.OwnerKind = static_cast<Integer>(owner);
      e.OwnerIndex = static_cast<Integer>(Pick(random, 1, slots));
    } else if (owner >= 4) {
      e.OwnerKind = static_cast<Integer>(owner);
      e.OwnerIndex = anyShip();
      e.OwnerSub = static_cast<Integer>(Pick(random, 1, 3));
    }
    // A draw of 0 leaves no target, and 2 and 3 both choose an effect, so two effects in seven aim
    // at another or at themselves.
    switch (Pick(random, 0, 6)) {
      case 1: e.TargetKind = ObjectShip; e.TargetIndex = anyShip(); break;
      case 2:
      case 3: e.TargetKind = ObjectEffect; e.TargetIndex = anyEffect(); break;
      case 4: e.TargetKind = ObjectComet; e.TargetIndex = static_cast<Integer>(Pick(random, 1, 4)); break;
      case 5: e.TargetKind = ObjectDebris; e.TargetIndex = static_cast<Integer>(Pick(random, 1, 6)); break;
      case 6: e.TargetKind = ObjectStation; e.TargetIndex = 1; break;
      default: break;
    }
    if (Pick(random, 0, 2) == 0) {
      e.LastHitKind = ObjectShip;
      e.LastHitIndex = anyShip();
      e.ShieldPassed = kTrue;
    }
    const Integer index = static_cast<Integer>(ActiveEffects.Append(e));
    // Done after Append because the grid entry needs the effect's index; only projectiles are
    // entered.
    if (e.Kind == EffectProjectile) AddEffectToGrid(index, e.OwnerKind, SnapToGrid(e.Position), 0);
  }
  // Links: each hardpoint and weapon drives an effect and aims at something; comets and debris are held.
  for (int h = 1; h <= slots; ++h) {
    Hardpoint& slot = Mission.Station.Hardpoints[h];
    // Links are drawn without regard to the effect's owner, so several slots may share one effect,
    // and the effect need not name the slot in return.
    slot.EffectLink = Pick(random, 0, 1) ? anyEffect() : 0;
    const int t = Pick(random, 0, 3);
    // Draws 2 and 3 both aim at an effect, so about half the slots do; 0 leaves the slot without a
    // target.
    slot.Target = t == 0 ? TargetCandidate{} : t == 1 ? Target(ObjectShip, anyShip()) : Target(ObjectEffect, anyEffect());
    slot.Targets.Append(Target(ObjectShip, anyShip()));
    if (Pick(random, 0, 1)) slot.Targets.Append(Target(ObjectShip, anyShip()));
  }
  for (int s = 1; s <= ships; ++s)
    for (Long w = 1; w <= 3; ++w) {
      ShipWeapon& weapon = EnemyShips[s].Weapons[w];
      // About one weapon in three drives an effect; 0 stands for no link.
      weapon.EffectLink = Pick(random, 0, 2) == 0 ? anyEffect() : 0;
      const int t = Pick(random, 0, 3);
      weapon.Target = t == 0 ? TargetCandidate{} : t == 1 ? Target(ObjectStation, 1) : Target(ObjectEffect, anyEffect());
    }
  for (Long c = 1; c <= Scene.Comets.Upper(); ++c) Scene.Comets[c].Holder = Pick(random, 0, 1) ? anyEffect() : 0;
  for (Long d = 1; d <= Scene.Debris.Upper(); ++d) Scene.Debris[d].Holder = Pick(random, 0, 1) ? anyEffect() : 0;
  for (int k = 0; k < 3; ++k) Mission.Station.Targets.Append(Target(ObjectShip, anyShip()));
  SelectionState& selection = Mission.PointerState.SelectionState;
  selection.SelectionKind = ObjectShip;
  selection.Selection.Append(anyShip());
}


// ---- Threat battles: ships with a defensive turret and player shots among them ----

inline Integer ShipModelRow() {
  Model model;
  model.ScaleZ = 0.8f;
  model.HullExtents = D3DVECTOR{0.5f, 0.3f, 0.8f};
  model.ShieldExtents = D3DVECTOR{0.8f, 0.5f, 1.1f};
  // The geometry row refers to the model by index, and the row's own index is returned, which
  // AddDefender takes as modelRow. Each call appends a new pair, so one row can serve many ships.
  GeometryRec row;
  row.Model1 = static_cast<Integer>(Models.Append(model));
  return static_cast<Integer>(Geometry.Append(row));
}

// A live ship at position with one defensive turret that sees all round.
inline Integer AddDefender(const D3DVECTOR& at, Integer modelRow, Single hull, Single shield) {
  EnemyShip s;
  s.Info.Alive = kTrue;
  s.Info.Class = 3;
  s.Info.Model = modelRow;
  s.Position = at;
  s.World = BuildWorldMatrix(1, 1, 1, 0, 0, 0, at.x, at.y, at.z, 0, 0, 0);
  // Negating the position gives the inverse only because the ship has unit scale and no rotation:
  // at (4, 0, -2) it moves points by (-4, 0, 2). A turned or scaled ship would need a true
  // inverse.
  s.InverseWorld = BuildWorldMatrix(1, 1, 1, 0, 0, 0, -at.x, -at.y, -at.z, 0, 0, 0);
  s.Hull = s.HullMax = hull;
  s.HullFraction = 1;
  s.Shield = s.ShieldMax = shield;
  s.ShieldFraction = shield > 0 ? 1.0f : 0.0f;
  // Set before Append, so that the listed copy already carries the mark when RegisterShipInGrid
  // runs.
  s.GridDirty = kTrue;
  ShipWeapon turret;
  turret.Scale = 1;
  turret.MountMatrix = turret.InverseMount = turret.AimMatrix = turret.InverseAim = IdentityMatrix();
  turret.BarrelDirection = D3DVECTOR{0, 0, 1};
  turret.Arc = 180;
  turret.Defend = kTrue;
  turret.Weapon.Type = WeaponMissile;
  turret.Weapon.Range = 100;
  s.Weapons.Append(turret);
  const Integer n = static_cast<Integer>(EnemyShips.Append(s));
  RegisterShipInGrid(n);
  return n;
}

// A player projectile of the weapon type at position, flying slowly along +z.
inline Integer AddPlayerShot(const D3DVECTOR& at, Integer type, Single damage, Single penetration) {
  EffectRec e;
  e.Kind = EffectProjectile;
  e.Active = kTrue;
  e.Position = at;
  e.Direction = D3DVECTOR{0, 0, 1};
  e.Speed = 0.0001f;
  e.Strength = 1;
  e.Loops = -1;
  e.OwnerKind = ObjectStation;
  e.OwnerIndex = 1;
  e.Weapon.Type = type;
  e.Weapon.Damage = damage;
  e.Weapon.Penetration = penetration;
  e.Weapon.Range = 1000;
  e.Weapon.HP = 1;
  const Integer i = static_cast<Integer>(ActiveEffects.Append(e));
  // The grid gets the same owner kind and position as the record; change them together.
  AddEffectToGrid(i, ObjectStation, SnapToGrid(at), 0);
  return i;
}

inline void StartEmptyBattle() {
  // Makes the same start as BuildBattle but adds no ships, effects or scenery. Call it before
  // adding any, since it begins by resetting the global records.
  ResetAllState();
  InitTrigTables();
  Mission.Sector = 1;
  Mission.Station.Exists = kTrue;
  Screen = 6;
  FrameMs = 20;
  InitTerrain(1);
}

