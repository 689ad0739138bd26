// What the display needs of modules that are built elsewhere and have not landed yet: the
// settings and the texture list (data tables) and the scene's lights (backdrop). Until those
// modules land, engine/settings_standin_display.cpp and engine/display_needs_standin.cpp define
// these; each line then gives way to the owning module's header.
#pragma once

#include <string>

#include "core/types.h"

// Settings (values from the settings file).
extern Long BPP;             // colour depth 16, 24 or 32; set to 16 when the display refuses it
extern Integer Buffers;      // back buffers of the flipping chain (no effect on the GL frame)
extern Integer FilterMode;   // texture filtering 1 point, 2 linear, 3 anisotropic
extern Integer FlipMode;     // flags of every flip; 8 (no vertical sync) presents at once
extern VBool DitherEnable;
extern Single GammaRed, GammaGreen, GammaBlue;
// The texture list of the asset table (GameData.TextureFiles), used from index 1.
List<std::string>& TextureFileNames();

// Scene lights.
void EnableLightsNear(const D3DVECTOR& point);
void DisableAllLights();
void ReapplySceneLights();  // SetLight for every scene light 1 .. n at its own index
