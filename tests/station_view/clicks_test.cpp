// World clicks: pick rays through the projected screen points of slots and ships (GetPickRay with
// LastViewMatrix, as the mission screen's input makes them), then HandleWorldClick.
#include "tests/station_view/view_support.h"
#include <memory>

#include "hud/hud.h"

namespace {

class WorldClicks : public StationViewTest {
 protected:
  std::unique_ptr<PlayedSounds> recorder;
  void SetUp() override {
    StationViewTest::SetUp();
    recorder = std::make_unique<PlayedSounds>();  // after the reset, which drops any recorder
    MakeRowStation(8);
    for (Integer hp = 2; hp <= 7; ++hp) ApplyTech(hp, 720, false, false);  // slot 8 stays empty
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.01f, 512, 45, 1.0f, false);
  }
  void TearDown() override {
    recorder.reset();
    StationViewTest::TearDown();
  }
  static SelectionState& Sel() { return Mission.PointerState.SelectionState; }

  // The pick ray through the pixel a world point lands on.
  static void PointAt(const D3DVECTOR& world) {
    Single viewZ;
    const D3DVECTOR at = WorldToScreen(world, Viewport, ProjectionMatrix, ViewMatrix, IdentityMatrix(), viewZ);
    PointerState& p = Mission.PointerState;
    ASSERT_TRUE(GetPickRay(RoundInt(at.x), RoundInt(at.y), 0, 0, 1024, 768, LastViewMatrix, p.PickOrigin,
                           p.PickDirection, 1.0f));
  }
  static void PointAtSlot(Integer hp) { PointAt(ObjectPosition(Station.Hardpoints[hp].Position, ObjectStation, 1, 0)); }
  static void PointAtNothing() { PointAt(D3DVECTOR{0, 0, -2}); }
  // A left click this frame, Shift held since an earlier frame or not.
  static void Click(Integer action, bool shift) {
    MouseHeldFrames[1] = 1;
    KeyHeldFrames[42] = shift ? 5 : 0;
    HandleWorldClick(action);
  }
  static std::vector<Integer> Ids() { return SelectionIds(); }
  static void OfferModuleTargeting() {
    GUIButton button;
    button.Command = 672;
    GUIButtons.Append(button);
  }
};

TEST_F(WorldClicks, TheCasesOfAClick) {
  struct Case {
    const char* name;
    std::vector<Integer> before;  // slots selected first
    Integer cursorMode;
    Integer pick;                 // a slot, -1 the ship, 0 nothing
    Integer action;
    bool shift;
    std::vector<Integer> after;   // slots selected after, or {-1} the ship alone
    Integer sound;
    Integer cursorAfter;
  };
  const Case cases[] = {
      {"nothing, select", {2, 3}, 0, 0, 0, false, {}, SoundFail, 0},
      {"nothing, pick", {2, 3}, 1, 0, 1, false, {2, 3}, SoundFail, 0},
      {"a plain click replaces", {2, 3}, 0, 4, 0, false, {4}, SoundBeep, 0},
      {"a Shift-click adds", {2, 3}, 0, 4, 0, true, {2, 3, 4}, SoundBeep, 0},
      {"a sixth Shift-click", {2, 3, 4, 5, 6}, 0, 7, 0, true, {2, 3, 4, 5, 6}, SoundFail, 0},
      {"Shift-click removes, order kept", {2, 3, 4}, 0, 3, 0, true, {2, 4}, SoundFail, 0},
      {"Shift-click on the tower", {2, 3}, 0, 1, 0, true, {2, 3}, SoundFail, 0},
      {"Shift-click on an empty slot", {2, 3}, 0, 8, 0, true, {2, 3}, SoundFail, 0},
      {"Shift-click beside the tower", {1}, 0, 2, 0, true, {1}, SoundFail, 0},
      {"a plain click on the tower", {2, 3}, 0, 1, 0, false, {1}, SoundBeep, 0},
      {"a plain click on an empty slot", {2, 3}, 0, 8, 0, false, {8}, SoundBeep, 0},
      {"the ship replaces slots", {2, 3}, 0, -1, 0, false, {-1}, SoundBeep, 0},
      {"the ship replaces slots, Shift", {2, 3}, 0, -1, 0, true, {-1}, SoundBeep, 0},
      {"a right click on a slot selects it", {2}, 0, 3, 1, false, {3}, SoundBeep, 0},
      {"a selecting click ends the pick", {2}, 1, 3, 0, false, {3}, SoundBeep, 0},
  };
  const Integer ship = AddShip(D3DVECTOR{0, 0, 4});
  for (const Case& c : cases) {
    ClearSelection(false);
    for (Integer hp : c.before) ToggleSelection(hp, 1, false);
    CursorMode = c.cursorMode;
    Mission.PointerState.ClickAction = c.cursorMode;
    if (c.pick > 0) PointAtSlot(c.pick);
    else if (c.pick < 0) PointAt(EnemyShips[ship].Position);
    else PointAtNothing();
    recorder->ids.clear();
    const Long builds = CommandBarBuilds;
    Click(c.action, c.shift);
    if (c.after == std::vector<Integer>{-1}) {
      EXPECT_EQ(Sel().SelectionKind, 4) << c.name;
      EXPECT_EQ(Ids(), std::vector<Integer>{ship}) << c.name;
    } else {
      EXPECT_EQ(Ids(), c.after) << c.name;
    }
    ASSERT_FALSE(recorder->ids.empty()) << c.name;
    EXPECT_EQ(recorder->ids.back(), c.sound) << c.name;
    EXPECT_EQ(CursorMode, c.cursorAfter) << c.name;
    if (c.pick == 0 && c.action == 1) {
      EXPECT_GT(CommandBarBuilds, builds) << c.name;
    }
  }
}

TEST_F(WorldClicks, TwoSlotsUnderThePointerGiveTheLowerIndexWhateverTheDepth) {
  // Slot 6 stands right in front of slot 3 along the ray.
  PointAtSlot(3);
  const PointerState& p = Mission.PointerState;
  Hardpoint& front = Station.Hardpoints[6];
  front.Position = VecAdd(Station.Hardpoints[3].Position, VecScale(p.PickDirection, -2));
  SetSlotFrame(front);
  Click(0, false);
  EXPECT_EQ(Ids(), std::vector<Integer>{3});
  // A slot that does not exist is not picked: the one behind it is.
  Station.Hardpoints[3].Exists = kFalse;
  Click(0, false);
  EXPECT_EQ(Ids(), std::vector<Integer>{6});
}

TEST_F(WorldClicks, ADeadShipIsNotPicked) {
  const Integer ship = AddShip(D3DVECTOR{0, 0, 4});
  EnemyShips[ship].Info.Alive = kFalse;
  PointAt(EnemyShips[ship].Position);
  Click(0, false);
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(recorder->ids.back(), SoundFail);
}

TEST_F(WorldClicks, ATargetPickWithoutModuleTargetingOrdersStationTargets) {
  const Integer a = AddShip(D3DVECTOR{-2, 0, 4}), b = AddShip(D3DVECTOR{2, 0, 4});
  CursorMode = 1;
  ToggleSelection(2, 1, false);
  PointAt(EnemyShips[a].Position);
  Click(1, false);
  PointAt(EnemyShips[b].Position);
  Click(1, false);
  EXPECT_EQ(TargetIds(Station.Targets), std::vector<Integer>{b});  // emptied first
  Click(1, true);
  EXPECT_TRUE(Station.Targets.Empty());  // Shift: toggled out
  PointAt(EnemyShips[a].Position);
  Click(1, true);
  EXPECT_EQ(TargetIds(Station.Targets), std::vector<Integer>{a});
  Click(1, false);  // already targeted, no Shift: emptied, then toggled back in
  EXPECT_EQ(TargetIds(Station.Targets), std::vector<Integer>{a});
  EXPECT_EQ(Ids(), std::vector<Integer>{2});  // the selection is left alone
  EXPECT_EQ(CursorMode, 1);
}

TEST_F(WorldClicks, ATargetPickWithModuleTargetingOrdersTheSelectedModules) {
  OfferModuleTargeting();
  const Integer a = AddShip(D3DVECTOR{-2, 0, 4}), b = AddShip(D3DVECTOR{2, 0, 4});
  ToggleSelection(2, 1, false);
  ToggleSelection(3, 1, false);
  CursorMode = 1;
  Mission.PointerState.ClickAction = 1;
  PointAt(EnemyShips[a].Position);
  Click(1, false);
  PointAt(EnemyShips[b].Position);
  Click(1, true);  // Shift: added to each list
  EXPECT_EQ(TargetIds(Station.Hardpoints[2].Targets), (std::vector<Integer>{a, b}));
  EXPECT_EQ(TargetIds(Station.Hardpoints[3].Targets), (std::vector<Integer>{a, b}));
  Click(1, false);  // emptied first, then b toggled in
  EXPECT_EQ(TargetIds(Station.Hardpoints[2].Targets), std::vector<Integer>{b});
  EXPECT_TRUE(Station.Targets.Empty());
  EXPECT_EQ(CursorMode, 1);  // turrets stay in the pick
  // A focus: that slot alone.
  Sel().SelectionFocus = 2;
  PointAt(EnemyShips[a].Position);
  Click(1, false);
  EXPECT_EQ(TargetIds(Station.Hardpoints[2].Targets), std::vector<Integer>{b});
  EXPECT_EQ(TargetIds(Station.Hardpoints[3].Targets), std::vector<Integer>{a});
  // A focus past the end takes the whole selection.
  Sel().SelectionFocus = 5;
  PointAt(EnemyShips[b].Position);
  Click(1, false);
  EXPECT_EQ(TargetIds(Station.Hardpoints[2].Targets), std::vector<Integer>{b});
  EXPECT_EQ(TargetIds(Station.Hardpoints[3].Targets), std::vector<Integer>{b});
}

TEST_F(WorldClicks, TheLabTakesOnePickAndAStaleButtonOutlivingTheSelectionIsHarmless) {
  OfferModuleTargeting();
  ApplyTech(8, 780, false, false);
  ASSERT_EQ(Station.ScienceLabHp, 8);
  const Integer a = AddShip(D3DVECTOR{0, 0, 4});
  ToggleSelection(8, 1, false);
  CursorMode = 1;
  Mission.PointerState.ClickAction = 1;
  PointAt(EnemyShips[a].Position);
  Click(1, false);
  EXPECT_EQ(TargetIds(Station.Hardpoints[8].Targets), std::vector<Integer>{a});
  EXPECT_EQ(CursorMode, 0);
  EXPECT_EQ(Mission.PointerState.ClickAction, 0);
  // The button stays while the selection is gone.
  ClearSelection(false);
  CursorMode = 1;
  Click(1, false);
  EXPECT_EQ(CursorMode, 1);
  EXPECT_TRUE(Station.Targets.Empty());
}

}  // namespace
