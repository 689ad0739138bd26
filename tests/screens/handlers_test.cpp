// The settings change handlers, driven by real input frames: check boxes and option buttons
// clicked, drop-down rows chosen, sliders pressed, dragged and released.
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
// Tests go through InputFrame, one call being one frame with a pointer position and a button
// state, so finding the control, dragging and the change handler all take part. Controls are
// looked up by id at each use. What was painted or played is read from the recorders, which a test
// clears just before the frame it wants to examine.
class HandlersTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // AFailedRestartQuits can see the game quit only if this starts as true. FrameMs starts at 50
    // so that a restarted timer, which leaves kMinFrameMs, can be noticed.
    GameRunning = true;
    FrameMs = 50;
    GammaSupported = kTrue;
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  }

  // The pointer's x on slider id's track for value v.
  static int SliderX(Integer id, Single v) {
    const GUISlider& s = GUISliders[FindSliderIndex(id)];
    // The knob's centre runs from half a knob inside the left end to half a knob inside the right
    // end: v = Min gives KnobWidth / 2, v = Max gives Width - KnobWidth / 2. Max must differ from
    // Min.
    const double f = (double{v} - s.Min) / (double{s.Max} - s.Min);
    return ControlPoint(s, 0, 0).x + static_cast<int>(RoundLong(s.KnobWidth * 0.5 + (s.Width - s.KnobWidth) * f));
  }
  static int SliderY(Integer id) { return ControlCentre(GUISliders[FindSliderIndex(id)]).y; }

  // Puts the button down on the control's centre, which makes it the dragged slider. An ASSERT in
  // a helper leaves only the helper, so after a failure here the test itself goes on.
  void PressSlider(Integer id) {
    const ScreenPoint p = ControlCentre(GUISliders[FindSliderIndex(id)]);
    InputFrame(p.x, p.y, true);
    ASSERT_EQ(DragSliderIndex, FindSliderIndex(id));
  }
  // Needs a preceding PressSlider: the button stays down from frame to frame, and only the pointer
  // moves.
  void HoldSliderAt(Integer id, Single v) { InputFrame(SliderX(id, v), SliderY(id), true); }
  // The last frame of a drag. It carries a position too, so a test can release at a value that was
  // never held. DragSliderIndex 0 means that no slider is being dragged.
  void ReleaseSliderAt(Integer id, Single v) {
    InputFrame(SliderX(id, v), SliderY(id), false);
    ASSERT_EQ(DragSliderIndex, 0);
  }
  // Press, one frame at each value, release at the last.
  void DragSlider(Integer id, const std::vector<Single>& values) {
    PressSlider(id);
    for (Single v : values) HoldSliderAt(id, v);
    // Uses the last value again, so `values` must not be empty.
    ReleaseSliderAt(id, values.back());
  }

  // Serves each control type that ControlCentre accepts; ClickAt does the pressing and releasing.
  template <typename T>
  void Click(const T& control) {
    const ScreenPoint p = ControlCentre(control);
    ClickAt(p.x, p.y);
  }
  void ClickCheckBox(Integer id) { Click(GUICheckBoxes[FindCheckBoxIndex(id)]); }
  void ClickOption(Integer id) { Click(GUIOptionButtons[FindOptionButtonIndex(id)]); }

  // Opens drop-down id and chooses its row n.
  void ChooseRow(Integer id, int n) {
    const GUIComboBox& c = GUIComboBoxes[FindComboBoxIndex(id)];
    const ScreenPoint box = ControlCentre(c);
    // The open list lies below the box in rows of the box's height, row 1 directly under it. With
    // a height of 20, row 3 has its middle 70 below the top of the box.
    const int rowY = ControlPoint(c, 0, 0).y + c.Height * n + c.Height / 2;
    // Three frames: the press opens the list, the second moves to the row with the button held,
    // and the release chooses it. Both positions are worked out beforehand, as the handler may
    // rebuild the page.
    InputFrame(box.x, box.y, true);
    InputFrame(box.x, rowY, true);
    InputFrame(box.x, rowY, false);
  }

  // Matches a whole text among those recorded since the last clearing. Without a ClearRecords
  // before the action, an earlier painting would satisfy it.
  bool PageShows(const std::string& text) const {
    for (const Draw2DCall& c : Texts(3))
      if (c.text == text) return true;
    return false;
  }

  // The frame timer restarted by the frame: its last reading is the clock's now.
  void ExpectTimerRestarted() {
    EXPECT_EQ(TimerLast, static_cast<int64_t>(TestClockNow));
    EXPECT_EQ(FrameMs, kMinFrameMs);
  }
  // Sets the last reading to 0 and the clock to a later time, so the two can agree again only if
  // the code under test restarts the timer.
  void MoveTheClock() {
    TestClockNow += 777777;
    TimerLast = 0;
  }

  // A window 900 holding the given controls of the other screens.
  static void TestWindow() {
    // An empty window in place of a real screen, so a test creates just the controls whose
    // handlers it needs and no page painting interferes.
    ResetScreen(false);
    CreateWindow(4, 900, 100, 100, 700, 500, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
  }
};
}  // namespace

TEST_F(HandlersTest, TheOptionsCheckBoxesSwitchTheirSettings) {
  StartDisplay();
  // The four settings start from mixed values, two on and two off in effect, so a handler that
  // merely set its flag instead of switching it would fail.
  FlipMode = 1;
  DitherEnable = false;
  ShowTracks = true;
  ShowDamage = false;
  ShowOptionsMenu();

  ClickCheckBox(201);
  EXPECT_EQ(FlipMode, 8);
  // Leaves only the states set by the following FlipDisplay. The loop assigns instead of
  // accumulating, so the last PresentInterval decides.
  calls3D.clear();
  FlipDisplay();
  bool noSync = false;
  for (const Draw3DCall& c : calls3D)
    if (c.kind == Draw3DCall::State && c.which == RenderStateId::PresentInterval) noSync = c.value == 0;
  EXPECT_TRUE(noSync) << "the next present no longer waits";
  ClickCheckBox(201);
  EXPECT_EQ(FlipMode, 1);

  ClickCheckBox(202);
  EXPECT_TRUE(DitherEnable);
  EXPECT_TRUE(RenderState.Dither) << "applied to the device at once";
  ClickCheckBox(202);
  EXPECT_FALSE(DitherEnable);
  EXPECT_FALSE(RenderState.Dither);

  ClickCheckBox(203);
  EXPECT_FALSE(ShowTracks);
  ClickCheckBox(205);
  EXPECT_TRUE(ShowDamage);
}

TEST_F(HandlersTest, TheCameraModeOnTheOptionsScreenSetsTheFlagAndRepaints) {
  TacticalMode = false;
  // On the options screen the handler may change the flag only, so the pitch control and the
  // number of saved views must come out as they went in.
  Camera.PitchControl = kTrue;
  ShowOptionsMenu();
  const size_t views = SavedViews.size();
  ClearRecords();
  ClickCheckBox(204);
  EXPECT_TRUE(TacticalMode);
  EXPECT_TRUE(PageShows("Camera Mode: Tactical"));
  EXPECT_TRUE(IsTrue(Camera.PitchControl));
  EXPECT_EQ(SavedViews.size(), views);
  ClearRecords();
  ClickCheckBox(204);
  EXPECT_FALSE(TacticalMode);
  EXPECT_TRUE(PageShows("Camera Mode: Free"));
}

// In a mission the battle view tilts to 40 degrees and the backdrop view to 10, and the mouse no
// longer tilts; switched off, the mouse tilts again and the views stay.
TEST_F(HandlersTest, TheCameraModeInAMissionTiltsTheSavedViews) {
  TacticalMode = false;
  // Saved into views 1 and 2 with direction 70 and distance 30.
  SetCameraView(D3DVECTOR{}, D3DVECTOR{25, 70, 0}, D3DVECTOR{}, 30, 0, kFalse);
  SaveView(1);
  SaveView(2);
  // The live camera is then turned elsewhere, to direction 10 and distance 12. If the handler
  // built the tilted views from the live camera, these numbers would show up below instead of 70
  // and 30.
  SetCameraView(D3DVECTOR{}, D3DVECTOR{5, 10, 0}, D3DVECTOR{}, 12, 0, kFalse);
  Camera.PitchControl = kTrue;
  TestWindow();
  // Stands for being in a mission; with the options screen open the same box leaves the views
  // alone.
  Screen = 6;
  CreateMenuCheckBox(204, 900, 20, 20, false);
  ClickCheckBox(204);
  EXPECT_TRUE(TacticalMode);
  // Guards the reads of entries 1 and 2.
  ASSERT_GE(SavedViews.size(), 3u);
  EXPECT_EQ(SavedViews[2].Angles.x, 40);
  EXPECT_EQ(SavedViews[2].Angles.y, 70) << "view 2's direction";
  EXPECT_EQ(SavedViews[2].Distance, 30);
  EXPECT_EQ(SavedViews[1].Angles.x, 10);
  EXPECT_EQ(SavedViews[1].Angles.y, 70);
  EXPECT_FALSE(IsTrue(Camera.PitchControl));

  ClickCheckBox(204);
  EXPECT_FALSE(TacticalMode);
  EXPECT_TRUE(IsTrue(Camera.PitchControl));
  EXPECT_EQ(SavedViews[2].Angles.x, 40);
  EXPECT_EQ(SavedViews[1].Angles.x, 10);
}

TEST_F(HandlersTest, TheAutomaticDischargeBoxSwitchesTheThresholdSlider) {
  TestWindow();
  Single threshold = 10;
  // Slider and check box share the id 600 without conflict, since each kind of control is looked
  // up in its own list. The box starts checked, so the first click turns the automatic discharge
  // off and disables the slider (State -1).
  CreateBarSlider(600, 900, 20, 100, 200, 50, 0, 20, threshold, 1, true);
  CreateMenuCheckBox(600, 900, 20, 20, true);
  ClickCheckBox(600);
  EXPECT_TRUE(IsTrue(Station.ManualDischarge));
  EXPECT_EQ(GUISliders[FindSliderIndex(600)].State, -1);
  ClickCheckBox(600);
  EXPECT_FALSE(IsTrue(Station.ManualDischarge));
  EXPECT_EQ(GUISliders[FindSliderIndex(600)].State, 0);
}

TEST_F(HandlersTest, ARefusedColourDepthFallsBackTo16BitsWithTheNotice) {
  StartDisplay();
  // The test display turns both depths down, so each option takes the same way back to 16 bits.
  GraphicsFaults.refusedDepths = {24, 32};
  for (Integer depth : {224, 232}) {
    // Set again for each round, and the menu rebuilt, so the 16 bit option is the marked one and
    // no notice is left from the round before.
    BPP = 16;
    ShowOptionsMenu();
    MoveTheClock();
    ClearRecords();
    ClickOption(depth);
    EXPECT_EQ(BPP, 16) << depth;
    // State 2 is the marked option and 0 an unmarked one: the clicked button must lose the mark
    // and the 16 bit button regain it, or the screen would disagree with BPP.
    EXPECT_EQ(GUIOptionButtons[FindOptionButtonIndex(depth)].State, 0) << depth;
    EXPECT_EQ(GUIOptionButtons[FindOptionButtonIndex(216)].State, 2) << depth;
    const Integer notice = FindWindowIndex(20);
    // Index 0 means "no such window", and the next lines index GUIWindows with it.
    ASSERT_NE(notice, 0) << depth;
    EXPECT_EQ(GUIWindows[notice].X, 342);
    EXPECT_EQ(GUIWindows[notice].Y, 329);
    EXPECT_EQ(GUITextPanels[GUITextPanels.Upper()].RecordNo, 1);
    EXPECT_EQ(GUIButtons[FindButtonIndex(25)].Command, 50);
    EXPECT_TRUE(PageShows("OPTIONS MENU")) << "the page was painted again on the new display";
    ExpectTimerRestarted();
  }
}

TEST_F(HandlersTest, AnAcceptedDepthRestartsTheDisplayWithoutANotice) {
  StartDisplay();
  BPP = 16;
  ShowOptionsMenu();
  MoveTheClock();
  ClearRecords();
  ClickOption(232);
  EXPECT_EQ(BPP, 32);
  EXPECT_EQ(FindWindowIndex(20), 0);
  EXPECT_EQ(GUIOptionButtons[FindOptionButtonIndex(232)].State, 2);
  EXPECT_TRUE(PageShows("OPTIONS MENU")) << "windows restored";
  ExpectTimerRestarted();

  // 16 bits cannot be refused: no check, no notice.
  ClickOption(216);
  EXPECT_EQ(BPP, 16);
  EXPECT_EQ(FindWindowIndex(20), 0);
}

// The graphics cannot come back: the game quits, as after a lost display.
TEST_F(HandlersTest, AFailedRestartQuits) {
  StartDisplay();
  BPP = 16;
  ShowOptionsMenu();
  // Set only after StartDisplay has succeeded, so the failure meets the restart caused by the
  // click and not the first start.
  GraphicsFaults.failingStep = "creating the 3D device...";
  GraphicsFaults.failingError = DisplayError(0xFFFF);
  ClickOption(232);
  EXPECT_FALSE(GameRunning);
  // Exactly one box: the failure must not be reported a second time on the way to quitting.
  EXPECT_EQ(boxes.boxes.size(), 1u) << "the restart reported its failure";
  RenderFrame();  // the rest of the frame draws nothing on the missing display
}

TEST_F(HandlersTest, TheDropDownsSetBufferingWithARestartAndFiltering) {
  StartDisplay();
  Buffers = 2;
  FilterMode = 2;
  ShowOptionsMenu();
  MoveTheClock();
  ClearRecords();
  ChooseRow(201, 3);
  EXPECT_EQ(Buffers, 3);
  EXPECT_TRUE(PageShows("OPTIONS MENU")) << "restored after the restart";
  ExpectTimerRestarted();

  MoveTheClock();
  ClearRecords();
  ChooseRow(202, 1);
  EXPECT_EQ(FilterMode, 1);
  EXPECT_FALSE(PageShows("OPTIONS MENU")) << "no restart";
  // Still the 0 left by MoveTheClock: filtering changes without touching the display or the timer,
  // unlike buffering above.
  EXPECT_EQ(TimerLast, 0);
}

// Every frame of a drag changes the setting and repaints the page; the release once more.
TEST_F(HandlersTest, TheVolumeAndCursorSlidersActOnEveryDragFrame) {
  MCIVolume = 80;
  SFXVolume = 80;
  MouseSpeed = 1;
  ShowOptionsMenu();

  PressSlider(202);
  for (Integer v : {70, 55, 40}) {
    // Cleared inside the loop, so the single music call and the repainted percentage belong to
    // this frame alone.
    ClearRecords();
    HoldSliderAt(202, v);
    EXPECT_EQ(MCIVolume, v);
    ASSERT_EQ(music.size(), 1u) << v;
    EXPECT_EQ(music[0].kind, MusicCall::Volume);
    EXPECT_EQ(music[0].volume, v);
    EXPECT_TRUE(PageShows(std::to_string(v) + "%")) << v;
  }
  ClearRecords();
  // 35 was never held during the drag, so the release frame must apply the value itself.
  ReleaseSliderAt(202, 35);
  EXPECT_EQ(MCIVolume, 35);
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].volume, 35);
  EXPECT_TRUE(PageShows("35%"));

  PressSlider(203);
  HoldSliderAt(203, 30);
  EXPECT_EQ(SFXVolume, 30);
  // The setting is kept in percent, the master level as a fraction: 30 gives 0.3.
  EXPECT_EQ(SoundMasterLevel, 0.3f);
  ClearRecords();
  ReleaseSliderAt(203, 60);
  EXPECT_EQ(SFXVolume, 60);
  EXPECT_EQ(SoundMasterLevel, 0.6f);
  EXPECT_TRUE(PageShows("60%"));

  PressSlider(201);
  HoldSliderAt(201, 1.75f);
  EXPECT_EQ(MouseSpeed, 1.75f);
  ClearRecords();
  ReleaseSliderAt(201, 0.5f);
  EXPECT_EQ(MouseSpeed, 0.5f);
  EXPECT_TRUE(PageShows("0.50x"));
}

// Dragged, the brightness shows its ramp at once; released, it becomes the levels that later
// fades keep, without a ramp of its own.
TEST_F(HandlersTest, TheBrightnessRampFollowsTheDragAndTheReleaseKeepsIt) {
  GammaRed = GammaGreen = GammaBlue = 0;
  // A half-finished fade. The ramp shown while dragging must ignore it, and the release must leave
  // it at 0.75.
  Gamma.Current.Brightness = 0.75f;
  ShowOptionsMenu();
  PressSlider(204);
  HoldSliderAt(204, 20);
  EXPECT_EQ(GammaRed, 0.2f);
  EXPECT_EQ(GammaGreen, 0.2f);
  EXPECT_EQ(GammaBlue, 0.2f);
  // Entry i = clamp(0.2 x 65536 + 256 i) x 1.0: brightness 1 whatever the fade says.
  EXPECT_EQ(Gamma.Ramp.Red[0], 13107);
  // 0.2 x 65536 is 13107.2, cut to 13107; entry 100 adds 100 x 256 = 25600, giving 38707. Entry
  // 255 would reach 78387 and is held at 65535.
  EXPECT_EQ(Gamma.Ramp.Blue[100], 13107 + 25600);
  EXPECT_EQ(Gamma.Ramp.Green[255], 65535);
  EXPECT_EQ(Gamma.Current.Red, 0) << "the levels wait for the release";

  // Zeroed so that a ramp computed on release would be noticed: at -0.3, entry 200 would be 51200
  // - 19660.8, about 31539, not 0.
  Gamma.Ramp = DDGAMMARAMP{};
  ClearRecords();
  ReleaseSliderAt(204, -30);
  const Single g = -0.3f;
  EXPECT_EQ(GammaRed, g);
  EXPECT_EQ(GammaBlue, g);
  EXPECT_EQ(Gamma.Ramp.Red[200], 0) << "the release applies no ramp";
  // Both ends of a fade take the new colours. If only one did, a later fade would start from or
  // return to the old correction.
  for (const GammaLevels& levels : {Gamma.Current, Gamma.Target}) {
    EXPECT_EQ(levels.Red, g);
    EXPECT_EQ(levels.Green, g);
    EXPECT_EQ(levels.Blue, g);
    EXPECT_EQ(levels.Brightness, 0.75f);
  }
  EXPECT_TRUE(PageShows("Gamma Correction: -30"));
}

TEST_F(HandlersTest, TheDetailSlidersReleasedAtZeroStoreOne) {
  EffectsDetail = 3;
  TerrainDetail = 3;
  ShowOptionsMenu();
  for (Integer id : {205, 206}) {
    ClearRecords();
    // The slider itself reaches 0, but handler and control must both settle on 1, the lowest
    // detail. The 2 on the way shows that a valid value is passed on unchanged.
    DragSlider(id, {2, 0});
    EXPECT_EQ(GUISliders[FindSliderIndex(id)].Value, 1) << id;
    EXPECT_TRUE(PageShows(" Low"));
  }
  EXPECT_EQ(EffectsDetail, 1);
  EXPECT_EQ(TerrainDetail, 1);
  DragSlider(205, {2});
  EXPECT_EQ(EffectsDetail, 2);
}

TEST_F(HandlersTest, TheDifficultySliderOnlyRepaintsItsPage) {
  ShowMissionSelect(false);
  // Differs from the values dragged to, so a handler that stored the difficulty at once would be
  // caught; the slider alone holds the choice here.
  Mission.Difficulty = 1;
  const Integer tutorial = Tutorial;
  PressSlider(300);
  ClearRecords();
  HoldSliderAt(300, 3);
  EXPECT_TRUE(PageShows("Hard (Score x1.5)"));
  ClearRecords();
  ReleaseSliderAt(300, 4);
  EXPECT_TRUE(PageShows("Very Hard (Score x2.0)"));
  EXPECT_EQ(GUISliders[FindSliderIndex(300)].Value, 4);
  EXPECT_EQ(Mission.Difficulty, 1);
  EXPECT_EQ(Tutorial, tutorial);
}

// The rows of the intelligence database and the device settings popup.
TEST_F(HandlersTest, TheIntelligenceAndDeviceSliders) {
  TestWindow();
  Single level = 1, waves = 50, emp = 10, tesseract = 0.5f;
  CreateBarSlider(500, 900, 20, 20, 200, 50, 1, 50, level, 1, true);
  CreateBarSlider(510, 900, 20, 80, 200, 50, 1, 50, waves, 1, true);
  CreateBarSlider(690, 900, 20, 140, 200, 50, 0, 20, emp, 1, true);
  CreateBarSlider(693, 900, 20, 200, 200, 50, 0, 1, tesseract, 0.05f, true);

  PressSlider(500);
  HoldSliderAt(500, 17);
  EXPECT_EQ(IntelLevel, 17);
  ReleaseSliderAt(500, 23);
  EXPECT_EQ(IntelLevel, 23);

  // The wave filter rebuilds the record list on every frame of its drag: each rebuild selects the
  // first design again, so a row picked meanwhile does not stay.
  CreateList(500, 500, 900, 300, 300, 180, StyleListRowDisabled, StyleListRowNormal, StyleListRowHover,
             StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal, StyleListFirstHover,
             StyleListRowSelected, StyleListLastDisabled, StyleListLastNormal, StyleListLastHover,
             StyleListLastSelected, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover, StyleOptionSelected,
             StyleOptionMarkOn, GeomGUIBasic, 16, 20, 21, 20, 20, true, true, true);
  // Race 1 with class 1 gives the heading "TERRAN FIGHTERS", which proves that the rebuild filled
  // the list that was created empty.
  IntelRace = IntelClass = 1;
  const Integer records = FindListIndex(500);
  PressSlider(510);
  for (Single wave : {30.0f, 20.0f}) {
    // Imitates a pick made between two frames. Row 1 is the heading, so the rebuild returns the
    // selection to row 2.
    GUILists[records].SelectedItem = 3;
    HoldSliderAt(510, wave);
    EXPECT_EQ(GUILists[records].Items[1].Text, "TERRAN FIGHTERS") << wave;
    EXPECT_EQ(GUILists[records].SelectedItem, 2) << wave;
  }
  GUILists[records].SelectedItem = 3;
  ReleaseSliderAt(510, 20);
  EXPECT_EQ(GUILists[records].SelectedItem, 2);

  // The EMP threshold has a lower limit of 1 and the tesseract threshold one of 0.1. Dragging to 0
  // must put the limit into the slider as well as the station.
  DragSlider(690, {5, 0});
  EXPECT_EQ(GUISliders[FindSliderIndex(690)].Value, 1);
  EXPECT_EQ(Station.EmpTargetThreshold, 1);
  DragSlider(690, {12});
  EXPECT_EQ(Station.EmpTargetThreshold, 12);

  DragSlider(693, {0.5f, 0});
  EXPECT_EQ(GUISliders[FindSliderIndex(693)].Value, 0.1f);
  EXPECT_EQ(Station.TesseractHullThreshold, 0.1f);
}

// A click on the header row picks the first record below it.
TEST_F(HandlersTest, TheRecordListSkipsItsHeader) {
  TestWindow();
  Single level = 9;
  // The slider stands at 9, and IntelLevel has to be 9 once a record is picked.
  CreateBarSlider(500, 900, 300, 20, 200, 50, 1, 50, level, 1, true);
  CreateList(500, 500, 900, 20, 20, 180, StyleListRowDisabled, StyleListRowNormal, StyleListRowHover,
             StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal, StyleListFirstHover,
             StyleListRowSelected, StyleListLastDisabled, StyleListLastNormal, StyleListLastHover,
             StyleListLastSelected, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover, StyleOptionSelected,
             StyleOptionMarkOn, GeomGUIBasic, 16, 20, 21, 20, 20, true, true, true);
  const Integer list = FindListIndex(500);
  // A heading carries the value 0 and the data 0; the records carry their design number and the
  // data 1.
  AddListItem(list, 0, StyleNone, 0, 0, "TERRAN FIGHTERS", 0, 0, 0, 8, 0xFFFFFF, GUIItemData{Double(0)}, false);
  AddListItem(list, 12, StyleNone, 0, 0, "Hawk ", 0, 0, 0, 8, 0xFFFFFF, GUIItemData{Double(1)}, false);
  AddListItem(list, 15, StyleNone, 0, 0, "Kite ", 0, 0, 0, 8, 0xFFFFFF, GUIItemData{Double(1)}, false);
  auto clickRow = [&](int row) {
    // The middle of a row 16 high: row 3 lies at 16 x 2 + 8 = 40 below the top of the list.
    const ScreenPoint p = ControlPoint(GUILists[list], 20, 16 * (row - 1) + 8);
    ClickAt(p.x, p.y);
  };
  clickRow(3);
  EXPECT_EQ(IntelRecord, 15);
  EXPECT_EQ(IntelLevel, 9);
  // Record 15 is current at this point, so reading 12 afterwards shows that the click on the
  // heading really picked the row below it.
  clickRow(1);
  EXPECT_EQ(GUILists[list].SelectedItem, 2);
  EXPECT_EQ(IntelRecord, 12);
}

TEST_F(HandlersTest, AnUnknownCommandDoesNothing) {
  TestWindow();
  Single value = 3;
  // Each control has the id 77 and the command 999, which none of the handlers knows. Dragging and
  // clicking still work on the controls; only the settings and the page must stay untouched.
  CreateSlider(77, 999, 900, 20, 20, 200, 50, StyleSliderDisabled, StyleSliderNormal, StyleSliderHover,
               StyleSliderHover, StyleSliderFill, SliderColourLow, SliderColourHigh, StyleNone, StyleNone, StyleNone,
               StyleNone, StyleNone, 0, 0, 10, value, 1, 5, 5, true);
  CreateCheckBox(77, 999, 900, 20, 100, 16, 16, StyleCheckBoxDisabled, StyleCheckBoxNormal, StyleCheckBoxHover,
                 StyleCheckBoxNormal, StyleCheckMarkOff, StyleCheckMarkOn, 0, 0, "", false, true);
  CreateOptionButton(77, 999, 900, 20, 150, 20, 20, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
                     StyleOptionSelected, StyleOptionMarkOff, StyleOptionMarkOn, 20, 20, "", 1, false, true);
  const Single speed = MouseSpeed;
  const Integer volume = MCIVolume, flip = FlipMode;
  const Long bpp = BPP;
  ClearRecords();
  DragSlider(77, {8});
  Click(GUICheckBoxes[FindCheckBoxIndex(77)]);
  Click(GUIOptionButtons[FindOptionButtonIndex(77)]);
  EXPECT_EQ(MouseSpeed, speed);
  EXPECT_EQ(MCIVolume, volume);
  EXPECT_EQ(FlipMode, flip);
  EXPECT_EQ(BPP, bpp);
  EXPECT_TRUE(music.empty());
  EXPECT_TRUE(calls2D.empty()) << "no page repainted";
}
