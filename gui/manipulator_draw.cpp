// Drawing of the 3D manipulator: the handle lines, the centre handle and the three axis handles
// (z, x, y), inside the tool's own viewport after its own depth clear, so the scene behind never
// hides it. A handle whose event code is 0 or less cannot be picked and is drawn as a dark ghost.
//
// ManipulatorDraw holds the 3D device's procedures; tests put a recorder in their place.
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "core/settings.h"
#include "gui/gui.h"

namespace {
GUIViewRect EngineGetViewport() {
  return GUIViewRect{Viewport.X, Viewport.Y, Viewport.Width, Viewport.Height, Viewport.MinZ, Viewport.MaxZ};
}
void EngineSetViewport(const GUIViewRect& view) {
  SetViewport(ClampToInteger(view.X), ClampToInteger(view.Y), ClampToInteger(view.X + view.Width),
              ClampToInteger(view.Y + view.Height));
}
// The model of an asset row; nullptr when the row or its model slot is empty.
Model* RowModel(Integer row) {
  if (!Geometry.Valid(row)) return nullptr;
  const Integer slot = Geometry[row].Model1;
  return Models.Valid(slot) ? &Models[slot] : nullptr;
}
// The tool must keep the scene's depth outside its own rectangle, so it clears just that one.
void EngineClearDepth(const GUIViewRect& view) { ClearZBufferRect(view.X, view.Y, view.Width, view.Height); }
void EngineBeginHandles(const D3DMATRIX& view, Integer materialRow, Integer textureRow) {
  // Source colour / inverse source colour serve the ghosts once blending is switched on for them.
  SetRenderStates(view, 3, 4, false, false, ColorARGBValue{0}, MakeVector(0, 0, 0), false, false, true, false, 1, 3,
                  3, true, true, true, 4, false, ColorARGBValue{0}, 0);
  if (const Model* model = RowModel(materialRow)) SetMaterial(model->Material);
  SetDeviceTexture(Geometry.Valid(textureRow) ? Geometry[textureRow].Texture1 : Integer{0});
}
void EngineDrawLines(const D3DMATRIX& world, const D3DVECTOR* points, Long count) {
  const ColorARGBValue grey = ColorARGB(0.5f, 0.5f, 0.5f, 0);
  LVertexList fan = NewVertexList<D3DLVERTEX>();
  for (Long i = 0; i < count; ++i) {
    fan.back() = MakeLVertex(points[i], grey, 0, 0);
    fan.emplace_back();
  }
  SetWorldTransform(world);
  SetRenderState(RenderStateId::CullMode, 1);
  SetRenderState(RenderStateId::FillMode, 2);
  DrawLVertices(fan, VertexUpper(fan), 6, 0);
}
void EngineDrawHandle(Integer row, const D3DMATRIX& world, Single r, Single g, Single b, bool ghost) {
  // Lit and solid from here on, whether or not the lines were drawn before.
  SetRenderState(RenderStateId::Lighting, 1);
  SetRenderState(RenderStateId::FillMode, 3);
  SetRenderState(RenderStateId::AlphaBlend, ghost);
  SetRenderState(RenderStateId::Ambient, ColorARGB(r, g, b, 1).value);
  SetWorldTransform(world);
  Model* model = RowModel(row);
  if (model == nullptr || model->Objects.Empty()) return;
  ModelObject& mesh = model->Objects[1];
  DrawVertices(mesh, static_cast<Long>(mesh.Vertices.size()), 4, 0);
}
void EngineEndHandles() {
  SetRenderState(RenderStateId::CullMode, 3);
  SetRenderState(RenderStateId::NormalizeNormals, 0);
  SetRenderState(RenderStateId::AlphaBlend, 0);
}

const ManipulatorDrawDevice kEngineDevice = {EngineGetViewport, EngineSetViewport, EngineClearDepth, EngineBeginHandles,
                                             EngineDrawLines,   EngineDrawHandle,  EngineEndHandles};

// The handle's orientation, then the tool's frame, standing at the handle's world position.
D3DMATRIX HandleMatrix(const D3DMATRIX& orientation, const D3DVECTOR& local) {
  D3DMATRIX m = MatrixMultiply(orientation, ManipulatorWorld);
  const D3DVECTOR at = VecTransform(local, ManipulatorWorld);
  m.m[3][0] = at.x;
  m.m[3][1] = at.y;
  m.m[3][2] = at.z;
  return m;
}
}  // namespace

ManipulatorDrawDevice ManipulatorDraw = kEngineDevice;

void UseEngineManipulatorDevice() { ManipulatorDraw = kEngineDevice; }

void DrawManipulator(Single Scale, bool ShowCentre, bool ShowLines, bool ObjectOrder) {
  const GUIManipulator& m = Manipulator;
  if (!IsTrue(m.Active)) return;
  const GUIViewRect saved = ManipulatorDraw.GetViewport();
  ManipulatorDraw.SetViewport(m.View);
  ManipulatorDraw.ClearDepth(m.View);

  const D3DVECTOR& r = m.Rotation;
  const D3DVECTOR& p = m.Position;
  ManipulatorWorld = ObjectOrder ? BuildObjectMatrix(Scale, Scale, Scale, r.x, r.y, r.z, p.x, p.y, p.z)
                                 : BuildWorldMatrix(Scale, Scale, Scale, r.x, r.y, r.z, p.x, p.y, p.z, 0, 0, 0);
  ManipulatorDraw.BeginHandles(ManipulatorView, GeomGUI3DHandle, GeomGUINull);

  const D3DVECTOR zEnd = MakeVector(0, 0, -m.Scale.z), xEnd = MakeVector(m.Scale.x, 0, 0),
                  yEnd = MakeVector(0, m.Scale.y, 0), centre = MakeVector(0, 0, 0);
  if (ShowLines) {
    const D3DVECTOR fan[6] = {centre, zEnd, centre, xEnd, centre, yEnd};
    ManipulatorDraw.DrawLines(ManipulatorWorld, fan, 6);
  }
  if (ShowCentre) ManipulatorDraw.DrawHandle(static_cast<Integer>(GeomGUI3DHandle + 1), ManipulatorWorld, 0.3f, 0.3f, 0, false);

  struct AxisHandle {
    D3DMATRIX orientation;
    D3DVECTOR local;
    Single code;
    Single r, g, b;
  };
  const AxisHandle handles[] = {
      {RotateMatrixX(IdentityMatrix(), 90), zEnd, m.EventCodes.z, 0, 0, 0.3f},
      {RotateMatrixZ(IdentityMatrix(), 90), xEnd, m.EventCodes.x, 0.3f, 0, 0},
      {IdentityMatrix(), yEnd, m.EventCodes.y, 0, 0.3f, 0},
  };
  const Integer mesh = static_cast<Integer>(GeomGUI3DHandle + m.Mode);
  for (const AxisHandle& h : handles) {
    const bool ghost = !(h.code > 0);
    const D3DMATRIX world = HandleMatrix(h.orientation, h.local);
    if (ghost)
      ManipulatorDraw.DrawHandle(mesh, world, 0, 0, 0, true);
    else
      ManipulatorDraw.DrawHandle(mesh, world, h.r, h.g, h.b, false);
  }

  ManipulatorDraw.SetViewport(saved);
  ManipulatorDraw.EndHandles();
}
