// The backdrop's two passes and what their drawing procedures share: the pass set-up, the row
// textures and the row models.
//
// The far pass draws with projections that reach far (planets 2560, everything else 51200) and
// the near pass with the battle's (512); the frame renderer clears the depth buffer between them,
// so nothing of the far pass ever hides the near one. Each pass first takes the current view as
// its CullMatrix, against which its objects are tested before any vertex is built.
#include "backdrop/draw_internal.h"

#include "engine/camera.h"
#include "engine/graphics.h"

void SetBackdropPass(const D3DMATRIX& view, Long srcBlend, Long destBlend, const BackdropPass& pass) {
  SetRenderStates(view, srcBlend, destBlend, pass.blending, false, pass.ambient, pass.lightPoint, true, pass.lighting,
                  pass.lightsNear, pass.specular, 1.0f, 3, pass.cull, pass.normalize, pass.zEnable, pass.zWrite, 4,
                  false, ColorARGBValue{}, 0.004f);
}

void SetRowTexture(Long row) { SetDeviceTexture(Geometry.Valid(row) ? Geometry[row].Texture1 : 0); }

Model* RowModel(Long row, bool fine) {
  if (!Geometry.Valid(row)) return nullptr;
  const Integer slot = fine ? Geometry[row].Model2 : Geometry[row].Model1;
  if (!Models.Valid(slot) || Models[slot].Objects.Upper() < 1) return nullptr;
  return &Models[slot];
}

void DrawRowModel(Model& model, const D3DMATRIX& world) {
  WorldMatrix = world;
  SetWorldTransform(world);
  SetMaterial(model.Material);
  ModelObject& part = model.Objects[1];
  DrawVertices(part, static_cast<Long>(part.Vertices.size()), kTriangleList, 0);
}

void DrawFarTerrain(Integer x1, Integer y1, Integer x2, Integer y2) {
  CullMatrix = ViewMatrix;
  SetViewport(x1, y1, x2, y2);
  SetProjection(0.01f, 2560, 45, 1.0f, false);
  DrawPlanets();
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  DrawAsteroids();
  DrawNebulae();
  SetProjection(0.01f, 51200, 45, 1.0f, false);
  DrawBlackHoles();
  DrawStars();
}

void DrawNearTerrain(Integer x1, Integer y1, Integer x2, Integer y2) {
  CullMatrix = ViewMatrix;
  SetViewport(x1, y1, x2, y2);
  SetProjection(0.01f, 512, 45, 1.0f, false);
  DrawJumpPoints();
  DrawComets();
  DrawDebris();
}
