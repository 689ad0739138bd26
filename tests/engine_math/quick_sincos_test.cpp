// fast::SureSinCos and fast::QuickSinCos against the library's sine and cosine of the angle in
// radians, each rounded to Single, bit for bit: a sweep through every Single's bit patterns in
// steps, random angles on the circle and far beyond it, exact multiples of the quarter turns and
// their neighbours, signed zeros, subnormals, the largest Singles, infinities and NaN. The angles
// whose library value lies close to half-way between two Singles are counted apart: the
// polynomial must not claim any of them wrongly, and must hand most of the others back as sure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "engine/math.h"
#include "engine/math_inline.h"

namespace {

// The rotations' literal sine and cosine.
fast::SinCos LibrarySinCos(Single degrees) {
  const double radians = double(degrees) * double(kDegToRad);
  return fast::SinCos{static_cast<Single>(std::sin(radians)), static_cast<Single>(std::cos(radians))};
}

bool SameBits(fast::SinCos a, fast::SinCos b) { return std::memcmp(&a, &b, sizeof a) == 0; }

Single FromBits(uint32_t bits) {
  Single x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Whether v lies within 2^-28 of its size from a point half-way between two Singles.
bool NearHalfway(double v) {
  const Single f = static_cast<Single>(v);
  const double up = std::nextafter(f, std::numeric_limits<Single>::infinity());
  const double down = std::nextafter(f, -std::numeric_limits<Single>::infinity());
  const double margin = std::fabs(v) * 0x1p-28;
  return std::fabs(v - (double(f) + up) / 2) < margin || std::fabs(v - (double(f) + down) / 2) < margin;
}

struct Tally {
  long long angles = 0, sure = 0, nearHalfway = 0, nearHalfwaySure = 0;
};

// Both procedures on one angle against the library; the tally counts what they met.
void Check(Single degrees, Tally& tally) {
  const fast::SinCos expected = LibrarySinCos(degrees);
  fast::SinCos sure{};
  const bool isSure = fast::SureSinCos(degrees, sure);
  if (isSure) {
    ASSERT_TRUE(SameBits(sure, expected)) << std::hexfloat << "SureSinCos(" << degrees << ") gave " << sure.s << ", "
                                          << sure.c << " for " << expected.s << ", " << expected.c;
  }
  ASSERT_TRUE(SameBits(fast::QuickSinCos(degrees), expected)) << std::hexfloat << "QuickSinCos(" << degrees << ")";
  const double radians = double(degrees) * double(kDegToRad);
  const bool near = NearHalfway(std::sin(radians)) || NearHalfway(std::cos(radians));
  ++tally.angles;
  tally.sure += isSure ? 1 : 0;
  tally.nearHalfway += near ? 1 : 0;
  tally.nearHalfwaySure += near && isSure ? 1 : 0;
}

TEST(QuickSinCos, TheEdgesGiveTheLibrarysSingles) {
  const Single inf = std::numeric_limits<Single>::infinity();
  const Single edges[] = {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-38f, 1.17549435e-38f, 1e-30f, 1e-10f, 1e-7f, 0.001f,
                          0.5f, 1, 44.999996f, 45, 45.000004f, 89.99999f, 90, 90.00001f, 135, 180, 225, 270, 315,
                          360, -90, -180, -270, -360, 720, 3600, 999999.94f, 1e6f, 1000000.06f, 1048576, 16777216,
                          3.4028235e38f, -3.4028235e38f, inf, -inf, std::numeric_limits<Single>::quiet_NaN(),
                          -std::numeric_limits<Single>::quiet_NaN(), FromBits(0x7f800001u), FromBits(0xffc12345u)};
  Tally tally;
  for (Single d : edges) Check(d, tally);
  // Every multiple of 90, 45, 30, 15, 1 and 0.5 degrees up to past a million, with the Singles
  // either side of it: the angles where the reduction leaves the least.
  for (double step : {90.0, 45.0, 30.0, 15.0}) {
    for (double a = 0; a <= 1.1e6; a += step * (a < 3600 ? 1 : 97)) {
      for (Single d : {static_cast<Single>(a), static_cast<Single>(-a)}) {
        Check(d, tally);
        Check(std::nextafter(d, inf), tally);
        Check(std::nextafter(d, -inf), tally);
      }
    }
  }
  for (int i = -7200; i <= 7200; ++i) Check(static_cast<Single>(i * 0.5), tally);
  EXPECT_GT(tally.sure, tally.angles * 9 / 10);
  // Zeros, angles below 2^-100, beyond a million degrees, infinity and NaN are left to the library;
  // a zero's sine keeps its sign through it.
  fast::SinCos unused{};
  EXPECT_FALSE(fast::SureSinCos(-0.0f, unused));
  EXPECT_FALSE(fast::SureSinCos(1e-31f, unused));
  EXPECT_TRUE(fast::SureSinCos(1e-29f, unused));
  EXPECT_TRUE(std::signbit(fast::QuickSinCos(-0.0f).s));
  EXPECT_FALSE(fast::SureSinCos(1000000.06f, unused));
  EXPECT_FALSE(fast::SureSinCos(inf, unused));
  EXPECT_FALSE(fast::SureSinCos(std::numeric_limits<Single>::quiet_NaN(), unused));
}

TEST(QuickSinCos, EveryStepOfTheSinglesGivesTheLibrarysSingles) {
  // About 4.1 million bit patterns spread over all of them: every size, both signs, subnormals,
  // infinities and NaN.
  Tally tally;
  for (uint64_t bits = 0; bits < (uint64_t{1} << 32); bits += 1031) {
    Check(FromBits(static_cast<uint32_t>(bits)), tally);
    if (testing::Test::HasFatalFailure()) return;
  }
  // The sizes from 2^-100 to a million degrees are 120 of the 256 exponents.
  EXPECT_GT(tally.sure, tally.angles * 45 / 100);
}

TEST(QuickSinCos, RandomAnglesGiveTheLibrarysSingles) {
  // Angles on and around the circle as the ships' turns meet them, then far beyond it.
  std::mt19937_64 random(20261217);
  std::uniform_real_distribution<float> circle(-720, 720), far(-1.05e6f, 1.05e6f);
  Tally near, wide;
  for (int i = 0; i < 3000000; ++i) {
    Check(circle(random), near);
    if (testing::Test::HasFatalFailure()) return;
  }
  for (int i = 0; i < 500000; ++i) {
    Check(far(random), wide);
    if (testing::Test::HasFatalFailure()) return;
  }
  // Nearly every angle on the circle is sure; the library is called for about one in a thousand.
  EXPECT_GT(near.sure, near.angles - near.angles / 500);
  // Values close to half-way between two Singles were met, and most of them were still sure: the
  // check compares the ends of a span far narrower than 2^-28.
  EXPECT_GT(near.nearHalfway, 10000);
  EXPECT_GT(near.nearHalfwaySure, near.nearHalfway / 2);
  EXPECT_LT(near.nearHalfwaySure, near.nearHalfway);
}

}  // namespace
