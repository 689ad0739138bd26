// Hits on enemy ships: what a projectile, area effect or beam that the effects update found
// touching a ship does to its shield bubble and then to its hull, with the glow, ripple, flashes
// and sounds of the hit, and the point at which a beam is drawn to end.
//
// The effect's contact record (LastHitKind 4, LastHitIndex, ShieldPassed, HullPassed) keeps a
// projectile from meeting the same shield or hull twice. For the visuals and the beams' end points
// the shield bubble and the hull are the ellipsoids of 1.23 x the shield extents and 1.35 x the
// hull extents about the ship's position, unturned. Spawning appends to ActiveEffects, so the
// effect is read afresh after every call that can spawn.
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

const D3DVECTOR kNone{};

enum class Surface { Shield, Hull };

// The ends of a beam, and the point a hit acts at.
struct HitPoint {
  D3DVECTOR p;       // projectiles and area effects: the effect's position
  D3DVECTOR origin;  // beams only
  D3DVECTOR end;
};

// The sounds of hits play only in a mission, never in the menu backdrop.
void PlayBattleShot(Integer sound) {
  if (Mission.Sector != 0) PlaySound(sound, 0, kFalse);
}

const Model& ShipModel(Integer ship) { return GeometryModel(EnemyShips[ship].Info.Model); }

D3DVECTOR SurfaceRadii(Integer ship, Surface surface) {
  return surface == Surface::Shield ? ShieldRadii(ObjectShip, ship) : HullRadii(ObjectShip, ship);
}

HitPoint ComputeHitPoint(Integer ship, Integer i) {
  EffectRec& e = ActiveEffects[i];
  HitPoint h;
  h.p = e.Position;
  if (e.Kind != 3) return h;
  h.origin = ObjectPosition(e.OwnerPoint, e.OwnerKind, e.OwnerIndex, e.OwnerSub);
  // A station beam follows its module's current aim point.
  if (e.OwnerKind == ObjectModuleTurret && Station.Hardpoints.Valid(e.OwnerIndex))
    e.TargetPoint = Station.Hardpoints[e.OwnerIndex].Target.Point;
  h.end = ObjectPosition(e.TargetPoint, ObjectShip, ship, 0);
  h.p = h.end;
  return h;
}

// Where a beam's line from its origin enters the surface; false when it misses.
bool BeamEntry(Integer ship, const HitPoint& h, Surface surface, D3DVECTOR& entry) {
  D3DVECTOR far;
  return RayEllipsoidHit(h.origin, h.end, EnemyShips[ship].Position, SurfaceRadii(ship, surface), kNone, far, entry,
                         false) > 0;
}

// A beam is drawn ending where it meets the surface.
void ClipBeam(Integer ship, Integer i, HitPoint& h, Surface surface) {
  D3DVECTOR entry;
  if (!BeamEntry(ship, h, surface, entry)) return;
  h.p = entry;
  EffectRec& e = ActiveEffects[i];
  e.AimPoint = entry;
  e.TargetPoint = WorldToObject(entry, ObjectShip, ship, 0);
}

void MarkContact(Integer ship, Integer i, bool hullPassed) {
  EffectRec& e = ActiveEffects[i];
  if (e.LastHitKind != ObjectShip || e.LastHitIndex != ship) NoteShipContact(i, ship);
  e.LastHitKind = ObjectShip;
  e.LastHitIndex = ship;
  e.ShieldPassed = kTrue;
  e.HullPassed = ToVBool(hullPassed);
}

// The drop-off of beams, energy bolts and gravity wells over the travelled part of the range.
double DropOffFactor(const EffectRec& e) {
  const Weapon& w = e.Weapon;
  if (w.Type != WeaponBeam && w.Type != WeaponEnergyBolt && w.Type != WeaponGravityWell) return 1;
  if (!(w.Range > 0)) return 1;  // a weapon without a range has nothing to fall off over
  return 5.0 / (5.0 + double(w.DropOff) * e.Travelled / w.Range);
}

// A blast weapon goes off at its first contact instead of doing direct damage.
void DetonateOnShip(Integer ship, Integer i, HitPoint& h, Surface surface) {
  if (ActiveEffects[i].Kind == 3) {
    D3DVECTOR entry;
    if (BeamEntry(ship, h, surface, entry)) h.p = entry;
  }
  EffectRec& e = ActiveEffects[i];
  Weapon blast = e.Weapon;
  blast.Range = blast.Radius;
  const Integer hue = e.Hue;
  const Integer side = e.OwnerKind;
  if (e.Kind == 4) e.Active = kFalse;
  Detonate(h.p, hue, blast, side);
}

// Status timers rise to the hit's strength when they are lower.
void RaiseStatusTimers(Integer ship, const EffectRec& e, double strength) {
  ShipInfo& info = EnemyShips[ship].Info;
  auto raise = [](Single& timer, double value) {
    if (timer < value) timer = static_cast<Single>(value);
  };
  if (e.Weapon.Type == WeaponGravityWell) raise(info.GravityTimer, 10 * strength);
  raise(info.EmpTimer, e.Weapon.EMP * strength);
  raise(info.IonTimer, e.Weapon.ION * strength);
}

// A gravity well hurts small ships most: the share (7 - class) / 6 of a random part of its damage.
double WellShare(Integer ship) {
  const double share = (7.0 - EnemyShips[ship].Info.Class) / 6.0;
  return share * RandomSingle(0.2f, 1.0f);
}

void ShieldVisuals(Integer ship, Integer i, HitPoint& h, bool absorbed) {
  EnemyShips[ship].ShieldGlow = 1;
  if (ActiveEffects[i].Kind == 2) return;
  if (ActiveEffects[i].Kind == 3) ClipBeam(ship, i, h, Surface::Shield);
  const Integer type = ActiveEffects[i].Weapon.Type;
  const Single size = ActiveEffects[i].Size;
  if (absorbed) {
    const bool heavy = type == WeaponMissile || type == WeaponTorpedo || type < 0;
    if (heavy || type != WeaponBeam) PlayBattleShot(SoundShield);
    SpawnExplosion(heavy ? 1 : 3, heavy ? 50 : -1, 1, 1, static_cast<Single>(size * 0.5), h.p, kNone, 1, kNone, 1, 0,
                   ObjectShip, ship, 0, false, false);
  }
  if (EffectsDetail >= 2 || !absorbed) {
    // The ellipsoid's surface normal at the hit turns the ripple.
    const D3DVECTOR extents = ShipModel(ship).ShieldExtents;
    const D3DVECTOR n = VecDivide(VecDivide(WorldToObject(h.p, ObjectShip, ship, 0), extents), extents);
    Single yaw, pitch;
    DirectionToAngles(yaw, pitch, n);
    SpawnExplosion(27, 210, 0.1f, 1, size, h.p, D3DVECTOR{pitch, yaw, 0}, 1, kNone, 1, 0, ObjectShip, ship, 0, false,
                   false);
  }
}

void HullVisuals(Integer ship, Integer i, HitPoint& h) {
  if (ActiveEffects[i].Kind == 2) return;
  D3DVECTOR at = h.p;
  if (ActiveEffects[i].Kind == 3) {
    ClipBeam(ship, i, h, Surface::Hull);
    const Single dx = RandomSingle(-0.15f, 0.15f);
    const Single dy = RandomSingle(-0.15f, 0.15f);
    const Single dz = RandomSingle(-0.15f, 0.15f);
    at = VecAdd(h.p, D3DVECTOR{dx, dy, dz});
  }
  const Integer type = ActiveEffects[i].Weapon.Type;
  const double size = ActiveEffects[i].Size;
  if (type == WeaponSingularity) {
    PlayBattleShot(SoundExplode03);
    SpawnExplosion(1, 50, 1, 1, 1.5f, at, kNone, 1, kNone, 1, 0, ObjectShip, ship, 0, false, true);
  } else if (type == WeaponBeam) {
    SpawnExplosion(1, 50, 1, 1, static_cast<Single>(RandomSingle(0.15f, 0.35f) * size), at, kNone, 1, kNone, 1, 0,
                   ObjectShip, ship, 0, false, false);
  } else {
    PlayBattleShot(SoundHull);
    SpawnExplosion(1, 50, 1, 1, static_cast<Single>(RandomSingle(0.3f, 0.7f) * size), at, kNone, 1, kNone, 1, 0,
                   ObjectShip, ship, 0, false, false);
  }
}

}  // namespace

bool HitShipShield(Integer ship, Integer effectIndex) {
  const Integer i = effectIndex;
  if (!EnemyShips.Valid(ship) || !ActiveEffects.Valid(i)) return false;
  if (EnemyShips[ship].Shield <= 0) return false;
  HitPoint h = ComputeHitPoint(ship, i);
  if (!IsTrue(EnemyShips[ship].Info.Alive)) {
    MarkContact(ship, i, false);
    return false;
  }
  // Both draws are made whatever the first one decides.
  const Single r1 = Rnd();
  const Single r2 = Rnd();
  {
    const EffectRec& e = ActiveEffects[i];
    const bool pierced = r1 < e.Weapon.Penetration || e.Weapon.Type == WeaponSingularity ||
                         r2 > 10.0 / (10.0 + EnemyShips[ship].Info.EmpTimer);
    if (pierced) {
      MarkContact(ship, i, false);
      ShieldVisuals(ship, i, h, false);
      return false;
    }
    if (e.Weapon.Radius > 0 && e.Kind != 2) {
      EnemyShips[ship].ShieldGlow = 1;
      DetonateOnShip(ship, i, h, Surface::Shield);
      return true;
    }
  }
  MarkContact(ship, i, false);
  ShieldVisuals(ship, i, h, true);

  EnemyShip& s = EnemyShips[ship];
  EffectRec& e = ActiveEffects[i];
  const double dropOff = DropOffFactor(e);
  const double shieldFactor = 10.0 / (s.ShieldStrength + 10.0);
  double d = double(e.Weapon.Damage) * e.Strength * dropOff * shieldFactor * (e.Weapon.EMP + 10.0) / 10.0;
  if (e.Weapon.Type == WeaponGravityWell) d *= WellShare(ship);
  bool stopped;
  if (d > s.Shield) {
    // Broken through: what is left of the shot goes on to the hull.
    if (Screen != 5) s.Shield = 0;
    e.Strength = static_cast<Single>(e.Strength * shieldFactor);
    stopped = false;
  } else {
    if (Screen != 5) s.Shield = static_cast<Single>(s.Shield - d);
    RaiseStatusTimers(ship, e, double(e.Strength) * dropOff);
    if (e.Kind == 4) e.Active = kFalse;
    stopped = true;
  }
  s.ShieldFraction = s.Shield / s.ShieldMax;
  return stopped;
}

bool HitShipHull(Integer ship, Integer effectIndex) {
  const Integer i = effectIndex;
  if (!EnemyShips.Valid(ship) || !ActiveEffects.Valid(i)) return true;
  if (!IsTrue(ActiveEffects[i].Active)) {
    MarkContact(ship, i, true);
    return true;
  }
  HitPoint h = ComputeHitPoint(ship, i);
  if (ActiveEffects[i].Weapon.Radius > 0 && ActiveEffects[i].Kind != 2) {
    DetonateOnShip(ship, i, h, Surface::Hull);
    return true;
  }
  MarkContact(ship, i, true);
  HullVisuals(ship, i, h);

  EffectRec& e = ActiveEffects[i];
  const Weapon& w = e.Weapon;
  const double dropOff = DropOffFactor(e);
  double armour = (w.ArmrDmg + 10.0) / (EnemyShips[ship].Armour + 10.0);
  if (armour > 1) armour = 1;
  const double gravity = (10.0 + EnemyShips[ship].Info.GravityTimer) / 10.0;
  double d;
  if (w.Type == WeaponSingularity) d = (e.Travelled / 5.0 + 1) * w.Damage * armour;
  else if (w.Type == WeaponGravityWell) d = double(w.Damage) * e.Strength * dropOff * armour * WellShare(ship);
  else d = double(w.Damage) * e.Strength * dropOff * armour * gravity;

  if (IsTrue(EnemyShips[ship].Info.Alive)) {
    RaiseStatusTimers(ship, e, double(e.Strength) * dropOff);
    if (Screen != 5) {
      EnemyShip& s = EnemyShips[ship];
      s.Hull = static_cast<Single>(s.Hull - d);
      s.HullFraction = s.Hull / s.HullMax;
      if (s.HullFraction <= 0) {
        s.HullFraction = 0;
        DestroyEnemy(ship, false);
      }
    }
  }
  EffectRec& shot = ActiveEffects[i];
  if (shot.Kind == 4 && shot.Weapon.Type < WeaponSingularity) shot.Active = kFalse;
  if (shot.Kind == 4 && shot.Weapon.Type == WeaponDrone) {
    if (IsTrue(EnemyShips[ship].Info.Alive)) {
      TurnDroneAway(shot, static_cast<Single>(double(shot.Weapon.UpdateTime) * ShipModel(ship).ShieldExtents.z));
    } else {
      shot.TargetKind = 0;
      shot.TargetIndex = 0;
    }
  }
  return true;
}
