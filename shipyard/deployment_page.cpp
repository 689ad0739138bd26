// The Deployment page (page 2): how a design enters the game. Its AI mode (only the modes its
// class may fly are offered in white), the first wave, the value and its rise per level as a ratio
// of the class's base value, and the level viewer. Its slider rows and the AI mode's combo row.
//
// The combo box always holds the five modes in mode order, so item n is mode n; a refused item
// carries Data 0 and puts the selection back when it is picked.
#include "core/settings.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
constexpr Integer kAIModeCombo = 200;
constexpr Long kAllowedColour = 0xFFFFFF;
constexpr Long kRefusedColour = 0x646464;  // grey: red, green and blue 100

void CreateAIModeCombo() {
  CreateComboBox(kAIModeCombo, kAIModeCombo, kShipyardWindow, 603, 142, 150, 30, StyleComboDisabled, StyleComboNormal,
                 StyleComboHover, StyleComboRow, StyleComboLastRow, StyleComboHotRow, StyleComboHotLastRow,
                 GeomGUIBasic, 22, 1, true);
  const Integer combo = FindComboBoxIndex(kAIModeCombo);
  if (combo == 0) return;
  const Integer shipClass = CurrentDesign.Class;
  if (shipClass >= 1)
    for (Integer mode = 1; mode <= 5; ++mode) {
      const bool allowed = AIModeAllowed(shipClass, mode);
      AddComboItem(combo, allowed ? 1 : 0, StyleNone, 0, 0, AIModeText(shipClass, mode), 0, 0, 0, 10,
                   allowed ? kAllowedColour : kRefusedColour, GUIItemData{Double(allowed ? mode : 0)}, false);
    }
  GUIComboBoxes[combo].SelectedItem = CurrentDesign.AIMode;
}

// The base value of the design's class; 0 outside the table.
Single ClassBaseValue() {
  const ShipyardClass* c = FindShipyardClass(CurrentDesign.Class);
  return c ? Single(c->ValueBase) : Single{0};
}
}  // namespace

void ShowDeploymentPage() {
  ViewLevel = 1;
  ClearPageControls(true);
  SubMode = 2;
  CreateAIModeCombo();
  const EnemyDesign& d = CurrentDesign;
  CreatePageSlider(200, 603, 203, 150, SliderRange{-2, 50, 1}, Single(d.Wave));
  const Single base = ClassBaseValue();
  CreatePageSlider(210, 603, 293, 150, ValueSliderRange(d.Class), d.Value);
  CreatePageSlider(220, 603, 343, 150, ValueRiseSliderRange(d.Class), base > 0 ? Single(d.ValueLvl / base) : Single{0});
  CreateLevelViewer(247, 403);
  if (Integer w = FindWindowIndex(kShipyardWindow)) GUIWindows[w].Kind = 2200;
  RedrawWindow(kShipyardWindow);
  ResetPreviewCamera();
}

void MoveWaveSlider(GUISlider& slider) {
  CurrentDesign.Wave = RoundInt(SliderValueAtFloor(slider, 1));
  DesignModified = true;
  RedrawWindow(kShipyardWindow);
}

void MoveValueSlider(GUISlider& slider) {
  CurrentDesign.Value = slider.Value;
  DesignModified = true;
  RedrawWindow(kShipyardWindow);
}

void MoveValueRiseSlider(GUISlider& slider) {
  if (const ShipyardClass* c = FindShipyardClass(CurrentDesign.Class)) {
    CurrentDesign.ValueLvl = static_cast<Single>(double(slider.Value) * c->ValueBase);
    DesignModified = true;
  }
  RedrawWindow(kShipyardWindow);
}

void ChooseAIMode(GUIComboBox& combo) {
  const Integer picked = combo.SelectedItem;
  Double mode = 0;
  if (combo.Items.Valid(picked))
    if (const Double* data = std::get_if<Double>(&combo.Items[picked].Data)) mode = *data;
  if (mode != 0) {
    DesignModified = true;
    CurrentDesign.AIMode = RoundInt(mode);
  } else {
    combo.SelectedItem = CurrentDesign.AIMode;
  }
  RedrawWindow(kShipyardWindow);
}
