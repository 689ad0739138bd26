// DrawSprite: one textured, tinted, optionally turned screen quad with one of six blend presets;
// every element of the GUI is drawn with it.
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/vertices.h"

namespace {

struct BlendPreset {
  Long source, dest;
  bool alphaBlend, colourKey;
};
// 0 opaque keyed, 1 translucent keyed, 2 additive by its own colour, 3 additive, 4 screen, 5 darken.
constexpr BlendPreset kBlendPresets[6] = {
    {5, 6, false, true}, {5, 6, true, true}, {3, 2, true, false},
    {2, 2, true, false}, {2, 4, true, false}, {1, 4, true, false},
};

}  // namespace

void SetSpriteRenderStates(Integer blendMode) {
  if (blendMode < 0 || blendMode > 5) return;
  const BlendPreset& preset = kBlendPresets[blendMode];
  SetRenderStates(IdentityMatrix(), preset.source, preset.dest, preset.alphaBlend, preset.colourKey, ColorARGBValue{0},
                  D3DVECTOR{0, 0, 0}, false, false, false, false, 1.0f, 3, 1, false, false, false, 4, false,
                  ColorARGBValue{0}, 0.004f);
}

void DrawSprite(Integer x, Integer y, Integer width, Integer height, Integer texture, Single tu0, Single tv0,
                Single tu1, Single tv1, Integer blendMode, Single a, Single r, Single g, Single b, Single rotation) {
  // The unit quad's corners scaled to half the size and, when turned, rotated by -rotation about
  // Z, which turns a positive rotation clockwise on the screen.
  D3DMATRIX corners = MatrixMultiply(QuadCorners, ScaleMatrix(static_cast<Single>(width / 2.0),
                                                              static_cast<Single>(height / 2.0), 1));
  if (rotation != 0) corners = RotateMatrixZ(corners, -rotation);
  Single centreX = static_cast<Single>(RoundLong(x + width / 2.0));
  Single centreY = static_cast<Single>(RoundLong(y + height / 2.0));
  ColorARGBValue colour = ColorARGB(r, g, b, a);
  auto corner = [&](int row, Single tu, Single tv) {
    return MakeTLVertex(D3DVECTOR{centreX + corners.m[row][0], centreY + corners.m[row][1], 0}, colour, tu, tv);
  };
  // A strip with the texture upright: rows 2, 1, 4, 3 are bottom left, top left, bottom right, top right.
  const D3DTLVERTEX verts[4] = {corner(1, tu0, tv1), corner(0, tu0, tv0), corner(3, tu1, tv1), corner(2, tu1, tv0)};
  SetSpriteRenderStates(blendMode);
  if (texture != 0) SetDeviceTexture(texture);
  DrawTLVertices(verts, 4, 5, 0);
}
