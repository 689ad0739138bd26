// Stand-ins for two values the GUI input reads from modules not in place yet: the display's fade
// state and the settings' drag factor of the 3D handles. Delete this file and its _stub.cpp when
// the display (Gamma) and the settings (MenuScroll) provide them.
#pragma once

#include "core/types.h"

struct GammaState {
  VBool FadeFinished = kFalse;  // true only in the frame a fade to or from black completes
};
extern GammaState Gamma;

extern Single MenuScroll;  // factor on every manipulator drag step
