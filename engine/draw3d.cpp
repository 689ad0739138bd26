// The transforms, material and draw calls of the 3D passes. A draw call hands one whole vertex
// list to the device with the shadow state; model parts are uploaded to a buffer object once, at
// their first draw, and drawn from it ever after (models never change; the grids are rebuilt
// as new parts, which drop their old buffers).
#include <algorithm>

#include "engine/renderstate.h"

namespace {
// False for a range outside the list (nothing is drawn then).
bool InRange(size_t size, Long count, Integer first) {
  return first >= 0 && count >= 0 && static_cast<size_t>(first) + static_cast<size_t>(count) <= size;
}
}  // namespace

void SetWorldTransform(const D3DMATRIX& world) { RenderState.World = world; }
void SetViewTransform(const D3DMATRIX& view) { RenderState.View = view; }
void SetMaterial(const D3DMATERIAL7& material) { RenderState.Material = material; }

void DrawVertices(const std::vector<D3DVERTEX>& verts, Long count, Long primitiveType, Integer first) {
  if (!InRange(verts.size(), count, first)) return;
  DrawWorldVertices(RenderState, WorldVertexKind::Model, verts.data(), 0, first, count, primitiveType);
}

void DrawVertices(ModelObject& part, Long count, Long primitiveType, Integer first) {
  if (!InRange(part.Vertices.size(), count, first) || part.Vertices.empty()) return;
  if (!IsVertexBufferAlive(part.Buffer))
    part.Buffer = CreateVertexBuffer(part.Vertices.data(), part.Vertices.size() * sizeof(D3DVERTEX));
  if (IsVertexBufferAlive(part.Buffer))
    DrawWorldVertices(RenderState, WorldVertexKind::Model, nullptr, part.Buffer.id, first, count, primitiveType);
}

void DrawLVertices(const std::vector<D3DLVERTEX>& verts, Long count, Long primitiveType, Integer first) {
  if (!InRange(verts.size(), count, first)) return;
  DrawWorldVertices(RenderState, WorldVertexKind::Lit, verts.data(), 0, first, count, primitiveType);
}
