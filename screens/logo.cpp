// The game's logo over the world: large on the main menu, small in the upper left corner of
// screens 1 to 5 (the menu title overlay). Both are the same two passes: a black shadow two pixels
// lower and further right, blended by its alpha, then the white logo, opaque and colour keyed.
//
// The logo sheet holds the left half of the logo in its upper half and the right half in its
// lower half; the two halves overlap where their quads do, and the key lets both show there.
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/renderstate.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Single kShadowOffset = 2;

void AddHalves(TLVertexList& list, const D3DVECTOR& left, const D3DVECTOR& right, const D3DVECTOR& half,
               Single offset, ColorARGBValue colour) {
  list = NewVertexList<D3DTLVERTEX>();
  AddScreenQuad(list, QuadCorners, D3DVECTOR{left.x + offset, left.y + offset, 0}, half, colour, 0, 0, 1, 0.5f);
  AddScreenQuad(list, QuadCorners, D3DVECTOR{right.x + offset, right.y + offset, 0}, half, colour, 0, 0.5f, 1, 1);
}

// The small logo: halves of 240 x 80 centred 200 pixels apart; built at the first overlay.
LogoQuads TitleOverlay;
}  // namespace

void BuildLogoQuads(LogoQuads& quads, const D3DVECTOR& leftCentre, const D3DVECTOR& rightCentre,
                    const D3DVECTOR& halfSize) {
  AddHalves(quads.Shadow, leftCentre, rightCentre, halfSize, kShadowOffset, ColorHSV(-1, 1, 0, 0.8f));
  AddHalves(quads.Logo, leftCentre, rightCentre, halfSize, 0, ColorHSV(-1, 1, 1, 1));
}

void DrawLogoQuads(const LogoQuads& quads) {
  const Integer texture = RowTexture(GeomGUIMenu + 2);
  const ColorARGBValue white = ColorARGB(1, 1, 1, 1);
  SetRenderStates(LastViewMatrix, 5, 6, true, true, white, D3DVECTOR{}, false, false, false, false, 0.1f, 3, 1, false,
                  false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(texture);
  DrawTLVertices(quads.Shadow, VertexUpper(quads.Shadow), 4, 0);
  SetRenderStates(LastViewMatrix, 2, 1, false, true, white, D3DVECTOR{}, false, false, false, false, 1.0f, 3, 1, false,
                  false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(texture);
  DrawTLVertices(quads.Logo, VertexUpper(quads.Logo), 4, 0);
}

void DrawMenuTitleOverlay() {
  if (TitleOverlay.Logo.size() <= 1)
    BuildLogoQuads(TitleOverlay, D3DVECTOR{200, 100, 0}, D3DVECTOR{400, 100, 0}, D3DVECTOR{120, 40, 0});
  DrawLogoQuads(TitleOverlay);
}
