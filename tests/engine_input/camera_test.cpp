// The mouse camera control: wheel zoom, right-button turn, two-button zoom.
#include "engine/camera.h"
#include "input_fixture.h"

class CameraControlTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    Camera = CameraRec{};
    Camera.UserControl = Camera.YawControl = Camera.PitchControl = Camera.ZoomControl = kTrue;
    // The limits lie well away from the distances the tests reach, about 44 to 66, so clamping
    // does not affect the expected values.
    Camera.MinDistance = 10;
    Camera.MaxDistance = 100;
    Camera.Distance = 50;
    Camera.Angles = {10, 20, 0};
    Frame();  // the cursor settles in the corner
    // Moves the cursor away from the screen edges, so that the drags in the tests have room in
    // each direction.
    Move(-500, -300);
  }
};

TEST_F(CameraControlTest, NothingWithoutUserControl) {
  Camera.UserControl = kFalse;
  ScriptedInput.mouse.lZ = 120;
  Frame();
  EXPECT_FALSE(MouseCameraControl());
  EXPECT_EQ(Camera.Distance, 50);
}

TEST_F(CameraControlTest, TheWheelZoomsByDistanceOverMovement) {
  ScriptedInput.mouse.lZ = 120;
  Frame();
  EXPECT_TRUE(MouseCameraControl());
  // 50 / 120 * 15 = 6.25, which brings the distance to 43.75. The second step starts from there
  // and adds about 2.73.
  EXPECT_FLOAT_EQ(Camera.Distance, 50 - 50.0f / 120 * 15);
  ScriptedInput.mouse.lZ = -240;
  Frame();
  EXPECT_TRUE(MouseCameraControl());
  EXPECT_FLOAT_EQ(Camera.Distance, 43.75f + 43.75f / 240 * 15);
}

TEST_F(CameraControlTest, AWheelFrameWithoutZoomIgnoresTheDrag) {
  Camera.ZoomControl = kFalse;
  SetButton(2, true);
  Move(5, 5);
  Move(5, 5);
  // By now the drag would turn the camera, so only the wheel movement can be what suppresses it.
  ASSERT_EQ(MouseHeldFrames[2], 2);
  ScriptedInput.mouse.lZ = 120;
  Move(5, 5);
  EXPECT_FALSE(MouseCameraControl());
  EXPECT_EQ(Camera.Angles.y, 20);
  EXPECT_EQ(Camera.Distance, 50);
}

TEST_F(CameraControlTest, ARightDragTurnsFromItsSecondFrame) {
  SetButton(2, true);
  Move(30, -15);
  EXPECT_FALSE(MouseCameraControl());
  EXPECT_EQ(Camera.Angles.y, 20);
  Move(30, -15);
  EXPECT_TRUE(MouseCameraControl());
  // The turn is a third of a degree per count: 30 * 0.333 = 9.99 takes y to 29.99, and x falls by
  // 4.995 to 5.005. The movement of the first frame is not made up for.
  EXPECT_FLOAT_EQ(Camera.Angles.y, 20 + 30 * 0.333f);
  EXPECT_FLOAT_EQ(Camera.Angles.x, 10 - 15 * 0.333f);
  EXPECT_EQ(Camera.Distance, 50);
  // Held but still: no turn.
  Frame();
  // The movement was used up by the earlier read, so this frame sees none although the button is
  // still down.
  EXPECT_FALSE(MouseCameraControl());
}

TEST_F(CameraControlTest, TurningFollowsTheAxisSwitches) {
  Camera.PitchControl = kFalse;
  SetButton(2, true);
  Frame();
  Move(30, -15);
  EXPECT_TRUE(MouseCameraControl());
  EXPECT_FLOAT_EQ(Camera.Angles.y, 20 + 30 * 0.333f);
  EXPECT_EQ(Camera.Angles.x, 10);
}

TEST_F(CameraControlTest, BothButtonsZoomWithTheVerticalDrag) {
  SetButton(1, true);
  SetButton(2, true);
  Frame();
  Move(40, 64);
  EXPECT_TRUE(MouseCameraControl());
  // 1024 / 64 = 16 and 50 / 16 * 5 = 15.625, so the distance becomes 65.625. The 40 counts
  // sideways have no effect.
  EXPECT_FLOAT_EQ(Camera.Distance, 50 + 50 / (1024.0f / 64) * 5);
  EXPECT_EQ(Camera.Angles.y, 20);
  Camera.ZoomControl = kFalse;
  Move(0, -64);
  EXPECT_TRUE(MouseCameraControl());  // a drag with nothing to change still counts as used
  EXPECT_FLOAT_EQ(Camera.Distance, 50 + 50 / (1024.0f / 64) * 5);
}
