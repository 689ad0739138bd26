// The HUD texts through the recorders: every line's words, place, font, size, colour and shadow,
// the medal cell and the bars' quads, by the mission state that chooses them.
#include "hud_draw_support.h"

namespace {

// Each case changes a few fields of a running mission and its damaged, shielded station, has the
// HUD text pass recorded, and checks the recorded text and quad draws. The state lives in globals
// that are read while drawing, so a case that changes a field afterwards must record again. Texts
// are looked up by their wording or their y position. Quads are looked up by draw order: the medal
// first, then the hull and money icons, the energy and shield icons, the bar backs and the bar
// fills.
class HudTextTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InitQuadCorners();
    Screen = 6;
    SelectedMission = 1;
    Mission.Difficulty = 2;
    Mission.TargetRank = 7;
    Mission.PlayerRank = 3;
    Mission.Points = 200;
    Mission.Resources = 1000;
    Mission.WaveState.WaveInterval = 120000;
    Mission.WaveState.WaveTimer = 45000;  // 75 s left
    StationRec& s = Station;
    s.Exists = kTrue;
    s.Hull = 900;
    s.MaxHull = 1000;
    // The fractions are stored beside the totals and are set by hand here, so they must agree with
    // them: 900 of 1000 is 0.9 and, further down, 150 of 300 is 0.5.
    s.HullFraction = 0.9f;
    // Multiplied by the hull fraction this gives the salvage rate the money case expects: 0.5 x
    // 0.9 = 45%.
    s.Engineering.SalvageFactor = 0.5f;
    s.Shielding.ShieldTotal = 150;
    s.Shielding.ShieldMaxTotal = 300;
    s.Shielding.ShieldFraction = 0.5f;
    s.Power.StoredEnergy = 400;
    s.Power.EnergyFraction = 0.4f;
    s.Power.PowerOutput = 60;
    s.Power.PowerSupplied = 40;
  }
  static HudDraws Draw() { return Record([] { DrawHudText(); }); }

  // The quads of the screen draws, in draw order.
  static std::vector<std::vector<ScreenQuad>> Batches(const HudDraws& d) {
    // One entry per recorded draw, so an index here also fits the list from Draws(); the bar case
    // relies on that when it reads blend states.
    std::vector<std::vector<ScreenQuad>> out;
    for (const Draw3DCall* c : d.Draws()) out.push_back(Quads(*c));
    return out;
  }
};

// Besides the arguments it requires a shadow on the text, and it names the text in later failures
// so that a loop's failing case can be found.
void ExpectText(const Draw2DCall& c, const std::string& text, Integer x, Integer y, Integer font, Integer size,
                uint32_t colour) {
  EXPECT_EQ(c.text, text);
  EXPECT_EQ(c.x1, x) << text;
  EXPECT_EQ(c.y1, y) << text;
  EXPECT_EQ(c.font, font) << text;
  EXPECT_EQ(c.size, size) << text;
  EXPECT_EQ(c.colour.value, colour) << text;
  EXPECT_TRUE(c.shadow) << text;
}

}  // namespace

TEST_F(HudTextTest, TheMedalCellFollowsTheRankAndTheTitleLineItsName) {
  struct Case {
    Integer rank;
    Single u0, v0, u1, v1;
  };
  // The medal sheet is 4 by 4 cells of a quarter each, with column rank % 4 and row rank / 4: rank
  // 6 is column 2, row 1, so u starts at 0.5 and v at 0.25.
  for (const Case& c : {Case{0, 0, 0, 0.25f, 0.25f}, Case{15, 0.75f, 0.75f, 1, 1}, Case{6, 0.5f, 0.25f, 0.75f, 0.5f}}) {
    Mission.PlayerRank = c.rank;
    const HudDraws d = Draw();
    const std::vector<const Draw3DCall*> draws = d.Draws();
    // Stops the case before front() is called on an empty list.
    ASSERT_FALSE(draws.empty());
    const Draw3DCall& medal = *draws.front();
    ASSERT_EQ(medal.count, 6);
    const ScreenQuad q = Quads(medal).front();
    EXPECT_FLOAT_EQ(q.u0, c.u0) << c.rank;
    EXPECT_FLOAT_EQ(q.v0, c.v0) << c.rank;
    EXPECT_FLOAT_EQ(q.u1, c.u1) << c.rank;
    EXPECT_FLOAT_EQ(q.v1, c.v1) << c.rank;
    EXPECT_FLOAT_EQ(q.x0, 8);
    EXPECT_FLOAT_EQ(q.y1, 72);
    EXPECT_EQ(medal.texture, Geometry[GeomGUIMedals].Texture1);
    EXPECT_EQ(medal.state.MagFilter, 1) << "point-sampled";
    EXPECT_EQ(medal.state.MinFilter, 1);
    EXPECT_FALSE(medal.state.AlphaBlend);
    ExpectText(d.Text("Rank: "), "Rank: " + RankTitle(c.rank), 75, 40, 2, 8, kWhiteText);
  }
}

TEST_F(HudTextTest, PointsRoundTheirHalfAwayFromZero) {
  // A half that tells the roundings apart: half to even would print 12.
  Mission.Points = 12.5f;
  ExpectText(Draw().Text("Points: "), "Points: 13", 75, 25, 4, 12, kWhiteText);
}

TEST_F(HudTextTest, MoneyAndSalvageRateStandSideBySide) {
  const HudDraws d = Draw();
  ExpectText(d.Text("$"), "$1000", 850, 50, 4, 12, kWhiteText);
  // 850 + 10.5 x 5 = 902.5, to the even 902.
  ExpectText(d.Text("(+45%)"), "(+45%)", 902, 50, 4, 8, kWhiteText);
  Station.Engineering.SalvageFactor = 1;
  Station.HullFraction = 1;
  // The rate is drawn after the money on the same y, so it is the last text there.
  EXPECT_EQ(Draw().TextsAtY(50).back().text, "(+100%)");
}

TEST_F(HudTextTest, MoneyTakesTheColourOfTheHullsState) {
  struct Case {
    Single hull;
    uint32_t colour;
  };
  // Both limits belong to yellow: red is below 0.25, white above 0.5. The two limits are exact in
  // binary, so no rounding blurs the comparison.
  for (const Case& c : {Case{0.24f, kRedText}, Case{0.25f, kYellowText}, Case{0.5f, kYellowText},
                        Case{0.51f, kWhiteText}}) {
    Station.HullFraction = c.hull;
    const HudDraws d = Draw();
    EXPECT_EQ(d.Text("$").colour.value, c.colour) << c.hull;
    EXPECT_EQ(d.TextsAtY(50).back().colour.value, c.colour) << c.hull;
  }
}

TEST_F(HudTextTest, BarsFiguresAndIconsOfAStationWithShields) {
  const HudDraws d = Draw();
  const auto batches = Batches(d);
  ASSERT_EQ(batches.size(), 5u);
  EXPECT_EQ(batches[1].size(), 2u) << "hull and money icons";
  EXPECT_EQ(batches[2].size(), 2u) << "energy and shield icons";
  EXPECT_EQ(batches[3].size(), 3u) << "three bar backs";
  EXPECT_EQ(batches[4].size(), 3u) << "three fills";
  // The fills cover the fraction of their backs from the left.
  EXPECT_FLOAT_EQ(batches[4][0].x0, 425);
  // The hull back is 200 wide, so 425 + 0.9 x 200 = 605; the energy back is 160 wide, so 850 + 0.4
  // x 160 = 914.
  EXPECT_FLOAT_EQ(batches[4][0].x1, 605);  // hull 0.9
  EXPECT_FLOAT_EQ(batches[4][1].x1, 525);  // shield 0.5
  EXPECT_FLOAT_EQ(batches[4][2].x0, 850);
  EXPECT_FLOAT_EQ(batches[4][2].x1, 914);  // energy 0.4
  const std::vector<const Draw3DCall*> draws = d.Draws();
  EXPECT_EQ(draws[3]->state.SrcBlend, 1);
  EXPECT_EQ(draws[3]->state.DestBlend, 4);
  EXPECT_EQ(draws[4]->state.SrcBlend, 2);
  EXPECT_EQ(draws[4]->state.DestBlend, 2);
  // "900/1000" centred on 525: 525 - 5.25 x 8 = 483.
  ExpectText(d.Text("900/"), "900/1000", 483, 16, 1, 12, kWhiteText);
  // Seven characters: 525 - 36.75 = 488.25, rounded to 488.
  ExpectText(d.Text("150/"), "150/300", RoundInt(525 - 5.25 * 7), 51, 1, 12, kWhiteText);
}

TEST_F(HudTextTest, WithoutShieldGeneratorsNoShieldIconBarOrNumbers) {
  // ShieldFraction stays at 0.5, so the shield's parts must vanish because of the totals and not
  // the fraction.
  Station.Shielding.ShieldMaxTotal = 0;
  Station.Shielding.ShieldTotal = 0;
  const HudDraws d = Draw();
  const auto batches = Batches(d);
  // Still five, because the energy icon and the other bars keep each batch filled; the indexes
  // below keep their meaning.
  ASSERT_EQ(batches.size(), 5u);
  EXPECT_EQ(batches[2].size(), 1u) << "the energy icon alone";
  EXPECT_FLOAT_EQ(batches[2][0].x0, 814);
  EXPECT_EQ(batches[3].size(), 2u) << "hull and energy backs";
  EXPECT_EQ(batches[4].size(), 2u) << "hull and energy fills";
  for (const auto& batch : batches)
    for (const ScreenQuad& q : batch) EXPECT_FALSE(q.y0 >= 44 && q.y1 <= 76 && q.x0 < 630) << "a shield quad";
  EXPECT_TRUE(d.TextsAtY(51).empty());
  EXPECT_TRUE(d.Has("900/1000"));
}

TEST_F(HudTextTest, ACollapsedShieldShowsZeroBeforeItsCapacity) {
  // The capacity stays 300, so the figures are still drawn, with the negative total shown as 0.
  Station.Shielding.ShieldTotal = -3;
  EXPECT_EQ(Draw().Text("0/").text, "0/300");
}

TEST_F(HudTextTest, TheNetPowerSignsAndColoursTheEnergy) {
  Station.Power.PowerOutput = 28;
  Station.Power.PowerSupplied = 40;
  HudDraws d = Draw();
  const Draw2DCall power = d.Text("(-12MW)");
  const Draw2DCall energy = d.Text("400");
  EXPECT_EQ(power.colour.value, kRedText);
  EXPECT_EQ(energy.colour.value, kRedText);
  // E = 3, P = 7: 935 - 15.75 - 28 = 891.25 and 935 + 15.75 - 28 = 922.75.
  ExpectText(energy, "400", 891, 16, 1, 12, kRedText);
  ExpectText(power, "(-12MW)", 923, 16, 1, 8, kRedText);
  // Output equal to supply nets zero, which takes a plus sign and counts as not negative.
  Station.Power.PowerOutput = 40;
  d = Draw();
  EXPECT_EQ(d.Text("(+0MW)").colour.value, kWhiteText);
  EXPECT_EQ(d.Text("400").colour.value, kWhiteText);
}

TEST_F(HudTextTest, TheWaveClockCountsWholeSecondsDown) {
  struct Case {
    Single left;  // seconds
    const char* text;
  };
  for (const Case& c : {Case{0.5f, "Next Wave: 00:00"}, Case{75, "Next Wave: 01:15"}, Case{125.9f, "Next Wave: 02:05"}}) {
    // The timer counts up to the interval, so the time left is turned back into a timer value.
    // 125.9 s gives a timer of about -5900, and the clock drops the fraction to show 02:05.
    Mission.WaveState.WaveTimer = static_cast<Single>(120000 - double{c.left} * 1000);
    const Draw2DCall line = Draw().Text("Next Wave: ");
    ExpectText(line, c.text, 512 - 5 * 16, 550, 1, 12, kWhiteText);
  }
  EXPECT_TRUE(Draw().TextsAtY(535).empty()) << "no banner in a running mission";
}

TEST_F(HudTextTest, ATutorialLessonHasNoWaveLineAndNoBanner) {
  // Training cases in the banner table below also use difficulty 0 but leave this flag alone, and
  // they do get text at both heights.
  Mission.TutorialState.TutorialMode = kTrue;
  Mission.Difficulty = 0;
  HudDraws d = Draw();
  EXPECT_TRUE(d.TextsAtY(550).empty());
  EXPECT_TRUE(d.TextsAtY(535).empty());
  Station.Exists = kFalse;
  d = Draw();
  EXPECT_TRUE(d.TextsAtY(550).empty());
  EXPECT_TRUE(d.TextsAtY(535).empty());
}

TEST_F(HudTextTest, TheBannersOfTheMissionsEnd) {
  struct Case {
    Integer difficulty, rank;
    bool lost;
    const char* banner;  // nullptr none
    uint32_t colour;
  };
  const Case cases[] = {
      {0, 0, true, "TRAINING SIMULATION", kWhiteText},
      {0, 0, false, "TRAINING SIMULATION", kWhiteText},
      {2, 7, true, "MISSION COMPLETE", kWhiteText},
      {2, 7, false, "MISSION COMPLETE", kWhiteText},
      {2, 3, true, "MISSION FAILURE", kRedText},
      {2, 3, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    Mission.Difficulty = c.difficulty;
    // Matches difficulty * 4 - 1 from StartMission. With a target of -1, rank 0 has already passed
    // it, so the training banner must win over MISSION COMPLETE.
    Mission.TargetRank = c.difficulty == 0 ? Integer{-1} : Integer{7};
    Mission.PlayerRank = c.rank;
    Station.Exists = ToVBool(!c.lost);
    const HudDraws d = Draw();
    const std::vector<Draw2DCall> banner = d.TextsAtY(535);
    if (c.banner == nullptr) {
      EXPECT_TRUE(banner.empty());
    } else {
      ASSERT_EQ(banner.size(), 1u) << c.banner;
      // Ten pixels a character, centred on 512: the 16 characters of MISSION COMPLETE start at
      // 432.
      const Integer x = static_cast<Integer>(512 - 5 * std::string(c.banner).size());
      ExpectText(banner.front(), c.banner, x, 535, 1, 12, c.colour);
    }
    const std::vector<Draw2DCall> line = d.TextsAtY(550);
    // This line depends on the station alone: a completed mission whose station stands still shows
    // the clock.
    ASSERT_EQ(line.size(), 1u);
    if (c.lost) {
      ExpectText(line.front(), "Kalvyn Station Alpha Destroyed!", 512 - 5 * 31, 550, 1, 12, kRedText);
    } else {
      EXPECT_EQ(line.front().text.rfind("Next Wave: ", 0), 0u);
    }
  }
}

TEST_F(HudTextTest, TheLostLineNamesTheSectorsStation) {
  Station.Exists = kFalse;
  const char* names[] = {"Alpha", "Gamma", "Sigma", "Omega"};
  // Sectors count from 1 and the array from 0, so sector 3 reads names[2], Sigma.
  for (Integer sector = 1; sector <= 4; ++sector) {
    SelectedMission = sector;
    EXPECT_EQ(Draw().TextsAtY(550).front().text, std::string("Kalvyn Station ") + names[sector - 1] + " Destroyed!");
  }
}
