// The looks the menu screens share: the picture buttons on the menu sheet with their four tints,
// the back button, the two slider looks and the check box. Each is built here once; the screens
// and the in-game options reuse them.
#include "core/settings.h"
#include "gui/gui.h"
#include "screens/screens_internal.h"

namespace {
constexpr Integer kEscKey = 1;
constexpr Integer kBackButtonW = 80, kBackButtonH = 35, kBackIconSize = 32;
}  // namespace

// The four states share one picture, the cell (u0, v0) to (u1, v1) of the menu sheet, and differ
// only in tint. The icon is passed through untinted, so one background cell serves buttons with
// different icons.
ButtonLook MenuButtonLook(Single u0, Single v0, Single u1, Single v1, const GUISprite& icon) {
  ButtonLook look;
  // The last four figures are alpha, red, green and blue: disabled is grey at half opacity, while
  // the three looks below are opaque.
  look.Disabled = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 0.5f, 0.5f, 0.5f, 0.5f);
  look.Normal = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1, 0.3f, 0.5f, 0.8f);
  look.Hover = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1, 0.7f, 0.85f, 1);
  look.Pressed = MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1, 1, 0.7f, 0.7f);
  look.Icon = icon;
  return look;
}

ButtonLook BackButtonLook() {
  // The background spans u 0.5 to 1 and v 0 to 0.125, the same cell the accept button uses; only
  // the icon tells the two apart.
  return MenuButtonLook(0.5f, 0, 1, 0.125f, MakeSprite(GeomGUIBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1));
}

// ID and Command are separate because mission select gives the button its window's number, 300,
// but a different command.
void CreateBackButton(Integer ID, Integer Command, Integer ParentID, Integer X, Integer Y) {
  const ButtonLook look = BackButtonLook();
  CreateButton(ID, Command, ParentID, X, Y, kBackButtonW, kBackButtonH, look.Disabled, look.Normal, look.Hover,
               look.Pressed, look.Icon, kBackIconSize, kBackIconSize, 0, 0, kEscKey, "", "", true);
}

void CreateKnobSlider(Integer ID, Integer ParentID, Integer X, Integer Y, Integer W, Integer H, Single Min,
                      Single Max, Single& Value, Single Step, bool Enabled) {
  // The ID doubles as the command. The fill style is StyleNone here; the option styles and the 24
  // by 24 size make the knob.
  CreateSlider(ID, ID, ParentID, X, Y, W, H, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover,
               StyleSliderHover, StyleNone, SliderColourLow, SliderColourHigh, StyleOptionDisabled,
               StyleOptionNormal, StyleOptionHover, StyleOptionSelected, StyleOptionMarkOn, 0, Min, Max, Value, Step,
               24, 24, Enabled);
}

void CreateBarSlider(Integer ID, Integer ParentID, Integer X, Integer Y, Integer W, Integer H, Single Min,
                     Single Max, Single& Value, Single Step, bool Enabled) {
  // The reverse of the knob slider: a fill style is given and the five option styles are
  // StyleNone. Mission select later finds this slider by ID and reads its Value.
  CreateSlider(ID, ID, ParentID, X, Y, W, H, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover,
               StyleSliderHover, StyleSliderFill, SliderColourLow, SliderColourHigh, StyleNone, StyleNone, StyleNone,
               StyleNone, StyleNone, 0, Min, Max, Value, Step, 5, 5, Enabled);
}

void CreateMenuCheckBox(Integer ID, Integer ParentID, Integer X, Integer Y, bool Checked) {
  // The box is fixed at 16 by 16 and created enabled, with its ID as its command.
  CreateCheckBox(ID, ID, ParentID, X, Y, 16, 16, StyleCheckBoxDisabled, StyleCheckBoxNormal, StyleCheckBoxHover,
                 StyleCheckBoxNormal, StyleCheckMarkOff, StyleCheckMarkOn, 0, 0, "", Checked, true);
}
