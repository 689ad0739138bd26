// The screens: the screen state, the simulation switch, the per-frame input, the command
// dispatcher and the frame renderer.
// (Stand-in until the screens land: it knows the title screen, the quit command, a closed window
// and the renderer's lost-display protocol.)
#pragma once

#include "core/types.h"

// The screen shown: -1 title, 0 main menu, 1 options, 2 mission select, 3 engineering database,
// 4 intelligence database, 5 technology unlocked, 6 mission or tutorial. Written by the builders.
extern Integer Screen;
// The sub-state of the screen: the database category, or in a mission the open popup (0 none,
// 1 targeting, 2 ordnance, 3 production, 4 device settings).
extern Integer SubMode;
// True on the title screen and while a mission is paused or a question is open: the main loop
// then skips the five simulation updates.
extern bool SimulationHalted;

constexpr Integer kQuitCommand = 1;

// Builds the title screen (the only screen the main loop builds itself) and restarts the timer.
void InitTitleScreen();
// The per-frame input. Closing the game window issues the quit command, so the settings are
// saved as on a normal quit.
void HandleInput();
// Runs one command code; the quit command ends the main loop after the current frame.
void RunCommand(Integer command);
// Draws and flips one frame; first waits while the display is lost and restarts it afterwards.
void RenderFrame();
