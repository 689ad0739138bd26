// Private stand-ins for the few vector, matrix and table routines the 3D pipeline needs until the
// engine's math library is in place. Same rules as the library: row vectors, translation in row 4,
// sums formed in double and stored as Single, degrees turned into radians by 0.017453292.
#pragma once

#include <cmath>

#include "core/types.h"

namespace pipeline_math {

// Held as a float and widened to double at each use, so angles carry the float's rounding; a
// double constant here would shift the last digits of every turn and table value.
constexpr float kDegToRad = 0.017453292f;

// The vector routines below work in double and come through here, so each component is rounded to
// Single once, at the end.
inline D3DVECTOR MakeVector(double x, double y, double z) {
  return D3DVECTOR{static_cast<Single>(x), static_cast<Single>(y), static_cast<Single>(z)};
}
inline D3DVECTOR VecAdd(const D3DVECTOR& a, const D3DVECTOR& b) {
  return MakeVector(double(a.x) + b.x, double(a.y) + b.y, double(a.z) + b.z);
}
inline D3DVECTOR VecSubtract(const D3DVECTOR& a, const D3DVECTOR& b) {
  return MakeVector(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}
inline D3DVECTOR VecScale(const D3DVECTOR& v, Single s) {
  return MakeVector(double(v.x) * s, double(v.y) * s, double(v.z) * s);
}
inline Single VecDot(const D3DVECTOR& a, const D3DVECTOR& b) {
  return static_cast<Single>(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}
// Operand order sets the sign: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them gives
// (0,0,-1).
inline D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return MakeVector(double(a.y) * b.z - double(a.z) * b.y, double(a.z) * b.x - double(a.x) * b.z,
                    double(a.x) * b.y - double(a.y) * b.x);
}
inline Single VecLength(const D3DVECTOR& v) {
  return static_cast<Single>(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
}
inline D3DVECTOR VecNormalize(const D3DVECTOR& v) {
  Single length = VecLength(v);
  // The negated test also catches a NaN length, so a vector too short to have a direction, or one
  // with a NaN component, returns D3DVECTOR{} instead of being divided.
  if (!(length > 1e-10f)) return D3DVECTOR{};
  double inverse = 1.0 / length;
  return MakeVector(v.x * inverse, v.y * inverse, v.z * inverse);
}

inline D3DMATRIX ZeroMatrix() { return D3DMATRIX{}; }
inline D3DMATRIX IdentityMatrix() {
  // Only the diagonal is written, so this relies on a default D3DMATRIX being all zero;
  // ScaleMatrix does too.
  D3DMATRIX m;
  for (int i = 0; i < 4; ++i) m.m[i][i] = 1;
  return m;
}
inline D3DMATRIX TranslationMatrix(Single x, Single y, Single z) {
  D3DMATRIX m = IdentityMatrix();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}
inline D3DMATRIX ScaleMatrix(Single x, Single y, Single z) {
  D3DMATRIX m;
  m.m[0][0] = x;
  m.m[1][1] = y;
  m.m[2][2] = z;
  // Keeps w at 1; with 0 here, a product with a translation on the right would lose its offset.
  m.m[3][3] = 1;
  return m;
}
// With row vectors the left matrix acts first: v through the product equals v through a, then
// through b. The result is built in its own matrix, so assigning it back to a or b is fine.
inline D3DMATRIX MatrixMultiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(a.m[row][k]) * b.m[k][col];
      r.m[row][col] = static_cast<Single>(sum);
    }
  return r;
}
// The three turns are the transposes of the usual utility-library matrices.
inline D3DMATRIX RotationX(Single degrees) {
  double t = double(static_cast<Single>(degrees * double(kDegToRad)));
  D3DMATRIX m = IdentityMatrix();
  Single c = static_cast<Single>(std::cos(t)), s = static_cast<Single>(std::sin(t));
  m.m[1][1] = c; m.m[1][2] = -s;
  m.m[2][1] = s; m.m[2][2] = c;
  return m;
}
// At 90 degrees (1,0,0) becomes (0,0,1), matching VecRotateY.
inline D3DMATRIX RotationY(Single degrees) {
  double t = double(static_cast<Single>(degrees * double(kDegToRad)));
  D3DMATRIX m = IdentityMatrix();
  Single c = static_cast<Single>(std::cos(t)), s = static_cast<Single>(std::sin(t));
  m.m[0][0] = c; m.m[0][2] = s;
  m.m[2][0] = -s; m.m[2][2] = c;
  return m;
}
// At 90 degrees (1,0,0) becomes (0,-1,0).
inline D3DMATRIX RotationZ(Single degrees) {
  double t = double(static_cast<Single>(degrees * double(kDegToRad)));
  D3DMATRIX m = IdentityMatrix();
  Single c = static_cast<Single>(std::cos(t)), s = static_cast<Single>(std::sin(t));
  m.m[0][0] = c; m.m[0][1] = -s;
  m.m[1][0] = s; m.m[1][1] = c;
  return m;
}
// The turn is appended after m, so it also swings m's translation about the origin: a matrix that
// moves by (1,0,0), then turned 90 degrees by RotateMatrixY, moves by (0,0,1).
inline D3DMATRIX RotateMatrixX(const D3DMATRIX& m, Single degrees) { return MatrixMultiply(m, RotationX(degrees)); }
inline D3DMATRIX RotateMatrixY(const D3DMATRIX& m, Single degrees) { return MatrixMultiply(m, RotationY(degrees)); }
inline D3DMATRIX RotateMatrixZ(const D3DMATRIX& m, Single degrees) { return MatrixMultiply(m, RotationZ(degrees)); }

// Treats v as a point with w = 1, so row 4 is added; to transform a direction, pass a matrix whose
// row 4 is zero. Column 4 is ignored, which suits matrices without perspective.
inline D3DVECTOR VecTransform(const D3DVECTOR& v, const D3DMATRIX& m) {
  double r[3];
  for (int c = 0; c < 3; ++c) r[c] = double(v.x) * m.m[0][c] + double(v.y) * m.m[1][c] + double(v.z) * m.m[2][c] + m.m[3][c];
  return MakeVector(r[0], r[1], r[2]);
}
// VecTransform followed by the perspective divide: a transformed x of 4 with w of 2 gives 2. The
// point's w must not be zero, and a negative w flips the signs of the results.
inline D3DVECTOR VecProject(const D3DVECTOR& v, const D3DMATRIX& m) {
  double w = double(v.x) * m.m[0][3] + double(v.y) * m.m[1][3] + double(v.z) * m.m[2][3] + m.m[3][3];
  // The reciprocal is rounded to Single before it multiplies, so results can differ in the last
  // digit from dividing by w directly.
  double rhw = static_cast<Single>(1.0 / w);
  double r[3];
  for (int c = 0; c < 3; ++c)
    r[c] = (double(v.x) * m.m[0][c] + double(v.y) * m.m[1][c] + double(v.z) * m.m[2][c] + m.m[3][c]) * rhw;
  return MakeVector(r[0], r[1], r[2]);
}
// Sine and cosine stay in double here, while RotationX stores them as Single, so the two paths may
// differ in the last digit.
inline D3DVECTOR VecRotateX(const D3DVECTOR& v, Single degrees) {
  double t = double(static_cast<Single>(degrees * double(kDegToRad)));
  double c = std::cos(t), s = std::sin(t);
  return MakeVector(v.x, v.y * c + v.z * s, -v.y * s + v.z * c);
}
inline D3DVECTOR VecRotateY(const D3DVECTOR& v, Single degrees) {
  double t = double(static_cast<Single>(degrees * double(kDegToRad)));
  double c = std::cos(t), s = std::sin(t);
  return MakeVector(v.x * c - v.z * s, v.y, v.x * s + v.z * c);
}
// The direction from the camera's target to its eye.
inline D3DVECTOR RotateByAngles(Single yaw, Single pitch, const D3DVECTOR& v) {
  D3DVECTOR r = v;
  // Pitch must come before yaw, since swapping the turns gives another direction. Both angles are
  // negated: yaw 90 with pitch 0 takes (0,0,1) to (1,0,0).
  if (pitch != 0) r = VecRotateX(r, -pitch);
  if (yaw != 0) r = VecRotateY(r, -yaw);
  return VecNormalize(r);
}

// General 4 x 4 inverse by cofactors, in double.
inline D3DMATRIX InvertMatrix(const D3DMATRIX& m) {
  double a[16], inv[16];
  // Flattened by rows: a[4 * row + column].
  for (int i = 0; i < 16; ++i) a[i] = m.m[i / 4][i % 4];
  // inv collects the cofactors already transposed, so dividing by the determinant is all that
  // remains.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first row, reusing the first column of inv. For ScaleMatrix(2, 4, 5) inv[0]
  // is 20 and det is 40, giving 0.5. The matrix must be invertible, as det is the divisor below.
  double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  D3DMATRIX r;
  for (int i = 0; i < 16; ++i) r.m[i / 4][i % 4] = static_cast<Single>(inv[i] / det);
  return r;
}

// One row of the 0.1-degree table: the angle row / 10 degrees.
inline Single TableSin(int row) { return static_cast<Single>(std::sin((row / 10.0) * double(kDegToRad))); }
inline Single TableCos(int row) { return static_cast<Single>(std::cos((row / 10.0) * double(kDegToRad))); }
inline Single TableTan(int row) {
  // The tangent has poles at 90 and 270 degrees, so those two rows get fixed large values; the
  // neighbouring row 899 is computed and gives about 573.
  if (row == 900) return 10000.0f;
  if (row == 2700) return -10000.0f;
  return static_cast<Single>(std::tan((row / 10.0) * double(kDegToRad)));
}

}  // namespace pipeline_math
