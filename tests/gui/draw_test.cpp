// The frame drawing seen through the recording draw device: order, state sprites, slide-in,
// tooltips, combo boxes and the open drop-down list.
#include <gtest/gtest.h>

#include "core/mainloop.h"
#include "core/settings.h"
#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"

namespace {
// A sprite recognised by its alpha in the recorded calls.
GUISprite Marked(Single a, Integer row = 1) { return MakeSprite(row, 1, 0, 0, 1, 1, a, 1, 1, 1); }
double MarkOf(const DrawCall& sprite) { return sprite.Args[10]; }
// Rounding removes the error of the Single marks, so they can be compared with double literals.
std::vector<double> Marks(const RecordingDrawDevice& device) {
  std::vector<double> marks;
  for (const DrawCall& call : device.Only("Sprite")) marks.push_back(std::round(MarkOf(call) * 100) / 100);
  return marks;
}

// Without an icon or caption the button records exactly one sprite, whose mark is its state.
void MarkedButton(Integer id, Integer parent, Integer x, Integer y) {
  CreateButton(id, 1, parent, x, y, 100, 40, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), StyleNone, 0,
               0, 0, 0, 0, "", "", true);
}

struct DrawFixture : testing::Test {
  void SetUp() override {
    GeomGUINull = 1;
    GeomGUIMenu = 2;
    GeomGUIBasic = 4;
    Geometry.Resize(10);
    for (Long row = 1; row <= 10; ++row) Geometry[row].Texture1 = static_cast<Integer>(100 + row);
    FrameMs = 16;
    InitGUI();
    // These globals outlive a test, so an open list or tooltip from an earlier one must not reach
    // the next.
    OpenComboIndex = 0;
    TooltipText.clear();
  }
};
}  // namespace

// Button 1 has no parent, so it comes before the main canvas is blitted. Each window then sets its
// viewport and draws its frame, canvas and controls in that order, one window after the other. The
// open list comes last: its combo box belongs to the first window, yet its rows must lie above the
// second.
TEST_F(DrawFixture, TopLevelThenCanvasThenWindowsThenTheOpenList) {
  MarkedButton(1, 0, 5, 5);
  CreateWindow(3, 11, 100, 100, 300, 200, Marked(0.21f), 10, 10, 0, false, 0, 0, 1, 1, 0);
  CreateWindow(4, 12, 150, 150, 300, 200, Marked(0.31f), 10, 10, 0, false, 0, 0, 1, 1, 0);
  CreateComboBox(1, 1, 11, 10, 10, 150, 24, Marked(0.51f), Marked(0.52f), Marked(0.53f), Marked(0.41f),
                 Marked(0.42f), Marked(0.43f), Marked(0.44f), 0, 20, 1, true);
  AddComboItem(1, 1, StyleNone, 0, 0, "One", 0, 0, 0, 10, 0xFFFFFF, Double{0}, false);
  AddComboItem(1, 2, StyleNone, 0, 0, "Two", 0, 0, 0, 10, 0xFFFFFF, Double{0}, false);
  MarkedButton(2, 12, 10, 10);
  OpenComboIndex = 1;

  RecordingDrawDevice device;
  DrawGUI();
  // Reduces the calls to short names. Marks are rounded, not truncated, because 0.02f x 100 lies
  // just below 2 and would become 1. Texts are left out here and checked at the end.
  std::vector<std::string> order;
  for (const DrawCall& call : device.Calls) {
    if (call.Op == "Sprite")
      order.push_back("sprite " + std::to_string(static_cast<int>(std::lround(MarkOf(call) * 100))));
    else if (call.Op == "Blit")
      order.push_back("blit " + std::to_string(static_cast<int>(call.Args[3])));
    else if (call.Op == "Viewport")
      order.push_back("viewport");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"sprite 2", "blit 2", "viewport", "sprite 21", "blit 3", "sprite 52",
                                             "viewport", "sprite 31", "blit 4", "sprite 2", "sprite 41", "sprite 42"}));
  std::vector<DrawCall> blits = device.Only("Blit");
  EXPECT_EQ(blits[0].Args, (std::vector<double>{0, 0, 0, 2, 0, 0, 1024, 768, 1}));
  EXPECT_EQ(blits[1].Args, (std::vector<double>{0, 100, 100, 3, 0, 0, 300, 200, 1}));
  EXPECT_EQ(device.Only("Viewport")[0].Args, (std::vector<double>{0, 0, 1024, 768}));
  // Nothing is selected, so the closed box adds no text of its own and all four belong to the
  // list.
  std::vector<DrawCall> texts = device.Only("Text");
  ASSERT_EQ(texts.size(), 4u) << "the open list draws each item twice: shadow and text";
  EXPECT_EQ(texts[0].Text, "One");
  EXPECT_EQ(texts[0].Args[5], 0);
}

TEST_F(DrawFixture, EachControlShowsTheSpriteOfItsStateAndHover) {
  struct Case {
    const char* kind;
    Integer state;
    bool hover;
    double expect;  // 0.01 disabled, 0.02 normal, 0.03 hover, 0.04 pressed / checked / selected
  };
  // Hover changes only an enabled control, and its rank against state 2 depends on the kind: a
  // pressed button, a chosen option and an active text box keep 0.04, but a checked check box
  // under the mouse shows 0.03.
  const Case cases[] = {
      {"button", -1, false, 0.01}, {"button", -1, true, 0.01}, {"button", 0, false, 0.02},
      {"button", 0, true, 0.03},   {"button", 2, false, 0.04}, {"button", 2, true, 0.04},
      {"check", -1, true, 0.01},   {"check", 0, true, 0.03},   {"check", 2, false, 0.04},
      {"check", 2, true, 0.03},    {"option", 2, true, 0.04},  {"option", 0, true, 0.03},
      {"option", -1, true, 0.01},  {"combo", 0, true, 0.03},   {"combo", -1, true, 0.01},
      {"combo", 0, false, 0.02},   {"textbox", 2, true, 0.04}, {"textbox", 0, true, 0.03},
      {"textbox", -1, false, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " state " << c.state << " hover " << c.hover);
    // A fresh GUI per case puts the control at index 1, where the branches below set its state.
    InitGUI();
    RecordingDrawDevice device;
    std::string kind = c.kind;
    if (kind == "button") {
      MarkedButton(1, 0, 0, 0);
      GUIButtons[1].State = c.state;
      GUIButtons[1].Hover = ToVBool(c.hover);
      DrawButtons(0);
    } else if (kind == "check") {
      CreateCheckBox(1, 1, 0, 0, 0, 20, 20, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), Marked(0.05f),
                     Marked(0.06f), 0, 0, "", false, true);
      GUICheckBoxes[1].State = c.state;
      GUICheckBoxes[1].Hover = ToVBool(c.hover);
      DrawCheckBoxes(0);
    } else if (kind == "option") {
      CreateOptionButton(1, 1, 0, 0, 0, 20, 20, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f),
                         Marked(0.05f), Marked(0.06f), 0, 0, "", 1, false, true);
      GUIOptionButtons[1].State = c.state;
      GUIOptionButtons[1].Hover = ToVBool(c.hover);
      DrawOptionButtons(0);
    } else if (kind == "combo") {
      CreateComboBox(1, 1, 0, 0, 0, 100, 20, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), StyleNone,
                     StyleNone, StyleNone, 0, 10, 1, true);
      GUIComboBoxes[1].State = c.state;
      GUIComboBoxes[1].Hover = ToVBool(c.hover);
      DrawComboBoxes(0);
    } else {
      CreateTextBox(1, 1, 0, 0, 0, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), 1, 10, "", true, true);
      GUITextBoxes[1].State = c.state;
      GUITextBoxes[1].Hover = ToVBool(c.hover);
      DrawTextBoxes(0);
    }
    std::vector<double> marks = Marks(device);
    ASSERT_FALSE(marks.empty());
    // Only the first sprite shows the state; check boxes and option buttons may draw their mark
    // after it.
    EXPECT_DOUBLE_EQ(marks[0], c.expect);
  }
}

TEST_F(DrawFixture, MarksFollowTheStateAndCaptionsSitBesideTheControl) {
  struct Case {
    Integer state;
    std::vector<double> marks;
  };
  // An enabled control adds a second sprite, 0.05 when clear and 0.06 when set. A disabled one
  // draws its box alone.
  for (const Case& c : {Case{0, {0.02, 0.05}}, Case{2, {0.04, 0.06}}, Case{-1, {0.01}}}) {
    InitGUI();
    RecordingDrawDevice device;
    CreateCheckBox(1, 1, 0, 50, 60, 20, 30, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), Marked(0.05f),
                   Marked(0.06f), 10, 10, "Tick", false, true);
    CreateOptionButton(1, 1, 0, 50, 60, 20, 30, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f),
                       Marked(0.05f), Marked(0.06f), 10, 10, "Pick", 1, false, true);
    GUICheckBoxes[1].State = c.state;
    GUIOptionButtons[1].State = c.state;
    DrawCheckBoxes(0);
    // Read before the option button is drawn, because the recorder keeps adding to the same list.
    std::vector<double> checkMarks = Marks(device);
    EXPECT_EQ(checkMarks, c.marks);
    std::vector<DrawCall> sprites = device.Only("Sprite");
    // The disabled case has no mark whose place could be checked.
    if (sprites.size() == 2) {
      EXPECT_EQ(sprites[1].Args[0], 55);  // 50 + (20 - 10) / 2
    }
    DrawOptionButtons(0);
    // Holds the captions of both controls in drawing order, check box first. The box ends at 50 +
    // 20 = 70, which is where the option caption starts; the check box adds its gap.
    std::vector<DrawCall> texts = device.Only("Text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].Args[1], 75) << "check box caption 5 pixels right of the box";
    EXPECT_EQ(texts[0].Args[2], 68);  // 60 + (30 - 14) / 2
    EXPECT_EQ(texts[0].Args[5], 0xFFFFFF) << "a disabled control's caption is still white";
    EXPECT_EQ(texts[1].Args[1], 70) << "option caption right at its edge";
  }
}

TEST_F(DrawFixture, ButtonsDrawStateIconAndCaption) {
  CreateButton(1, 1, 0, 20, 30, 100, 40, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), Marked(0.07f, 4),
               32, 32, 0, 0, 0, "OK", "", true);
  RecordingDrawDevice device;
  DrawButtons(0);
  std::vector<DrawCall> sprites = device.Only("Sprite");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].Args[4], 101) << "the texture of the sprite's asset row";
  // The icon is centred on the button: 20 + (100 - 32) / 2 = 54 and 30 + (40 - 32) / 2 = 34.
  // Texture 104 comes from row 4, given to the icon's sprite.
  EXPECT_EQ((std::vector<double>(sprites[1].Args.begin(), sprites[1].Args.begin() + 5)),
            (std::vector<double>{54, 34, 32, 32, 104}));
  std::vector<DrawCall> texts = device.Only("Text");
  ASSERT_EQ(texts.size(), 1u);
  // Two characters of 8 pixels are centred the same way: 20 + (100 - 16) / 2 = 62. A button
  // caption is a single text without a shadow.
  EXPECT_EQ(texts[0].Args, (std::vector<double>{0, 62, 42, 0, 10, 0xFFFFFF, 0}));
}

TEST_F(DrawFixture, WindowsSlideInAndStopExactlyInPlace) {
  CreateWindow(3, 1, 400, 300, 100, 50, Marked(0.21f), 10, 10, 0, false, -300, 0, 1, 1, 0);
  MarkedButton(1, 1, 10, 5);
  RecordingDrawDevice device;
  DrawWindow(1);
  // The slide advances by 3.2 pixels before anything is drawn, so even the first frame is not at
  // -300. The positions below use the new value: the frame at 390 - 296.8 = 93.2, the button at
  // 410 - 296.8 = 113.2 and the canvas at 400 - 296.8 = 103.2.
  EXPECT_FLOAT_EQ(GUIWindows[1].SlideX, -296.8f);
  std::vector<DrawCall> sprites = device.Only("Sprite");
  EXPECT_EQ(sprites[0].Args[0], 93) << "frame at OuterX1 + SlideX, rounded";
  EXPECT_EQ(sprites[1].Args[0], 113) << "the controls slide with the window";
  EXPECT_EQ(device.Only("Blit")[0].Args[1], 103);
  int frames = 1;
  // The limit turns a slide that never reaches 0 into a failed count instead of an endless loop.
  while (GUIWindows[1].SlideX != 0 && frames < 200) {
    DrawWindow(1);
    ++frames;
  }
  // After 93 frames 300 - 297.6 = 2.4 pixels are left, less than one step. Frame 94 must stop at
  // exactly 0 and not pass it, or the window would end up beside its place.
  EXPECT_EQ(frames, 94);
  EXPECT_EQ(GUIWindows[1].SlideX, 0.0f);

  CreateWindow(4, 2, 0, 0, 100, 50, StyleNone, 0, 0, 0, false, 0, 40, 1, 2, 0);
  DrawWindow(2);
  EXPECT_EQ(GUIWindows[2].SlideX, 0.0f);
  // The vertical slide comes from the other side and covers 6.4 pixels in its frame, twice the
  // horizontal step. SlideX started at 0 and must stay there.
  EXPECT_FLOAT_EQ(GUIWindows[2].SlideY, 33.6f);
}

TEST_F(DrawFixture, AnInvisibleWindowIsNotDrawnAndDoesNotSlide) {
  CreateWindow(3, 1, 400, 300, 100, 50, Marked(0.21f), 10, 10, 0, false, -300, 0, 1, 1, 0);
  MarkedButton(1, 1, 10, 5);
  GUIWindows[1].Visible = kFalse;
  RecordingDrawDevice device;
  DrawWindows();
  EXPECT_TRUE(device.Only("Sprite").empty());
  EXPECT_TRUE(device.Only("Blit").empty());
  // The slide waits while the window is hidden, so it still has its full way to go once the window
  // is shown.
  EXPECT_FLOAT_EQ(GUIWindows[1].SlideX, -300);
}

TEST_F(DrawFixture, TooltipNeedsMoreThan120Milliseconds) {
  CreateWindow(3, 1, 400, 300, 100, 50, StyleNone, 10, 10, 0, false, 0, 0, 1, 1, 0);
  CreateButton(1, 1, 0, 0, 0, 10, 10, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, 0, 0, 0, 0, 0, "",
               "First", true);
  CreateButton(2, 1, 1, 0, 0, 10, 10, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, 0, 0, 0, 0, 0, "",
               "Second", true);
  RecordingDrawDevice device;
  // The limit itself is not enough: 120 gives no tooltip, 120.5 does.
  GUIButtons[1].HoverMs = 120;
  DrawGUI();
  EXPECT_EQ(TooltipText, "");
  GUIButtons[1].HoverMs = 120.5f;
  DrawGUI();
  EXPECT_EQ(TooltipText, "First");
  GUIButtons[2].HoverMs = 121;
  // Both buttons are now past the limit. The second one's window is hidden, so its text can only
  // come from a search that ignores visibility.
  GUIWindows[1].Visible = kFalse;
  DrawGUI();
  EXPECT_EQ(TooltipText, "Second") << "the highest index wins, drawn or not";
}

TEST_F(DrawFixture, ComboBoxShowsItsSelectedItemGreyedWhenDisabled) {
  MakeComboBox(1, 0);
  AddComboItem(1, 1, Marked(0.09f), 16, 16, "Item", 0, 0, 0, 10, 0x00FF00, Double{0}, true);
  RecordingDrawDevice device;
  DrawComboBoxes(0);
  std::vector<DrawCall> texts = device.Only("Text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Args, (std::vector<double>{0, 21, 15, 0, 10, 0, 0}));  // shadow at +1, +1
  EXPECT_EQ(texts[1].Args, (std::vector<double>{0, 20, 14, 0, 10, 0x00FF00, 0}));
  // The item's icon is the last sprite, drawn after the box itself.
  EXPECT_EQ(Marks(device).back(), 0.09);

  device.Calls.clear();
  GUIComboBoxes[1].State = -1;
  DrawComboBoxes(0);
  // Text 1 is the item text, after its shadow; the grey replaces the item's own 0x00FF00.
  EXPECT_EQ(device.Only("Text")[1].Args[5], 0x888888);

  device.Calls.clear();
  GUIComboBoxes[1].SelectedItem = 2;  // beyond the items: shown as none
  DrawComboBoxes(0);
  EXPECT_TRUE(device.Only("Text").empty());
  // Only the box is left: an index past the items must skip the icon as well as the text, not read
  // beyond the array.
  EXPECT_EQ(device.Only("Sprite").size(), 1u);
}

TEST_F(DrawFixture, OpenListRowsHangBelowTheBoxWithTheLastRowAndHotRow) {
  CreateComboBox(1, 1, 0, 10, 100, 150, 20, StyleNone, StyleNone, StyleNone, Marked(0.41f), Marked(0.42f),
                 Marked(0.43f), Marked(0.44f), 0, 20, 1, true);
  RecordingDrawDevice device;
  OpenComboIndex = 1;
  DrawOpenComboList();
  EXPECT_TRUE(device.Calls.empty()) << "an open combo box without items draws no list";
  for (int k = 1; k <= 3; ++k)
    AddComboItem(1, static_cast<Integer>(k), StyleNone, 0, 0, "Item", 0, 0, 0, 10, 0xFFFFFF, Double{0}, false);
  GUIComboBoxes[1].HotItem = 3;
  DrawOpenComboList();
  std::vector<DrawCall> sprites = device.Only("Sprite");
  ASSERT_EQ(sprites.size(), 4u);
  // Three rows give four sprites. The last row has its own look, 0.42, and the hot item is drawn
  // over its row as an extra sprite. Since the hot item is also the last, it uses 0.44 and not
  // 0.43.
  EXPECT_EQ(Marks(device), (std::vector<double>{0.41, 0.41, 0.42, 0.44}));
  // The box ends at 100 + 20 = 120, where the first row starts; each further row is 20 lower.
  EXPECT_EQ(sprites[0].Args[1], 120);
  EXPECT_EQ(sprites[1].Args[1], 140);
  EXPECT_EQ(sprites[2].Args[1], 160);
  EXPECT_EQ(sprites[0].Args[4], 101) << "row 1 binds the texture";
  EXPECT_EQ(sprites[1].Args[4], 0) << "later rows reuse it";
  EXPECT_EQ(sprites[3].Args[4], 0);
  EXPECT_EQ(device.Only("Text").size(), 6u);

  device.Calls.clear();
  // Index 0 means that no list is open, so nothing is drawn although the combo box still has its
  // items.
  OpenComboIndex = 0;
  DrawOpenComboList();
  EXPECT_TRUE(device.Calls.empty());
}

// A single row is both first and last. The last look has to win, so 0.41 must not appear at all.
TEST_F(DrawFixture, AListOfOneItemUsesTheLastRowSprite) {
  CreateComboBox(1, 1, 0, 10, 100, 150, 20, StyleNone, StyleNone, StyleNone, Marked(0.41f), Marked(0.42f),
                 Marked(0.43f), Marked(0.44f), 0, 20, 1, true);
  AddComboItem(1, 1, StyleNone, 0, 0, "Only", 0, 0, 0, 10, 0xFFFFFF, Double{0}, false);
  OpenComboIndex = 1;
  RecordingDrawDevice device;
  DrawOpenComboList();
  EXPECT_EQ(Marks(device), (std::vector<double>{0.42}));
}
