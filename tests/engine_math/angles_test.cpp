#include <cmath>
#include <cstring>
#include <random>

#include "core/mainloop.h"
#include "engine/math_inline.h"
#include "tests/engine_math/math_test_support.h"

using Angles = WithTables;

namespace {

// The difference of two angles on the circle, 0 .. 180.
double CircleGap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

D3DVECTOR Exact(double yawDegrees, double pitchDegrees, double length = 1) {
  double y = yawDegrees * M_PI / 180, p = pitchDegrees * M_PI / 180;
  return MakeVector(static_cast<Single>(std::sin(y) * std::cos(p) * length),
                    static_cast<Single>(std::sin(p) * length),
                    static_cast<Single>(-std::cos(y) * std::cos(p) * length));
}

}  // namespace

TEST_F(Angles, WrapAngleKeepsWholeTurnsOutAndNeverHangs) {
  struct Case {
    Single in, out;
  } cases[] = {
      {-30, 330}, {720, 0}, {359.9f, 359.9f}, {0, 0}, {360, 0}, {-360, 0}, {-725, 355},
      {-1e-6f, 360},  // rounds up to exactly 360 as a Single
      {INFINITY, 0}, {-INFINITY, 0}, {NAN, 0},
  };
  for (const Case& c : cases) {
    Single a = c.in;
    EXPECT_EQ(WrapAngle(a), c.out) << c.in;
    EXPECT_EQ(a, c.out) << c.in;  // stored back
  }
  // Angles so large that a step of 360 no longer changes them.
  for (Single huge : {1e30f, -1e30f, 3.4e38f, 16777216.0f * 360.0f + 1e10f}) {
    Single a = huge;
    WrapAngle(a);
    EXPECT_GE(a, 0.0f) << huge;
    EXPECT_LE(a, 360.0f) << huge;
  }
}

TEST_F(Angles, AngleFromXYByQuadrant) {
  struct Case {
    Single x, y;
    bool full;
    Single want;
  } cases[] = {
      {0, 0, true, -1}, {1, 0, true, 0}, {0, 1, true, 90}, {-1, 0, true, 180}, {0, -1, true, 270},
      {1, -1e-6f, true, 360},  // just below +x
      {1, 1, true, 45}, {-1, -1, true, 225}, {-1, -1, false, 45}, {0, -1, false, 90},
  };
  for (const Case& c : cases) EXPECT_NEAR(AngleFromXY(c.x, c.y, c.full), c.want, 1e-4) << c.x << "," << c.y;
  EXPECT_NEAR(AngleFromXY(3, 4, true), std::atan2(4.0, 3.0) * 180 / M_PI, 0.006);
  // Wild input reads a clamped row instead of outside the table.
  for (Single x : {INFINITY, -INFINITY, NAN, 1e38f})
    for (Single y : {INFINITY, NAN, 1.0f}) {
      Single a = AngleFromXY(x, y, true);
      EXPECT_TRUE(a >= 0 && a <= 360) << x << "," << y;
    }
}

TEST_F(Angles, DirectionToAnglesCases) {
  struct Case {
    D3DVECTOR dir;
    Single yaw, pitch;
  } cases[] = {
      {{1, 0, 0}, 90, 0},    {{0, 0, 1}, 180, 0},   {{-1, 0, 0}, 270, 0},
      {{0, 0, -1}, 0, 0},    {{0, 1, 0}, 0, 90},    {{0, -2, 0}, 0, 270},
      {{0, 0, 0}, -1, -1},   {{0.6f, -0.8f, 0}, 90, 306.8699f},
  };
  for (const Case& c : cases) {
    Single yaw = 99, pitch = 99;
    DirectionToAngles(yaw, pitch, c.dir);
    EXPECT_NEAR(yaw, c.yaw, 0.006) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
    EXPECT_NEAR(pitch, c.pitch, 0.006) << c.dir.x << "," << c.dir.y << "," << c.dir.z;
  }
}

TEST_F(Angles, AnglesToDirectionReadsTheTable) {
  ExpectVectorWithin(AnglesToDirection(90, 0, 2), MakeVector(2, 0, 0), 1e-6);
  ExpectVectorWithin(AnglesToDirection(0, 90, 1), MakeVector(0, 1, 0), 1e-6);
  ExpectVectorWithin(AnglesToDirection(-90, 0, 1), MakeVector(-1, 0, 0), 1e-6);
  ExpectVectorWithin(AnglesToDirection(0, -30, 1), Exact(0, -30), 1e-6);
  // Rows are 0.1 degree apart: 10.04 reads the row of 10.0.
  EXPECT_TRUE(SameBits(AnglesToDirection(10.04f, 20, 1), AnglesToDirection(10, 20, 1)));
  // A tiny negative yaw wraps to 360.0 and reads row 3600.
  D3DVECTOR tiny = AnglesToDirection(-1e-6f, 0, 1);
  EXPECT_EQ(tiny.x, TrigTable[3600].Sin);
  EXPECT_EQ(tiny.z, -TrigTable[3600].Cos);
  // Angles that are no angle at all read row 0.
  ExpectVectorWithin(AnglesToDirection(NAN, INFINITY, 1), MakeVector(0, 0, -1), 0);
  // The exact version agrees to the table's resolution.
  ExpectVectorWithin(AnglesToDirectionExact(123.45f, 67.8f, 3), VecScale(Exact(123.45, 67.8), 3), 1e-5);
  ExpectVectorWithin(AnglesToDirectionExact(123.45f, 67.8f, 3), AnglesToDirection(123.45f, 67.8f, 3), 0.005);
}

TEST_F(Angles, DirectionsAndAnglesRoundTripWithinTheTableResolution) {
  // Half a 0.1-degree row plus the ratio table's step (at most about 0.006 degree).
  const double tolerance = 0.05 + 0.0058 + 1e-4;
  int checked = 0;
  for (double yaw = 0; yaw < 360; yaw += 1.37) {
    for (double pitch = -89.9; pitch <= 89.9; pitch += 0.71) {
      D3DVECTOR dir = AnglesToDirection(static_cast<Single>(yaw), static_cast<Single>(pitch), 1);
      Single gotYaw, gotPitch;
      DirectionToAngles(gotYaw, gotPitch, dir);
      ASSERT_LE(CircleGap(gotYaw, yaw), tolerance) << yaw << " " << pitch;
      ASSERT_LE(CircleGap(gotPitch, pitch), tolerance) << yaw << " " << pitch;
      ASSERT_TRUE(gotYaw >= 0 && gotYaw <= 360);
      ASSERT_TRUE(gotPitch >= 0 && gotPitch <= 360);
      ++checked;
    }
  }
  EXPECT_GT(checked, 60000);
}

TEST_F(Angles, RotateByAnglesGivesTheCamerasEyeDirection) {
  // The camera's orbit: (-sin yaw cos pitch, sin pitch, -cos yaw cos pitch).
  for (Single yaw : {0.0f, 30.0f, 200.0f})
    for (Single pitch : {0.0f, 20.0f, -45.0f}) {
      D3DVECTOR want = Exact(-yaw, pitch);
      ExpectVectorWithin(RotateByAngles(yaw, pitch, MakeVector(0, 0, -1)), want, 1e-6);
    }
  ExpectVectorWithin(RotateByAngles(0, 0, MakeVector(0, 0, -4)), MakeVector(0, 0, -1), 0);  // normalised
}

TEST_F(Angles, IsWithinAngleUsesTheTableCosine) {
  D3DVECTOR ahead{0, 0, -1};
  EXPECT_TRUE(IsWithinAngle(ahead, 1, MakeVector(0, 0, 1), 1, 180));
  EXPECT_TRUE(IsWithinAngle(ahead, 1, ahead, 1, 0));
  EXPECT_FALSE(IsWithinAngle(ahead, 1, Exact(0.5, 0), 1, 0));
  EXPECT_TRUE(IsWithinAngle(ahead, 1, Exact(44.9, 0), 1, 45));
  EXPECT_FALSE(IsWithinAngle(ahead, 1, Exact(45.1, 0), 1, 45));
  // The caller's lengths divide the dot product.
  EXPECT_TRUE(IsWithinAngle(VecScale(ahead, 2), 2, VecScale(Exact(29.9, 10), 3), 3, 33));
  EXPECT_FALSE(IsWithinAngle(VecScale(ahead, 2), 2, VecScale(Exact(30, 30), 3), 3, 40));
  // Degrees beyond the table read its last row instead of memory beyond it.
  EXPECT_TRUE(IsWithinAngle(ahead, 1, ahead, 1, 32000));
  EXPECT_FALSE(IsWithinAngle(ahead, 1, Exact(10, 0), 1, -5));
}

TEST_F(Angles, TurnTowardsByAtMostTheLimit) {
  D3DVECTOR ahead{0, 0, -1};
  ExpectVectorWithin(TurnTowards(ahead, MakeVector(1, 0, 0), 10), Exact(10, 0), 1e-6);
  // Closer than the limit: exactly the target.
  D3DVECTOR near5 = Exact(5, 0);
  EXPECT_TRUE(SameBits(TurnTowards(ahead, near5, 10), near5));
  // Exactly opposite: about the y axis.
  D3DVECTOR turned = TurnTowards(ahead, MakeVector(0, 0, 1), 10);
  ExpectVectorWithin(turned, Exact(-10, 0), 1e-6);
  // No limit, or already there: unchanged.
  EXPECT_TRUE(SameBits(TurnTowards(ahead, MakeVector(1, 0, 0), 0), ahead));
  EXPECT_TRUE(SameBits(TurnTowards(ahead, ahead, 10), ahead));
  // Upward too, and step by step it arrives.
  D3DVECTOR dir = ahead, target = Exact(120, 40);
  int steps = 0;
  while (!SameBits(dir, target) && steps < 100) {
    dir = TurnTowards(dir, target, 7);
    ++steps;
  }
  EXPECT_TRUE(SameBits(dir, target));
  EXPECT_GE(steps, 17);  // about 115 degrees in steps of 7
}

// A turn step worked out once turns as the plain turn by its degrees, to the bit (NaNs too), and
// so does its inline form:
// random unit vectors and vectors a little off unit length, targets near, far, equal and opposite,
// and turns of zero, signed zero, tiny, whole, beyond a half turn, negative, infinite and NaN.
TEST_F(Angles, TurnTowardsByAStepTurnsAsByItsDegrees) {
  const Single turns[] = {0, -0.0f, 1e-7f, 0.01f, 0.2f, 1, 4.5f, 7, 45, 179.9f, 180, 270, 725, -3, -190,
                          INFINITY, -INFINITY, NAN};
  std::mt19937 draws(2718);
  std::uniform_real_distribution<double> unit(0, 1);
  int turned = 0, arrived = 0;
  for (Single degrees : turns) {
    const TurnStep step = MakeTurnStep(degrees);
    for (int k = 0; k < 400; ++k) {
      D3DVECTOR dir = Exact(360 * unit(draws), 180 * unit(draws) - 90);
      D3DVECTOR target;
      switch (k % 5) {
        case 0: target = dir; break;
        case 1: target = VecScale(dir, -1); break;
        case 2: target = Exact(360 * unit(draws), 180 * unit(draws) - 90); break;
        case 3:
          target = AnglesToDirection(static_cast<Single>(360 * unit(draws)), static_cast<Single>(360 * unit(draws)), 1);
          break;
        default: {
          // Within a few degrees: arrival or a short turn.
          Single length;
          const D3DVECTOR off = Exact(360 * unit(draws), 180 * unit(draws) - 90, 0.1 * unit(draws));
          target = VecNormalize(VecAdd(dir, off), length);
          break;
        }
      }
      if (k % 7 == 0) dir = VecScale(dir, static_cast<Single>(1 + 1e-7 * (unit(draws) - 0.5)));
      const D3DVECTOR plain = TurnTowards(dir, target, degrees);
      const D3DVECTOR stepped = TurnTowards(dir, target, step);
      const D3DVECTOR inLine = fast::TurnTowards(dir, target, step);
      ASSERT_EQ(std::memcmp(&plain, &stepped, sizeof plain), 0)
          << "turn " << degrees << ", case " << k << ": " << plain.x << ", " << plain.y << ", " << plain.z
          << " against " << stepped.x << ", " << stepped.y << ", " << stepped.z;
      ASSERT_EQ(std::memcmp(&plain, &inLine, sizeof plain), 0)
          << "turn " << degrees << ", case " << k << ": " << plain.x << ", " << plain.y << ", " << plain.z
          << " against the inline " << inLine.x << ", " << inLine.y << ", " << inLine.z;
      turned += !SameBits(plain, dir) && !SameBits(plain, target);
      arrived += SameBits(plain, target) && !SameBits(dir, target);
    }
  }
  EXPECT_GT(turned, 1000);
  EXPECT_GT(arrived, 300);
}

TEST_F(Angles, TargetInArcLooksAlongTheFacing) {
  D3DVECTOR origin{5, 1, -2};
  struct Case {
    double facingYaw, facingPitch, targetYaw, targetPitch;
    Integer arc;
    Single radius;
    bool want;
  } cases[] = {
      {0, 0, 0, 0, 30, 0, true},
      {0, 0, 25, 0, 30, 0, true},
      {0, 0, 90, 0, 30, 0, false},
      {0, 0, 40, 0, 30, 0.2f, true},   // an edge ray passes sin 10 = 0.17 from the unit point
      {0, 0, -40, 0, 30, 0.2f, true},
      {0, 0, 40, 0, 30, 0.1f, false},
      {0, 0, 0, 45, 30, 0, false},
      // A pitched weapon sees what lies along its facing, and not what lies 90 degrees off it.
      {0, 45, 0, 45, 20, 0, true},
      {0, 45, 0, -45, 20, 0, false},
      {120, -30, 120, -30, 10, 0, true},
      {120, -30, 125, -25, 10, 0, true},
      {120, -30, 120, 30, 10, 0, false},
      {250, 60, 250, 60, 5, 0, true},
  };
  for (const Case& c : cases) {
    D3DVECTOR facing = Exact(c.facingYaw, c.facingPitch);
    D3DVECTOR target = VecAdd(origin, VecScale(Exact(c.targetYaw, c.targetPitch), 20));
    EXPECT_EQ(TargetInArc(origin, facing, c.arc, 30, target, c.radius), c.want)
        << c.facingYaw << "/" << c.facingPitch << " -> " << c.targetYaw << "/" << c.targetPitch;
  }
}

TEST_F(Angles, ComputeInterceptAimsWhereTheShotMeetsTheTarget) {
  const D3DVECTOR shooter{1, 0, 2}, still{0, 0, 0};
  FrameMs = 16;
  // A target standing still: straight at it.
  {
    D3DVECTOR target{1, 0, -8}, aimDir, aimPoint;
    Single shot = 0.1f;
    ComputeIntercept(target, MakeVector(1, 0, 0), 0, shooter, still, 0, shot, aimDir, aimPoint, -1);
    ExpectVectorWithin(aimPoint, MakeVector(1, 0, -8), 0);
    ExpectVectorWithin(aimDir, MakeVector(0, 0, -1), 0);
    EXPECT_EQ(shot, 0.1f);
  }
  // A crossing target: the shot and the target reach the aim point together (one frame less).
  {
    D3DVECTOR target{1, 0, -8}, aimDir, aimPoint;
    const D3DVECTOR dir{1, 0, 0};
    const Single speed = 0.01f, shotSpeed = 0.1f;
    const double frame = FrameMs;
    Single shot = shotSpeed;
    ComputeIntercept(target, dir, speed, shooter, still, 0, shot, aimDir, aimPoint, -1);
    ExpectVectorWithin(target, MakeVector(0.99f, 0, -8), 1e-6);  // one millisecond earlier, stored back
    double flight = (aimPoint.x - target.x) / speed + frame;
    D3DVECTOR met = VecAdd(target, VecScale(dir, static_cast<Single>(speed * flight)));
    EXPECT_NEAR(VecLength(VecSubtract(met, shooter)), shotSpeed * flight, 1e-3);
    EXPECT_GT(aimDir.x, 0);
    EXPECT_NEAR(VecLength(aimDir), 1, 1e-6);
  }
  // No positive root (faster than the shot, moving away) and a = 0 (as fast as the shot): at P.
  for (Single speed : {0.5f, 0.1f}) {
    D3DVECTOR target{1, 0, -8}, aimDir, aimPoint;
    Single shot = 0.1f;
    ComputeIntercept(target, MakeVector(0, 0, -1), speed, shooter, still, 0, shot, aimDir, aimPoint, -1);
    ExpectVectorWithin(aimPoint, target, 0);
    ExpectVectorWithin(aimDir, MakeVector(0, 0, -1), 1e-7);
  }
  // A shooter closing on its target adds its speed; one moving away does not.
  {
    D3DVECTOR target{1, 0, -8}, aimDir, aimPoint;
    Single shot = 0.1f;
    ComputeIntercept(target, MakeVector(1, 0, 0), 0, shooter, MakeVector(0, 0, -1), 0.05f, shot, aimDir,
                     aimPoint, -1);
    EXPECT_NEAR(shot, 0.15f, 1e-7);
    shot = 0.1f;
    ComputeIntercept(target, MakeVector(1, 0, 0), 0, shooter, MakeVector(0, 0, 1), 0.05f, shot, aimDir,
                     aimPoint, -1);
    EXPECT_EQ(shot, 0.1f);
  }
}
