/*
 * Checks matrix building, multiplication and inversion, and the vector operations, against small
 * hand-worked answers and against one another. Points are row vectors, so a product's left factor
 * acts first and row 3 holds the translation. The matrix tests push points through a built matrix
 * and compare them with the same steps done by the vector turns, so an error in one path shows up
 * as a disagreement with the other. Comparisons are exact where the arithmetic leaves no rounding
 * or both paths must round alike, and use a small tolerance elsewhere. The tests share no state
 * and can run in any order.
 */
#include <cmath>

#include "tests/engine_math/math_test_support.h"

namespace {

// Fills the matrix with steps of 0.75, negated where r + c is a multiple of 3: row 0 is -1.25, 2,
// 2.75, -3.5 and the last entry is -12.5. The values are multiples of 0.25, which a float holds
// exactly, so identity products can be compared exactly. The matrix must also stay invertible,
// because the inverse test uses it for a round trip.
D3DMATRIX SampleMatrix() {
  D3DMATRIX m;
  float v = 0.5f;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.m[r][c] = (v += 0.75f) * ((r + c) % 3 == 0 ? -1.0f : 1.0f);
  return m;
}

// Compares only the upper 3 x 3 part, so row 3 and the last column go unchecked. With row vectors,
// row r is where axis r lands, which lets the expected rows be written down by following each axis
// through the turns.
void ExpectRows3(const D3DMATRIX& m, const float rows[3][3], const char* what) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], rows[r][c], 1e-6) << what << " (" << r << "," << c << ")";
}

}  // namespace

TEST(Matrices, IdentityProductsAreExactAndAProductMayOverwriteItsOperand) {
  D3DMATRIX m = SampleMatrix();
  EXPECT_TRUE(SameMatrix(MatrixMultiply(IdentityMatrix(), m), m));
  EXPECT_TRUE(SameMatrix(MatrixMultiply(m, IdentityMatrix()), m));
  D3DMATRIX b = BuildWorldMatrix(2, 3, 4, 10, 20, 30, 1, 2, 3, 0, 0, 0);
  D3DMATRIX elsewhere = MatrixMultiply(m, b);
  D3DMATRIX over = m;
  over = MatrixMultiply(over, b);
  EXPECT_TRUE(SameMatrix(over, elsewhere));
  EXPECT_TRUE(SameMatrix(ZeroMatrix(), D3DMATRIX{}));
  D3DMATRIX t = TranslationMatrix(5, 6, 7);
  ExpectVectorWithin(VecTransform(MakeVector(1, 1, 1), t), MakeVector(6, 7, 8), 0);
}

TEST(Matrices, QuarterTurnsGoTheTransposedWay) {
  // The rotations are the transposes of Direct3D's: with row vectors they turn the other way.
  struct Case {
    const char* name;
    D3DMATRIX (*rotate)(const D3DMATRIX&, Single);
    D3DVECTOR (*turn)(const D3DVECTOR&, Single);
    D3DVECTOR in, out;
  } cases[] = {
      {"X", RotateMatrixX, VecRotateX, {0, 1, 0}, {0, 0, -1}},
      {"Y", RotateMatrixY, VecRotateY, {1, 0, 0}, {0, 0, 1}},
      {"Z", RotateMatrixZ, VecRotateZ, {1, 0, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    // The same quarter turn is checked through the matrix and through the vector function. The
    // tolerance leaves room for a computed cosine of 90 degrees that is not exactly zero.
    ExpectVectorWithin(VecTransform(c.in, c.rotate(IdentityMatrix(), 90)), c.out, 1e-7, c.name);
    ExpectVectorWithin(c.turn(c.in, 90), c.out, 1e-7, c.name);
  }
}

// Turning a vector directly must round exactly as transforming it by the turned identity does, so
// callers can swap one for the other without changing a bit. The angles include negative ones and
// one beyond a full turn.
TEST(Matrices, VectorTurnsMatchTheMatrixTurnsBitForBit) {
  struct Axis {
    D3DMATRIX (*rotate)(const D3DMATRIX&, Single);
    D3DVECTOR (*turn)(const D3DVECTOR&, Single);
  } axes[] = {{RotateMatrixX, VecRotateX}, {RotateMatrixY, VecRotateY}, {RotateMatrixZ, VecRotateZ}};
  const D3DVECTOR points[] = {{1, 0, 0}, {0.3f, -2.5f, 7.25f}, {-4, 1e-3f, 12}};
  for (const Axis& axis : axes)
    for (Single t : {-725.5f, -90.0f, 0.1f, 33.3f, 180.0f, 271.7f})
      for (const D3DVECTOR& v : points)
        EXPECT_TRUE(SameBits(axis.turn(v, t), VecTransform(v, axis.rotate(IdentityMatrix(), t)))) << t;
}

TEST(Matrices, WorldAndObjectMatricesTurnInOppositeOrders) {
  D3DMATRIX plain = BuildWorldMatrix(2, 2, 2, 0, 0, 0, 5, 6, 7, 0, 0, 0);
  D3DMATRIX want = ScaleMatrix(2, 2, 2);
  // With no turn and no offset the position goes into row 3 unscaled: 5, 6, 7 and not 10, 12, 14.
  want.m[3][0] = 5, want.m[3][1] = 6, want.m[3][2] = 7;
  EXPECT_TRUE(SameMatrix(plain, want));

  // rx = 90 and ry = 90: world turns X then Y, object Y then X.
  const float world[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  // Follow the x axis: the Y turn takes it to +z and the X turn then takes +z to +y, giving object
  // row 0 = (0, 1, 0). In the world order X leaves it alone and Y takes it to +z, giving (0, 0,
  // 1).
  const float object[3][3] = {{0, 1, 0}, {0, 0, -1}, {-1, 0, 0}};
  ExpectRows3(BuildWorldMatrix(1, 1, 1, 90, 90, 0, 0, 0, 0, 0, 0, 0), world, "world");
  ExpectRows3(BuildObjectMatrix(1, 1, 1, 90, 90, 0, 0, 0, 0), object, "object");

  // Z comes first in the world matrix, last in the object matrix.
  D3DMATRIX w = BuildWorldMatrix(1, 1, 1, 30, 40, 50, 0, 0, 0, 0, 0, 0);
  D3DMATRIX o = BuildObjectMatrix(1, 1, 1, 30, 40, 50, 0, 0, 0);
  D3DVECTOR p{1, 2, 3};
  ExpectVectorWithin(VecTransform(p, w), VecRotateY(VecRotateX(VecRotateZ(p, 50), 30), 40), 1e-5, "world");
  ExpectVectorWithin(VecTransform(p, o), VecRotateZ(VecRotateX(VecRotateY(p, 40), 30), 50), 1e-5, "object");
}

TEST(Matrices, WorldMatrixPivotTurnsAboutTheOffsetPoint) {
  // The offsets cancel when nothing turns or scales.
  EXPECT_TRUE(SameMatrix(BuildWorldMatrix(1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0), IdentityMatrix()));
  // A model point p lands at ((p + q) scaled and turned) + position - q.
  struct Case {
    D3DVECTOR p, q, position;
    // One scale serves all three axes because the expected value is formed with VecScale, which
    // takes a single factor.
    Single scale, ry;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 5}, 1, 90},
      {{2, -1, 3}, {0.5f, 2, -1}, {10, 20, 30}, 2, 33},
  };
  for (const Case& c : cases) {
    D3DMATRIX m = BuildWorldMatrix(c.scale, c.scale, c.scale, 0, c.ry, 0, c.position.x, c.position.y,
                                   c.position.z, c.q.x, c.q.y, c.q.z);
    D3DVECTOR want = VecSubtract(VecAdd(VecRotateY(VecScale(VecAdd(c.p, c.q), c.scale), c.ry), c.position), c.q);
    ExpectVectorWithin(VecTransform(c.p, m), want, 1e-5);
  }
  // Worked by hand, independent of the vector helpers: (0,0,0) + q = (1,0,0), turned to (0,0,1),
  // moved to (0,0,6), less q = (-1,0,6).
  ExpectVectorWithin(VecTransform(MakeVector(0, 0, 0), BuildWorldMatrix(1, 1, 1, 0, 90, 0, 0, 0, 5, 1, 0, 0)),
             MakeVector(-1, 0, 6), 1e-6);
}

TEST(Matrices, InverseRoundTripsAndReportsItsDeterminant) {
  // The last column is not 0, 0, 0, 1 here, so an inverse that assumed an affine matrix would
  // fail. The determinant comes from the lower 2 x 2 block: 1 x 0 - 1 x (-0.5) = 0.5.
  D3DMATRIX perspective = IdentityMatrix();
  perspective.m[2][3] = 1;
  perspective.m[3][2] = -0.5f;
  perspective.m[3][3] = 0;
  struct Case {
    D3DMATRIX m;
    // Turns and translations leave the determinant alone, so it is the product of the scales: 2 x
    // 3 x 4 = 24. A 0 here means skip the check, not singular.
    double determinant;
  } cases[] = {
      {BuildWorldMatrix(2, 3, 4, 10, 20, 30, 7, -8, 9, 0.5f, 1, -2), 24},
      {BuildObjectMatrix(1, 1, 1, -45, 120, 5, 100, 0, -3), 1},
      {perspective, 0.5},
      {SampleMatrix(), 0},  // determinant checked through the round trip only
  };
  for (const Case& c : cases) {
    Single det = 0;
    D3DMATRIX inverse = InvertMatrix(c.m, det);
    if (c.determinant != 0) {
      EXPECT_NEAR(det, c.determinant, 1e-4 * c.determinant);
    }
    D3DMATRIX product = MatrixMultiply(c.m, inverse);
    D3DMATRIX back = MatrixMultiply(inverse, c.m);
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(product.m[r][k], r == k ? 1 : 0, 1e-5);
        EXPECT_NEAR(back.m[r][k], r == k ? 1 : 0, 1e-5);
      }
  }
  // A result may be stored over its argument.
  D3DMATRIX m = cases[0].m;
  Single det;
  m = InvertMatrix(m, det);
  EXPECT_TRUE(SameMatrix(m, InvertMatrix(cases[0].m, det)));
}

TEST(Matrices, SingularMatrixComesBackUnchangedWithDeterminantZero) {
  D3DMATRIX flat = ScaleMatrix(1, 0, 1);  // squashes y
  D3DMATRIX twins = SampleMatrix();
  // Two equal rows make the determinant zero although no row is empty.
  for (int c = 0; c < 4; ++c) twins.m[2][c] = twins.m[1][c];
  for (const D3DMATRIX& m : {ZeroMatrix(), flat, twins}) {
    // Starts at a wrong value so that the call has to write the zero itself; the sign check below
    // also rules out -0.
    Single det = 99;
    D3DMATRIX got = InvertMatrix(m, det);
    EXPECT_EQ(det, 0.0f);
    EXPECT_FALSE(std::signbit(det));
    EXPECT_TRUE(SameMatrix(got, m));
  }
}

TEST(Vectors, ArithmeticAndGuards) {
  ExpectVectorWithin(VecAdd(MakeVector(1, 2, 3), MakeVector(4, 5, 6)), MakeVector(5, 7, 9), 0);
  ExpectVectorWithin(VecSubtract(MakeVector(1, 2, 3), MakeVector(4, 5, 6)), MakeVector(-3, -3, -3), 0);
  ExpectVectorWithin(VecScale(MakeVector(1, -2, 3), 2), MakeVector(2, -4, 6), 0);
  ExpectVectorWithin(VecMultiply(MakeVector(1, -2, 3), MakeVector(2, 3, 4)), MakeVector(2, -6, 12), 0);
  ExpectVectorWithin(VecCross(MakeVector(1, 0, 0), MakeVector(0, 1, 0)), MakeVector(0, 0, 1), 0);
  EXPECT_EQ(VecDot(MakeVector(1, 2, 3), MakeVector(4, -5, 6)), 12.0f);
  EXPECT_EQ(VecLength(MakeVector(3, 0, 4)), 5.0f);

  // Divisor components of 0, below 0 or NaN give 0.
  ExpectVectorWithin(VecDivide(MakeVector(6, 6, 6), MakeVector(2, 0, -3)), MakeVector(3, 0, 0), 0);
  EXPECT_EQ(VecDivide(MakeVector(6, 6, 6), MakeVector(NAN, 1, 1)).x, 0.0f);

  struct Case {
    D3DVECTOR v, unit;
    Single length;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, 0},
      {{3, 0, 4}, {0.6f, 0, 0.8f}, 5},
      {{1e-10f, 0, 0}, {0, 0, 0}, 1e-10f},  // exactly the limit: still the zero vector
      {{2e-10f, 0, 0}, {1, 0, 0}, 2e-10f},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that the zero vector's length must really be written. At the limit the unit
    // vector is zero, yet the true length, 1e-10, is still reported.
    Single length = -1;
    EXPECT_TRUE(SameBits(VecNormalize(c.v, length), c.unit)) << c.v.x;
    EXPECT_EQ(length, c.length);
  }
}

TEST(Vectors, ProjectDividesByW) {
  D3DMATRIX m = IdentityMatrix();
  // For this matrix w is 2 whatever the point, so (2, 4, 6) becomes (1, 2, 3) and rhw is 1 / 2.
  m.m[3][3] = 2;
  Single rhw = 0;
  ExpectVectorWithin(VecProject(MakeVector(2, 4, 6), m, rhw), MakeVector(1, 2, 3), 0);
  EXPECT_EQ(rhw, 0.5f);
  // w = 0 is not guarded: the components become infinite or NaN without an error.
  m.m[3][3] = 0;
  D3DVECTOR flat = VecProject(MakeVector(2, 4, 6), m, rhw);
  EXPECT_TRUE(std::isinf(rhw));
  EXPECT_TRUE(std::isinf(flat.x));
}

TEST(Vectors, AxisTurnGoesTheRightHandWayOppositeToTheAxisTurns) {
  struct Axis {
    D3DVECTOR axis;
    D3DVECTOR (*turn)(const D3DVECTOR&, Single);
  } axes[] = {{{1, 0, 0}, VecRotateX}, {{0, 3, 0}, VecRotateY}, {{0, 0, 0.5f}, VecRotateZ}};
  // The axes above have lengths 1, 3 and 0.5, so agreement with the plain turns also shows that
  // the axis is normalised first. The angle is negated because the two families turn in opposite
  // directions.
  const D3DVECTOR points[] = {{0, 1, 0}, {1.5f, -2, 0.25f}, {-3, 4, 5}};
  for (const Axis& a : axes)
    for (Single t : {-170.0f, -10.0f, 0.1f, 45.0f, 90.0f, 300.0f})
      for (const D3DVECTOR& v : points) ExpectVectorWithin(VecRotateAxis(v, a.axis, t), a.turn(v, -t), 2e-6);

  // Right-hand rule: about +y, +z goes to +x.
  ExpectVectorWithin(VecRotateAxis(MakeVector(0, 0, 1), MakeVector(0, 1, 0), 90), MakeVector(1, 0, 0), 1e-7);
  // A zero axis scales by the cosine; an angle of exactly 0 returns v itself.
  D3DVECTOR v{1, 2, 3};
  ExpectVectorWithin(VecRotateAxis(v, MakeVector(0, 0, 0), 60), VecScale(v, 0.5f), 1e-6);
  EXPECT_TRUE(SameBits(VecRotateAxis(v, MakeVector(1, 1, 1), 0), v));
  // Length is kept about a slanted axis, and the axis itself does not move.
  D3DVECTOR axis{1, 1, 1};
  EXPECT_NEAR(VecLength(VecRotateAxis(v, axis, 77)), VecLength(v), 1e-5);
  ExpectVectorWithin(VecRotateAxis(axis, axis, 77), axis, 1e-6);
}
