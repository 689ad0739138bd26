// InvertMatrixKept and InvertMovedMatrix against InvertMatrix, bit for bit: an earlier frame and
// the same frame moved,
// over random turns full of signed zeros, subnormal, huge and exact values, translations of every
// sign (zeros of both signs, huge ones, infinities, NaN), singular and nearly singular turns, and
// pairs that differ in more than their translation or are not of the affine form, which must fall
// back to the full inverse.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

#include "engine/math.h"
#include "engine/math_inline.h"

namespace {

constexpr Single kInf = std::numeric_limits<Single>::infinity();
constexpr Single kNaN = std::numeric_limits<Single>::quiet_NaN();

struct Values {
  std::mt19937 random;
  explicit Values(uint32_t seed) : random(seed) {}
  int Pick(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
  Single Ordinary() {
    std::uniform_real_distribution<Single> u(-1, 1);
    return std::ldexp(u(random), Pick(40) - 20);
  }
  // A turn entry: often an exact zero of either sign, as the turns of a level ship leave them.
  Single TurnEntry() {
    static constexpr Single kSpecial[] = {1.0f, -1.0f, 0.5f, 2.0f, 1e-42f, -1e-42f, 3e38f, -3e38f, 1e-20f};
    switch (Pick(8)) {
      case 0: case 1: return 0.0f;
      case 2: return -0.0f;
      case 3: return kSpecial[Pick(static_cast<int>(std::size(kSpecial)))];
      default: return Ordinary();
    }
  }
  // A translation entry: zeros of both signs, huge values, now and then not finite.
  Single Translation(bool allowNonFinite) {
    static constexpr Single kSpecial[] = {0.0f, -0.0f, 3e38f, -3e38f, 1e-42f, -1e-42f, 1.0f, -100.0f};
    if (allowNonFinite && Pick(40) == 0) {
      const Single bad[] = {kInf, -kInf, kNaN};
      return bad[Pick(3)];
    }
    if (Pick(4) == 0) return kSpecial[Pick(static_cast<int>(std::size(kSpecial)))];
    return Ordinary() * 100;
  }
};

bool SameBits(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The earlier frame: a turn (random entries or a real world matrix), the last column (0, 0, 0, 1)
// mostly, and a translation.
D3DMATRIX EarlierFrame(Values& v, int n) {
  D3DMATRIX m;
  if (n % 3 == 0) {
    const Single angles[] = {0.0f, 90.0f, 180.0f, -90.0f, 45.0f};
    auto angle = [&v, &angles]() { return v.Pick(2) ? angles[v.Pick(5)] : v.Ordinary() * 360; };
    const Single scale = v.Pick(10) == 0 ? v.TurnEntry() : 1.0f;
    m = BuildWorldMatrix(1, 1, scale, angle(), angle(), angle(), 0, 0, 0, 0, 0, 0);
  } else {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m.m[r][c] = v.TurnEntry();
    for (int r = 0; r < 3; ++r) m.m[r][3] = v.Pick(6) == 0 ? -0.0f : 0.0f;
    m.m[3][3] = 1;
  }
  for (int c = 0; c < 3; ++c) m.m[3][c] = v.Translation(true);
  return m;
}

// The same frame moved, or now and then changed in some other way.
D3DMATRIX MovedFrame(Values& v, const D3DMATRIX& before) {
  D3DMATRIX m = before;
  for (int c = 0; c < 3; ++c)
    if (v.Pick(5) != 0) m.m[3][c] = v.Translation(true);
  switch (v.Pick(30)) {
    case 0: m.m[v.Pick(3)][v.Pick(3)] = v.TurnEntry(); break;          // turned as well
    case 1: m.m[v.Pick(3)][3] = v.Pick(2) ? 1e-30f : kNaN; break;       // last column not zero
    case 2: m.m[3][3] = v.Pick(2) ? 2.0f : -0.0f; break;                // not the affine form
    case 3: m.m[v.Pick(3)][v.Pick(3)] = v.Pick(2) ? kInf : kNaN; break;  // a turn entry not finite
    case 4: m.m[v.Pick(3)][3] = m.m[0][3] == 0 && !std::signbit(m.m[0][3]) ? -0.0f : 0.0f; break;  // the other zero
    default: break;
  }
  return m;
}

TEST(MovedInverse, MatchesTheFullInverseBitForBit) {
  long long onlyMoved = 0;
  for (uint32_t seed : {1u, 2u, 3u}) {
    Values v(seed);
    for (int n = 0; n < 100000; ++n) {
      D3DMATRIX before = EarlierFrame(v, n);
      if (n % 97 == 0) before.m[3][3] = 0.5f;  // an earlier frame not of the affine form
      Single beforeDeterminant, literalDeterminant;
      InverseMemo memo;
      const D3DMATRIX beforeInverse = InvertMatrixKept(before, beforeDeterminant, memo);
      const D3DMATRIX beforeLiteral = InvertMatrix(before, literalDeterminant);
      ASSERT_TRUE(SameBits(beforeInverse, beforeLiteral)) << "seed " << seed << ", case " << n;
      ASSERT_TRUE(SameBits(beforeDeterminant, literalDeterminant)) << "seed " << seed << ", case " << n;
      // Several moves from one earlier frame, as a ship flies on with one turn.
      for (int k = 0; k < 3; ++k) {
        const D3DMATRIX m = MovedFrame(v, before);
        Single want, got;
        const D3DMATRIX literal = InvertMatrix(m, want);
        const D3DMATRIX fast = InvertMovedMatrix(m, memo, got);
        ASSERT_TRUE(SameBits(literal, fast)) << "seed " << seed << ", case " << n << ", move " << k;
        ASSERT_TRUE(SameBits(want, got)) << "seed " << seed << ", case " << n << ", move " << k;
        if (memo.Usable && std::memcmp(m.m, before.m, sizeof m.m[0] * 3) == 0) ++onlyMoved;
      }
    }
  }
  EXPECT_GT(onlyMoved, 300000) << "most pairs differ only in their translation, from a usable memo";
}

// A ship's frames as the rebuild makes them: a level ship (many zeros) and a banked one, moved by
// small steps and across the origin, where the translation's signs turn.
TEST(MovedInverse, ShipFramesMovedAcrossTheOrigin) {
  const Single turns[][3] = {{0, 0, 0}, {0, 90, 0}, {-12.5f, 200, 0}, {0, 33, -60}, {5, -180, 60}, {90, 0, 0}};
  for (const auto& t : turns) {
    const D3DMATRIX before = BuildWorldMatrix(1, 1, 1, t[0], t[1], t[2], 3, -0.0f, -7, 0, 0, 0);
    Single beforeDeterminant;
    InverseMemo memo;
    InvertMatrixKept(before, beforeDeterminant, memo);
    ASSERT_TRUE(memo.Usable);
    for (Single x = -2; x <= 2; x += 0.25f) {
      for (Single y : {-1.0f, -0.0f, 0.0f, 1.0f}) {
        D3DMATRIX m = before;
        m.m[3][0] = x;
        m.m[3][1] = y;
        m.m[3][2] = -x * 3;
        Single want, got;
        const D3DMATRIX literal = InvertMatrix(m, want);
        const D3DMATRIX fast = InvertMovedMatrix(m, memo, got);
        ASSERT_TRUE(SameBits(literal, fast)) << "turn " << t[0] << " " << t[1] << " " << t[2] << ", x " << x << ", y " << y;
        ASSERT_TRUE(SameBits(want, got));
      }
    }
  }
}

}  // namespace

// The in-line form the ship rebuild calls: when it takes a frame it writes InvertMatrix's bits into
// the destination; when it refuses one it leaves the destination and the determinant as they were,
// so the caller's fallback is the only writer.
TEST(MovedInverse, TheInLineFormWritesOnlyWhatItTakes) {
  Values v(7);
  long long taken = 0, refused = 0;
  for (int n = 0; n < 20000; ++n) {
    const D3DMATRIX before = EarlierFrame(v, n);
    Single beforeDeterminant;
    InverseMemo memo;
    InvertMatrixKept(before, beforeDeterminant, memo);
    const D3DMATRIX m = MovedFrame(v, before);
    D3DMATRIX out = ScaleMatrix(3, 5, 7);
    const D3DMATRIX untouched = out;
    Single got = 42;
    Single want;
    const D3DMATRIX literal = InvertMatrix(m, want);
    if (fast::InvertMovedInto(m, memo, out, got)) {
      ++taken;
      ASSERT_TRUE(SameBits(literal, out)) << "case " << n;
      ASSERT_TRUE(SameBits(want, got)) << "case " << n;
    } else {
      ++refused;
      ASSERT_TRUE(SameBits(untouched, out)) << "case " << n;
      ASSERT_TRUE(SameBits(got, 42.0f)) << "case " << n;
    }
  }
  EXPECT_GT(taken, 10000);
  EXPECT_GT(refused, 1000);
}

// The form for a frame known to have the memo's turn (the caller's promise, so only frames whose
// first three rows are the memo's are given to it): InvertMatrix's bits when it takes the frame;
// the destination untouched when the memo or the translation row does not serve.
TEST(MovedInverse, TheTurnFormMatchesTheFullInverseOfAMovedFrame) {
  long long taken = 0, refused = 0;
  for (uint32_t seed : {11u, 12u}) {
    Values v(seed);
    for (int n = 0; n < 60000; ++n) {
      D3DMATRIX before = EarlierFrame(v, n);
      if (n % 97 == 0) before.m[3][3] = 0.5f;
      Single beforeDeterminant;
      InverseMemo memo;
      InvertMatrixKept(before, beforeDeterminant, memo);
      for (int k = 0; k < 3; ++k) {
        D3DMATRIX m = MovedFrame(v, before);
        std::memcpy(m.m, before.m, sizeof m.m[0] * 3);  // the promise: the memo's turn, moved
        D3DMATRIX out = ScaleMatrix(3, 5, 7);
        const D3DMATRIX untouched = out;
        Single want;
        const D3DMATRIX literal = InvertMatrix(m, want);
        if (fast::InvertTurnMovedInto(m, memo, out)) {
          ++taken;
          ASSERT_TRUE(SameBits(literal, out)) << "seed " << seed << ", case " << n << ", move " << k;
        } else {
          ++refused;
          ASSERT_TRUE(SameBits(untouched, out)) << "seed " << seed << ", case " << n << ", move " << k;
        }
      }
    }
  }
  EXPECT_GT(taken, 200000);
  EXPECT_GT(refused, 1000);
}
