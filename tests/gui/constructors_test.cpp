// The constructors: accept rules, slot choice, parent lookup and each kind's computed fields.
#include <gtest/gtest.h>

#include <functional>

#include "core/paths.h"
#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"
#include "tests/support/test_support.h"

namespace {
// One row of the accept table. Here create makes a single constructor call, count reads how many
// elements of that kind exist, and accepted says whether the call must add one. A refused call
// reports nothing in this test, so the change in count is the only evidence of the outcome.
struct AcceptCase {
  const char* name;
  std::function<void()> create;
  std::function<Long()> count;
  bool accepted;
};

// The arrays hold their first element at index 1, so Upper() is also the number of controls: 0 on
// an empty GUI, 1 after the first one. These functions give the table something to store in its
// count column.
Long Buttons() { return GUIButtons.Upper(); }
Long CheckBoxes() { return GUICheckBoxes.Upper(); }
Long Options() { return GUIOptionButtons.Upper(); }
Long Combos() { return GUIComboBoxes.Upper(); }
Long Sliders() { return GUISliders.Upper(); }
Long Panels() { return GUITextPanels.Upper(); }
Long TextBoxes() { return GUITextBoxes.Upper(); }
Long Lists() { return GUILists.Upper(); }
Long Windows() { return GUIWindows.Upper(); }

// MakeSlider writes a corrected value back into the caller's variable, so it needs a real variable
// and not a literal. Starting at min keeps that correction out of the valid rows. Note that
// command comes second here but last in MakeSlider.
void Slider(Integer id, Integer command, Integer parent, Single min, Single max, Single step, Integer orientation) {
  Single value = min;
  MakeSlider(id, parent, min, max, value, step, orientation, command);
}
}  // namespace

// Runs each row on a freshly reset GUI and compares the element count before and after the call,
// so the rows can't influence one another and may be reordered or extended freely.
TEST(GUIConstructors, AcceptRules) {
  TempGameFolder folder;
  // The rules differ between kinds, so don't carry one over to another: parent -1 is refused for a
  // button but accepted for a check box, and a positive parent with no matching window (99) is
  // accepted. Zero rows are refused for a multi-line text box but accepted for a single-line one.
  // Most bad rows change one argument from a good call, which ties the refusal to that argument.
  const AcceptCase cases[] = {
      {"window", [] { MakeWindow(2); }, Windows, true},
      {"window ID 0", [] { MakeWindow(0); }, Windows, false},
      {"window with an existing ID", [] { MakeWindow(1); }, Windows, false},
      {"button", [] { MakeButton(1, 1); }, Buttons, true},
      {"button ID 0", [] { MakeButton(0, 1); }, Buttons, false},
      {"button command -1", [] { MakeButton(1, 1, 0, 0, 10, 10, "", 0, -1); }, Buttons, false},
      {"button parent -1", [] { MakeButton(1, -1); }, Buttons, false},
      {"button group -1", [] { MakeButton(1, 1, 0, 0, 10, 10, "", 1, 1, -1); }, Buttons, false},
      {"button behaviour 3", [] { MakeButton(1, 1, 0, 0, 10, 10, "", 3); }, Buttons, true},
      {"button behaviour 4", [] { MakeButton(1, 1, 0, 0, 10, 10, "", 4); }, Buttons, false},
      {"button behaviour -1", [] { MakeButton(1, 1, 0, 0, 10, 10, "", -1); }, Buttons, false},
      {"button of a missing window", [] { MakeButton(1, 99); }, Buttons, true},
      {"check box", [] { MakeCheckBox(1, 1); }, CheckBoxes, true},
      {"check box parent -1", [] { MakeCheckBox(1, -1); }, CheckBoxes, true},
      {"check box ID 0", [] { MakeCheckBox(0, 1); }, CheckBoxes, false},
      {"check box command -1", [] { MakeCheckBox(1, 1, false, true, -1); }, CheckBoxes, false},
      {"option button", [] { MakeOptionButton(1, 1); }, Options, true},
      {"option button parent -1", [] { MakeOptionButton(1, -1); }, Options, false},
      {"option button group -1", [] { MakeOptionButton(1, 1, -1); }, Options, false},
      {"option button command -1", [] { MakeOptionButton(1, 1, 1, false, true, -1); }, Options, false},
      {"combo box", [] { MakeComboBox(1, 1); }, Combos, true},
      {"combo box ID 0", [] { MakeComboBox(0, 1); }, Combos, false},
      {"combo box parent -1", [] { MakeComboBox(1, -1); }, Combos, false},
      {"combo box command -1", [] { MakeComboBox(1, 1, -1); }, Combos, false},
      {"slider", [] { Slider(1, 1, 1, 0, 10, 1, 0); }, Sliders, true},
      {"vertical slider", [] { Slider(1, 1, 1, 0, 10, 0, 1); }, Sliders, true},
      {"slider step -1", [] { Slider(1, 1, 1, 0, 10, -1, 0); }, Sliders, false},
      {"slider min = max", [] { Slider(1, 1, 1, 10, 10, 0, 0); }, Sliders, false},
      {"slider min > max", [] { Slider(1, 1, 1, 11, 10, 0, 0); }, Sliders, false},
      {"slider orientation 2", [] { Slider(1, 1, 1, 0, 10, 0, 2); }, Sliders, false},
      {"slider parent -1", [] { Slider(1, 1, -1, 0, 10, 0, 0); }, Sliders, false},
      {"slider command -1", [] { Slider(1, -1, 1, 0, 10, 0, 0); }, Sliders, false},
      {"text panel", [] { MakeTextPanel(1, 1); }, Panels, true},
      {"text panel rows 0", [] { MakeTextPanel(1, 1, 0); }, Panels, false},
      {"text panel cols 0", [] { MakeTextPanel(1, 1, 3, 0); }, Panels, false},
      {"text panel parent -1", [] { MakeTextPanel(1, -1); }, Panels, false},
      {"text box", [] { MakeTextBox(1, 1); }, TextBoxes, true},
      {"text box cols 0", [] { MakeTextBox(1, 1, 3, 0); }, TextBoxes, false},
      {"multi-line text box rows 0", [] { MakeTextBox(1, 1, 0, 10); }, TextBoxes, false},
      {"single-line text box rows 0", [] { MakeTextBox(1, 1, 0, 10, "", true); }, TextBoxes, true},
      {"text box rows -1", [] { MakeTextBox(1, 1, -1, 10, "", true); }, TextBoxes, false},
      {"text box command -1", [] { MakeTextBox(1, 1, 1, 10, "", true, -1); }, TextBoxes, false},
      {"list", [] { MakeList(1, 1); }, Lists, true},
      {"list ID 0", [] { MakeList(0, 1); }, Lists, false},
      {"list command -1", [] { MakeList(1, 1, 5, 20, -1); }, Lists, false},
  };
  for (const AcceptCase& c : cases) {
    // The rows share one EXPECT, so without this trace a failure wouldn't say which row it came
    // from.
    SCOPED_TRACE(c.name);
    InitGUI();
    // Window 1 is the parent that most rows name, and also the existing window that the duplicate
    // ID row collides with.
    MakeWindow(1);
    // Must be read after window 1 is made: the window rows start from 1 and the control rows from
    // 0. Read earlier, the window rows would count one too many.
    Long before = c.count();
    c.create();
    EXPECT_EQ(c.count(), before + (c.accepted ? 1 : 0));
  }
}

// ParentIndex is a position in GUIWindows, not a window ID. Window 8 was made second, so its
// button stores 2. An unknown ID (99) and -1 both end as 0, which is no window's index because
// windows start at 1.
TEST(GUIConstructors, ParentLookupFindsTheWindowIndexOrMakesTheControlTopLevel) {
  InitGUI();
  MakeWindow(7);
  MakeWindow(8);
  MakeButton(1, 8);
  MakeButton(2, 99);
  MakeCheckBox(1, -1);
  EXPECT_EQ(GUIButtons[1].ParentIndex, 2);
  EXPECT_EQ(GUIButtons[2].ParentIndex, 0);
  EXPECT_EQ(GUICheckBoxes[1].ParentIndex, 0);
}

// The second call reuses ID 5 but differs in its other arguments, so a field that was overwritten
// by mistake would show. Windows refuse a duplicate, unlike buttons and lists, which are replaced
// in place.
TEST(GUIConstructors, ADuplicateWindowLeavesTheOldOneUntouched) {
  InitGUI();
  RecordingDrawDevice device;
  CreateWindow(3, 5, 100, 120, 200, 80, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
  // Taken after the first window, whose own creation already records a surface load; only calls
  // added by the refused one would change the count.
  size_t calls = device.Calls.size();
  CreateWindow(4, 5, 1, 2, 30, 40, StyleFrameTall, 1, 1, 5, true, 9, 9, 2, 2, 7);
  ASSERT_EQ(GUIWindows.Upper(), 1);
  const GUIWindow& w = GUIWindows[1];
  EXPECT_EQ(w.X, 100);
  EXPECT_EQ(w.Y, 120);
  EXPECT_EQ(w.Kind, 0);
  EXPECT_EQ(w.SurfaceSlot, 3);
  EXPECT_EQ(w.Frame.GeometryIndex, StyleFrameWide.GeometryIndex);
  EXPECT_FLOAT_EQ(w.Frame.V1, StyleFrameWide.V1);
  EXPECT_EQ(device.Calls.size(), calls) << "no surface is loaded for a refused window";
}

// Right and Bottom are position plus size: 100 + 340 = 440 and 50 + 110 = 160. The outer rectangle
// grows by the border on both sides: with a border of 10 by 20, X runs from 90 to 450 and Y from
// 30 to 180, giving 360 by 150.
TEST(GUIConstructors, AWindowStoresItsRectanglesAndLoadsItsSurface) {
  InitGUI();
  RecordingDrawDevice device;
  CreateWindow(4, 9, 100, 50, 340, 110, StyleFrameWide, 10, 20, 0, true, -300, 40, 1.5f, 2, 77);
  const GUIWindow& w = GUIWindows[1];
  EXPECT_EQ(w.Right, 440);
  EXPECT_EQ(w.Bottom, 160);
  EXPECT_EQ(w.OuterX1, 90);
  EXPECT_EQ(w.OuterY1, 30);
  EXPECT_EQ(w.OuterX2, 450);
  EXPECT_EQ(w.OuterY2, 180);
  EXPECT_EQ(w.OuterW, 360);
  EXPECT_EQ(w.OuterH, 150);
  EXPECT_EQ(w.Draggable, kTrue);
  EXPECT_EQ(w.Visible, kTrue);
  EXPECT_FLOAT_EQ(w.SlideX, -300);
  EXPECT_FLOAT_EQ(w.SlideY, 40);
  EXPECT_FLOAT_EQ(w.SlideSpeedX, 1.5f);
  EXPECT_EQ(w.ArrivalCommand, 77);
  ASSERT_EQ(device.Only("Load").size(), 1u);
  DrawCall load = device.Only("Load")[0];
  EXPECT_EQ(load.Text, "BaseBlack");
  // The arguments are the surface slot, width and height. The surface has the inner size, 340 by
  // 110, without the border.
  EXPECT_EQ(load.Args, (std::vector<double>{4, 340, 110}));
}

// A button made with an existing ID takes over the old one's slot, so indexes held elsewhere stay
// valid, but the interaction state starts afresh. The state is dirtied by hand first, since
// otherwise the zeros checked below would prove nothing.
TEST(GUIConstructors, ReplacingAButtonKeepsItsIndexAndResetsItsState) {
  InitGUI();
  MakeButton(1, 0);
  MakeButton(2, 0);
  MakeButton(3, 0);
  GUIButton& b = GUIButtons[2];
  b.State = 2;
  b.Hover = kTrue;
  b.HoverMs = 500;
  MakeButton(2, 0, 70, 80, 60, 30, "New");
  ASSERT_EQ(GUIButtons.Upper(), 3);
  EXPECT_EQ(FindButtonIndex(2), 2);
  const GUIButton& r = GUIButtons[2];
  EXPECT_EQ(r.State, 0);
  EXPECT_EQ(r.Hover, kFalse);
  EXPECT_FLOAT_EQ(r.HoverMs, 0);
  EXPECT_EQ(r.X, 70);
  EXPECT_EQ(r.Caption, "New");
}

// The list has ID 4 but sits at index 1. After the rebuild SelectedItem is 0, which names no item
// because items count from 1, while ScrollPos goes back to 1, the number of the item in the top
// row.
TEST(GUIConstructors, ReplacingAListEmptiesItsItems) {
  InitGUI();
  MakeList(4, 0);
  FillList(1, 6);
  GUILists[1].SelectedItem = 3;
  GUILists[1].ScrollPos = 2;
  MakeList(4, 0);
  EXPECT_EQ(GUILists[1].Items.Upper(), 0);
  EXPECT_EQ(GUILists[1].SelectedItem, 0);
  EXPECT_FLOAT_EQ(GUILists[1].ScrollPos, 1);
}

// A character is 8 pixels wide and 16 high, and only whole characters are kept: 50 / 8 gives 6, so
// ten letters become "ABCDEF", 48 pixels wide. The position is then worked out from the cut text.
TEST(GUIConstructors, CaptionsAreCutAtWidthOverEight) {
  InitGUI();
  MakeButton(1, 0, 0, 0, 50, 40, "ABCDEFGHIJ");
  EXPECT_EQ(GUIButtons[1].Caption, "ABCDEF");
  EXPECT_EQ(GUIButtons[1].CaptionX, 1);  // (50 - 48) / 2
  EXPECT_EQ(GUIButtons[1].CaptionY, 12);  // (40 - 16) / 2
  MakeButton(2, 0, 0, 0, 100, 21, "OK");
  EXPECT_EQ(GUIButtons[2].Caption, "OK");
  EXPECT_EQ(GUIButtons[2].CaptionX, 42);
  EXPECT_EQ(GUIButtons[2].CaptionY, 2);  // 2.5 rounds to even
  // A negative width gives a negative character count, which must end as an empty caption and not
  // as a failed cut.
  MakeButton(3, 0, 0, 0, -8, 20, "Cut");
  EXPECT_EQ(GUIButtons[3].Caption, "");
}

// An icon with a size is centred: (100 - 32) / 2 = 34 and (40 - 32) / 2 = 4, with the right and
// bottom edges 32 further on. An icon size of 0 means the whole control instead.
TEST(GUIConstructors, TheIconRectangleIsCentredOrCoversTheControl) {
  InitGUI();
  CreateButton(1, 1, 0, 0, 0, 100, 40, StyleButtonDisabled, StyleButtonNormal, StyleButtonHover, StyleButtonPressed,
               StyleCheckMarkOn, 32, 32, 0, 0, 0, "", "", true);
  const GUIButton& b = GUIButtons[1];
  EXPECT_EQ(b.IconX, 34);
  EXPECT_EQ(b.IconY, 4);
  EXPECT_EQ(b.IconRight, 66);
  EXPECT_EQ(b.IconBottom, 36);
  EXPECT_EQ(b.IconW, 32);
  EXPECT_EQ(b.IconH, 32);
  MakeCheckBox(1, 0);  // 20 x 20, icon size 0
  const GUICheckBox& c = GUICheckBoxes[1];
  EXPECT_EQ(c.IconX, 0);
  EXPECT_EQ(c.IconY, 0);
  EXPECT_EQ(c.IconRight, 20);
  EXPECT_EQ(c.IconBottom, 20);
  CreateOptionButton(1, 1, 0, 0, 0, 21, 21, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
                     StyleOptionSelected, StyleOptionMarkOff, StyleOptionMarkOn, 10, 10, "", 1, false, true);
  // (21 - 10) / 2 = 5.5 goes up to 6, whereas the caption's 2.5 goes down to 2; together they tell
  // rounding to even from plain truncation or rounding half up.
  EXPECT_EQ(GUIOptionButtons[1].IconX, 6);  // 5.5 rounds to even
}

// The two flags are checked or selected, then enabled. They fold into one State: 2 when on, 0 when
// off, -1 when disabled. Disabled is decided first, so a disabled box that was checked shows only
// -1.
TEST(GUIConstructors, CheckAndOptionStatesDisabledWins) {
  InitGUI();
  MakeCheckBox(1, 0, true, true);
  MakeCheckBox(2, 0, false, true);
  MakeCheckBox(3, 0, true, false);
  MakeOptionButton(1, 0, 1, true, true);
  MakeOptionButton(2, 0, 1, true, false);
  EXPECT_EQ(GUICheckBoxes[1].State, 2);
  EXPECT_EQ(GUICheckBoxes[2].State, 0);
  EXPECT_EQ(GUICheckBoxes[3].State, -1);
  EXPECT_EQ(GUIOptionButtons[1].State, 2);
  EXPECT_EQ(GUIOptionButtons[2].State, -1);
}

// The caller's variable and the slider's own value can differ, so each has its own expectation. A
// value out of range on either side becomes Min: 12 in 0 to 10 gives 0, not 10. Snapping to the
// step affects the slider alone: 3.4 is stored as 3 while the variable keeps 3.4.
TEST(GUIConstructors, SliderValueCorrectionReachesTheCallersVariable) {
  struct Case {
    const char* name;
    Single min, max, value, step;
    Integer orientation;
    Single expectVariable;
    bool created;
    Single expectValue;
  };
  // The refused rows pin the order of the checks. An empty range or a negative step is refused
  // before the correction, so the variable stays 12; a bad orientation is refused after it, so the
  // variable is already 0 although no slider exists.
  const Case cases[] = {
      {"above Max", 0, 10, 12, 0, 0, 0, true, 0},
      {"below Min", 5, 10, 2, 0, 0, 5, true, 5},
      {"in range, snapped", 0, 10, 3.4f, 1, 0, 3.4f, true, 3},
      {"Min = Max refused first", 10, 10, 12, 0, 0, 12, false, 0},
      {"orientation 2 corrects, then refuses", 0, 10, 12, 0, 2, 0, false, 0},
      {"negative step refused first", 0, 10, 12, -1, 0, 12, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitGUI();
    // The rows are const and MakeSlider writes to its argument, so each row works on a copy.
    Single variable = c.value;
    MakeSlider(1, 0, c.min, c.max, variable, c.step, c.orientation);
    EXPECT_FLOAT_EQ(variable, c.expectVariable);
    ASSERT_EQ(GUISliders.Upper(), c.created ? 1 : 0);
    // A refused slider leaves the array empty, so element 1 may be read only for created rows.
    if (c.created) {
      EXPECT_FLOAT_EQ(GUISliders[1].Value, c.expectValue);
      EXPECT_FLOAT_EQ(GUISliders[1].DisplayValue, c.expectValue);
    }
  }
}

// The text is cut at fixed columns, without regard to words. Three rows of 40 hold 120 characters:
// 100 fill two rows and half of the third, while 130 overflow by 10. The letters repeat every 26,
// which doesn't divide 40, so a row cut at the wrong place would not match.
TEST(GUIConstructors, TextPanelLaysTheRecordIntoRowsOfItsColumns) {
  TempGameFolder folder;
  std::string hundred, hundredThirty;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('a' + i % 26);
  for (int i = 0; i < 130; ++i) hundredThirty += static_cast<char>('A' + i % 26);
  WriteMessageFile("Kalvyn.msg", {hundred, hundredThirty});
  InitGUI();
  std::string panelFolder;
  CreateTextPanel(1, 0, 10, 10, "Kalvyn.msg", StyleNone, 3, 40, 1, panelFolder);
  EXPECT_EQ(panelFolder, DataPath) << "an empty folder becomes the data folder, also for the caller";
  const GUITextPanel& p = GUITextPanels[1];
  // The sizes here and in the text box test fit 8 pixels a column plus 10, and 14 a row plus 5: 40
  // columns give 330, 3 rows give 47.
  EXPECT_EQ(p.Width, 330);
  EXPECT_EQ(p.Height, 47);
  EXPECT_EQ(p.Folder, DataPath);
  ASSERT_EQ(p.Lines.Upper(), 3);
  EXPECT_EQ(p.Lines[0], "");
  EXPECT_EQ(p.Lines[1], hundred.substr(0, 40));
  EXPECT_EQ(p.Lines[2], hundred.substr(40, 40));
  EXPECT_EQ(p.Lines[3], hundred.substr(80, 20));

  MakeTextPanel(2, 0, 3, 40, 2, "Kalvyn.msg");
  const GUITextPanel& q = GUITextPanels[2];
  EXPECT_EQ(q.Lines[3], hundredThirty.substr(80, 40)) << "the last 10 characters are lost";
}

// Records count from 1, so record 0 finds no text even though the file exists, and an empty file
// name finds none for record 1. Both panels are still created, with blank lines.
TEST(GUIConstructors, TextPanelWithoutFileOrRecordStaysBlank) {
  TempGameFolder folder;
  WriteMessageFile("Kalvyn.msg", {"Hello"});
  InitGUI();
  MakeTextPanel(1, 0, 2, 10, 0, "Kalvyn.msg");
  MakeTextPanel(2, 0, 2, 10, 1, "");
  EXPECT_EQ(GUITextPanels[1].Lines[1], "");
  EXPECT_EQ(GUITextPanels[2].Lines[1], "");
}

// Unlike a text panel, a text box wraps at words. "abcde fghij" needs 11 columns and only 10 are
// available, so the line breaks after the space, which stays at the end of the first line.
TEST(GUIConstructors, TextBoxSizesAndWrapsItsText) {
  InitGUI();
  MakeTextBox(1, 0, 3, 10, "abcde fghij klmno");
  const GUITextBox& t = GUITextBoxes[1];
  EXPECT_EQ(t.Width, 90);
  EXPECT_EQ(t.Height, 47);
  ASSERT_EQ(t.Lines.Upper(), 3);
  EXPECT_EQ(t.Lines[1], "abcde ");
  EXPECT_EQ(t.Lines[2], "fghij ");
  EXPECT_EQ(t.Lines[3], "klmno");
  EXPECT_EQ(t.Backup.Upper(), 3);
  EXPECT_EQ(t.CaretCol, 0);
  EXPECT_EQ(t.CaretRow, 0);
  EXPECT_EQ(t.AnchorCol, 0);
  EXPECT_EQ(t.AnchorRow, 0);

  // A single-line box ignores the 5 rows asked for and gets one line, with the height of one row:
  // 14 + 5 = 19.
  MakeTextBox(2, 0, 5, 12, "Name", true);
  const GUITextBox& s = GUITextBoxes[2];
  EXPECT_EQ(s.Height, 19);
  EXPECT_EQ(s.Lines.Upper(), 1);
  EXPECT_EQ(s.Lines[1], "Name");
}

// The height comes from the unrounded row height: 5 x 20.5 = 102.5, rounded to 102. Rounding the
// row first would give 5 x 20 = 100, so the list can be slightly taller than its rows together.
TEST(GUIConstructors, ListHeightAndRowHeightAreRounded) {
  InitGUI();
  MakeList(1, 0, 5, 20.5f, 1, false);
  const GUIList& l = GUILists[1];
  EXPECT_EQ(l.Height, 102);  // 102.5 rounds to even
  EXPECT_EQ(l.RowHeight, 20);  // 20.5 rounds to even
  EXPECT_EQ(l.ScrollBarState, -1);
  EXPECT_FLOAT_EQ(l.ScrollPos, 1);
  // The middle-row sprites come first among the arguments but are stored after the first row's.
  EXPECT_FLOAT_EQ(l.FirstRowNormal.V0, StyleListFirstNormal.V0);
  EXPECT_FLOAT_EQ(l.RowNormal.V0, StyleListRowNormal.V0);
  EXPECT_FLOAT_EQ(l.FirstRowSelected.V0, StyleListRowSelected.V0);
}
