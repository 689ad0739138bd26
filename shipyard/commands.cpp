// The Shipyard's command dispatcher: leaving, page changes, saving, retiring, the race and class
// of a new design and the answers of the Shipyard's questions.
//
// The code table is data, like the game's: each row maps a range of codes to its action; a code
// without a row does nothing. The later pages add their rows here. Saving and retiring report
// what the file system did: a failed write or delete shows its own message and changes nothing.
#include "core/paths.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
const char* const kMessageFile = "Kalvyn.Msg";

// The main menu's camera controls: mouse camera off, sky view on, zoom limits 8 to 256.
void LeaveShipyard() {
  ShipyardRunning = false;
  SetCameraControls(kFalse, kFalse, kFalse, kFalse, kTrue, 8, 256);
}

// 1: OK of the leave question: the changes are forgotten.
void LeaveWithoutSaving(Integer) {
  DesignModified = false;
  LeaveShipyard();
}

// 2: the leave button (Escape), and the window's close.
void AskLeave(Integer) {
  if (DesignModified) {
    ShowQuestionBox(kShipyardBoxX, kShipyardBoxY, kMsgAskLeave, 1, kMessageFile, "Exit without save", false, 50);
    return;
  }
  LeaveShipyard();
}

// 50: Cancel and Close of the boxes. A Cancel of the leave question drops a window close too.
void CloseBox(Integer) {
  CloseBoxWindow();
  ModalFloor = 0;
  SimulationHalted = false;
  ShipyardQuitPending = false;
}

void ShowPage(Integer code) {
  switch (code) {
    case 101: ShowDesignPage(true, false); break;
    case 102: ShowDeploymentPage(); break;
    case 103: ShowDefensesPage(); break;
    case 104: ShowWeaponsPage(); break;
    case 105: ShowHangarPage(true); break;
    case 106: ShowPerformancePage(); break;
    default: break;
  }
}

// 107: the design into the selected slot's file.
void Save(Integer) {
  if (!SaveDesign(DesignFileName(SelectedSlot))) {
    ShowShipyardMessage(kMsgSaveFailed);
    return;
  }
  DesignModified = false;
  if (SubMode == 1) ShowDesignPage(true, true);
  else SetButtonState(110, 0);  // the slot has a file now
  ShowShipyardMessage(kMsgSaved);
}

// 109: OK of the retire question: the slot's file is deleted and a new design starts on it.
void Retire(Integer) {
  const bool removed = RemoveFile(DevPath, DesignFileName(SelectedSlot));
  CloseBoxWindow();
  ModalFloor = 0;
  if (!removed) {
    ShowShipyardMessage(kMsgRetireFailed);
    return;
  }
  DesignModified = false;
  ShowDesignPage(true, true);
  ShowShipyardMessage(kMsgRetired);
}

// 110: the retire button asks first.
void AskRetire(Integer) {
  ShowQuestionBox(kShipyardBoxX, kShipyardBoxY, kMsgAskRetire, 109, kMessageFile, "Retire current design", false, 50);
}

// 111 .. 113: the race of a new design; the design starts over with the race's defaults.
void ChooseRace(Integer code) {
  NewDesign(CurrentDesign.Name, static_cast<Integer>(code - 110), CurrentDesign.Class);
  ResetPreviewCamera();
  RedrawWindow(kShipyardWindow);
}

// 121 .. 126: the class of a new design. Only carriers and larger ships have a hangar.
void ChooseClass(Integer code) {
  NewDesign(CurrentDesign.Name, CurrentDesign.Race, static_cast<Integer>(code - 120));
  if (CurrentDesign.Class < 3) SetButtonState(105, -1);
  else if (!CurrentDesign.Name.empty()) SetButtonState(105, 0);
  ResetPreviewCamera();
  RedrawWindow(kShipyardWindow);
}

// 130: OK of the load question: the picked slot is loaded, the changes are forgotten.
void LoadPickedSlot(Integer) {
  CloseBoxWindow();
  ModalFloor = 0;
  if (Integer list = FindListIndex(100)) SelectedSlot = GUILists[list].SelectedItem;
  DesignModified = false;
  ShowDesignPage(false, true);
}

// 135: Cancel of the load question: the list goes back to the slot shown.
void KeepSlot(Integer) {
  if (Integer list = FindListIndex(100)) GUILists[list].SelectedItem = SelectedSlot;
  CloseBoxWindow();
  ModalFloor = 0;
}

struct CommandRow {
  Integer First, Last;  // both included
  void (*Action)(Integer code);
};

constexpr CommandRow kCommandTable[] = {
    {1, 1, LeaveWithoutSaving}, {2, 2, AskLeave},       {50, 50, CloseBox},       {101, 106, ShowPage},
    {107, 107, Save},           {109, 109, Retire},     {110, 110, AskRetire},    {111, 113, ChooseRace},
    {121, 126, ChooseClass},    {130, 130, LoadPickedSlot}, {135, 135, KeepSlot},
    {401, 404, RunWeaponCommand}, {411, 413, RunWeaponCommand}, {415, 415, RunWeaponCommand},
    {501, 501, AddSquadron},
    {502, 502, RemoveSquadron},
    {511, 512, ChooseSquadronType},
    {601, 603, ToggleChartStatistic},
};
}  // namespace

void SetButtonState(Integer id, Integer state) {
  if (Integer i = FindButtonIndex(id)) GUIButtons[i].State = state;
}

void CloseBoxWindow() {
  if (!GUIButtons.Valid(ButtonEvent)) return;
  Integer window = GUIButtons[ButtonEvent].ParentIndex;
  if (GUIWindows.Valid(window) && GUIWindows[window].ID != kShipyardWindow) CloseWindow(GUIWindows[window].ID);
}

void ShowShipyardMessage(Integer record) {
  ShowMessageBox(kShipyardBoxX, kShipyardBoxY, record, kMessageFile, false, false);
}

void ResetPreviewCamera() {
  const Single s = DesignModelScale();
  SetCameraControls(kTrue, kTrue, kTrue, kTrue, kTrue, s * 0.5f, s * 4.0f);
  SetViewport(365, 200, 695, 530);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{15, 330, 0}, D3DVECTOR{}, s * 2.5f, 0, kTrue);
  SaveView(5);
  RestoreView(1);
}

void ShipyardCommand() {
  Integer code = 0;
  if (WindowEvent != 0) code = WindowEvent;
  else if (IsTrue(Gamma.FadeFinished)) code = Gamma.PendingCommand;
  else if (GUIButtons.Valid(ButtonEvent)) code = GUIButtons[ButtonEvent].Command;
  RunShipyardCommand(code);
}

void RunShipyardCommand(Integer code) {
  for (const CommandRow& row : kCommandTable)
    if (code >= row.First && code <= row.Last) row.Action(code);
}
