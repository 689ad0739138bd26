// DrawEffects: every live effect of the frame as sprites, then the flush of the batches and the
// shield bubbles. Animations and particles ride on their owner; beams run from their owner's
// point to their aim point; the graphics with no single look (launch flash 40, missiles and
// torpedoes 47 .. 50, mining beam 54, tractor beam 55) are composed here from the table's.
//
// Missiles leave smoke trails, spawned while they are drawn: the walk reads the list's upper bound
// again at every step, so a new puff is drawn in the same pass, and it takes each record afresh
// after a spawn (a spawn may move the list).
#include "core/mainloop.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "screens/screens.h"

namespace {

// Thins the trail on slow frames: full up to 20 ms, none beyond 100 ms.
Single TrailFactor() {
  if (RawFrameMs <= 20) return 1;
  if (RawFrameMs <= 100) return static_cast<Single>((100 - RawFrameMs) / 80);
  return 0;
}

// A missile's smoke: drifting particles behind a missile that stands still, puffs dropped where a
// moving one passes.
void SpawnTrail(Integer i, Single b) {
  const Single k = TrailFactor();
  const EffectRec e = ActiveEffects[i];
  const Single s = e.Speed;
  const D3DVECTOR none{};
  const Single value = static_cast<Single>(0.35 * b);
  const Single r1 = Rnd();
  if (r1 < 0.65 * k && s == 0) {
    SpawnParticle(42, -1, 1, value, static_cast<Single>(RandomSingle(1, 3) * double(e.Size)), e.Position, none, 1,
                  e.AngleAxis, 0.02f, VecScale(e.AngleAxis, -1), 0, none, static_cast<Single>(0.1 * (7 - EffectsDetail)),
                  0, 0, 0, 0);
    return;
  }
  const Single r2 = Rnd();
  if (r2 < 65.0 * s * k && s != 0) {
    SpawnExplosion(42, -1, 1, value, static_cast<Single>(RandomSingle(1, 3) * double(e.Size)), e.Position, none, 1,
                   e.AngleAxis, static_cast<Single>(10.0 * s * (7 - EffectsDetail)), 0, 0, 0, 0, false, false);
  }
}

// The brightness of a projectile: a bolt without blast radius fades over the last 10 units of
// its range.
Single ProjectileBrightness(const EffectRec& e) {
  const double left = double(e.Weapon.Range) - e.Travelled;
  if (left < 10 && e.Weapon.Radius <= 0 && e.Weapon.Type >= WeaponEnergyBolt) return left < 0 ? 0.0f : Single(left / 10);
  return 1;
}

void Sprite(const EffectRec& e, const D3DVECTOR& at, Integer gfx, Single sx, Single sy, Single sz, D3DVECTOR& axis,
            const D3DVECTOR& stretch, Single b) {
  AddEffectSprite(at, gfx, e.Hue, sx, sy, sz, e.Age, axis, stretch, e.Saturation, static_cast<Single>(double(b) * e.Value),
                  e.OwnerKind, e.OwnerIndex);
}

// An animation, particle, area effect or projectile at its point.
void DrawPointEffect(Integer i, const D3DVECTOR& at, Single b) {
  EffectRec& e = ActiveEffects[i];
  const Single size = e.Size;
  if (e.Gfx == 40) {
    Sprite(e, at, 39, size, size, size, e.Axis, e.AngleAxis, b);
    if (EffectsDetail >= 2) Sprite(e, at, 38, size, size, size, e.Axis, VecScale(e.AngleAxis, -1), b);
  } else if (e.Gfx >= 47 && e.Gfx <= 50) {
    const Single body = static_cast<Single>(0.5 * size);
    Sprite(e, at, static_cast<Integer>(e.Gfx - 4), body, body, body, e.Axis, e.AngleAxis, b);
    if (EffectsDetail >= 2) Sprite(e, at, 15, size, size, size, e.Axis, e.AngleAxis, b);
    Sprite(e, at, 14, size, size, static_cast<Single>(10.0 * size), e.Axis, e.AngleAxis, b);
    if (ShowTracks && !SimulationHalted) SpawnTrail(i, b);
  } else {
    Sprite(e, at, e.Gfx, size, size, static_cast<Single>(double(size) * e.Angle), e.Axis, e.AngleAxis, b);
  }
}

void DrawBeam(Integer i) {
  EffectRec& e = ActiveEffects[i];
  const D3DVECTOR start = ObjectPosition(e.OwnerPoint, e.OwnerKind, e.OwnerIndex, e.OwnerSub);
  const D3DVECTOR end = e.AimPoint;
  const D3DVECTOR mid = VecScale(VecAdd(start, end), 0.5f);
  Single length;
  e.AngleAxis = VecNormalize(VecSubtract(end, start), length);
  e.Angle = static_cast<Single>(0.5 * length);
  const Single size = e.Size;
  if (e.Gfx == 54) {
    Sprite(e, mid, 52, size, size, e.Angle, e.Axis, e.AngleAxis, 1);
    Sprite(e, start, 10, size, size, size, e.Axis, e.AngleAxis, 1);
    if (EffectsDetail >= 2) {
      const Single origin = static_cast<Single>(4.0 * size), spot = static_cast<Single>(0.5 * size);
      Sprite(e, start, 8, origin, origin, origin, e.Axis, e.AngleAxis, 1);
      Sprite(e, end, 10, spot, spot, spot, e.Axis, e.AngleAxis, 1);
    }
  } else if (e.Gfx == 55) {
    Sprite(e, mid, 53, size, size, e.Angle, e.Axis, e.AngleAxis, 1);
    const Single origin = static_cast<Single>(5.0 * size);
    Sprite(e, start, 15, origin, origin, origin, e.Axis, e.AngleAxis, 1);
  } else {
    Sprite(e, mid, e.Gfx, size, size, e.Angle, e.Axis, e.AngleAxis, 1);
  }
}

}  // namespace

void DrawEffects(Integer x1, Integer y1, Integer x2, Integer y2) {
  CullMatrix = ViewMatrix;
  SetViewport(x1, y1, x2, y2);
  SetProjection(0.01f, 512, 45, 1.0f, false);
  for (Long n = 1; n <= ActiveEffects.Upper(); ++n) {
    const Integer i = static_cast<Integer>(n);
    const EffectRec& e = ActiveEffects[i];
    if (!IsTrue(e.Active)) continue;
    switch (e.Kind) {
      case EffectAnimation:
      case EffectParticle:
        DrawPointEffect(i, ObjectPosition(e.Position, e.OwnerKind, e.OwnerIndex, e.OwnerSub), 1);
        break;
      case EffectArea: DrawPointEffect(i, e.Position, 1); break;
      case EffectBeam: DrawBeam(i); break;
      case EffectProjectile: DrawPointEffect(i, e.Position, ProjectileBrightness(e)); break;
      default: break;
    }
  }
  FlushSpriteBatches();
  DrawShieldHits();
}
