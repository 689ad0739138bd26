// The one-module panel of the centre panel.
#include "hud/panel.h"

void DrawModulePanel(TLVertexList&) {}
