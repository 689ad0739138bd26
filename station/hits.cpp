// Hits on the station: what an enemy projectile, area effect or beam that the effects update found
// inside the station's shield or hull ellipsoid does there, and the station's loss.
//
// The shield is 36 sectors of 10 degrees around the station, each guarded by the generator that
// ShieldSector names (0: none). A hit on a guarded sector may be deflected, may pass (penetration,
// EMP disruption, singularities), may detonate a blast weapon, or is absorbed: the damage leaves
// ShieldTotal and drains the sector's generator first, then every generator one point at a time.
// A shot worth more than ShieldTotal empties it and goes on to the hull with what is left. The
// effect's contact record (LastHitKind 1, ShieldPassed, HullPassed) keeps it from meeting the same
// surface twice. Only the mission screen (Screen 6) loses anything; the menu backdrop's battle is
// shown but costs nothing. Spawning appends to ActiveEffects, so the effect is read afresh after
// every call that can spawn.
#include <cmath>

#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "core/snapshots.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

const D3DVECTOR kNone{};
constexpr Integer kMissionScreen = 6;
constexpr Single kJumpCircle = 52.5f;  // where the ships leave the battle when the station is lost

enum class Surface { Shield, Hull };

// The point a hit acts at: a projectile's or area effect's position, a beam's end on the station.
struct HitPoint {
  D3DVECTOR p;
  D3DVECTOR origin;  // beams only
  D3DVECTOR end;
};

// The station's weapons and devices play their sounds only outside the menu's backdrop battle.
void PlayStationSound(Integer sound) {
  if (Mission.Sector != 0) PlaySound(sound, 0, kFalse);
}

bool OnMissionScreen() { return Screen == kMissionScreen; }

const Model& StationModel() { return GeometryModel(GeomStationModel); }

HitPoint ComputeHitPoint(Integer i) {
  EffectRec& e = ActiveEffects[i];
  HitPoint h;
  h.p = e.Position;
  if (e.Kind != EffectBeam) return h;
  h.origin = ObjectPosition(e.OwnerPoint, e.OwnerKind, e.OwnerIndex, e.OwnerSub);
  // A ship's beam follows its weapon's current aim point.
  if (e.OwnerKind == ObjectShipBarrel && EnemyShips.Valid(e.OwnerIndex)) {
    const EnemyShip& ship = EnemyShips[e.OwnerIndex];
    if (ship.Weapons.Valid(e.OwnerSub)) e.TargetPoint = ship.Weapons[e.OwnerSub].Target.Point;
  }
  h.end = ObjectPosition(e.TargetPoint, ObjectStation, 1, 0);
  h.p = h.end;
  return h;
}

// A beam is drawn ending where its line from the origin enters the surface; false when the line
// misses it (the beam then keeps its end point).
bool ClipBeam(Integer i, HitPoint& h, Surface surface) {
  const D3DVECTOR radii = surface == Surface::Shield ? ShieldRadii(ObjectStation, 1) : HullRadii(ObjectStation, 1);
  D3DVECTOR far, entry;
  if (RayEllipsoidHit(h.origin, h.end, Station.Position, radii, kNone, far, entry, false) <= 0) return false;
  h.p = entry;
  EffectRec& e = ActiveEffects[i];
  e.AimPoint = entry;
  e.TargetPoint = WorldToObject(entry, ObjectStation, 1, 0);
  return true;
}

void MarkContact(Integer i, bool hullToo) {
  EffectRec& e = ActiveEffects[i];
  e.LastHitKind = ObjectStation;
  e.LastHitIndex = 1;
  e.ShieldPassed = kTrue;
  e.HullPassed = ToVBool(hullToo);
}

// The fall-off of beams and energy bolts over the travelled part of their range. A weapon without
// a range has nothing to fall off over (and would give NaN damage that poisons the totals).
double DropOffFactor(const EffectRec& e) {
  const Weapon& w = e.Weapon;
  if (w.Type != WeaponBeam && w.Type != WeaponEnergyBolt) return 1;
  if (!(w.Range > 0)) return 1;
  return 5.0 / (5.0 + double(e.Travelled) / w.Range * w.DropOff);
}

// EMP disruption rises to the hit's strength when it is lower.
void RaiseEmpTimer(const EffectRec& e, double dropOff) {
  const Single emp = static_cast<Single>(e.Weapon.EMP * double(e.Strength) * dropOff);
  if (emp > Station.EmpTimer) Station.EmpTimer = emp;
}

// A blast weapon goes off where it meets the station instead of doing direct damage; the blast's
// area effect is then resolved like any other.
void DetonateOnStation(Integer i, HitPoint& h, Surface surface) {
  if (ActiveEffects[i].Kind == EffectBeam) ClipBeam(i, h, surface);
  EffectRec& e = ActiveEffects[i];
  Weapon blast = e.Weapon;
  blast.Range = blast.Radius;
  const Integer hue = e.Hue;
  const Integer side = e.OwnerKind;
  if (e.Kind == EffectProjectile) e.Active = kFalse;
  Detonate(h.p, hue, blast, side);
}

// The glow, the flash and the ripple of a shield hit; stopped tells a stopped hit from one that
// passes.
void ShieldFeedback(Integer i, HitPoint& h, bool stopped) {
  Station.Shielding.ShieldGlow = 1;
  if (ActiveEffects[i].Kind == EffectArea) return;
  if (ActiveEffects[i].Kind == EffectBeam) ClipBeam(i, h, Surface::Shield);
  const Integer type = ActiveEffects[i].Weapon.Type;
  const Single size = ActiveEffects[i].Size;
  if (stopped) {
    const bool heavy = type == WeaponMissile || type == WeaponTorpedo || type == WeaponBeamNoDamage;
    if (heavy || type != WeaponBeam) PlayStationSound(SoundShield);
    SpawnExplosion(heavy ? 1 : 3, heavy ? 50 : -1, 1, 1, size, h.p, kNone, 1, kNone, 1, 0, ObjectStation, 1, 0, false,
                   false);
  }
  if (EffectsDetail >= 2 || !stopped) {
    // The ellipsoid's surface normal at the hit turns the ripple.
    const D3DVECTOR extents = StationModel().ShieldExtents;
    const D3DVECTOR n = VecDivide(VecDivide(WorldToObject(h.p, ObjectStation, 1, 0), extents), extents);
    Single yaw, pitch;
    DirectionToAngles(yaw, pitch, n);
    SpawnExplosion(27, 210, 0.1f, 1, static_cast<Single>(2.0 * size), h.p, D3DVECTOR{pitch, yaw, 0}, 1, kNone, 1, 0,
                   ObjectStation, 1, 0, false, false);
  }
}

void HullFeedback(Integer i, HitPoint& h) {
  if (ActiveEffects[i].Kind == EffectArea) return;
  D3DVECTOR at = h.p;
  if (ActiveEffects[i].Kind == EffectBeam) {
    ClipBeam(i, h, Surface::Hull);
    const Single dx = RandomSingle(-0.15f, 0.15f);
    const Single dy = RandomSingle(-0.15f, 0.15f);
    const Single dz = RandomSingle(-0.15f, 0.15f);
    at = VecAdd(h.p, D3DVECTOR{dx, dy, dz});
  }
  const Integer type = ActiveEffects[i].Weapon.Type;
  const double size = ActiveEffects[i].Size;
  if (type == WeaponSingularity) {
    PlayStationSound(SoundExplode03);
    SpawnExplosion(1, 50, 1, 1, 2.5f, at, kNone, 1, kNone, 1, 0, ObjectStation, 1, 0, false, true);
  } else if (type == WeaponBeam) {
    SpawnExplosion(1, 50, 1, 1, static_cast<Single>(RandomSingle(0.3f, 0.7f) * size), at, kNone, 1, kNone, 1, 0,
                   ObjectStation, 1, 0, false, false);
  } else {
    PlayStationSound(SoundHull);
    SpawnExplosion(1, 50, 1, 1, static_cast<Single>(RandomSingle(0.7f, 1.3f) * size), at, kNone, 1, kNone, 1, 0,
                   ObjectStation, 1, 0, false, false);
  }
}

// The shield sector a hit comes from: a projectile's or area effect's position, or the direction
// from a beam's end back to its origin, in the station's frame.
Integer HitSector(Integer i, const HitPoint& h) {
  const EffectRec& e = ActiveEffects[i];
  const D3DVECTOR side = e.Kind == EffectBeam ? VecSubtract(h.origin, h.end) : e.Position;
  return AngleToSector(WorldToObject(side, ObjectStation, 1, 0), D3DVECTOR{1, 1, 1}, 36);
}

// The damage leaves the hit generator first; what it could not hold goes to the others.
void DrainShieldGenerators(Integer g, double damage) {
  List<ShieldModule>& shields = Station.Shielding.Shields;
  ShieldModule& hit = shields[g];
  if (damage < hit.Charge) {
    hit.Charge = static_cast<Single>(hit.Charge - damage);
    return;
  }
  if (hit.Charge > 0) {
    damage -= hit.Charge;
    hit.Charge = -20;
  }
  // What the generator could not hold is spread one point at a time over those that still hold
  // charge, pass after pass, until it is spent; a collapsed generator sits at -20 until it
  // recovers. Stopping within a pass keeps the points taken equal to the damage.
  while (damage > 0) {
    bool found = false;
    for (Long s = 1; s <= shields.Upper() && damage > 0; ++s) {
      ShieldModule& other = shields[s];
      if (!(other.Charge > 0)) continue;
      found = true;
      other.Charge = static_cast<Single>(other.Charge - 1.0);
      if (other.Charge <= 0) other.Charge = -20;
      damage -= 1;
    }
    if (!found) break;
  }
}

}  // namespace

bool HitStationShield(Integer effectIndex) {
  const Integer i = effectIndex;
  if (!ActiveEffects.Valid(i)) return false;
  ShieldSystem& shielding = Station.Shielding;
  if (shielding.ShieldTotal <= 0) return false;
  HitPoint h = ComputeHitPoint(i);
  const Integer g = shielding.ShieldSector[HitSector(i, h)];
  if (g == 0 || !shielding.Shields.Valid(g) || !IsTrue(Station.Exists)) {
    MarkContact(i, false);
    return false;
  }
  const Integer hp = shielding.Shields[g].Hp;
  if (!Station.Hardpoints.Valid(hp) || Station.Hardpoints[hp].PowerLevel == 0) {
    MarkContact(i, false);
    return false;
  }
  if (IsTrue(Station.TesseractActive)) {
    MarkContact(i, true);
    ActiveEffects[i].Weapon.Seek = false;
    return true;
  }

  // Deflection: shields turn energy bolts by their Inv in percent, singularities by half of it.
  const Integer type = ActiveEffects[i].Weapon.Type;
  const Single inv = shielding.Shields[g].Inv;
  Long chance = 0;
  if (type == WeaponEnergyBolt) chance = RoundLong(inv);
  else if (type == WeaponSingularity) chance = RoundLong(double(inv) * 0.5);
  if (RandomSingle(0, 100) < chance) {
    MarkContact(i, false);
    const EffectRec& e = ActiveEffects[i];
    if (e.Kind == EffectProjectile) DeflectProjectile(i, e.OwnerKind, e.OwnerIndex);
    ShieldFeedback(i, h, true);
    return true;
  }

  // Penetration; nothing passes the shield in a tutorial lesson.
  if (!IsTrue(Mission.TutorialState.TutorialMode)) {
    const double held = 10.0 / (10.0 + Station.EmpTimer);
    const Single r1 = Rnd();
    const Single r2 = Rnd();
    const EffectRec& e = ActiveEffects[i];
    if (r1 < e.Weapon.Penetration || r2 > held || type == WeaponSingularity) {
      MarkContact(i, false);
      ShieldFeedback(i, h, false);
      return false;
    }
  }

  if (ActiveEffects[i].Weapon.Radius > 0 && ActiveEffects[i].Kind != EffectArea) {
    DetonateOnStation(i, h, Surface::Shield);
    shielding.ShieldGlow = 1;
    return true;
  }

  MarkContact(i, false);
  ShieldFeedback(i, h, true);
  EffectRec& e = ActiveEffects[i];
  const double hardness = 5.0 / shielding.Shields[g].Strength;
  const double dropOff = DropOffFactor(e);
  double damage = double(e.Weapon.Damage) * e.Strength * dropOff * hardness * (e.Weapon.EMP + 10.0) / 10.0;
  const bool mission = OnMissionScreen();
  bool stopped;
  if (damage > shielding.ShieldTotal) {
    // The shield breaks: what is left of the shot goes on to the hull.
    if (mission) {
      damage = shielding.ShieldTotal;
      shielding.ShieldTotal = 0;
      e.Strength = static_cast<Single>(e.Strength * hardness);
    }
    stopped = false;
  } else {
    if (mission) {
      shielding.ShieldTotal = static_cast<Single>(shielding.ShieldTotal - damage);
      RaiseEmpTimer(e, dropOff);
    }
    if (e.Kind == EffectProjectile) e.Active = kFalse;
    stopped = true;
  }
  if (mission) DrainShieldGenerators(g, damage);
  return stopped;
}

bool HitStationHull(Integer effectIndex) {
  const Integer i = effectIndex;
  if (!ActiveEffects.Valid(i)) return true;
  if (!IsTrue(ActiveEffects[i].Active)) {
    MarkContact(i, true);
    return true;
  }
  if (IsTrue(Station.TesseractActive) && IsTrue(Station.Exists)) {
    MarkContact(i, true);
    ActiveEffects[i].Weapon.Seek = false;
    return true;
  }
  HitPoint h = ComputeHitPoint(i);
  if (ActiveEffects[i].Weapon.Radius > 0 && ActiveEffects[i].Kind != EffectArea) {
    DetonateOnStation(i, h, Surface::Hull);
    return true;
  }
  MarkContact(i, true);
  HullFeedback(i, h);

  StationRec& s = Station;
  {
    const EffectRec& e = ActiveEffects[i];
    const Weapon& w = e.Weapon;
    const double armour = 5.0 / (s.Armour + 5.0);
    const double dropOff = DropOffFactor(e);
    double damage;
    if (w.Type == WeaponSingularity) damage = (e.Travelled / 5.0 + 1) * w.Damage * armour;
    else damage = double(w.Damage) * e.Strength * dropOff * armour;
    if (OnMissionScreen() && IsTrue(s.Exists)) {
      RaiseEmpTimer(e, dropOff);
      s.Hull = static_cast<Single>(s.Hull - damage);
      s.HullFraction = s.Hull / s.MaxHull;
      if (IsTrue(Mission.TutorialState.TutorialMode)) {
        // A lesson cannot be lost.
        if (s.HullFraction < 0.15f) {
          s.HullFraction = 0.15f;
          s.Hull = static_cast<Single>(s.MaxHull * 0.15);
        }
      } else if (s.HullFraction <= 0) {
        s.HullFraction = 0;
        StationDestroyed();
      }
    }
  }

  EffectRec& shot = ActiveEffects[i];
  if (shot.Kind == EffectProjectile && shot.Weapon.Type < WeaponSingularity) shot.Active = kFalse;
  if (shot.Kind == EffectProjectile && shot.Weapon.Type == WeaponDrone) {
    if (IsTrue(s.Exists)) {
      TurnDroneAway(shot, static_cast<Single>(2.0 * shot.Weapon.UpdateTime * StationModel().ShieldExtents.z));
    } else {
      shot.TargetKind = 0;
      shot.TargetIndex = 0;
    }
  }
  return true;
}

void StationDestroyed() {
  StationRec& s = Station;
  if (!IsTrue(s.Exists)) return;
  DeleteRecoveryPointer();
  s.Exists = kFalse;
  s.DeathStep = 1;
  s.RotationDirection = 1;
  s.DeathPhase = 0;
  s.Hull = 0;
  s.HullFraction = 0;
  for (Integer k = 1; k <= 36; ++k) s.Shielding.ShieldSector[k] = 0;

  // Every module switched off; orders in progress are dropped without refund, and the effects the
  // modules drive run out.
  for (Long h = 1; h <= s.Hardpoints.Upper(); ++h) {
    Hardpoint& slot = s.Hardpoints[h];
    slot.PowerLevel = 0;
    slot.PowerPriority = -1;
    slot.PendingTech = 0;
    slot.BuildTimeLeft = 0;
    slot.PendingCost = 0;
    if (ActiveEffects.Valid(slot.EffectLink)) {
      EffectRec& linked = ActiveEffects[slot.EffectLink];
      linked.AgeRate = static_cast<Single>(linked.AgeRate * 2.0);
      linked.Loops = 0;
    }
  }
  s.IncomingThreats.Clear();

  // Whatever aimed at the station keeps flying toward the point it last aimed at.
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
    EffectRec& e = ActiveEffects[i];
    if (e.TargetKind != ObjectStation) continue;
    e.TargetKind = 0;
    e.TargetIndex = 0;
    e.TargetSub = 0;
    e.TargetPoint = e.AimPoint;
  }

  // The fleet flies straight out to the jump-point circle and leaves.
  for (Long k = 1; k <= EnemyShips.Upper(); ++k) {
    EnemyShip& ship = EnemyShips[k];
    ship.AIState = AIStateStationLost;
    ship.Anchor = D3DVECTOR{};
    Single length;
    const D3DVECTOR out = VecNormalize(D3DVECTOR{ship.Position.x, 0, ship.Position.z}, length);
    ship.Waypoint = VecScale(out, kJumpCircle);
  }

  if (OnMissionScreen()) {
    CursorMode = 0;
    ShieldArcEnd = ShieldArcStart;  // an arc being placed is dropped
    ShieldArcPhase = 0;
    ShieldArcDirection = 0;
    ClosePopups(true);
    ClearSelection(true);
  }
}
