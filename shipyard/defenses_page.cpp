// The Defenses page (page 3): hull, armour, shields and shield strength, each with its rise per
// level shown as a rise position, on eight sliders, and the level viewer. Its slider rows.
//
// The hull and shield ranges follow the class's bases; armour and strength run 0 to 15. A rise
// slider stores the rise of the position it is moved to (a position's rise, not the old value).
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
constexpr SliderRange kRiseRange{-14, 15, 1};
constexpr SliderRange kArmourRange{0, 15, 1};

// A stat written from its slider: the whole number (half to even), then the page repainted.
void WriteWhole(Integer& field, const GUISlider& slider) {
  field = RoundInt(slider.Value);
  DesignModified = true;
  RedrawWindow(kShipyardWindow);
}

void WriteRise(Single& field, const GUISlider& slider) {
  field = RisePositionToRise(slider.Value);
  DesignModified = true;
  RedrawWindow(kShipyardWindow);
}
}  // namespace

void ShowDefensesPage() {
  ViewLevel = 1;
  ClearPageControls(true);
  SubMode = 3;
  CreateLevelViewer(247, 113);
  const EnemyDesign& d = CurrentDesign;
  CreatePageSlider(310, 603, 88, 150, HullSliderRange(d.Class), Single(d.Hull));
  CreatePageSlider(315, 603, 113, 150, kRiseRange, RiseToRisePosition(d.HullLvl));
  CreatePageSlider(320, 603, 178, 150, kArmourRange, Single(d.Armour));
  CreatePageSlider(325, 603, 203, 150, kRiseRange, RiseToRisePosition(d.ArmrLvl));
  CreatePageSlider(330, 603, 268, 150, ShieldSliderRange(d.Class), Single(d.Shield));
  CreatePageSlider(335, 603, 293, 150, kRiseRange, RiseToRisePosition(d.ShldLvl));
  CreatePageSlider(340, 603, 358, 150, kArmourRange, Single(d.ShldStr));
  CreatePageSlider(345, 603, 383, 150, kRiseRange, RiseToRisePosition(d.ShldStrLvl));
  if (Integer w = FindWindowIndex(kShipyardWindow)) GUIWindows[w].Kind = 2300;
  RedrawWindow(kShipyardWindow);
  ResetPreviewCamera();
}

void MoveHullSlider(GUISlider& slider) { WriteWhole(CurrentDesign.Hull, slider); }
void MoveHullRiseSlider(GUISlider& slider) { WriteRise(CurrentDesign.HullLvl, slider); }
void MoveArmourSlider(GUISlider& slider) { WriteWhole(CurrentDesign.Armour, slider); }
void MoveArmourRiseSlider(GUISlider& slider) { WriteRise(CurrentDesign.ArmrLvl, slider); }
void MoveShieldSlider(GUISlider& slider) { WriteWhole(CurrentDesign.Shield, slider); }
void MoveShieldRiseSlider(GUISlider& slider) { WriteRise(CurrentDesign.ShldLvl, slider); }
void MoveStrengthSlider(GUISlider& slider) { WriteWhole(CurrentDesign.ShldStr, slider); }
void MoveStrengthRiseSlider(GUISlider& slider) { WriteRise(CurrentDesign.ShldStrLvl, slider); }
