// The graphic table of the effect sprites, shared by the table itself (sprite_looks.cpp) and the
// sprite builder (sprites.cpp). Private to the effects module.
//
// A graphic's look is up to three layers drawn from one animation phase P. The graphic gives two
// envelopes of P (one scales the size, one the brightness) and its cull radius; each layer gives
// its batch, its corner frame, its size, colour and sheet rectangle as factors on those. The
// handful of graphics whose looks follow no such rule (13, 37, 53) are built by code of their own.
#pragma once

#include <array>
#include <cstdint>

#include "core/types.h"

// The corner frames of a quad.
enum class SpriteFrame : uint8_t {
  Facing,      // BillboardCorners
  Flat,        // QuadCornersXZ
  Spin,        // QuadCorners turned about z by spin x P + spinAxisZ x Axis.z, then BillboardMatrix
  Stretch,     // corner set stretched along Stretch by the layer's length, turned to the eye
  Ring,        // a horizontal ring at its true tilt, turning by -360 x P
  OwnerFixed,  // QuadCorners turned by -Axis.x, Axis.y and the owner's rotation
  Tumble,      // QuadCornersXZ scaled by the sizes and turned by Axis
  Squash,      // QuadCorners squashed and stretched by the phase, rolled by -Axis.z, facing
};
enum class SpriteCorners : uint8_t { Quad, Up, Down };
// The length of a stretched quad: 1, 1.5, 2 x SizeZ, or a beam's SizeZ / (layer size x SizeX).
enum class StretchLength : uint8_t { One, OneAndHalf, TwiceSizeZ, Beam };
// The size vector before the layer's factor: (SizeX, SizeY, SizeZ), (SizeX, SizeY, SizeX), the
// streaks' 0.075 x (SizeX, SizeY, SizeX), or (1, 1, 1) for a tumble frame that carries the sizes.
enum class SpriteShape : uint8_t { Sizes, SizesXYX, Streak, Unit };
enum class CullRadius : uint8_t {
  SizeX,     // SizeX
  Envelope,  // the size envelope x SizeX
  Streak,    // 0.075 x SizeX x SizeZ
  Beam,      // 1.2 x SizeZ
};
// Size envelopes s(P).
enum class SizeEnvelope : uint8_t {
  One,
  Swelling,    // 1 + P
  Dwindling,   // 0.5 (1 - P)
  Shrinking,   // 1 - P
  Pulsing,     // 1.2 + 2P below P 0.5, else 1.2 + 2 - 2P
  Flash,       // graphic 13: r (0.6 + 0.4 (1 - P)) up to P 0.9, r (0.64 + 20 (P - 0.9)) above
  Rising,      // 0.5 + 0.75 P
  Growing,     // P
  Opening,     // 0.25 + 0.75 P
};
// Brightness envelopes e(P); the random ones draw one number per built graphic.
enum class ValueEnvelope : uint8_t {
  One,
  Fading,       // 1 - P
  Rising,       // P
  FadingSquare, // 1 - P x P
  Cloud,        // 0.65 (1 - P)
  Flicker75,    // flicker with f in 0.75 .. 1
  Flicker85,    // flicker with f in 0.85 .. 1
  Random75,     // r in 0.75 .. 1
  Flash,        // graphic 23: f x 5P below P 0.2, then f (1 - (P - 0.2) / 0.8), f in 0.85 .. 1
  Pulse,        // 10P below 0.1, 1 up to 0.5, then 2 - 2P
  Quarters,     // graphic 51: 0.75 + 0.5 P up to P 0.5, then 1.25 - 0.5 P
};
// Where a layer's rectangle comes from.
enum class SpriteRect : uint8_t {
  Fixed,        // (u0, v0) - (u1, v1)
  Cells,        // a 4 x 4 block: cell size u0 at origin (v0, u1), cell from P
  HalfCells,    // the same, cell from 0.5 P
  SixfoldCells, // the same, cell from frac(6 P)
  BoltFrames,   // graphic 35's four frames by 4P
  Quarters,     // graphic 51's four quarters by P
};
// Layers drawn more than once: twin and triple bolts at side offsets of k x SizeX.
enum class SpriteCopies : uint8_t { One, Twin, Triple };

constexpr Integer kCallerHue = 1000;  // a layer hue taking the caller's hue

struct SpriteLayer {
  uint8_t batch = 0;  // 0 .. 3
  SpriteFrame frame = SpriteFrame::Facing;
  Single spin = 0, spinAxisZ = 0;  // spin frame: degrees per unit of phase, factor on Axis.z
  SpriteCorners corners = SpriteCorners::Quad;
  StretchLength length = StretchLength::One;
  SpriteShape shape = SpriteShape::Sizes;
  Single size = 1;    // factor on the size envelope x shape
  Integer hue = kCallerHue;  // kCallerHue, -1 white, or a hue of its own
  Single sat = 1;     // factor on the caller's saturation
  Single value = 1;   // factor on the brightness envelope x the caller's value
  SpriteRect rect = SpriteRect::Fixed;
  Single u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  uint8_t minDetail = 1;  // drawn from this EffectsDetail up
};

enum class SpriteBuilder : uint8_t { None, Layers, Flash13, Vortex37, ShearBeam53 };

struct SpriteLook {
  SpriteBuilder builder = SpriteBuilder::None;  // None: adds nothing
  CullRadius cull = CullRadius::SizeX;
  SizeEnvelope size = SizeEnvelope::One;
  ValueEnvelope value = ValueEnvelope::One;
  SpriteCopies copies = SpriteCopies::One;
  Single offset = 0;      // twin and triple bolts: the side offset as a fraction of SizeX
  bool tumbles = false;   // debris chunks turn their Axis while seen; their alpha fades after P 0.8
  uint8_t layerCount = 0;
  std::array<SpriteLayer, 3> layers{};
};

constexpr Integer kLastEffectGraphic = 55;
// The look of graphic gfx; graphic 0 (adds nothing) for a number outside 1 .. 55.
const SpriteLook& EffectLook(Integer gfx);
