// The transforms, material and draw calls of the 3D passes. A draw call hands one whole vertex
// list to the device with the shadow state; model parts are uploaded once, at their first draw,
// as their distinct vertices and an index per vertex, and drawn from there ever after (models
// never change; the grids are rebuilt as new parts, which drop their old buffers).
#include <algorithm>

#include "engine/graphics_internal.h"
#include "engine/renderstate.h"

namespace {
// False for no vertices or a range outside the list (nothing is drawn then).
bool InRange(size_t size, Long count, Integer first) {
  return first >= 0 && count > 0 && static_cast<size_t>(first) + static_cast<size_t>(count) <= size;
}
}  // namespace

void SetWorldTransform(const D3DMATRIX& world) {
  RenderState.World = world;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::World, 0);
}

void SetViewTransform(const D3DMATRIX& view) {
  RenderState.View = view;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::View, 0);
}

void SetMaterial(const D3DMATERIAL7& material) {
  RenderState.Material = material;
  if (Draw3DRecorder) RecordDeviceState(RenderStateId::Material, 0);
}

void DrawVertices(const std::vector<D3DVERTEX>& verts, Long count, Long primitiveType, Integer first) {
  if (!InRange(verts.size(), count, first)) return;
  if (Draw3DRecorder) RecordDeviceDraw(verts.data(), count, primitiveType, first);
  DrawWorldVertices(RenderState, WorldVertexKind::Model, verts.data(), first, count, primitiveType);
}

void DrawVertices(ModelObject& part, Long count, Long primitiveType, Integer first) {
  if (!InRange(part.Vertices.size(), count, first)) return;
  if (Draw3DRecorder) RecordDeviceDraw(part.Vertices.data(), count, primitiveType, first);
  // Without a display there is no buffer, and nothing to draw into.
  if (!IsVertexBufferAlive(part.Buffer)) part.Buffer = CreateModelBuffer(part.Vertices.data(), part.Vertices.size());
  DrawModelBuffer(RenderState, part.Buffer, first, count, primitiveType);
}

void DrawLVertices(const std::vector<D3DLVERTEX>& verts, Long count, Long primitiveType, Integer first) {
  if (!InRange(verts.size(), count, first)) return;
  if (Draw3DRecorder) RecordDeviceDraw(verts.data(), count, primitiveType, first);
  DrawWorldVertices(RenderState, WorldVertexKind::Lit, verts.data(), first, count, primitiveType);
}
