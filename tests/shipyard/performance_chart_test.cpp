// The Performance page and its chart: the toggles, the title and captions, the chart's points
// worked by hand for a fixture design, the guards against a value or interval of 0, the clamp at
// the axis ends, the line chart's arguments and the frame; offscreen, the painted colours.
#include <cmath>

#include "engine/camera.h"
#include "tests/shipyard/pages_fixture.h"

namespace {
using PerformanceTest = ShipyardPagesTest;

// Computed afresh from CurrentDesign on each call, so a change to the design shows without a
// repaint. Index i is level i, from 0 to 50.
std::vector<ChartPoint> Points(bool hull, bool shields, bool damage) {
  std::vector<ChartPoint> points;
  ComputeChartPoints(hull, shields, damage, points);
  return points;
}

// The chart's lines: neither grid (50, 50, 50) nor marker (red).
std::vector<Draw2DCall> Segments(const std::vector<Draw2DCall>& calls) {
  // Lines are told apart by colour alone. A chart line at the very top of the axis is pure red too
  // and would be dropped with the markers, so callers use charts that stay lower.
  std::vector<Draw2DCall> lines;
  for (const Draw2DCall& c : calls)
    if (c.kind == Draw2DCall::Line && c.colour.value != 0x323232u && c.colour.value != 0x0000FFu) lines.push_back(c);
  return lines;
}

// LvlMin is the first level the turret counts at and LvlMax the first it no longer does: 10 and 20
// mean levels 10 to 19, and -1 means no end. Fields not set here keep the defaults of EnemyTurret.
EnemyTurret Bolt(Single damage, Integer rate, Integer lvlMin, Integer lvlMax) {
  EnemyTurret t;
  t.Weapon.Type = 3;
  t.Weapon.Damage = damage;
  t.Rate = rate;
  t.LvlMin = lvlMin;
  t.LvlMax = lvlMax;
  return t;
}
}  // namespace

TEST_F(PerformanceTest, ThePageTurnsEveryToggleOnAndKeepsTheView) {
  StartWith(1, 1);
  ShowDefensesPage();
  StepSlider(100, 8);
  // Recognisable angles, to show that opening the page leaves the saved view alone, as it does the
  // viewed level.
  SavedViews[5].Angles = D3DVECTOR{1, 2, 3};
  ClickButton(106);
  EXPECT_EQ(SubMode, 6);
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2600);
  EXPECT_EQ(ViewLevel, 8);
  EXPECT_EQ(SavedViews[5].Angles.x, 1);
  struct Case {
    Integer id, x;
    const char* tooltip;
    Single u0, v0;
  };
  for (const Case& c : {Case{601, 248, "Hull strength vs value", 0.625f, 0.625f},
                        Case{602, 283, "Shield strength vs value", 0, 0.625f},
                        Case{603, 318, "Damage potential vs value", 0.125f, 0.375f}}) {
    const GUIButton& b = GUIButtons[FindButtonIndex(c.id)];
    EXPECT_EQ(b.State, 2) << c.id;
    EXPECT_EQ(b.X, c.x);
    EXPECT_EQ(b.Y, 415);
    EXPECT_EQ(b.Behaviour, 3);
    EXPECT_EQ(b.Tooltip, c.tooltip);
    EXPECT_EQ(b.Icon.U0, c.u0);
    EXPECT_EQ(b.Icon.V0, c.v0);
  }
  ClickButton(602);
  EXPECT_EQ(ButtonState(602), 0);
  // Leaving for another page and coming back forces the page to be built again.
  ShowDeploymentPage();
  ShowPerformancePage();
  EXPECT_EQ(ButtonState(602), 2) << "every build turns all three on";
}

TEST_F(PerformanceTest, TitleAndCaptionsByToggle) {
  StartWith(2, 3);
  ShowPerformancePage();
  struct Case {
    bool h, s, d;
    const char* caption;
  };
  const Case cases[] = {
      {false, false, false, "Select Statistic to Chart"},  {true, false, false, "Chart Armour & Hull vs Value"},
      {false, true, false, "Chart Shield Strength vs Value"}, {false, false, true, "Chart Damage Potential vs Value"},
      {true, true, false, "Chart Armour & Shields vs Value"}, {true, false, true, "Chart Armour & Damage vs Value"},
      {false, true, true, "Chart Shields & Damage vs Value"}, {true, true, true, "Chart Overall Performance vs Value"},
  };
  for (const Case& c : cases) {
    SetButtonState(601, c.h ? 2 : 0);
    SetButtonState(602, c.s ? 2 : 0);
    SetButtonState(603, c.d ? 2 : 0);
    const std::vector<Draw2DCall> calls = Repaint();
    const std::string caption = c.caption;
    // The caption is centred on x 502, the middle of the plot, at 8 pixels a character, so it
    // starts 4 pixels further left for each one: 25 characters start at 402.
    EXPECT_EQ(TextAt(calls, static_cast<Integer>(502 - 4 * caption.size()), 423), caption);
    EXPECT_EQ(TextAt(calls, 250, 80), "Velari Bastion-Class Destroyer Performance");
    EXPECT_EQ(TextCallAt(calls, 250, 80)->font, 1);
  }
}

TEST_F(PerformanceTest, EachToggleRepaintsAtOnce) {
  StartWith(1, 1);
  ShowPerformancePage();
  calls2D.clear();
  ClickButton(601);
  // No repaint is asked for, so the new caption can only come from the click.
  EXPECT_EQ(ButtonState(601), 0);
  EXPECT_EQ(TextAt(Texts(3), 502 - 4 * 31, 423), "Chart Shields & Damage vs Value");
}

TEST_F(PerformanceTest, TheTerranFightersDefaults) {
  StartWith(1, 1);
  // One bolt of damage 1 at rate 0 from level 1 on.
  CurrentDesign.Turrets.Append(Bolt(1, 0, 1, -1));
  struct Case {
    bool h, s, d;
    Integer level;
    double y;
  };
  // The value at chart level i is 100 + 20 * i, so 120 at level 1. Hull 5 without armour scores 5
  // * 5 / 120 = 0.208, which lies at 0.208 * 200 - 100 = -58.33. Shield 5 scores 5 * 1.2 * 5 / 120
  // = 0.25, at -50, and both together lie at their mean. The bolt scores 60 / (1.5 * 120) = 0.333.
  const Case cases[] = {
      {true, false, false, 1, -58.33},  {true, false, false, 11, -48.44}, {false, true, false, 1, -50},
      {false, true, false, 11, -58.75}, {true, true, false, 1, -54.17},   {false, false, true, 1, -33.33},
      {false, false, true, 11, -75},
  };
  for (const Case& c : cases) {
    const std::vector<ChartPoint> p = Points(c.h, c.s, c.d);
    ASSERT_EQ(p.size(), 51u);
    EXPECT_NEAR(p[c.level].Y, c.y, 0.005) << c.h << c.s << c.d << " at level " << c.level;
    EXPECT_EQ(p[c.level].X, c.level);
    // Level 0 is kept far below the axis end of -100, and no line is drawn from it.
    EXPECT_EQ(p[0].Y, -200);
    EXPECT_EQ(p[0].X, 0);
  }
}

// A Cruiser of value 1000 (+100 a level): hull 100 (+5), armour 10 (+0.5), shield 50 (+2),
// strength 5 (+0.25); a bolt for the levels 10 to 19 (damage 2, +0.5 a level, rate 10, EMP 10),
// a defensive weapon, a beam (damage 1, 200 ms pulses, from level 1) and a squadron of one gunship
// every 10000 ms.
class ChartFixtureTest : public PerformanceTest {
 protected:
  // StartWith sets up a new design, so the fields can be filled in only after it. Turrets count
  // from 1 in the order appended, which makes the beam number 3 for the tests below.
  void SetUp() override {
    PerformanceTest::SetUp();
    StartWith(1, 4);
    EnemyDesign& d = CurrentDesign;
    d.Value = 1000;
    d.ValueLvl = 100;
    d.Hull = 100;
    d.HullLvl = 5;
    d.Armour = 10;
    d.ArmrLvl = 0.5f;
    d.Shield = 50;
    d.ShldLvl = 2;
    d.ShldStr = 5;
    d.ShldStrLvl = 0.25f;
    EnemyTurret bolt = Bolt(2, 10, 10, 20);
    bolt.DMGLvl = 0.5f;
    bolt.Weapon.EMP = 10;
    d.Turrets.Append(bolt);
    // Strong enough to swamp the other weapons if a defensive turret were counted.
    EnemyTurret guard = Bolt(50, 50, 1, -1);
    guard.Defend = true;
    d.Turrets.Append(guard);
    EnemyTurret beam;
    beam.Weapon.Type = 0;
    beam.Weapon.Damage = 1;
    beam.Weapon.UpdateTime = 200;
    beam.LvlMin = 1;
    beam.LvlMax = -1;
    d.Turrets.Append(beam);
    AddTestSquadron(2, 1, 1, 10000);
  }

  // The scores worked by hand.
  static double Value(int i) { return 1000 + 100.0 * i; }
  // Armour multiplies hull by (10 + armour) / 10. Statistics rise from level 1 but the value from
  // level 0, so level 1 gives 2 * 100 * 5 / 1100 = 0.909.
  static double Hull(int i) {
    const double l = i - 1;
    return (10 + 10 + 0.5 * l) / 10 * (100 + 5 * l) * 5 / Value(i);
  }
  // As for hull, with strength in the place of armour and shields weighted by 1.2: 1.5 * 60 * 5 /
  // 1100 = 0.409 at level 1.
  static double Shield(int i) {
    const double l = i - 1;
    return (10 + 5 + 0.25 * l) / 10 * ((50 + 2 * l) * 1.2) * 5 / Value(i);
  }
  static double Damage(int i) {
    const double l = i - 1;
    double sum = 0;
    // At level 11 this is 2 * 2 * 2 * 60 = 480: rate factor, damage, EMP factor and seconds.
    if (i >= 10 && i < 20) sum += 2 * (2 + (i - 1 - 10) * 0.5) * 2 * 60;  // rate 2, EMP x2
    sum += 5 * (1 + (i - 1 - 1) * 0.0) * 60;                          // the beam: 5 pulses a second
    // One gunship every 10000 ms gives 1 * 400 * 5000 / 10000 = 200, growing by 9% of that with
    // each level above 1.
    const double f = 1 * 400 * 5000 / 10000.0;
    sum += f + f * 0.09 * l;
    return sum / (1.5 * Value(i));
  }
  // Scores from 0 to 1 spread over the axis from -100 to 100, so 0.5 lies on the zero line;
  // anything outside is held to the ends.
  static double Y(double mean) { return std::fmax(-100, std::fmin(100, mean * 200 - 100)); }
};

TEST_F(ChartFixtureTest, ByHandAtTheLevelsThatMatter) {
  // Both ends of the chart, the bolt's first and last level, and the first level without it.
  for (int i : {1, 10, 19, 20, 50}) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(Points(true, false, false)[i].Y, Y(Hull(i)), 1e-3);
    EXPECT_NEAR(Points(false, true, false)[i].Y, Y(Shield(i)), 1e-3);
    EXPECT_NEAR(Points(false, false, true)[i].Y, Y(Damage(i)), 1e-3);
    // The mean is taken before the clamp. At level 50 the hull score is about 1.28, which alone is
    // held to 100 but counts in full here.
    EXPECT_NEAR(Points(true, true, true)[i].Y, Y((Hull(i) + Shield(i) + Damage(i)) / 3), 1e-3);
  }
  // The bolt adds from level 10 to 19 only.
  EXPECT_GT(Points(false, false, true)[10].Y - Points(false, false, true)[9].Y, 20);
  EXPECT_LT(Points(false, false, true)[20].Y, Points(false, false, true)[19].Y - 20);
}

TEST_F(ChartFixtureTest, ZeroValuesAndIntervalsAndStrangeTypesAddNothing) {
  EnemyDesign& d = CurrentDesign;
  // An interval of 0 would otherwise be a divisor.
  d.Turrets[3].Weapon.UpdateTime = 0;   // a beam without an interval
  d.Hangar[1].UpdateTime = 0;           // a squadron without one
  AddTestSquadron(0, 2, 6, 4000);       // neither fighters nor gunships
  // Only the bolt is left: 2 * 4 * 2 * 60 = 960 over 1.5 * 2500 is 0.256, or -48.8. By level 25 it
  // has ended too.
  const double expected = (2 * (2 + (15 - 1 - 10) * 0.5) * 2 * 60) / (1.5 * Value(15));
  EXPECT_NEAR(Points(false, false, true)[15].Y, Y(expected), 1e-3);
  EXPECT_NEAR(Points(false, false, true)[25].Y, -100, 1e-6);
  // A value of 0 or less at a level scores 0 on every statistic.
  d.Value = -1000;
  // The value is now -1000 + 100 * i: exactly 0 at level 10 and 100 at level 11, the first level
  // that scores.
  d.ValueLvl = 100;
  const std::vector<ChartPoint> p = Points(true, true, true);
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(p[i].Y, -100) << i;
  EXPECT_GT(p[11].Y, -100);
  for (const ChartPoint& q : p) EXPECT_TRUE(std::isfinite(q.Y));
  StartWith(1, 1);
  CurrentDesign.Value = 0;
  CurrentDesign.ValueLvl = 0;
  for (const ChartPoint& q : Points(true, true, true)) EXPECT_TRUE(std::isfinite(q.Y));
  ShowPerformancePage();
  for (const Draw2DCall& c : Repaint()) {
    EXPECT_EQ(c.text.find("inf"), std::string::npos) << c.text;
    EXPECT_EQ(c.text.find("nan"), std::string::npos) << c.text;
  }
}

TEST_F(ChartFixtureTest, PointsAreHeldToTheAxis) {
  // The score is 2 * 30000 * 5 / 1100, about 273, far past the top. The negative hull further down
  // tests the other end.
  CurrentDesign.Hull = 30000;
  EXPECT_EQ(Points(true, false, false)[1].Y, 100);
  CurrentDesign.Hull = 0;
  CurrentDesign.HullLvl = -100;
  EXPECT_EQ(Points(true, false, false)[30].Y, -100);
}

TEST_F(PerformanceTest, NoWeaponAndNoSquadronDrawsNoLine) {
  StartWith(1, 1);
  ShowPerformancePage();
  SetButtonState(601, 0);
  SetButtonState(602, 0);
  for (int i = 1; i <= 50; ++i) EXPECT_EQ(Points(false, false, true)[i].Y, -100) << i;
  // A line that would lie at the bottom throughout is left out altogether.
  EXPECT_TRUE(Segments(Repaint()).empty());
}

TEST_F(PerformanceTest, AllTogglesOffLieFlatAndYellowOnZero) {
  StartWith(1, 1);
  ShowPerformancePage();
  for (Integer id : {601, 602, 603}) SetButtonState(id, 0);
  const std::vector<Draw2DCall> lines = Segments(Repaint());
  ASSERT_EQ(lines.size(), 49u) << "from level 1 to 50, none from level 0";
  for (const Draw2DCall& l : lines) {
    EXPECT_EQ(l.y1, 250);
    EXPECT_EQ(l.y2, 250);
    EXPECT_EQ(l.colour.value, 0x00FFFFu) << "yellow";
  }
  // Level i lies at x 252 + 10 * i, and the zero line at y 250, halfway between 100 and 400.
  EXPECT_EQ(lines.front().x1, 262);
  EXPECT_EQ(lines.back().x2, 752);
}

TEST_F(PerformanceTest, TheLineChartsGridLabelsMarkersAndFrame) {
  StartWith(1, 1);
  ShowPerformancePage();
  const std::vector<Draw2DCall> calls = Repaint();
  int grid = 0;
  // The pointers lead into calls, which must stay unchanged while they are used.
  std::vector<const Draw2DCall*> markers;
  for (const Draw2DCall& c : calls) {
    if (c.kind != Draw2DCall::Line) continue;
    if (c.colour.value == 0x323232u) ++grid;
    if (c.colour.value == 0x0000FFu) markers.push_back(&c);
  }
  EXPECT_EQ(grid, 49 + 29) << "every 10 pixels over 500 x 300";
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[0]->x1, 262) << "level 1";
  EXPECT_EQ(markers[0]->y1, 100);
  EXPECT_EQ(markers[0]->y2, 400);
  EXPECT_EQ(markers[1]->y1, 250) << "the zero line";
  EXPECT_EQ(markers[1]->x1, 252);
  EXPECT_EQ(markers[1]->x2, 752);
  // Eleven labels on each axis: levels 0 to 50 and -100 to 100.
  EXPECT_EQ(TextAt(calls, 752 - 5, 400), "50");
  // Four characters of 5 pixels and a gap of 2 end the label just left of the plot.
  EXPECT_EQ(TextAt(calls, 252 - 20 - 2, 400 - 8), "-100");
  int labels = 0;
  for (const Draw2DCall& c : calls) labels += c.kind == Draw2DCall::Text && c.size == 7;
  EXPECT_EQ(labels, 22);
  // The frame is painted last, one pixel outside the plot, so nothing of the chart covers it.
  const Draw2DCall& frame = calls.back();
  EXPECT_EQ(frame.kind, Draw2DCall::Box);
  EXPECT_EQ(frame.x1, 251);
  EXPECT_EQ(frame.y1, 99);
  EXPECT_EQ(frame.x2, 754);
  EXPECT_EQ(frame.y2, 402);
  EXPECT_EQ(frame.colour.value, 0xFFFFFFu);
  // No background: nothing filled over the plot before the grid.
  for (const Draw2DCall& c : calls) EXPECT_FALSE(c.kind == Draw2DCall::Box && c.x1 == 252 && c.y1 == 100);
}
