// What a hit turns into: a detonation (blast area effect, explosion and sound by the blast radius,
// or an EMP pulse), a deflected projectile, the flash of a hit or of a small ship's death, and the
// wreckage of a destroyed ship.
#include "backdrop/backdrop.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "engine/math.h"
#include "engine/sound.h"

namespace {

const D3DVECTOR kNone{};

void SwitchSide(Integer i, Integer fromKind, Integer toKind, Integer targetKind) {
  EffectRec& e = ActiveEffects[i];
  const D3DVECTOR cell = e.GridCell;
  const bool registered = e.GridSlot != 0;
  RemoveEffectFromGrid(i, fromKind, cell);
  EffectRec& shot = ActiveEffects[i];
  shot.OwnerKind = toKind;
  shot.OwnerIndex = 0;
  shot.TargetKind = targetKind;
  shot.TargetIndex = 0;
  // A shot in no list (outside the grid) stays in none.
  if (registered) AddEffectToGrid(i, toKind, cell, 0);
}

}  // namespace

void Detonate(D3DVECTOR pos, Integer hue, Weapon& weapon, Integer ownerKind) {
  // The hit rules then give the blast the fall-off of a beam with DropOff 5.
  weapon.DropOff = 5;
  weapon.Type = WeaponBeam;
  const Single r = weapon.Radius;
  Integer sound = 0;
  Integer areaGfx = 0, areaHue = 50, flashGfx = 1, flashHue = 50;
  Single areaSaturation = 1, flashSaturation = 1, flashSize = 0;
  bool sparks = false;
  if (weapon.EMP > 0 && r > 0) {
    sound = SoundExplode02;
    areaGfx = 25;
    areaHue = -1;
    flashSize = static_cast<Single>(r * 0.35);
  } else if (r == 0) {
    flashSize = 0.15f;
  } else if (r < 3) {
    sound = SoundExplode01;
    areaGfx = 26;
    flashSize = static_cast<Single>(r * 0.35);
  } else if (r <= 5) {
    sound = SoundExplode02;
    areaGfx = 26;
    flashSize = static_cast<Single>(r * 0.35);
    sparks = true;
  } else {
    sound = SoundExplode03;
    areaGfx = 26;
    areaSaturation = 0.5f;
    flashGfx = 4;
    flashHue = hue;
    flashSaturation = 0.5f;
    flashSize = static_cast<Single>(r * 3.0);
  }
  if (sound != 0) PlayBattleSound(sound);
  if (areaGfx != 0)
    SpawnAreaEffect(areaGfx, areaHue, areaSaturation, 1, r, pos, weapon, kNone, 1, kNone, 2, 0, ownerKind, 0);
  SpawnExplosion(flashGfx, flashHue, flashSaturation, 1, flashSize, pos, kNone, 1, kNone, 1, 0, ownerKind, 0, 0, sparks,
                 false);
}

void DeflectProjectile(Integer effectIndex, Integer ownerKind, Integer ownerIndex) {
  const Integer i = effectIndex;
  if (ownerKind == ObjectStation) SwitchSide(i, ObjectStation, ObjectShip, ObjectStation);
  else if (ownerKind == ObjectShip) SwitchSide(i, ObjectShip, ObjectStation, ObjectShip);
  EffectRec& e = ActiveEffects[i];
  e.LastHitKind = 0;
  e.LastHitIndex = 0;
  e.ShieldPassed = kFalse;
  e.HullPassed = kFalse;
  e.Strength = 1;
  Single length;
  e.Direction = VecNormalize(VecScale(e.Direction, -1), length);
  e.AngleAxis = e.Direction;
}

void TurnDroneAway(EffectRec& drone, Single runMs) {
  drone.Weapon.UpdateTimer = runMs;
  const Single yaw = RandomSingle(-30, 30);
  D3DVECTOR turned = VecRotateY(drone.Direction, yaw);
  const Single pitch = RandomSingle(-30, 30);
  turned = VecRotateX(turned, pitch);
  Single length;
  drone.Direction = VecNormalize(turned, length);
  drone.AngleAxis = drone.Direction;
}

void SpawnHitFlash(D3DVECTOR pos, bool sparks, bool doubleFlash, bool debris, Single size, Integer ownerKind,
                   Integer ownerIndex) {
  switch (EffectsDetail) {
    case 1:
      SpawnExplosion(1, 50, 1, 1, size, pos, kNone, 1, kNone, 1, 0, ownerKind, ownerIndex, 0, false, false);
      break;
    case 2:
    case 3:
      SpawnExplosion(1, 50, 1, 1, size, pos, kNone, 1, kNone, 1, 0, ownerKind, ownerIndex, 0, sparks, debris);
      if (EffectsDetail == 3 && doubleFlash)
        SpawnExplosion(1, 50, 1, 1, 5, pos, kNone, 1, kNone, 1, 0, 0, 0, 0, false, false);
      break;
    default:
      break;
  }
}

void SpawnWreckage(D3DVECTOR pos, Single value, Single size) {
  if (!(value >= 0)) return;  // removed without a kill (value -1)
  Long pieces;
  if (value <= 500) pieces = 3;
  else if (value <= 5000) pieces = RoundLong(double(value) * 0.004);
  else pieces = 20;
  const Single share = static_cast<Single>(double(value) / pieces);
  for (Long k = 0; k < pieces; ++k) {
    const Single yaw = RandomSingle(0, 360);
    const Single pitch = RandomSingle(180, 360);
    const Single length = static_cast<Single>(RandomSingle(0.1f, 0.5f) * double(size));
    const Integer type = RandomInteger(2, 3);
    // A point on the lower half of a sphere about the wreck, drifting outward.
    const D3DVECTOR offset = AnglesToDirection(yaw, pitch, length);
    Single l;
    AddDebris(VecAdd(pos, offset), VecNormalize(offset, l), type, share, size);
  }
}
