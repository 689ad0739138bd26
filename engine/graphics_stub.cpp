// Placeholder until the display module lands: remove when engine/graphics*.cpp provide these.
#include "engine/graphics.h"

VBool GraphicsReady = kFalse;
VBool DisplayLost = kFalse;

bool InitGraphics(bool) { GraphicsReady = kTrue; return true; }
bool RestartGraphics() { return true; }
void ShutdownGraphics() {}
bool IsDisplayOk() { return true; }
void DefineSurface(Integer, const std::string&, Long, Long) {}
void ClearScreen(Long, Single, Long) {}
void FlipDisplay() {}
