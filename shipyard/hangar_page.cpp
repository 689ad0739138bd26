// The Hangar page (page 5): the carrier squadrons of a Destroyer or larger design. Each squadron
// is a type (fighters or gunships), a number of wings, a wing strength (craft per wing) and a
// launch interval. Its list row, slider rows and commands.
//
// Rules a reader must know:
// - Every handler changes the design first, then calls ShowHangarPage, which creates every control
//   again over its old ID (the toolkit replaces a control in place at its index; the page hands a
//   drag on to the slider created again, so a drag goes on through the rebuild of every frame).
//   With RebuildList false the list keeps its items and selection.
// - With no squadron selected the type buttons and sliders hold the next squadron's settings.
// - The hangar keeps its order: a removed squadron's followers move up one place.
#include "core/format.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
constexpr Integer kSquadronList = 500;
constexpr Integer kWingsSlider = 500, kStrengthSlider = 510, kIntervalSlider = 520;
constexpr Integer kFighterButton = 511;
constexpr Integer kMaxSquadrons = 5;

// The selected squadron: the list's selection when it names one, else 0.
Integer SelectedSquadron() {
  const Integer list = FindListIndex(kSquadronList);
  if (list == 0) return 0;
  const Integer s = GUILists[list].SelectedItem;
  return CurrentDesign.Hangar.Valid(s) ? s : Integer{0};
}

void SelectSquadron(Integer n) {
  if (Integer list = FindListIndex(kSquadronList)) GUILists[list].SelectedItem = n;
}

void AddSquadronRow(Integer list, const std::string& text) {
  AddListItem(list, 0, StyleNone, 0, 0, text, 0, 0, 0, 8, 0xFFFFFF, GUIItemData{std::string()}, false);
}

void RebuildSquadronList() {
  Integer remembered = 0;
  if (Integer old = FindListIndex(kSquadronList)) remembered = GUILists[old].SelectedItem;
  CreateList(kSquadronList, kSquadronList, kShipyardWindow, 600, 70, 180, StyleListRowDisabled, StyleListRowNormal,
             StyleListRowHover, StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal,
             StyleListFirstHover, StyleListRowSelected, StyleListLastDisabled, StyleListLastNormal,
             StyleListLastHover, StyleListLastSelected, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
             StyleOptionSelected, StyleOptionMarkOn, GeomGUIBasic, 16, 5, 21, 20, 20, false, true, false);
  const Integer list = FindListIndex(kSquadronList);
  if (list == 0) return;
  GUIList& l = GUILists[list];
  l.Items.Clear();
  const Long count = CurrentDesign.Hangar.Upper();
  if (count == 0) {
    l.SelectedItem = 0;
    l.ScrollPos = 1;
    AddSquadronRow(list, "Hangar Empty");
    return;
  }
  for (Long i = 1; i <= count; ++i) AddSquadronRow(list, "Squadron " + FormatNumber(i, "00"));
  if (remembered < 1) remembered = 1;
  if (remembered > count) remembered = static_cast<Integer>(count);
  l.SelectedItem = remembered;
  l.Selectable = kTrue;
}

// Total wings of a squadron: its craft over its wing strength, truncated; 0 for a wing strength of
// 0, which only a design file can hold.
Single SquadronWings(const HangarSquadron& s) { return s.Flight == 0 ? Single{0} : Single(TruncInt(double(s.Squadron) / s.Flight)); }
}  // namespace

void ShowHangarPage(bool RebuildList) {
  ViewLevel = 1;
  if (SubMode != 5) {
    ClearPageControls(RebuildList);
    SubMode = 5;
  }
  if (RebuildList) RebuildSquadronList();
  const Long count = CurrentDesign.Hangar.Upper();
  CreateIconButton(501, 687, 185, 7, 2, 0, 0, "Add Squadron", count < kMaxSquadrons);
  CreateIconButton(502, 722, 185, 6, 2, 0, 0, "Remove Squadron", count != 0);
  const Integer s = SelectedSquadron();
  Integer type = 2;
  if (s > 0) type = CurrentDesign.Hangar[s].Type;
  else if (RebuildList || (FindButtonIndex(kFighterButton) != 0 && GUIButtons[FindButtonIndex(kFighterButton)].State == 2))
    type = 1;
  CreateIconButton(511, 603, 185, 0, 4, 1, 2, "Fighter squadron", true);
  CreateIconButton(512, 638, 185, 1, 4, 1, 2, "Gunship squadron", true);
  // A type other than fighters or gunships (only a design file holds one) turns neither on.
  if (type == 1 || type == 2) SetButtonState(static_cast<Integer>(510 + type), 2);
  Single wings = 10, strength = 1, interval = 5000;
  if (s > 0) {
    const HangarSquadron& q = CurrentDesign.Hangar[s];
    wings = SquadronWings(q);
    strength = q.Flight;
    interval = q.UpdateTime;
  } else if (!RebuildList) {
    wings = PageSliderValue(kWingsSlider);
    strength = PageSliderValue(kStrengthSlider);
    interval = PageSliderValue(kIntervalSlider);
  }
  // A slider created again over its old ID ends the toolkit's drag of it; the page is rebuilt on
  // every frame of a drag of its own sliders, so the drag is handed to the new slider.
  const Integer dragged = DragSliderIndex;
  const Integer draggedID = GUISliders.Valid(dragged) ? GUISliders[dragged].ID : Integer{0};
  CreatePageSlider(kWingsSlider, 603, 238, 150, SliderRange{0, 15, 1}, wings);
  CreatePageSlider(kStrengthSlider, 603, 263, 150, SliderRange{0, 4, 1}, strength);
  CreatePageSlider(kIntervalSlider, 603, 355, 150, SliderRange{0, 10000, 500}, interval);
  if (draggedID != 0 && DragSliderIndex == 0 && FindSliderIndex(draggedID) == dragged) {
    DragSliderIndex = dragged;
    GUISliders[dragged].State = 2;
  }
  if (Integer w = FindWindowIndex(kShipyardWindow)) GUIWindows[w].Kind = 2500;
  RedrawWindow(kShipyardWindow);
  ResetPreviewCamera();
}

void MoveWingsSlider(GUISlider& slider) {
  const Single wings = SliderValueAtFloor(slider, 1);
  if (Integer s = SelectedSquadron()) {
    HangarSquadron& q = CurrentDesign.Hangar[s];
    q.Squadron = RoundInt(double(q.Flight) * wings);
    DesignModified = true;
  }
  ShowHangarPage(false);
}

void MoveWingStrengthSlider(GUISlider& slider) {
  const Single strength = SliderValueAtFloor(slider, 1);
  if (Integer s = SelectedSquadron()) {
    HangarSquadron& q = CurrentDesign.Hangar[s];
    q.Flight = RoundInt(strength);
    q.Squadron = RoundInt(double(q.Flight) * PageSliderValue(kWingsSlider));
    DesignModified = true;
  }
  ShowHangarPage(false);
}

void MoveLaunchIntervalSlider(GUISlider& slider) {
  const Single interval = SliderValueAtFloor(slider, 1000);
  if (Integer s = SelectedSquadron()) {
    CurrentDesign.Hangar[s].UpdateTime = interval;
    DesignModified = true;
  }
  ShowHangarPage(false);
}

void PickSquadron(GUIList&) { ShowHangarPage(false); }

void AddSquadron(Integer) {
  HangarSquadron q;
  q.Type = FindButtonIndex(kFighterButton) != 0 && GUIButtons[FindButtonIndex(kFighterButton)].State == 2 ? 1 : 2;
  const Single strength = PageSliderValue(kStrengthSlider);
  q.Flight = RoundInt(strength);
  q.Squadron = RoundInt(double(PageSliderValue(kWingsSlider)) * strength);
  q.UpdateTime = PageSliderValue(kIntervalSlider);
  const Long n = CurrentDesign.Hangar.Append(q);
  SelectSquadron(static_cast<Integer>(n));
  DesignModified = true;
  ShowHangarPage(true);
}

void RemoveSquadron(Integer) {
  // With no squadron selected there is nothing to remove.
  const Integer s = SelectedSquadron();
  if (s == 0) return;
  List<HangarSquadron>& hangar = CurrentDesign.Hangar;
  const Long last = hangar.Upper();
  for (Long i = s; i < last; ++i) hangar[i] = hangar[i + 1];
  hangar.Resize(last - 1);
  if (s == last) SelectSquadron(static_cast<Integer>(last - 1));
  DesignModified = true;
  ShowHangarPage(true);
}

void ChooseSquadronType(Integer code) {
  if (Integer s = SelectedSquadron()) {
    CurrentDesign.Hangar[s].Type = static_cast<Integer>(code - 510);
    DesignModified = true;
  }
  ShowHangarPage(false);
}
