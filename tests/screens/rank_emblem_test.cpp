// The rank emblem over the results window, the mission frame's last step: the two turning glows
// after a success, the medal of the rank always, their render states, the glow's clock, and the
// pixels the glow leaves through the counter-clockwise cull.
#include <cmath>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "platform/gl_display.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
class RankEmblemTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
    LaunchMission(4, 4);
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
    FilterMode = 2;  // linear: the medal must still be point filtered
    FrameMs = 50;
  }

  // The mission ends with the rank given; the frame is drawn with the results window open.
  void EndAt(Integer rank, Integer startRank, Integer difficulty, bool stationStands = true) {
    Mission.Difficulty = difficulty;
    Mission.TargetRank = static_cast<Integer>(difficulty * 4 - 1);
    Mission.StartRank = startRank;
    Mission.PlayerRank = rank;
    Station.Exists = ToVBool(stationStands);
    RunCommand(kSurrenderCommand);
    ButtonEvent = FindButtonIndex(20);
    RunCommand(kResultsCommand);
    ButtonEvent = 0;
  }

  // The draws on the row's texture centred on the emblem's place: the HUD's own rank medal, drawn
  // from the same sheet in its corner, is not the emblem's.
  std::vector<Draw3DCall> EmblemDraws(Integer row) const {
    std::vector<Draw3DCall> draws;
    for (const Draw3DCall& c : ScreenDraws()) {
      if (c.texture != RowTexture(row) || c.count <= 0) continue;
      double x = 0, y = 0;
      const size_t first = static_cast<size_t>(c.first), n = static_cast<size_t>(c.count);
      if (c.screenVertices.size() < first + n) continue;
      for (size_t v = first; v < first + n; ++v) {
        x += c.screenVertices[v].sx;
        y += c.screenVertices[v].sy;
      }
      if (std::fabs(x / c.count - 655) < 1 && std::fabs(y / c.count - 322) < 1) draws.push_back(c);
    }
    return draws;
  }

  static void ExpectQuad(const TLVertexList& drawn, size_t from, const TLVertexList& expected) {
    // The last element of a list is its spare, not a vertex.
    for (size_t v = 0; v + 1 < expected.size(); ++v) {
      const D3DTLVERTEX& a = drawn[from + v];
      const D3DTLVERTEX& e = expected[v];
      EXPECT_NEAR(a.sx, e.sx, 1e-3) << v;
      EXPECT_NEAR(a.sy, e.sy, 1e-3) << v;
      EXPECT_EQ(a.color.value, e.color.value) << v;
      EXPECT_EQ(a.tu, e.tu) << v;
      EXPECT_EQ(a.tv, e.tv) << v;
    }
  }
};

TEST_F(RankEmblemTest, ASuccessGlowsWithTwoQuadsTurningAgainstEachOtherUnderTheMedal) {
  EndAt(15, 11, 4);
  EmblemClock = 0.25f;
  ClearRecords();
  DrawMissionFrame();
  const Single clock = static_cast<Single>(0.25f + 50 * 0.00001);
  EXPECT_FLOAT_EQ(EmblemClock, clock);

  const std::vector<Draw3DCall> glow = EmblemDraws(GeomSuns), medal = EmblemDraws(GeomGUIMedals);
  ASSERT_EQ(glow.size(), 1u);
  ASSERT_EQ(medal.size(), 1u);
  const Draw3DCall& g = glow[0];
  EXPECT_EQ(g.primitiveType, 4);
  ASSERT_EQ(g.count, 12);
  for (Single turns : {-720.0f, 1080.0f}) {
    TLVertexList expected = NewVertexList<D3DTLVERTEX>();
    AddScreenQuad(expected, RotateMatrixZ(QuadCorners, static_cast<Single>(clock * turns)), D3DVECTOR{655, 322, 0},
                  D3DVECTOR{120, 120, 0}, ColorHSV(50, 0.2f, 1, 1), 0, 0, 0.5f, 0.5f);
    ExpectQuad(g.screenVertices, turns < 0 ? 0 : 6, expected);
  }
  EXPECT_EQ(g.state.SrcBlend, 3);
  EXPECT_EQ(g.state.DestBlend, 2);
  EXPECT_TRUE(g.state.AlphaBlend);
  EXPECT_FALSE(g.state.ColorKey);
  EXPECT_EQ(g.state.CullMode, 3);
  EXPECT_EQ(g.state.ZEnable, 0);

  // The medal comes after the glow: rank 15 is the sheet's last cell.
  const std::vector<Draw3DCall> draws = ScreenDraws();
  EXPECT_EQ(draws.back().texture, RowTexture(GeomGUIMedals));
  const Draw3DCall& m = medal[0];
  TLVertexList expected = NewVertexList<D3DTLVERTEX>();
  AddScreenQuad(expected, QuadCorners, D3DVECTOR{655, 322, 0}, D3DVECTOR{64, 64, 0}, ColorHSV(-1, 1, 1, 1), 0.75f,
                0.75f, 1, 1);
  ASSERT_EQ(m.count, 6);
  ExpectQuad(m.screenVertices, 0, expected);
  EXPECT_EQ(m.state.SrcBlend, 2);
  EXPECT_EQ(m.state.DestBlend, 1);
  EXPECT_FALSE(m.state.AlphaBlend);
  EXPECT_TRUE(m.state.ColorKey);
  EXPECT_EQ(m.state.CullMode, 1);
  EXPECT_EQ(m.state.MagFilter, 1);
  EXPECT_EQ(m.state.MinFilter, 1);
}

struct GlowCase {
  const char* what;
  Integer rank, startRank, difficulty;
  bool stationStands, glows;
};

TEST_F(RankEmblemTest, OnlyTheTargetRankOrAPromotionGlows) {
  const GlowCase cases[] = {
      {"complete", 7, 2, 2, true, true},     {"promotion", 5, 2, 2, true, true},
      {"practise", 0, 0, 0, true, false},    {"surrender", 2, 2, 2, true, false},
      {"defeat", 1, 2, 2, false, false},     {"promotion, station lost", 4, 2, 2, false, true},
  };
  for (const GlowCase& c : cases) {
    SCOPED_TRACE(c.what);
    InitGUI();
    SimulationHalted = false;
    EndAt(c.rank, c.startRank, c.difficulty, c.stationStands);
    ClearRecords();
    DrawMissionFrame();
    EXPECT_EQ(EmblemDraws(GeomSuns).size(), c.glows ? 1u : 0u);
    const std::vector<Draw3DCall> medal = EmblemDraws(GeomGUIMedals);
    ASSERT_EQ(medal.size(), 1u);
    // The rank's cell: column rank mod 4, row rank div 4.
    const Single u0 = static_cast<Single>(0.25 * (c.rank % 4)), v0 = static_cast<Single>(0.25 * (c.rank / 4));
    TLVertexList expected = NewVertexList<D3DTLVERTEX>();
    AddScreenQuad(expected, QuadCorners, D3DVECTOR{655, 322, 0}, D3DVECTOR{64, 64, 0}, ColorHSV(-1, 1, 1, 1), u0, v0,
                  u0 + 0.25f, v0 + 0.25f);
    ExpectQuad(medal[0].screenVertices, 0, expected);
  }
}

TEST_F(RankEmblemTest, NoEmblemWithoutTheResultsWindow) {
  ClearRecords();
  DrawMissionFrame();
  EXPECT_TRUE(EmblemDraws(GeomGUIMedals).empty());
  EXPECT_TRUE(EmblemDraws(GeomSuns).empty());
}

struct ClockCase {
  Single before;
  double frameMs;
  Single after;
};

// The glow turns while the results keep the battle halted; past a whole cycle it starts again.
TEST_F(RankEmblemTest, TheGlowsClockRunsWhileHaltedAndWrapsByAWholeCycle) {
  EndAt(7, 2, 2);
  ASSERT_TRUE(SimulationHalted);
  for (const ClockCase& c : {ClockCase{0, 50, 0.0005f}, ClockCase{0.5f, 20, 0.5002f}, ClockCase{0.9999f, 50, 0.0004f}}) {
    EmblemClock = c.before;
    FrameMs = c.frameMs;
    DrawMissionFrame();
    EXPECT_NEAR(EmblemClock, c.after, 1e-6) << c.before;
  }
}

// The glow's screen quads keep a winding that the counter-clockwise cull lets through.
TEST_F(RankEmblemTest, TheGlowLightsPixelsAroundTheMedal) {
  StartDisplay();
  auto ringPixels = [](int& lit) {
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    lit = 0;
    // Along the horizontal through the centre, between the medal's edge and the glow's.
    for (int x = 655 + 70; x < 655 + 110; ++x) lit += (pixels[322 * 1024 + static_cast<size_t>(x)] & 0xFFFFFFu) != 0;
    for (int x = 655 - 110; x < 655 - 70; ++x) lit += (pixels[322 * 1024 + static_cast<size_t>(x)] & 0xFFFFFFu) != 0;
  };
  for (bool success : {true, false}) {
    SCOPED_TRACE(success ? "success" : "surrender");
    InitGUI();
    SimulationHalted = false;
    EndAt(success ? 7 : 2, 2, 2);
    EmblemClock = 0.1f;
    RestoreView(2);  // the full screen, as the mission frame leaves it before the emblem
    ClearScreen(0, 1.0f, 0);
    DrawRankEmblem();
    int lit = 0;
    ringPixels(lit);
    if (success) { EXPECT_GT(lit, 10); }
    else EXPECT_EQ(lit, 0);
  }
}
}  // namespace
