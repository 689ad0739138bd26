// Area effects and beams: effects that do not fly but act in pulses.
//
// The pulse clock lives on the weapon copy: UpdateTime is the interval (0 never pulses, -1 pulses
// once), UpdateTimer the time left; a fresh weapon (timer 0) pulses in its first update. No
// overshoot is carried, so a frame longer than the interval still pulses only once. A player-side
// area pulse hits every enemy ship in its sphere and wears down enemy missiles near it; an
// enemy-side pulse hits the station. A beam's ends follow its owner and target every frame; its
// pulse hurts what it aims at, shoots down a missile, or mines a comet into ore chunks.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/sound.h"
#include "station/station.h"

namespace {

bool PulseDue(Weapon& w) {
  if (w.UpdateTime == 0) return false;
  w.UpdateTimer = static_cast<Single>(w.UpdateTimer - FrameMs);
  if (w.UpdateTimer > 0) return false;
  if (w.UpdateTime == -1) {
    w.UpdateTimer = 0;
    w.UpdateTime = 0;
    return true;
  }
  if (w.UpdateTime > 0) {
    w.UpdateTimer = w.UpdateTime;
    return true;
  }
  return false;  // any other negative interval never pulses
}

// A player pulse on every enemy ship whose shield bubble its sphere touches; the hull only when
// the shield let it through. No contact record is consulted.
void PulseOnShips(Integer i) {
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const Integer ship = static_cast<Integer>(s);
    const D3DVECTOR centre = EnemyShips[s].Position;
    const D3DVECTOR angles = EnemyShips[s].Angles;
    Single distance;
    if (!EllipsoidHit(centre, angles, ShieldRadii(ObjectShip, ship), ActiveEffects[i].Position,
                      ActiveEffects[i].Weapon.Radius, distance))
      continue;
    if (HitShipShield(ship, i)) continue;
    if (EllipsoidHit(centre, angles, HullRadii(ObjectShip, ship), ActiveEffects[i].Position,
                     ActiveEffects[i].Weapon.Radius, distance))
      HitShipHull(ship, i);
  }
}

void PulseOnStation(Integer i) {
  const D3DVECTOR centre = Mission.Station.Position;
  const D3DVECTOR angles{};
  Single distance;
  if (!EllipsoidHit(centre, angles, ShieldRadii(ObjectStation, 1), ActiveEffects[i].Position,
                    ActiveEffects[i].Weapon.Radius, distance))
    return;
  if (HitStationShield(i)) return;
  if (EllipsoidHit(centre, angles, HullRadii(ObjectStation, 1), ActiveEffects[i].Position,
                   ActiveEffects[i].Weapon.Radius, distance))
    HitStationHull(i);
}

// Clamps a cell number into the grid; NaN goes to the centre.
Long GridNumber(Single cell) {
  const Long n = RoundLong(cell);
  return n < kGridLow ? kGridLow : (n > kGridHigh ? kGridHigh : n);
}

// The missiles near a player blast lose HP in proportion to how close they are to its centre.
void WearDownMissiles(Integer i) {
  const D3DVECTOR centre = ActiveEffects[i].Position;
  const Single radius = ActiveEffects[i].Weapon.Radius;
  const Single damage = ActiveEffects[i].Weapon.Damage;
  const D3DVECTOR lo = SnapToGrid(D3DVECTOR{centre.x - radius, 0, centre.z - radius});
  const D3DVECTOR hi = SnapToGrid(D3DVECTOR{centre.x + radius, 0, centre.z + radius});
  for (Long cx = GridNumber(lo.x); cx <= GridNumber(hi.x); ++cx) {
    for (Long cz = GridNumber(lo.z); cz <= GridNumber(hi.z); ++cz) {
      const List<Integer>& shots = GridCellAt(D3DVECTOR{Single(cx), 0, Single(cz)}).EnemyShots;
      for (Long k = 1; k <= shots.Upper(); ++k) {
        const Integer j = shots[k];
        if (!ActiveEffects.Valid(j)) continue;
        EffectRec& missile = ActiveEffects[j];
        Single distance;
        if (!SpheresOverlap(missile.Position, 0.2f, centre, radius, distance)) continue;
        // A blast without a radius has no centre to fall off from.
        double f = radius > 0 ? 1.0 - double(distance) / radius : 0.0;
        if (f < 0) f = 0;
        if (missile.Weapon.Type != WeaponMissile || !(missile.Weapon.HP > 0) || !IsTrue(missile.Active)) continue;
        missile.Weapon.HP = static_cast<Single>(missile.Weapon.HP - f * damage);
        if (missile.Weapon.HP <= 0) {
          missile.Active = kFalse;
          const D3DVECTOR at = missile.Position;
          SpawnHitFlash(at, false, false, false, 0.25f, 0, 0);
        }
      }
    }
  }
}

// The area effects' own age rule: graphic 28 hands over to six cycles of 29, then one of 30.
void AgeAreaEffect(EffectRec& e) {
  e.Age = static_cast<Single>(e.Age + double(e.AgeRate) * FrameMs);
  if (e.Age < 1) return;
  if (e.Loops == -1) {
    e.Age -= 1;
  } else if (e.Loops == 0) {
    if (e.Gfx == 28) {
      e.Gfx = 29;
      e.Age -= 1;
      e.Loops = 5;
    } else if (e.Gfx == 29) {
      e.Gfx = 30;
      e.Age -= 1;
    } else {
      e.Active = kFalse;
    }
  } else if (e.Loops > 0) {
    e.Age -= 1;
    --e.Loops;
  }
}

// A mining pulse on comet c: the beam meets the nucleus, and one pulse in five breaks off a chunk.
void MineComet(Integer i, const D3DVECTOR& origin, const D3DVECTOR& end) {
  const Integer c = ActiveEffects[i].TargetIndex;
  if (!Scene.Comets.Valid(c)) return;
  const Comet& comet = Scene.Comets[c];
  const Integer cometType = comet.Type;
  const D3DVECTOR radii =
      VecScale(GeometryModel(static_cast<Integer>(GeomDebris + comet.Type)).HullExtents,
               static_cast<Single>(double(comet.NucleusSize) * 1.35));
  D3DVECTOR angles = comet.Angles;
  angles.x = static_cast<Single>(angles.x + double(comet.SpinPhase) * 360);
  PlayBattleSound(SoundMine);
  D3DVECTOR far, near;
  D3DVECTOR p;
  if (RayEllipsoidHit(origin, end, comet.Position, radii, angles, far, near, false) > 0) {
    ActiveEffects[i].AimPoint = near;
    const Single dx = RandomSingle(-0.5f, 0.5f);
    const Single dy = RandomSingle(-0.5f, 0.5f);
    const Single dz = RandomSingle(-0.5f, 0.5f);
    p = VecAdd(near, D3DVECTOR{dx, dy, dz});
  } else {
    p = ActiveEffects[i].AimPoint;
  }
  const D3DVECTOR none{};
  if (Rnd() < 0.2f) {
    PlayBattleSound(SoundHull);
    const Single yaw = RandomSingle(0, 360);
    const Single pitch = RandomSingle(0, 180);
    const Single length = static_cast<Single>(-5.0 * RandomSingle(0.1f, 0.5f));
    const D3DVECTOR d = AnglesToDirection(yaw, pitch, length);
    Single dl;
    const D3DVECTOR drift = VecNormalize(d, dl);
    const Integer value = RandomInteger(10, 50);
    AddDebris(VecAdd(p, d), drift, cometType, value, 1);
    SpawnExplosion(1, 50, 1, 1, 1.5f, p, none, 1, none, 1, 0, ObjectComet, c, 0, true, false);
  } else {
    const Single size = RandomSingle(0.35f, 1.0f);
    SpawnExplosion(1, 50, 1, 1, size, p, none, 1, none, 1, 0, ObjectComet, c, 0, false, false);
  }
}

}  // namespace

void UpdateAreaEffect(Integer index) {
  const Integer i = index;
  if (PulseDue(ActiveEffects[i].Weapon)) {
    const Integer side = ActiveEffects[i].OwnerKind;
    if (side == ObjectStation) {
      PulseOnShips(i);
      WearDownMissiles(i);
    } else if (side == ObjectShip) {
      PulseOnStation(i);
    }
  }
  AgeAreaEffect(ActiveEffects[i]);
}

void UpdateBeam(Integer index) {
  const Integer i = index;
  D3DVECTOR origin, end;
  {
    EffectRec& e = ActiveEffects[i];
    origin = ObjectPosition(e.OwnerPoint, e.OwnerKind, e.OwnerIndex, e.OwnerSub);
    end = ObjectPosition(e.TargetPoint, e.TargetKind, e.TargetIndex, e.TargetSub);
    e.AimPoint = end;
    e.Position = VecScale(VecAdd(origin, end), 0.5f);
    if (!PulseDue(e.Weapon)) return;
  }
  const EffectRec& e = ActiveEffects[i];
  const bool harmless = e.Weapon.Type == WeaponBeamNoDamage;
  switch (e.TargetKind) {
    case ObjectStation:
      if (!harmless && !HitStationShield(i)) HitStationHull(i);
      break;
    case ObjectShip: {
      const Integer s = e.TargetIndex;
      if (!harmless && EnemyShips.Valid(s) && !HitShipShield(s, i)) HitShipHull(s, i);
      break;
    }
    case ObjectComet:
      MineComet(i, origin, end);
      break;
    case ObjectEffect: {
      const Integer j = e.TargetIndex;
      if (harmless || !ActiveEffects.Valid(j)) break;
      EffectRec& missile = ActiveEffects[j];
      if (missile.Weapon.Type != WeaponMissile || !(missile.Weapon.HP > 0) || !IsTrue(missile.Active)) break;
      missile.Weapon.HP = static_cast<Single>(double(missile.Weapon.HP) - e.Weapon.Damage);
      if (missile.Weapon.HP <= 0) {
        missile.Active = kFalse;
        const D3DVECTOR at = missile.Position;
        // The beam lets go and keeps pointing where the missile was.
        EffectRec& beam = ActiveEffects[i];
        beam.TargetKind = 0;
        beam.TargetIndex = 0;
        beam.TargetSub = 0;
        beam.TargetPoint = beam.AimPoint;
        SpawnHitFlash(at, true, false, false, 0.25f, 0, 0);
      }
      break;
    }
    default:
      break;
  }
}
