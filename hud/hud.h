// The in-mission interface and the tutorial: the command bar, the HUD panels, the popups, the
// radar view and the eight tutorial lessons. It holds the tutorial's state (the last field of the
// mission record, core/mission.h) with its lesson interpreter, the command bar, the popups' common
// routines, and the three HUD passes the mission frame draws: the texts, the radar and the centre
// panel (hud/panel.h is the panel's inside).
//
// Rules a caller must know:
// - The command bar is never patched: BuildCommandBar throws the 4 x 4 grid away and builds it
//   again from the selection, the open popup, the station and the tutorial, so every change of
//   those is followed by a rebuild. Between rebuilds only the priced buttons change, through
//   UpdateCommandAffordability, which the mission's per-frame input calls every frame.
// - The grid's cell (r, c) (row 1 at the top) is button 600 + 4 (r - 1) + c in window 602; row 4
//   is fixed (rewind, options, leave). A build button's tooltip ends with ": $" and its price;
//   the purchase and the affordability check read the price back after the first "$".
// - A popup is SubMode 1 .. 4 plus its controls in window 600; ClosePopups is the only way back to
//   SubMode 0. Buttons 621 .. 629 of window 600 are shared by the popups' ordnance items and the
//   bar's upgrade strip, which exists only while no popup is open.
// - A tutorial lesson is a script of numbered steps (data, hud/tutorial_lessons.cpp). Command 800
//   adds 1 to TutorialStep and runs that step; a step whose check fails sets TutorialStep back by
//   one with the failure sound, so the player stays on the message that asked for the task.
#pragma once

#include <functional>

#include "core/types.h"

struct TargetingPrefs;

// The running tutorial lesson. While TutorialMode is on, no waves run and the station, the
// backdrop and the screens follow the tutorial's rules.
struct TutorialState {
  VBool TutorialMode = kFalse;    // a lesson is running
  Integer TutorialLesson = 0;     // 1 .. 8
  Integer TutorialStep = 0;       // from 1
  Integer TutorialMessage = 0;    // message-file record shown in the tutorial window, 110 .. 213
  List<Integer> TutorialAllowed;  // command codes and technology ids the command bar may enable; 0 empty
};

// Runs step `step` of lesson `lesson` (1 .. 8): checks what the step checks, shows its message
// (TutorialMessage), sets the money, the allowed commands, the visible hardpoints, builds and spawns
// as the script says; at the lesson's end records the progress in Tutorial, enables the next
// lesson's button 800 + lesson + 1 and writes the settings file. A failed check, and a step past
// the end, write the step back through `step` (the callers pass TutorialStep). Another lesson, or
// a step below 1, does nothing. Sets FrameMs to 1 (the set-up work counts as one millisecond).
void RunTutorialStep(Integer& lesson, Integer& step);

// The tutorial window; lesson i's button in it has the ID 800 + i.
constexpr Integer kTutorialWindow = 800;
// The messages of a lesson's end and of the tutorial's.
constexpr Integer kLessonEndMessage = 110;
constexpr Integer kTutorialEndMessage = 213;

// The HUD windows of the mission screen: the centre panel (popups and the upgrade strip), the left
// panel with the radar, and the command bar.
constexpr Integer kCentrePanelWindow = 600;
constexpr Integer kLeftPanelWindow = 601;
constexpr Integer kCommandBarWindow = 602;

// ---- Command bar --------------------------------------------------------------------------------

// Times the command bar was asked to rebuild, on any screen (tests count the rebuilds through it).
extern Long CommandBarBuilds;
// Rebuilds the whole grid (and the upgrade strip) on the mission screen; elsewhere only counts.
void BuildCommandBar();
// Enables each priced button of the grid whose price the money covers (and, in the tutorial, whose
// command the lesson step allows, row 4 excepted) and disables the others; leaves every button
// without a "$" in its tooltip alone.
void UpdateCommandAffordability();

// ---- Popups -------------------------------------------------------------------------------------

// Removes the ordnance items or upgrade strip (621 .. 629) and the open popup's controls, sets
// SubMode to 0 and, when asked, rebuilds the command bar.
void ClosePopups(bool rebuildBar);
// Shows prefs on the targeting toggles 641 .. 651 (2 on, 0 off); 650 is disabled without point
// defence. A toggle that does not exist is skipped.
void SetTargetingToggles(const TargetingPrefs& prefs, bool hasPointDefence);

// ---- HUD panels and the tutorial script ---------------------------------------------------------

// The HUD texts over the world, drawn every mission frame before the GUI.
void DrawHudText();
// The radar view in the rectangle (X1, Y1)-(X2, Y2) of the left panel, over the GUI.
void DrawRadarPanel(Integer X1, Integer Y1, Integer X2, Integer Y2);
// The live content of the centre panel (the selection's panels or the open popup), over the GUI.
void DrawHudPanel();

