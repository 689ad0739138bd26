// 4 x 4 matrices: builders, the product, the turns about the axes, the world and object matrices
// and our own inverse with its determinant.
//
// The turns are the transposes of Direct3D's for the same angle (see math.h). BuildWorldMatrix
// turns Z, X, Y and BuildObjectMatrix Y, X, Z: both orders are in use, so neither may be
// "tidied" into the other.
#include <cmath>

#include "engine/math.h"
#include "engine/math_internal.h"

D3DMATRIX ZeroMatrix() { return D3DMATRIX{}; }

D3DMATRIX IdentityMatrix() { return ScaleMatrix(1, 1, 1); }

D3DMATRIX ScaleMatrix(Single sx, Single sy, Single sz) {
  D3DMATRIX m;
  m.m[0][0] = sx;
  m.m[1][1] = sy;
  m.m[2][2] = sz;
  m.m[3][3] = 1;
  return m;
}

D3DMATRIX TranslationMatrix(Single x, Single y, Single z) {
  D3DMATRIX m = IdentityMatrix();
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// The product and the turns are math_inline.h's, so inner loops that inline them get the same bits.
D3DMATRIX MatrixMultiply(const D3DMATRIX& a, const D3DMATRIX& b) { return fast::MatrixMultiply(a, b); }

D3DMATRIX RotateMatrixX(const D3DMATRIX& m, Single degrees) { return fast::RotateMatrixX(m, degrees); }

D3DMATRIX RotateMatrixY(const D3DMATRIX& m, Single degrees) { return fast::RotateMatrixY(m, degrees); }

D3DMATRIX RotateMatrixZ(const D3DMATRIX& m, Single degrees) { return fast::RotateMatrixZ(m, degrees); }

namespace {

void SetPosition(D3DMATRIX& m, Single px, Single py, Single pz) {
  m.m[3][0] = px;
  m.m[3][1] = py;
  m.m[3][2] = pz;
  m.m[3][3] = 1;
}

}  // namespace

D3DMATRIX BuildWorldMatrix(Single sx, Single sy, Single sz, Single rx, Single ry, Single rz,
                           Single px, Single py, Single pz, Single qx, Single qy, Single qz) {
  D3DMATRIX w = ScaleMatrix(sx, sy, sz);
  if (rz != 0) w = RotateMatrixZ(w, rz);
  if (rx != 0) w = RotateMatrixX(w, rx);
  if (ry != 0) w = RotateMatrixY(w, ry);
  SetPosition(w, px, py, pz);  // the position is set, not added
  if (qx != 0 || qy != 0 || qz != 0)
    w = MatrixMultiply(MatrixMultiply(TranslationMatrix(qx, qy, qz), w), TranslationMatrix(-qx, -qy, -qz));
  return w;
}

D3DMATRIX BuildObjectMatrix(Single sx, Single sy, Single sz, Single rx, Single ry, Single rz,
                            Single px, Single py, Single pz) {
  D3DMATRIX w = ScaleMatrix(sx, sy, sz);
  if (ry != 0) w = RotateMatrixY(w, ry);
  if (rx != 0) w = RotateMatrixX(w, rx);
  if (rz != 0) w = RotateMatrixZ(w, rz);
  SetPosition(w, px, py, pz);
  return w;
}

D3DMATRIX InvertMatrix(const D3DMATRIX& m, Single& determinant) {
  // Cofactors through the 2 x 2 minors of the top two and the bottom two rows, in double.
  double a[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) a[r][c] = m.m[r][c];

  double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
  double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
  double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
  double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
  double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
  double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
  double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
  double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
  double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
  double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
  double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
  double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];

  double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  determinant = static_cast<Single>(det);
  // A singular matrix has no inverse: hand it back unchanged and let the determinant say so.
  if (determinant == 0) {
    determinant = 0;  // never -0
    return m;
  }
  double k = 1.0 / det;
  double inv[4][4] = {
      {(a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3), (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3),
       (a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3), (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3)},
      {(-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1), (a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1),
       (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1), (a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1)},
      {(a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0), (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0),
       (a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0), (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0)},
      {(-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0), (a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0),
       (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0), (a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0)},
  };
  D3DMATRIX out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = static_cast<Single>(inv[r][c] * k);
  return out;
}
