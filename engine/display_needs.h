// What the display needs of other modules: the settings and the texture list (data tables) and
// the scene's lights (the backdrop defines them: backdrop/backdrop.h).
#pragma once

#include <string>

#include "core/types.h"

#include "core/settings.h"  // BPP, Buffers, FilterMode, FlipMode, DitherEnable, gammas, TextureFiles

// Scene lights.
void EnableLightsNear(const D3DVECTOR& point);
void DisableAllLights();
void ReapplySceneLights();  // SetLight for every scene light 1 .. n at its own index
