// Lookups by ID, removal of single controls and CloseWindow.
//
// Removal moves the last element of the same kind into the hole and shrinks the list; no other
// element and no other kind is renumbered. Closing a window removes its controls, moves the last
// window into its index and re-points that window's controls, kind by kind.
#include "gui/gui.h"
#include "gui/gui_internal.h"

namespace {
template <typename T>
void RemoveByID(List<T>& list, Integer id) {
  Integer target = FindTargetIndex(list, id);
  if (target != 0) FollowRemoval(list, target, list.RemoveSwapLast(target));
}

// Removes every control of window index parent; the control moved into a hole is examined again.
template <typename T>
void RemoveControlsOf(List<T>& list, Integer parent) {
  for (Long i = 1; i <= list.Upper();) {
    if (list[i].ParentIndex == parent)
      FollowRemoval(list, i, list.RemoveSwapLast(i));
    else
      ++i;
  }
}

template <typename T>
void RepointControls(List<T>& list, Integer from, Integer to) {
  for (Long i = 1; i <= list.Upper(); ++i)
    if (list[i].ParentIndex == from) list[i].ParentIndex = to;
}

// Applies op to the control lists in the toolkit's fixed kind order.
template <typename Op>
void ForEachControlList(Op op) {
  op(GUIButtons);
  op(GUICheckBoxes);
  op(GUIOptionButtons);
  op(GUIComboBoxes);
  op(GUISliders);
  op(GUITextPanels);
  op(GUITextBoxes);
  op(GUILists);
}
}  // namespace

Integer FindWindowIndex(Integer ID) { return FindIndexByID(GUIWindows, ID); }
Integer FindButtonIndex(Integer ID) { return FindIndexByID(GUIButtons, ID); }
Integer FindCheckBoxIndex(Integer ID) { return FindIndexByID(GUICheckBoxes, ID); }
Integer FindOptionButtonIndex(Integer ID) { return FindIndexByID(GUIOptionButtons, ID); }
Integer FindComboBoxIndex(Integer ID) { return FindIndexByID(GUIComboBoxes, ID); }
Integer FindSliderIndex(Integer ID) { return FindIndexByID(GUISliders, ID); }
Integer FindTextBoxIndex(Integer ID) { return FindIndexByID(GUITextBoxes, ID); }
Integer FindListIndex(Integer ID) { return FindIndexByID(GUILists, ID); }

void RemoveButton(Integer ID) { RemoveByID(GUIButtons, ID); }
void RemoveCheckBox(Integer ID) { RemoveByID(GUICheckBoxes, ID); }
void RemoveOptionButton(Integer ID) { RemoveByID(GUIOptionButtons, ID); }
void RemoveComboBox(Integer ID) { RemoveByID(GUIComboBoxes, ID); }
void RemoveSlider(Integer ID) { RemoveByID(GUISliders, ID); }
void RemoveTextPanel(Integer ID) { RemoveByID(GUITextPanels, ID); }
void RemoveTextBox(Integer ID) { RemoveByID(GUITextBoxes, ID); }
void RemoveList(Integer ID) { RemoveByID(GUILists, ID); }

void CloseWindow(Integer WindowID) {
  Integer target = FindTargetIndex(GUIWindows, WindowID);
  if (target == 0) return;
  ForEachControlList([target](auto& list) { RemoveControlsOf(list, target); });
  GUIDraw.ReleaseSurface(GUIWindows[target].SurfaceSlot);
  Long moved = GUIWindows.RemoveSwapLast(target);
  if (moved != 0) {
    Integer from = static_cast<Integer>(moved);
    ForEachControlList([from, target](auto& list) { RepointControls(list, from, target); });
  }
}
