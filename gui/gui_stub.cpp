// Placeholder until the GUI toolkit lands: remove when gui/*.cpp provide these.
#include "gui/gui.h"

void InitGUI() {}
void RestoreWindowSurfaces() {}
