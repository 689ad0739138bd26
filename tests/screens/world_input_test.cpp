// The mission screen's input over scripted frames: world clicks, the selection strip, the camera
// drag, Tab, the control groups, the shield-arc placement and the pause window.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/projection.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "platform/input.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
constexpr int kCtrl = 29, kTab = 15, kPause = 197, kF10 = 68;
constexpr int kDigit5 = 6, kKeypad5 = 76;
constexpr int kWorldX = 512, kWorldY = 300;  // over the world, away from every window

class WorldInputTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
    GameRunning = true;
    LaunchMission(1, 2);
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
    Gamma.Fading = Gamma.FadeFinished = kFalse;
    RestoreView(2);  // as the last drawn frame leaves it
    FrameMs = 50;
    SetSoundRecorder([this](const SoundCall& c) {
      if (c.kind == SoundCall::Play) sounds.push_back(c.id);
    });
    Frame(kWorldX, kWorldY);
  }

  // One input frame with both buttons and the keys held as given.
  void Frame(int x, int y, bool left = false, bool right = false, const std::set<int>& keys = {}) {
    InputFrame(x, y, left, keys, right);
  }
  // A press and release of keys, over two frames (with `held` down throughout).
  void Keys(const std::set<int>& keys, const std::set<int>& held = {}) {
    std::set<int> down = held;
    down.insert(keys.begin(), keys.end());
    Frame(kWorldX, kWorldY, false, false, down);
    Frame(kWorldX, kWorldY, false, false, held);
  }

  static SelectionState& Sel() { return Mission.PointerState.SelectionState; }
  static void Select(std::initializer_list<Integer> hps) {
    Sel().Selection.Clear();
    for (Integer hp : hps) Sel().Selection.Append(hp);
    Sel().SelectionKind = hps.size() ? 1 : 0;
    Sel().SelectionFocus = 0;
  }

  std::vector<Integer> sounds;
};

// The screen point over the playing plane whose station sector is k, found through the same pick
// ray the game uses.
ScreenPoint SectorPoint(Integer k) {
  for (int y = 150; y < 500; y += 7)
    for (int x = 200; x < 820; x += 7) {
      D3DVECTOR origin, dir, hit;
      Double t = 0;
      if (!GetPickRay(Integer(x), Integer(y), 0, 0, 1024, 768, LastViewMatrix, origin, dir, 1.0f)) continue;
      if (!RayPlaneHit(origin, dir, D3DVECTOR{0, 1, 0}, 0, true, hit, t)) continue;
      const D3DVECTOR local = WorldToObject(hit, ObjectStation, 1, 0);
      const double r = std::sqrt(double(local.x) * local.x + double(local.z) * local.z);
      if (r > 3 && AngleToSector(local, D3DVECTOR{1, 1, 1}, 36) == k) return ScreenPoint{x, y};
    }
  ADD_FAILURE() << "no screen point over sector " << k;
  return ScreenPoint{kWorldX, kWorldY};
}
}  // namespace

TEST_F(WorldInputTest, ALeftPressInTheWorldClosesThePopupsFirst) {
  SubMode = 2;
  const Long builds = CommandBarBuilds;
  Frame(kWorldX, kWorldY, true);
  EXPECT_EQ(SubMode, 0);
  // The popups' close rebuilds the bar; the click on empty space may rebuild it again.
  EXPECT_GE(CommandBarBuilds, builds + 1);
  EXPECT_NE(Mission.PointerState.PickDirection.y, 0) << "the pick ray";
  EXPECT_NEAR(Mission.PointerState.CursorPoint.y, 0, 1e-4) << "on the playing plane";
}

// Both buttons in one frame make a target click; a left press with the right already held makes
// nothing; a click also ends the frame's world input (no pause).
TEST_F(WorldInputTest, ButtonCombinationsDecideTheClick) {
  SubMode = 2;
  Frame(kWorldX, kWorldY, true, true, {kPause});
  EXPECT_EQ(SubMode, 0) << "the target click closed the popups";
  EXPECT_EQ(GUIWindows.Upper(), 3) << "and ended the world input before the pause key";
  Frame(kWorldX, kWorldY);
  Frame(kWorldX, kWorldY, false, true);
  SubMode = 2;
  const Long builds = CommandBarBuilds;
  Frame(kWorldX, kWorldY, true, true);
  EXPECT_EQ(SubMode, 2) << "a left press while the right is held does nothing";
  EXPECT_EQ(CommandBarBuilds, builds);
}

// No world input while the GUI used the frame, a modal window is open or the simulation halts.
TEST_F(WorldInputTest, NoWorldInputWhileTheGUIOrAModalWindowOrAHaltHasIt) {
  Select({1, 2, 3});
  const GUIWindow& bar = GUIWindows[FindWindowIndex(602)];
  for (int variant = 0; variant < 3; ++variant) {
    SubMode = 2;
    ModalFloor = variant == 1 ? 1 : 0;
    SimulationHalted = variant == 2;
    const SavedView before = SavedViews[2];
    const int x = variant == 0 ? bar.X + 5 : kWorldX, y = variant == 0 ? bar.Y + 5 : kWorldY;
    // Over the bar the left button stays held: every frame's input belongs to the GUI.
    const bool gui = variant == 0;
    Frame(x, y, true, false, {kTab});
    Frame(x + (gui ? 0 : 40), y, gui, !gui);
    Frame(x + (gui ? 0 : 80), y + (gui ? 0 : 20), gui, !gui, {kCtrl});
    Frame(x + (gui ? 0 : 80), y + (gui ? 0 : 20), gui, false, {kCtrl, kDigit5});
    EXPECT_EQ(SubMode, 2) << "variant " << variant;
    EXPECT_EQ(Sel().SelectionFocus, 0) << "variant " << variant;
    EXPECT_EQ(Station.Hardpoints[2].ControlGroup, 0) << "variant " << variant;
    if (variant != 0) {
      EXPECT_EQ(SavedViews[2].Angles.y, before.Angles.y) << "no camera move, variant " << variant;
    }
    Frame(x, y);
  }
}

TEST_F(WorldInputTest, TheStripFocusesAnEntryOrTheWholeSelectionAgain) {
  Select({2, 4});
  ClosePopups(true);
  struct Case {
    int x, y;
    Integer focus;
    bool beep;
  };
  const Case cases[] = {
      {421, 641, 1, true},  {479, 699, 0, true},  // cell 1's corners: focus, then back to all
      {488, 670, 2, true},  {546, 641, 0, true},  // cell 2
      {555, 670, 0, false},                       // where cell 3 would be: only two entries
      {420, 670, 0, false}, {480, 700, 0, false},  // just outside cell 1
  };
  for (const Case& c : cases) {
    sounds.clear();
    const Long builds = CommandBarBuilds;
    CursorMode = 1;
    Frame(c.x, c.y, true);
    Frame(c.x, c.y);
    EXPECT_EQ(Sel().SelectionFocus, c.focus) << c.x << ", " << c.y;
    if (c.beep) {
      EXPECT_EQ(sounds, std::vector<Integer>{SoundBeep}) << c.x << ", " << c.y;
      EXPECT_EQ(CursorMode, 0);
      EXPECT_EQ(CommandBarBuilds, builds + 1);
    } else {
      EXPECT_TRUE(sounds.empty()) << c.x << ", " << c.y;
      EXPECT_EQ(CursorMode, 1) << "a press outside every cell changes nothing";
    }
  }
}

// A right drag turns the world's camera and re-saves both views, the backdrop's 30 degrees lower;
// the GUI does not see that frame (F10 held in it opens nothing).
TEST_F(WorldInputTest, ACameraDragReSavesBothViews) {
  const Single yaw = SavedViews[2].Angles.y;
  Frame(kWorldX, kWorldY, false, true);
  Frame(kWorldX + 60, kWorldY + 30, false, true, {kF10});
  EXPECT_NE(SavedViews[2].Angles.y, yaw);
  EXPECT_EQ(SavedViews[2].Angles.y, Camera.Angles.y);
  EXPECT_EQ(SavedViews[2].Angles.x, Camera.Angles.x);
  EXPECT_EQ(SavedViews[1].Angles.y, SavedViews[2].Angles.y);
  EXPECT_EQ(SavedViews[1].Distance, SavedViews[2].Distance);
  EXPECT_FLOAT_EQ(SavedViews[1].Angles.x, SavedViews[2].Angles.x - 30);
  EXPECT_EQ(FindWindowIndex(200), 0) << "the GUI step was skipped";
}

TEST_F(WorldInputTest, TabStepsTheFocusOnlyOverStandingHardpoints) {
  Select({2, 3, 4});
  for (Integer expected : {1, 2, 3, 0, 1}) {
    Keys({kTab});
    EXPECT_EQ(Sel().SelectionFocus, expected);
  }
  Sel().SelectionFocus = 0;
  SubMode = 1;
  Keys({kTab});
  EXPECT_EQ(Sel().SelectionFocus, 0) << "not while a popup is open";
  SubMode = 0;
  Station.Exists = kFalse;
  Keys({kTab});
  EXPECT_EQ(Sel().SelectionFocus, 0) << "not once the station is lost";
  Station.Exists = kTrue;
  Select({});
  Keys({kTab});
  EXPECT_EQ(Sel().SelectionFocus, 0) << "not without a selection";
}

TEST_F(WorldInputTest, ControlGroupsStoreWithCtrlAndRecallWithTheMainDigit) {
  ApplyTech(3, 720, false, false);  // a turret
  ApplyTech(5, 720, false, false);
  ASSERT_EQ(Station.Hardpoints[3].Kind, ModuleTurret);
  ASSERT_EQ(Station.Hardpoints[6].Kind, ModuleEmpty);

  // One empty slot selected: nothing is stored.
  Select({6});
  Frame(kWorldX, kWorldY, false, false, {kCtrl});
  Keys({kDigit5}, {kCtrl});
  EXPECT_EQ(Station.Hardpoints[6].ControlGroup, 0);

  // Pressing 5 with no group 5 anywhere recalls nothing.
  Keys({kDigit5});
  ASSERT_EQ(Sel().Selection.Upper(), 1);
  EXPECT_EQ(Sel().Selection[1], 6);

  // The keypad stores with Ctrl...
  Select({3, 5});
  sounds.clear();
  Frame(kWorldX, kWorldY, false, false, {kCtrl});
  Keys({kKeypad5}, {kCtrl});
  EXPECT_EQ(Station.Hardpoints[3].ControlGroup, 5);
  EXPECT_EQ(Station.Hardpoints[5].ControlGroup, 5);
  EXPECT_EQ(sounds, std::vector<Integer>{SoundBeep});
  Frame(kWorldX, kWorldY);
  // ...but never recalls.
  Select({6});
  Keys({kKeypad5});
  EXPECT_EQ(Sel().Selection[1], 6);
  // The main-row 5 recalls the group in hardpoint order, closing the popups.
  SubMode = 2;
  Keys({kDigit5});
  ASSERT_EQ(Sel().Selection.Upper(), 2);
  EXPECT_EQ(Sel().Selection[1], 3);
  EXPECT_EQ(Sel().Selection[2], 5);
  EXPECT_EQ(SubMode, 0);

  // Storing group 5 again moves it to the new selection only.
  Select({3});
  Frame(kWorldX, kWorldY, false, false, {kCtrl});
  Keys({kDigit5}, {kCtrl});
  EXPECT_EQ(Station.Hardpoints[3].ControlGroup, 5);
  EXPECT_EQ(Station.Hardpoints[5].ControlGroup, 0);
}

class ShieldArcTest : public WorldInputTest {
 protected:
  void SetUp() override {
    WorldInputTest::SetUp();
    ApplyTech(4, 760, false, false);  // a second generator first, so the placed one is number 2
    ApplyTech(2, 760, false, false);
    ASSERT_EQ(Station.Hardpoints[2].Kind, ModuleShield);
    generator = Station.Hardpoints[2].FamilyIndex;
    ASSERT_EQ(generator, 2);
    Select({2});
    for (auto& s : Station.Shielding.ShieldSector) s = 0;
    Station.Shielding.ShieldSector[20] = generator;  // the old arc
    Station.Shielding.ShieldSector[21] = 1;          // another generator's
    StartPlacement();
  }
  static void StartPlacement() {
    CursorMode = 2;
    ShieldArcPhase = 0;
    ShieldArcDirection = 0;
  }
  void ClickSector(Integer k, bool right = false) {
    const ScreenPoint p = SectorPoint(k);
    Frame(p.x, p.y);
    Frame(p.x, p.y, !right, right);
    Frame(p.x, p.y);
  }
  std::vector<Integer> Covered() const {
    std::vector<Integer> sectors;
    for (Integer k = 1; k <= 36; ++k)
      if (Station.Shielding.ShieldSector[static_cast<size_t>(k)] == generator) sectors.push_back(k);
    return sectors;
  }
  Integer generator = 0;
};

TEST_F(ShieldArcTest, ArcsAcrossSectorOneWrapTheShortWay) {
  struct Case {
    Integer from, to, direction;
    std::vector<Integer> covered;
  };
  const Case cases[] = {{36, 1, 1, {1, 36}}, {1, 36, -1, {1, 36}}, {5, 8, 1, {5, 6, 7, 8}}, {8, 6, -1, {6, 7, 8}}};
  for (const Case& c : cases) {
    StartPlacement();
    sounds.clear();
    const Long builds = CommandBarBuilds;
    ClickSector(c.from);
    EXPECT_EQ(ShieldArcPhase, 1);
    ClickSector(c.to);
    EXPECT_EQ(ShieldArcStart, c.from);
    EXPECT_EQ(ShieldArcEnd, c.to);
    EXPECT_EQ(ShieldArcDirection, c.direction);
    EXPECT_EQ(Covered(), c.covered) << c.from << " to " << c.to;
    EXPECT_EQ(Station.Shielding.ShieldSector[21], 1) << "another generator's sector kept";
    EXPECT_EQ(CursorMode, 0);
    EXPECT_EQ(sounds, (std::vector<Integer>{SoundBeep, SoundBeep}));
    EXPECT_EQ(CommandBarBuilds, builds + 1);
  }
}

TEST_F(ShieldArcTest, AnArcWithoutDirectionCoversOnlyItsStart) {
  ClickSector(12);
  ClickSector(12);
  EXPECT_EQ(ShieldArcDirection, 0);
  EXPECT_EQ(Covered(), std::vector<Integer>{12});
}

TEST_F(ShieldArcTest, RightClicksAbandonOrRestartThePlacement) {
  ClickSector(5);
  const ScreenPoint p = SectorPoint(9);
  Frame(p.x, p.y);
  EXPECT_EQ(ShieldArcEnd, 9);
  sounds.clear();
  Frame(p.x, p.y, false, true);
  EXPECT_EQ(sounds, std::vector<Integer>{SoundFail});
  EXPECT_EQ(ShieldArcPhase, 0) << "restarted";
  EXPECT_EQ(ShieldArcDirection, 0);
  EXPECT_EQ(CursorMode, 2);
  Frame(p.x, p.y);
  sounds.clear();
  const Long builds = CommandBarBuilds;
  Frame(p.x, p.y, false, true);
  EXPECT_EQ(sounds, std::vector<Integer>{SoundFail});
  EXPECT_EQ(CursorMode, 0) << "abandoned";
  EXPECT_EQ(CommandBarBuilds, builds + 1);
  EXPECT_EQ(Covered(), std::vector<Integer>{20}) << "the old arc stands";
}

// The generator leaves the selection (a group recalled) or is salvaged while the arc is dragged:
// its index would name another family's record, so nothing is written and the placement ends.
TEST_F(ShieldArcTest, AnArcWhoseGeneratorLeftTheSelectionWritesNothing) {
  for (int variant = 0; variant < 2; ++variant) {
    StartPlacement();
    ClickSector(3);
    if (variant == 0) Select({1});  // the command tower
    else Station.Hardpoints[2].Kind = ModuleEmpty;
    const auto before = Station.Shielding.ShieldSector;
    sounds.clear();
    const Long builds = CommandBarBuilds;
    ClickSector(6);
    EXPECT_EQ(Station.Shielding.ShieldSector, before) << "variant " << variant;
    EXPECT_EQ(sounds, std::vector<Integer>{SoundFail}) << "variant " << variant;
    EXPECT_EQ(CursorMode, 0) << "variant " << variant;
    EXPECT_EQ(CommandBarBuilds, builds + 1) << "variant " << variant;
    Select({2});
    Station.Hardpoints[2].Kind = ModuleShield;
  }
}

TEST_F(WorldInputTest, PauseOpensTheModalPauseWindowAndPauseAgainCloses) {
  sounds.clear();
  Keys({kPause});
  const Integer index = FindWindowIndex(20);
  ASSERT_NE(index, 0);
  const GUIWindow& w = GUIWindows[index];
  EXPECT_EQ(w.X, 450);
  EXPECT_EQ(w.Y, 350);
  EXPECT_EQ(w.Width, 124);
  EXPECT_EQ(w.Height, 68);
  EXPECT_EQ(w.Kind, 1610);
  EXPECT_EQ(w.SurfaceSlot, 10);
  const Integer b = FindButtonIndex(25);
  ASSERT_NE(b, 0);
  EXPECT_EQ(GUIButtons[b].ParentIndex, index);
  EXPECT_EQ(GUIButtons[b].Hotkey, kPause);
  EXPECT_EQ(GUIButtons[b].Command, kUnpauseCommand);
  EXPECT_EQ(GUIButtons[b].Tooltip, "Unpause");
  EXPECT_EQ(ModalFloor, index);
  EXPECT_TRUE(SimulationHalted);
  EXPECT_EQ(sounds, std::vector<Integer>{SoundBeep});

  Keys({kPause});
  EXPECT_EQ(FindWindowIndex(20), 0);
  EXPECT_FALSE(SimulationHalted);
  EXPECT_EQ(ModalFloor, 0);
}
