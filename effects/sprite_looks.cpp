// The graphic table: what each effect graphic 1 .. 55 draws, as data. Sheet rectangles are (u0, v0)
// - (u1, v1) on the batch's sheet (batches 1 and 2 share sheet 1); "cells" are 4 x 4 animation
// blocks cut by GetSpriteSheetCell. Layer B of most glows is the bright core: smaller, paler and
// brighter than layer A.
#include "effects/sprite_looks.h"

namespace {

constexpr Integer kWhite = -1;
constexpr Integer kHue = kCallerHue;

struct Rect {
  SpriteRect rule;
  Single u0, v0, u1, v1;
};
constexpr Rect Box(Single u0, Single v0, Single u1, Single v1) { return {SpriteRect::Fixed, u0, v0, u1, v1}; }
// A 4 x 4 block of cells of side cell with its top-left corner at (u, v).
constexpr Rect Cells(Single cell, Single u, Single v, SpriteRect rule = SpriteRect::Cells) {
  return {rule, cell, u, v, 0};
}
constexpr Rect kBoltFrames{SpriteRect::BoltFrames, 0, 0, 0, 0};
constexpr Rect kQuarters{SpriteRect::Quarters, 0, 0, 0, 0};

// A facing layer; the modifiers below change its frame, shape or detail.
constexpr SpriteLayer L(uint8_t batch, Single size, Integer hue, Single sat, Single value, Rect r) {
  SpriteLayer l;
  l.batch = batch;
  l.size = size;
  l.hue = hue;
  l.sat = sat;
  l.value = value;
  l.rect = r.rule;
  l.u0 = r.u0;
  l.v0 = r.v0;
  l.u1 = r.u1;
  l.v1 = r.v1;
  return l;
}
constexpr SpriteLayer In(SpriteFrame frame, SpriteLayer l) {
  l.frame = frame;
  return l;
}
constexpr SpriteLayer Spun(Single spin, Single spinAxisZ, SpriteLayer l) {
  l.frame = SpriteFrame::Spin;
  l.spin = spin;
  l.spinAxisZ = spinAxisZ;
  return l;
}
constexpr SpriteLayer Stretched(SpriteCorners corners, StretchLength length, SpriteLayer l) {
  l.frame = SpriteFrame::Stretch;
  l.corners = corners;
  l.length = length;
  return l;
}
constexpr SpriteLayer Shaped(SpriteShape shape, SpriteLayer l) {
  l.shape = shape;
  return l;
}
constexpr SpriteLayer FromDetail(uint8_t detail, SpriteLayer l) {
  l.minDetail = detail;
  return l;
}

template <typename... Layers>
constexpr SpriteLook Look(CullRadius cull, SizeEnvelope size, ValueEnvelope value, Layers... layers) {
  SpriteLook look;
  look.builder = SpriteBuilder::Layers;
  look.cull = cull;
  look.size = size;
  look.value = value;
  look.layerCount = sizeof...(layers);
  look.layers = {layers...};
  return look;
}
constexpr SpriteLook Built(SpriteBuilder builder, CullRadius cull, SizeEnvelope size) {
  SpriteLook look;
  look.builder = builder;
  look.cull = cull;
  look.size = size;
  return look;
}
constexpr SpriteLook Copied(SpriteCopies copies, Single offset, SpriteLook look) {
  look.copies = copies;
  look.offset = offset;
  return look;
}

// Debris chunk c: a solid tumbling piece of the debris row of sheet 1.
constexpr SpriteLook Chunk(int c) {
  const Single u = 0.25f * static_cast<Single>(c);
  SpriteLook look = Look(CullRadius::SizeX, SizeEnvelope::One, ValueEnvelope::One,
                         Shaped(SpriteShape::Unit, In(SpriteFrame::Tumble, L(2, 1, kWhite, 1, 0.5f, Box(u, 0.75f, u + 0.25f, 1)))));
  look.tumbles = true;
  return look;
}
// Missile body c of the missile row of sheet 1, standing on the point and pointing along Stretch.
constexpr SpriteLook Body(int c) {
  const Single u = 0.25f * static_cast<Single>(c);
  return Look(CullRadius::SizeX, SizeEnvelope::One, ValueEnvelope::One,
              Stretched(SpriteCorners::Up, StretchLength::One, L(2, 1, kWhite, 1, 0.35f, Box(u, 0.5f, u + 0.25f, 0.751f))));
}

using Env = SizeEnvelope;
using Val = ValueEnvelope;
using C = CullRadius;
using F = SpriteFrame;
using SC = SpriteCorners;
using SL = StretchLength;

constexpr Rect kGlow = Box(0, 0.5f, 0.25f, 0.75f);
constexpr Rect kBurst = Box(0.75f, 0.625f, 0.875f, 0.75f);
constexpr Rect kShockRing = Box(0.375f, 0.625f, 0.5f, 0.75f);
constexpr Rect kWellRing = Box(0.125f, 0.375f, 0.25f, 0.5f);
constexpr Rect kBolt = Box(0.25f, 0.625f, 0.375f, 0.75f);
constexpr Rect kSmokeRing = Box(0.5f, 0.75f, 0.745f, 1);
constexpr Rect kSmokeShade = Box(0.75f, 0.25f, 1, 0.5f);

constexpr SpriteLook kBoltLook =
    Look(C::SizeX, Env::One, Val::Random75, Stretched(SC::Quad, SL::One, L(0, 1, kHue, 1, 1, kBolt)),
         Stretched(SC::Quad, SL::One, L(0, 0.75f, kHue, 0.3f, 1.2f, kBolt)));

constexpr std::array<SpriteLook, kLastEffectGraphic + 1> kLooks = {
    SpriteLook{},  // 0: nothing
    // 1 explosion; its smoke layer only at the highest detail
    Look(C::SizeX, Env::One, Val::One, L(0, 1, kWhite, 1, 1, Cells(0.0625f, 0, 0)),
         FromDetail(3, L(1, 1, kWhite, 1, 1, Cells(0.125f, 0, 0)))),
    // 2 smoke cloud
    Look(C::SizeX, Env::One, Val::One, L(1, 1, kWhite, 1, 1, Cells(0.125f, 0, 0))),
    // 3 expanding flash of a shield hit
    Look(C::SizeX, Env::Swelling, Val::FadingSquare, L(0, 1, kWhite, 1, 1, Cells(0.0625f, 0.25f, 0))),
    // 4 flickering glow
    Look(C::SizeX, Env::One, Val::Flicker75, L(0, 1, kHue, 1, 1, kGlow), L(0, 0.75f, kHue, 0.1f, 1.2f, kGlow)),
    // 5 wobbling cloud
    Look(C::Envelope, Env::Dwindling, Val::Cloud, In(F::Squash, L(0, 1, kHue, 1, 1, Box(0.5f, 0.5f, 0.625f, 0.625f))),
         In(F::Squash, L(0, 0.75f, kHue, 0.15f, 1.2f, Box(0.5f, 0.5f, 0.625f, 0.625f)))),
    // 6 spinning burst
    Look(C::Envelope, Env::Dwindling, Val::Fading, Spun(180, 0, L(0, 1, kHue, 1, 1, kBurst)),
         Spun(180, 0, L(0, 0.5f, kHue, 0.15f, 1.2f, kBurst))),
    // 7 fading spark
    Look(C::Envelope, Env::Dwindling, Val::Fading, L(0, 1, kHue, 1, 1, Box(0.625f, 0.5f, 0.75f, 0.625f)),
         L(0, 0.5f, kHue, 0.15f, 1.2f, Box(0.625f, 0.5f, 0.75f, 0.625f))),
    // 8 imploding burst
    Look(C::Envelope, Env::Shrinking, Val::Rising, Spun(-180, 0, L(0, 1, kHue, 1, 1, kBurst)),
         Spun(-180, 0, L(0, 0.5f, kHue, 0.1f, 1.5f, kBurst))),
    // 9 pulsing glow
    Look(C::Envelope, Env::Pulsing, Val::One, L(0, 1, kHue, 1, 1, Box(0.75f, 0.5f, 0.875f, 0.625f)),
         L(0, 0.5f, kHue, 0.15f, 1.2f, Box(0.75f, 0.5f, 0.875f, 0.625f))),
    // 10 flickering glow
    Look(C::SizeX, Env::One, Val::Flicker85, L(0, 1, kHue, 1, 1, Box(0.625f, 0.625f, 0.75f, 0.75f)),
         L(0, 0.75f, kHue, 0.1f, 1.2f, Box(0.625f, 0.625f, 0.75f, 0.75f))),
    // 11 slow counter-spinning glow
    Look(C::SizeX, Env::One, Val::One, Spun(720, 0, L(0, 1, kHue, 1, 1, Box(0.5f, 0.625f, 0.625f, 0.75f))),
         Spun(-1080, 0, L(0, 0.6f, kHue, 0.1f, 1.2f, Box(0.5f, 0.625f, 0.625f, 0.75f)))),
    // 12 steady glow
    Look(C::SizeX, Env::One, Val::One, L(0, 1, kHue, 1, 1, kGlow), L(0, 0.75f, kHue, 0.1f, 1.2f, kGlow)),
    // 13 warp flash running red, white, blue
    Built(SpriteBuilder::Flash13, C::Envelope, Env::Flash),
    // 14 streak
    Look(C::Streak, Env::One, Val::Random75,
         Shaped(SpriteShape::Streak, Stretched(SC::Down, SL::TwiceSizeZ, L(0, 1, kHue, 1, 1, Box(0.75f, 0.75f, 1, 0.875f)))),
         Shaped(SpriteShape::Streak,
                Stretched(SC::Down, SL::TwiceSizeZ, L(0, 1, kHue, 0.1f, 1.2f, Box(0.75f, 0.875f, 1, 1))))),
    // 15 flare, rolled by the axis
    Look(C::SizeX, Env::One, Val::Random75, Spun(0, -1, L(0, 1, kHue, 1, 1, kGlow)),
         Spun(0, -1, L(0, 0.75f, kHue, 0.1f, 1.2f, kGlow))),
    // 16 rising smoke puff
    Look(C::Envelope, Env::Rising, Val::Fading, L(1, 1, kHue, 1, 1, Box(0.5f, 0.25f, 0.75f, 0.5f))),
    // 17, 18 dark patches fixed to their owner
    Look(C::SizeX, Env::One, Val::One, In(F::OwnerFixed, L(1, 1, kWhite, 1, 1, Box(0.5f, 0, 0.75f, 0.25f)))),
    Look(C::SizeX, Env::One, Val::One, In(F::OwnerFixed, L(1, 1, kWhite, 1, 1, Box(0.75f, 0, 1, 0.25f)))),
    // 19 .. 22 debris chunks
    Chunk(0), Chunk(1), Chunk(2), Chunk(3),
    // 23 flash
    Look(C::SizeX, Env::One, Val::Flash, L(0, 1, kHue, 1, 1, Box(0, 0.375f, 0.125f, 0.5f)),
         L(0, 0.92f, kHue, 0.1f, 1.2f, Box(0, 0.375f, 0.125f, 0.5f))),
    // 24 sparks: cells 0 .. 7 of their block over the whole phase
    Look(C::SizeX, Env::One, Val::One, L(0, 1, kWhite, 1, 1.2f, Cells(0.0625f, 0, 0.25f, SpriteRect::HalfCells))),
    // 25 horizontal shock ring
    Look(C::Envelope, Env::Growing, Val::Fading, In(F::Flat, L(0, 1, kHue, 1, 1, kShockRing)),
         In(F::Flat, L(0, 0.92f, kHue, 0.1f, 1.2f, kShockRing))),
    // 26 facing shock ring
    Look(C::Envelope, Env::Growing, Val::Fading, L(0, 1, kHue, 1, 1, kShockRing), L(0, 0.92f, kHue, 0.1f, 1.2f, kShockRing)),
    // 27 shock ring fixed to its owner
    Look(C::Envelope, Env::Growing, Val::Fading, In(F::OwnerFixed, L(0, 1, kHue, 1, 1, kShockRing))),
    // 28 .. 30 gravity-well rings: growing, steady, shrinking
    Look(C::Envelope, Env::Growing, Val::Rising, In(F::Ring, L(0, 1, kWhite, 1, 1, kWellRing))),
    Look(C::SizeX, Env::One, Val::One, In(F::Ring, L(0, 1, kWhite, 1, 1, kWellRing))),
    Look(C::Envelope, Env::Shrinking, Val::Fading, In(F::Ring, L(0, 1, kWhite, 1, 1, kWellRing))),
    // 31 bolt, 32 twin bolt, 33 triple bolt
    kBoltLook,
    Copied(SpriteCopies::Twin, 0.14f, kBoltLook),
    Copied(SpriteCopies::Triple, 0.2f, kBoltLook),
    // 34 bolt, second look
    Look(C::SizeX, Env::One, Val::Random75, Stretched(SC::Quad, SL::One, L(0, 1, kHue, 1, 1, Box(0.25f, 0.5f, 0.375f, 0.625f))),
         Stretched(SC::Quad, SL::One, L(0, 0.75f, kHue, 0.1f, 1.2f, Box(0.25f, 0.5f, 0.375f, 0.625f)))),
    // 35 animated bolt; its white core from detail 2
    Look(C::SizeX, Env::One, Val::Random75, Stretched(SC::Quad, SL::One, L(0, 1, kHue, 1, 1, kBoltFrames)),
         Stretched(SC::Quad, SL::One, L(0, 0.75f, kHue, 0.1f, 1, kBoltFrames)),
         FromDetail(2, Stretched(SC::Quad, SL::One, L(0, 0.5f, kHue, 0, 1, kBoltFrames)))),
    // 36 animated burst
    Look(C::SizeX, Env::One, Val::One, L(0, 1, kHue, 1, 0.75f, Cells(0.125f, 0.5f, 0)),
         L(0, 0.35f, kWhite, 1, 1, Cells(0.125f, 0.5f, 0))),
    // 37 vortex
    Built(SpriteBuilder::Vortex37, C::SizeX, Env::One),
    // 38 streak of the launch flash
    Look(C::SizeX, Env::One, Val::Pulse, Stretched(SC::Down, SL::OneAndHalf, L(0, 0.6f, kHue, 1, 1, Box(0.875f, 0.625f, 1, 0.75f))),
         Stretched(SC::Down, SL::OneAndHalf, L(0, 0.3f, kHue, 0.1f, 1.2f, Box(0.875f, 0.625f, 1, 0.75f)))),
    // 39 launch flash
    Look(C::Envelope, Env::Growing, Val::Pulse, L(0, 1, kHue, 1, 1, Box(0.875f, 0.5f, 1, 0.625f)),
         L(0, 0.5f, kHue, 0.1f, 1.2f, Box(0.875f, 0.5f, 1, 0.625f))),
    SpriteLook{},  // 40: composed by DrawEffects
    // 41 spinning ring
    Look(C::Envelope, Env::Opening, Val::Fading, Spun(90, 0, L(0, 1, kHue, 1, 1, kSmokeRing))),
    // 42 puff of a missile's smoke trail; its shade only at the highest detail
    Look(C::Envelope, Env::Opening, Val::Fading, Spun(90, 0, L(0, 1, kHue, 1, 1, kSmokeRing)),
         FromDetail(3, Spun(90, 0, L(1, 1, kWhite, 1, 0.5f, kSmokeShade)))),
    // 43 .. 46 missile bodies
    Body(0), Body(1), Body(2), Body(3),
    SpriteLook{}, SpriteLook{}, SpriteLook{}, SpriteLook{},  // 47 .. 50: composed by DrawEffects
    // 51 four-frame flash
    Look(C::SizeX, Env::One, Val::Quarters, Stretched(SC::Quad, SL::One, L(3, 1, kWhite, 1, 1, kQuarters))),
    // 52 beam
    Look(C::Beam, Env::One, Val::Flicker85,
         Shaped(SpriteShape::SizesXYX, Stretched(SC::Quad, SL::Beam, L(0, 1, kHue, 1, 1, Box(0, 0.765f, 0.25f, 1)))),
         Shaped(SpriteShape::SizesXYX,
                Stretched(SC::Quad, SL::Beam, L(0, 0.65f, kHue, 0.1f, 0.9f, Box(0, 0.765f, 0.25f, 1))))),
    // 53 shearing blue beam
    Built(SpriteBuilder::ShearBeam53, C::Beam, Env::One),
    SpriteLook{}, SpriteLook{},  // 54, 55: composed by DrawEffects
};

}  // namespace

const SpriteLook& EffectLook(Integer gfx) {
  if (gfx < 1 || gfx > kLastEffectGraphic) return kLooks[0];
  return kLooks[static_cast<size_t>(gfx)];
}
