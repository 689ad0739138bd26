// The four sprite batches: emptied at the start of a frame, drawn together once near its end.
// The solids (which write depth) go first, then the darkening smoke, then the additive glows, so
// that every translucent quad is tested against the solids of the same frame.
#include "core/gamedata.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/renderstate.h"

LVertexList SpriteBatch0 = NewVertexList<D3DLVERTEX>();
LVertexList SpriteBatch1 = NewVertexList<D3DLVERTEX>();
LVertexList SpriteBatch2 = NewVertexList<D3DLVERTEX>();
LVertexList SpriteBatch3 = NewVertexList<D3DLVERTEX>();

namespace {

// Blend factors: 1 zero, 2 one, 3 source colour, 4 inverse source colour, 5 source alpha,
// 6 inverse source alpha. Cull 1 none, 3 counter-clockwise.
struct BatchStyle {
  Long srcBlend, destBlend;
  bool zWrite, colourKey;
  Long cull;
};
constexpr BatchStyle kBatchStyles[4] = {
    {3, 2, false, false, 1},  // 0: additive glow
    {1, 4, false, false, 3},  // 1: darkening smoke
    {5, 6, true, true, 1},    // 2: solid alpha-blended objects
    {3, 2, false, false, 1},  // 3: additive glow
};

// The effect sheet k (0 .. 2): the first texture of the row GeomEffectsSpecial + k.
Integer SheetTexture(Integer k) {
  const Long row = Long(GeomEffectsSpecial) + k;
  return GeomEffectsSpecial > 0 && Geometry.Valid(row) ? Geometry[row].Texture1 : 0;
}

bool SameStyle(const BatchStyle& a, const BatchStyle& b) {
  return a.srcBlend == b.srcBlend && a.destBlend == b.destBlend && a.zWrite == b.zWrite &&
         a.colourKey == b.colourKey && a.cull == b.cull;
}

// applied: the style the device holds from the flush's last draw (nullptr before the first); the
// two glow batches share theirs, so the second sets no state again.
void DrawBatch(Integer batch, const LVertexList& verts, const BatchStyle*& applied) {
  const BatchStyle& s = kBatchStyles[batch];
  if (!applied || !SameStyle(*applied, s))
    SetRenderStates(LastViewMatrix, s.srcBlend, s.destBlend, true, s.colourKey, ColorARGBValue{0xFFFFFFFFu}, D3DVECTOR{},
                    false, false, false, false, 1.0f, 3, s.cull, false, true, s.zWrite, 4, false, ColorARGBValue{},
                    0.004f);
  applied = &s;
  DrawLVertices(verts, VertexUpper(verts), 4, 0);
}

}  // namespace

void ClearSpriteBatches() {
  ClearVertexList(SpriteBatch0);
  ClearVertexList(SpriteBatch1);
  ClearVertexList(SpriteBatch2);
  ClearVertexList(SpriteBatch3);
}

void FlushSpriteBatches() {
  const bool solids = VertexUpper(SpriteBatch2) > 0, smoke = VertexUpper(SpriteBatch1) > 0;
  const BatchStyle* applied = nullptr;
  if (solids || smoke) {
    SetDeviceTexture(SheetTexture(1));
    if (solids) DrawBatch(2, SpriteBatch2, applied);
    if (smoke) DrawBatch(1, SpriteBatch1, applied);
  }
  if (VertexUpper(SpriteBatch0) > 0) {
    SetDeviceTexture(SheetTexture(0));
    DrawBatch(0, SpriteBatch0, applied);
  }
  if (VertexUpper(SpriteBatch3) > 0) {
    SetDeviceTexture(SheetTexture(2));
    DrawBatch(3, SpriteBatch3, applied);
  }
}
