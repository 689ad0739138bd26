// Stand-in for the one setting the GUI input reads from a module not in place yet: the drag
// factor of the 3D handles. Delete this file and its _stub.cpp when the settings provide
// MenuScroll (core/settings.h).
#pragma once

#include "core/types.h"

extern Single MenuScroll;  // factor on every manipulator drag step
