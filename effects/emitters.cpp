// The decorations of a model while it is drawn: battle damage at its damage points, engine glow at
// its engine points, spark bursts on an ion-struck hull, and the tesseract field's shell.
//
// Random numbers are drawn in a fixed order the simulation relies on (it shares the generator):
// one per damage point and call whatever the point's kind, then the particles' own draws.
#include "core/gamedata.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "screens/screens.h"

namespace {

// Damage emitter kinds 1 .. 5: the patch graphic and its size factor a - b x (hull fraction)^3.
struct DamageLook {
  Integer gfx;
  // At full hull the factor is a - b and at zero hull it is a, so kind 2 grows from 0.025 to 0.05
  // as the hull fails.
  Single a, b;
};
// Indexed directly by DamagePoint.Kind. DrawModelEmitters rejects kinds outside 1 .. 5 before the
// lookup, so a new row needs that check widened with it.
constexpr DamageLook kDamageLooks[6] = {
    {0, 0, 0},  // unused
    {17, 0.025f, 0.0125f}, {18, 0.05f, 0.025f}, {17, 0.0375f, 0.0125f}, {17, 0.0375f, 0.0125f}, {18, 0.05f, 0.025f},
};

// Three draws in the order x, y, z; the named steps keep that order plain, and changing it would
// shift the shared random sequence.
D3DVECTOR Jitter(const D3DVECTOR& p, Single lo, Single hi) {
  const Single x = static_cast<Single>(p.x + double(RandomSingle(lo, hi)));
  const Single y = static_cast<Single>(p.y + double(RandomSingle(lo, hi)));
  const Single z = static_cast<Single>(p.z + double(RandomSingle(lo, hi)));
  return D3DVECTOR{x, y, z};
}

// The point's direction angles turned by up to spread degrees each way (yaw, then pitch).
D3DVECTOR SpreadDirection(const DamagePoint& point, Single spread) {
  Single yaw = static_cast<Single>(point.Direction.y + double(RandomSingle(-spread, spread)));
  Single pitch = static_cast<Single>(point.Direction.x + double(RandomSingle(-spread, spread)));
  return AnglesToDirection(WrapAngle(yaw), WrapAngle(pitch), 1);
}

// The reference that the spawned particles ride on. EmitSmallSmoke also uses kind as a number, to
// scale its burst.
struct EmitterOwner {
  Integer kind, index;
};

// Kind 3: bursts of small smoke (hull below half). The burst's size is Rnd x the owner's kind code
// rounded: 0 to 1 particles for the station, 0 to 4 for a ship.
void EmitSmallSmoke(const Model& m, const DamagePoint& point, const D3DMATRIX& world, const EmitterOwner& owner,
                    Integer hue, Single hullFraction, Single brightness, Single scale, Single r0) {
  const double h = 1.0 - hullFraction;
  // Half the side of the cube, in model units, that the puffs start in; it also sets their size,
  // speed and drift rate.
  const Single s = static_cast<Single>(double(point.Size) * m.ScaleZ * 0.005 * scale);
  // r0 is the point's one draw, made by the caller. At hull 0.2 and detail 3 the limit is 1 - 0.05
  // x 0.8 x 2 = 0.92, so about 8 calls in 100 start a burst; at detail 1 the limit is 1 and
  // practically nothing passes.
  if (!(h > 0.5 && r0 > 1.0 - 0.05 * h * (EffectsDetail - 1))) return;
  const Integer count = RoundInt(double(Rnd()) * owner.kind);
  const D3DVECTOR none{};
  for (Integer k = 0; k < count; ++k) {
    // The start goes through world because SpawnParticle takes a world point, while dir stays in
    // model angles because the motion runs in the owner's frame.
    const D3DVECTOR at = VecTransform(Jitter(point.Position, -s, s), world);
    const D3DVECTOR dir = SpreadDirection(point, 30);
    SpawnParticle(9, hue, 0.7f, brightness, static_cast<Single>(0.65 * s), at, none, 1, none,
                  static_cast<Single>(0.008 * s), dir, static_cast<Single>(0.03 * s), D3DVECTOR{0, -1, 0}, 1, 5,
                  owner.kind, owner.index, 0);
  }
}

// Kind 4: now and then one exhaust-like puff (hull below 0.3125).
void EmitPuff(const Model& m, const DamagePoint& point, const D3DVECTOR& at, const EmitterOwner& owner, Integer hue,
              Single hullFraction, Single brightness, Single scale, Single r0) {
  const double h = 0.8 * (1.0 - hullFraction);
  // The size rises with the damage as well as with the model: h is 0.6 at hull 0.25 and 0.8 at
  // hull 0.
  const double s = h * m.ScaleZ * point.Size * scale;
  if (!(h > 0.55 && r0 > 0.85)) return;
  const D3DVECTOR dir = SpreadDirection(point, 15);
  const D3DVECTOR none{};
  // The rate scale is 1 at detail 3 and 2 at detail 1, so on low detail a puff ages faster and
  // fewer are alive at once.
  SpawnParticle(6, hue, 0.5f, brightness, static_cast<Single>(0.04 * s), at, none, 1, none,
                static_cast<Single>(0.00008 * s), dir, 0, none, static_cast<Single>((5 - EffectsDetail) / 2.0), 0,
                owner.kind, owner.index, 0);
}

// Kind 5: rising smoke (from detail 2) and, below hull 0.1875, a large slow cloud.
void EmitRisingSmoke(const Model& m, const DamagePoint& point, const D3DMATRIX& world, const EmitterOwner& owner,
                     Integer hue, Single hullFraction, Single brightness, Single cloudRoll, Single scale, Single r0) {
  const double h = 0.8 * (1.0 - hullFraction);
  const Single s = static_cast<Single>(h * m.ScaleZ * point.Size * 0.015 * scale);
  if (!(h > 0.55 && r0 > 0.85)) return;
  const Single half = static_cast<Single>(0.5 * s);
  // Jittered before the detail test below, so these three draws are made at every detail level
  // once the gate has passed.
  const D3DVECTOR q = VecTransform(Jitter(point.Position, -half, half), world);
  // Row 1 of world is the model's up axis in world space. The offset v built from it lifts the
  // smoke's world start point, whereas rise is given in the owner's frame.
  const D3DVECTOR up{world.m[1][0], world.m[1][1], world.m[1][2]};
  const D3DVECTOR v = VecScale(up, static_cast<Single>(3.0 * s * h));
  const D3DVECTOR none{}, rise{0, 1, 0};
  // Unlike s this leaves out scale, so the rising speed does not follow the caller's scale.
  const double speedScale = double(point.Size) * m.ScaleZ * h;
  if (EffectsDetail >= 2) {
    SpawnParticle(16, -1, 1, brightness, static_cast<Single>(3.0 * s), VecAdd(q, v), none, 1, none,
                  static_cast<Single>(0.0001 * speedScale), rise, 0, none, static_cast<Single>(4 - EffectsDetail), 0,
                  owner.kind, owner.index, 0);
  }
  // True below hull 0.1875: hull 0.1 gives h = 0.72 and a cloud, hull 0.25 gives 0.6 and only the
  // smoke above.
  if (h > 0.65) {
    SpawnParticle(5, hue, 1, brightness, static_cast<Single>(5.0 * s * h), q, D3DVECTOR{0, 0, cloudRoll}, 1, none,
                  static_cast<Single>(0.00008 * speedScale), rise, 0, none,
                  static_cast<Single>((5 - EffectsDetail) / 2.0), 0, owner.kind, owner.index, 0);
  }
}

}  // namespace

void DrawModelEmitters(Integer model, Single hullFraction, const D3DMATRIX& world, Integer ownerKind,
                       Integer ownerIndex, Integer hueA, Integer hueB, Integer hueC, Single brightness,
                       Single cloudRoll, Single scale, bool noParticles) {
  if (!Models.Valid(model)) return;
  const Model& m = Models[model];  // spawning effects leaves the models be
  // The cube keeps light damage faint: at hull 0.5, d is 0.125, so a patch already has 0.875 of
  // its brightness, while at hull 1 its value is 0.
  const double d = double(hullFraction) * hullFraction * hullFraction;
  // Stops only the particles. The patches and the draw of r0 go on while the simulation is halted.
  const bool particles = !noParticles && ShowDamage && !SimulationHalted;
  const EmitterOwner owner{ownerKind, ownerIndex};
  for (Long i = 1; i <= m.Points.Damage.Upper(); ++i) {
    const DamagePoint& point = m.Points.Damage[i];
    const Single r0 = Rnd();
    if (point.Kind < 1 || point.Kind > 5) continue;
    const DamageLook& look = kDamageLooks[point.Kind];
    const D3DVECTOR p = VecTransform(point.Position, world);
    const Single size = static_cast<Single>((look.a - look.b * d) * point.Size * m.ScaleZ * scale);
    // A local copy, because AddEffectSprite takes the angles by reference and may turn them; the
    // model's own point must not change.
    D3DVECTOR axis{point.Direction.x, point.Direction.y, 0};
    AddEffectSprite(p, look.gfx, -1, size, size, size, 0, axis, D3DVECTOR{}, 1,
                    static_cast<Single>((1.0 - d) * brightness), ownerKind, ownerIndex);
    if (!particles) continue;
    switch (point.Kind) {
      case 3: EmitSmallSmoke(m, point, world, owner, hueB, hullFraction, brightness, scale, r0); break;
      case 4: EmitPuff(m, point, p, owner, hueC, hullFraction, brightness, scale, r0); break;
      case 5: EmitRisingSmoke(m, point, world, owner, hueA, hullFraction, brightness, cloudRoll, scale, r0); break;
      default: break;
    }
  }
}

void DrawEngineGlow(Integer model, const D3DMATRIX& world, const D3DVECTOR& stretch, Integer ownerKind,
                    Integer ownerIndex, Integer hue, Single throttle, Single scale, bool noParticles,
                    Integer singleFlare) {
  if (throttle == 0 || !Models.Valid(model)) return;
  const Model& m = Models[model];
  const bool puffs = !noParticles && EffectsDetail >= 2 && !SimulationHalted;
  // Idle engines puff most: the chance falls to nothing at full throttle.
  const double q = 1.0 - (1.0 - throttle) * (EffectsDetail - 1) * 0.025;
  for (Long i = 1; i <= m.Points.Engines.Upper(); ++i) {
    const ModelEngine& engine = m.Points.Engines[i];
    const D3DVECTOR p = VecTransform(engine.Position, world);
    const Single s = static_cast<Single>(double(engine.Size) * 0.18 * m.ScaleZ * scale);
    D3DVECTOR axis{};
    // Owner 0, 0: these two graphics are not among those fixed to an owner, unlike the damage
    // patches.
    AddEffectSprite(p, 15, hue, s, s, s, 0, axis, stretch, 1, 1, 0, 0);
    // The streak's length is a fixed 3 units, whatever the engine's size, scale or throttle; only
    // its width follows s.
    if (singleFlare != 1) AddEffectSprite(p, 14, hue, s, s, 3, 0, axis, stretch, 1, 1, 0, 0);
    if (!puffs) continue;
    // Drawn only when puffs are allowed, so detail and noParticles change how many numbers are
    // used. At throttle 0.2 and detail 3, q is 1 - 0.8 x 2 x 0.025 = 0.96, about 4 puffs in 100
    // calls per engine.
    const Single r = Rnd();
    if (!(q < r)) continue;
    // The puff starts within 0.05 x s of the engine point on each axis.
    const Single s1 = static_cast<Single>(0.1 * s);
    const Single x = static_cast<Single>(p.x + double(RandomSingle(-0.5f, 0.5f)) * s1);
    const Single y = static_cast<Single>(p.y + double(RandomSingle(-0.5f, 0.5f)) * s1);
    const Single z = static_cast<Single>(p.z + double(RandomSingle(-0.5f, 0.5f)) * s1);
    const D3DVECTOR none{};
    // The direction is +z of the owner's frame, and the speed follows the model's ScaleZ but not
    // the engine's size or scale.
    SpawnParticle(6, hue, 1, 1, static_cast<Single>(2.0 * s1), D3DVECTOR{x, y, z}, none, 1, none,
                  static_cast<Single>(0.00125 * m.ScaleZ), D3DVECTOR{0, 0, 1}, 0, none, 1, 0, ownerKind, ownerIndex, 0);
  }
}

void SpawnHullSparks(Integer model, Single damage, const D3DMATRIX& world, const D3DVECTOR& facing,
                     Integer ownerKind, Integer ownerIndex, bool flag, Single sizeScale) {
  if (SimulationHalted || !Models.Valid(model)) return;
  const double p0 = 1.25 * damage;
  if (p0 == 0) return;
  const double look = VecDot(facing, Camera.Forward);
  // With unit vectors, the plain weighting peaks at 1 when the hull is seen side-on and is 0 along
  // facing; the flagged one runs from -0.65 to 0.65 and depends on the sign. Exactly 0 leaves
  // before any draw.
  const double w = flag ? 0.65 * look : 1.0 - std::fabs(look);
  if (w == 0) return;
  const Single r = Rnd();
  // Damage 0.8 at detail 2 with w = 1 gives 0.05 x 2 x 1 x 2.5, a chance of 0.25 per call. The 1.5
  // keeps the chance positive when w is negative.
  if (!(r < 0.05 * EffectsDetail * p0 * (w + 1.5))) return;
  const Single r1 = Rnd(), r2 = Rnd();
  const D3DVECTOR dir = AnglesToDirection(static_cast<Single>(360.0 * r1), static_cast<Single>(360.0 * r2), 1);
  const D3DVECTOR& hull = Models[model].HullExtents;
  const double zFactor = flag ? 0.75 : 1.0;
  // A point on an ellipsoid in the model's frame. For hull.z 4 it reaches 4 along z, or 3 with
  // flag; x and y stay at 0.75 of their extents.
  const D3DVECTOR offset{static_cast<Single>(dir.x * double(hull.x) * 0.75), static_cast<Single>(dir.y * double(hull.y) * 0.75),
                         static_cast<Single>(dir.z * double(hull.z) * zFactor)};
  const D3DVECTOR at = VecTransform(offset, world);
  // Scales the burst from nothing up to half of hull.x x sizeScale.
  const Single r3 = Rnd();
  const D3DVECTOR none{};
  SpawnExplosion(24, -1, 1, 1, static_cast<Single>(r3 * 0.5 * hull.x * sizeScale), at, none, 1, none, 1, 0, ownerKind,
                 ownerIndex, 0, false, false);
}

void DrawTesseractField(Integer model, const D3DMATRIX& world) {
  // At least one object is needed, since the draw below takes Objects[1].
  if (!Models.Valid(model) || Models[model].Objects.Upper() < 1) return;
  Model& m = Models[model];
  D3DMATRIX w = world;
  // Shifts the translation row of the local copy by up to 0.025 x ScaleX each way, with ScaleX
  // used for all three axes.
  for (int axis = 0; axis < 3; ++axis)
    w.m[3][axis] = static_cast<Single>(w.m[3][axis] + double(RandomSingle(-0.025f, 0.025f)) * m.ScaleX);
  const Single r1 = RandomSingle(1, 1.2f);
  const Single r2 = RandomSingle(1, 1.2f);
  const Single r3 = RandomSingle(1, 1.2f);
  // The scale comes first in the product, so the mesh swells about its own origin and the jittered
  // position is not stretched with it.
  w = MatrixMultiply(ScaleMatrix(r1, r2, r3), w);
  SetRenderStates(ViewMatrix, 2, 4, true, false, ColorARGBValue{}, D3DVECTOR{}, false, true, false, false, 1.0f, 3, 3,
                  false, true, false, 4, false, ColorARGBValue{}, 0.004f);
  SetWorldTransform(w);
  SetDeviceTexture(GeomGUINull > 0 && Geometry.Valid(GeomGUINull) ? Geometry[GeomGUINull].Texture1 : 0);
  // A copy, so the flicker never reaches the model's stored material. Blue stays 0.125 above
  // green: a draw of 0.05 gives green 0.05 and blue 0.175.
  D3DMATERIAL7 material = m.Material;
  const Single e = RandomSingle(0, 0.125f);
  material.emissive.g = e;
  material.emissive.b = static_cast<Single>(e + 0.125);
  SetMaterial(material);
  ModelObject& mesh = m.Objects[1];
  DrawVertices(mesh, static_cast<Long>(mesh.Vertices.size()), 4, 0);
}
