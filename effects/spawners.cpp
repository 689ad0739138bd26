// The effect records and the operations that create them: MakeWeapon and the five spawners.
//
// Every spawner appends exactly one record at the upper bound + 1 and returns that index, or 0
// when it creates nothing. Sparks, debris and launch flashes are spawned after their parent, so
// the parent's index stays valid; a reference into ActiveEffects is never held across a spawn.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/sound.h"

// Holds the live effects in one list and fills each new record. A spawner first checks the
// graphic, since beams and other effects accept separate ranges, then appends a record, places it,
// notes its owner and sets its look. Other records name an effect by its index here, so 0 can
// stand for no effect in links and return values. Explosions and projectiles may spawn further
// effects, which they do only after finishing their own record.
List<EffectRec> ActiveEffects;

namespace {

// The range splits the spawners: SpawnBeam refuses graphics outside 52 to 55, and the other four
// refuse those inside it, so 55 makes only a beam and 56 never does.
bool IsBeamGraphic(Integer gfx) { return gfx >= 52 && gfx <= 55; }

// Appends a fresh active record of the kind, or returns 0 when the list has no room for it.
Integer AppendEffect(Integer kind) {
  // Explosions and particles stop at their own limit, while projectiles, area effects and beams
  // may fill the list up to kMaxEffects. The removal's aim marks are sized by kMaxEffects too, so
  // no index may pass it.
  const Long limit = (kind == EffectAnimation || kind == EffectParticle) ? kCosmeticEffectLimit : kMaxEffects;
  // The new index is the upper bound plus one, so a list already at the limit must refuse.
  if (ActiveEffects.Upper() >= limit) return 0;
  EffectRec effect;
  effect.Kind = kind;
  effect.Active = kTrue;
  return static_cast<Integer>(ActiveEffects.Append(effect));
}

void SetLook(EffectRec& e, Integer gfx, Integer hue, Single saturation, Single value, Single size, Single rateScale,
             Integer loops) {
  e.Gfx = gfx;
  e.Hue = hue;
  e.Saturation = saturation;
  e.Value = value;
  e.Size = size;
  e.Spare = 1.0f;
  e.Age = 0;
  // rateScale multiplies the graphic's own animation rate: 2 ages the effect twice as fast, 1
  // leaves the rate as it is.
  e.AgeRate = static_cast<Single>(double(GetEffectAnimRate(gfx)) * rateScale);
  e.Loops = loops;
}

void SetDamaging(EffectRec& e, const Weapon& weapon) {
  // The record gets its own copy of the weapon, so later changes to it do not reach the caller's.
  // The hit memory below starts empty.
  e.Weapon = weapon;
  e.LastHitKind = 0;
  e.LastHitIndex = 0;
  e.ShieldPassed = kFalse;
  e.HullPassed = kFalse;
  e.Strength = 1.0f;
}

// The EffectLink of a hardpoint (kinds 2, 3) or ship weapon (kinds 5, 6) that owns an effect.
Long* OwnerLink(Integer kind, Integer index, Integer sub) {
  // sub matters only for ships: kind ObjectShipMount, index 3, sub 2 gives the link of weapon 2 on
  // ship 3, while a hardpoint is found by index alone. An owner that no longer exists gives
  // nullptr, which callers must test. The pointer leads into a live list, so use it at once.
  if (index < 1) return nullptr;
  if (kind == ObjectModule || kind == ObjectModuleTurret) {
    List<Hardpoint>& slots = Mission.Station.Hardpoints;
    return slots.Valid(index) ? &slots[index].EffectLink : nullptr;
  }
  if (kind == ObjectShipMount || kind == ObjectShipBarrel) {
    if (!EnemyShips.Valid(index)) return nullptr;
    List<ShipWeapon>& weapons = EnemyShips[index].Weapons;
    return weapons.Valid(sub) ? &weapons[sub].EffectLink : nullptr;
  }
  return nullptr;
}

// A random unit direction (yaw and pitch each anywhere on the circle).
D3DVECTOR RandomDirection() {
  // Drawn in separate statements because C++ does not fix the order in which call arguments are
  // evaluated; this keeps the sequence of random numbers the same everywhere.
  const Single yaw = RandomSingle(0, 360);
  const Single pitch = RandomSingle(0, 360);
  return AnglesToDirection(yaw, pitch, 1);
}

}  // namespace

// The links an effect's owner and target hold to it, shared with the removal.
Long* EffectOwnerLink(const EffectRec& e) { return OwnerLink(e.OwnerKind, e.OwnerIndex, e.OwnerSub); }

// Only comets and debris pieces have a Holder; other target kinds, and targets that are gone, give
// nullptr.
Integer* EffectHolderLink(const EffectRec& e) {
  if (e.TargetIndex < 1) return nullptr;
  if (e.TargetKind == ObjectComet)
    return Scene.Comets.Valid(e.TargetIndex) ? &Scene.Comets[e.TargetIndex].Holder : nullptr;
  if (e.TargetKind == ObjectDebris)
    return Scene.Debris.Valid(e.TargetIndex) ? &Scene.Debris[e.TargetIndex].Holder : nullptr;
  return nullptr;
}

void PlayBattleSound(Integer sound) {
  if (Mission.Sector != 0) PlaySound(sound, 0, kFalse);
}

// Neighbouring parameters share types, and numbers convert silently, so two swapped arguments
// still compile. Check the order at each call.
Weapon MakeWeapon(Integer type, Integer damage, Single radius, Single range, Single speed, Single arc, Integer hp,
                  Integer seek, Integer dropOff, Single penetration, Integer emp, Integer ion, Integer armrDmg,
                  Single updateTime) {
  Weapon w;
  w.HP = hp;
  w.Type = type;
  w.Damage = damage;
  w.Radius = radius;
  w.DropOff = dropOff;
  w.Seek = seek != 0;
  w.Arc = arc;
  w.Speed = speed;
  w.Range = range;
  w.Penetration = penetration;
  w.EMP = emp;
  w.ION = ion;
  w.ArmrDmg = armrDmg;
  w.UpdateTimer = 0;
  w.UpdateTime = updateTime;
  return w;
}

// pos is a world position. The result is the explosion's own index, even when the list fills up
// and some sparks or debris are not created.
Integer SpawnExplosion(Integer gfx, Integer hue, Single saturation, Single value, Single size, D3DVECTOR pos,
                       D3DVECTOR axis, Single angle, D3DVECTOR angleAxis, Single rateScale,
                       Integer loops, Integer ownerKind, Integer ownerIndex, Integer ownerSub, bool particles,
                       bool debris) {
  if (IsBeamGraphic(gfx)) return 0;
  const Integer n = AppendEffect(EffectAnimation);
  if (n == 0) return 0;
  {
    // The reference ends with this block, because the particles spawned below append to the same
    // list.
    EffectRec& e = ActiveEffects[n];
    e.GridCell = SnapToGrid(pos);
    e.OwnerKind = ownerKind;
    e.OwnerIndex = ownerIndex;
    e.OwnerSub = ownerSub;
    // Only a hardpoint's own frame and a ship weapon take an explosion as their current effect.
    if (ownerKind == ObjectModule || ownerKind == ObjectShipMount || ownerKind == ObjectShipBarrel) {
      // The newest effect takes the link over. An older one with the same owner lives on unnamed,
      // which is why the removal clears a link only if it still holds the removed index.
      if (Long* link = OwnerLink(ownerKind, ownerIndex, ownerSub)) *link = n;
    }
    e.Position = WorldToObject(pos, ownerKind, ownerIndex, ownerSub);
    e.Axis = axis;
    e.Angle = angle;
    e.AngleAxis = angleAxis;
    SetLook(e, gfx, hue, saturation, value, size, rateScale, loops);
  }
  const D3DVECTOR none{};
  if (particles) {
    // Sparks grow with the explosion: size 10 gives a factor of 1, and size 0 still gives 0.5.
    const double s = double(size) * 0.05 + 0.5;
    // Detail 1 gives no sparks, 2 gives 10 and 3 gives 20.
    for (int k = 0; k < 10 * EffectsDetail - 10; ++k) {
      const D3DVECTOR d = RandomDirection();
      const Single sparkSize = static_cast<Single>(RandomSingle(0.25f, 1.25f) * s);
      const Single speed = static_cast<Single>(RandomSingle(0.005f, 0.01f) * s);
      SpawnParticle(7, hue, saturation, value, sparkSize, pos, none, 1, none, speed, d, 0, none, 1, 0, ownerKind,
                    ownerIndex, 0);
    }
  }
  if (debris) {
    // Half as many pieces as sparks: 5 at detail 2, 10 at detail 3.
    for (int k = 0; k < 5 * EffectsDetail - 5; ++k) {
      const D3DVECTOR d = RandomDirection();
      const Integer piece = static_cast<Integer>(19 + RandomInteger(0, 3));
      const Single pieceSize = RandomSingle(0.05f, 0.25f);
      const Single ax = RandomSingle(0, 360);
      const Single ay = RandomSingle(0, 360);
      const Single speed = RandomSingle(0.0015f, 0.0035f);
      SpawnParticle(piece, hue, saturation, value, pieceSize, pos, D3DVECTOR{ax, ay, 0}, 1, none, speed, d, 0, none,
                    1, 0, ownerKind, ownerIndex, 0);
    }
  }
  return n;
}

Integer SpawnParticle(Integer gfx, Integer hue, Single saturation, Single value, Single size, D3DVECTOR pos,
                      D3DVECTOR axis, Single angle, D3DVECTOR angleAxis, Single speed,
                      D3DVECTOR dir, Single driftRate, D3DVECTOR drift, Single rateScale, Integer loops,
                      Integer ownerKind, Integer ownerIndex, Integer ownerSub) {
  if (IsBeamGraphic(gfx)) return 0;
  const Integer n = AppendEffect(EffectParticle);
  if (n == 0) return 0;
  EffectRec& e = ActiveEffects[n];
  // The cell comes from the world position; Position below is stored relative to the owner. Unlike
  // an explosion, a particle never takes its owner's link.
  e.GridCell = SnapToGrid(pos);
  e.OwnerKind = ownerKind;
  e.OwnerIndex = ownerIndex;
  e.OwnerSub = ownerSub;
  e.Position = WorldToObject(pos, ownerKind, ownerIndex, ownerSub);
  e.Direction = dir;
  e.Speed = speed;
  e.Velocity = VecScale(dir, speed);
  // driftRate is scaled by a thousandth: 500 with a unit drift vector gives a length of 0.5.
  e.Drift = VecScale(drift, static_cast<Single>(double(driftRate) * 0.001));
  e.Axis = axis;
  e.Angle = angle;
  e.AngleAxis = angleAxis;
  SetLook(e, gfx, hue, saturation, value, size, rateScale, loops);
  return n;
}

// muzzleLocal and targetLocal are in the owner's and the target's own space; Position and AimPoint
// are stored in world space.
Integer SpawnProjectile(Integer gfx, Integer hue, Single saturation, Single value, Single size,
                        D3DVECTOR muzzleLocal, Integer ownerKind, Integer ownerIndex,
                        D3DVECTOR targetLocal, Integer targetKind, Integer targetIndex, D3DVECTOR dir,
                        Weapon weapon, D3DVECTOR axis, Single angle, Single rateScale, bool trail) {
  if (IsBeamGraphic(gfx)) return 0;
  const Integer n = AppendEffect(EffectProjectile);
  if (n == 0) return 0;
  // Copies for the launch flash, whose append may move the records and leave a reference dangling.
  D3DVECTOR position;
  Single projectileSize;
  {
    EffectRec& e = ActiveEffects[n];
    e.Position = ObjectPosition(muzzleLocal, ownerKind, ownerIndex, 0);
    e.GridCell = SnapToGrid(e.Position);
  }
  // Needs GridCell set first. The removal looks the entry up by the record's OwnerKind and
  // GridCell, so both must match what is passed here. Slot 0 is used as the record has no entry
  // yet.
  AddEffectToGrid(n, ownerKind, ActiveEffects[n].GridCell, 0);
  {
    EffectRec& e = ActiveEffects[n];
    e.OwnerKind = ownerKind;
    e.OwnerIndex = ownerIndex;
    e.OwnerSub = 0;
    e.TargetKind = targetKind;
    e.TargetIndex = targetIndex;
    e.TargetSub = 0;
    e.TargetPoint = targetLocal;
    // Must hold a world point from the start: if the target is an effect that gets removed, the
    // projectile flies on to this point.
    e.AimPoint = ObjectPosition(targetLocal, targetKind, targetIndex, 0);
    SetDamaging(e, weapon);
    e.Travelled = 0;
    e.Speed = weapon.Speed;
    if (weapon.Type == WeaponDrone) {
      // A drone leaves its bay in a spread and only slowly takes up its homing.
      const Single yaw = RandomSingle(-22.5f, 22.5f);
      D3DVECTOR spread = VecRotateY(dir, yaw);
      const Single pitch = RandomSingle(-22.5f, 22.5f);
      spread = VecRotateX(spread, pitch);
      Single length;
      e.Direction = VecNormalize(spread, length);
      // Has to follow SetDamaging, which copies the whole weapon and would overwrite the timer.
      e.Weapon.UpdateTimer = -2500;
    } else {
      e.Direction = dir;
    }
    e.Axis = axis;
    e.Angle = angle;
    e.AngleAxis = e.Direction;
    SetLook(e, gfx, hue, saturation, value, size, rateScale, -1);
    position = e.Position;
    projectileSize = e.Size;
  }
  if (trail && EffectsDetail > 1) {
    const D3DVECTOR none{};
    // Detail 2 uses graphic 39, 3 and above use 40, and lower settings have no flash. Size 2 gives
    // a flash of 3.3. Both final flags are false, so it throws no sparks or debris, and the
    // projectile stands even if the flash finds no room.
    SpawnExplosion(EffectsDetail >= 3 ? 40 : 39, hue, saturation, 1, static_cast<Single>(projectileSize * 1.65),
                   position, none, 1, dir, 1, 0, ownerKind, ownerIndex, 0, false, false);
  }
  return n;
}

Integer SpawnAreaEffect(Integer gfx, Integer hue, Single saturation, Single value, Single size, D3DVECTOR pos,
                        Weapon weapon, D3DVECTOR axis, Single angle, D3DVECTOR angleAxis,
                        Single rateScale, Integer loops, Integer ownerKind, Integer ownerIndex) {
  if (IsBeamGraphic(gfx)) return 0;
  const Integer n = AppendEffect(EffectArea);
  if (n == 0) return 0;
  EffectRec& e = ActiveEffects[n];
  e.GridCell = SnapToGrid(pos);
  e.OwnerKind = ownerKind;
  e.OwnerIndex = ownerIndex;
  e.OwnerSub = 0;
  // Kept in world space, unlike an explosion's, so it is not tied to the owner's frame. The owner
  // is only recorded: no link is set and no grid entry is made.
  e.Position = pos;
  SetDamaging(e, weapon);
  e.Axis = axis;
  e.Angle = angle;
  e.AngleAxis = angleAxis;
  SetLook(e, gfx, hue, saturation, value, size, rateScale, loops);
  return n;
}

Integer SpawnBeam(Integer gfx, Integer hue, Single saturation, Single value, Single size,
                  D3DVECTOR originLocal, Integer ownerKind, Integer ownerIndex, Integer ownerSub,
                  D3DVECTOR targetLocal, Integer targetKind, Integer targetIndex, Integer targetSub,
                  Weapon weapon, Single rateScale, Integer loops) {
  if (!IsBeamGraphic(gfx)) return 0;
  const Integer n = AppendEffect(EffectBeam);
  if (n == 0) return 0;
  EffectRec& e = ActiveEffects[n];
  const D3DVECTOR origin = ObjectPosition(originLocal, ownerKind, ownerIndex, ownerSub);
  const D3DVECTOR end = ObjectPosition(targetLocal, targetKind, targetIndex, targetSub);
  // A beam sits at its midpoint: ends at x 10 and 30 put it, and its grid cell, at 20. The local
  // end points are kept as well.
  e.Position = VecScale(VecAdd(origin, end), 0.5f);
  e.GridCell = SnapToGrid(e.Position);
  e.OwnerPoint = originLocal;
  e.OwnerKind = ownerKind;
  e.OwnerIndex = ownerIndex;
  e.OwnerSub = ownerSub;
  e.TargetPoint = targetLocal;
  e.TargetKind = targetKind;
  e.TargetIndex = targetIndex;
  e.TargetSub = targetSub;
  e.AimPoint = end;
  // Both lookups read the owner and target fields from the record, so they must come after those
  // are filled. A beam replaces whatever effect the owner's link or the target's Holder named
  // before.
  if (Long* link = EffectOwnerLink(e)) *link = n;
  if (Integer* holder = EffectHolderLink(e)) *holder = n;
  SetDamaging(e, weapon);
  SetLook(e, gfx, hue, saturation, value, size, rateScale, loops);
  return n;
}
