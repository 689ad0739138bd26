// The radar view in the left HUD panel: a top view of the battle drawn as its own 3D pass into a
// small viewport through the first plane matrix (world x to the right, world z upwards, height
// dropped). Ships, jump points and the station turn with the camera's yaw; the background, the
// rings and the sweep stand fixed. World positions shrink by 1/115.5, so the square of side 1
// around the station covers about 57 world units each way.
//
// The pass leaves its projection in force on purpose: the centre panel's previews, drawn next,
// set none of their own. It puts back ViewMatrix and the full-screen viewport.
#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/renderstate.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// Scratch lists of the pass; they keep their capacity from frame to frame.
LVertexList RadarVerts = NewVertexList<D3DLVERTEX>();
LVertexList PulseVerts = NewVertexList<D3DLVERTEX>();

constexpr Single kRadarScale = static_cast<Single>(1.0 / 115.5);

struct Ring {
  Single Radius, Grey;
};
constexpr Ring kRings[4] = {{0.18f, 0.1f}, {0.33f, 0.075f}, {0.48f, 0.05f}, {0.63f, 0.025f}};

// VecRotateY(VecScale(world, 1/115.5), yaw), the yaw's sine and cosine worked out once a frame.
D3DVECTOR RadarPoint(const D3DVECTOR& world, fast::SinCos yaw) {
  return fast::VecRotateY(fast::VecScale(world, kRadarScale), yaw);
}

void SetBlend(Long source, Long destination) {
  SetRenderState(RenderStateId::SrcBlend, source);
  SetRenderState(RenderStateId::DestBlend, destination);
}

void DrawList(const LVertexList& verts, Long primitive) { DrawLVertices(verts, VertexUpper(verts), primitive, 0); }

// Half-extent of a ship's mark by its class: fighters and the next class smallest.
Single MarkSize(Integer shipClass) {
  if (shipClass >= 5) return 0.018f;
  if (shipClass >= 3) return 0.012f;
  return 0.006f;
}

}  // namespace

void DrawRadarPanel(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  LVertexList& verts = RadarVerts;
  const Single yaw = Camera.Angles.y;
  const fast::SinCos turn = fast::RoundedSinCos(yaw);

  SetViewport(X1, Y1, X2, Y2);
  SetProjection(0.01f, 51.2f, 45, 1.0f, false);
  ViewMatrix = PlaneMatrices[1];

  // Background: the picture behind at 0.65 of its brightness.
  ClearVertexList(verts);
  AddBillboard(verts, QuadCornersXZ, D3DVECTOR{}, D3DVECTOR{0.5f, 0, 0.5f}, ColorARGB(0.35f, 0.35f, 0.35f, 1), 0, 0,
               0, 0);
  SetDeviceTexture(Geometry.Valid(GeomGUINull) ? Geometry[GeomGUINull].Texture1 : Integer{0});
  SetRenderStates(ViewMatrix, 1, 4, true, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false, 1.0f, 3,
                  1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  DrawList(verts, 4);

  // Sweep: four turns per clock cycle, bright edge leading.
  const D3DMATRIX sweep = RotateMatrixY(IdentityMatrix(), static_cast<Single>(double{ScreenClock} * 1440));
  ClearVertexList(verts);
  verts.resize(4);
  verts[0] = MakeLVertex(D3DVECTOR{}, ColorARGB(0, 0, 0, 1), 0, 0);
  verts[1] = MakeLVertex(VecTransform(D3DVECTOR{-0.15f, 0, 0.72f}, sweep), ColorARGB(0.2f, 0.2f, 0.2f, 1), 0, 0);
  verts[2] = MakeLVertex(VecTransform(D3DVECTOR{0.15f, 0, 0.72f}, sweep), ColorARGB(0, 0, 0, 1), 0, 0);
  verts[3] = D3DLVERTEX{};
  SetBlend(2, 2);
  DrawList(verts, 4);

  for (const Ring& ring : kRings) {
    ClearVertexList(verts);
    AddCircle(verts, ColorARGB(ring.Grey, ring.Grey, ring.Grey, 1), 24);
    SetWorldTransform(ScaleMatrix(ring.Radius, ring.Radius, ring.Radius));
    DrawList(verts, 3);
  }

  // Jump-point pulses, active or not: growing and fading once a second of unhalted play.
  Single phase = ScreenClock;
  while (phase > 0.05f) phase = static_cast<Single>(double{phase} - 0.05);
  const Single p = static_cast<Single>(double{phase} / 0.05);
  SetBlend(5, 6);
  ClearVertexList(PulseVerts);
  AddCircle(PulseVerts, ColorARGB(1, 1, 0, static_cast<Single>(1.0 - p)), 24);
  const Single pulse = static_cast<Single>(0.03 * p);
  const List<JumpPoint>& jumps = Scene.JumpPoints;
  for (Long j = 1; j <= jumps.Upper(); ++j) {
    const D3DVECTOR at = RadarPoint(jumps[j].Position, turn);
    SetWorldTransform(BuildWorldMatrix(pulse, pulse, pulse, 0, 0, 0, at.x, at.y, at.z, 0, 0, 0));
    DrawList(PulseVerts, 3);
  }

  // Every ship, dying ones too, in one batch.
  ClearVertexList(verts);
  const ColorARGBValue red = ColorHSV(0, 1, 1, 1);
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& ship = EnemyShips[i];
    const Single s = MarkSize(ship.Info.Class);
    AddBillboard(verts, QuadCornersXZ, RadarPoint(ship.Position, turn), D3DVECTOR{s, s, s}, red, 0, 0, 0, 0);
  }
  SetWorldTransform(IdentityMatrix());
  if (VertexUpper(verts) > 0) DrawList(verts, 4);

  // The station in green wireframe, turned like the rest.
  if (Geometry.Valid(GeomStationModel) && Models.Valid(Geometry[GeomStationModel].Model1)) {
    Model& m = Models[Geometry[GeomStationModel].Model1];
    if (m.Objects.Upper() >= 1) {
      // The world may have left depth nearer than the radar's flat depth in this square: the
      // station would vanish under anything drawn within about 1.2 units of the camera there.
      ClearZBufferRect(X1, Y1, X2 - X1, Y2 - Y1);
      SetRenderStates(ViewMatrix, 5, 6, true, true, ColorHSV(120, 1, 1, 1), Station.Position, false, true, true, true,
                      1.0f, 2, 3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
      const D3DMATRIX turned =
          RotateMatrixY(MatrixMultiply(ScaleMatrix(0.0075f, 0.0075f, 0.0075f), Station.Rotation), yaw);
      SetWorldTransform(turned);
      D3DMATERIAL7 material = m.Material;
      material.diffuse.a = 1;
      material.ambient.a = 1;
      SetMaterial(material);
      ModelObject& part = m.Objects[1];
      DrawVertices(part, static_cast<Long>(part.Vertices.size()), 4, 0);
    }
  }

  ViewMatrix = LastViewMatrix;
  SetViewport(0, 0, 1024, 768);
}
