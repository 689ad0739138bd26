// The centre panel with nothing selected: the station summary's lines by sector, difficulty and
// station, and the panel's dispatch by popup and selection.
#include "hud/panel.h"
#include "hud_draw_support.h"

namespace {

// Each test changes the mission's or station's state directly and then calls Draw, which records a
// new pass of the panel. A record taken earlier keeps its old texts, so a test must draw again to
// see a change.
class SummaryTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InitQuadCorners();
    SelectedMission = 1;
    SetUpPanelViews();
  }
  static HudDraws Draw() { return Record([] { DrawHudPanel(); }); }
  static std::vector<std::string> Lines(const HudDraws& d) {
    std::vector<std::string> out;
    for (const Draw2DCall& c : d.TextsStarting("")) out.push_back(c.text);
    return out;
  }
};

}  // namespace

TEST_F(SummaryTest, AFreshSectorOneMissionOnNormal) {
  StartMission(2);
  const HudDraws d = Draw();
  struct Line {
    std::string text;
    Integer x, y, font, size;
  };
  // The texts serve as prefixes for the lookup. The total's amount is left out here because it is
  // worked out from the hardpoints further down.
  const Line lines[] = {
      {"Kalvyn Station Alpha", 420, 610, 1, 12},
      {"Technology Level: IV", 420, 635, 0, 10},
      {"Total Value: $", 420, 650, 0, 10},
      {"Available Hardpoints: 27/27", 420, 675, 0, 10},
      {"Current Wave: 0", 420, 700, 0, 10},
      {"Kills: 0", 600, 700, 0, 10},
      {"Difficulty: Normal", 420, 715, 0, 10},
  };
  // The count catches an extra line that the lookups below would not notice.
  ASSERT_EQ(d.TextsStarting("").size(), std::size(lines));
  for (const Line& l : lines) {
    const Draw2DCall c = d.Text(l.text);
    EXPECT_EQ(c.x1, l.x) << l.text;
    EXPECT_EQ(c.y1, l.y) << l.text;
    EXPECT_EQ(c.font, l.font) << l.text;
    EXPECT_EQ(c.size, l.size) << l.text;
    EXPECT_EQ(c.colour.value, kWhiteText) << l.text;
    EXPECT_TRUE(c.shadow) << l.text;
  }
  Single value = 0;
  // The list is one-based and its upper bound is included. The sum is kept in Single and goes
  // through FormatNumber to give the expected text.
  for (Long i = 1; i <= Station.Hardpoints.Upper(); ++i) value += static_cast<Single>(Station.Hardpoints[i].InvestedValue);
  EXPECT_GT(value, 0) << "the tower's levels were paid for";
  EXPECT_EQ(d.Text("Total Value: $").text, "Total Value: $" + FormatNumber(value, "0"));
}

TEST_F(SummaryTest, SectorsDifficultiesAndTheTutorial) {
  struct Case {
    Integer sector, difficulty;
    bool tutorial;
    std::vector<std::string> expected;
  };
  // The technology level falls as the difficulty rises: XI at 0, VI at 1, III at 3 and II at 4.
  // The last two cases share difficulty 0 and differ in the tutorial flag, which brings the
  // hardpoints down to 21.
  const Case cases[] = {
      {2, 2, false, {"Kalvyn Station Gamma"}},
      {3, 2, false, {"Kalvyn Station Sigma"}},
      {4, 2, false, {"Kalvyn Station Omega"}},
      {1, 4, false, {"Technology Level: II", "Difficulty: Very Hard"}},
      {1, 3, false, {"Technology Level: III", "Difficulty: Hard"}},
      {1, 1, false, {"Technology Level: VI", "Difficulty: Easy"}},
      {1, 0, false, {"Technology Level: XI", "Difficulty: Practise Mode"}},
      {1, 0, true, {"Available Hardpoints: 21/21", "Technology Level: XI"}},
  };
  StartMission(2);
  for (const Case& c : cases) {
    SelectedMission = c.sector;
    Mission.Difficulty = c.difficulty;
    Mission.TutorialState.TutorialMode = ToVBool(c.tutorial);
    // The mission is started once, so the station has to be created again for each case's
    // difficulty and tutorial setting before the panel is drawn.
    CreateStation(D3DVECTOR{}, c.tutorial ? 0 : 1, c.difficulty, 0);
    const std::vector<std::string> lines = Lines(Draw());
    // Only the listed lines are looked for, each as a whole text and not as a prefix.
    for (const std::string& e : c.expected)
      EXPECT_NE(std::find(lines.begin(), lines.end(), e), lines.end()) << e << " in sector " << c.sector;
  }
}

TEST_F(SummaryTest, AFinishedBuildCountsAnOrderUnderConstructionDoesNot) {
  StartMission(2);
  const std::string before = Draw().Text("Total Value: $").text;
  // The order is written straight into the hardpoint, past the command bar, so nothing is invested
  // and both lines must stay as they were.
  Station.Hardpoints[2].PendingTech = 720;
  Station.Hardpoints[2].BuildTimeLeft = 5;
  HudDraws d = Draw();
  EXPECT_EQ(d.Text("Available Hardpoints: ").text, "Available Hardpoints: 27/27");
  EXPECT_EQ(d.Text("Total Value: $").text, before);
  // The pending order is cleared first, so that the second half sees a finished module and no work
  // in progress.
  Station.Hardpoints[2].PendingTech = 0;
  const Long invested = Station.Hardpoints[2].InvestedValue;
  ApplyTech(2, 720, false, false);
  // The total can only change if the build added to the invested value, so this is checked before
  // the text is compared.
  ASSERT_GT(Station.Hardpoints[2].InvestedValue, invested);
  d = Draw();
  EXPECT_EQ(d.Text("Available Hardpoints: ").text, "Available Hardpoints: 26/27");
  EXPECT_NE(d.Text("Total Value: $").text, before);
}

TEST_F(SummaryTest, KillsOfEveryClassAreSummed) {
  StartMission(2);
  // Two different classes are filled, so that 3 + 1 = 4 cannot come from reading just one of them.
  Mission.Kills[1] = 3;
  Mission.Kills[6] = 1;
  Mission.WaveState.CurrentWave = 12;
  const HudDraws d = Draw();
  EXPECT_EQ(d.Text("Kills: ").text, "Kills: 4");
  EXPECT_EQ(d.Text("Current Wave: ").text, "Current Wave: 12");
}

TEST_F(SummaryTest, ASectorOrDifficultyOutOfRangeLeavesItsLineOut) {
  StartMission(2);
  // One value lies below its range and the other above. The rows at 610 and 715 must then be empty
  // while the other lines are still drawn.
  SelectedMission = 0;
  Mission.Difficulty = 7;
  const HudDraws d = Draw();
  EXPECT_TRUE(d.TextsAtY(610).empty());
  EXPECT_TRUE(d.TextsAtY(715).empty());
  EXPECT_TRUE(d.Has("Technology Level: "));
}

// The panel always darkens its preview square first; then the popup's panel, or the selection's.
TEST_F(SummaryTest, ThePanelDispatchesByPopupThenBySelection) {
  StartMission(2);
  auto firstDrawIsTheSquare = [](const HudDraws& d) {
    const std::vector<const Draw3DCall*> draws = d.Draws();
    // The emptiness test must come first, because front() on an empty list is undefined.
    if (draws.empty() || draws.front()->record != Draw3DCall::ScreenVertex) return false;
    const ScreenQuad q = Quads(*draws.front()).front();
    return q.x0 == 257 && q.x1 == 397 && q.y0 == 600 && q.y1 == 740 && draws.front()->state.SrcBlend == 1 &&
           draws.front()->state.DestBlend == 4 && draws.front()->texture == Geometry[GeomGUINull].Texture1;
  };
  struct Case {
    Integer subMode;
    std::vector<Integer> slots;
    const char* title;  // the selection panel's title, nullptr when it must not show
  };
  const Case cases[] = {
      {0, {}, "Kalvyn Station Alpha"},
      {0, {1}, "Command Tower Level "},
      {1, {1}, nullptr},  // a popup's panel, even with a hardpoint selected
      {4, {}, nullptr},
      {9, {}, nullptr},   // no such popup: the square alone
  };
  for (const Case& c : cases) {
    // All cases run in one mission, so the selection left by the case before has to go first.
    ClearSelection(false);
    for (Integer hp : c.slots) ToggleSelection(hp, 1, false);
    SubMode = c.subMode;
    const HudDraws d = Draw();
    EXPECT_TRUE(firstDrawIsTheSquare(d)) << c.subMode;
    // A popup may draw texts of its own; only the summary's and the tower's titles are ruled out.
    if (c.title == nullptr) {
      EXPECT_FALSE(d.Has("Kalvyn Station")) << c.subMode;
      EXPECT_FALSE(d.Has("Command Tower")) << c.subMode;
    } else {
      const std::vector<Draw2DCall> title = d.TextsAtY(610);
      ASSERT_EQ(title.size(), 1u) << c.subMode;
      // Searching backwards from position 0 can match only at the start, so a result of 0 means
      // that the title begins with the expected text.
      EXPECT_EQ(title.front().text.rfind(c.title, 0), 0u) << title.front().text;
    }
  }
  // The last case left nothing selected, so an unknown popup must add neither text nor a second
  // draw.
  SubMode = 9;
  EXPECT_TRUE(Draw().TextsStarting("").empty());
  EXPECT_EQ(Draw().Draws().size(), 1u) << "the darkened square alone";
  // SubMode is global, so it is put back to no popup for whatever runs next.
  SubMode = 0;
}
