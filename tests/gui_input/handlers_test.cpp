// The control handlers: buttons by behaviour, check boxes, option buttons, combo boxes, sliders
// and lists, with the scripted pointer.
#include "tests/gui_input/input_fixture.h"

namespace {
// A top-level button at (40, 120), 100 x 40.
void Button(Integer id, Integer behaviour, Integer group = 0, bool enabled = true, Integer parent = 0,
            Integer x = 40, Integer y = 120) {
  MakeButton(id, parent, x, y, 100, 40, "", behaviour, 1, group, enabled);
}
}  // namespace

TEST_F(GUIInputTest, APushButtonFiresOnTheReleaseOverIt) {
  Button(1, 0);
  At(60, 130);
  left = true;
  Frame();
  EXPECT_EQ(GUIButtons[1].State, 2);
  EXPECT_EQ(ButtonEvent, 0);
  left = false;
  Frame();
  EXPECT_EQ(ButtonEvent, 1);
  EXPECT_EQ(GUIButtons[1].State, 0);
  EXPECT_EQ(Clicks(), 1);

  // Press on it, move off, release elsewhere: no event, and it is released as soon as it is left.
  left = true;
  FrameAt(60, 130);
  FrameAt(400, 400);
  EXPECT_EQ(GUIButtons[1].State, 0);
  left = false;
  Frame();
  EXPECT_EQ(ButtonEvent, 0);

  // Press on an empty part of its window, move onto it and release: it fires.
  Window(1, 300, 300, 300, 200);
  Button(2, 0, 0, true, 1, 10, 10);  // at (310, 310)
  left = true;
  FrameAt(500, 450);
  FrameAt(330, 330);
  left = false;
  Frame();
  EXPECT_EQ(ButtonEvent, 2);
}

TEST_F(GUIInputTest, ARepeatButtonFiresEveryFrameWithOneClick) {
  Button(1, 2);
  left = true;
  At(60, 130);
  int events = 0;
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
    if (ButtonEvent == 1) ++events;
  }
  EXPECT_EQ(events, 10);
  EXPECT_EQ(Clicks(), 1);
  FrameAt(400, 400);  // leaving and coming back while held clicks again
  EXPECT_EQ(ButtonEvent, 0);
  FrameAt(60, 130);
  EXPECT_EQ(ButtonEvent, 1);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(GUIInputTest, GroupButtons) {
  Window(1, 300, 300, 300, 200);
  Button(1, 1, 4);
  Button(2, 1, 4, true, 1, 10, 10);
  Button(3, 1, 4, false, 1, 10, 60);
  Button(4, 1, 5, true, 0, 40, 600);
  GUIButtons[2].State = 2;
  GUIButtons[4].State = 2;
  At(60, 130);
  left = true;
  Frame();
  EXPECT_EQ(ButtonEvent, 1);
  EXPECT_EQ(GUIButtons[1].State, 2);
  EXPECT_EQ(GUIButtons[2].State, 0);   // same group in another window
  EXPECT_EQ(GUIButtons[3].State, -1);  // disabled members stay disabled
  EXPECT_EQ(GUIButtons[4].State, 2);   // another group
  left = false;
  Frame();
  EXPECT_EQ(GUIButtons[1].State, 2);
  sounds.clear();
  left = true;
  Frame();  // already on: refused, nothing published
  EXPECT_EQ(ButtonEvent, 0);
  EXPECT_EQ(Refusals(), 1);
  EXPECT_TRUE(IsTrue(GUIHandled));
}

TEST_F(GUIInputTest, AToggleButtonFlipsAndPublishesOnEveryPress) {
  Button(1, 3);
  const Integer expected[] = {2, 0, 2};
  for (Integer state : expected) {
    At(60, 130);
    left = true;
    Frame();
    EXPECT_EQ(ButtonEvent, 1);
    EXPECT_EQ(GUIButtons[1].State, state);
    left = false;
    Frame();
  }
  EXPECT_EQ(Clicks(), 3);
}

TEST_F(GUIInputTest, ADisabledButtonGathersHoverTimeAndRefusesAPress) {
  Button(1, 0, 0, false);
  FrameMs = 50;
  FrameAt(60, 130);
  FrameAt(61, 130);
  FrameAt(62, 130);
  EXPECT_FLOAT_EQ(GUIButtons[1].HoverMs, 150);
  EXPECT_TRUE(IsTrue(GUIButtons[1].Hover));
  left = true;
  Frame();
  EXPECT_EQ(Refusals(), 1);
  EXPECT_TRUE(IsTrue(GUIHandled));
  EXPECT_EQ(ButtonEvent, 0);
  FrameAt(400, 400);
  EXPECT_EQ(GUIButtons[1].HoverMs, 0);
}

TEST_F(GUIInputTest, CheckBoxesFlipAndPublish) {
  MakeCheckBox(1, 0);           // at (10, 10) 20 x 20
  MakeCheckBox(2, 0, false, false);
  GUICheckBoxes[2].X = 50;
  ClickAt(20, 20);
  EXPECT_EQ(GUICheckBoxes[1].State, 2);
  At(20, 20);
  left = true;
  Frame();
  EXPECT_EQ(CheckBoxEvent, 1);
  EXPECT_EQ(GUICheckBoxes[1].State, 0);
  left = false;
  Frame();
  sounds.clear();
  ClickAt(60, 20);
  EXPECT_EQ(GUICheckBoxes[2].State, -1);
  EXPECT_EQ(Refusals(), 1);
}

TEST_F(GUIInputTest, OptionButtonsSelectAcrossTheirGroup) {
  Window(1, 300, 300, 300, 200);
  MakeOptionButton(1, 0, 1);                 // at (10, 10)
  MakeOptionButton(2, 1, 1, true);           // in window 1, selected
  MakeOptionButton(3, 1, 1, false, false);   // disabled, same group
  GUIOptionButtons[3].X = 50;
  MakeOptionButton(4, 1, 2, true);           // another group
  GUIOptionButtons[4].X = 90;
  At(20, 20);
  left = true;
  Frame();
  EXPECT_EQ(OptionButtonEvent, 1);
  EXPECT_EQ(GUIOptionButtons[1].State, 2);
  EXPECT_EQ(GUIOptionButtons[2].State, 0);
  EXPECT_EQ(GUIOptionButtons[3].State, 0);  // a disabled member becomes enabled and clear
  EXPECT_EQ(GUIOptionButtons[4].State, 2);
  left = false;
  Frame();
  sounds.clear();
  ClickAt(20, 20);  // already selected
  EXPECT_EQ(Refusals(), 1);
  EXPECT_EQ(OptionButtonEvent, 0);
}

TEST_F(GUIInputTest, ComboRowsArePickedByPointerPosition) {
  CreateComboBox(1, 1, 0, 50, 100, 150, 20, StyleComboDisabled, StyleComboNormal, StyleComboHover, StyleComboRow,
                 StyleComboLastRow, StyleComboHotRow, StyleComboHotLastRow, 0, 20, 1, true);
  for (int k = 1; k <= 3; ++k)
    AddComboItem(1, static_cast<Integer>(k), StyleNone, 0, 0, "Row", 0, 0, 0, 10, 0, Double{0}, false);
  At(100, 110);
  left = true;
  Frame();
  ASSERT_EQ(OpenComboIndex, 1);
  EXPECT_EQ(GUIComboBoxes[1].HotItem, 1);
  EXPECT_TRUE(sounds.empty());

  struct Case {
    int y, heldY, hot;
  };
  const Case cases[] = {{130, 130, 1}, {150, 150, 2}, {140, 140, 2}, {100, 121, 1}, {300, 179, 3}, {160, 160, 3}};
  for (const Case& c : cases) {
    FrameAt(100, c.y);
    EXPECT_EQ(MouseY, c.heldY) << c.y;
    EXPECT_EQ(MouseYExact, c.heldY) << c.y;
    EXPECT_EQ(GUIComboBoxes[1].HotItem, c.hot) << c.y;
    EXPECT_TRUE(IsTrue(GUIHandled));
  }
  FrameAt(0, 150);
  EXPECT_EQ(MouseX, 51);
  FrameAt(900, 150);
  EXPECT_EQ(MouseX, 199);
  left = false;
  FrameAt(100, 150);
  EXPECT_EQ(ComboBoxEvent, 1);
  EXPECT_EQ(GUIComboBoxes[1].SelectedItem, 2);
  EXPECT_EQ(OpenComboIndex, 0);
  EXPECT_EQ(Clicks(), 1);

  // A press and release without moving selects item 1 (the pointer is pushed onto row 1).
  At(100, 110);
  left = true;
  Frame();
  EXPECT_EQ(OpenComboIndex, 1);
  left = false;
  Frame();
  EXPECT_EQ(ComboBoxEvent, 1);
  EXPECT_EQ(GUIComboBoxes[1].SelectedItem, 1);
}

TEST_F(GUIInputTest, AnEmptyOrUpwardComboListClosesWithinItsItems) {
  CreateComboBox(1, 1, 0, 50, 300, 150, 20, StyleComboDisabled, StyleComboNormal, StyleComboHover, StyleComboRow,
                 StyleComboLastRow, StyleComboHotRow, StyleComboHotLastRow, 0, 20, -1, true);
  ClickAt(100, 310);
  EXPECT_EQ(ComboBoxEvent, 1);
  EXPECT_EQ(OpenComboIndex, 0);
  EXPECT_EQ(GUIComboBoxes[1].SelectedItem, 0);  // no item to select

  for (int k = 1; k <= 2; ++k)
    AddComboItem(1, static_cast<Integer>(k), StyleNone, 0, 0, "Row", 0, 0, 0, 10, 0, Double{0}, false);
  At(100, 310);
  left = true;
  Frame();
  FrameAt(100, 250);  // rows above: 1 is 280..300, 2 is 260..280; held at 261
  EXPECT_EQ(MouseY, 261);
  EXPECT_EQ(GUIComboBoxes[1].HotItem, 2);
  left = false;
  Frame();
  EXPECT_EQ(GUIComboBoxes[1].SelectedItem, 2);
}

TEST_F(GUIInputTest, ASliderDragFollowsThePointerAndSnaps) {
  Single value = 30;
  MakeSlider(1, 0, 0, 100, value, 10);  // (10, 10) 200 x 20, knob 20 x 20
  At(150, 15);
  left = true;
  Frame();
  EXPECT_EQ(DragSliderIndex, 1);
  EXPECT_EQ(GUISliders[1].State, 2);
  EXPECT_EQ(GUISliders[1].Value, 30);  // the press does not move the knob ...
  EXPECT_EQ(MouseX, 74);               // ... the pointer jumps onto it: 10 + 180 x 0.3 + 10
  EXPECT_EQ(MouseY, 20);
  EXPECT_EQ(MouseXExact, 74);

  struct Case {
    int x;
    Single value;
    int heldX;
  };
  const Case cases[] = {{20, 0, 20}, {110, 50, 110}, {200, 100, 200}, {500, 100, 200}, {114, 50, 114}, {0, 0, 20}};
  for (const Case& c : cases) {
    At(c.x, 40);
    Frame();
    EXPECT_EQ(GUISliders[1].Value, c.value) << c.x;
    EXPECT_EQ(GUISliders[1].DisplayValue, c.value) << c.x;
    EXPECT_EQ(MouseX, c.heldX) << c.x;
    EXPECT_EQ(MouseY, 20) << c.x;
    EXPECT_EQ(SliderEvent, 0);
    EXPECT_EQ(DragSliderIndex, 1);
  }
  At(114, 20);
  left = false;
  Frame();
  EXPECT_EQ(SliderEvent, 1);
  EXPECT_EQ(DragSliderIndex, 0);
  EXPECT_EQ(GUISliders[1].State, 0);
  EXPECT_EQ(GUISliders[1].Value, 50);
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(GUIInputTest, AVerticalSliderDragsAlongY) {
  Single value = 0;
  MakeSlider(1, 0, 0, 1, value, 0, 1, 1, true, 20, 200);  // (10, 10) 20 x 200
  At(20, 15);
  left = true;
  Frame();
  EXPECT_EQ(MouseX, 20);
  EXPECT_EQ(MouseY, 20);
  FrameAt(300, 110);
  EXPECT_FLOAT_EQ(GUISliders[1].Value, 0.5f);
  EXPECT_EQ(MouseX, 20);
}

TEST_F(GUIInputTest, ListRowsArePickedAtAFractionalScrollPosition) {
  MakeList(1, 0);  // (10, 10) 200 wide, 5 rows of 20
  FillList(1, 20);
  GUILists[1].ScrollPos = 3.5f;
  const int expected[][2] = {{20, 4}, {40, 4}, {60, 6}};
  for (const auto& e : expected) {
    ClickAt(50, e[0]);
    EXPECT_EQ(GUILists[1].SelectedItem, e[1]) << e[0];
  }
  GUILists[1].SelectedItem = 0;
  At(50, 30);  // exactly between rows 1 and 2
  left = true;
  Frame();
  EXPECT_EQ(ListEvent, 0);
  EXPECT_TRUE(IsTrue(GUIHandled));
  EXPECT_EQ(GUILists[1].SelectedItem, 0);
}

TEST_F(GUIInputTest, ListPicksBeyondTheItems) {
  MakeList(1, 0);
  FillList(1, 2);
  At(50, 75);  // row 4
  left = true;
  Frame();
  EXPECT_EQ(ListEvent, 1);
  EXPECT_EQ(GUILists[1].SelectedItem, 2);
  left = false;
  Frame();

  MakeList(2, 0);
  GUILists[2].X = 300;
  ClickAt(350, 20);
  EXPECT_EQ(GUILists[2].SelectedItem, 0);
  At(350, 20);
  left = true;
  Frame();
  EXPECT_EQ(ListEvent, 2);

  GUILists[2].Selectable = kFalse;
  left = false;
  Frame();
  sounds.clear();
  ClickAt(350, 20);
  EXPECT_EQ(Refusals(), 1);
}

TEST_F(GUIInputTest, TheScrollBarZoneAndTheThumbDrag) {
  MakeList(1, 0);  // x 10..210, thumb 16 x 16; the bar zone starts at 210 - 8 - 14.0625 = 187.9
  FillList(1, 20);
  FrameAt(187, 30);
  EXPECT_FALSE(IsTrue(GUILists[1].ThumbHovered));
  FrameAt(188, 30);
  EXPECT_TRUE(IsTrue(GUILists[1].ThumbHovered));
  left = true;
  Frame();
  EXPECT_EQ(DragListIndex, 1);
  EXPECT_EQ(GUILists[1].ScrollBarState, 2);
  EXPECT_EQ(MouseX, 196);  // 210 - 14.0625, rounded
  EXPECT_EQ(MouseY, 20);   // 10 + 9.6, rounded
  FrameAt(100, 60);        // halfway down the thumb's path (19.6 .. 100.4)
  EXPECT_EQ(MouseX, 196);
  EXPECT_NEAR(GUILists[1].ScrollPos, 1 + 15 * (60 - 19.6) / 80.8, 1e-4);
  FrameAt(196, 500);
  EXPECT_EQ(GUILists[1].ScrollPos, 16);
  EXPECT_EQ(MouseY, 100);
  left = false;
  Frame();
  EXPECT_EQ(DragListIndex, 0);
  EXPECT_EQ(GUILists[1].ScrollBarState, 0);
  EXPECT_EQ(ListEvent, 0);  // scrolling publishes nothing

  // A list that needs no scrolling keeps ScrollPos 1 while the thumb is dragged.
  GUILists[1].Items.Resize(3);
  left = true;
  FrameAt(196, 20);
  FrameAt(196, 90);
  EXPECT_EQ(GUILists[1].ScrollPos, 1);

  // Without a scroll bar the whole width picks rows.
  left = false;
  Frame();
  GUILists[1].ScrollBarState = -1;
  ClickAt(205, 20);
  EXPECT_EQ(GUILists[1].SelectedItem, 1);
}
