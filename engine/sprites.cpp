// DrawSprite: one textured, tinted, optionally turned screen quad with one of six blend presets;
// every element of the GUI is drawn with it.
#include <cmath>

#include "engine/display_needs.h"
#include "engine/graphics.h"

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

D3DTLVERTEX MakeScreenVertex(Single x, Single y, ColorARGBValue colour, Single tu, Single tv) {
  return D3DTLVERTEX{x, y, 0, 1, colour.value, 0xFFFFFFFFu, tu, tv};
}

}  // namespace

void DrawSprite(Integer x, Integer y, Integer width, Integer height, Integer texture, Single tu0, Single tv0,
                Single tu1, Single tv1, Integer blendMode, Single a, Single r, Single g, Single b, Single rotation) {
  // The unit quad's corners scaled to half the size and, when turned, rotated by -rotation about
  // Z, which turns a positive rotation clockwise on the screen.
  Single halfWidth = static_cast<Single>(width / 2.0), halfHeight = static_cast<Single>(height / 2.0);
  double c = 1, s = 0;
  if (rotation != 0) {
    Single radians = -rotation * 0.017453292f;
    c = std::cos(double(radians));
    s = std::sin(double(radians));
  }
  Single cornerX[4], cornerY[4];
  for (int row = 0; row < 4; ++row) {
    double px = double(QuadCorners.m[row][0]) * halfWidth, py = double(QuadCorners.m[row][1]) * halfHeight;
    cornerX[row] = static_cast<Single>(px * c + py * s);
    cornerY[row] = static_cast<Single>(-px * s + py * c);
  }
  Single centreX = static_cast<Single>(RoundLong(x + width / 2.0));
  Single centreY = static_cast<Single>(RoundLong(y + height / 2.0));
  ColorARGBValue colour = ColorARGB(r, g, b, a);
  // A strip with the texture upright: rows 2, 1, 4, 3 are bottom left, top left, bottom right, top right.
  const D3DTLVERTEX verts[4] = {
      MakeScreenVertex(centreX + cornerX[1], centreY + cornerY[1], colour, tu0, tv1),
      MakeScreenVertex(centreX + cornerX[0], centreY + cornerY[0], colour, tu0, tv0),
      MakeScreenVertex(centreX + cornerX[3], centreY + cornerY[3], colour, tu1, tv1),
      MakeScreenVertex(centreX + cornerX[2], centreY + cornerY[2], colour, tu1, tv0),
  };
  if (blendMode >= 0 && blendMode <= 5) {
    const BlendPreset& preset = kBlendPresets[blendMode];
    D3DMATRIX identity;
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1;
    SetRenderStates(identity, preset.source, preset.dest, preset.alphaBlend, preset.colourKey, ColorARGBValue{0},
                    D3DVECTOR{0, 0, 0}, false, false, false, false, 1.0f, 3, 1, false, false, false, 4, false,
                    ColorARGBValue{0}, 0.004f);
  }
  if (texture != 0) SetDeviceTexture(texture);
  DrawTLVertices(verts, 4, 5, 0);
}
