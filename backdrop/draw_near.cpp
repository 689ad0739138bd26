// The near pass's objects: the enemy jump points (swirling vortices that open and close when a
// group comes through), the comets with their dust tails, and the salvage debris.
//
// A jump point that the wave scheduler makes Active opens for 2 s, stays open for 2 s (its
// Opening runs on to 1.5 and back) and closes for 2 s; then it is idle again. A Type 0 point is
// never animated nor drawn: once made Active it stays so. Jump points use the black-hole sheet
// (row GeomBlackHole): the swirl's 4 x 4 animation of 0.125 cells in its top-left quarter, the
// ring cells and a glow cell. Comet nuclei and debris use the texture of row GeomDebris and the
// models of rows GeomDebris + Type. The vertex list is emptied, never re-allocated, per frame.
#include <cmath>

#include "backdrop/draw_internal.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/projection.h"

namespace {

LVertexList Vortices = NewVertexList<D3DLVERTEX>();

constexpr Integer kTailGraphic = 41;
constexpr Integer kCometOwner = 8;

// One frame of an active point's cycle; returns how far it is open (0 .. 1).
Single StepJumpPoint(JumpPoint& point) {
  if (!IsTrue(point.Active)) return 0;
  if (!SimulationHalted)  // 0 to 1 in 2 s
    point.Opening = static_cast<Single>(point.Opening + point.OpenDirection * double(point.SpinSpeed) * 10 * FrameMs);
  if (point.Opening >= 0 && point.Opening <= 1) return point.Opening;
  if (point.Opening > 1 && point.Opening <= 1.5f) return 1;
  if (point.Opening > 1.5f) {
    point.Opening = 1.5f;
    point.OpenDirection = -1;
    return 1;
  }
  point.Opening = 0;
  point.OpenDirection = 1;
  point.Active = kFalse;
  return 0;
}

// What tells the two vortex styles apart.
struct VortexStyle {
  Integer swirlHue;
  Single ringBase, ringStep, ringFade;  // ring size (ringBase + ringStep k + Open) x Size
  Single ringU0, ringV0;                // the ring cell's corner; cells are 0.25 wide
  bool glow;
};
constexpr VortexStyle kStyle1{220, 0.5f, 0.3f, 0.25f, 0, 0.5f, false};
constexpr VortexStyle kStyle2{50, 0.8f, 0.2f, 0.1f, 0.5f, 0, true};

void AddVortex(LVertexList& list, const D3DVECTOR& position, Single size, Single spinPhase, Single open,
               const VortexStyle& style) {
  const Single r = static_cast<Single>((open * 3.0 + 1.5) * size);
  if (!SphereInView(position, r, CullMatrix, 512)) return;
  // The swirl runs through its 15 frames every 2 s.
  const double turns = spinPhase * 10.0;
  Single u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  GetSpriteSheetCell(static_cast<Single>(turns - std::floor(turns)), u0, v0, u1, v1, -1, 0.125f, 0, 0);
  AddBillboard(list, BillboardCorners, position, Cube(r), ColorHSV(style.swirlHue, 0.5f, 0.85f, 1), u0, v0, u1, v1);
  AddBillboard(list, BillboardCorners, position, Cube(0.35 * r), ColorHSV(-1, 1, 1, 1), u0, v0, u1, v1);
  // Each ring is tilted 15 degrees and spins, the inner ones faster.
  for (Integer k = 0; k <= TerrainDetail; ++k) {
    const Integer m = static_cast<Integer>(4 - k);
    Single p = static_cast<Single>(k / 4.0 + spinPhase);
    if (p > 1) p -= 1;
    const D3DMATRIX corners = BuildAimMatrix(
        position, RotateMatrixX(RotateMatrixZ(QuadCorners, static_cast<Single>(-p * 360.0 * m)), -15), Camera.Eye,
        Camera.Up);
    AddBillboard(list, corners, position, Cube((style.ringBase + style.ringStep * double(k) + open) * size),
                 ColorHSV(220, static_cast<Single>(0.35 + 0.15 * k), static_cast<Single>(1 - style.ringFade * double(k)), 1),
                 style.ringU0, style.ringV0, style.ringU0 + 0.25f, style.ringV0 + 0.25f);
  }
  if (style.glow) {
    const Single q = RandomSingle(1.0f, 1.5f);  // flickers: a new size every frame
    AddBillboard(list, BillboardCorners, position, Cube((double(q) + open) * size), ColorHSV(40, 1, 1, 1), 0.875f, 0,
                 1, 0.125f);
  }
}

// The pass of the comet nuclei and the debris: solid, lit by the scene lights near the station.
void SetSolidPass() {
  SetRowTexture(GeomDebris);
  SetBackdropPass(LastViewMatrix, kBlendSrcAlpha, kBlendInvSrcAlpha,
                  {.blending = false, .ambient = RGB24(0.2f, 0.2f, 0.2f), .lighting = true, .lightsNear = true,
                   .specular = true, .normalize = true, .zWrite = true});
}

// The comet sheds one dust particle by chance, away from its sun, scattered by up to 10 degrees.
void ShedTail(const Comet& comet, Integer index) {
  Single yaw = 0, pitch = 0;
  DirectionToAngles(yaw, pitch, VecSubtract(comet.SunPosition, comet.Position));
  Single scatteredYaw = static_cast<Single>(yaw + RandomSingle(-10, 10));
  Single scatteredPitch = static_cast<Single>(pitch + RandomSingle(-10, 10));
  const D3DVECTOR towardSun = AnglesToDirection(WrapAngle(scatteredYaw), WrapAngle(scatteredPitch), 1);
  const Single jx = RandomSingle(-1, 1), jy = RandomSingle(-1, 1), jz = RandomSingle(-1, 1);
  const D3DVECTOR start = VecAdd(comet.Position, VecScale(D3DVECTOR{jx, jy, jz}, comet.NucleusSize));
  // The chance is drawn for every comet; only Types 0 and 1 have a tail.
  const bool chance = Rnd() < (TerrainDetail + 2) * 0.1;
  if (!chance || (comet.Type != 0 && comet.Type != 1)) return;
  const bool dust = comet.Type == 0;
  const D3DVECTOR none{};
  const Single size = static_cast<Single>(double(RandomSingle(5, 8)) * comet.NucleusSize);
  SpawnParticle(kTailGraphic, dust ? 50 : 180, dust ? 0.25f : 0.1f, dust ? 0.15f : 0.4f, size, start, none, 1.0f,
                none, static_cast<Single>(comet.NucleusSize * 0.0035), VecScale(towardSun, -1), 0, none,
                static_cast<Single>((7 - TerrainDetail) * 0.05), 0, kCometOwner, index, 0);
}

}  // namespace

void DrawJumpPoints() {
  ClearVertexList(Vortices);
  for (Long i = 1; i <= Scene.JumpPoints.Upper(); ++i) {
    JumpPoint& point = Scene.JumpPoints[i];
    if (point.Type == 0) continue;
    if (!SimulationHalted) AdvancePhase(point.SpinPhase, point.SpinSpeed * FrameMs);
    const Single open = StepJumpPoint(point);
    if (point.Type == 1) DrawJumpPointStyle1(Vortices, point.Position, point.Size, point.SpinPhase, open);
    else if (point.Type == 2) DrawJumpPointStyle2(Vortices, point.Position, point.Size, point.SpinPhase, open);
  }
  const Long count = VertexUpper(Vortices);
  if (count == 0) return;
  SetBackdropPass(LastViewMatrix, kBlendSrcColour, kBlendOne, {});
  SetRowTexture(GeomBlackHole);
  DrawLVertices(Vortices, count, kTriangleList, 0);
}

void DrawJumpPointStyle1(LVertexList& list, const D3DVECTOR& position, Single size, Single spinPhase, Single open) {
  AddVortex(list, position, size, spinPhase, open, kStyle1);
}

void DrawJumpPointStyle2(LVertexList& list, const D3DVECTOR& position, Single size, Single spinPhase, Single open) {
  AddVortex(list, position, size, spinPhase, open, kStyle2);
}

void DrawComets() {
  if (Scene.Comets.Empty()) return;
  SetSolidPass();
  for (Long i = 1; i <= Scene.Comets.Upper(); ++i) {
    Comet& comet = Scene.Comets[i];  // the tail grows the effects list, never the comets
    if (!SimulationHalted) {
      AdvancePhase(comet.SpinPhase, comet.SpinSpeed * FrameMs);
      ShedTail(comet, static_cast<Integer>(i));
    }
    Model* nucleus = RowModel(GeomDebris + comet.Type, false);
    if (!nucleus) continue;
    const Single radius = static_cast<Single>(double(nucleus->ScaleX) * comet.NucleusSize);
    if (!SphereInView(comet.Position, radius, CullMatrix, 512)) continue;
    // A comet of another type keeps the specular state of the draw before it.
    if (comet.Type == 0) SetRenderState(RenderStateId::Specular, 0);
    else if (comet.Type == 1) SetRenderState(RenderStateId::Specular, 1);
    const Single s = comet.NucleusSize;
    DrawRowModel(*nucleus, BuildWorldMatrix(s, s, s, static_cast<Single>(comet.SpinPhase * 360.0 + comet.Angles.x),
                                            comet.Angles.y, comet.Angles.z, comet.Position.x, comet.Position.y,
                                            comet.Position.z, 0, 0, 0));
  }
}

void DrawDebris() {
  if (Scene.Debris.Empty()) return;
  SetSolidPass();
  for (Long i = 1; i <= Scene.Debris.Upper(); ++i) {
    DebrisPiece& piece = Scene.Debris[i];
    if (!SimulationHalted) AdvancePhase(piece.SpinPhase, piece.SpinSpeed * FrameMs);
    Model* model = RowModel(GeomDebris + piece.Type, false);
    if (!model) continue;
    const Single radius = static_cast<Single>(double(model->ScaleX) * piece.Size);
    if (!SphereInView(piece.Position, radius, CullMatrix, 512)) continue;
    SetRenderState(RenderStateId::Specular, piece.Type == 0 ? 0 : 1);
    // Wreckage of type 2 is a flat plate.
    const Single s = piece.Size;
    const Single sy = piece.Type == 2 ? static_cast<Single>(s * 0.5) : s;
    DrawRowModel(*model, BuildWorldMatrix(s, sy, s, static_cast<Single>(piece.SpinPhase * 360.0 + piece.Angles.x),
                                          piece.Angles.y, piece.Angles.z, piece.Position.x, piece.Position.y,
                                          piece.Position.z, 0, 0, 0));
  }
}
