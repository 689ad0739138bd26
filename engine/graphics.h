// The display: graphics start-up and shutdown, the surface table, 2D drawing, frame set-up,
// gamma and fades. (Interface grows with the display module; the core needs these.)
#pragma once

#include <string>

#include "core/types.h"

extern VBool GraphicsReady;  // set by the first successful InitGraphics, never cleared
extern VBool DisplayLost;    // set and cleared by the frame renderers while the display is lost

bool InitGraphics(bool fullStartup);  // writes "DDlog.txt"; false after its failure report
bool RestartGraphics();
void ShutdownGraphics();
bool IsDisplayOk();                   // false while the window is minimised or hidden

// Registers a fixed surface-table slot to be loaded from Graphics/<name>.bmp at start-up.
void DefineSurface(Integer slot, const std::string& name, Long width, Long height);

void ClearScreen(Long colour, Single z, Long stencil);
void FlipDisplay();                   // presents the frame into the window
