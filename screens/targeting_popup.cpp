// The targeting popup (SubMode 1): eleven switches in the centre panel for the selected weapon
// modules or the gravity well, and the switches' faces and commands, which the ordnance popup
// shares for the chosen ordnance type's switches.
//
// The popup edits every selected hardpoint while no focus is set and several are selected, else the
// one hardpoint the selection names; with none (the selection emptied under the open popup, or a
// focus past its end) the switches show off and change nothing.
#include <array>

#include "core/mission.h"
#include "core/settings.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Integer kTargetingPopup = 1, kOrdnancePopup = 2;
constexpr Integer kToggle = 3;
constexpr Integer kOn = 2;

// Each switch's face wherever a popup shows it: the icon's corner on the basic sheet (an eighth
// wide and high) and the tooltip, by command.
struct SwitchFace {
  Integer Id;
  Single U0, V0;
  const char* Tooltip;
};
constexpr std::array<SwitchFace, 11> kSwitchFaces = {{
    {641, 0.0f, 0.5f, "Target fighters"},
    {642, 0.125f, 0.5f, "Target gunships"},
    {643, 0.25f, 0.5f, "Target destroyers"},
    {644, 0.375f, 0.5f, "Target cruisers"},
    {645, 0.5f, 0.5f, "Target carriers"},
    {646, 0.625f, 0.5f, "Target command ships"},
    {647, 0.0f, 0.625f, "Priority target shielded"},
    {648, 0.25f, 0.625f, "Priority target heaviest"},
    {649, 0.125f, 0.625f, "Priority target massed groups"},
    {650, 0.75f, 0.5f, "Toggle point defense mode"},
    {651, 0.375f, 0.625f, "Enable auto-targeting"},
}};

// In creation order.
constexpr std::array<SwitchPlace, 11> kSwitches = {{
    {651, 179, 42}, {650, 224, 42}, {647, 314, 42}, {648, 359, 42}, {649, 404, 42}, {641, 179, 87},
    {642, 224, 87}, {643, 269, 87}, {644, 314, 87}, {645, 359, 87}, {646, 404, 87},
}};

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

// The hardpoints the popup edits, valid indexes only; Count 0 for none.
struct EditedHardpoints {
  std::array<Integer, 6> Hp = {};
  Integer Count = 0;
};

EditedHardpoints FindEditedHardpoints() {
  const SelectionState& s = Selected();
  const Long count = s.Selection.Upper();
  EditedHardpoints e;
  if (s.SelectionKind != 1) return e;  // a selected ship has no switches here
  auto add = [&](Long position) {
    const Integer hp = s.Selection[position];
    if (Station.Hardpoints.Valid(hp) && e.Count < 5) e.Hp[static_cast<size_t>(++e.Count)] = hp;
  };
  if (s.SelectionFocus == 0 && count > 1) {
    for (Long i = 1; i <= count; ++i) add(i);
  } else if (count == 1) {
    add(1);
  } else if (s.SelectionFocus >= 1 && s.SelectionFocus <= count) {
    add(s.SelectionFocus);
  }
  return e;
}

// Whether the module on hp can take point-defence duty: weapon modules by their record.
bool HasPointDefence(Integer hp) {
  const Hardpoint& h = Station.Hardpoints[hp];
  switch (h.Kind) {
    case ModuleTurret: return Station.Turrets.Valid(h.FamilyIndex) && IsTrue(Station.Turrets[h.FamilyIndex].PointDefence);
    case ModuleBeam: return Station.Beams.Valid(h.FamilyIndex) && IsTrue(Station.Beams[h.FamilyIndex].PointDefence);
    case ModuleLauncher:
      return Station.Launchers.Valid(h.FamilyIndex) && IsTrue(Station.Launchers[h.FamilyIndex].PointDefence);
    default: return false;
  }
}

void Merge(TargetingPrefs& into, const TargetingPrefs& p) {
  auto on = [](VBool& a, VBool b) {
    if (IsTrue(b)) a = kTrue;
  };
  on(into.AutoTarget, p.AutoTarget);
  on(into.PreferShielded, p.PreferShielded);
  on(into.PointDefence, p.PointDefence);
  on(into.PreferMassed, p.PreferMassed);
  on(into.PreferHeaviest, p.PreferHeaviest);
  for (size_t k = 1; k <= 6; ++k) on(into.TargetClass[k], p.TargetClass[k]);
}

// The switch of prefs that command code (641 .. 651) sets.
VBool* SwitchOf(TargetingPrefs& prefs, Integer code) {
  if (code >= 641 && code <= 646) return &prefs.TargetClass[static_cast<size_t>(code - 640)];
  switch (code) {
    case 647: return &prefs.PreferShielded;
    case 648: return &prefs.PreferHeaviest;
    case 649: return &prefs.PreferMassed;
    case 650: return &prefs.PointDefence;
    case 651: return &prefs.AutoTarget;
    default: return nullptr;
  }
}

void SetSwitch(TargetingPrefs& prefs, Integer code, bool on) {
  if (VBool* s = SwitchOf(prefs, code)) *s = ToVBool(on);
}

void OpenTargetingPopup() {
  CursorMode = 0;
  Mission.PointerState.ClickAction = 0;
  ClosePopups(false);
  SubMode = kTargetingPopup;
  BuildCommandBar();
  CreateTargetingSwitches(kSwitches, 42, 32);
  const EditedHardpoints e = FindEditedHardpoints();
  TargetingPrefs shown;  // every switch off
  bool pointDefence = false;
  for (Integer k = 1; k <= e.Count; ++k) {
    const Integer hp = e.Hp[static_cast<size_t>(k)];
    if (e.Count == 1) shown = Station.Hardpoints[hp].Prefs;
    else Merge(shown, Station.Hardpoints[hp].Prefs);
    if (HasPointDefence(hp)) pointDefence = true;
  }
  SetTargetingToggles(shown, pointDefence);
}
}  // namespace

ButtonLook PopupButtonLook() {
  auto frame = [](Single a, Single r, Single g, Single b) {
    return MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1.0f, a, r, g, b);
  };
  return ButtonLook{frame(0.5f, 0.5f, 0.5f, 0.5f), frame(1, 0.3f, 0.5f, 0.8f), frame(1, 0.7f, 0.85f, 1),
                    frame(1, 1, 0.7f, 0.7f), StyleNone};
}

void CreateTargetingSwitches(std::span<const SwitchPlace> places, Integer size, Integer iconSize) {
  const ButtonLook look = PopupButtonLook();
  for (const SwitchPlace& place : places)
    for (const SwitchFace& face : kSwitchFaces) {
      if (face.Id != place.Id) continue;
      const GUISprite icon =
          MakeSprite(GeomGUIBasic, 1, face.U0, face.V0, face.U0 + 0.125f, face.V0 + 0.125f, 1, 1, 1, 1);
      CreateButton(place.Id, place.Id, kCentrePanelWindow, place.X, place.Y, size, size, look.Disabled, look.Normal,
                   look.Hover, look.Pressed, icon, iconSize, iconSize, kToggle, 0, 0, "", face.Tooltip, true);
    }
}

void RunTargetingCommand(Integer code) {
  if (code == 640) {
    if (SubMode == kTargetingPopup) ClosePopups(true);
    else OpenTargetingPopup();
    return;
  }
  // The toggle has already turned when its command runs.
  const bool on = GUIButtons.Valid(ButtonEvent) && GUIButtons[ButtonEvent].State == kOn;
  if (SubMode == kTargetingPopup) {
    const EditedHardpoints e = FindEditedHardpoints();
    for (Integer k = 1; k <= e.Count; ++k) SetSwitch(Station.Hardpoints[e.Hp[static_cast<size_t>(k)]].Prefs, code, on);
  } else if (SubMode == kOrdnancePopup && Station.OrdnanceStates.Valid(SubSelection)) {
    SetSwitch(Station.OrdnanceStates[SubSelection].Prefs, code, on);
  }
}
