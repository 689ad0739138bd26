// The multi-selection panel through the recorders: the slot outlines by focus, the heading, the
// levels right-aligned in their slots, the total value, the work bars by build time, and each
// module's size and place in its slot's viewport.
#include <cmath>

#include "branch_panels_support.h"

namespace {

// The expected colours go through ColorHSV too, and the tests compare their value fields, so an
// equal result means the same packed colour rather than a near one.
ColorARGBValue Red() { return ColorHSV(0, 1, 1, 1); }
ColorARGBValue White() { return ColorHSV(-1, 1, 1, 1); }
ColorARGBValue Green() { return ColorHSV(120, 1, 1, 1); }

// The outlines' line list: eight vertices a slot.
const Draw3DCall* OutlineDraw(const Draw3DLog& rec) {
  // The first match wins. The returned pointer is used after this loop's list is gone, so it
  // relies on the log holding the calls and must not outlive it.
  for (const Draw3DCall* d : rec.Draws())
    if (d->record == Draw3DCall::ScreenVertex && d->primitiveType == 2) return d;
  return nullptr;
}

// The work bars: the additive screen quads.
const Draw3DCall* BarDraw(const Draw3DLog& rec) {
  // The source blend keeps the slot squares out, since those are recorded with SrcBlend 1. A null
  // result is a valid answer here: NoBarWithoutWork expects it.
  for (const Draw3DCall* d : rec.Draws())
    if (d->record == Draw3DCall::ScreenVertex && d->primitiveType == 4 && d->state.SrcBlend == 2) return d;
  return nullptr;
}

struct Extent {
  // The box starts inside out, so the first vertex replaces all four sides. With a count of zero
  // it stays that way.
  double x1 = 1e9, y1 = 1e9, x2 = -1e9, y2 = -1e9;
};
Extent ExtentOf(const TLVertexList& verts, Long first, Long count) {
  Extent e;
  for (Long v = first; v < first + count; ++v) {
    const D3DTLVERTEX& p = verts[static_cast<size_t>(v)];
    e.x1 = std::min<double>(e.x1, p.sx);
    e.x2 = std::max<double>(e.x2, p.sx);
    e.y1 = std::min<double>(e.y1, p.sy);
    e.y2 = std::max<double>(e.y2, p.sy);
  }
  return e;
}

class MultiSelectionPanel : public BranchPanelTest {
 protected:
  void SetUp() override {
    BranchPanelTest::SetUp();
    Install(2, {720});
    Install(3, {720, 791});  // level II
  }
  // The name comes from the technology now on the hardpoint, so the module must be installed
  // before the call. The family index is an output that is not needed here.
  static std::string ModuleName(Integer hp) {
    Integer familyIndex = 0;
    return GetTechCommon(familyIndex, Station.Hardpoints[hp].TechId).MdleName;
  }
};

struct FocusCase {
  // A one-based place in the selection, not a hardpoint number: with {2, 3} selected, focus 2
  // means hardpoint 3, and 0 means no focus.
  Integer focus;
  std::vector<int> red;  // slots outlined red
  bool named;            // the heading names entry 2
};

TEST_F(MultiSelectionPanel, OutlinesHeadingAndTotalFollowTheFocus) {
  const FocusCase cases[] = {
      {0, {1, 2}, false},
      {2, {2}, true},
      {3, {1, 2}, false},  // a focus beyond the selection counts as none
  };
  const std::string total =
      "Total Value: $" + std::to_string(Station.Hardpoints[2].InvestedValue + Station.Hardpoints[3].InvestedValue);
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.focus);
    Select({2, 3}, c.focus);
    // Fresh recorders for each case, set up before the panel is drawn, keep an earlier case's
    // lines and draws out of the searches below.
    Draw3DLog rec;
    TextRecording texts;
    DrawHudPanel();

    const Draw3DCall* outlines = OutlineDraw(rec);
    ASSERT_NE(outlines, nullptr);
    // Five slots of eight vertices, so the three slots without a module are outlined too, in
    // white.
    ASSERT_EQ(outlines->count, 40);
    for (int k = 1; k <= 5; ++k) {
      const bool red = std::find(c.red.begin(), c.red.end(), k) != c.red.end();
      // Slot k owns the eight vertices from 8 * (k - 1): slot 2 has 8 to 15.
      for (int v = 0; v < 8; ++v)
        EXPECT_EQ(outlines->screenVertices[static_cast<size_t>(8 * (k - 1) + v)].color.value,
                  (red ? Red() : White()).value)
            << "slot " << k;
    }
    EXPECT_EQ(outlines->state.SrcBlend, 2);
    EXPECT_EQ(outlines->state.DestBlend, 2);

    if (c.named) {
      ExpectLine(texts.Find("Selected: " + ModuleName(3) + " Lv II"), 420, 610, 1, 12);
      EXPECT_EQ(texts.Find("Selected Hardpoints: 2"), nullptr);
    } else {
      ExpectLine(texts.Find("Selected Hardpoints: 2"), 421, 610, 1, 12);
    }
    // The total is right-aligned to x = 760 at 8 pixels a character, so a 17-character text starts
    // at 760 - 136 = 624.
    ExpectLine(texts.Find(total), static_cast<Integer>(760 - 8 * total.size()), 713, 0, 10);
    ExpectLine(texts.Find("Press TAB to cycle"), 420, 713, 0, 10);
  }
}

TEST_F(MultiSelectionPanel, TheSlotSquaresAreDarkenedAndTheStationTurnsInThePreview) {
  Select({2, 3});
  Draw3DLog rec;
  DrawHudPanel();
  const std::vector<const Draw3DCall*> draws = rec.Draws();
  ASSERT_GE(draws.size(), 2u);
  // After the frame's preview square: the five slot squares in its darkening pass.
  const Draw3DCall* squares = draws[1];
  ASSERT_EQ(squares->record, Draw3DCall::ScreenVertex);
  ASSERT_EQ(squares->count, 30);
  EXPECT_EQ(squares->state.SrcBlend, 1);
  EXPECT_EQ(squares->state.DestBlend, 4);
  for (int k = 1; k <= 5; ++k) {
    // Slots are 60 wide at a pitch of 67, which leaves a gap of 7: slot 1 spans 420 to 480 and
    // slot 5 spans 688 to 748.
    const Extent e = ExtentOf(squares->screenVertices, 6 * (k - 1), 6);
    EXPECT_DOUBLE_EQ(e.x1, 67 * k + 353);
    EXPECT_DOUBLE_EQ(e.x2, 67 * k + 413);
    EXPECT_DOUBLE_EQ(e.y1, 640);
    EXPECT_DOUBLE_EQ(e.y2, 700);
  }
  // The station miniature, in the preview's view.
  ASSERT_FALSE(rec.DrawsOfTexture(kHullTexture).empty());
  EXPECT_EQ(rec.DrawsOfTexture(kHullTexture).back()->state.Viewport.X, 257);
}

TEST_F(MultiSelectionPanel, LevelsEndAtTheirSlotsLowerRightCorner) {
  Install(3, {792});  // level III
  Select({2, 3});
  TextRecording texts;
  DrawHudPanel();
  const Draw2DCall* one = texts.Find("I");
  const Draw2DCall* three = texts.Find("III");
  // Levels take 7 pixels a character and end one pixel inside the slot. "I" runs from 472 to 479
  // in slot 1, "III" from 525 to 546 in slot 2.
  ExpectLine(one, 67 * 1 + 412 - 7, 687, 0, 8);
  ExpectLine(three, 67 * 2 + 412 - 21, 687, 0, 8);
}

struct BarCase {
  const char* what;
  Integer pending;
  Single left;
  bool tutorial;
  Single time;  // the pending technology's build time
  Single length;
  bool salvage;
};

TEST_F(MultiSelectionPanel, WorkBarsGrowOrShrinkOverTheBuildTime) {
  // A full bar is 56 long. An upgrade shows 56 * (1 - left / time) and a salvage 56 * left / time,
  // so 2.5 of 5 seconds left gives 28. In the tutorial the time counts as 2, so 1 second left also
  // gives 28. A zero time must give the full bar instead of a division by zero.
  const BarCase cases[] = {
      {"upgrade at the order", 792, 10, false, 10, 0, false},
      {"upgrade half way", 792, 5, false, 10, 28, false},
      {"upgrade at the end", 792, 0, false, 10, 56, false},
      {"salvage at the order", 700, 5, false, 5, 56, true},
      {"salvage half way", 700, 2.5f, false, 5, 28, true},
      {"salvage at the end", 700, 0, false, 5, 0, true},
      {"tutorial: two seconds whatever the time", 792, 1, true, 10, 28, false},
      {"no build time: done", 792, 3, false, 0, 56, false},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.what);
    Integer familyIndex = 0;
    // This writes into the shared technology table, so each case sets its own time and none relies
    // on what the last one left.
    const_cast<TechCommon&>(GetTechCommon(familyIndex, c.pending)).Time = c.time;
    // For an upgrade the empty technology gets a different time, 5. Were it used by mistake, the
    // half-way upgrade would show 56 * (1 - 5 / 5) = 0 instead of 28.
    TechTables.EmptyTech.Time = c.pending == 700 ? c.time : 5;
    Mission.TutorialState.TutorialMode = ToVBool(c.tutorial);
    Station.Hardpoints[3].PendingTech = c.pending;
    Station.Hardpoints[3].BuildTimeLeft = c.left;
    Select({2, 3});
    Draw3DLog rec;
    DrawHudPanel();
    const Draw3DCall* bars = BarDraw(rec);
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count, 6) << "only the slot at work has a bar";
    const Extent e = ExtentOf(bars->screenVertices, 0, 6);
    // The left edge stays at 489 whatever the progress; only the right edge moves. A bar of length
    // 0 still has its six vertices.
    EXPECT_NEAR(e.x1, 67 * 2 + 355, 1e-3);
    EXPECT_NEAR(e.x2 - e.x1, c.length, 1e-3);
    EXPECT_NEAR(e.y1, 691, 1e-3);
    EXPECT_NEAR(e.y2, 697, 1e-3);
    EXPECT_EQ(bars->screenVertices[0].color.value, (c.salvage ? Red() : Green()).value);
    EXPECT_EQ(bars->state.DestBlend, 2);
    EXPECT_EQ(bars->state.ZEnable, 0);
    EXPECT_EQ(bars->texture, kNullTexture);
    // The module viewports are 58 wide, so this shows that the bar is not drawn inside one of
    // them.
    EXPECT_EQ(bars->state.Viewport.Width, 1024);
  }
}

TEST_F(MultiSelectionPanel, NoBarWithoutWork) {
  Select({2, 3});
  Draw3DLog rec;
  DrawHudPanel();
  EXPECT_EQ(BarDraw(rec), nullptr);
}

struct SizeCase {
  Integer tech;
  Integer base;      // the fixture row of its base model
  bool shrunk;       // a head on a module below the science family
};

TEST_F(MultiSelectionPanel, ModulesWithAHeadBelowTheScienceFamilyAreDrawnAThirdSmaller) {
  const SizeCase cases[] = {{720, 2, true}, {750, 6, false}, {785, 9, false}};
  Integer hp = 4;
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.tech);
    if (c.tech == 785) {
      Install(hp, {780, 785});
    } else {
      Install(hp, {c.tech});
    }
    const Single s = 2;
    Models[moduleModel[c.base]].ScaleX = s;
    // The increment comes after Install, so both use the same hardpoint and the next case gets a
    // new one. The module under test is listed first and so lands in slot 1.
    Select({hp++, 2});
    Draw3DLog rec;
    DrawHudPanel();
    const std::vector<const Draw3DCall*> base = rec.DrawsOfTexture(ModuleTexture(c.base));
    ASSERT_FALSE(base.empty());
    // With a model scale of 2 the shrunk module has extent 3, hence a scale of 1.2 / 3 = 0.4 and
    // an offset of -0.9. The others get 0.6 and -0.6.
    const double extent = c.shrunk ? 1.5 * s : s;
    EXPECT_NEAR(base[0]->state.World.m[0][0], 1.2 / extent, 1e-5);
    EXPECT_NEAR(base[0]->state.World.m[3][1], -0.3 * extent, 1e-5);
    // The viewport lies one pixel inside the slot's outline on each side: 421 to 479 within 420 to
    // 480.
    EXPECT_EQ(base[0]->state.Viewport.X, 67 + 354);
    EXPECT_EQ(base[0]->state.Viewport.Y, 641);
    EXPECT_EQ(base[0]->state.Viewport.Width, 58);
    EXPECT_EQ(base[0]->state.Viewport.Height, 58);
  }
}

}  // namespace
