// The command dispatcher: the choice of the frame's one command, the code table and the fade gate.
//
// The code table is data: each row maps a range of codes to its action and says whether the
// codes wait for a fade to black. A code is tested against every row in ascending order, each test
// on its own; the ranges do not overlap, so at most one action runs. Codes without a row (and 0)
// do nothing. The screens that own the other codes add their rows here.
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "shipyard/shipyard.h"

namespace {
// 1: the main loop stops after this frame.
void Quit(Integer) { GameRunning = false; }

// 3: the screen fades out whatever its brightness, then the parked 1 quits.
void FadeOutAndQuit(Integer) {
  Gamma.PendingCommand = kQuitCommand;
  Gamma.Target.Brightness = 0;
}

// 50: the fired button's window (the message or question box) goes, and so does its modality.
void CloseMessageWindow(Integer) {
  if (GUIButtons.Valid(ButtonEvent)) {
    Integer window = GUIButtons[ButtonEvent].ParentIndex;
    if (GUIWindows.Valid(window)) CloseWindow(GUIWindows[window].ID);
  }
  ModalFloor = 0;
  SimulationHalted = false;
}

// 100: after the title or the tutorial, the main menu with a new backdrop battle and its music.
void ReturnToMainMenu(Integer) {
  Mission.TutorialState.TutorialMode = kFalse;
  Mission.TutorialState.TutorialAllowed.Clear();
  ShowMainMenu(true);
}

// 101: Play Game. While lessons remain (outside developer mode) the player is asked first whether
// to skip the tutorial: Yes is 109, Cancel starts the tutorial (108).
void PlayGame(Integer) {
  if (Tutorial < 8 && !DeveloperMode) {
    ShowQuestionBox(342, 309, 109, kSkipTutorialCommand, "Kalvyn.Msg", "Skip Tutorial", false, kTutorialCommand);
    return;
  }
  ShowMissionSelect(false);
}

// 104: the options over the running backdrop battle.
void OpenOptions(Integer) { ShowOptionsMenu(); }

// 109: every lesson counts as done from now on, and the settings file says so at once.
void SkipTutorial(Integer) {
  Tutorial = 8;
  if (DeveloperMode) Startup.SaveSettingsIni();
  Startup.SaveSettingsDat();
  ShowMissionSelect(false);
}

// 107: the Shipyard runs its own loop inside this frame; the menu then returns over the battle.
// A window closed in the Shipyard quits once the menu is back, so the settings are saved.
void EnterShipyard(Integer) {
  InitShipyard();
  RunShipyard();
  ShowMainMenu(false);
  if (ShipyardQuitPending) {
    ShipyardQuitPending = false;
    Quit(kQuitCommand);
  }
}

// 110: back from a sub-screen, over the running backdrop battle.
void BackToMainMenu(Integer) { ShowMainMenu(false); }

struct CommandRow {
  Integer First, Last;  // the codes of the row, both included
  bool Gated;           // the codes change the screen only in the dark
  void (*Action)(Integer code);
};

constexpr CommandRow kCommandTable[] = {
    {kQuitCommand, kQuitCommand, false, Quit},
    {kFadeAndQuitCommand, kFadeAndQuitCommand, false, FadeOutAndQuit},
    {kCloseMessageCommand, kCloseMessageCommand, false, CloseMessageWindow},
    {kMainMenuCommand, kMainMenuCommand, true, ReturnToMainMenu},
    {kPlayGameCommand, kPlayGameCommand, false, PlayGame},
    {kEngineeringCommand, kEngineeringCommand, false, OpenEngineeringDatabase},
    {kIntelligenceCommand, kIntelligenceCommand, false, OpenIntelligenceDatabase},
    {kOptionsCommand, kOptionsCommand, false, OpenOptions},
    {kShipyardCommand, kShipyardCommand, false, EnterShipyard},
    {kTutorialCommand, kTutorialCommand, true, StartFirstLesson},
    {kSkipTutorialCommand, kSkipTutorialCommand, false, SkipTutorial},
    {kBackToMenuCommand, kBackToMenuCommand, false, BackToMainMenu},
    {kSaveAndBackCommand, kSaveAndBackCommand, false, SaveSettingsAndLeave},
    {kResetQuestionCommand, kResetQuestionCommand, false, AskResetHighScores},
    {kResetHighScoresCommand, kResetHighScoresCommand, false, ResetHighScores},
    {kInGameOptionsCommand, kInGameOptionsCommand, false, OpenInGameOptions},
    {kCloseInGameOptionsCommand, kCloseInGameOptionsCommand, false, CloseInGameOptions},
    {kFirstMissionCommand, kLastMissionCommand, false, ChooseMission},
    {kAcceptMissionCommand, kAcceptMissionCommand, true, AcceptMission},
    {400, 400, false, RemoveLastUpgrade},
    {401, 408, false, ChooseModuleCategory},
    {410, 419, false, ChooseFamilyIcon},
    {420, 429, false, ChooseUpgradeIcon},
    {430, 439, false, ChooseOrdnanceIcon},
    {501, 506, false, ChooseIntelClass},
    {511, 513, false, ChooseIntelRace},
    {kMissionSelectCommand, kMissionSelectCommand, true, ReturnToMissionSelect},
    {kUnlockedCommand, kUnlockedCommand, true, ShowUnlockedReward},
    {kRecoverCommand, kRecoverCommand, false, RecoverMission},  // gates itself, after its pointer check
    {kSurrenderCommand, kSurrenderCommand, false, AskSurrender},
    {kEndMissionCommand, kEndMissionCommand, false, AskEndMission},
    {kResultsCommand, kResultsCommand, false, ShowResults},
    {kUnpauseCommand, kUnpauseCommand, false, Unpause},
    {kRewindCommand, kRewindCommand, false, Rewind},
    {620, 629, false, RunOrdnancePopupCommand},
    {630, 635, false, RunProductionCommand},
    {640, 651, false, RunTargetingCommand},
    {660, 699, false, RunStationOrder},
    {700, 799, false, OrderTechnology},
    {800, 800, false, NextTutorialStep},
    {801, 809, true, StartLesson},
};
}  // namespace

bool PassFadeGate(Integer code) {
  if (Gamma.Current.Brightness > 0) {
    Gamma.PendingCommand = code;
    Gamma.Target.Brightness = 0;
    return false;
  }
  Gamma.PendingCommand = 0;
  return true;
}

void ExecuteCommand() {
  Integer code = 0;
  if (WindowEvent != 0) {
    code = WindowEvent;
  } else if (IsTrue(Gamma.FadeFinished)) {
    code = Gamma.PendingCommand;  // 0 when a fade-in ended: the frame's click is not used
  } else if (GUIButtons.Valid(ButtonEvent)) {
    code = GUIButtons[ButtonEvent].Command;
  }
  RunCommand(code);
}

void RunCommand(Integer code) {
  for (const CommandRow& row : kCommandTable) {
    if (code < row.First || code > row.Last) continue;
    if (row.Gated && !PassFadeGate(code)) continue;
    row.Action(code);
  }
}
