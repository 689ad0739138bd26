// DrawLineChart through the 2D drawing recorder: grid, labels, segments, colours and markers.
#include <gtest/gtest.h>

#include "engine/graphics.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

// Collects the 2D calls for as long as it lives. The recorder captures this, so the object must
// stay where it was built and must not be copied; the destructor takes the recorder out again.
// Calls pile up over several charts until a test clears them.
struct ChartRecord {
  std::vector<Draw2DCall> calls;
  ChartRecord() {
    SetDraw2DRecorder([this](const Draw2DCall& call) { calls.push_back(call); });
  }
  ~ChartRecord() { SetDraw2DRecorder(nullptr); }
  // Without a test every call of the kind counts; a test must be a plain function or a lambda
  // without captures.
  int Count(Draw2DCall::Kind kind, bool (*test)(const Draw2DCall&) = nullptr) const {
    int count = 0;
    for (const Draw2DCall& call : calls)
      if (call.kind == kind && (!test || test(call))) ++count;
    return count;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Draw2DCall& call : calls)
      if (call.kind == Draw2DCall::Text) texts.push_back(call.text);
    return texts;
  }
};

// A chart on surface 3 of 500 x 300 at (10, 20), ranges 0..100 both ways, without labels.
void Chart(const std::vector<ChartPoint>& points, Integer grid, Integer mode, Single markerX = -1,
           Single markerY = -1, Integer xLabels = 0, Integer yLabels = 0, Single r1 = 1) {
  // With these numbers a point lands at x = 10 + 5 * px and y = 320 - 3 * py, so (50, 50) is drawn
  // at (260, 170). The expected coordinates below follow from this.
  DrawLineChart(3, points, 10, 20, 500, 300, 0, 100, 0, 100, false, xLabels, yLabels, grid, markerX, markerY,
                RGB(1, 2, 3), mode, r1, 0, 0, 0, 1, 0);
}

// The grey tells grid lines from data segments and markers, which may be vertical or horizontal
// too.
bool Vertical(const Draw2DCall& call) { return call.x1 == call.x2 && call.colour.value == RGB(50, 50, 50).value; }
bool Horizontal(const Draw2DCall& call) { return call.y1 == call.y2 && call.colour.value == RGB(50, 50, 50).value; }

TEST(LineChart, GridDividesTheBoxIntoWholeCells) {
  ChartRecord record;
  Chart({}, 10, 0);
  // 500 / 10 is 50 cells with 49 lines between them, and 300 / 10 is 30 cells with 29; the box's
  // own edges get no line.
  EXPECT_EQ(record.Count(Draw2DCall::Line, Vertical), 49);
  EXPECT_EQ(record.Count(Draw2DCall::Line, Horizontal), 29);
  record.calls.clear();
  // A cell larger than the box leaves no room for an inner line in either direction.
  Chart({}, 600, 0);
  EXPECT_EQ(record.Count(Draw2DCall::Line, Vertical), 0);
  EXPECT_EQ(record.Count(Draw2DCall::Line, Horizontal), 0);
}

TEST(LineChart, LabelsInWholesAndThousands) {
  EXPECT_EQ(FormatChartLabel(999), "999");
  EXPECT_EQ(FormatChartLabel(1000), "1.0");
  EXPECT_EQ(FormatChartLabel(2500), "2.5");
  EXPECT_EQ(FormatChartLabel(12.5f), "13");  // the masks round halves away from zero
  EXPECT_EQ(FormatChartLabel(1250), "1.3");
  // A negative value that rounds to zero loses its minus sign.
  EXPECT_EQ(FormatChartLabel(-0.4f), "0");
  ChartRecord record;
  // Three x labels split 0 .. 2000 into 0, 1000 and 2000; two y labels give both ends of 0 .. 50.
  DrawLineChart(3, {}, 100, 50, 200, 100, 0, 2000, 0, 50, false, 3, 2, 0, -1, -1, RGB(0, 0, 0), 0, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(record.Texts(), (std::vector<std::string>{"0", "1.0", "2.0", "0", "50"}));
  // x labels centred under their positions, y labels right-aligned left of the box, the first at the bottom.
  EXPECT_EQ(record.calls[0].x1, 100 - 2);  // round(100 + 0 - 2.5)
  // 192.5 goes to the even 192: positions round halves to even, unlike the label texts above.
  EXPECT_EQ(record.calls[1].x1, 200 - 8);  // round(100 + 100 - 7.5)
  EXPECT_EQ(record.calls[1].y1, 150);
  EXPECT_EQ(record.calls[3].x1, 100 - 5 - 2);
  EXPECT_EQ(record.calls[3].y1, 142);  // 50 + 100 - 8
  EXPECT_EQ(record.calls[4].y1, 47);   // 142 - 95
  record.calls.clear();
  DrawLineChart(3, {}, 100, 50, 200, 100, 0, 2000, 0, 50, false, 1, 1, 0, -1, -1, RGB(0, 0, 0), 0, 1, 1, 1, 1, 1, 1);
  // A single label stands at the upper end of its range, not at the lower.
  EXPECT_EQ(record.Texts(), (std::vector<std::string>{"2.0", "50"}));
  EXPECT_EQ(record.calls[0].x1, 292);  // 300 - 7.5 rounds to the even 292
}

TEST(LineChart, SegmentsStartingAtTheBottomAreLeftOut) {
  ChartRecord record;
  Chart({{0, 0}, {50, 0}, {100, 0}}, 0, 0);
  EXPECT_EQ(record.Count(Draw2DCall::Line), 0);
  // One point alone makes no segment.
  Chart({{50, 50}}, 0, 0);
  EXPECT_EQ(record.Count(Draw2DCall::Line), 0);
  // Only the start decides: the first segment starts at 0 and is dropped, the second starts at 50
  // and is kept although it ends at the bottom.
  Chart({{0, 0}, {50, 50}, {100, 0}}, 0, 0);
  ASSERT_EQ(record.Count(Draw2DCall::Line), 1);
  EXPECT_EQ(record.calls[0].x1, 260);
  EXPECT_EQ(record.calls[0].y1, 170);
  EXPECT_EQ(record.calls[0].x2, 510);
  EXPECT_EQ(record.calls[0].y2, 320);
}

TEST(LineChart, ColourModesAndClamping) {
  ChartRecord record;
  Chart({{0, 25}, {50, 75}, {100, 50}}, 0, 3);
  ASSERT_EQ(record.calls.size(), 2u);
  // Mode 3 colours a segment by the height of its start: at 0.25 green is 2 * 0.25 * 255 = 127.5,
  // so 128, under full red; at 0.75 red falls to 128 under full green.
  EXPECT_EQ(record.calls[0].colour.value, RGB(255, 128, 0).value);
  EXPECT_EQ(record.calls[1].colour.value, RGB(128, 255, 0).value);
  record.calls.clear();
  Chart({{0, 50}, {100, 150}, {100, 150}}, 0, 1);  // the second point lies above the range
  // The second segment is the one that starts at 150, so it shows the colour for a value above the
  // range.
  EXPECT_EQ(record.calls[1].colour.value, RGB(255, 10, 10).value);
  record.calls.clear();
  Chart({{0, 50}, {100, 50}}, 0, 0, -1, -1, 0, 0, 2);  // a component of 2 clamps to 255
  EXPECT_EQ(record.calls[0].colour.value, RGB(255, 0, 0).value);
  record.calls.clear();
  Chart({{0, 50}, {100, 50}}, 10, 9);  // an unknown mode keeps the grid's grey
  EXPECT_EQ(record.calls.back().colour.value, RGB(50, 50, 50).value);
}

TEST(LineChart, MarkersOnlyStrictlyInsideTheRanges) {
  ChartRecord record;
  // Both ends of the range count as outside, for the x and the y marker alike.
  for (Single at : {0.0f, 100.0f}) Chart({}, 0, 0, at, at);
  EXPECT_TRUE(record.calls.empty());
  Chart({}, 0, 0, 50, 25);
  ASSERT_EQ(record.calls.size(), 2u);
  // The x marker comes first, at 10 + 250 = 260; the y marker follows at 320 - 75 = 245.
  EXPECT_EQ(record.calls[0].x1, 260);
  EXPECT_EQ(record.calls[1].y1, 245);
  EXPECT_EQ(record.calls[1].colour.value, RGB(1, 2, 3).value);
}

TEST(LineChart, AnEmptyRangeDrawsNothing) {
  ChartRecord record;
  // First the x range is empty, then the y range. Background, labels, grid and markers are all
  // asked for, so any part drawn despite the empty range would be recorded.
  DrawLineChart(3, {{0, 1}, {1, 2}}, 0, 0, 100, 100, 5, 5, 0, 10, true, 2, 2, 10, 1, 1, RGB(0, 0, 0), 0, 1, 1, 1, 1,
                1, 1);
  DrawLineChart(3, {{0, 1}, {1, 2}}, 0, 0, 100, 100, 0, 10, 3, 3, true, 2, 2, 10, 1, 1, RGB(0, 0, 0), 0, 1, 1, 1, 1,
                1, 1);
  EXPECT_TRUE(record.calls.empty());
}

TEST(LineChart, PaintsOnItsSurface) {
  TempGameFolder folder;
  // Larger than the chart's box, which covers 10 .. 110 by 10 .. 70, so that a pixel outside it
  // can show that the margin stays black.
  WriteBitmap(folder.Path("Graphics/Black.bmp"), 120, 80, [](int, int) { return 0u; });
  ASSERT_TRUE(LoadSurface(3, "Black", 0, 0));
  DrawLineChart(3, {{0, 50}, {100, 50}}, 10, 10, 100, 60, 0, 100, 0, 100, true, 0, 0, 0, -1, -1, RGB(0, 0, 0), 0, 0,
                1, 0, 0, 0, 0);
  // The box's bottom is at 70 and half its height is 30, which puts the segment on row 40.
  EXPECT_EQ(SurfacePixel(3, 50, 40), Rgb(0, 255, 0));  // the segment at half height
  EXPECT_EQ(SurfacePixel(3, 50, 30), Rgb(6, 6, 6));   // the background
  EXPECT_EQ(SurfacePixel(3, 5, 5), 0u);
  ReleaseSurface(3);
}

}  // namespace
