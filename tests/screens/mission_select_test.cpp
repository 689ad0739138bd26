// Mission select: its controls, page and medals, the mission buttons, "Accept Mission" through the
// fade gate; and the menu title overlay that screens 1 to 5 draw.
#include <algorithm>
#include <string>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
constexpr int kEsc = 1;

// Tests start on a bright screen with no fade under way, the state in which commands behind the
// fade have to wait. Dark gives the opposite state, and FadeToItsEnd runs the fade without running
// the command that waits for it.
class MissionSelectTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
    FrameMs = 50;
    Bright();
  }

  // Current and target brightness are equal and both flags are down, so UpdateFade has nothing
  // left to move towards.
  static void Bright() {
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
    Gamma.Fading = Gamma.FadeFinished = kFalse;
  }
  static void Dark() {
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
    Gamma.Fading = Gamma.FadeFinished = kFalse;
  }
  // Fade steps until the frame in which the fade has just ended.
  static void FadeToItsEnd() {
    FrameMs = 50;  // a builder restarted the frame timer
    // Stops in the very step that raises FadeFinished, so the next InputFrame still finds the flag
    // set and can act on the pending command. The limit of 100 steps turns a fade that does not
    // end into a failure, not an endless loop.
    for (int i = 0; i < 100 && !IsTrue(Gamma.FadeFinished); ++i) UpdateFade();
    ASSERT_TRUE(IsTrue(Gamma.FadeFinished));
  }

  // Clicks the middle of the button as it now stands, so its window must be open.
  void ClickButton(Integer id) {
    const ScreenPoint p = ControlCentre(GUIButtons[FindButtonIndex(id)]);
    ClickAt(p.x, p.y);
  }
  // Drags the difficulty slider to d.
  void DragDifficulty(Integer d) {
    const GUISlider& s = GUISliders[FindSliderIndex(300)];
    const ScreenPoint centre = ControlCentre(s);
    // The knob is 5 wide on a slider of 200, so its centre travels 195 pixels from 2.5 on, divided
    // over four steps. Difficulty 2 gives 2.5 + 97.5 = 100, the middle.
    const int x = ControlPoint(s, 0, 0).x + static_cast<int>(RoundLong(2.5 + 195.0 * d / 4));
    // The button goes down on the slider, moves while held and is let go at the target; the press
    // has to come first for the slider to follow.
    InputFrame(centre.x, centre.y, true);
    InputFrame(x, centre.y, true);
    InputFrame(x, centre.y, false);
  }

  // Clears the old 2D records first, so the texts returned, those of surface slot 3, come from
  // this one repaint.
  std::vector<Draw2DCall> RepaintPage() {
    calls2D.clear();
    RedrawWindow(300);
    return Texts(3);
  }
  // Looks for a text at exactly this place. Where there is none it returns a marker, so that the
  // comparison fails with a readable message and the test goes on.
  static std::string TextAt(const std::vector<Draw2DCall>& texts, Integer x, Integer y) {
    for (const Draw2DCall& t : texts)
      if (t.x1 == x && t.y1 == y) return t.text;
    return "(none)";
  }
};

// The four tints of the menu sheet's cell (u0, v0)-(u1, v1).
void ExpectTints(const GUIButton& b, Single u0, Single v0, Single u1, Single v1, const std::string& what) {
  ExpectSprite(b.SpriteDisabled, MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 0.5f, 0.5f, 0.5f, 0.5f), what);
  ExpectSprite(b.SpriteNormal, MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1, 0.3f, 0.5f, 0.8f), what);
  ExpectSprite(b.SpriteHover, MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1, 0.7f, 0.85f, 1), what);
  ExpectSprite(b.SpritePressed, MakeSprite(GeomGUIMenu, 1, u0, v0, u1, v1, 1, 1, 0.7f, 0.7f), what);
}

// The bounds start inside out, so that the first vertex sets all of them: far beyond the screen
// for pixels, and 9 and -9 for texture coordinates, which lie between 0 and 1 here.
struct QuadBox {
  Single minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minU = 9, maxU = -9, minV = 9, maxV = -9;
};
// A quad is six vertices in a row, so quad 4 reads vertices 24 to 29. The draw must hold that
// many; the callers in the medal and overlay tests check the count first.
QuadBox BoxOf(const Draw3DCall& d, int quad) {
  QuadBox b;
  for (int k = 0; k < 6; ++k) {
    const D3DTLVERTEX& v = d.screenVertices[static_cast<size_t>(quad * 6 + k)];
    b.minX = std::min(b.minX, v.sx);
    b.maxX = std::max(b.maxX, v.sx);
    b.minY = std::min(b.minY, v.sy);
    b.maxY = std::max(b.maxY, v.sy);
    b.minU = std::min(b.minU, v.tu);
    b.maxU = std::max(b.maxU, v.tu);
    b.minV = std::min(b.minV, v.tv);
    b.maxV = std::max(b.maxV, v.tv);
  }
  return b;
}
}  // namespace

TEST_F(MissionSelectTest, TheWindowButtonsBriefingAndSlider) {
  ShowMissionSelect(false);
  EXPECT_EQ(Screen, 2);
  const Integer w = FindWindowIndex(300);
  ASSERT_NE(w, 0);
  EXPECT_EQ(GUIWindows[w].X, 112);
  EXPECT_EQ(GUIWindows[w].Y, 134);
  EXPECT_EQ(GUIWindows[w].Width, 800);
  EXPECT_EQ(GUIWindows[w].Height, 500);
  EXPECT_EQ(GUIWindows[w].Kind, 1300);
  EXPECT_EQ(GUIWindows[w].SurfaceSlot, 3);
  ExpectSprite(GUIWindows[w].Frame, StyleFrameWide, "frame");
  // The four missions, the back button and "Accept Mission".
  EXPECT_EQ(GUIButtons.Upper(), 6);

  // The four icons lie two by two on one sheet, each 0.4 wide and just short of half the height.
  const Single icons[4][4] = {
      {0.1f, 0.005f, 0.5f, 0.495f}, {0.5f, 0.005f, 0.9f, 0.495f}, {0.1f, 0.505f, 0.5f, 0.995f}, {0.5f, 0.505f, 0.9f, 0.995f}};
  for (Integer m = 1; m <= 4; ++m) {
    const std::string what = "mission " + std::to_string(m);
    const GUIButton& b = GUIButtons[FindButtonIndex(static_cast<Integer>(300 + m))];
    EXPECT_EQ(b.ParentIndex, w);
    EXPECT_EQ(b.Command, 300 + m) << what;
    // The buttons stand edge to edge, each 190 wide: 20, 210, 400 and 590.
    EXPECT_EQ(b.X, 20 + 190 * (m - 1)) << what;
    EXPECT_EQ(b.Y, 40) << what;
    EXPECT_EQ(b.Width, 190) << what;
    EXPECT_EQ(b.Height, 220) << what;
    EXPECT_EQ(b.Behaviour, 1) << what;
    EXPECT_EQ(b.Group, 1) << what;
    EXPECT_EQ(b.Hotkey, 0) << what;
    EXPECT_EQ(b.Caption, "") << what;
    EXPECT_EQ(b.Tooltip, "") << what;
    EXPECT_EQ(b.IconW, 150) << what;
    EXPECT_EQ(b.IconH, 180) << what;
    // The four form a group in which the chosen one stays down, state 2; sector 1 is chosen at the
    // start.
    EXPECT_EQ(b.State, m == 1 ? 2 : 0) << what;
    ExpectTints(b, 0.5f, 0.875f, 0.625f, 1, what);
    const Single* c = icons[m - 1];
    ExpectSprite(b.Icon, MakeSprite(static_cast<Integer>(GeomGUIBasic + 2), 0, c[0], c[1], c[2], c[3], 1, 1, 1, 1),
                 what);
  }

  const GUIButton& back = GUIButtons[FindButtonIndex(300)];
  EXPECT_EQ(back.Command, 200);
  EXPECT_EQ(back.X, 683);
  EXPECT_EQ(back.Y, 440);
  EXPECT_EQ(back.Width, 80);
  EXPECT_EQ(back.Height, 35);
  EXPECT_EQ(back.Hotkey, kEsc);
  EXPECT_EQ(back.Tooltip, "");
  ExpectTints(back, 0.5f, 0, 1, 0.125f, "back");
  ExpectSprite(back.Icon, MakeSprite(GeomGUIBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1), "back icon");

  const GUIButton& accept = GUIButtons[FindButtonIndex(305)];
  EXPECT_EQ(accept.Command, 305);
  EXPECT_EQ(accept.X, 598);
  EXPECT_EQ(accept.Y, 440);
  EXPECT_EQ(accept.Width, 80);
  EXPECT_EQ(accept.Height, 35);
  EXPECT_EQ(accept.Hotkey, 0);
  EXPECT_EQ(accept.Behaviour, 0);
  EXPECT_EQ(accept.Tooltip, "Accept Mission");
  EXPECT_EQ(accept.IconW, 32);
  ExpectTints(accept, 0.5f, 0, 1, 0.125f, "accept");
  ExpectSprite(accept.Icon, MakeSprite(GeomGUIBasic, 0, 0, 0, 0.125f, 0.125f, 1, 1, 1, 1), "accept icon");

  ASSERT_EQ(GUITextPanels.Upper(), 1);
  const GUITextPanel& panel = GUITextPanels[1];
  EXPECT_EQ(panel.ID, 300);
  EXPECT_EQ(panel.ParentIndex, w);
  EXPECT_EQ(panel.X, 40);
  EXPECT_EQ(panel.Y, 300);
  EXPECT_EQ(panel.Width, 50 * 8 + 10);
  EXPECT_EQ(panel.Height, 8 * 14 + 5);
  // The briefing's record is the sector plus 4: 5 for the first, 6, 7 and 8 for the others in the
  // tests below.
  EXPECT_EQ(panel.RecordNo, 5);
  ExpectSprite(panel.Background, MakeSprite(GeomGUINull, 5, 0, 0, 1, 1, 1, 0.15f, 0.15f, 0.15f), "briefing");
  EXPECT_NE(panel.Lines[1].find("GEMINI"), std::string::npos) << "the Gemini briefing";

  const GUISlider& s = GUISliders[FindSliderIndex(300)];
  EXPECT_EQ(s.Command, 300);
  EXPECT_EQ(s.X, 140);
  EXPECT_EQ(s.Y, 412);
  EXPECT_EQ(s.Width, 200);
  EXPECT_EQ(s.Height, 50);
  EXPECT_EQ(s.Min, 0);
  EXPECT_EQ(s.Max, 4);
  EXPECT_EQ(s.Step, 1);
  EXPECT_EQ(s.Value, 2);
  EXPECT_EQ(s.KnobWidth, 5);
  EXPECT_EQ(s.State, 0);
  ExpectSprite(s.Fill, StyleSliderFill, "slider");
  ExpectSprite(s.KnobNormal, StyleNone, "slider");
  ExpectSprite(s.TrackPressed, StyleSliderHover, "slider");

  const std::vector<Draw2DCall> page = RepaintPage();
  EXPECT_EQ(TextAt(page, 360, 430), "Normal (Score x1.0)");
  EXPECT_EQ(TextAt(page, 40, 280), "MISSION: GEMINI SECTOR");
}

// Back after a Hard mission in Orion: the last sector and difficulty, a new backdrop battle,
// the menu music and a fade-in. The slider takes the difficulty before the backdrop's own
// mission start replaces it.
TEST_F(MissionSelectTest, AfterAMissionTheLastSectorAndDifficultyStaySelected) {
  // From dark, so that the target brightness of 1 checked at the end means a fade-in was started.
  Dark();
  SelectedMission = 3;
  Mission.Difficulty = 3;
  ShowMissionSelect(true);
  EXPECT_EQ(SelectedMission, 3);
  EXPECT_EQ(GUIButtons[FindButtonIndex(303)].State, 2);
  EXPECT_EQ(GUIButtons[FindButtonIndex(301)].State, 0);
  EXPECT_EQ(GUITextPanels[1].RecordNo, 7);
  EXPECT_EQ(GUISliders[FindSliderIndex(300)].Value, 3);
  EXPECT_EQ(TextAt(RepaintPage(), 360, 430), "Hard (Score x1.5)");
  EXPECT_GT(Scene.Stars.Upper(), 0) << "the backdrop was built";
  // Exactly one music call of any kind, so the menu track is not started twice.
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].kind, MusicCall::Play);
  EXPECT_EQ(music[0].file, "Intro.mp3");
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
}

TEST_F(MissionSelectTest, FromTheMenuGeminiAtNormalOverTheRunningBattle) {
  // Sector and difficulty are set to values other than the expected 1 and 2, so the test sees that
  // coming from the menu resets both.
  SelectedMission = 4;
  Mission.Difficulty = 4;
  ShowMainMenu(false);
  // The number of stars stands for the backdrop: it must be unchanged after the switch, as the
  // battle behind the menu runs on.
  const Long stars = Scene.Stars.Upper();
  music.clear();
  RunCommand(kPlayGameCommand);  // developer-free, lessons left: the question first
  // 21 is the scan code of Y, which answers the question just opened.
  InputFrame(10, 10, false, {21});
  EXPECT_EQ(Screen, 2);
  EXPECT_EQ(SelectedMission, 1);
  EXPECT_EQ(GUISliders[FindSliderIndex(300)].Value, 2);
  EXPECT_EQ(Scene.Stars.Upper(), stars);
  EXPECT_TRUE(music.empty());
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
}

TEST_F(MissionSelectTest, AMissionButtonChoosesItsSectorAndReleasesTheLast) {
  ShowMissionSelect(false);
  ClearRecords();
  ClickButton(302);
  EXPECT_EQ(SelectedMission, 2);
  EXPECT_EQ(GUITextPanels[1].RecordNo, 6);
  EXPECT_NE(GUITextPanels[1].Lines[1].find("VELA"), std::string::npos);
  EXPECT_EQ(GUIButtons[FindButtonIndex(302)].State, 2);
  EXPECT_EQ(GUIButtons[FindButtonIndex(301)].State, 0);
  // Reads the texts recorded since the clear and does not use RepaintPage, because the click
  // itself has to cause the repaint.
  const std::vector<Draw2DCall> page = Texts(3);
  EXPECT_EQ(TextAt(page, 40, 280), "MISSION: VELA SECTOR") << "the page was repainted";
  EXPECT_EQ(TextAt(page, 360, 430), "Normal (Score x1.0)");
  ClickButton(304);
  EXPECT_EQ(SelectedMission, 4);
  EXPECT_EQ(GUITextPanels[1].RecordNo, 8);
  EXPECT_EQ(GUIButtons[FindButtonIndex(302)].State, 0);
}

TEST_F(MissionSelectTest, TheStatisticsOfAPlayedAndOfAFreshSector) {
  // In order: best rank, tech level, high score, final wave, most kills, games played and the
  // unlocked flag. The tech level counts from 0 and is shown one higher in Roman numerals, so 3
  // reads IV and 0 reads I.
  HighScores[3] = HighScore{7, 3, 123456, 42, 321, 5, false};
  ShowMissionSelect(false);
  RunCommand(303);
  std::vector<Draw2DCall> page = RepaintPage();
  // The statistics share x 480, so a line is known by its height and its text.
  struct Line {
    Integer y;
    std::string text;
  } played[] = {{300, "Rank: " + RankTitle(7)}, {325, "High Score: 123456"}, {340, "Total Kills: 321"},
                {365, "Final Wave: 42"},        {380, "Tech Level: IV"},     {405, "Games Played: 5"}},
    fresh[] = {{300, "Rank: " + RankTitle(0)}, {325, "High Score: 0"}, {340, "Total Kills: 0"},
               {365, "Final Wave: 0"},         {380, "Tech Level: I"}, {405, "Games Played: 0"}};
  for (const Line& l : played) {
    EXPECT_EQ(TextAt(page, 480, l.y), l.text);
    for (const Draw2DCall& t : page)
      if (t.y1 == l.y && t.x1 == 480) {
        EXPECT_EQ(t.font, 0);
        EXPECT_EQ(t.size, 8);
        EXPECT_EQ(t.colour.value, 0xFFFFFFu);
        EXPECT_TRUE(t.shadow);
      }
  }
  EXPECT_EQ(TextAt(page, 30, 30), "MISSION SELECT");
  EXPECT_EQ(TextAt(page, 40, 430), "Difficulty:");
  EXPECT_EQ(TextAt(page, 480, 280), "STATISTICS");
  EXPECT_EQ(TextAt(page, 40, 280), "MISSION: ORION SECTOR");
  // Sector 1 was given no entry here and has to show the values of a game not yet played.
  RunCommand(301);
  page = RepaintPage();
  for (const Line& l : fresh) EXPECT_EQ(TextAt(page, 480, l.y), l.text);
  EXPECT_EQ(RankTitle(0), "Cadet");

  // The frame: a dark blue outline from (30, 270) to 29 and 40 pixels short of the far edges.
  calls2D.clear();
  RedrawWindow(300);
  // Colours hold blue in the high byte, so 0x884422 is red 0x22, green 0x44 and blue 0x88. The far
  // corner works out as (771, 460) in a window of 800 by 500.
  int frames = 0;
  for (const Draw2DCall& c : calls2D)
    if (c.kind == Draw2DCall::Box && c.colour.value == 0x884422u) {
      ++frames;
      EXPECT_EQ(c.x1, 30);
      EXPECT_EQ(c.y1, 270);
      EXPECT_EQ(c.x2, 800 - 29);
      EXPECT_EQ(c.y2, 500 - 40);
    }
  EXPECT_EQ(frames, 1);
}

TEST_F(MissionSelectTest, EveryDifficultyHasItsCaption) {
  ShowMissionSelect(false);
  const char* captions[] = {"Practise Mode (Score = 0)", "Easy (Score x0.5)", "Normal (Score x1.0)",
                            "Hard (Score x1.5)", "Very Hard (Score x2.0)"};
  for (Integer d = 0; d <= 4; ++d) {
    // The caption follows the slider's value at the time of the repaint, so setting the value is
    // enough and no drag is needed.
    GUISliders[FindSliderIndex(300)].Value = d;
    EXPECT_EQ(TextAt(RepaintPage(), 360, 430), captions[d]);
  }
}

// The rank medals over the GUI: small ones for the four sectors, a large one for the chosen.
TEST_F(MissionSelectTest, TheMedalsShowEachSectorsBestRank) {
  // Slot 0 is unused. The ranks 0, 5, 10 and 15 lie on the diagonal of the sheet, so a mix-up of
  // sectors or of row and column would show.
  const Integer ranks[5] = {0, 0, 5, 10, 15};
  for (size_t s = 1; s <= 4; ++s) HighScores[s].BestRank = ranks[s];
  ShowMissionSelect(false);
  RunCommand(303);
  ClearRecords();
  DrawMissionSelectFrame();
  // The medals are told from the rest of the GUI by the texture they use.
  const Integer sheet = Geometry[GeomGUIMedals].Texture1;
  std::vector<Draw3DCall> medals;
  for (const Draw3DCall& d : ScreenDraws())
    if (d.texture == sheet) medals.push_back(d);
  ASSERT_EQ(medals.size(), 1u) << "one draw for all five";
  const Draw3DCall& d = medals[0];
  // Five quads of six vertices as a triangle list. The checks per quad below rely on this count.
  ASSERT_EQ(d.count, 30);
  EXPECT_EQ(d.primitiveType, 4);
  // Blend factors one and zero: the source would replace what lies beneath. Blending is off in any
  // case, and the transparent parts are left to the colour key.
  EXPECT_EQ(d.state.SrcBlend, 2);
  EXPECT_EQ(d.state.DestBlend, 1);
  EXPECT_FALSE(d.state.AlphaBlend);
  EXPECT_TRUE(d.state.ColorKey);
  EXPECT_EQ(d.state.ZEnable, 0);
  EXPECT_EQ(d.state.ZWrite, 0);
  EXPECT_EQ(d.state.MagFilter, 1);
  EXPECT_EQ(d.state.MinFilter, 1);
  EXPECT_FALSE(d.state.Lighting);
  EXPECT_EQ(d.state.TextureFactor, 0xFFFFFFFFu);
  // Centre, half the edge and rank of each medal. The small ones are 64 pixels wide and 190 apart
  // like the mission buttons; the large one is 128 wide and repeats rank 10, as sector 3 is
  // chosen.
  struct Medal {
    Single x, y, half;
    Integer rank;
  } expected[] = {{297, 368, 32, 0}, {487, 368, 32, 5}, {677, 368, 32, 10}, {867, 368, 32, 15}, {810, 500, 64, 10}};
  for (int q = 0; q < 5; ++q) {
    const Medal& e = expected[q];
    const QuadBox b = BoxOf(d, q);
    EXPECT_EQ(b.minX, e.x - e.half) << q;
    EXPECT_EQ(b.maxX, e.x + e.half) << q;
    EXPECT_EQ(b.minY, e.y - e.half) << q;
    EXPECT_EQ(b.maxY, e.y + e.half) << q;
    // The sheet has four columns and four rows, filled row by row: rank 10 is column 10 % 4 = 2
    // and row 10 / 4 = 2, so both coordinates run from 0.5 to 0.75.
    EXPECT_EQ(b.minU, 0.25f * (e.rank % 4)) << q;
    EXPECT_EQ(b.maxU, 0.25f * (e.rank % 4) + 0.25f) << q;
    EXPECT_EQ(b.minV, 0.25f * (e.rank / 4)) << q;
    EXPECT_EQ(b.maxV, 0.25f * (e.rank / 4) + 0.25f) << q;
    EXPECT_EQ(d.screenVertices[static_cast<size_t>(q * 6)].color.value, 0xFFFFFFFFu);
  }
}

// Pressed on a bright screen, "Accept Mission" only parks itself; when the fade has ended it
// reads the sector and the difficulty as they are then.
TEST_F(MissionSelectTest, AcceptWaitsForTheFadeAndReadsTheChoiceAtItsEnd) {
  ShowMissionSelect(false);
  ClickButton(305);
  EXPECT_EQ(Gamma.PendingCommand, 305);
  EXPECT_EQ(Gamma.Target.Brightness, 0);
  EXPECT_NE(Screen, 6) << "no mission launched";
  // One step, so that the changes below fall in the middle of the fade.
  UpdateFade();
  ClickButton(302);  // changed during the fade
  DragDifficulty(4);
  EXPECT_EQ(Gamma.PendingCommand, 305);
  FadeToItsEnd();
  // FadeToItsEnd moves only the fade; the waiting command runs in this next frame.
  InputFrame(10, 10);
  ASSERT_EQ(Screen, 6) << "the mission launched";
  EXPECT_EQ(Mission.Sector, 2);
  EXPECT_EQ(Mission.Difficulty, 4);
  EXPECT_EQ(Gamma.PendingCommand, 0);
}

TEST_F(MissionSelectTest, AcceptOnADarkScreenLaunchesAtOnce) {
  ShowMissionSelect(false);
  // Has to come after the screen is built and before the click: with the brightness at 0 there is
  // nothing to wait for, and the command runs directly.
  Dark();
  GUISliders[FindSliderIndex(300)].Value = 0;
  ClickButton(305);
  ASSERT_EQ(Screen, 6) << "the mission launched";
  EXPECT_EQ(Mission.Sector, 1);
  EXPECT_EQ(Mission.Difficulty, 0);
  EXPECT_EQ(Gamma.PendingCommand, 0);
}

// The player backs out while the screen fades: nothing starts, the menu fades back in.
TEST_F(MissionSelectTest, LeavingDuringTheFadeLaunchesNothing) {
  ShowMissionSelect(false);
  ClickButton(305);
  UpdateFade();
  // Esc is the back button's hotkey and works during the fade. It leads to screen 0 but leaves the
  // accepted mission pending, as the next checks show.
  InputFrame(10, 10, false, {kEsc});
  EXPECT_EQ(Screen, 0);
  EXPECT_EQ(Gamma.PendingCommand, 305);
  FadeToItsEnd();
  // The frame after the fade takes up the pending command, finds mission select left, drops the
  // command and turns the fade back towards full brightness.
  InputFrame(10, 10);
  EXPECT_NE(Screen, 6) << "no mission launched";
  EXPECT_EQ(Gamma.PendingCommand, 0);
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
  EXPECT_EQ(Screen, 0);
}

// Screens 1 and 2: the world, then the small logo's shadow and logo, then the GUI; the medals
// of mission select come after the GUI.
TEST_F(MissionSelectTest, TheTitleOverlayLiesBetweenTheWorldAndTheGUI) {
  // The screen is built through a plain function pointer, which a lambda without captures converts
  // to.
  struct Case {
    void (*build)();
    bool medals;
  } cases[] = {{[] { ShowOptionsMenu(); }, false}, {[] { ShowMissionSelect(false); }, true}};
  StartDisplay();
  const Integer logo = Geometry[GeomGUIMenu + 2].Texture1, sheet = Geometry[GeomGUIMedals].Texture1;
  for (const Case& c : cases) {
    c.build();
    std::vector<std::string> order;
    // Repeated names become one, so the list shows the order of the layers and not the number of
    // draws in each.
    auto step = [&order](const std::string& name) {
      if (order.empty() || order.back() != name) order.push_back(name);
    };
    SetDraw3DRecorder([&](const Draw3DCall& d) {
      // A clear that includes the colour counts as "clear", one of depth alone as "z clear". Among
      // the flat draws the overlay is known by the logo's texture with 12 vertices, two quads, and
      // its shadow by the blending being on.
      if (d.kind == Draw3DCall::Clear) step(d.clearColour ? "clear" : "z clear");
      if (d.kind == Draw3DCall::Flip) step("flip");
      if (d.kind == Draw3DCall::Draw && d.record == Draw3DCall::ScreenVertex)
        step(d.texture == logo && d.count == 12 ? (d.state.AlphaBlend ? "shadow" : "logo")
                                                 : d.texture == sheet ? "medals" : "gui");
    });
    RenderFrame();
    std::vector<std::string> expected = {"clear", "z clear", "shadow", "logo", "gui"};
    if (c.medals) expected.push_back("medals");
    expected.push_back("flip");
    EXPECT_EQ(order, expected);
  }
}

TEST_F(MissionSelectTest, TheTitleOverlayIsTwoPassesOfTwoHalves) {
  ShowOptionsMenu();
  ClearRecords();
  DrawMenuTitleOverlay();
  const std::vector<Draw3DCall> draws = ScreenDraws();
  ASSERT_EQ(draws.size(), 2u);
  // The shadow comes first, 2 pixels to the right of the logo and 2 below it, in black blended by
  // source alpha (5) over its inverse (6). The logo then replaces what lies beneath, with blending
  // off.
  struct Pass {
    Single cx, cy;
    uint32_t colour;
    Long src, dest;
    bool alphaBlend;
    uint32_t textureFactor;
  } passes[] = {
      {202, 102, 0xCC000000u, 5, 6, true, 0x1AFFFFFFu},
      {200, 100, 0xFFFFFFFFu, 2, 1, false, 0xFFFFFFFFu},
  };
  for (int p = 0; p < 2; ++p) {
    const Draw3DCall& d = draws[static_cast<size_t>(p)];
    const Pass& e = passes[p];
    ASSERT_EQ(d.count, 12);
    EXPECT_EQ(d.texture, Geometry[GeomGUIMenu + 2].Texture1);
    EXPECT_EQ(d.state.SrcBlend, e.src) << p;
    EXPECT_EQ(d.state.DestBlend, e.dest) << p;
    EXPECT_EQ(d.state.AlphaBlend, e.alphaBlend) << p;
    EXPECT_EQ(d.state.TextureFactor, e.textureFactor) << p;
    EXPECT_TRUE(d.state.ColorKey);
    EXPECT_EQ(d.state.ZEnable, 0);
    EXPECT_EQ(d.state.CullMode, 1);
    for (int q = 0; q < 2; ++q) {
      const QuadBox b = BoxOf(d, q);
      // Each half is 240 wide but they stand 200 apart, so they overlap by 40: the logo's run from
      // 80 to 320 and from 280 to 520.
      EXPECT_EQ(b.minX, e.cx + 200 * q - 120) << p << q;
      EXPECT_EQ(b.maxX, e.cx + 200 * q + 120) << p << q;
      EXPECT_EQ(b.minY, e.cy - 40) << p << q;
      EXPECT_EQ(b.maxY, e.cy + 40) << p << q;
      EXPECT_EQ(b.minU, 0);
      EXPECT_EQ(b.maxU, 1);
      // The halves lie one above the other on the sheet: the left one is its upper half, the right
      // one its lower.
      EXPECT_EQ(b.minV, 0.5f * q) << p << q;
      EXPECT_EQ(b.maxV, 0.5f * q + 0.5f) << p << q;
      EXPECT_EQ(d.screenVertices[static_cast<size_t>(q * 6)].color.value, e.colour) << p;
    }
  }
}

TEST_F(MissionSelectTest, TheTitleAndTheMainMenuDrawNoOverlay) {
  StartDisplay();
  const Integer logo = Geometry[GeomGUIMenu + 2].Texture1;
  for (bool title : {true, false}) {
    if (title) InitTitleScreen();
    else ShowMainMenu(false);
    // Set after the builder, so that no fade it may have begun affects the frame drawn here.
    Bright();
    ClearRecords();
    RenderFrame();
    for (const Draw3DCall& d : ScreenDraws()) {
      if (d.texture != logo) continue;
      EXPECT_FALSE(title) << "no logo on the title";
      // The small logo's left edge lies at 200 - 120 = 80, so a logo that starts there would be
      // the overlay.
      EXPECT_NE(BoxOf(d, 0).minX, 80) << "the main menu's logo is the large one";
    }
  }
}
