// The input step: hit window, strict edges, modality, window dragging, arrivals, hotkeys and the
// capture indexes across InitGUI and removals.
#include <functional>

#include "tests/gui_input/input_fixture.h"

namespace {
constexpr int kKeyA = 30, kKeyS = 31;

// Window 1 at (100, 100) 200 x 100: its frame (the rectangle the mouse hits) runs 90..310 x 90..210.
// A top-level push button lies under its left edge at (40, 120) 100 x 40.
void EdgeScene() {
  Window(1, 100, 100, 200, 100);
  MakeButton(1, 0, 40, 120, 100, 40);
}
}  // namespace

TEST_F(GUIInputTest, APointerOnTheFrameEdgeMissesTheWindowAndReachesTheControlBelow) {
  EdgeScene();
  ClickAt(90, 130);  // on the window's edge pixel, inside the top-level button
  EXPECT_EQ(ButtonEvent, 1);
  ClickAt(91, 130);  // one pixel in: the window takes the press and the release
  EXPECT_EQ(ButtonEvent, 0);
  EXPECT_TRUE(IsTrue(GUIHandled));
}

TEST_F(GUIInputTest, ControlEdgesAreOutside) {
  MakeButton(1, 0, 40, 120, 100, 40);  // x 40..140, y 120..160
  const int edges[][2] = {{40, 140}, {140, 140}, {90, 120}, {90, 160}};
  for (const auto& e : edges) {
    FrameAt(e[0], e[1]);
    EXPECT_FALSE(IsTrue(GUIButtons[1].Hover)) << e[0] << "," << e[1];
  }
  FrameAt(41, 121);
  EXPECT_TRUE(IsTrue(GUIButtons[1].Hover));
}

TEST_F(GUIInputTest, AHiddenHigherWindowIsSkipped) {
  Window(1, 100, 100, 200, 100);
  MakeButton(1, 1, 10, 10, 100, 40);  // at (110, 110) on screen
  Window(2, 100, 100, 200, 100);
  ClickAt(130, 130);
  EXPECT_EQ(ButtonEvent, 0);  // window 2 covers it
  GUIWindows[2].Visible = kFalse;
  ClickAt(130, 130);
  EXPECT_EQ(ButtonEvent, 1);
}

TEST_F(GUIInputTest, ThePressOnAnEmptyPartOfAWindowIsSwallowed) {
  Window(1, 100, 100, 200, 100);
  At(250, 180);
  left = true;
  Frame();
  EXPECT_TRUE(IsTrue(GUIHandled));
  EXPECT_EQ(GUIWindows[1].Dragging, 0);  // not draggable
  left = false;
  Frame();
  EXPECT_TRUE(IsTrue(GUIHandled));
  EXPECT_EQ(ButtonEvent + CheckBoxEvent + ListEvent + WindowEvent, 0);
  left = true;
  FrameAt(500, 500);  // a press on nothing leaves the frame to the world
  EXPECT_FALSE(IsTrue(GUIHandled));
}

TEST_F(GUIInputTest, TheModalFloorBlocksLowerWindowsTopLevelControlsAndTheirHotkeys) {
  Window(1, 100, 100, 200, 100);
  HotkeyButton(1, 1, 10, 10, kKeyA);   // window 1's button at (110, 110)
  HotkeyButton(2, 0, 600, 600, kKeyS);  // a top-level button
  Window(2, 400, 100, 200, 100);
  HotkeyButton(3, 2, 10, 10, 0);  // the modal window's own button at (410, 110)
  ModalFloor = 2;

  ClickAt(130, 130);
  EXPECT_EQ(ButtonEvent, 0);
  EXPECT_FALSE(IsTrue(GUIHandled));
  ClickAt(630, 630);
  EXPECT_EQ(ButtonEvent, 0);
  keys = {kKeyA};
  Frame();
  EXPECT_EQ(ButtonEvent, 0);
  keys = {kKeyS};
  Frame();
  EXPECT_EQ(ButtonEvent, 0);
  keys.clear();
  Frame();

  ClickAt(430, 130);
  EXPECT_EQ(ButtonEvent, 3);
  GUIButtons[3].Hotkey = kKeyA;
  keys = {kKeyA};
  Frame();
  EXPECT_EQ(ButtonEvent, 3);

  keys.clear();
  Frame();
  ModalFloor = 0;
  keys = {kKeyS};
  Frame();
  EXPECT_EQ(ButtonEvent, 2);  // with the floor gone the top-level hotkey works wherever the pointer is
}

TEST_F(GUIInputTest, AHeldHotkeyShowsThePushButtonPressedAndFiresOnce) {
  HotkeyButton(1, 0, 600, 600, kKeyA);
  keys = {kKeyA};
  for (int frame = 1; frame <= 5; ++frame) {
    Frame();
    EXPECT_EQ(ButtonEvent, frame == 1 ? 1 : 0) << frame;
    EXPECT_EQ(GUIButtons[1].State, 2) << frame;
    EXPECT_TRUE(IsTrue(GUIHandled));
  }
  EXPECT_EQ(Clicks(), 1);
  keys.clear();
  Frame();
  EXPECT_EQ(GUIButtons[1].State, 0);
  EXPECT_EQ(ButtonEvent, 0);
}

TEST_F(GUIInputTest, HotkeysByBehaviour) {
  HotkeyButton(1, 0, 600, 600, kKeyA, 2);  // repeat
  keys = {kKeyA};
  for (int frame = 1; frame <= 3; ++frame) {
    Frame();
    EXPECT_EQ(ButtonEvent, 1);
  }
  EXPECT_EQ(Clicks(), 1);
  keys.clear();
  Frame();

  GUIButtons[1].Behaviour = 3;  // toggle: each press publishes, on and off alike; holding does not
  GUIButtons[1].State = 0;
  keys = {kKeyA};
  Frame();
  EXPECT_EQ(ButtonEvent, 1);
  EXPECT_EQ(GUIButtons[1].State, 2);
  Frame();
  EXPECT_EQ(ButtonEvent, 0) << "held, not pressed again";
  keys.clear();
  Frame();
  keys = {kKeyA};
  Frame();
  EXPECT_EQ(ButtonEvent, 1) << "turned off by its key, it publishes as a click does";
  EXPECT_EQ(GUIButtons[1].State, 0);
  keys.clear();
  Frame();

  HotkeyButton(2, 0, 700, 600, kKeyS, 1, 5);  // group 5
  GUIButtons[1].Behaviour = 1;
  GUIButtons[1].Group = 5;
  GUIButtons[1].State = 2;
  sounds.clear();
  keys = {kKeyS};
  Frame();
  EXPECT_EQ(ButtonEvent, 2);
  EXPECT_EQ(GUIButtons[1].State, 0);
  keys.clear();
  Frame();
  keys = {kKeyS};
  Frame();
  EXPECT_EQ(ButtonEvent, 0);
  EXPECT_EQ(Refusals(), 1);
}

TEST_F(GUIInputTest, OnlyTheLowestButtonWithItsKeyDownFiresAndDisabledOnesRefuse) {
  HotkeyButton(1, 0, 600, 600, kKeyA, 0, 0, false);
  HotkeyButton(2, 0, 700, 600, kKeyA);
  HotkeyButton(3, 0, 800, 600, kKeyA);
  keys = {kKeyA};
  Frame();
  EXPECT_EQ(ButtonEvent, 2);
  EXPECT_EQ(Refusals(), 1);
  EXPECT_EQ(GUIButtons[3].State, 0);
}

TEST_F(GUIInputTest, AHotkeyOutsideTheKeyCodesIsNoHotkey) {
  HotkeyButton(1, 0, 600, 600, 300);
  HotkeyButton(2, 0, 700, 600, -5);
  HotkeyButton(3, 0, 800, 600, 0);
  keys = {kKeyA, 1, 211};
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(ButtonEvent, 0);
    EXPECT_FALSE(IsTrue(GUIHandled));
  }
}

TEST_F(GUIInputTest, NoHotkeyFiresWhileATextBoxHasTheFocus) {
  HotkeyButton(1, 0, 600, 600, 1);  // Escape, which types nothing
  MakeTextBox(1, 0, 1, 20, "", true);
  ClickAt(20, 20);
  ASSERT_EQ(FocusTextBoxIndex, 1);
  keys = {kKeyA};
  Frame();
  EXPECT_EQ(ButtonEvent, 0);
  EXPECT_EQ(GUIButtons[1].State, 0);
}

TEST_F(GUIInputTest, ADraggedWindowKeepsItsGrabOffset) {
  Window(1, 100, 100, 200, 100, true);
  At(110, 150);  // 10 pixels right of X, 50 below Y
  left = true;
  Frame();
  ASSERT_EQ(GUIWindows[1].Dragging, -1);
  FrameAt(400, 300);
  const GUIWindow& w = GUIWindows[1];
  EXPECT_EQ(w.X, 390);
  EXPECT_EQ(w.Y, 250);
  EXPECT_EQ(w.Right, 590);
  EXPECT_EQ(w.Bottom, 350);
  EXPECT_EQ(w.OuterX1, 380);
  EXPECT_EQ(w.OuterY2, 360);
  EXPECT_EQ(w.Width, 200);
  left = false;
  Frame();
  EXPECT_EQ(GUIWindows[1].Dragging, 0);

  // Only the right button held: a window still being dragged follows it.
  GUIWindows[1].Dragging = -1;
  right = true;
  FrameAt(200, 200);
  EXPECT_EQ(GUIWindows[1].X, 190);
  EXPECT_EQ(GUIWindows[1].Y, 150);
}

TEST_F(GUIInputTest, AReleaseOverAnotherWindowDoesNotEndTheDrag) {
  Window(1, 100, 100, 200, 100, true);
  Window(2, 600, 100, 200, 100);
  At(110, 150);
  left = true;
  Frame();
  FrameAt(650, 150);  // window 1 follows, under window 2
  ASSERT_EQ(GUIWindows[1].X, 640);
  left = false;
  Frame();  // the release lands on window 2, the hit window
  EXPECT_EQ(GUIWindows[1].Dragging, -1);
  right = true;
  FrameAt(300, 300);
  EXPECT_EQ(GUIWindows[1].X, 290);  // jumps back under the pointer with its grab offset
  EXPECT_EQ(GUIWindows[1].Y, 250);
}

TEST_F(GUIInputTest, ArrivalsArePublishedOncePerFrameInIndexOrder) {
  Window(1, 100, 100, 50, 50, false, 70);
  Window(2, 300, 100, 50, 50, false, 80);
  Frame();
  EXPECT_EQ(WindowEvent, 70);
  EXPECT_TRUE(IsTrue(GUIHandled));
  Frame();
  EXPECT_EQ(WindowEvent, 80);
  Frame();
  EXPECT_EQ(WindowEvent, 0);
  EXPECT_EQ(GUIWindows[1].ArrivalCommand, 0);

  Window(3, 500, 100, 50, 50, false, 90);
  GUIWindows[3].SlideX = 0.5f;  // still sliding
  Frame();
  EXPECT_EQ(WindowEvent, 0);
  GUIWindows[3].SlideX = 0;
  Frame();
  EXPECT_EQ(WindowEvent, 90);
}

TEST_F(GUIInputTest, OnTheFadeFrameArrivalsAndCapturesRunAndNothingElse) {
  MakeButton(1, 0, 40, 120, 100, 40);
  Single value = 0;
  MakeSlider(1, 0, 0, 100, value, 0);  // at (10, 10) 200 x 20
  At(110, 20);
  left = true;
  Frame();
  ASSERT_EQ(DragSliderIndex, 1);

  Window(1, 600, 600, 50, 50, false, 70);
  Gamma.FadeFinished = kTrue;
  FrameAt(160, 20);
  EXPECT_EQ(WindowEvent, 70);
  EXPECT_GT(GUISliders[1].Value, 50);  // the drag still follows the pointer
  left = false;
  Frame();
  EXPECT_EQ(SliderEvent, 1);  // a capture's event shares the frame with the fade
  ClickAt(60, 130);
  EXPECT_EQ(ButtonEvent, 0);
  Gamma.FadeFinished = kFalse;
  ClickAt(60, 130);
  EXPECT_EQ(ButtonEvent, 1);
}

TEST_F(GUIInputTest, InitGUIEndsEveryCapture) {
  MakeComboBox(1, 0);
  Single value = 0;
  MakeSlider(2, 0, 0, 10, value);
  MakeList(3, 0);
  MakeTextBox(4, 0);
  OpenComboIndex = DragSliderIndex = DragListIndex = FocusTextBoxIndex = 1;
  ManipulatorDragMode = 2;
  InitGUI();
  EXPECT_EQ(OpenComboIndex, 0);
  EXPECT_EQ(DragSliderIndex, 0);
  EXPECT_EQ(DragListIndex, 0);
  EXPECT_EQ(FocusTextBoxIndex, 0);
  EXPECT_EQ(ManipulatorDragMode, 0);
}

TEST_F(GUIInputTest, RemovingACapturedElementEndsTheCaptureAndAMovedOneKeepsIt) {
  MakeTextBox(1, 0);
  MakeTextBox(2, 0);
  MakeTextBox(3, 0);
  FocusTextBoxIndex = 2;
  RemoveTextBox(2);
  EXPECT_EQ(FocusTextBoxIndex, 0);
  FocusTextBoxIndex = 2;  // box 3, now at index 2
  RemoveTextBox(1);       // box 3 moves into index 1
  EXPECT_EQ(FocusTextBoxIndex, 1);
  EXPECT_EQ(GUITextBoxes[FocusTextBoxIndex].ID, 3);

  Window(1, 100, 100, 200, 100);
  MakeList(5, 1);
  MakeList(6, 0);
  DragListIndex = 2;  // list 6
  CloseWindow(1);  // removes list 5; list 6 moves into index 1
  EXPECT_EQ(DragListIndex, 1);
  EXPECT_EQ(GUILists[1].ID, 6);
  RemoveList(6);
  EXPECT_EQ(DragListIndex, 0);

  MakeComboBox(7, 0);
  OpenComboIndex = 1;
  RemoveComboBox(7);
  EXPECT_EQ(OpenComboIndex, 0);
  Single value = 0;
  MakeSlider(8, 0, 0, 10, value);
  DragSliderIndex = 1;
  RemoveSlider(0);
  EXPECT_EQ(DragSliderIndex, 0);
}

// The screens rebuild their pages every frame: a control rebuilt under a capture is a new control
// and must not inherit the old one's edit, drop-down or drag.
TEST_F(GUIInputTest, RebuildingACapturedControlEndsItsCapture) {
  constexpr int kEscapeKey = 1;
  Single value = 30;
  auto comboWithItems = [] {
    MakeComboBox(1, 0);  // (10, 10) 150 x 24, dropping down
    for (Integer k = 1; k <= 3; ++k) AddComboItem(1, k, StyleNone, 0, 0, "Row", 0, 0, 0, 10, 0, Double{0}, false);
  };
  auto listWithItems = [] {
    MakeList(1, 0);  // (10, 10) 200 wide, 5 rows of 20; the thumb's zone starts at x 188
    FillList(1, 20);
  };
  struct Case {
    const char* kind;
    Integer* capture;
    std::function<void()> build;    // the same call builds the control and rebuilds it
    std::function<void()> start;    // takes the capture with the pointer (button left down)
    std::function<void()> proceed;  // what the capture would have reacted to
    std::function<void()> check;
  } cases[] = {
      {"focused text box", &FocusTextBoxIndex, [] { MakeTextBox(1, 0, 3, 20, "Draft"); },
       [&] { ClickAt(20, 20); },
       [&] { Tap(kEscapeKey); },  // cancelling an edit the box no longer has restores nothing
       [] {
         EXPECT_EQ(GUITextBoxes[1].Lines[1], "Draft");
         EXPECT_EQ(GUITextBoxes[1].State, 0);
       }},
      {"open combo box", &OpenComboIndex, comboWithItems,
       [&] {
         At(50, 20);
         left = true;
         Frame();
       },
       [&] {
         left = false;
         Frame();
       },
       [] {
         EXPECT_EQ(ComboBoxEvent, 0);
         EXPECT_EQ(GUIComboBoxes[1].SelectedItem, 0);
       }},
      {"dragged slider", &DragSliderIndex, [&] { MakeSlider(1, 0, 0, 100, value, 10); },
       [&] {
         At(150, 15);
         left = true;
         Frame();
       },
       [&] {
         FrameAt(200, 40);
         left = false;
         Frame();
       },
       [&] {
         EXPECT_EQ(SliderEvent, 0);
         EXPECT_EQ(GUISliders[1].Value, 30);
         EXPECT_EQ(GUISliders[1].State, 0);
       }},
      {"dragged list thumb", &DragListIndex, listWithItems,
       [&] {
         At(196, 20);
         left = true;
         Frame();
       },
       [&] { FrameAt(196, 60); },
       [] {
         EXPECT_EQ(GUILists[1].ScrollPos, 1);
         EXPECT_EQ(GUILists[1].ScrollBarState, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    InitGUI();
    left = false;
    c.build();
    c.start();
    ASSERT_EQ(*c.capture, 1);
    c.build();
    EXPECT_EQ(*c.capture, 0);
    c.proceed();
    EXPECT_EQ(*c.capture, 0);
    c.check();
    left = false;
    Frame();
  }
}

TEST_F(GUIInputTest, ACaptureIndexNamingNoElementIsDroppedUntouched) {
  MakeButton(1, 0, 40, 120, 100, 40);
  OpenComboIndex = 3;
  DragSliderIndex = 4;
  DragListIndex = -2;
  FocusTextBoxIndex = 9;
  ClickAt(60, 130);
  EXPECT_EQ(OpenComboIndex, 0);
  EXPECT_EQ(DragSliderIndex, 0);
  EXPECT_EQ(DragListIndex, 0);
  EXPECT_EQ(FocusTextBoxIndex, 0);
  EXPECT_EQ(ButtonEvent, 1);  // the frame was not taken by a capture that no longer exists
}
