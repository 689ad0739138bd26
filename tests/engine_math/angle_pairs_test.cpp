// fast::DirectionToAnglesPaired and fast::AnglesToDirectionPaired against the scalar inline forms,
// bit for bit: the directions and angles on either side of every half-way point between two table
// rows, in every quadrant, the zero vectors and axes of either angle, signed zeros, subnormals,
// the largest Singles, infinities and NaN, a sweep through the Singles' bit patterns in steps and
// random directions and angles. The turns written out in line against TurnAboutAxis and
// TurnByStep likewise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/math.h"
#include "engine/math_angle_pairs.h"
#include "engine/math_inline.h"

namespace {

class AnglePairs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitTrigTables(); }
};

Single FromBits(uint32_t bits) {
  Single x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

const Single kInf = std::numeric_limits<Single>::infinity();
const Single kNaN = std::numeric_limits<Single>::quiet_NaN();

void CheckDirection(const D3DVECTOR& dir) {
  Single yaw = 7, pitch = 7, pairedYaw = 7, pairedPitch = 7;
  fast::DirectionToAngles(yaw, pitch, dir);
  fast::DirectionToAnglesPaired(pairedYaw, pairedPitch, dir);
  ASSERT_TRUE(SameBits(yaw, pairedYaw) && SameBits(pitch, pairedPitch))
      << std::hexfloat << "(" << dir.x << ", " << dir.y << ", " << dir.z << ") gave " << pairedYaw << ", "
      << pairedPitch << " for " << yaw << ", " << pitch;
}

void CheckAngles(Single yaw, Single pitch, Single length = 1) {
  const D3DVECTOR expected = fast::AnglesToDirection(yaw, pitch, length);
  const D3DVECTOR paired = fast::AnglesToDirectionPaired(yaw, pitch, length);
  ASSERT_TRUE(SameBits(expected, paired)) << std::hexfloat << "(" << yaw << ", " << pitch << ", " << length << ")";
}

// The direction with these components and every sign of them.
void CheckSigns(Single x, Single y, Single z) {
  for (Single sx : {1.0f, -1.0f})
    for (Single sy : {1.0f, -1.0f})
      for (Single sz : {1.0f, -1.0f}) CheckDirection(D3DVECTOR{sx * x, sy * y, sz * z});
}

TEST_F(AnglePairs, TheEdgesGiveTheScalarAngles) {
  const Single values[] = {0.0f, 1e-45f, 1e-40f, 1.17549435e-38f, 1e-20f, 1e-7f, 0.5f, 1, 2, 3e7f, 1e19f,
                           1e20f, 3.4028235e38f, kInf, kNaN, FromBits(0x7f800001u)};
  for (Single x : values)
    for (Single y : values)
      for (Single z : values) {
        CheckSigns(x, y, z);
        if (testing::Test::HasFatalFailure()) return;
      }
}

TEST_F(AnglePairs, TheRowEdgesGiveTheScalarAngles) {
  // A ratio of (2k + 1) / 20000 lies half-way between rows k and k + 1: the yaw's ratio from x and
  // z, the pitch's from y and the horizontal length (x alone), on the Singles either side too.
  for (int k = 0; k < 10000; ++k) {
    const Single near = static_cast<Single>(2 * k + 1), far = static_cast<Single>(20000 - (2 * k + 1));
    for (Single a : {near, std::nextafter(near, kInf), std::nextafter(near, 0.0f)}) {
      CheckSigns(a, 0.5f, far);
      CheckSigns(a, 0, far);
      CheckSigns(far, a, 0);
      CheckSigns(far, a, 1e-30f);
      CheckSigns(a * 1e-3f, far * 1e-3f, 0);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
}

TEST_F(AnglePairs, EveryStepOfTheSinglesGivesTheScalarAngles) {
  // About 4.1 million bit patterns for each component in turn, the others drawn at random.
  std::mt19937 random(27);
  std::uniform_real_distribution<float> unit(-1, 1);
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 1031) {
    const Single v = FromBits(static_cast<uint32_t>(bits));
    CheckDirection(D3DVECTOR{v, unit(random), unit(random)});
    CheckDirection(D3DVECTOR{unit(random), v, unit(random)});
    CheckDirection(D3DVECTOR{unit(random), unit(random), v});
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST_F(AnglePairs, RandomDirectionsGiveTheScalarAngles) {
  std::mt19937 random(2026);
  std::normal_distribution<float> normal(0, 1);
  std::uniform_real_distribution<float> scale(-30, 30);
  for (int i = 0; i < 2000000; ++i) {
    D3DVECTOR d{normal(random), normal(random), normal(random)};
    Single length;
    CheckDirection(fast::VecNormalize(d, length));
    const Single s = std::exp2(scale(random));
    CheckDirection(D3DVECTOR{d.x * s, d.y, d.z / s});
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST_F(AnglePairs, TheRowEdgesGiveTheScalarDirection) {
  // Half-way between every two TrigTable rows, on and either side, on and off the circle.
  for (int r = -3600; r <= 7200; ++r) {
    const Single mid = static_cast<Single>((r + 0.5) / 10), whole = static_cast<Single>(r / 10.0);
    for (Single a : {mid, std::nextafter(mid, kInf), std::nextafter(mid, -kInf), whole,
                     std::nextafter(whole, kInf), std::nextafter(whole, -kInf)}) {
      CheckAngles(a, 33.3f);
      CheckAngles(-12.25f, a);
      CheckAngles(a, a, 0.3f);
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  const Single edges[] = {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-6f, -1e-6f, 359.99997f, 360, -360, 1e10f,
                          -1e10f, 3.4028235e38f, kInf, -kInf, kNaN, FromBits(0xffc12345u)};
  for (Single yaw : edges)
    for (Single pitch : edges)
      for (Single length : {1.0f, 0.0f, -2.5f, kInf, kNaN}) CheckAngles(yaw, pitch, length);
}

TEST_F(AnglePairs, EveryStepOfTheSinglesGivesTheScalarDirection) {
  std::mt19937 random(28);
  std::uniform_real_distribution<float> circle(-400, 760);
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 1031) {
    const Single v = FromBits(static_cast<uint32_t>(bits));
    CheckAngles(v, circle(random));
    CheckAngles(circle(random), v);
    if (testing::Test::HasFatalFailure()) return;
  }
  for (int i = 0; i < 2000000; ++i) {
    CheckAngles(circle(random), circle(random));
    if (testing::Test::HasFatalFailure()) return;
  }
}

// The same bits, or NaN for NaN: which NaN a product or sum of two NaNs gives follows the order the
// compiler puts their operands in, which the source does not fix (an unoptimised build of
// TurnAboutAxis itself gives another sign than an optimised one).
bool SameTurn(const D3DVECTOR& a, const D3DVECTOR& b) {
  auto same = [](Single x, Single y) { return SameBits(x, y) || (std::isnan(x) && std::isnan(y)); };
  return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}

void CheckTurn(const D3DVECTOR& v, const D3DVECTOR& axis, fast::SinCos r) {
  const D3DVECTOR expected = fast::TurnAboutAxis(v, axis, r);
  const D3DVECTOR inLine = fast::TurnAboutAxisInLine(v, axis, r);
  ASSERT_TRUE(SameTurn(expected, inLine)) << std::hexfloat << "(" << v.x << ", " << v.y << ", " << v.z << ") about ("
                                          << axis.x << ", " << axis.y << ", " << axis.z << ") by " << r.s << ", " << r.c;
}

void CheckStep(const D3DVECTOR& dir, const D3DVECTOR& target, const TurnStep& step) {
  const Single d = fast::VecDot(dir, target);
  const D3DVECTOR expected = fast::TurnByStep(dir, target, d, step);
  const D3DVECTOR inLine = fast::TurnByStepInLine(dir, target, d, step);
  ASSERT_TRUE(SameTurn(expected, inLine)) << std::hexfloat << "(" << dir.x << ", " << dir.y << ", " << dir.z
                                          << ") toward (" << target.x << ", " << target.y << ", " << target.z
                                          << ") by " << step.degrees;
}

TEST_F(AnglePairs, TheEdgesGiveTheScalarTurn) {
  // Unit axes (their length rounds to 1), long and short ones, zeros, and the values that are no
  // numbers, for the axis, the turned vector and the sine and cosine alike.
  const Single values[] = {0.0f, -0.0f, 1e-40f, 1e-6f, 0.6f, -0.8f, 1, -1, 2.5f, 1e30f, kInf, -kInf, kNaN};
  const fast::SinCos turns[] = {{0, 1}, {0.5f, 0.8660254f}, {-0.0871557f, 0.9961947f}, {1, 0}, {kNaN, 1}, {0, kInf}};
  for (Single a : values)
    for (Single b : values)
      for (Single c : {0.0f, 0.8f, -1e30f, kNaN})
        for (const fast::SinCos& r : turns) {
          CheckTurn(D3DVECTOR{a, b, c}, D3DVECTOR{b, c, a}, r);
          CheckTurn(D3DVECTOR{0.6f, 0, -0.8f}, D3DVECTOR{a, b, c}, r);
          if (testing::Test::HasFatalFailure()) return;
        }
}

TEST_F(AnglePairs, RandomTurnsGiveTheScalarTurn) {
  std::mt19937 random(29);
  std::normal_distribution<float> normal(0, 1);
  std::uniform_real_distribution<float> degrees(-30, 30);
  for (int i = 0; i < 1000000; ++i) {
    Single length;
    const D3DVECTOR dir = fast::VecNormalize(D3DVECTOR{normal(random), normal(random), normal(random)}, length);
    const D3DVECTOR target = fast::VecNormalize(D3DVECTOR{normal(random), normal(random), normal(random)}, length);
    const TurnStep step = MakeTurnStep(i % 97 == 0 ? 0.0f : degrees(random));
    CheckStep(dir, target, step);
    CheckStep(dir, D3DVECTOR{-dir.x, -dir.y, -dir.z}, step);  // exactly opposite: about +y
    CheckTurn(dir, D3DVECTOR{target.x * 3, target.y * 3, target.z * 3}, fast::SinCos{step.sine, step.cosine});
    if (testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
