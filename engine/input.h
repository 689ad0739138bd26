// Keyboard and mouse in DirectInput key codes and relative mouse counts.
// (Interface grows with the input module; the core needs these.)
#pragma once

#include "core/types.h"

extern Integer CursorImage;  // the cursor picture drawn this frame
extern Integer CursorMode;   // world-click mode of the game screens: 0 select, 1 target, 2 shield arc

bool InitInput();            // writes "DILog.txt"; false after its failure report
void ShutdownInput();
void ReadMouse();
void ReadKeyboard();
