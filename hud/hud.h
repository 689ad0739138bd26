// The in-mission interface and the tutorial: the command bar, the HUD panels, the popups, the
// radar view and the eight tutorial lessons. So far it holds the tutorial's state, the last field
// of the mission record (core/mission.h), and stand-ins for the command bar and the popups.
#pragma once

#include "core/types.h"

// The running tutorial lesson. While TutorialMode is on, no waves run and the station, the
// backdrop and the screens follow the tutorial's rules.
struct TutorialState {
  VBool TutorialMode = kFalse;    // a lesson is running
  Integer TutorialLesson = 0;     // 1 .. 8
  Integer TutorialStep = 0;       // from 1
  Integer TutorialMessage = 0;    // message-file record shown in the tutorial window, 110 .. 213
  List<Integer> TutorialAllowed;  // command codes and technology ids the command bar may enable; 0 empty
};

// Times the command bar was rebuilt (tests count the rebuilds through it).
extern Long CommandBarBuilds;
// Rebuilds the in-mission command bar for the current selection.
void BuildCommandBar();
// Removes the in-mission popups (SubMode 0) and, when asked, rebuilds the command bar.
void ClosePopups(bool rebuildBar);
