// Placeholder until the input module lands: remove when engine/input*.cpp provide these.
#include "engine/input.h"

Integer CursorImage = 1;
Integer CursorMode = 0;

bool InitInput() { return true; }
void ShutdownInput() {}
void ReadMouse() {}
void ReadKeyboard() {}
