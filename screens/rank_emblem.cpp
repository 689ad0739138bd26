// The rank emblem over the results window: after a success two pale-gold glows turning against
// each other, then always the medal of the rank reached, point filtered so the sheet's pixels stay
// sharp.
//
// The glow keeps turning while the results hold the battle halted (one cycle in 100 s: two turns
// one way and three the other). Both lists are reused frame after frame, so a frame allocates
// nothing once they have grown.
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/camera.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr double kEmblemRate = 0.00001;  // per ms: one cycle in 100 s
constexpr Single kGlowTurnsBack = -720, kGlowTurnsOn = 1080;
const D3DVECTOR kEmblemCentre = {655, 322, 0};

TLVertexList Glow, Medal;

void Reset(TLVertexList& list) {
  if (list.empty()) list = NewVertexList<D3DTLVERTEX>();
  ClearVertexList(list);
}

void DrawGlow() {
  EmblemClock = static_cast<Single>(EmblemClock + FrameMs * kEmblemRate);
  if (EmblemClock > 1.0f) EmblemClock = static_cast<Single>(EmblemClock - 1.0);
  Reset(Glow);
  const ColorARGBValue gold = ColorHSV(50, 0.2f, 1, 1);
  for (Single turns : {kGlowTurnsBack, kGlowTurnsOn})
    AddScreenQuad(Glow, RotateMatrixZ(QuadCorners, static_cast<Single>(EmblemClock * turns)), kEmblemCentre,
                  D3DVECTOR{120, 120, 0}, gold, 0, 0, 0.5f, 0.5f);
  SetRenderStates(LastViewMatrix, 3, 2, true, false, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false, false,
                  1.0f, 3, 3, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(RowTexture(GeomSuns));
  DrawTLVertices(Glow, VertexUpper(Glow), 4, 0);
}

void DrawMedal() {
  Reset(Medal);
  Single u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  GetSpriteSheetCell(0, u0, v0, u1, v1, Mission.PlayerRank, 0.25f, 0, 0);
  AddScreenQuad(Medal, QuadCorners, kEmblemCentre, D3DVECTOR{64, 64, 0}, ColorHSV(-1, 1, 1, 1), u0, v0, u1, v1);
  SetRenderStates(LastViewMatrix, 2, 1, false, true, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false, false,
                  1.0f, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(RowTexture(GeomGUIMedals));
  SetRenderState(RenderStateId::MagFilter, 1);
  SetRenderState(RenderStateId::MinFilter, 1);
  DrawTLVertices(Medal, VertexUpper(Medal), 4, 0);
}
}  // namespace

void DrawRankEmblem() {
  if (MissionEndedInSuccess()) DrawGlow();
  DrawMedal();
}
