// AddEffectSprite: one effect graphic at one phase becomes quads in the sprite batches, by the
// graphic table (sprite_looks.cpp). The visibility test comes first, so a graphic out of view
// costs no vertex and no random number; a graphic with a random envelope then draws its one
// number, and the layers are built in table order.
//
// A quad's corners are its frame's four corner rows; AddBillboard places them at the point,
// scaled component by component by the layer's size vector. The frames are built with the inline
// forms of the matrix procedures (engine/math_inline.h): the same bits, without a call each.
#include <cmath>

#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "effects/sprite_looks.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/projection.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

constexpr Long kSpriteFar = 512;

LVertexList* const kBatches[4] = {&SpriteBatch0, &SpriteBatch1, &SpriteBatch2, &SpriteBatch3};

LVertexList& Batch(uint8_t batch) { return *kBatches[batch < 4 ? batch : 0]; }

Single Frac(double x) { return static_cast<Single>(x - std::floor(x)); }

// The arguments of one AddEffectSprite call and the envelopes worked out from them. The vectors
// are the caller's own (nothing the build writes can move them): no copy per sprite.
struct Sprite {
  const D3DVECTOR& pos;
  Integer hue;
  Single sizeX, sizeY, sizeZ, phase;
  const D3DVECTOR& axis;  // after the tumble's turn
  const D3DVECTOR& stretch;
  Single saturation, value;
  Integer ownerKind, ownerIndex;
  Single s = 1;  // size envelope
  Single e = 1;  // brightness envelope
};

Single SizeFactor(SizeEnvelope env, Single p, Single r) {
  switch (env) {
    case SizeEnvelope::One: return 1;
    case SizeEnvelope::Swelling: return static_cast<Single>(1.0 + p);
    case SizeEnvelope::Dwindling: return static_cast<Single>(0.5 * (1.0 - p));
    case SizeEnvelope::Shrinking: return static_cast<Single>(1.0 - p);
    case SizeEnvelope::Pulsing: return static_cast<Single>(1.2 + (p < 0.5f ? 2.0 * p : 2.0 - 2.0 * p));
    case SizeEnvelope::Flash:
      return static_cast<Single>(p <= 0.9f ? r * (0.6 + 0.4 * (1.0 - p)) : r * (0.64 + 20.0 * (double(p) - 0.9)));
    case SizeEnvelope::Rising: return static_cast<Single>(0.5 + 0.75 * p);
    case SizeEnvelope::Growing: return p;
    case SizeEnvelope::Opening: return static_cast<Single>(0.25 + 0.75 * p);
  }
  return 1;
}

// flicker(lo): rises over the first fifth, holds, and dies away after 0.6.
Single Flicker(Single lo, Single p) {
  const double f = RandomSingle(lo, 1);
  if (p < 0.2f) return static_cast<Single>(f * 5.0 * p);
  if (p <= 0.6f) return static_cast<Single>(f);
  return static_cast<Single>(f * 2.5 * (1.0 - p));
}

Single ValueFactor(ValueEnvelope env, Single p) {
  switch (env) {
    case ValueEnvelope::One: return 1;
    case ValueEnvelope::Fading: return static_cast<Single>(1.0 - p);
    case ValueEnvelope::Rising: return p;
    case ValueEnvelope::FadingSquare: return static_cast<Single>(1.0 - double(p) * p);
    case ValueEnvelope::Cloud: return static_cast<Single>(0.65 * (1.0 - p));
    case ValueEnvelope::Flicker75: return Flicker(0.75f, p);
    case ValueEnvelope::Flicker85: return Flicker(0.85f, p);
    case ValueEnvelope::Random75: return RandomSingle(0.75f, 1);
    case ValueEnvelope::Flash: {
      const double f = RandomSingle(0.85f, 1);
      return static_cast<Single>(p < 0.2f ? f * 5.0 * p : f * (1.0 - (double(p) - 0.2) / 0.8));
    }
    case ValueEnvelope::Pulse:
      if (p < 0.1f) return static_cast<Single>(10.0 * p);
      return p <= 0.5f ? 1.0f : static_cast<Single>(2.0 - 2.0 * p);
    case ValueEnvelope::Quarters:
      return static_cast<Single>(p <= 0.5f ? 0.75 + 0.5 * p : 1.25 - 0.5 * p);
  }
  return 1;
}

Single CullRadiusOf(const SpriteLook& look, Single sizeX, Single sizeZ, Single s) {
  switch (look.cull) {
    case CullRadius::SizeX: return sizeX;
    case CullRadius::Envelope: return static_cast<Single>(double(s) * sizeX);
    case CullRadius::Streak: return static_cast<Single>(0.075 * sizeX * sizeZ);
    case CullRadius::Beam: return static_cast<Single>(1.2 * sizeZ);
  }
  return sizeX;
}

const D3DMATRIX& CornerSet(SpriteCorners corners) {
  switch (corners) {
    case SpriteCorners::Up: return QuadCornersUp;
    case SpriteCorners::Down: return QuadCornersDown;
    default: return QuadCorners;
  }
}

// fast::RotateMatrixZ(QuadCorners, degrees), forming only the two columns a turn about z moves:
// the corner rows are finite and their z and w are +0, which the turn keeps as +0.
D3DMATRIX TurnedQuadCorners(Single degrees) {
  const fast::SinCos r = fast::RoundedSinCos(degrees);
  if (!fast::IsFinite(r.s) || !fast::IsFinite(r.c)) return fast::RotateMatrixZ(QuadCorners, degrees);
  const double s = r.s, c = r.c, minusS = -r.s;
  D3DMATRIX out;
  for (int i = 0; i < 4; ++i) {
    const double m0 = QuadCorners.m[i][0], m1 = QuadCorners.m[i][1];
    out.m[i][0] = static_cast<Single>(0.0 + m0 * c + m1 * s);
    out.m[i][1] = static_cast<Single>(0.0 + m0 * minusS + m1 * c);
  }
  return out;
}

D3DMATRIX SpinFrame(Single degrees) { return fast::CornerProduct(TurnedQuadCorners(degrees), BillboardMatrix); }

D3DMATRIX StretchFrame(const D3DVECTOR& point, const D3DMATRIX& corners, const Sprite& sp, Single length) {
  Single facing;
  return BuildStretchMatrix(point, sp.stretch, corners, Camera.Eye, length, facing);
}

// A beam's length in units of its quad's width; a beam of no width has none.
Single BeamLength(const Sprite& sp, Single width) {
  const double across = double(width) * sp.sizeX;
  return across != 0 ? static_cast<Single>(sp.sizeZ / across) : 0.0f;
}

// The horizontal ring of the gravity well, turning, tilted as the camera looks down on it.
D3DMATRIX RingFrame(const Sprite& sp) {
  D3DMATRIX m = TurnedQuadCorners(static_cast<Single>(-360.0 * sp.phase));
  const Single tilt = static_cast<Single>(60.0 * std::fabs(Camera.Forward.y) - 60.0);
  m = fast::RotateMatrixX(m, tilt);
  return BuildAimMatrix(sp.pos, m, Camera.Eye, Camera.Up);
}

D3DMATRIX OwnerFixedFrame(const Sprite& sp) {
  D3DMATRIX m = fast::RotateMatrixY(fast::RotateMatrixX(QuadCorners, -sp.axis.x), sp.axis.y);
  if (sp.ownerKind == ObjectStation) return fast::MatrixMultiply(m, Station.Rotation);
  if (sp.ownerKind == ObjectShip && EnemyShips.Valid(sp.ownerIndex))
    return fast::MatrixMultiply(m, EnemyShips[sp.ownerIndex].Rotation);
  return m;
}

D3DMATRIX SquashFrame(const Sprite& sp) {
  const Single t = Frac(2.5 * sp.phase);
  Single sx, sy;
  if (t >= 0.5f) {
    sx = static_cast<Single>(2.0 - t);
    sy = static_cast<Single>(t + 0.75);
  } else {
    sx = static_cast<Single>(1.0 + t);
    sy = static_cast<Single>(1.75 - t);
  }
  D3DMATRIX m = fast::CornerProduct(QuadCorners, ScaleMatrix(sx, sy, 1));
  if (sp.axis.z != 0) m = fast::RotateMatrixZ(m, -sp.axis.z);
  return fast::CornerProduct(m, BillboardMatrix);
}

D3DMATRIX LayerFrame(const SpriteLayer& l, const D3DVECTOR& point, const Sprite& sp) {
  switch (l.frame) {
    case SpriteFrame::Facing: return BillboardCorners;
    case SpriteFrame::Flat: return QuadCornersXZ;
    case SpriteFrame::Spin:
      return SpinFrame(static_cast<Single>(double(l.spin) * sp.phase + double(l.spinAxisZ) * sp.axis.z));
    case SpriteFrame::Stretch: {
      Single length = 1;
      switch (l.length) {
        case StretchLength::One: length = 1; break;
        case StretchLength::OneAndHalf: length = 1.5f; break;
        case StretchLength::TwiceSizeZ: length = static_cast<Single>(2.0 * sp.sizeZ); break;
        case StretchLength::Beam: length = BeamLength(sp, l.size); break;
      }
      return StretchFrame(point, CornerSet(l.corners), sp, length);
    }
    case SpriteFrame::Ring: return RingFrame(sp);
    case SpriteFrame::OwnerFixed: return OwnerFixedFrame(sp);
    case SpriteFrame::Tumble:
      return fast::CornerProduct(QuadCornersXZ, BuildWorldMatrix(sp.sizeX, sp.sizeY, sp.sizeZ, sp.axis.x,
                                                                  sp.axis.y, sp.axis.z, 0, 0, 0, 0, 0, 0));
    case SpriteFrame::Squash: return SquashFrame(sp);
  }
  return BillboardCorners;
}

// Two layers whose frames come out the same at the same point (a beam's length depends on the
// layer's size).
bool SameFrame(const SpriteLayer& a, const SpriteLayer& b) {
  if (a.frame != b.frame) return false;
  switch (a.frame) {
    case SpriteFrame::Spin: return a.spin == b.spin && a.spinAxisZ == b.spinAxisZ;
    case SpriteFrame::Stretch:
      return a.corners == b.corners && a.length == b.length && (a.length != StretchLength::Beam || a.size == b.size);
    default: return true;
  }
}

D3DVECTOR LayerSize(const SpriteLayer& l, const Sprite& sp) {
  const double k = double(l.size) * sp.s;
  switch (l.shape) {
    case SpriteShape::Sizes: return D3DVECTOR{Single(k * sp.sizeX), Single(k * sp.sizeY), Single(k * sp.sizeZ)};
    case SpriteShape::SizesXYX: return D3DVECTOR{Single(k * sp.sizeX), Single(k * sp.sizeY), Single(k * sp.sizeX)};
    case SpriteShape::Streak:
      return D3DVECTOR{Single(k * 0.075 * sp.sizeX), Single(k * 0.075 * sp.sizeY), Single(k * 0.075 * sp.sizeX)};
    case SpriteShape::Unit: return D3DVECTOR{1, 1, 1};
  }
  return D3DVECTOR{1, 1, 1};
}

struct Texels {
  Single u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Graphic 35's four frames: squares of side 0.0625; a phase of 1 or more holds the last one.
Texels BoltFrame(Single p) {
  static constexpr Single kCorners[4][2] = {{0.375f, 0.5625f}, {0.375f, 0.5f}, {0.4375f, 0.5f}, {0.4375f, 0.5625f}};
  Integer n = TruncInt(4.0 * p);
  if (n < 0) n = 0;
  if (n > 3) n = 3;
  const Single u = kCorners[n][0], v = kCorners[n][1];
  return Texels{u, v, u + 0.0625f, v + 0.0625f};
}

// Graphic 51's quarter of sheet 2 by phase.
Texels Quarter(Single p) {
  Single u = 0, v = 0;
  if (p < 0.25f) {
  } else if (p <= 0.5f) {
    u = 0.5f;
  } else if (p <= 0.75f) {
    u = 0.5f;
    v = 0.5f;
  } else {
    v = 0.5f;
  }
  return Texels{u, v, u + 0.5f, v + 0.5f};
}

Texels LayerTexels(const SpriteLayer& l, Single p) {
  Texels t;
  switch (l.rect) {
    case SpriteRect::Fixed: return Texels{l.u0, l.v0, l.u1, l.v1};
    case SpriteRect::Cells: GetSpriteSheetCell(p, t.u0, t.v0, t.u1, t.v1, -1, l.u0, l.v0, l.u1); return t;
    case SpriteRect::HalfCells:
      GetSpriteSheetCell(static_cast<Single>(0.5 * p), t.u0, t.v0, t.u1, t.v1, -1, l.u0, l.v0, l.u1);
      return t;
    case SpriteRect::SixfoldCells:
      GetSpriteSheetCell(Frac(6.0 * p), t.u0, t.v0, t.u1, t.v1, -1, l.u0, l.v0, l.u1);
      return t;
    case SpriteRect::BoltFrames: return BoltFrame(p);
    case SpriteRect::Quarters: return Quarter(p);
  }
  return t;
}

void AddQuad(uint8_t batch, const D3DMATRIX& frame, const D3DVECTOR& point, const D3DVECTOR& size,
             ColorARGBValue colour, const Texels& t) {
  AddBillboard(Batch(batch), frame, point, size, colour, t.u0, t.v0, t.u1, t.v1);
}

ColorARGBValue LayerColour(const SpriteLayer& l, const Sprite& sp, Single alpha) {
  const Single value = static_cast<Single>(double(l.value) * sp.e * sp.value);
  if (l.hue == -1) return ColorHSV(-1, 1, value, alpha);
  const Integer hue = l.hue == kCallerHue ? sp.hue : l.hue;
  return ColorHSV(hue, static_cast<Single>(double(l.sat) * sp.saturation), value, alpha);
}

// The points a look is drawn at: the point itself, or the side copies of twin and triple bolts
// (offsets across the shot, turned by its yaw only, so they lie level whatever its pitch).
int CopyPoints(const SpriteLook& look, const Sprite& sp, D3DVECTOR points[3]) {
  if (look.copies == SpriteCopies::One) {
    points[0] = sp.pos;
    return 1;
  }
  D3DMATRIX m = ZeroMatrix();
  const Single k = static_cast<Single>(double(look.offset) * sp.sizeX);
  m.m[0][0] = -k;
  m.m[1][0] = k;
  // DirectionToAngles' yaw, without the pitch it would look up too.
  const D3DVECTOR& d = sp.stretch;
  const Single yaw = d.x == 0 && d.z == 0 && (d.y > 0 || d.y < 0) ? 0.0f : AngleFromXY(-d.z, d.x, true);
  m = fast::RotateMatrixY(m, yaw);
  const D3DVECTOR minus{m.m[0][0], m.m[0][1], m.m[0][2]}, plus{m.m[1][0], m.m[1][1], m.m[1][2]};
  int n = 0;
  if (look.copies == SpriteCopies::Triple) points[n++] = sp.pos;
  points[n++] = fast::VecAdd(sp.pos, plus);
  points[n++] = fast::VecAdd(sp.pos, minus);
  return n;
}

void BuildLayers(const SpriteLook& look, const Sprite& sp) {
  const Single alpha =
      look.tumbles ? (sp.phase <= 0.8f ? 1.0f : static_cast<Single>(1.0 - (double(sp.phase) - 0.8) / 0.2)) : 1.0f;
  D3DVECTOR points[3];
  const int copies = CopyPoints(look, sp, points);
  for (int c = 0; c < copies; ++c) {
    D3DMATRIX frame;
    const SpriteLayer* framed = nullptr;  // the layer whose frame `frame` is
    for (uint8_t i = 0; i < look.layerCount; ++i) {
      const SpriteLayer& l = look.layers[i];
      if (EffectsDetail < l.minDetail) continue;
      // The core layer mostly shares the outer layer's frame: build it once.
      if (!framed || !SameFrame(*framed, l)) frame = LayerFrame(l, points[c], sp);
      framed = &l;
      AddQuad(l.batch, frame, points[c], LayerSize(l, sp), LayerColour(l, sp, alpha), LayerTexels(l, sp.phase));
    }
  }
}

// 13: red fading to white over the first 0.4 of the phase, then white turning blue.
void BuildWarpFlash(const Sprite& sp) {
  const Texels rect{0, 0.5f, 0.25f, 0.75f};
  Integer hueA = 0, hueB = 0;
  double t;
  if (sp.phase >= 0.4f) {
    t = (double(sp.phase) - 0.4) / 0.4;
    hueA = 210;
    hueB = 220;
  } else {
    t = 1.0 - double(sp.phase) / 0.4;
  }
  const D3DVECTOR size = MakeVector(sp.s * sp.sizeX, sp.s * sp.sizeY, sp.s * sp.sizeZ);
  AddQuad(0, BillboardCorners, sp.pos, size, ColorHSV(hueA, Single(t), sp.value, 1), rect);
  AddQuad(0, BillboardCorners, sp.pos, VecScale(size, 0.75f), ColorHSV(hueB, Single(0.1 * t), Single(1.2 * sp.value), 1),
          rect);
}

// 37: the vortex's core, then a swirl layer per detail step, each turning slower than the last,
// with a darkening twin under all but the outer ones from detail 2.
void BuildVortex(const Sprite& sp) {
  Texels cell;
  GetSpriteSheetCell(Frac(6.0 * sp.phase), cell.u0, cell.v0, cell.u1, cell.v1, -1, 0.0625f, 0.25f, 0.25f);
  const D3DVECTOR core = MakeVector(sp.sizeX, sp.sizeX, sp.sizeX);
  AddQuad(0, BillboardCorners, sp.pos, core, ColorHSV(270, 0.5f, Single(0.85 * sp.value), 1), cell);
  AddQuad(0, BillboardCorners, sp.pos, VecScale(core, 0.35f), ColorHSV(-1, 1, sp.value, 1), cell);
  const Texels swirl{0.5f, 0.75f, 0.75f, 1}, shade{0.75f, 0.25f, 1, 0.5f};
  for (Integer i = 0; i <= EffectsDetail; ++i) {
    double t = double(sp.phase) + i / 4.0;
    if (t > 1) t -= 1;
    const D3DMATRIX frame = SpinFrame(static_cast<Single>(-360.0 * t * (4 - i)));
    const Single k = static_cast<Single>(sp.sizeX * (0.4 + 0.2 * i));
    const D3DVECTOR size = MakeVector(k, k, k);
    AddQuad(0, frame, sp.pos, size,
            ColorHSV(250, Single(0.35 + 0.15 * i), Single((1.0 - 0.25 * i) * sp.value), 1), swirl);
    if (EffectsDetail >= 2 && i < EffectsDetail - 1)
      AddQuad(1, frame, sp.pos, size, ColorHSV(-1, 1, Single((0.5 - 0.125 * i) * sp.value), 1), shade);
  }
}

// 53: two beam quads sheared against each other, their shear swinging with the phase.
void BuildShearBeam(const Sprite& sp) {
  double t = sp.phase;
  while (t > 0.4) t -= 0.4;
  const double k = t < 0.2 ? 2.5 * t : 2.5 * (0.4 - t);
  const Texels rect{0.25f, 0.75f, 0.5f, 1};
  const D3DVECTOR size = MakeVector(sp.sizeX, sp.sizeY, sp.sizeX);
  const Single length = BeamLength(sp, 1);
  const Single sat = static_cast<Single>(0.7 * sp.saturation);
  for (int side : {1, -1}) {
    D3DMATRIX corners = QuadCorners;
    corners.m[0][0] = static_cast<Single>(corners.m[0][0] + side * k);
    corners.m[2][0] = static_cast<Single>(corners.m[2][0] + side * k);
    const D3DMATRIX frame = StretchFrame(sp.pos, corners, sp, length);
    const double r = RandomSingle(0.35f, 0.5f);
    const double value = r * sp.value * (side > 0 ? k + 0.5 : 1.0 - k);
    AddQuad(0, frame, sp.pos, size, ColorHSV(210, sat, Single(value), 1), rect);
  }
}

}  // namespace

void AddEffectSprite(const D3DVECTOR& pos, Integer gfx, Integer hue, Single sizeX, Single sizeY, Single sizeZ,
                     Single phase, D3DVECTOR& axis, const D3DVECTOR& stretch, Single saturation, Single value,
                     Integer ownerKind, Integer ownerIndex) {
  const SpriteLook& look = EffectLook(gfx);
  if (look.builder == SpriteBuilder::None) return;
  // The warp flash's size takes a random factor of at most 1: it is culled at its largest, so
  // that an unseen flash draws no number.
  const bool flash = look.size == SizeEnvelope::Flash;
  const Single s = SizeFactor(look.size, phase, 1);
  if (!SphereInView(pos, CullRadiusOf(look, sizeX, sizeZ, s), CullMatrix, kSpriteFar)) return;
  if (look.tumbles && !SimulationHalted) {
    axis.y = static_cast<Single>(axis.y + 0.3 * FrameMs);
    axis.z = static_cast<Single>(axis.z + 0.15 * FrameMs);
  }
  Sprite sp{pos, hue, sizeX, sizeY, sizeZ, phase, axis, stretch, saturation, value, ownerKind, ownerIndex};
  sp.s = flash ? SizeFactor(look.size, phase, RandomSingle(0.75f, 1)) : s;
  switch (look.builder) {
    case SpriteBuilder::Layers:
      sp.e = ValueFactor(look.value, phase);
      BuildLayers(look, sp);
      break;
    case SpriteBuilder::Flash13: BuildWarpFlash(sp); break;
    case SpriteBuilder::Vortex37: BuildVortex(sp); break;
    case SpriteBuilder::ShearBeam53: BuildShearBeam(sp); break;
    case SpriteBuilder::None: break;
  }
}
