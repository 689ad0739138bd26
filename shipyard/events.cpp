// The Shipyard's input step and its change handlers.
//
// ShipyardInput reads the devices, runs the Weapons page's own input, then the GUI's input step,
// and hands each one-frame event slot to its handler. The handlers find their action in a table
// by the element's command (equal to its ID); a command not in a table does nothing. The later
// pages add their rows to these tables.
#include <cctype>

#include "core/types.h"
#include "engine/input.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
const char* const kMessageFile = "Kalvyn.Msg";

// ---- Sliders -------------------------------------------------------------------------------------

// A slider with a floor: below it the knob jumps back to the floor, which is then the value.
Single FloorSlider(GUISlider& slider, Single floor) {
  if (slider.Value < floor) slider.Value = floor;
  return slider.Value;
}

// 100: the level viewer of the Deployment, Defenses and Weapons pages; a view, not an edit.
void MoveLevelViewer(GUISlider& slider) {
  ViewLevel = RoundInt(FloorSlider(slider, 1));
  RedrawWindow(kShipyardWindow);
}

struct SliderRow {
  Integer ID;
  void (*Apply)(GUISlider& slider);
};
constexpr SliderRow kSliderRows[] = {
    {100, MoveLevelViewer},
    {200, MoveWaveSlider},
    {210, MoveValueSlider},
    {220, MoveValueRiseSlider},
    {310, MoveHullSlider},
    {315, MoveHullRiseSlider},
    {320, MoveArmourSlider},
    {325, MoveArmourRiseSlider},
    {330, MoveShieldSlider},
    {335, MoveShieldRiseSlider},
    {340, MoveStrengthSlider},
    {345, MoveStrengthRiseSlider},
    {400, ApplyWeaponSlider}, {401, ApplyWeaponSlider}, {402, ApplyWeaponSlider}, {403, ApplyWeaponSlider},
    {404, ApplyWeaponSlider}, {410, ApplyWeaponSlider}, {411, ApplyWeaponSlider}, {412, ApplyWeaponSlider},
    {413, ApplyWeaponSlider}, {414, ApplyWeaponSlider}, {415, ApplyWeaponSlider}, {416, ApplyWeaponSlider},
    {420, ApplyWeaponSlider}, {421, ApplyWeaponSlider}, {422, ApplyWeaponSlider}, {423, ApplyWeaponSlider},
    {424, ApplyWeaponSlider}, {425, ApplyWeaponSlider},
    {500, MoveWingsSlider},
    {510, MoveWingStrengthSlider},
    {520, MoveLaunchIntervalSlider},
};

void ApplySlider(Integer index) {
  if (!GUISliders.Valid(index)) return;
  for (const SliderRow& row : kSliderRows)
    if (row.ID == GUISliders[index].ID) {
      row.Apply(GUISliders[index]);
      return;
    }
}

// ---- Check boxes and combo boxes (rows come with the Weapons and Deployment pages) ---------------

struct CheckBoxRow {
  Integer Command;
  void (*Apply)(GUICheckBox& box);
};
// Command 0 names no element: the row only keeps the table from being empty.
constexpr CheckBoxRow kCheckBoxRows[] = {
    {0, nullptr},
    {400, TickDefensiveWeapon},
};

struct ComboRow {
  Integer Command;
  void (*Apply)(GUIComboBox& combo);
};
constexpr ComboRow kComboRows[] = {
    {0, nullptr},
    {200, ChooseAIMode},
    {400, PickTurretModel}, {410, PickWeaponType}, {411, PickWeaponSound}, {412, PickWeaponGraphic},
};

// ---- Lists ------------------------------------------------------------------------------------------

// 100: a slot picked in the design list. In copy mode the design is written into the picked slot
// without asking; with unsaved changes the player is asked first; else the slot is loaded.
void PickDesignSlot(GUIList& list) {
  const Integer picked = list.SelectedItem;
  if (picked < 1 || picked > kDesignSlots) return;
  const Integer copy = FindButtonIndex(108);
  if (copy != 0 && GUIButtons[copy].State == 2) {
    if (!SaveDesign(DesignFileName(picked))) {
      list.SelectedItem = SelectedSlot;
      ShowShipyardMessage(kMsgSaveFailed);
      return;
    }
    SelectedSlot = picked;
    DesignModified = false;
    ShowDesignPage(true, true);
    return;
  }
  if (DesignModified) {
    ShowQuestionBox(kShipyardBoxX, kShipyardBoxY, kMsgAskLoad, 130, kMessageFile, "Load without save", false, 135);
    return;
  }
  SelectedSlot = picked;
  DesignModified = false;
  ShowDesignPage(false, true);
}

struct ListRow {
  Integer Command;
  void (*Apply)(GUIList& list);
};
constexpr ListRow kListRows[] = {
    {100, PickDesignSlot},
    {400, PickWeaponRow},
    {500, PickSquadron},
};

// ---- Text boxes -------------------------------------------------------------------------------------

// 100: the name of a new design. Only a unique name opens the later pages and Save.
void NameNewDesign(GUITextBox& box) {
  const std::string text = box.Lines.Valid(1) ? box.Lines[1] : std::string();
  if (!DesignNameCheck(text).empty()) {
    CurrentDesign.Name.clear();
    for (Integer id = 102; id <= 107; ++id) SetButtonState(id, -1);
  } else {
    DesignModified = true;
    CurrentDesign.Name = text;
    for (Integer id = 102; id <= 107; ++id) SetButtonState(id, 0);
    if (CurrentDesign.Class < 3) SetButtonState(105, -1);
  }
  RedrawWindow(kShipyardWindow);
}

struct TextRow {
  Integer Command;
  void (*Apply)(GUITextBox& box);
};
constexpr TextRow kTextRows[] = {
    {100, NameNewDesign},
    {400, RenameWeapon},
};

template <typename Row, typename Element>
void ApplyRow(const Row* begin, const Row* end, Element& element) {
  for (const Row* row = begin; row != end; ++row)
    if (row->Command != 0 && row->Command == element.Command) {
      row->Apply(element);
      return;
    }
}

template <typename Row, size_t N, typename Element>
void ApplyRow(const Row (&rows)[N], List<Element>& elements, Integer index) {
  if (elements.Valid(index)) ApplyRow(rows, rows + N, elements[index]);
}

// A closed window leaves the Shipyard as its leave button does (asking first about unsaved
// changes); the game quits once the main menu is back. An open box gives way to the question.
void TakeQuitRequest() {
  Platform.quitRequested = false;
  ShipyardQuitPending = true;
  if (FindWindowIndex(20) != 0) CloseWindow(20);
  ModalFloor = 0;
  RunShipyardCommand(2);
}
}  // namespace

void ShipyardCheckBoxChanged() { ApplyRow(kCheckBoxRows, GUICheckBoxes, CheckBoxEvent); }
void ShipyardComboChanged() { ApplyRow(kComboRows, GUIComboBoxes, ComboBoxEvent); }
void ShipyardListSelected() { ApplyRow(kListRows, GUILists, ListEvent); }
void ShipyardTextChanged() { ApplyRow(kTextRows, GUITextBoxes, TextBoxEvent); }
void ShipyardSliderDragged() { ApplySlider(DragSliderIndex); }
void ShipyardSliderStepped() { ApplySlider(SliderEvent); }

void ShipyardInput() {
  PlacementHit = false;
  ReadMouse();
  ReadKeyboard();
  if (Platform.quitRequested) {
    TakeQuitRequest();
    return;
  }
  if (ModalFloor == 0 && !SimulationHalted && SubMode == 4 && WeaponsPageInput()) return;
  UpdateGUIInput();
  if (!IsTrue(GUIHandled)) return;
  if (ButtonEvent != 0 || WindowEvent != 0 || IsTrue(Gamma.FadeFinished)) ShipyardCommand();
  if (ManipulatorEvent != 0) ApplyManipulator();
  if (CheckBoxEvent != 0) ShipyardCheckBoxChanged();
  if (DragSliderIndex != 0) ShipyardSliderDragged();
  if (SliderEvent != 0) ShipyardSliderStepped();
  if (ComboBoxEvent != 0) ShipyardComboChanged();
  if (ListEvent != 0) ShipyardListSelected();
  if (TextBoxEvent != 0) ShipyardTextChanged();
}
