// The mission screen's frame (the 3D and HUD recorders in one timeline), the in-game options
// window and the mission windows' pages.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "platform/files.h"
#include "platform/input.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
// Keyboard scan codes, as InputFrame takes them.
constexpr int kEsc = 1, kF10 = 68;

// Each test starts in a mission that has faded in. FrameOrder draws one frame and turns the
// recorded calls into a list of named steps; ExpectFrameOrder checks that list and the camera the
// frame leaves behind.
class MissionFrameTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    LaunchMissionFadedIn(2, 2);
    // Makes saved view 2 the current one, which is the view ExpectFrameOrder expects the camera to
    // be back in after the frame.
    RestoreView(2);
    FrameMs = 50;
    InputFrame(512, 300);
    ClearRecords();
  }

  // One timeline of the frame: the depth clears, the 3D draws by vertex kind, and the HUD's three
  // passes told by what they draw: the HUD texts by their quads along the top and their lines above
  // the panels, the radar by its viewport, the centre panel from its darkened preview square on.
  std::vector<std::string> FrameOrder() {
    std::vector<std::string> order;
    // Once set it stays set for the rest of the frame, so each later step counts as the centre
    // panel's, whatever it draws.
    bool inPanel = false;
    // Equal steps in a row become one entry. The list thus shows runs of drawing, and a step
    // appears again only if something else came between.
    auto step = [&order, &inPanel](const std::string& s) {
      const std::string t = inPanel ? "DrawHudPanel" : s;
      if (order.empty() || order.back() != t) order.push_back(t);
    };
    SetDraw3DRecorder([&](const Draw3DCall& c) {
      // Only a clear of depth alone is a step; one that also clears the colour is left out of the
      // list.
      if (c.kind == Draw3DCall::Clear && c.clearZ && !c.clearColour) step("z clear");
      if (c.kind != Draw3DCall::Draw) return;
      const D3DVIEWPORT7& v = c.state.Viewport;
      // Tested before the vertex kind, so that the radar's flat and spatial draws both count as
      // radar. The name gives the edges: 35 + 170 = 205 and 563 + 170 = 733.
      if (v.X == 35 && v.Y == 563 && v.Width == 170 && v.Height == 170) {
        step("DrawRadarPanel 35 563 205 733");
      } else if (c.record == Draw3DCall::ScreenVertex) {
        // A draw belongs to the HUD texts only if every vertex lies above y 80; one lower vertex
        // makes it ordinary screen drawing.
        bool top = true;
        for (const D3DTLVERTEX& p : c.screenVertices) top = top && p.sy < 80;
        const D3DTLVERTEX& first = c.screenVertices.front();
        // One quad of six vertices whose first corner is any corner of the 140-pixel square from
        // (257, 600) to (397, 740), so the test does not depend on where the quad starts. The
        // blend modes tell it from other quads there.
        const bool square = c.count == 6 && (first.sx == 257 || first.sx == 397) &&
                            (first.sy == 600 || first.sy == 740) && c.state.SrcBlend == 1 && c.state.DestBlend == 4;
        // Set before the step is recorded, so that the square itself is already part of the panel.
        if (square) inPanel = true;
        step(top ? "DrawHudText" : "screen");
      } else {
        step("world");
      }
    });
    SetDraw2DRecorder([&](const Draw2DCall& c) {
      // Text drawn straight to the screen, surface 0, is told by height: down to y 550 it belongs
      // to the HUD texts, below that to the panels.
      if (c.kind == Draw2DCall::Text && c.surface == 0) step(c.y1 <= 550 ? "DrawHudText" : "text");
    });
    DrawMissionFrame();
    // Both recorders capture this function's local variables by reference and must be gone before
    // it returns. The 2D recorder that fills calls2D is put back, since PageShows reads from
    // there; 3D recording stays off.
    SetDraw3DRecorder(nullptr);
    SetDraw2DRecorder([this](const Draw2DCall& call) { calls2D.push_back(call); });
    return order;
  }

  void ExpectFrameOrder(const std::vector<std::string>& order) {
    std::string seen;
    for (const std::string& s : order) seen += s + ", ";
    // Gives the position of the first such step, or the length of the list if there is none. The
    // assertion on the panel uses this to stop when the panel is missing or the list is empty.
    auto at = [&](const std::string& s) { return std::find(order.begin(), order.end(), s) - order.begin(); };
    const auto clear = at("z clear"), text = at("DrawHudText"), radar = at("DrawRadarPanel 35 563 205 733"),
               panel = at("DrawHudPanel");
    ASSERT_LT(panel, static_cast<long>(order.size())) << seen;
    EXPECT_EQ(order.front(), "world") << "the skybox and far terrain first: " << seen;
    EXPECT_LT(0, clear) << seen;
    EXPECT_LT(clear, text) << seen;
    EXPECT_EQ(order[static_cast<size_t>(text + 1)], "screen") << "the GUI after the HUD texts: " << seen;
    EXPECT_LT(text + 1, radar) << seen;
    // The panel follows the radar directly and, by the next check, is the last step, so nothing
    // may be drawn between or after them.
    EXPECT_EQ(radar + 1, panel) << seen;
    EXPECT_EQ(panel + 1, static_cast<long>(order.size())) << seen;
    // The frame ends with the world camera in the full screen.
    EXPECT_EQ(Camera.Angles.x, SavedViews[2].Angles.x);
    EXPECT_EQ(Camera.Angles.y, SavedViews[2].Angles.y);
    EXPECT_EQ(Viewport.X, 0);
    EXPECT_EQ(Viewport.Width, 1024);
    EXPECT_EQ(Viewport.Height, 768);
  }

  // Surface 8 is the options window's slot. All texts since the last ClearRecords count, so a test
  // must clear before the action whose repaint it wants to see.
  bool PageShows(const std::string& text) const {
    for (const Draw2DCall& c : calls2D)
      if (c.kind == Draw2DCall::Text && c.surface == 8 && c.text == text) return true;
    return false;
  }
};
}  // namespace

TEST_F(MissionFrameTest, AFrameDrawsBackdropWorldHudGUIAndPanelsInOrder) {
  ExpectFrameOrder(FrameOrder());
  // The order must be the same with the battle halted, as it is under a modal window.
  SimulationHalted = true;
  ExpectFrameOrder(FrameOrder());
}

TEST_F(MissionFrameTest, TheScreenClockRunsOnlyUnhaltedAndWrapsBelowZero) {
  ScreenClock = 0.5f;
  DrawMissionFrame();
  // A frame of 50 ms adds 50 * 0.00005 = 0.0025.
  EXPECT_FLOAT_EQ(ScreenClock, 0.5025f);
  SimulationHalted = true;
  DrawMissionFrame();
  EXPECT_FLOAT_EQ(ScreenClock, 0.5025f);
  SimulationHalted = false;
  ScreenClock = 0.999f;
  DrawMissionFrame();
  // Past 1 the clock becomes 1 minus its value: 0.999 + 0.0025 = 1.0015 gives about -0.0015, so it
  // goes on slightly below zero. The inner cast repeats the rounding to Single, which matters this
  // close to zero.
  EXPECT_FLOAT_EQ(ScreenClock, static_cast<Single>(1.0 - static_cast<Single>(0.999f + 50 * 0.00005)));
  EXPECT_LT(ScreenClock, 0);
}

// F10 opens the options over the halted battle; while they are open the bar does nothing; Esc
// closes them, saves the settings and releases the bar's options button.
TEST_F(MissionFrameTest, F10OpensTheModalOptionsAndEscClosesThemSavingTheSettings) {
  InputFrame(512, 300, false, {kF10});
  const Integer index = FindWindowIndex(200);
  ASSERT_NE(index, 0);
  const GUIWindow& w = GUIWindows[index];
  EXPECT_EQ(w.X, 385);
  EXPECT_EQ(w.Y, 120);
  EXPECT_EQ(w.Width, 255);
  EXPECT_EQ(w.Height, 415);
  EXPECT_EQ(w.Kind, 1201);
  EXPECT_EQ(w.SurfaceSlot, 8);
  EXPECT_TRUE(SimulationHalted);
  EXPECT_EQ(ModalFloor, index);
  EXPECT_TRUE(PageShows("IN-GAME OPTIONS"));
  EXPECT_TRUE(PageShows("Camera Mode: Free"));
  // A volume outside 0 to 100 is shown as 0%.
  EXPECT_TRUE(PageShows(MCIVolume >= 0 && MCIVolume <= 100 ? std::to_string(MCIVolume) + "%" : "0%"));
  for (Integer id : {200, 201}) EXPECT_NE(FindButtonIndex(id), 0) << "button " << id;
  for (Integer id : {202, 203, 205, 206}) EXPECT_NE(FindSliderIndex(id), 0) << "slider " << id;
  EXPECT_EQ(GUICheckBoxes[FindCheckBoxIndex(204)].State, 0) << "the camera box takes clicks in a mission";

  // The bar under the floor: its F10 and a click on its cells do nothing; the world neither.
  InputFrame(512, 300);
  // The frame before this one had no key down, so this is a new press of F10 and not the first one
  // still held.
  InputFrame(512, 300, false, {kF10});
  // The options window is still the last in the list; a second window would have raised the upper
  // bound.
  EXPECT_EQ(GUIWindows.Upper(), index) << "no second window";
  const GUIButton& cell = GUIButtons[FindButtonIndex(601)];
  const ScreenPoint p = ControlCentre(cell);
  ClickAt(p.x, p.y);
  EXPECT_EQ(FindWindowIndex(200), index);

  // The music slider changes the volume at once.
  ClearRecords();
  const Integer slider = FindSliderIndex(202);
  // Does by hand what a drag leaves behind, the new value and the index of the slider being
  // dragged, and takes the index back to 0 afterwards so that no drag seems to go on.
  GUISliders[slider].Value = 30;
  DragSliderIndex = slider;
  OnSliderDragged();
  DragSliderIndex = 0;
  EXPECT_EQ(MCIVolume, 30);
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music.back().kind, MusicCall::Volume);
  EXPECT_EQ(music.back().volume, 30);

  const std::string settings = DataPath + "Kalvyn.dat";
  // Deleted first, so that the file found at the end must have been written by closing the window.
  std::remove(settings.c_str());
  // The window was opened by key, so the bar's button is put into its held state by hand;
  // otherwise its release by Esc could not be seen.
  GUIButtons[FindButtonIndex(614)].State = 2;
  InputFrame(512, 300, false, {kEsc});
  EXPECT_EQ(FindWindowIndex(200), 0);
  EXPECT_FALSE(SimulationHalted);
  EXPECT_EQ(ModalFloor, 0);
  EXPECT_EQ(GUIButtons[FindButtonIndex(614)].State, 0);
  EXPECT_TRUE(FileExists(settings)) << "the settings file written";
}

TEST_F(MissionFrameTest, TheCameraBoxTiltsTheViewsInAMission) {
  RunCommand(kInGameOptionsCommand);
  // Read before the switch, because tactical mode gives view 1 the yaw of view 2 while each view
  // gets a pitch of its own, 10 and 40.
  const Single yaw = SavedViews[2].Angles.y;
  const ScreenPoint box = ControlCentre(GUICheckBoxes[FindCheckBoxIndex(204)]);
  ClearRecords();
  ClickAt(box.x, box.y);
  EXPECT_TRUE(TacticalMode);
  EXPECT_EQ(SavedViews[2].Angles.x, 40);
  EXPECT_EQ(SavedViews[1].Angles.x, 10);
  EXPECT_EQ(SavedViews[1].Angles.y, yaw);
  EXPECT_FALSE(IsTrue(Camera.PitchControl));
  EXPECT_TRUE(PageShows("Camera Mode: Tactical"));
  // A pitch that tactical mode does not set, so that any reset on leaving the mode would show.
  SavedViews[2].Angles.x = 33;
  ClearRecords();
  ClickAt(box.x, box.y);
  EXPECT_FALSE(TacticalMode);
  EXPECT_TRUE(IsTrue(Camera.PitchControl));
  EXPECT_EQ(SavedViews[2].Angles.x, 33) << "the camera stays where it is";
  EXPECT_TRUE(PageShows("Camera Mode: Free"));
}

// The exit button fades out and quits; the window stays and 211 does not run.
TEST_F(MissionFrameTest, TheExitButtonFadesOutWithoutClosingTheWindow) {
  RunCommand(kInGameOptionsCommand);
  const ScreenPoint exit = ControlCentre(GUIButtons[FindButtonIndex(201)]);
  ClickAt(exit.x, exit.y);
  // The click comes on a bright screen, so the quit command is held back as pending while the
  // screen fades out.
  EXPECT_EQ(Gamma.PendingCommand, kQuitCommand);
  EXPECT_EQ(Gamma.Target.Brightness, 0);
  EXPECT_NE(FindWindowIndex(200), 0);
  EXPECT_TRUE(SimulationHalted);
  EXPECT_EQ(GUIButtons[FindButtonIndex(201)].Tooltip, "Save game at beginning of wave and exit");
}

TEST_F(MissionFrameTest, InALessonTheCameraBoxIsDisabledAndTheExitButtonStays) {
  Gamma.Current.Brightness = 0;
  TacticalMode = true;
  StartTutorial(0);
  RunCommand(kInGameOptionsCommand);
  // State -1 is the disabled box, where an ordinary mission shows 0.
  EXPECT_EQ(GUICheckBoxes[FindCheckBoxIndex(204)].State, -1);
  EXPECT_NE(FindButtonIndex(201), 0);
}

TEST_F(MissionFrameTest, TheMissionPagesPaintTheirFramesAndTitles) {
  // Paints one page with fresh records and returns a copy of the calls, so a result outlives the
  // clearing done by the next use.
  auto paint = [this](Integer page, Integer w, Integer h) {
    ClearRecords();
    PaintMenuPage(0, 0, w, h, page, 9);
    return calls2D;
  };
  std::vector<Draw2DCall> c = paint(600, 544, 160);
  // Entry 0 is the clear, so what the page itself draws starts at entry 1 here and in the pages
  // below.
  ASSERT_EQ(c.size(), 3u) << "the clear and two outlines";
  EXPECT_EQ(c[1].kind, Draw2DCall::Box);
  EXPECT_EQ(c[1].x1, 16);
  EXPECT_EQ(c[1].y1, 10);
  EXPECT_EQ(c[1].x2, 158);
  EXPECT_EQ(c[1].y2, 152);
  EXPECT_EQ(c[1].colour.value, RGB(255, 255, 255).value);
  EXPECT_EQ(c[2].x1, 166);
  // The second outline starts 8 pixels to the right of the first, which ends at 158.
  EXPECT_EQ(c[2].x2, 529);
  EXPECT_EQ(c[2].colour.value, RGB(0x22, 0x44, 0x88).value);

  EXPECT_TRUE(paint(601, 220, 220).empty()) << "the side panels paint nothing";

  c = paint(610, 124, 68);
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(c[1].text, "PAUSED");
  EXPECT_EQ(c[1].x1, 39);
  EXPECT_EQ(c[1].y1, 12);

  // The titles cover lessons 1 to 8: both ends and one in the middle, and 0 and 9 just outside,
  // where only the clear is left.
  for (Integer lesson : {0, 1, 6, 8, 9}) {
    Mission.TutorialState.TutorialLesson = lesson;
    c = paint(800, 440, 190);
    if (lesson < 1 || lesson > 8) {
      EXPECT_EQ(c.size(), 1u) << "no title for lesson " << lesson;
      continue;
    }
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[1].text, LessonTitle(lesson));
    EXPECT_EQ(c[1].x1, 16);
    EXPECT_EQ(c[1].y1, 10);
  }
  // The loop compares the page with LessonTitle itself, so one title is also checked against its
  // wording.
  EXPECT_EQ(std::string(LessonTitle(6)), "Lesson 06: Shields & Defenses");
}
