// Shared between the display's own files only: the start-up log and the failure under way.
#pragma once

#include <string>

#include "core/log.h"
#include "core/types.h"

extern StartupLog DDLog;       // "Logs/DDlog.txt", open during InitGraphics
extern Long GraphicsFailure;   // the error number of the failing step

// Writes GraphicsStep followed by result to the start-up log.
void WriteGraphicsStep(const std::string& result);
// True when the failure seam makes the step under way (GraphicsStep) fail; sets GraphicsFailure.
bool GraphicsStepInjectedFailure();
