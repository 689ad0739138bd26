// The draw device: the one place where the toolkit meets the engine's surfaces, sprites and
// text. GUIDraw holds the engine's procedures; tests put a recorder in their place.
#include "gui/gui.h"

namespace {
// Until the display's 2D drawing is in place the device draws nothing.
void NoSprite(Integer, Integer, Integer, Integer, Integer, Single, Single, Single, Single, Integer, Single, Single,
              Single, Single, Single) {}
void NoText(Integer, Integer, Integer, const std::string&, Integer, Integer, SurfaceColor, Integer) {}
void NoBox(Integer, Integer, Integer, Integer, Integer, SurfaceColor, SurfaceColor, Integer, Integer) {}
void NoRoundedBox(Integer, Integer, Integer, Integer, Integer, Integer, Integer, SurfaceColor, SurfaceColor, Integer,
                  Integer) {}
void NoBlit(Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer, Integer) {}
void NoLoad(Integer, const std::string&, Long, Long) {}
void NoRelease(Integer) {}
void NoViewport(Integer, Integer, Integer, Integer) {}
void NoBar(Integer, Integer, const GUIScreenVertex*, Long) {}

const GUIDrawDevice kEngineDevice = {NoSprite, NoText, NoBox, NoRoundedBox, NoBlit, NoLoad, NoRelease, NoViewport, NoBar};
}  // namespace

GUIDrawDevice GUIDraw = kEngineDevice;

void UseEngineDrawDevice() { GUIDraw = kEngineDevice; }
