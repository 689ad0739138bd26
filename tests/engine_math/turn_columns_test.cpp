// fast::TurnColumns, the short turn of two columns that forms only the turn's non-zero terms,
// against the full product with the turn matrix, bit for bit: random matrices of ordinary, exact,
// subnormal and huge entries and zeros of both signs, turned by library and exact sines, for all
// three pairs of columns; and, falling back to the product, matrices or sines not finite.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include "engine/math.h"
#include "tests/engine_math/math_test_support.h"
#include "engine/math_inline.h"

namespace {

struct Entries : RandomEntries {
  using RandomEntries::RandomEntries;
  Single Entry() {
    static constexpr Single kValues[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-42f, -1e-42f, 3e38f, -3e38f,
                                         std::numeric_limits<Single>::denorm_min(), std::numeric_limits<Single>::max()};
    switch (Pick(5)) {
      case 0: return kValues[Pick(static_cast<int>(std::size(kValues)))];
      case 1: return Ordinary(60);
      default: return Ordinary(4);
    }
  }
  Single NotFinite() {
    const Single bad[] = {std::numeric_limits<Single>::infinity(), -std::numeric_limits<Single>::infinity(),
                          std::numeric_limits<Single>::quiet_NaN()};
    return bad[Pick(3)];
  }
};

bool SameBits(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <int a, int b>
D3DMATRIX TurnByProduct(const D3DMATRIX& m, Single sine, Single cosine) {
  D3DMATRIX turn = fast::Identity();
  turn.m[a][a] = cosine;
  turn.m[a][b] = -sine;
  turn.m[b][a] = sine;
  turn.m[b][b] = cosine;
  return fast::MatrixMultiply(m, turn);
}

template <int a, int b>
void CheckTurns(uint32_t seed) {
  Entries e(seed);
  for (int n = 0; n < 100000; ++n) {
    D3DMATRIX m;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.m[r][c] = e.Entry();
    Single sine, cosine;
    if (n % 3 == 0) {
      const fast::SinCos r = fast::RotationSinCos(e.Ordinary(0) * 360);
      sine = r.s;
      cosine = r.c;
    } else {
      sine = e.Entry();
      cosine = e.Entry();
    }
    if (n % 50 == 0) m.m[e.Pick(4)][e.Pick(4)] = e.NotFinite();
    if (n % 70 == 0) (e.Pick(2) ? sine : cosine) = e.NotFinite();
    const D3DMATRIX want = TurnByProduct<a, b>(m, sine, cosine);
    const D3DMATRIX got = fast::TurnColumns<a, b>(m, sine, cosine);
    // A NaN from the product is compared as a NaN: which one a sum of NaNs hands on is the compiler's.
    bool same = SameBits(want, got);
    if (!same) {
      same = true;
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
          if (std::bit_cast<uint32_t>(want.m[r][c]) != std::bit_cast<uint32_t>(got.m[r][c]) &&
              !(std::isnan(want.m[r][c]) && std::isnan(got.m[r][c])))
            same = false;
    }
    ASSERT_TRUE(same) << "columns " << a << " " << b << ", case " << n;
  }
}

TEST(TurnColumns, MatchesTheProductWithTheTurnBitForBit) {
  CheckTurns<0, 1>(21);
  CheckTurns<0, 2>(22);
  CheckTurns<1, 2>(23);
}

}  // namespace
