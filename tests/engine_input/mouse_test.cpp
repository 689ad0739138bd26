// The mouse record: first frame, speed, rounding, edges, buttons, Shift, wheel, lost mouse.
#include "input_fixture.h"

TEST_F(InputTest, TheFirstFrameClampsTheCursorIntoTheCorner) {
  Frame();
  EXPECT_EQ(MouseX, 1023);
  EXPECT_EQ(MouseY, 767);
  EXPECT_TRUE(IsTrue(MouseMoved));
  EXPECT_EQ(MouseDX, -1);
  EXPECT_EQ(MouseDY, -1);
  Frame();
  EXPECT_FALSE(IsTrue(MouseMoved));
  EXPECT_EQ(MouseDX, 0);
}

TEST_F(InputTest, SpeedScalesTheCountsAndASubPixelMoveIsNoMove) {
  Frame();
  MouseSpeed = 2.0f;
  // From 1023, 767 the doubled counts give 1023 - 20 = 1003 and 767 - 6 = 761.
  Move(-10, -3);
  EXPECT_EQ(MouseX, 1003);
  EXPECT_EQ(MouseY, 761);
  EXPECT_EQ(MouseDX, -20);
  EXPECT_EQ(MouseDY, -6);
  MouseSpeed = 0.5f;
  Move(-1, 0);  // 1002.5 rounds to 1002
  EXPECT_FLOAT_EQ(MouseXExact, 1002.5f);
  EXPECT_EQ(MouseX, 1002);
  EXPECT_TRUE(IsTrue(MouseMoved));
  Move(-1, 0);  // 1002.0: the rounded position stays
  EXPECT_EQ(MouseX, 1002);
  EXPECT_FALSE(IsTrue(MouseMoved));
  EXPECT_EQ(MouseDX, 0);
}

TEST_F(InputTest, TiesRoundToEven) {
  // Pins the exact position to 0, 0, so the sums below start from a known value.
  Move(-5000, -5000);
  MouseSpeed = 0.5f;
  struct Case {
    int32_t counts;
    Single exact;
    Integer rounded;
  };
  // The rows build on each other, so their order matters: 0 + 2.5 = 2.5, then 1 more each time for
  // 3.5, 4.5 and 5.5.
  const Case cases[] = {{5, 2.5f, 2}, {2, 3.5f, 4}, {2, 4.5f, 4}, {2, 5.5f, 6}};
  for (const Case& c : cases) {
    Move(c.counts, c.counts);
    EXPECT_FLOAT_EQ(MouseXExact, c.exact);
    EXPECT_EQ(MouseX, c.rounded);
    EXPECT_EQ(MouseY, c.rounded);
  }
}

TEST_F(InputTest, MovingPastAnEdgeStaysOnItSoMovingBackRespondsAtOnce) {
  Move(-5000, 5000);
  // The exact position is clamped too. If it kept the overshoot of nearly 4000 pixels, the single
  // count back would leave the cursor stuck at the edge.
  EXPECT_EQ(MouseXExact, 0.0f);
  EXPECT_EQ(MouseYExact, 767.0f);
  Move(1, -1);
  EXPECT_EQ(MouseX, 1);
  EXPECT_EQ(MouseY, 766);
  Move(5000, -5000);
  EXPECT_EQ(MouseX, 1023);
  EXPECT_EQ(MouseY, 0);
}

TEST_F(InputTest, AClickCountsItsFramesAndFlagsItsRelease) {
  Frame();
  SetButton(1, true);
  Frame();
  EXPECT_EQ(MouseHeldFrames[1], 1);
  Frame();
  EXPECT_EQ(MouseHeldFrames[1], 2);
  EXPECT_FALSE(IsTrue(MouseReleaseFlags[1]));
  SetButton(1, false);
  Frame();
  EXPECT_EQ(MouseHeldFrames[1], 0);
  // The flag lasts for the one frame in which the button is first seen up.
  EXPECT_TRUE(IsTrue(MouseReleaseFlags[1]));
  Frame();
  EXPECT_FALSE(IsTrue(MouseReleaseFlags[1]));
  EXPECT_EQ(MouseHeldFrames[2], 0);
  EXPECT_FALSE(IsTrue(MouseReleaseFlags[2]));
}

TEST_F(InputTest, ShiftClickNeedsShiftDownBeforeTheButton) {
  SetKey(42, true);
  Frame();
  SetButton(1, true);
  Frame();
  // Shift has been held for two frames and the button for one.
  EXPECT_TRUE(ShiftClickPressed(1));
  Frame();
  EXPECT_FALSE(ShiftClickPressed(1));
  // Right Shift and the right button going down together: not a Shift click.
  SetKey(42, false);
  SetButton(1, false);
  Frame();
  SetKey(54, true);
  SetButton(2, true);
  Frame();
  EXPECT_FALSE(ShiftClickPressed(2));
  // Shift stays down while the button is released, so at the next press Shift is at 3 frames and
  // the button at 1.
  SetButton(2, false);
  Frame();
  SetButton(2, true);
  Frame();
  EXPECT_TRUE(ShiftClickPressed(2));
  EXPECT_FALSE(ShiftClickPressed(3));
}

TEST_F(InputTest, TheWheelIsCountsTimesSpeed) {
  ScriptedInput.mouse.lZ = 240;
  MouseSpeed = 1.5f;
  Frame();
  EXPECT_EQ(MouseWheel, 360.0f);
  // No new counts arrived, so the wheel falls back to 0 instead of repeating 360.
  Frame();
  EXPECT_EQ(MouseWheel, 0.0f);
  ScriptedInput.mouse.lZ = -120;
  Frame();
  EXPECT_EQ(MouseWheel, -180.0f);
}

TEST(WheelNotches, OnlyWholeNotchesAreHandedOver) {
  struct Case {
    int accumulated, taken, left;
  };
  // A notch is 120 and the remainder keeps its sign: 250 hands over 240 and leaves 10, -130 hands
  // over -120 and leaves -10.
  const Case cases[] = {{0, 0, 0}, {120, 120, 0}, {250, 240, 10}, {119, 0, 119}, {-130, -120, -10}, {-360, -360, 0}};
  for (const Case& c : cases) {
    Platform.wheelAccumulated = c.accumulated;
    EXPECT_EQ(TakeWheelNotches(), c.taken) << c.accumulated;
    EXPECT_EQ(Platform.wheelAccumulated, c.left) << c.accumulated;
  }
}

TEST_F(InputTest, ALostMouseGivesAQuietFrameAndKeepsItsHeldCounts) {
  Frame();
  Move(-100, -100);
  SetButton(1, true);
  Frame();
  Frame();
  // Must hold first, or the 2 expected after the loss would not show that the count was kept.
  ASSERT_EQ(MouseHeldFrames[1], 2);
  ScriptedInput.mouseLost = true;
  SetButton(1, false);
  ScriptedInput.mouse.lX = 50;
  ScriptedInput.mouse.lZ = 120;
  // The mouse is lost in this frame, so the release, the 50 counts and the wheel all go
  // unreported.
  Frame();
  EXPECT_FALSE(IsTrue(MouseMoved));
  EXPECT_EQ(MouseDX, 0);
  EXPECT_EQ(MouseWheel, 0);
  EXPECT_FALSE(IsTrue(MouseReleaseFlags[1]));
  EXPECT_EQ(MouseHeldFrames[1], 2);
  EXPECT_EQ(MouseX, 923);
  EXPECT_EQ(MouseY, 667);
  // The frame of the loss re-acquired it: the next read reports the release, not the old move.
  EXPECT_FALSE(ScriptedInput.mouseLost);
  Frame();
  EXPECT_TRUE(IsTrue(MouseReleaseFlags[1]));
  EXPECT_EQ(MouseX, 923);
}

TEST_F(InputTest, ARetakenMouseThatWasNeverReadStaysOnTheScreen) {
  ScriptedInput.mouseLost = true;
  // Makes every attempt to retake the mouse fail, so it stays lost over several frames.
  ScriptedInput.acquireFails = true;
  Frame();
  // The start position of 1024 is clamped even without a successful read, and this does not count
  // as a move.
  EXPECT_EQ(MouseX, 1023);
  EXPECT_EQ(MouseY, 767);
  EXPECT_FALSE(IsTrue(MouseMoved));
  Frame();
  EXPECT_EQ(MouseX, 1023);
  ScriptedInput.acquireFails = false;
  // This frame only retakes the mouse; movement counts again from the next one, 1023 - 3 = 1020.
  Frame();  // re-acquired
  Move(-3, 0);
  EXPECT_EQ(MouseX, 1020);
  EXPECT_EQ(MouseDX, -3);
}

// The SDL devices themselves under the headless driver: the hidden window never has the focus,
// so the mouse cannot be taken and every frame is a quiet one with the cursor on the screen.
TEST_F(InputTest, TheHeadlessDevicesGiveQuietFrames) {
  // Hands the frames over to the SDL devices in place of the script.
  ScriptedInput.active = false;
  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(MouseX, 1023);
    EXPECT_EQ(MouseY, 767);
    EXPECT_FALSE(IsTrue(MouseMoved));
    EXPECT_FALSE(IsTrue(AnyKeyDown));
  }
}
