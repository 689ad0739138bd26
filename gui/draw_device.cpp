// The draw device: the one place where the toolkit meets the engine's surfaces, sprites and
// text. GUIDraw holds the engine's procedures; tests put a recorder in their place.
#include <vector>

#include "engine/graphics.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "gui/gui.h"

namespace {
void EngineText(Integer Surface, Integer X, Integer Y, const std::string& Text, Integer Font, Integer Size,
                SurfaceColor Colour, Integer Shadow) {
  ::DrawText2D(Surface, X, Y, Text, Font, Size, Colour, Shadow != 0);
}

void EngineBlit(Integer Dest, Integer X, Integer Y, Integer Src, Integer SrcX, Integer SrcY, Integer Width,
                Integer Height, Integer Transparent) {
  ::BlitSurface(Dest, X, Y, Src, SrcX, SrcY, Width, Height, Transparent != 0);
}

void EngineLoad(Integer Slot, const std::string& Name, Long Width, Long Height) {
  ::LoadSurface(Slot, Name, ClampToInteger(Width), ClampToInteger(Height));
}

// The value bar's vertices live on between frames, so drawing a bar allocates nothing.
std::vector<D3DTLVERTEX> BarVertices;

// The slider's value bar: the sprite pass's render state, its texture, one triangle list.
void EngineBar(Integer Mode, Integer Texture, const GUIScreenVertex* Vertices, Long Count) {
  SetSpriteRenderStates(Mode);
  if (Texture != 0) SetDeviceTexture(Texture);
  BarVertices.clear();
  for (Long i = 0; i < Count; ++i) {
    const GUIScreenVertex& v = Vertices[i];
    BarVertices.push_back(MakeTLVertex(D3DVECTOR{v.X, v.Y, v.Z}, v.Colour, v.U, v.V));
  }
  if (!BarVertices.empty()) ::DrawTLVertices(BarVertices.data(), Count, 4, 0);
}

const GUIDrawDevice kEngineDevice = {::DrawSprite,     EngineText,     ::DrawBox2D,   ::DrawRoundedBox2D,
                                     EngineBlit,       EngineLoad,     ::ReleaseSurface, ::SetViewport,
                                     EngineBar};
}  // namespace

GUIDrawDevice GUIDraw = kEngineDevice;

void UseEngineDrawDevice() { GUIDraw = kEngineDevice; }
