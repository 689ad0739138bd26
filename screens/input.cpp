// The per-frame input: the devices, the camera, the GUI's input step and the hand-over of its
// one-frame event slots to the dispatcher and the change handlers.
//
// The slots are handed over only in a frame in which the GUI used the input (GUIHandled); every
// consumer runs here, between the GUI's step and the end of the frame, while the slots are valid.
#include "engine/graphics.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
// The camera, only while no modal window is open and the simulation runs. True when the mouse
// moved the camera: the frame's input is then used up.
bool MoveCamera() {
  if (ModalFloor != 0 || SimulationHalted) return false;
  if (Screen >= 0 && Screen <= 5) return MouseCameraControl();
  if (Screen == 6) return HandleMissionStripAndCamera();
  return false;
}

void HandOverEventSlots() {
  if (ButtonEvent != 0 || WindowEvent != 0 || IsTrue(Gamma.FadeFinished)) ExecuteCommand();
  if (CheckBoxEvent != 0) OnCheckboxChanged();
  if (OptionButtonEvent != 0) OnColourDepthChanged();
  if (DragSliderIndex != 0) OnSliderDragged();
  if (SliderEvent != 0) OnSliderReleased();
  if (ComboBoxEvent != 0) OnDropdownChanged();
  if (ListEvent != 0) OnListClicked();
  if (TextBoxEvent != 0) OnTextBoxChanged();
}
}  // namespace

void HandleInput() {
  ReadMouse();
  ReadKeyboard();
  // A closed window quits like the game's own quit command, so the settings are saved at exit.
  if (Platform.quitRequested) {
    Platform.quitRequested = false;
    RunCommand(kQuitCommand);
    return;
  }
  if (MoveCamera()) return;
  UpdateGUIInput();
  if (IsTrue(GUIHandled)) {
    HandOverEventSlots();
    return;
  }
  // What the GUI did not use becomes world input on the mission screen, while no modal window is
  // open and the simulation runs; the menus have none.
  if (ModalFloor != 0 || SimulationHalted) return;
  HandleWorldInput();
}
