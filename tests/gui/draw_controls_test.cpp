// Drawing of sliders, text panels, text boxes and lists through the recording draw device.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"

namespace {
GUISprite Marked(Single a, Integer row = 1) { return MakeSprite(row, 1, 0, 0, 1, 1, a, 1, 1, 1); }
std::vector<double> Marks(const RecordingDrawDevice& device) {
  std::vector<double> marks;
  for (const DrawCall& call : device.Only("Sprite")) marks.push_back(std::round(call.Args[10] * 100) / 100);
  return marks;
}

struct ControlsFixture : testing::Test {
  void SetUp() override {
    GeomGUINull = 1;
    GeomGUIMenu = 2;
    GeomGUIBasic = 4;
    Geometry.Resize(10);
    // Each row gets its own texture number, 100 + row, so a recorded texture tells which asset row
    // a sprite came from: 102 is GeomGUIMenu and 104 is GeomGUIBasic.
    for (Long row = 1; row <= 10; ++row) Geometry[row].Texture1 = static_cast<Integer>(100 + row);
    InitGUI();
  }
  // A bar slider at 10, 10 of the given size with the standard looks; returns its value bar.
  DrawCall BarAt(Single value, Integer orientation = 0, Integer w = 200, Integer h = 20, Integer state = 0) {
    Single v = value;
    MakeSlider(1, 0, 0, 100, v, 0, orientation, 1, true, w, h);
    GUISliders[1].State = state;
    // The draw functions take no device argument, so the recorder has to exist before the draw.
    RecordingDrawDevice device;
    DrawSliders(0);
    std::vector<DrawCall> bars = device.Only("Bar");
    // An empty call is returned when no bar was drawn, so a test fails on the vertex count or
    // contents instead of reading past the end.
    return bars.empty() ? DrawCall{} : bars[0];
  }
  struct Corner {
    float x, y;
    uint32_t colour;
    float u, v;
  };
  static std::vector<Corner> Corners(const DrawCall& bar) {
    std::vector<Corner> corners;
    for (const GUIScreenVertex& v : bar.Vertices) corners.push_back({v.X, v.Y, v.Colour.value, v.U, v.V});
    return corners;
  }
};

// Positions and colours must match exactly; only the texture coordinates, which are computed as
// fractions, get a tolerance. Both operators stand in the fixture's namespace so that the vector
// comparison and the test printer find them through the type.
bool operator==(const ControlsFixture::Corner& a, const ControlsFixture::Corner& b) {
  return a.x == b.x && a.y == b.y && a.colour == b.colour && std::abs(a.u - b.u) < 1e-6f && std::abs(a.v - b.v) < 1e-6f;
}
std::ostream& operator<<(std::ostream& out, const ControlsFixture::Corner& c) {
  return out << "(" << c.x << ", " << c.y << ", " << std::hex << c.colour << std::dec << ", " << c.u << ", " << c.v
             << ")";
}
}  // namespace

TEST_F(ControlsFixture, BarSliderAtAQuarterIsOneSegmentHalfwayToTheLowColour) {
  DrawCall bar = BarAt(25);
  EXPECT_EQ(bar.Args, (std::vector<double>{1, 102}));  // StyleSliderFill: mode 1, row GeomGUIMenu
  // Fill tint green (A1 R0 G1 B0) halfway to yellow: R 0.5 -> 128.
  const uint32_t green = 0xFF00FF00, between = 0xFF80FF00;
  // The bar starts at x 10 and a quarter of 200 pixels ends it at 60. The texture is cut in the
  // same proportion, not squeezed: u runs from 0.5 to 0.5 + 0.5 x 0.25 = 0.625. Six vertices make
  // two triangles, and their order is part of the expectation.
  EXPECT_EQ(Corners(bar), (std::vector<Corner>{{10, 30, green, 0.5f, 0.75f},
                                               {10, 10, green, 0.5f, 0.625f},
                                               {60, 30, between, 0.625f, 0.75f},
                                               {10, 10, green, 0.5f, 0.625f},
                                               {60, 10, between, 0.625f, 0.625f},
                                               {60, 30, between, 0.625f, 0.75f}}));
}

TEST_F(ControlsFixture, BarSliderSegments) {
  struct Case {
    Single value;
    size_t vertices;
    float endX;
    uint32_t endColour;
  };
  // Up to the middle value one segment of six vertices is enough. Beyond it a second segment is
  // added for the blend from the low to the high colour, which gives 12 vertices at 100. The last
  // vertex lies at the value end, so its position and colour describe the fill.
  const Case cases[] = {
      {0, 6, 10, 0xFF00FF00},    // zero width: nothing visible
      {50, 6, 110, 0xFFFFFF00},  // exactly the low colour at the middle, no second segment
      {100, 12, 210, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    InitGUI();
    DrawCall bar = BarAt(c.value);
    ASSERT_EQ(bar.Vertices.size(), c.vertices);
    EXPECT_EQ(bar.Vertices.back().X, c.endX);
    EXPECT_EQ(bar.Vertices.back().Colour.value, c.endColour);
  }
}

TEST_F(ControlsFixture, DisabledBarIsOpaqueGrey) {
  // 0.3f x 255 lies just above 76.5.
  DrawCall bar = BarAt(80, 0, 200, 20, -1);
  ASSERT_EQ(bar.Vertices.size(), 12u);
  // Rounding 76.5 to even would give 76, but the product is slightly larger and becomes 77, or 4D.
  // Value 80 has two segments, so this also shows that neither keeps its value colours.
  for (const GUIScreenVertex& v : bar.Vertices) EXPECT_EQ(v.Colour.value, 0xFF4D4D4Du);
}

// The bar is cut at the same places as a horizontal one, measured down the height: the middle at
// 10 + 200 x 0.5 = 110 and the value at 10 + 200 x 0.75 = 160. The knob travels only the height
// less its own 20 pixels, so it never leaves the track.
TEST_F(ControlsFixture, VerticalSliderFillsDownwardAndPlacesItsKnob) {
  Single value = 75;
  CreateSlider(1, 1, 0, 10, 10, 20, 200, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover, StyleSliderHover,
               StyleSliderFill, SliderColourLow, SliderColourHigh, Marked(0.01f), Marked(0.02f), Marked(0.03f),
               Marked(0.04f), Marked(0.05f), 1, 0, 100, value, 0, 20, 20, true);
  RecordingDrawDevice device;
  DrawSliders(0);
  DrawCall bar = device.Only("Bar")[0];
  ASSERT_EQ(bar.Vertices.size(), 12u);
  EXPECT_EQ(bar.Vertices[0].Y, 110);  // first segment ends at the middle
  EXPECT_EQ(bar.Vertices[0].X, 10);
  EXPECT_EQ(bar.Vertices[2].X, 30);
  EXPECT_FLOAT_EQ(bar.Vertices[2].U, 0.5f + 0.5f);  // u runs across: U1 on the right edge
  EXPECT_EQ(bar.Vertices[6].Y, 160);  // the value end
  std::vector<DrawCall> sprites = device.Only("Sprite");
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[1].Args[0], 10);
  EXPECT_EQ(sprites[1].Args[1], 145);  // 10 + (200 - 20) x 0.75
}

TEST_F(ControlsFixture, DraggedKnobSliderShowsPressedTrackKnobAndMark) {
  Single value = 50;
  CreateSlider(1, 1, 0, 10, 10, 200, 20, Marked(0.11f), Marked(0.12f), Marked(0.13f), Marked(0.14f), StyleNone,
               SliderColourLow, SliderColourHigh, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f),
               Marked(0.05f), 0, 0, 100, value, 0, 20, 20, true);
  RecordingDrawDevice device;
  GUISliders[1].State = 2;
  DrawSliders(0);
  EXPECT_TRUE(device.Only("Bar").empty()) << "a knob slider has no value bar";
  // Draw order is track, knob, then the mark on the knob. The mark appears only in the dragged
  // state; the hover draw below has just two sprites.
  EXPECT_EQ(Marks(device), (std::vector<double>{0.14, 0.04, 0.05}));
  EXPECT_EQ(device.Only("Sprite")[1].Args[0], 100);  // 10 + (200 - 20) x 0.5
  device.Calls.clear();
  GUISliders[1].State = 0;
  GUISliders[1].Hover = kTrue;
  DrawSliders(0);
  EXPECT_EQ(Marks(device), (std::vector<double>{0.13, 0.03}));
}

TEST_F(ControlsFixture, ASliderWithoutASpanDrawsItsKnobAtTheStart) {
  Single value = 50;
  CreateSlider(1, 1, 0, 10, 10, 200, 20, StyleNone, StyleNone, StyleNone, StyleNone, StyleSliderFill, SliderColourLow,
               SliderColourHigh, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), Marked(0.05f), 0, 0, 100,
               value, 0, 20, 20, true);
  // The range is reversed after creation. Plain division would give (50 - 60) / (40 - 60) = 0.5
  // and put the knob at 100, but a span that is not positive has to count as fraction 0, for the
  // bar as well.
  GUISliders[1].Min = 60;
  GUISliders[1].Max = 40;
  RecordingDrawDevice device;
  DrawSliders(0);
  EXPECT_EQ(device.Only("Sprite")[0].Args[0], 10);
  EXPECT_EQ(device.Only("Bar")[0].Vertices.back().X, 10);
}

TEST_F(ControlsFixture, SnappedValueIsWhatIsDrawn) {
  Single value = 3.4f;
  CreateSlider(1, 1, 0, 0, 0, 100, 20, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone, SliderColourLow,
               SliderColourHigh, Marked(0.01f), Marked(0.02f), Marked(0.03f), Marked(0.04f), Marked(0.05f), 0, 0, 10,
               value, 1, 20, 20, true);
  RecordingDrawDevice device;
  DrawSliders(0);
  // StyleNone records no sprite, so the first one is the knob, not the track. The unsnapped 3.4
  // would have put it at 27.
  EXPECT_EQ(device.Only("Sprite")[0].Args[0], 24);  // (100 - 20) x 0.3
}

TEST_F(ControlsFixture, TextPanelLinesWithTheirShadows) {
  MakeTextPanel(1, 0, 3, 10);
  GUITextPanels[1].Lines[1] = "One";
  GUITextPanels[1].Lines[2] = "Two";
  GUITextPanels[1].Lines[3] = "Three";
  RecordingDrawDevice device;
  DrawTextPanels(0);
  std::vector<DrawCall> texts = device.Only("Text");
  ASSERT_EQ(texts.size(), 6u);
  // Each line gives two calls, the black shadow one pixel right and down and then the white text,
  // so the text covers its shadow. Lines are 14 pixels apart.
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(texts[2 * j].Args, (std::vector<double>{0, 16, 13.0 + 14 * j, 0, 10, 0, 0}));
    EXPECT_EQ(texts[2 * j + 1].Args, (std::vector<double>{0, 15, 12.0 + 14 * j, 0, 10, 0xFFFFFF, 0}));
  }
  EXPECT_EQ(texts[5].Text, "Three");
}

TEST_F(ControlsFixture, CaretAndSelectionBands) {
  struct Case {
    const char* name;
    Integer caretCol, caretRow, anchorCol, anchorRow;
    std::vector<std::vector<double>> boxes;  // x1, y1, x2, y2
    std::vector<std::string> bandTexts;
  };
  // Columns are 8 pixels wide and start at x 15, so column 4 spans 39 to 47. A selection includes
  // the columns at both ends: columns 3 to 5 give 31 to 55. Over two rows the first band runs to
  // the end of its line, 15 + 10 x 8 = 95, and the second starts at column 1. Caret and anchor may
  // come in either order.
  const Case cases[] = {
      {"caret after the line", 11, 1, 11, 1, {{95, 14, 103, 26}}, {}},
      {"caret on column 4", 4, 1, 4, 1, {{39, 14, 47, 26}}, {"3"}},
      {"over two rows", 3, 1, 5, 2, {{31, 14, 95, 26}, {15, 28, 55, 40}}, {"23456789", "abcde"}},
      {"one row, caret after anchor", 5, 1, 3, 1, {{31, 14, 55, 26}}, {"234"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitGUI();
    MakeTextBox(1, 0, 3, 20);
    GUITextBox& t = GUITextBoxes[1];
    t.Lines[1] = "0123456789";
    t.Lines[2] = "abcdefgh";
    t.State = 2;
    t.CaretCol = c.caretCol;
    t.CaretRow = c.caretRow;
    t.AnchorCol = c.anchorCol;
    t.AnchorRow = c.anchorRow;
    RecordingDrawDevice device;
    DrawTextBoxes(0);
    std::vector<DrawCall> boxes = device.Only("Box");
    ASSERT_EQ(boxes.size(), c.boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k) {
      // Only arguments 1 to 4 hold the corners; argument 5 is the band colour.
      EXPECT_EQ(std::vector<double>(boxes[k].Args.begin() + 1, boxes[k].Args.begin() + 5), c.boxes[k]);
      EXPECT_EQ(boxes[k].Args[5], 0xFF0000);
    }
    std::vector<std::string> bandTexts;
    // Collects the characters drawn again on top of a band: a text directly after a box and
    // starting at the same x. The x test keeps out an ordinary line that merely follows, such as
    // one at 15 after a caret at 95. Counting starts at 1 because each step looks at the call
    // before it.
    for (size_t k = 1; k < device.Calls.size(); ++k)
      if (device.Calls[k].Op == "Text" && device.Calls[k - 1].Op == "Box" &&
          device.Calls[k].Args[1] == device.Calls[k - 1].Args[1])
        bandTexts.push_back(device.Calls[k].Text);
    EXPECT_EQ(bandTexts, c.bandTexts);
  }
}

TEST_F(ControlsFixture, TextBoxTextColourFollowsItsState) {
  struct Case {
    Integer state;
    double colour;
  };
  for (const Case& c : {Case{-1, 0x888888}, Case{0, 0xFFFFFF}, Case{1, 0xFFFFFF}}) {
    InitGUI();
    MakeTextBox(1, 0, 1, 10, "Hi", true);
    GUITextBoxes[1].State = c.state;
    RecordingDrawDevice device;
    DrawTextBoxes(0);
    std::vector<DrawCall> texts = device.Only("Text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Args, (std::vector<double>{0, 15, 12, 0, 10, c.colour, 0}));
    // None of these three states draws a caret or a selection; the bands of the test above need
    // state 2.
    EXPECT_TRUE(device.Only("Box").empty());
  }
}

namespace {
struct ListDraw {
  std::vector<double> rowMarks;
  std::vector<std::string> items;
  std::vector<double> thumb;  // x, y
};

// A list at 10, 10, 200 wide, rows of 20, thumb 16 x 16, with distinct row sprites.
ListDraw DrawList(int items, Integer rows, Single scrollPos, Integer selected = 0) {
  // Starting from an empty GUI puts the new list at index 1 again, so one test can call this
  // several times.
  InitGUI();
  // The tens digit of a mark names the part: 0.1x the first row, 0.2x the rows between, 0.3x the
  // last row and 0.4x the thumb.
  CreateList(1, 1, 0, 10, 10, 200, Marked(0.21f), Marked(0.22f), Marked(0.23f), Marked(0.24f), Marked(0.11f),
             Marked(0.12f), Marked(0.13f), Marked(0.14f), Marked(0.31f), Marked(0.32f), Marked(0.33f), Marked(0.34f),
             Marked(0.41f), Marked(0.42f), Marked(0.43f), Marked(0.44f), Marked(0.45f), 0, 20, rows, 30, 16, 16, true,
             true, true);
  FillList(1, items);
  GUILists[1].ScrollPos = scrollPos;
  GUILists[1].SelectedItem = selected;
  RecordingDrawDevice device;
  DrawLists(0);
  ListDraw out;
  std::vector<DrawCall> sprites = device.Only("Sprite");
  for (const DrawCall& call : sprites) {
    double mark = std::round(call.Args[10] * 100) / 100;
    // Marks from 0.4 up belong to the scroll bar; the texts below are filtered by colour, since a
    // shadow is drawn in 0.
    if (mark < 0.4) out.rowMarks.push_back(mark);
  }
  for (const DrawCall& call : device.Only("Text"))
    if (call.Args[5] != 0) out.items.push_back(call.Text);
  // Relies on the thumb being the last sprite. That holds because the scroll bar is not dragged
  // here; when dragged, a mark follows the thumb.
  out.thumb = {sprites.back().Args[0], sprites.back().Args[1]};
  return out;
}
}  // namespace

TEST_F(ControlsFixture, ListWithFewItemsDrawsEveryRowAndTheThumbAtTheTop) {
  ListDraw d = DrawList(2, 5, 1);
  EXPECT_EQ(d.rowMarks, (std::vector<double>{0.12, 0.22, 0.22, 0.22, 0.32}));
  EXPECT_EQ(d.items, (std::vector<std::string>{"Item 1", "Item 2"}));
  EXPECT_EQ(d.thumb, (std::vector<double>{188, 12}));  // 210 - 8 - 14.0625; 10 + 1.6
}

TEST_F(ControlsFixture, ScrolledListShowsItsPageAndMovesItsThumb) {
  ListDraw bottom = DrawList(20, 5, 16);
  EXPECT_EQ(bottom.items, (std::vector<std::string>{"Item 16", "Item 17", "Item 18", "Item 19", "Item 20"}));
  EXPECT_EQ(bottom.thumb[1], 92);  // 10 + 1.6 + (100 - 19.2)
  // The text starts at whole item 8, while the thumb uses the exact 8.25. Rounding the position
  // first would put it at 11.6 + 80.8 x 7 / 15 = 49 instead of 51.
  ListDraw middle = DrawList(20, 5, 8.25f);
  EXPECT_EQ(middle.items, (std::vector<std::string>{"Item 8", "Item 9", "Item 10", "Item 11", "Item 12"}));
  EXPECT_EQ(middle.thumb[1], 51);  // 11.6 + 80.8 x 7.25 / 15 = 50.65
}

TEST_F(ControlsFixture, ListHighlightsOnlyAVisibleSelectedItem) {
  // The row is 4 - 3 + 1 = 2. The highlight does not replace the row sprite but follows it, so six
  // marks appear for five rows.
  ListDraw shown = DrawList(20, 5, 3, 4);  // item 4 in row 2
  EXPECT_EQ(shown.rowMarks, (std::vector<double>{0.12, 0.22, 0.24, 0.22, 0.22, 0.32}));
  ListDraw hidden = DrawList(20, 5, 10, 4);
  EXPECT_EQ(hidden.rowMarks, (std::vector<double>{0.12, 0.22, 0.22, 0.22, 0.32}));
  // Item 3 would fall in a visible but empty row, so the item count has to be checked as well as
  // the page.
  ListDraw beyond = DrawList(2, 5, 1, 3);
  EXPECT_EQ(beyond.rowMarks, (std::vector<double>{0.12, 0.22, 0.22, 0.22, 0.32})) << "a selection beyond the items";
}

TEST_F(ControlsFixture, ListRowsAndIconsBindTheirTextureOnce) {
  InitGUI();
  MakeList(1, 0, 3);
  for (int k = 1; k <= 3; ++k)
    AddListItem(1, static_cast<Integer>(k), Marked(0.5f, 4), 16, 16, "x", 0, 0, 0, 10, 0xFFFFFF, Double{0}, false);
  GUILists[1].SelectedItem = 2;
  GUILists[1].ScrollBarState = 2;
  RecordingDrawDevice device;
  DrawLists(0);
  std::vector<double> textures;
  // A texture of 0 means the sprite reuses the one bound before it. The list depends on all rows
  // being drawn before the first icon: row by row, 103 and 104 would alternate and each sprite
  // would need a new binding.
  for (const DrawCall& call : device.Only("Sprite")) textures.push_back(call.Args[4]);
  // rows 1-3 with the highlight of row 2, icons 1-3, thumb dragged and its mark
  EXPECT_EQ(textures, (std::vector<double>{103, 0, 0, 0, 104, 0, 0, 102, 104}));
}
