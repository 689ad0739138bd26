// The device state of the 3D passes.
#include "engine/render3d.h"

#include "platform/gl3d.h"

namespace {
D3DMATRIX ViewTransform;
}  // namespace

void SetViewTransform(const D3DMATRIX& view) { ViewTransform = view; }

void ReleaseModelBuffers(Model& model) {
  for (Long i = 0; i <= model.Objects.Upper(); ++i) {
    ModelObject& part = model.Objects[i];
    if (part.Buffer != 0) DeleteVertexBuffer(part.Buffer);
    part.Buffer = 0;
  }
}
