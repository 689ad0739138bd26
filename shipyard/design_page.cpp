// The Design page: the sixty design slots as a list, the chosen slot's design loaded (or, for an
// empty slot, a new design with the Create New Design form: name box, race and class buttons),
// the page buttons' states, and the camera views of the Shipyard's previews.
//
// A slot is empty when its file is missing or cannot be read; a missing developer folder lists
// every slot as empty (saving then reports its failure).
#include <variant>

#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
constexpr Integer kSlotList = 100;
constexpr Integer kNameBox = 100;
constexpr const char* kRaceTooltips[3] = {"Terran Imperium", "Velari Empire", "Arcalian Hegemony"};
constexpr const char* kClassTooltips[6] = {"Fighter class", "Gunship class",  "Destroyer class",
                                           "Cruiser class", "Carrier class", "Command ship class"};

std::string UpperCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string ItemName(const GUIListItem& item) {
  const std::string* name = std::get_if<std::string>(&item.Data);
  return name ? *name : std::string();
}

// The four state sprites of the page's picture buttons on GeomGUIMenu's cell, in blend mode 1.
struct Look {
  GUISprite Disabled, Normal, Hover, Pressed;
};
Look MakeLook(Single u0, Single v0, Single u1, Single v1) {
  return Look{MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 0.5f, 0.5f, 0.5f, 0.5f),
              MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 0.3f, 0.5f, 0.8f),
              MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 0.7f, 0.85f, 1.0f),
              MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 1.0f, 0.7f, 0.7f)};
}

void CreateCopyButton(bool enabled) {
  const Look look = MakeLook(0.5f, 0, 1.0f, 0.125f);
  CreateButton(108, 108, kShipyardWindow, 673, 400, 80, 35, look.Disabled, look.Normal, look.Hover, look.Pressed,
               StyleNone, 0, 0, 3, 0, 0, "Copy", "Enable design copy", enabled);
}

void CreateSlotList() {
  CreateList(kSlotList, kSlotList, kShipyardWindow, 600, 70, 180, StyleListRowDisabled, StyleListRowNormal,
             StyleListRowHover, StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal,
             StyleListFirstHover, StyleListRowSelected, StyleListLastDisabled, StyleListLastNormal,
             StyleListLastHover, StyleListLastSelected, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
             StyleOptionSelected, StyleOptionMarkOn, GeomGUIBasic, 16, 20, 21, 20, 20, true, true, true);
}

// The list again from the folder, keeping its scroll position; the selection follows SelectedSlot.
void RebuildSlotList() {
  Integer scroll = 1;
  if (Integer old = FindListIndex(kSlotList)) scroll = RoundInt(GUILists[old].ScrollPos);
  CreateSlotList();
  const Integer list = FindListIndex(kSlotList);
  if (list == 0) return;
  GUILists[list].Items.Clear();
  GUILists[list].ScrollPos = scroll;
  for (Integer slot = 1; slot <= kDesignSlots; ++slot) {
    const std::string file = DesignFileName(slot);
    const std::string number = file.substr(0, 3);
    std::string name;
    if (ReadDesignName(file, name))
      AddListItem(list, slot, StyleNone, 0, 0, number + ": " + name + " Class", 0, 0, 0, 8, 0xFFFFFF, name, false);
    else
      AddListItem(list, 0, StyleNone, 0, 0, number + ": Empty", 0, 0, 0, 8, 0xFFFFFF, std::string(), false);
  }
  GUIList& l = GUILists[list];
  l.SelectedItem = SelectedSlot;
  if (SelectedSlot > l.ScrollPos + l.VisibleRows - 1 || SelectedSlot < l.ScrollPos)
    ScrollListToItem(kSlotList, static_cast<Integer>(SelectedSlot - 5), false);
}

void CreateNewDesignForm() {
  NewDesign("", 1, 1);
  CreateCopyButton(false);
  CreateTextBox(kNameBox, kNameBox, kShipyardWindow, 300, 103, StyleTextBoxDisabled, StyleTextBoxNormal,
                StyleTextBoxHover, StyleTextBoxEditing, 1, 13, "", false, true);
  const Look look = MakeLook(0.5f, 0.875f, 0.625f, 1.0f);
  for (Integer race = 1; race <= 3; ++race) {
    GUISprite icon = MakeSprite(GeomGUIBasic, 1, 0.125f * (race - 1), 0.25f, 0.125f * race, 0.375f, 1, 1, 1, 1);
    Integer id = static_cast<Integer>(110 + race);
    CreateButton(id, id, kShipyardWindow, static_cast<Integer>(213 + 35 * race), 130, 32, 32, look.Disabled,
                 look.Normal, look.Hover, look.Pressed, icon, 26, 26, 1, 2, 0, "", kRaceTooltips[race - 1], true);
  }
  for (Integer shipClass = 1; shipClass <= 6; ++shipClass) {
    GUISprite icon =
        MakeSprite(GeomGUIBasic, 1, 0.125f * (shipClass - 1), 0.5f, 0.125f * shipClass, 0.625f, 1, 1, 1, 1);
    Integer id = static_cast<Integer>(120 + shipClass);
    CreateButton(id, id, kShipyardWindow, static_cast<Integer>((shipClass + 10) * 35), 130, 32, 32, look.Disabled,
                 look.Normal, look.Hover, look.Pressed, icon, 26, 26, 1, 3, 0, "", kClassTooltips[shipClass - 1], true);
  }
  SetButtonState(static_cast<Integer>(110 + CurrentDesign.Race), 2);
  SetButtonState(static_cast<Integer>(120 + CurrentDesign.Class), 2);
  for (Integer id = 102; id <= 107; ++id) SetButtonState(id, -1);
  SetButtonState(110, -1);
}

void SetShipyardKind(Integer kind) {
  if (Integer w = FindWindowIndex(kShipyardWindow)) GUIWindows[w].Kind = kind;
}

// Views 5 (page preview), 7 (full screen, same camera) and 6 (weapon preview box); then view 1.
void SetUpPreviewViews() {
  const Single s = DesignModelScale();
  SetCameraControls(kTrue, kTrue, kTrue, kTrue, kTrue, s * 0.5f, s * 4.0f);
  SetViewport(365, 200, 695, 530);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{15, 330, 0}, D3DVECTOR{}, s * 2.5f, 0, kTrue);
  SaveView(5);
  SetViewport(0, 0, 1024, 768);
  SaveView(7);
  SetViewport(362, 482, 462, 582);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{25, 200, 0}, D3DVECTOR{}, 5, 0, kTrue);
  SaveView(6);
  RestoreView(1);
}
}  // namespace

std::string DesignNameCheck(const std::string& name) {
  if (name.empty()) return "Select Class Name";
  const std::string upper = UpperCase(name);
  // The design file's Race key is found anywhere in a line: it would take the name line.
  if (upper.find("RACE") != std::string::npos) return "Name may not contain RACE";
  if (Integer list = FindListIndex(kSlotList)) {
    const GUIList& l = GUILists[list];
    for (Long i = 1; i <= l.Items.Upper(); ++i)
      if (UpperCase(ItemName(l.Items[i])) == upper) return "Unique Name Required!";
  }
  return "";
}

void ShowDesignPage(bool RebuildList, bool LoadSelected) {
  ViewLevel = 1;
  ClearPageControls(false);
  SubMode = 1;
  if (RebuildList) RebuildSlotList();
  const Integer list = FindListIndex(kSlotList);
  GUIListItem item;
  if (list != 0 && GUILists[list].Items.Valid(SelectedSlot)) item = GUILists[list].Items[SelectedSlot];
  // A file that vanished or became unreadable since the list was built counts as empty too.
  bool emptySlot = item.Value == 0;
  if (LoadSelected && !emptySlot && !LoadDesign(DesignFileName(SelectedSlot))) emptySlot = true;
  if (LoadSelected && emptySlot) {
    CreateNewDesignForm();
    SetShipyardKind(2101);
  } else {
    CreateCopyButton(true);
    for (Integer id = 102; id <= 107; ++id) SetButtonState(id, 0);
    if (item.Value != 0 && ItemName(item) == CurrentDesign.Name) SetButtonState(110, 0);
    if (CurrentDesign.Class < 3) SetButtonState(105, -1);
    SetShipyardKind(2100);
  }
  RedrawWindow(kShipyardWindow);
  SetUpPreviewViews();
}
