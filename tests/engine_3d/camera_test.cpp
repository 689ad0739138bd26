// The orbit camera, its saved views and the plane matrices.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/vertices.h"
#include "tests/support/vector_checks.h"

namespace {
void ExpectVector(const D3DVECTOR& v, float x, float y, float z, float tolerance = 1e-4f) {
  ExpectVectorWithin(v, D3DVECTOR{x, y, z}, tolerance);
}
// Vectors are rows multiplied from the left, so a translation sits in row 3. The first three rows
// must match the identity, fourth column included, which rules out any turn or scale, and the
// corner element must be exactly 1.
bool IsTranslation(const D3DMATRIX& m, float x, float y, float z) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(m.m[r][c] - (r == c ? 1.0f : 0.0f)) > 1e-5f) return false;
  return std::fabs(m.m[3][0] - x) < 1e-4f && std::fabs(m.m[3][1] - y) < 1e-4f && std::fabs(m.m[3][2] - z) < 1e-4f &&
         m.m[3][3] == 1.0f;
}
// The camera, viewport and saved views are globals that outlive a test, so tests start here to be
// independent of run order. It leaves the eye at (0, 0, -50), mode 3 and a saved view array of one
// element.
void StartCamera() {
  InitQuadCorners();
  ResetSavedViews();
  SetViewport(0, 0, 1024, 768);
  SetCameraMode(0, 0, 3);
  InitCamera(50);
}
}  // namespace

TEST(Camera, InitAndDefaultViewPutTheEyeBehindTheTarget) {
  StartCamera();
  ExpectVector(Camera.Eye, 0, 0, -50);
  // With no turn, the translation row is the negated eye: an eye at z -50 gives +50. The sky view
  // leaves the eye out, so it stays the identity.
  EXPECT_TRUE(IsTranslation(ViewMatrix, 0, 0, 50));
  EXPECT_TRUE(IsTranslation(SkyViewMatrix, 0, 0, 0));
  SetCameraView(D3DVECTOR{}, D3DVECTOR{}, D3DVECTOR{}, 50, 0, kFalse);
  ExpectVector(Camera.Eye, 0, 0, -50);
  EXPECT_TRUE(IsTranslation(ViewMatrix, 0, 0, 50));
  EXPECT_TRUE(IsTranslation(LastViewMatrix, 0, 0, 50));
  ExpectVector(Camera.Forward, 0, 0, 1);
}

TEST(Camera, PitchNinetyLooksStraightDown) {
  StartCamera();
  SetCameraView(D3DVECTOR{1, 2, 3}, D3DVECTOR{90, 0, 0}, D3DVECTOR{}, 10, 0, kFalse);
  // The eye is the target minus Forward times the distance: (1, 2, 3) - 10 x (0, -1, 0) = (1, 12,
  // 3).
  ExpectVector(Camera.Eye, 1, 12, 3);
  ExpectVector(Camera.Forward, 0, -1, 0);
  // the target lies straight ahead at depth 10
  const D3DMATRIX& v = ViewMatrix;
  // View-space z is the target as a row vector times column 2, plus that column's translation.
  double z = 1.0 * v.m[0][2] + 2.0 * v.m[1][2] + 3.0 * v.m[2][2] + v.m[3][2];
  EXPECT_NEAR(z, 10.0, 1e-4);
}

TEST(Camera, OffsetShiftsTheTranslationRowAndRollSparesTheBillboards) {
  StartCamera();
  SetCameraView(D3DVECTOR{}, D3DVECTOR{20, 30, 0}, D3DVECTOR{}, 40, 0, kTrue);
  D3DMATRIX unrolled = ViewMatrix, billboard = BillboardMatrix;
  // Roll and offset change together here: the view must differ, while the billboard matrix must
  // stay identical bit for bit.
  SetCameraView(D3DVECTOR{}, D3DVECTOR{20, 30, 45}, D3DVECTOR{1, 2, 3}, 40, 0, kTrue);
  EXPECT_NE(std::memcmp(&unrolled, &ViewMatrix, sizeof(D3DMATRIX)), 0);
  EXPECT_EQ(std::memcmp(&billboard, &BillboardMatrix, sizeof(D3DMATRIX)), 0);
  // With the roll back at 0, only the offset separates this view from the first one, so the
  // translation row drops by exactly its x and z, 1 and 3.
  SetCameraView(D3DVECTOR{}, D3DVECTOR{20, 30, 0}, D3DVECTOR{1, 2, 3}, 40, 0, kTrue);
  EXPECT_NEAR(ViewMatrix.m[3][0], unrolled.m[3][0] - 1, 1e-4);
  EXPECT_NEAR(ViewMatrix.m[3][2], unrolled.m[3][2] - 3, 1e-4);
  // the sky view: same turn, eye at the origin, no offset
  EXPECT_NEAR(SkyViewMatrix.m[3][0], 0, 1e-6);
  EXPECT_NEAR(SkyViewMatrix.m[0][0], ViewMatrix.m[0][0], 1e-6);
}

TEST(Camera, BillboardCornersFaceTheCamera) {
  StartCamera();
  SetCameraView(D3DVECTOR{}, D3DVECTOR{35, 120, 0}, D3DVECTOR{}, 40, 0, kFalse);
  // every billboard corner, carried through the view's turn, lies flat in the screen plane
  for (int r = 0; r < 4; ++r) {
    const Single* c = BillboardCorners.m[r];
    // Only the turn is applied, without the translation row, because the corners are directions
    // from the billboard's centre. Depth must vanish and x must come back as the plain quad
    // corner's.
    double depth = c[0] * ViewMatrix.m[0][2] + c[1] * ViewMatrix.m[1][2] + c[2] * ViewMatrix.m[2][2];
    EXPECT_NEAR(depth, 0, 1e-5);
    double x = c[0] * ViewMatrix.m[0][0] + c[1] * ViewMatrix.m[1][0] + c[2] * ViewMatrix.m[2][0];
    EXPECT_NEAR(x, QuadCorners.m[r][0], 1e-5);
  }
}

TEST(Camera, ModeZeroStoresTheValuesButBuildsNothing) {
  StartCamera();
  D3DMATRIX before = ViewMatrix;
  // Mode is written directly after a normal start, so the eye and view matrix checked below are
  // still those InitCamera built.
  Camera.Mode = 0;
  SetCameraView(D3DVECTOR{5, 5, 5}, D3DVECTOR{10, 20, 30}, D3DVECTOR{1, 1, 1}, 7, 3, kTrue);
  ExpectVector(Camera.Target, 5, 5, 5);
  EXPECT_EQ(Camera.Distance, 7.0f);
  EXPECT_EQ(Camera.Turn, 3.0f);
  ExpectVector(Camera.Eye, 0, 0, -50);
  EXPECT_EQ(std::memcmp(&before, &ViewMatrix, sizeof(D3DMATRIX)), 0);
}

// An angle is corrected by a single turn, and only when it lies outside 0 to 360: 5 - 10 = -5
// becomes 355, 350 + 20 = 370 becomes 10, exactly 360 stays, and 10 + 800 = 810 becomes 450.
// Distance is clamped instead: 50 + 500 gives 100, 50 - 45 gives 20.
TEST(Camera, RotateCameraWrapsAndClamps) {
  struct Case {
    float yaw, pitch, roll, distance;       // start
    float dYaw, dPitch, dRoll, dDistance;   // deltas
    float yaw2, pitch2, roll2, distance2;   // result
  } cases[] = {
      {5, 10, 0, 50, -10, 0, 0, 0, 355, 10, 0, 50},
      {10, 0, 0, 50, 0, 0, 0, 0, 10, 0, 0, 50},        // pitch 0 passes through 360 back to 0
      {10, 350, 0, 50, 0, 20, 0, 0, 10, 10, 0, 50},
      {350, 10, 0, 50, 10, 0, 0, 0, 360, 10, 0, 50},   // yaw may rest at 360
      {10, 10, 350, 50, 0, 0, 10, 0, 10, 10, 360, 50}, // and so may the roll
      {10, 10, 10, 50, 0, 0, -20, 0, 10, 10, 350, 50},
      {10, 10, 0, 50, 0, 0, 0, 500, 10, 10, 0, 100},   // beyond MaxDistance
      {10, 10, 0, 50, 0, 0, 0, -45, 10, 10, 0, 20},    // below MinDistance
      {10, 10, 0, 50, 800, 0, 0, 0, 450, 10, 0, 50},   // one turn at most
  };
  for (const auto& c : cases) {
    StartCamera();
    // The last two arguments are the distance limits that the clamping rows rely on.
    SetCameraControls(kTrue, kTrue, kTrue, kTrue, kFalse, 20, 100);
    SetCameraView(D3DVECTOR{}, D3DVECTOR{c.pitch, c.yaw, c.roll}, D3DVECTOR{}, c.distance, 0, kFalse);
    RotateCamera(c.dYaw, c.dPitch, c.dRoll, c.dDistance);
    // Angles holds pitch in x, yaw in y and roll in z, while RotateCamera takes yaw first.
    EXPECT_NEAR(Camera.Angles.y, c.yaw2, 1e-4) << c.yaw << "+" << c.dYaw;
    EXPECT_NEAR(Camera.Angles.x, c.pitch2, 1e-4) << c.pitch << "+" << c.dPitch;
    EXPECT_NEAR(Camera.Angles.z, c.roll2, 1e-4) << c.roll << "+" << c.dRoll;
    EXPECT_NEAR(Camera.Distance, c.distance2, 1e-4);
  }
}

TEST(Camera, UpdateCameraReappliesOnlyAwayFromTheOrigin) {
  StartCamera();
  SetCameraView(D3DVECTOR{}, D3DVECTOR{}, D3DVECTOR{}, 50, 0, kFalse);
  Camera.Distance = 10;  // not applied while the target is the origin
  UpdateCamera();
  ExpectVector(Camera.Eye, 0, 0, -50);
  // Once the target leaves the origin, the distance stored earlier takes effect: 1 - 10 = -9.
  Camera.Target = D3DVECTOR{0, 0, 1};
  UpdateCamera();
  ExpectVector(Camera.Eye, 0, 0, -9);
}

TEST(SavedViews, SaveGrowsTheArrayAndRestoreBringsBackViewportAndCamera) {
  StartCamera();
  ASSERT_EQ(SavedViews.size(), 1u);
  SetViewport(10, 20, 310, 220);
  SetCameraView(D3DVECTOR{1, 0, 0}, D3DVECTOR{30, 60, 0}, D3DVECTOR{}, 25, 7, kFalse);
  // The slot number is the array index, so saving to 5 grows the array from one element to six and
  // leaves slots 1 to 4 zeroed.
  SaveView(5);
  ASSERT_EQ(SavedViews.size(), 6u);
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(SavedViews[slot].X2, 0);
    EXPECT_EQ(SavedViews[slot].Mode, 0);
  }
  EXPECT_EQ(SavedViews[5].X1, 10);
  EXPECT_EQ(SavedViews[5].Y2, 220);
  EXPECT_EQ(SavedViews[5].Mode, 3);
  D3DMATRIX saved = ViewMatrix;

  // Viewport and camera both move away first, so the values checked after the restore can only
  // come from the slot.
  SetViewport(0, 0, 1024, 768);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{}, D3DVECTOR{}, 50, 0, kFalse);
  RestoreView(5);
  EXPECT_EQ(Viewport.X, 10);
  // A slot keeps corners, not sizes: the width is 310 - 10 = 300 and the height 220 - 20 = 200.
  EXPECT_EQ(Viewport.Width, 300);
  EXPECT_EQ(Viewport.Height, 200);
  EXPECT_EQ(Camera.Distance, 25.0f);
  EXPECT_EQ(Camera.Turn, 7.0f);
  EXPECT_EQ(std::memcmp(&saved, &ViewMatrix, sizeof(D3DMATRIX)), 0);
  EXPECT_NEAR(SkyViewMatrix.m[0][0], ViewMatrix.m[0][0], 1e-6);  // a restore rebuilds the sky view
}

TEST(SavedViews, SlotsOutsideTheArrayChangeNothing) {
  StartCamera();
  SaveView(1);
  SetViewport(5, 5, 105, 105);
  SetCameraView(D3DVECTOR{1, 2, 3}, D3DVECTOR{10, 20, 0}, D3DVECTOR{}, 30, 0, kFalse);
  D3DVECTOR eye = Camera.Eye;
  D3DMATRIX view = ViewMatrix;
  // After SaveView(1) the array has two elements, so 2 is the first index past the end; the others
  // are negative, down to the lowest 16-bit value.
  for (Integer slot : {Integer(2), Integer(-1), Integer(-32768)}) {
    RestoreView(slot);
    EXPECT_EQ(Viewport.X, 5);
    EXPECT_EQ(Camera.Mode, 3);
    EXPECT_EQ(Camera.Distance, 30.0f);
    ExpectVector(Camera.Eye, eye.x, eye.y, eye.z, 0);
    EXPECT_EQ(std::memcmp(&view, &ViewMatrix, sizeof(D3DMATRIX)), 0);
  }
  SaveView(-1);
  EXPECT_EQ(SavedViews.size(), 2u);
}

TEST(SavedViews, ANeverSavedSlotRestoresModeZero) {
  StartCamera();
  // Saving to slot 3 creates slot 1 as a zeroed filler, which is in range and therefore restored,
  // unlike a slot outside the array. The view matrix keeps its old contents.
  SaveView(3);
  D3DMATRIX view = ViewMatrix;
  RestoreView(1);  // all zero: mode 0, an empty viewport
  EXPECT_EQ(Camera.Mode, 0);
  EXPECT_EQ(Viewport.Width, 0);
  EXPECT_EQ(std::memcmp(&view, &ViewMatrix, sizeof(D3DMATRIX)), 0);
}

TEST(Camera, PlaneMatricesFlattenTheWorld) {
  SetupPlaneMatrices(7);
  // The point (1, 2, 3) keeps two coordinates and gets the constant 7 as z: plane 1 yields (x, z),
  // plane 2 (z, y) and plane 3 (x, y).
  struct Case { int plane; float x, y, z; } cases[] = {{1, 1, 3, 7}, {2, 3, 2, 7}, {3, 1, 2, 7}};
  for (const auto& c : cases) {
    const D3DMATRIX& m = PlaneMatrices[c.plane];
    float p[3] = {1, 2, 3};
    float out[4];
    // The point is a row vector with w = 1, so row 3 is added whole. These small whole numbers are
    // exact in float, which allows the equality checks.
    for (int col = 0; col < 4; ++col) out[col] = p[0] * m.m[0][col] + p[1] * m.m[1][col] + p[2] * m.m[2][col] + m.m[3][col];
    EXPECT_EQ(out[0], c.x) << c.plane;
    EXPECT_EQ(out[1], c.y) << c.plane;
    EXPECT_EQ(out[2], c.z) << c.plane;
    EXPECT_EQ(out[3], 1.0f);
  }
}
