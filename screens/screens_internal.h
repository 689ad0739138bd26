// What the screens' own files share: the builders' prologue, the fade gate, the renderer's
// per-screen cases and the backdrop pass, and the screens' calls into the battle modules.
#pragma once

#include "core/types.h"

// ---- Builders --------------------------------------------------------------------------------

// The prologue every builder performs first: ResetScreen(clearGame), both screen clocks 0,
// SimulationHalted, Screen = screen and CursorMode 0. The builder then sets its own globals.
void BeginScreen(bool clearGame, Integer screen, bool halted);
// Restarts the frame clock, so that the time a builder spent is not counted as a frame.
void RestartFrameTimer();
// The first texture of asset row row, 0 (untextured) when the table has no such row.
Integer RowTexture(Integer row);

// ---- Commands --------------------------------------------------------------------------------

// The fade gate of the codes that change the screen only in the dark. While the screen is not
// black it parks code (replacing any parked command), starts the fade to black and returns false;
// at brightness 0 it clears the parked command and returns true: the action runs now.
bool PassFadeGate(Integer code);

// ---- Renderer cases ----------------------------------------------------------------------------

void DrawTitleFrame();     // Screen -1: the title timer and the title picture
void DrawMainMenuFrame();  // Screen 0: backdrop, logo, the four text lines, GUI

// The menus' backdrop pass: the slow camera turn (skipped while the simulation is halted, and
// with respectUserControl also while the mouse controls the camera), the camera set, then the
// backdrop layers.
void DrawMenuBackdrop(bool respectUserControl);

// ---- Main menu -------------------------------------------------------------------------------

// The recover icon: button 120 at (20, 683), offered only while the recovery pointer is sound.
void AddRecoverIcon();
// The credit lines under the menu (texts of this game's own).
extern const char* const kCreditLines[2];

// ---- Calls into the battle modules ------------------------------------------------------------
//
// Every call of the screens into a battle module that the menus need goes through these, in
// screens/battle_calls.cpp, so the pieces still to come join in one file.

// The backdrop layers in the full-screen viewport: sprite batches emptied, skybox and far
// terrain, the Z-buffer cleared, near terrain, station, enemy ships and effects.
void DrawBackdropLayers();
// The backdrop battle: the mission state reset for sector 0 with the station at stationPos.
void StartBackdropBattle(const D3DVECTOR& stationPos, Integer difficulty, Single rotation);
// The display station: its modules and upgrades, and its shield sectors by hand.
void BuildDisplayStation();
// True when the recovery pointer and the snapshot it names can be restored.
bool RecoveryPointerAccepted();
