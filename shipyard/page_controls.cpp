// The controls the Deployment, Defenses, Hangar and Performance pages share: the page sliders in
// the Shipyard's look, the level viewer, a slider's floor, and the picture buttons with an icon.
#include "core/settings.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

void CreatePageSlider(Integer id, Integer x, Integer y, Integer width, const SliderRange& range, Single value) {
  // The toolkit writes its lower end into a value outside the range: it gets a copy, never the design field.
  Single shown = value;
  CreateSlider(id, id, kShipyardWindow, x, y, width, 50, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover,
               StyleSliderHover, StyleSliderFill, SliderColourLow, SliderColourHigh, StyleNone, StyleNone, StyleNone,
               StyleNone, StyleNone, 0, range.Min, range.Max, shown, range.Step, 5, 5, true);
}

void CreateLevelViewer(Integer x, Integer y) { CreatePageSlider(100, x, y, 250, SliderRange{-2, 50, 1}, ViewLevel); }

Single SliderValueAtFloor(GUISlider& slider, Single floor) {
  if (slider.Value < floor) SetSliderValue(slider.ID, floor, true);
  return slider.Value < floor ? floor : slider.Value;
}

Single PageSliderValue(Integer id) { return GUISliders[FindSliderIndex(id)].Value; }

void CreateIconButton(Integer id, Integer x, Integer y, Integer iconU, Integer iconV, Integer behaviour, Integer group,
                      const std::string& tooltip, bool enabled) {
  constexpr Single u0 = 0.5f, v0 = 0.875f, u1 = 0.625f, v1 = 1.0f;
  const GUISprite disabled = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 0.5f, 0.5f, 0.5f, 0.5f);
  const GUISprite normal = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 0.3f, 0.5f, 0.8f);
  const GUISprite hover = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 0.7f, 0.85f, 1.0f);
  const GUISprite pressed = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1.0f, 1.0f, 0.7f, 0.7f);
  const GUISprite icon = MakeSprite(GeomGUIBasic, 1, iconU / 8.0f, iconV / 8.0f, (iconU + 1) / 8.0f,
                                    (iconV + 1) / 8.0f, 1, 1, 1, 1);
  CreateButton(id, id, kShipyardWindow, x, y, 32, 32, disabled, normal, hover, pressed, icon, 26, 26, behaviour,
               group, 0, "", tooltip, enabled);
}
