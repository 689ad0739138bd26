// The GUI's element lists, its shared input state, the standard sprite styles and InitGUI.
//
// The styles are constants built from the asset table's GUI rows; screens pass them to the
// constructors. InitGUI runs at start-up and at every screen reset: it empties the lists but
// releases no window surface (a slot keeps its surface until CloseWindow or the next
// CreateWindow on it).
#include "core/settings.h"
#include "gui/gui.h"

// Holds the toolkit's state as plain globals that the creation, input, drawing and removal code
// work on directly. The lists are walked from 1 to Upper(), and a lookup that yields 0 means the
// ID was not found. A control names its window by list index in ParentIndex, so an index holds
// only until a removal moves the last element into a hole; keep IDs across such calls. InitGUI
// brings lists, styles and manipulator back to a known start, and has to run before a screen uses
// a style, because the style globals carry no values until InitStyleSprites copies the table into
// them.
List<GUIWindow> GUIWindows;
List<GUIButton> GUIButtons;
List<GUISlider> GUISliders;
List<GUICheckBox> GUICheckBoxes;
List<GUIOptionButton> GUIOptionButtons;
List<GUIComboBox> GUIComboBoxes;
List<GUITextPanel> GUITextPanels;
List<GUITextBox> GUITextBoxes;
List<GUIList> GUILists;
List<GUIPanel> GUIPanels;
GUIManipulator Manipulator;

Integer ModalFloor = 0;
// Marks the input as taken: HandleManipulatorPick does nothing while this is set, and sets it
// itself when a handle is hit. DragManipulator sets it on every call during a drag, even when the
// mouse has not moved.
VBool GUIHandled = kFalse;
// These start at 0, which refers to no element because the lists are walked from 1.
Integer OpenComboIndex = 0, DragSliderIndex = 0, DragListIndex = 0, FocusTextBoxIndex = 0;
// 0 is idle, 1 to 3 drag the x, y or z axis and 4 drags the centre handle. DragManipulator puts
// any other value back to 0.
Integer ManipulatorDragMode = 0;
// ManipulatorEvent receives the dragged handle's code, not its number. Move and rotate steps
// publish it as they happen, while scale steps publish nothing until the button is released.
Integer WindowEvent = 0, ButtonEvent = 0, CheckBoxEvent = 0, OptionButtonEvent = 0, SliderEvent = 0,
        ComboBoxEvent = 0, ListEvent = 0, TextBoxEvent = 0, ManipulatorEvent = 0;
std::string TooltipText;

GUISprite StyleNone, StyleFrameWideSolid, StyleFrameTallSolid, StyleFrameWide, StyleFrameTall;
GUISprite StyleButtonDisabled, StyleButtonNormal, StyleButtonHover, StyleButtonPressed;
GUISprite StyleTextBoxDisabled, StyleTextBoxNormal, StyleTextBoxHover, StyleTextBoxEditing;
GUISprite StyleCheckBoxDisabled, StyleCheckBoxNormal, StyleCheckBoxHover, StyleCheckBoxPressed;
GUISprite StyleCheckMarkOff, StyleCheckMarkOn;
GUISprite StyleOptionDisabled, StyleOptionNormal, StyleOptionHover, StyleOptionSelected;
GUISprite StyleOptionMarkOff, StyleOptionMarkOn;
GUISprite StyleComboDisabled, StyleComboNormal, StyleComboHover, StyleComboRow, StyleComboFirstRow,
    StyleComboLastRow, StyleComboHotRow, StyleComboHotFirstRow, StyleComboHotLastRow;
GUISprite StyleListRowDisabled, StyleListRowNormal, StyleListRowHover, StyleListRowSelected;
GUISprite StyleListFirstDisabled, StyleListFirstNormal, StyleListFirstHover, StyleListFirstSelected;
GUISprite StyleListLastDisabled, StyleListLastNormal, StyleListLastHover, StyleListLastSelected;
GUISprite StyleSliderDisabled, StyleSliderNormal, StyleSliderHover, StyleSliderPressed, StyleSliderFill;
GUIColour SliderColourLow, SliderColourHigh;

namespace {
// Which GUI row group a style's texture comes from.
enum StyleRow { kRowNull, kRowMenu, kRowMenuWide, kRowBasic };

// One table row per style, filled by position, so the field order here is part of the table's
// format. Reordering the Single fields would still compile and silently mix up texture corners and
// colours.
struct StyleDef {
  // Address of the global to fill; InitStyleSprites writes through it, so the table itself can
  // stay const.
  GUISprite* style;
  // A group rather than a row number; StyleRowIndex turns it into the asset row each time the
  // styles are built.
  StyleRow row;
  Integer mode;
  // Two texture corners, then alpha ahead of red, green and blue. StyleButtonDisabled, for
  // example, spans u 0.5 to 1 and v 0 to 0.125 at alpha 0.5 in mid grey.
  Single u0, v0, u1, v1, a, r, g, b;
};

// The palette: disabled grey, normal blue, hover light blue, pressed or selected pink; hot rows,
// selected list rows and the option mark red; the slider's value bar green.
const StyleDef kStyles[] = {
    {&StyleNone, kRowBasic, -1, 0, 0, 1, 1, 1, 1, 1, 1},
    {&StyleFrameWideSolid, kRowMenuWide, 2, 0, 0, 1, 0.5f, 1, 0.3f, 0.5f, 0.8f},
    {&StyleFrameTallSolid, kRowMenu, 2, 0, 0, 0.5f, 1, 1, 0.3f, 0.5f, 0.8f},
    {&StyleFrameWide, kRowMenuWide, 1, 0, 0, 1, 0.5f, 0.5f, 0.3f, 0.5f, 0.8f},
    {&StyleFrameTall, kRowMenu, 1, 0, 0, 0.5f, 1, 0.5f, 0.3f, 0.5f, 0.8f},
    {&StyleButtonDisabled, kRowMenu, 2, 0.5f, 0, 1, 0.125f, 0.5f, 0.5f, 0.5f, 0.5f},
    {&StyleButtonNormal, kRowMenu, 2, 0.5f, 0, 1, 0.125f, 1, 0.3f, 0.5f, 0.8f},
    {&StyleButtonHover, kRowMenu, 2, 0.5f, 0, 1, 0.125f, 1, 0.7f, 0.85f, 1},
    {&StyleButtonPressed, kRowMenu, 2, 0.5f, 0, 1, 0.125f, 1, 1, 0.7f, 0.7f},
    {&StyleTextBoxDisabled, kRowNull, 5, 0, 0, 1, 1, 1, 0.25f, 0.25f, 0.25f},
    {&StyleTextBoxNormal, kRowNull, 5, 0, 0, 1, 1, 1, 0.25f, 0.25f, 0.25f},
    {&StyleTextBoxHover, kRowNull, 5, 0, 0, 1, 1, 1, 0.5f, 0.5f, 0.5f},
    {&StyleTextBoxEditing, kRowNull, 5, 0, 0, 1, 1, 1, 0.5f, 0.5f, 0.5f},
    {&StyleCheckBoxDisabled, kRowMenu, 1, 0.5f, 0.875f, 0.625f, 1, 0.5f, 0.5f, 0.5f, 0.5f},
    {&StyleCheckBoxNormal, kRowMenu, 1, 0.5f, 0.875f, 0.625f, 1, 0.75f, 0.3f, 0.5f, 0.8f},
    {&StyleCheckBoxHover, kRowMenu, 1, 0.5f, 0.875f, 0.625f, 1, 0.75f, 0.7f, 0.85f, 1},
    {&StyleCheckBoxPressed, kRowMenu, 1, 0.5f, 0.875f, 0.625f, 1, 0.75f, 1, 0.7f, 0.7f},
    {&StyleCheckMarkOff, kRowBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1},
    {&StyleCheckMarkOn, kRowBasic, 0, 0, 0, 0.125f, 0.125f, 1, 1, 1, 1},
    {&StyleOptionDisabled, kRowMenu, 1, 0.625f, 0.875f, 0.75f, 1, 0.5f, 0.5f, 0.5f, 0.5f},
    {&StyleOptionNormal, kRowMenu, 1, 0.625f, 0.875f, 0.75f, 1, 0.75f, 0.3f, 0.5f, 0.8f},
    {&StyleOptionHover, kRowMenu, 1, 0.625f, 0.875f, 0.75f, 1, 0.75f, 0.7f, 0.85f, 1},
    {&StyleOptionSelected, kRowMenu, 1, 0.625f, 0.875f, 0.75f, 1, 0.75f, 1, 0.7f, 0.7f},
    {&StyleOptionMarkOff, kRowBasic, -1, 0, 0, 1, 1, 1, 1, 1, 1},
    {&StyleOptionMarkOn, kRowBasic, 2, 0.875f, 0.125f, 1, 0.25f, 1, 1, 0, 0},
    {&StyleComboDisabled, kRowMenuWide, 1, 0, 0.875f, 0.5f, 1, 0.5f, 0.5f, 0.5f, 0.5f},
    {&StyleComboNormal, kRowMenuWide, 1, 0, 0.875f, 0.5f, 1, 0.75f, 0.3f, 0.5f, 0.8f},
    {&StyleComboHover, kRowMenuWide, 1, 0, 0.875f, 0.5f, 1, 0.75f, 0.7f, 0.85f, 1},
    {&StyleComboRow, kRowMenuWide, 1, 0, 0.5625f, 0.5f, 0.6875f, 0.85f, 0.3f, 0.5f, 0.8f},
    {&StyleComboFirstRow, kRowMenuWide, 1, 0, 0.5f, 0.5f, 0.625f, 0.85f, 0.3f, 0.5f, 0.8f},
    {&StyleComboLastRow, kRowMenuWide, 1, 0, 0.625f, 0.5f, 0.75f, 0.85f, 0.3f, 0.5f, 0.8f},
    {&StyleComboHotRow, kRowMenuWide, 2, 0.5f, 0.8125f, 1, 0.9375f, 1, 1, 0, 0},
    {&StyleComboHotFirstRow, kRowMenuWide, 2, 0.5f, 0.75f, 1, 0.875f, 1, 1, 0, 0},
    {&StyleComboHotLastRow, kRowMenuWide, 2, 0.5f, 0.875f, 1, 1, 1, 1, 0, 0},
    {&StyleListRowDisabled, kRowMenuWide, 1, 0.5f, 0.5625f, 1, 0.6875f, 0.5f, 0.5f, 0.5f, 0.5f},
    {&StyleListRowNormal, kRowMenuWide, 1, 0.5f, 0.5625f, 1, 0.6875f, 0.75f, 0.3f, 0.5f, 0.8f},
    {&StyleListRowHover, kRowMenuWide, 1, 0.5f, 0.5625f, 1, 0.6875f, 0.75f, 0.7f, 0.85f, 1},
    {&StyleListRowSelected, kRowMenuWide, 2, 0.5f, 0.8125f, 1, 0.9375f, 1, 1, 0, 0},
    {&StyleListFirstDisabled, kRowMenuWide, 1, 0.5f, 0.5f, 1, 0.625f, 0.5f, 0.5f, 0.5f, 0.5f},
    {&StyleListFirstNormal, kRowMenuWide, 1, 0.5f, 0.5f, 1, 0.625f, 0.75f, 0.3f, 0.5f, 0.8f},
    {&StyleListFirstHover, kRowMenuWide, 1, 0.5f, 0.5f, 1, 0.625f, 0.75f, 0.7f, 0.85f, 1},
    {&StyleListFirstSelected, kRowMenuWide, 2, 0.5f, 0.75f, 1, 0.875f, 1, 1, 0, 0},
    {&StyleListLastDisabled, kRowMenuWide, 1, 0.5f, 0.625f, 1, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f},
    {&StyleListLastNormal, kRowMenuWide, 1, 0.5f, 0.625f, 1, 0.75f, 0.75f, 0.3f, 0.5f, 0.8f},
    {&StyleListLastHover, kRowMenuWide, 1, 0.5f, 0.625f, 1, 0.75f, 0.75f, 0.7f, 0.85f, 1},
    {&StyleListLastSelected, kRowMenuWide, 2, 0.5f, 0.875f, 1, 1, 1, 1, 0, 0},
    {&StyleSliderDisabled, kRowMenu, 1, 0.5f, 0.5f, 1, 0.625f, 0.75f, 0.5f, 0.5f, 0.5f},
    {&StyleSliderNormal, kRowMenu, 1, 0.5f, 0.5f, 1, 0.625f, 0.75f, 0.3f, 0.5f, 0.8f},
    {&StyleSliderHover, kRowMenu, 1, 0.5f, 0.5f, 1, 0.625f, 0.75f, 0.7f, 0.85f, 1},
    {&StyleSliderPressed, kRowMenu, 1, 0.5f, 0.5f, 1, 0.625f, 0.75f, 1, 0.7f, 0.7f},
    {&StyleSliderFill, kRowMenu, 1, 0.5f, 0.625f, 1, 0.75f, 1, 0, 1, 0},
};
// Catches a row added or dropped by accident, but not a style listed twice in place of another,
// which would leave the other one unfilled.
static_assert(sizeof kStyles / sizeof kStyles[0] == 51, "the toolkit has 51 standard styles");

// The wide menu texture has no variable of its own: it must be the asset row directly after
// GeomGUIMenu, so those two rows have to stay adjacent and in that order.
Integer StyleRowIndex(StyleRow row) {
  switch (row) {
    case kRowNull: return GeomGUINull;
    case kRowMenu: return GeomGUIMenu;
    case kRowMenuWide: return static_cast<Integer>(GeomGUIMenu + 1);
    case kRowBasic: return GeomGUIBasic;
  }
  // Reached only for a value outside the enumeration; MakeSprite then turns the 0 into
  // GeomGUINull.
  return 0;
}
}  // namespace

// Takes an asset table row as Texture, and alpha before the colour parts. Nothing is
// range-checked, so a wrong row goes into the sprite unchanged.
GUISprite MakeSprite(Integer Texture, Integer Mode, Single U0, Single V0, Single U1, Single V1, Single A,
                     Single R, Single G, Single B) {
  GUISprite sprite;
  // Row 0 stands for "no texture given" and is replaced by the null row, so a caller cannot select
  // row 0 itself through this function.
  sprite.GeometryIndex = Texture == 0 ? GeomGUINull : Texture;
  sprite.Mode = Mode;
  sprite.U0 = U0;
  sprite.V0 = V0;
  sprite.U1 = U1;
  sprite.V1 = V1;
  sprite.A = A;
  sprite.R = R;
  sprite.G = G;
  sprite.B = B;
  return sprite;
}

// The braces fill GUIColour by position, so its fields must stay in the order alpha, red, green,
// blue.
GUIColour MakeColour4(Single A, Single R, Single G, Single B) { return GUIColour{A, R, G, B}; }

// Overwrites every standard style in full, so it can be repeated at each reset, and any change a
// screen made to a style global is lost. StyleComboRow, for example, resolves to row GeomGUIMenu +
// 1 with alpha 0.85.
void InitStyleSprites() {
  for (const StyleDef& def : kStyles)
    *def.style = MakeSprite(StyleRowIndex(def.row), def.mode, def.u0, def.v0, def.u1, def.v1, def.a, def.r, def.g,
                            def.b);
  SliderColourLow = MakeColour4(1, 1, 1, 0);   // yellow
  SliderColourHigh = MakeColour4(1, 1, 0, 0);  // red
}

// Switches the tool off without wiping it: mode, position, rotation, scale, view and matrices keep
// their last values, and CreateManipulator assigns them anew before the tool is active again.
void ResetManipulator() {
  ManipulatorDragMode = 0;
  // This flag alone stops updating, picking, dragging and drawing, as each of them tests it first.
  Manipulator.Active = kFalse;
  // A code of 0 makes a handle unpickable, since picking asks for a code above 0.
  Manipulator.Handle4Code = 0;
  Manipulator.EventCodes = D3DVECTOR{};
  // Axes are numbered 1 to 3 elsewhere; element 0 is cleared along with them.
  for (int n = 0; n < 4; ++n) {
    Manipulator.Axes[n] = ManipulatorAxis{};
    Manipulator.AxesAtStart[n] = ManipulatorAxis{};
  }
}

// Empties all lists together instead of going through CloseWindow, so no index needs re-pointing.
// Any window or control index a caller still holds is meaningless afterwards.
void InitGUI() {
  GUIWindows.Clear();
  GUIButtons.Clear();
  GUISliders.Clear();
  GUICheckBoxes.Clear();
  GUIOptionButtons.Clear();
  GUIComboBoxes.Clear();
  GUITextPanels.Clear();
  GUITextBoxes.Clear();
  GUILists.Clear();
  GUIPanels.Clear();
  ModalFloor = 0;
  // Has to accompany the clearing above, because an index remembered from before would refer to an
  // element that is gone.
  ClearGUICaptures();
  // Rebuilt on every reset, so the styles follow the asset row numbers in force at that moment.
  InitStyleSprites();
  ResetManipulator();
}
