// What the backdrop's drawing files share: the pass set-up, the row textures and models, and the
// phase rules of the animations.
#pragma once

#include <cmath>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/settings.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "screens/screens.h"

// The device's codes as the passes name them.
constexpr Long kBlendZero = 1, kBlendOne = 2, kBlendSrcColour = 3, kBlendInvSrcColour = 4, kBlendSrcAlpha = 5,
               kBlendInvSrcAlpha = 6;
constexpr Long kCullNone = 1, kCullCounterClockwise = 3;
constexpr Long kTriangleList = 4;
constexpr ColorARGBValue kAmbientWhite{0xFFFFFFFFu};
constexpr ColorARGBValue kAmbientBlack{0};

// The states in which the backdrop's passes differ. Every pass has the colour key, fog and
// specular off unless given, solid fill, texture-factor alpha 1 and the less-or-equal depth test.
struct BackdropPass {
  bool blending = true;
  ColorARGBValue ambient = kAmbientWhite;
  bool lighting = false;
  bool lightsNear = false;  // the scene lights that may reach lightPoint on, else every light off
  D3DVECTOR lightPoint{};
  bool specular = false;
  bool normalize = false;
  bool zEnable = true;
  bool zWrite = false;
  Long cull = kCullCounterClockwise;
};
void SetBackdropPass(const D3DMATRIX& view, Long srcBlend, Long destBlend, const BackdropPass& pass);

// Stage 0 takes the texture of Geometry row; a row the table does not hold binds none.
void SetRowTexture(Long row);
// The model of Geometry row (its Model2 when fine), or nullptr when the row, the model or its
// first object is missing: such a row draws nothing.
Model* RowModel(Long row, bool fine);
// Draws the model's first object with its material under world (also kept in WorldMatrix).
void DrawRowModel(Model& model, const D3DMATRIX& world);

inline D3DVECTOR Cube(double size) {
  const Single s = static_cast<Single>(size);
  return D3DVECTOR{s, s, s};
}

// A phase that runs round 0 .. 1: past 1 it starts again.
inline void AdvancePhase(Single& phase, double step) {
  phase = static_cast<Single>(phase + step);
  if (phase > 1) phase -= 1;
}
// A phase that runs round either way: past 1 less 1, below 0 plus 1.
inline void AdvancePhaseBothWays(Single& phase, double step) {
  phase = static_cast<Single>(phase + step);
  if (phase > 1) phase -= 1;
  else if (phase < 0) phase += 1;
}
// A phase that swings between 0 and 1 (star twinkle, cloud colours): reflected at either end,
// where its direction turns.
inline void SwingPhase(Single& phase, Integer& direction, double step) {
  phase = static_cast<Single>(phase + step * direction);
  if (phase > 1) {
    phase = 2 - phase;
    direction = -1;
  } else if (phase < 0) {
    phase = std::fabs(phase);
    direction = 1;
  }
}
