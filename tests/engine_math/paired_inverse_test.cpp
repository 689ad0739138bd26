// InvertMatrix, which works two elements at a time, against InvertMatrixByElements bit for bit
// (the inverse and the determinant): random matrices of ordinary, exact, subnormal and huge
// entries, zeros of both signs, infinities and NaNs of many payloads and both signs, singular and
// nearly singular ones, and the world matrices the game builds.
//
// Where the result is a NaN only its being a NaN is compared: when two NaNs meet in a product or
// sum the machine hands on one of them by operand order, and the compiler orders the operands of
// a product, or folds a negation into the next sum, as it likes, in either form.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include "engine/math.h"
#include "tests/engine_math/math_test_support.h"

namespace {

struct Entries : RandomEntries {
  using RandomEntries::RandomEntries;
  // Any NaN: either sign, quiet or signalling, any payload.
  Single NaN() {
    uint32_t payload = static_cast<uint32_t>(random()) & 0x007fffffu;
    if (payload == 0) payload = 1;
    return std::bit_cast<Single>((static_cast<uint32_t>(random()) & 0x80000000u) | 0x7f800000u | payload);
  }
  Single Special() {
    static constexpr Single kValues[] = {0.0f,  -0.0f,  1.0f,   -1.0f,  0.5f,    2.0f,     1e-42f,
                                         -1e-42f, 1e-38f, 3e38f, -3e38f, 1e-20f, 1e20f, 1.0f / 3.0f,
                                         std::numeric_limits<Single>::infinity(),
                                         -std::numeric_limits<Single>::infinity(),
                                         std::numeric_limits<Single>::denorm_min(),
                                         std::numeric_limits<Single>::max()};
    return kValues[Pick(static_cast<int>(std::size(kValues)))];
  }
  Single Any(int kind) {
    switch (kind) {
      case 0: return Ordinary(4);
      case 1: return Pick(3) == 0 ? Special() : Ordinary(4);
      case 2: return Pick(2) == 0 ? (Pick(2) ? 0.0f : -0.0f) : Ordinary(2);
      case 3: return Ordinary(60);  // products that overflow and underflow in Single, not in double
      case 4: return Pick(16) == 0 ? NaN() : Pick(8) == 0 ? Special() : Ordinary(4);
      default: return std::bit_cast<Single>(static_cast<uint32_t>(random()));  // any bits at all
    }
  }
};

// The same bits, or NaNs both.
bool SameBits(Single a, Single b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (a != a && b != b); }
bool SameBits(const D3DMATRIX& a, const D3DMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!SameBits(a.m[r][c], b.m[r][c])) return false;
  return true;
}

// A random matrix, now and then made singular or nearly so, or given the affine form.
D3DMATRIX RandomMatrix(Entries& e, int n) {
  D3DMATRIX m;
  const int kind = n % 6;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = e.Any(kind);
  switch (e.Pick(12)) {
    case 0: std::memcpy(m.m[e.Pick(4)], m.m[e.Pick(4)], sizeof m.m[0]); break;  // two rows alike
    case 1:  // a column of zeros of either sign
      for (int r = 0, c = e.Pick(4); r < 4; ++r) m.m[r][c] = e.Pick(2) ? 0.0f : -0.0f;
      break;
    case 2:  // a row a multiple of another, nudged by an ulp now and then
      for (int c = 0, from = e.Pick(4), to = e.Pick(4); c < 4; ++c)
        m.m[to][c] = e.Pick(4) == 0 ? std::nextafter(m.m[from][c] * 3, 0.0f) : m.m[from][c] * 3;
      break;
    case 3:  // the affine form of a frame
      m.m[0][3] = m.m[1][3] = m.m[2][3] = 0;
      m.m[3][3] = 1;
      break;
    default: break;
  }
  return m;
}

TEST(PairedInverse, MatchesTheInverseByElementsBitForBit) {
  long long inverted = 0, singular = 0, notANumber = 0;
  for (uint32_t seed : {11u, 12u, 13u}) {
    Entries e(seed);
    for (int n = 0; n < 200000; ++n) {
      const D3DMATRIX m = RandomMatrix(e, n);
      Single want, got;
      const D3DMATRIX literal = InvertMatrixByElements(m, want);
      const D3DMATRIX paired = InvertMatrix(m, got);
      ASSERT_TRUE(SameBits(literal, paired)) << "seed " << seed << ", case " << n;
      ASSERT_TRUE(SameBits(want, got)) << "seed " << seed << ", case " << n;
      if (want == 0) ++singular;
      else if (want != want) ++notANumber;
      else ++inverted;
    }
  }
  // Every branch is well exercised.
  EXPECT_GT(inverted, 200000);
  EXPECT_GT(singular, 20000);
  EXPECT_GT(notANumber, 20000);
}

// The frames the game inverts: scaled, turned and moved world and object matrices.
TEST(PairedInverse, WorldMatricesBitForBit) {
  Entries e(5);
  for (int n = 0; n < 50000; ++n) {
    auto angle = [&e]() { return e.Pick(3) == 0 ? static_cast<Single>(e.Pick(8) * 45) : e.Ordinary(0) * 360; };
    const Single scale = e.Pick(8) == 0 ? e.Any(1) : 1.0f;
    const D3DMATRIX m =
        n % 2 == 0 ? BuildWorldMatrix(scale, 1, e.Pick(2) ? 1.0f : 1.5f, angle(), angle(), angle(), e.Ordinary(7),
                                      e.Ordinary(7), e.Ordinary(7), 0, 0, 0)
                   : BuildObjectMatrix(1, scale, 1, angle(), angle(), angle(), e.Ordinary(7), e.Ordinary(7), e.Ordinary(7));
    Single want, got;
    const D3DMATRIX literal = InvertMatrixByElements(m, want);
    const D3DMATRIX paired = InvertMatrix(m, got);
    ASSERT_TRUE(SameBits(literal, paired)) << "case " << n;
    ASSERT_TRUE(SameBits(want, got)) << "case " << n;
  }
}

}  // namespace
