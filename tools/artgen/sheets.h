// Every picture the art generator writes, one procedure each. Sheets keep their cells where the
// game's sprite tables look for them; the layouts are listed in sheets.cpp.
#pragma once

#include "canvas.h"

Canvas DrawBaseBlack();
Canvas DrawCursors();
Canvas DrawMenuSheet();       // frames (tall), buttons, check, option and slider cells
Canvas DrawFrameSheet();      // frames (wide), combo boxes, list rows and hot rows
Canvas DrawNullTexture();
Canvas DrawIconSheet();       // the basic icon sheet
Canvas DrawCommandSheet();    // command, module and upgrade icons
Canvas DrawMedalSheet();      // 16 ranks, 4 x 4
Canvas DrawInterfaceSheet();  // markers and HUD icons
Canvas DrawOverlaySheet();    // slot overlays: upgrade badge, bar texel, missing-arc warning
Canvas DrawLogoSheet();
Canvas DrawTitlePicture();
Canvas DrawMissionSheet();
Canvas DrawEmblemSheet();
Canvas DrawProgramIcon();
Canvas DrawFarewellPicture();
