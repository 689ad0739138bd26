// The station's orders from the command bar: switching modules on and off and their power
// priority, salvage and cancel, the station's targets and the target pick, the shield-arc
// placement, the command tower's selection, and the science lab's device: its settings popup
// (SubMode 4) and its discharge.
//
// An order touches every selected hardpoint while no focus is set, else only the focused one. The
// orders write the station's fields; the station update and the world input do the work.
#include <array>
#include <cstdlib>

#include "core/mission.h"
#include "core/settings.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Integer kSettingsPopup = 4;
constexpr Integer kOn = 2;
constexpr Integer kSettingsControl = 600;  // the device popup's slider and check box
constexpr Integer kScienceLabTech = 780;
constexpr Single kLessonBuildTime = 2.0f;

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

// The pressed button, or null when the command came without one.
GUIButton* FiredButton() { return GUIButtons.Valid(ButtonEvent) ? &GUIButtons[ButtonEvent] : nullptr; }
bool FiredButtonOn() { return FiredButton() != nullptr && FiredButton()->State == kOn; }

void SetClickModes(Integer cursorMode, Integer clickAction) {
  CursorMode = cursorMode;
  Mission.PointerState.ClickAction = clickAction;
}

// 660: the touched modules off while the bar found one on, else on; a module without power stays 0.
void ToggleActive() {
  for (Long i = 1; i <= Selected().Selection.Upper(); ++i) {
    if (const Integer hp = TouchedHardpoint(i)) {
      Integer& p = Station.Hardpoints[hp].PowerPriority;
      const auto magnitude = static_cast<Integer>(std::abs(Long{p}));
      p = SelectionActive ? static_cast<Integer>(-magnitude) : magnitude;
    }
  }
  SelectionActive = !SelectionActive;
}

// What the power-priority button offers after a press, by the priority set (1 .. 3): the next of
// the cycle high, low, medium.
struct PriorityOffer {
  Integer Command;
  const char* Tooltip;
  Single V0;  // the icon's top on the command sheet's last column
};
constexpr std::array<PriorityOffer, 3> kNextPriority = {{
    {663, "Set power priority to low [P]", 0.375f},
    {661, "Set power priority to high [P]", 0.25f},
    {662, "Set power priority to medium [P]", 0.125f},
}};

// 661 .. 663: the priority set, on or off as the module was; the button rewritten in place, keeping
// its hotkey.
void SetPowerPriority(Integer code) {
  const auto k = static_cast<Integer>(code - 660);
  for (Long i = 1; i <= Selected().Selection.Upper(); ++i) {
    if (const Integer hp = TouchedHardpoint(i)) {
      Integer& p = Station.Hardpoints[hp].PowerPriority;
      p = p > 0 ? k : p < 0 ? static_cast<Integer>(-k) : Integer{0};
    }
  }
  GUIButton* b = FiredButton();
  if (b == nullptr) return;
  const PriorityOffer& next = kNextPriority[static_cast<size_t>(k - 1)];
  b->Command = next.Command;
  b->Tooltip = next.Tooltip;
  b->Icon = MakeSprite(static_cast<Integer>(GeomGUIBasic + 1), 0, 0.875f, next.V0, 1.0f, next.V0 + 0.125f, 1, 1, 1, 1);
}

// A pending lab gives up the station's one science place.
void FreeSciencePlace(Integer hp) {
  if (Station.ScienceLabHp == hp && Station.Hardpoints[hp].PendingTech == kScienceLabTech) Station.ScienceLabHp = 0;
}

// 665: a pending build is refunded in full and becomes a salvage order; a salvage already under way
// keeps its timer.
void Salvage() {
  Integer unused = 0;
  const Single salvageTime = GetTechCommon(unused, FamilyEmpty).Time;
  for (Long i = 1; i <= Selected().Selection.Upper(); ++i) {
    const Integer hp = TouchedHardpoint(i);
    if (hp == 0) continue;
    Hardpoint& h = Station.Hardpoints[hp];
    if (h.PendingTech != 0) {
      Mission.Resources += h.PendingCost;
      FreeSciencePlace(hp);
    }
    if (h.PendingTech != FamilyEmpty) {
      h.PendingTech = FamilyEmpty;
      h.PendingCost = 0;
      h.BuildTimeLeft = IsTrue(Mission.TutorialState.TutorialMode) ? kLessonBuildTime : salvageTime;
    }
  }
  CursorMode = 0;
  BuildCommandBar();
}

// 666: every pending order taken back with what was paid for it (nothing for a salvage).
void CancelOrders() {
  for (Long i = 1; i <= Selected().Selection.Upper(); ++i) {
    const Integer hp = TouchedHardpoint(i);
    if (hp == 0) continue;
    Hardpoint& h = Station.Hardpoints[hp];
    Mission.Resources += h.PendingCost;
    FreeSciencePlace(hp);
    h.PendingTech = 0;
    h.BuildTimeLeft = 0;
    h.PendingCost = 0;
  }
  BuildCommandBar();
}

// 670: the selected ship becomes the station's only ordered target.
void AttackSelectedShip() {
  if (Selected().Selection.Empty()) return;
  Station.Targets.Clear();
  ToggleStationTarget(Selected().Selection[1]);
  PlaySound(SoundBeep, 0, kFalse);
}

// 675: the arc placement starts afresh, or ends; the popups stay.
void PlaceShieldArc() {
  if (!FiredButtonOn()) {
    SetClickModes(0, 0);
    return;
  }
  SetClickModes(2, 0);
  ShieldArcEnd = 0;
  ShieldArcStart = 0;
  ShieldArcPhase = 0;
  ShieldArcDirection = 0;
}

// The science lab alone in the selection, its bar shown.
void SelectScienceLab() {
  ClosePopups(true);
  ClearSelection(false);
  ToggleSelection(Station.ScienceLabHp, 1, true);
}

// 690 / 693: the device popup with the threshold slider and the automatic-discharge box.
void OpenDeviceSettings(Integer code) {
  SetClickModes(0, 0);
  ClosePopups(false);
  SubMode = kSettingsPopup;
  BuildCommandBar();
  const bool automatic = !IsTrue(Station.ManualDischarge);
  const bool emp = code == 690;
  Single value = emp ? static_cast<Single>(Station.EmpTargetThreshold) : Station.TesseractHullThreshold;
  const GUISprite fill =
      emp ? StyleSliderFill : MakeSprite(GeomGUIMenu, 1, 0.5f, 0.625f, 1.0f, 0.75f, 1, 1, 0, 0);
  const GUIColour high = emp ? SliderColourHigh : MakeColour4(1.0f, 0, 1.0f, 0);
  CreateSlider(kSettingsControl, code, kCentrePanelWindow, 180, 55, 250, 50, StyleSliderDisabled, StyleSliderNormal,
               StyleSliderHover, StyleSliderHover, fill, SliderColourLow, high, StyleNone, StyleNone, StyleNone,
               StyleNone, StyleNone, 0, 0, emp ? 50.0f : 1.0f, value, emp ? 1.0f : 0.05f, 5, 5, automatic);
  CreateCheckBox(kSettingsControl, kSettingsControl, kCentrePanelWindow, 180, 120, 20, 20, StyleCheckBoxDisabled,
                 StyleCheckBoxNormal, StyleCheckBoxHover, StyleCheckBoxNormal, StyleCheckMarkOff, StyleCheckMarkOn, 0, 0,
                 "", automatic, true);
}
}  // namespace

Integer TouchedHardpoint(Long position) {
  const SelectionState& s = Selected();
  if (s.SelectionKind != 1 || !s.Selection.Valid(position)) return 0;  // a ship is no hardpoint
  if (s.SelectionFocus != 0 && s.SelectionFocus != position) return 0;
  const Integer hp = s.Selection[position];
  return Station.Hardpoints.Valid(hp) ? hp : Integer{0};
}

void RunStationOrder(Integer code) {
  switch (code) {
    case 660: ToggleActive(); break;
    case 661:
    case 662:
    case 663: SetPowerPriority(code); break;
    case 665: Salvage(); break;
    case 666: CancelOrders(); break;
    case 670: AttackSelectedShip(); break;
    case 671:
    case 672:
      if (FiredButtonOn()) SetClickModes(1, 1);
      else SetClickModes(0, 0);
      ClosePopups(true);
      break;
    case 675: PlaceShieldArc(); break;
    case 680:
      ClosePopups(true);
      ClearSelection(false);
      ToggleSelection(1, 1, true);
      break;
    case 690:
    case 693:
      if (SubMode == kSettingsPopup) ClosePopups(true);
      else OpenDeviceSettings(code);
      break;
    case 691:
    case 694:
      SelectScienceLab();
      Station.DischargeRequest = kTrue;
      break;
    case 692:
      Station.DischargeRequest = kTrue;
      SetClickModes(1, 1);
      SelectScienceLab();
      break;
    default: break;
  }
}
