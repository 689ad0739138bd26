// What the selection and popup panels share besides hud/panel.h (internal to hud/): the turning
// module of a slot in the preview, and the effect sprites of the ordnance look with the seam that
// lets tests see them.
#pragma once

#include <functional>

#include "core/tech.h"
#include "core/types.h"

// The extent a module's preview is normalised by: the ScaleX of its base model, half as large
// again for a module with a head (AuxModel) when shrinkEveryHead is set or its id lies below the
// science family. A model of no extent counts as 1, so no scale is infinite.
Single PanelModuleExtent(const TechCommon& tech, bool shrinkEveryHead);
// Draws the module turning once per ScreenClock cycle into the current viewport, lowered by 0.3 of
// its extent and scaled to 1.2 / extent, with a glow drawn anew (0.65 .. 0.85) at every call.
void DrawTurningModule(const TechCommon& tech, Single extent);

// One effect sprite of a panel, as the panel hands it to AddEffectSprite.
struct PanelSpriteCall {
  D3DVECTOR Pos;
  Integer Gfx = 0, Hue = 0;
  D3DVECTOR Size;
  Single Phase = 0;
  D3DVECTOR Axis, Stretch;
  Single Saturation = 0, Value = 0;
  Integer OwnerKind = 0, OwnerIndex = 0;
};
// Tests: every panel sprite is reported here (then added) while a recorder is set.
void SetPanelSpriteRecorder(std::function<void(const PanelSpriteCall&)> recorder);  // nullptr stops
