// The turns, the corner products and the point transform of math_inline.h leave out the terms
// whose factor is an exact zero, or work on pairs of lanes. Here each is held against the literal
// form, written out below as a full 4 x 4 product, bit for bit: random and exact values, signed
// zeros, subnormals, huge values, infinities and NaN (a NaN where the literal form has one).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/vertices.h"

namespace {

D3DMATRIX LiteralProduct(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(a.m[r][k]) * b.m[k][c];
      out.m[r][c] = static_cast<Single>(sum);
    }
  return out;
}

// The turn about axis 0 (x), 1 (y) or 2 (z) by its Single sine and cosine, as the turns build it.
D3DMATRIX LiteralTurn(const D3DMATRIX& m, int axis, Single degrees) {
  const double radians = double(degrees) * double(kDegToRad);
  const Single s = static_cast<Single>(std::sin(radians)), c = static_cast<Single>(std::cos(radians));
  D3DMATRIX t;
  t.m[0][0] = t.m[1][1] = t.m[2][2] = t.m[3][3] = 1;
  const int i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;
  t.m[i][i] = c;
  t.m[j][j] = c;
  if (axis == 1) {
    t.m[i][j] = s;
    t.m[j][i] = -s;
  } else {
    t.m[i][j] = -s;
    t.m[j][i] = s;
  }
  return LiteralProduct(m, t);
}

D3DVECTOR LiteralTransform(const D3DVECTOR& v, const D3DMATRIX& m) {
  double out[3];
  for (int c = 0; c < 3; ++c)
    out[c] = double(v.x) * m.m[0][c] + double(v.y) * m.m[1][c] + double(v.z) * m.m[2][c] + m.m[3][c];
  return D3DVECTOR{static_cast<Single>(out[0]), static_cast<Single>(out[1]), static_cast<Single>(out[2])};
}

// Every Single the same bits, or both NaN: which NaN a sum with a NaN operand passes on follows
// the order in which the compiler happens to place the operands, in the literal form too.
bool SameBits(const void* a, const void* b, size_t n) {
  const Single* x = static_cast<const Single*>(a);
  const Single* y = static_cast<const Single*>(b);
  for (size_t i = 0; i < n / sizeof(Single); ++i)
    if (std::memcmp(&x[i], &y[i], sizeof(Single)) != 0 && !(std::isnan(x[i]) && std::isnan(y[i]))) return false;
  return true;
}

// Values that catch a dropped term: signed zeros, exact small integers, subnormals, huge numbers,
// infinities and NaN beside ordinary random numbers.
struct Values {
  std::mt19937 random{20240601};
  Single Next(int specialOneIn) {
    static constexpr Single kSpecial[] = {0.0f,  -0.0f, 1.0f,  -1.0f, 2.0f, 0.5f, 1e-42f, -1e-42f,
                                          3e38f, -3e38f, std::numeric_limits<Single>::infinity(),
                                          -std::numeric_limits<Single>::infinity(),
                                          std::numeric_limits<Single>::quiet_NaN()};
    if (random() % specialOneIn == 0) return kSpecial[random() % std::size(kSpecial)];
    std::uniform_real_distribution<Single> u(-1, 1);
    return std::ldexp(u(random), static_cast<int>(random() % 40) - 20);
  }
  D3DMATRIX Matrix(int specialOneIn) {
    D3DMATRIX m;
    for (auto& row : m.m)
      for (Single& x : row) x = Next(specialOneIn);
    return m;
  }
};

TEST(ShortProducts, TurnsMatchTheFullProductBitForBit) {
  Values v;
  for (int n = 0; n < 60000; ++n) {
    // Mostly finite matrices and angles, which take the short form; some with specials, which
    // must fall back to the full product.
    const D3DMATRIX m = v.Matrix(n % 3 == 0 ? 4 : 64);
    const Single degrees = n % 50 == 0 ? v.Next(2) : static_cast<Single>(v.Next(1000) * 720.0);
    const D3DMATRIX x = fast::RotateMatrixX(m, degrees), y = fast::RotateMatrixY(m, degrees),
                    z = fast::RotateMatrixZ(m, degrees);
    const D3DMATRIX wx = LiteralTurn(m, 0, degrees), wy = LiteralTurn(m, 1, degrees), wz = LiteralTurn(m, 2, degrees);
    ASSERT_TRUE(SameBits(&x, &wx, sizeof x)) << "x turn, case " << n;
    ASSERT_TRUE(SameBits(&y, &wy, sizeof y)) << "y turn, case " << n;
    ASSERT_TRUE(SameBits(&z, &wz, sizeof z)) << "z turn, case " << n;
  }
}

TEST(ShortProducts, CornerProductsMatchTheFullProductBitForBit) {
  InitQuadCorners();
  Values v;
  const D3DMATRIX tables[] = {QuadCorners, QuadCornersXZ, QuadCornersUp, QuadCornersDown, QuadCornersYZ};
  for (int n = 0; n < 60000; ++n) {
    D3DMATRIX a = tables[n % std::size(tables)];
    if (n % 7 == 1) a = fast::RotateMatrixZ(a, v.Next(1000) * 360);  // a turned table keeps its zeros
    if (n % 11 == 2) {
      // Scaled corners, signed zeros in the empty columns, or a stray value that is not a table.
      for (auto& row : a.m)
        for (Single& x : row) x = x == 0 ? (v.random() % 2 ? 0.0f : -0.0f) : static_cast<Single>(x * v.Next(8));
      if (v.random() % 3 == 0) a.m[v.random() % 4][v.random() % 4] = v.Next(4);
    }
    const D3DMATRIX b = v.Matrix(n % 2 == 0 ? 6 : 100);
    const D3DMATRIX got = fast::CornerProduct(a, b), want = LiteralProduct(a, b);
    ASSERT_TRUE(SameBits(&got, &want, sizeof got)) << "case " << n;
    const D3DMATRIX full = fast::MatrixMultiply(a, b);
    ASSERT_TRUE(SameBits(&full, &want, sizeof full)) << "case " << n;
  }
}

TEST(ShortProducts, PointTransformMatchesTheLiteralSumsBitForBit) {
  Values v;
  for (int n = 0; n < 60000; ++n) {
    const D3DMATRIX m = v.Matrix(n % 2 == 0 ? 8 : 200);
    const D3DVECTOR p{v.Next(10), v.Next(10), v.Next(10)};
    const D3DVECTOR got = fast::VecTransform(p, m), want = LiteralTransform(p, m);
    ASSERT_TRUE(SameBits(&got, &want, sizeof got)) << "case " << n;
  }
}

// The pair widening every paired form starts from: each lane the scalar widening to the bit, NaN
// payloads (quiet and signalling), subnormals, signed zeros and infinities included.
TEST(ShortProducts, PairWideningMatchesTheScalarWideningBitForBit) {
  const uint32_t patterns[] = {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x3f800000u, 0x7f7fffffu,
                               0x7f800000u, 0xff800000u, 0x7fc00000u, 0xffc12345u, 0x7f800001u, 0xff9abcdeu};
  for (uint32_t a : patterns)
    for (uint32_t b : patterns) {
      Single pair[2];
      std::memcpy(&pair[0], &a, sizeof a);
      std::memcpy(&pair[1], &b, sizeof b);
      const fast::DoublePair got = fast::WidePair(pair);
      const double want[2] = {double(pair[0]), double(pair[1])};
      EXPECT_EQ(std::memcmp(&got, want, sizeof want), 0) << std::hex << a << " " << b;
    }
}

}  // namespace
