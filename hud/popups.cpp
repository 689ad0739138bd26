// The popups' common routines: closing whatever popup is open, and showing a set of targeting
// preferences on the popups' toggle buttons.
//
// A popup is SubMode 1 (targeting), 2 (ordnance), 3 (production) or 4 (device settings) plus the
// controls the dispatcher laid into window 600 when its command arrived. Closing is the only way
// back to SubMode 0; it removes the controls by their IDs, so a popup never outlives its SubMode.
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// The controls of each popup besides the shared items 621 .. 629: buttons First .. Last, and for
// the device settings the slider and the check box 600. Button 640 (the bar's own command, never a
// popup's control) falls inside the ranges and is removed by ID like the rest, which touches
// nothing: the bar's buttons are 601 .. 616.
struct PopupControls {
  Integer FirstButton, LastButton;
  bool SliderAndCheckBox;
};
constexpr PopupControls kPopupControls[5] = {
    {0, -1, false},     // no popup
    {640, 651, false},  // targeting
    {640, 650, false},  // ordnance: the targeting toggles without auto-targeting
    {631, 635, false},  // production
    {0, -1, true},      // device settings
};
constexpr Integer kSettingsControl = 600;

void ShowSwitch(Integer id, VBool on) {
  const Integer i = FindButtonIndex(id);
  if (i != 0) GUIButtons[i].State = IsTrue(on) ? Integer{2} : Integer{0};
}

}  // namespace

void ClosePopups(bool rebuildBar) {
  for (Integer id = 621; id <= 629; ++id) RemoveButton(id);
  if (SubMode >= 1 && SubMode <= 4) {
    const PopupControls& p = kPopupControls[SubMode];
    for (Integer id = p.FirstButton; id <= p.LastButton; ++id) RemoveButton(id);
    if (p.SliderAndCheckBox) {
      RemoveSlider(kSettingsControl);
      RemoveCheckBox(kSettingsControl);
    }
  }
  SubMode = 0;
  if (rebuildBar) BuildCommandBar();
}

void SetTargetingToggles(const TargetingPrefs& prefs, bool hasPointDefence) {
  for (Integer k = 1; k <= 6; ++k) ShowSwitch(static_cast<Integer>(640 + k), prefs.TargetClass[static_cast<size_t>(k)]);
  ShowSwitch(647, prefs.PreferShielded);
  ShowSwitch(648, prefs.PreferHeaviest);
  ShowSwitch(649, prefs.PreferMassed);
  if (hasPointDefence) {
    ShowSwitch(650, prefs.PointDefence);
  } else if (const Integer i = FindButtonIndex(650); i != 0) {
    GUIButtons[i].State = -1;
  }
  ShowSwitch(651, prefs.AutoTarget);
}
