// The hot procedures of math.h in inline form, for inner loops that build tens of thousands of
// vertices a frame (the effect sprites, the billboard appenders, the visibility test). The
// out-of-line procedures of math.h are defined through these, so both give the same bits: every
// component formed in double in the same order and rounded to Single once, when stored.
#pragma once

#include <cmath>

#include "engine/math.h"

namespace fast {

inline D3DVECTOR Store(double x, double y, double z) {
  return D3DVECTOR{static_cast<Single>(x), static_cast<Single>(y), static_cast<Single>(z)};
}

inline D3DVECTOR VecAdd(const D3DVECTOR& a, const D3DVECTOR& b) {
  return Store(double(a.x) + b.x, double(a.y) + b.y, double(a.z) + b.z);
}

inline D3DVECTOR VecSubtract(const D3DVECTOR& a, const D3DVECTOR& b) {
  return Store(double(a.x) - b.x, double(a.y) - b.y, double(a.z) - b.z);
}

inline D3DVECTOR VecScale(const D3DVECTOR& v, Single s) {
  return Store(double(v.x) * s, double(v.y) * s, double(v.z) * s);
}

inline Single VecLength(const D3DVECTOR& v) {
  return static_cast<Single>(std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z));
}

inline D3DVECTOR VecNormalize(const D3DVECTOR& v, Single& length) {
  length = fast::VecLength(v);
  // Strictly greater: a length of exactly 1e-10 still gives the zero vector.
  if (!(length > 1e-10f)) return D3DVECTOR{};
  double inverse = 1.0 / length;
  return Store(v.x * inverse, v.y * inverse, v.z * inverse);
}

inline Single VecDot(const D3DVECTOR& a, const D3DVECTOR& b) {
  return static_cast<Single>(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

inline D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return Store(double(a.y) * b.z - double(a.z) * b.y, double(a.z) * b.x - double(a.x) * b.z,
               double(a.x) * b.y - double(a.y) * b.x);
}

inline D3DVECTOR VecTransform(const D3DVECTOR& v, const D3DMATRIX& m) {
  double out[3];
  for (int c = 0; c < 3; ++c)
    out[c] = double(v.x) * m.m[0][c] + double(v.y) * m.m[1][c] + double(v.z) * m.m[2][c] + m.m[3][c];
  return Store(out[0], out[1], out[2]);
}

inline D3DMATRIX MatrixMultiply(const D3DMATRIX& a, const D3DMATRIX& b) {
  // The whole result is formed before it is returned, so a caller may store it over a or b.
  D3DMATRIX out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(a.m[r][k]) * b.m[k][c];
      out.m[r][c] = static_cast<Single>(sum);
    }
  return out;
}

// Sine and cosine of an angle in degrees, from the exact library functions (not the tables),
// each rounded to Single as the rotation matrices store them.
struct SinCos {
  Single s, c;
};
inline SinCos RotationSinCos(Single degrees) {
  double radians = double(degrees) * double(kDegToRad);
  return SinCos{static_cast<Single>(std::sin(radians)), static_cast<Single>(std::cos(radians))};
}

inline D3DMATRIX Identity() {
  D3DMATRIX m;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1;
  return m;
}

inline D3DMATRIX RotateMatrixX(const D3DMATRIX& m, Single degrees) {
  SinCos r = RotationSinCos(degrees);
  D3DMATRIX rx = Identity();
  rx.m[1][1] = r.c;
  rx.m[1][2] = -r.s;
  rx.m[2][1] = r.s;
  rx.m[2][2] = r.c;
  return fast::MatrixMultiply(m, rx);
}

inline D3DMATRIX RotateMatrixY(const D3DMATRIX& m, Single degrees) {
  SinCos r = RotationSinCos(degrees);
  D3DMATRIX ry = Identity();
  ry.m[0][0] = r.c;
  ry.m[0][2] = r.s;
  ry.m[2][0] = -r.s;
  ry.m[2][2] = r.c;
  return fast::MatrixMultiply(m, ry);
}

inline D3DMATRIX RotateMatrixZ(const D3DMATRIX& m, Single degrees) {
  SinCos r = RotationSinCos(degrees);
  D3DMATRIX rz = Identity();
  rz.m[0][0] = r.c;
  rz.m[0][1] = -r.s;
  rz.m[1][0] = r.s;
  rz.m[1][1] = r.c;
  return fast::MatrixMultiply(m, rz);
}

}  // namespace fast
