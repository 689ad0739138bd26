// The GUI's input step: the frame order of the captures and handlers, window arrival and window
// dragging, button hotkeys, and the upkeep of the capture indexes across removals.
//
// The hit window is the topmost visible window under the pointer at or above the modal floor; a
// window that is hidden or below the floor does not stop the search. Whatever press or release
// the controls of the hit window leave, the window itself swallows, so no click falls through a
// window to the world.
#include "engine/graphics.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "gui/input_internal.h"

using namespace gui_input;

GUISoundPlayer GUIPlaySound = PlaySound;

namespace {
void ClearEventSlots() {
  WindowEvent = ButtonEvent = CheckBoxEvent = OptionButtonEvent = SliderEvent = 0;
  ComboBoxEvent = ListEvent = TextBoxEvent = ManipulatorEvent = 0;
}

Integer FindHitWindow() {
  for (Long i = GUIWindows.Upper(); i >= 1; --i) {
    const GUIWindow& w = GUIWindows[i];
    if (MouseX > w.OuterX1 && MouseX < w.OuterX2 && MouseY > w.OuterY1 && MouseY < w.OuterY2 &&
        IsTrue(w.Visible) && i >= ModalFloor)
      return static_cast<Integer>(i);
  }
  return 0;
}

void FollowCapture(Integer& capture, Long removed, Long moved) {
  if (capture == removed)
    capture = 0;
  else if (moved != 0 && capture == moved)
    capture = static_cast<Integer>(removed);
}
}  // namespace

void UpdateGUIInput() {
  TooltipText.clear();
  GUIHandled = kFalse;
  ClearEventSlots();
  CheckWindowArrival();
  // On the frame a fade completes nothing reacts to the pointer or keys; captures still run.
  if (IsTrue(Gamma.FadeFinished)) GUIHandled = kTrue;

  if (FocusTextBoxIndex != 0) EditTextBox();
  if (OpenComboIndex != 0) HandleOpenComboList();
  if (DragListIndex != 0) DragListScrollBar();
  if (DragSliderIndex != 0) DragSlider();
  if (ManipulatorDragMode != 0) DragManipulator();
  DragWindows();
  HandleManipulatorPick();

  const Integer hit = FindHitWindow();
  HandleTextBoxFocus(hit);
  HandleOptionButtons(hit);
  HandleCheckBoxes(hit);
  HandleComboBoxes(hit);
  HandleSliders(hit);
  HandleButtons(hit);
  HandleLists(hit);
  BeginWindowDrag(hit);
  HandleButtonHotkeys();
}

void CheckWindowArrival() {
  if (GUIWindows.Empty() || IsTrue(GUIHandled)) return;
  for (Long i = 1; i <= GUIWindows.Upper(); ++i) {
    GUIWindow& w = GUIWindows[i];
    if (w.SlideX == 0 && w.SlideY == 0 && w.ArrivalCommand >= 1 && !IsTrue(GUIHandled)) {
      GUIHandled = kTrue;
      WindowEvent = w.ArrivalCommand;
      w.ArrivalCommand = 0;
    }
  }
}

void DragWindows() {
  if (GUIWindows.Empty() || IsTrue(GUIHandled)) return;
  if (MouseHeldFrames[1] + MouseHeldFrames[2] <= 0) return;
  for (Long i = 1; i <= GUIWindows.Upper(); ++i) {
    GUIWindow& w = GUIWindows[i];
    if (!IsTrue(w.Visible) || w.Dragging != -1) continue;
    // The window keeps the offset it was grabbed at; it may leave the screen.
    const Integer dx = ClampToInteger(Long{w.GrabDX} + MouseX - w.X);
    const Integer dy = ClampToInteger(Long{w.GrabDY} + MouseY - w.Y);
    for (Integer* x : {&w.X, &w.Right, &w.OuterX1, &w.OuterX2}) *x = ClampToInteger(Long{*x} + dx);
    for (Integer* y : {&w.Y, &w.Bottom, &w.OuterY1, &w.OuterY2}) *y = ClampToInteger(Long{*y} + dy);
    GUIHandled = kTrue;
  }
}

void BeginWindowDrag(Integer WindowIndex) {
  if (GUIWindows.Empty() || IsTrue(GUIHandled)) return;
  if (!GUIWindows.Valid(WindowIndex) || !IsTrue(GUIWindows[WindowIndex].Visible)) return;
  GUIWindow& w = GUIWindows[WindowIndex];
  if (!Held()) {
    if (Released()) {
      w.Dragging = 0;
      GUIHandled = kTrue;
    }
    return;
  }
  if (Pressed() && IsTrue(w.Draggable)) {
    w.Dragging = -1;
    w.GrabDX = ClampToInteger(Long{w.X} - MouseX);
    w.GrabDY = ClampToInteger(Long{w.Y} - MouseY);
  }
  GUIHandled = kTrue;
}

void HandleButtonHotkeys() {
  if (GUIButtons.Empty() || IsTrue(GUIHandled) || !IsTrue(AnyKeyDown) || FocusTextBoxIndex != 0) return;
  const Long n = GUIButtons.Upper();
  for (Long i = 1; i <= n; ++i) {
    GUIButton& b = GUIButtons[i];
    const bool takes = !IsTrue(GUIHandled) && ModalFloor <= b.ParentIndex && KeyDown(b.Hotkey);
    if (!takes) {
      if ((b.Behaviour == 0 || b.Behaviour == 2) && b.State == 2) b.State = 0;
      continue;
    }
    const bool first = KeyWentDown(b.Hotkey);
    if (b.State == -1) {
      if (first) Refuse();
      continue;
    }
    GUIHandled = kTrue;
    switch (b.Behaviour) {
      case 0:  // push: shown pressed while the key is held, fires once
        b.State = 2;
        if (first) {
          ButtonEvent = static_cast<Integer>(i);
          Click();
        }
        break;
      case 1:  // group
        if (!first) break;
        if (b.State == 2) {
          Refuse();
          break;
        }
        ButtonEvent = static_cast<Integer>(i);
        Click();
        b.State = 2;
        for (Long k = 1; k <= GUIButtons.Upper(); ++k)
          if (k != i && GUIButtons[k].Group == b.Group && GUIButtons[k].State != -1) GUIButtons[k].State = 0;
        break;
      case 2:  // repeat: fires every frame the key is down
        ButtonEvent = static_cast<Integer>(i);
        b.State = 2;
        if (first) Click();
        break;
      case 3:  // toggle: each press flips it and publishes, as a click does (its owner acts both ways)
        if (!first) break;
        ButtonEvent = static_cast<Integer>(i);
        b.State = b.State == 2 ? Integer{0} : Integer{2};
        Click();
        break;
      default:
        break;
    }
  }
}

void ClearGUICaptures() {
  OpenComboIndex = 0;
  DragSliderIndex = 0;
  DragListIndex = 0;
  FocusTextBoxIndex = 0;
}

void FollowRemoval(const List<GUIComboBox>&, Long Removed, Long Moved) { FollowCapture(OpenComboIndex, Removed, Moved); }
void FollowRemoval(const List<GUISlider>&, Long Removed, Long Moved) { FollowCapture(DragSliderIndex, Removed, Moved); }
void FollowRemoval(const List<GUIList>&, Long Removed, Long Moved) { FollowCapture(DragListIndex, Removed, Moved); }
void FollowRemoval(const List<GUITextBox>&, Long Removed, Long Moved) {
  FollowCapture(FocusTextBoxIndex, Removed, Moved);
}
