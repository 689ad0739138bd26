// Vector arithmetic and the turns of a vector about the axes and about any axis.
//
// Each component is formed in double and rounded to Single once, when stored. The single-axis
// turns use the transposed rotations of the matrix builders (VecRotateY(v, t) equals
// VecTransform(v, RotateMatrixY(IdentityMatrix(), t)) bit for bit), so both round the sine and
// cosine to Single the same way (RotationSinCos).
#include <cmath>

#include "engine/math.h"
#include "engine/math_internal.h"

namespace {

D3DVECTOR Store(double x, double y, double z) {
  return D3DVECTOR{static_cast<Single>(x), static_cast<Single>(y), static_cast<Single>(z)};
}

}  // namespace

D3DVECTOR MakeVector(Single x, Single y, Single z) { return D3DVECTOR{x, y, z}; }

D3DVECTOR VecAdd(const D3DVECTOR& a, const D3DVECTOR& b) { return fast::VecAdd(a, b); }

D3DVECTOR VecSubtract(const D3DVECTOR& a, const D3DVECTOR& b) { return fast::VecSubtract(a, b); }

D3DVECTOR VecScale(const D3DVECTOR& v, Single s) { return fast::VecScale(v, s); }

D3DVECTOR VecMultiply(const D3DVECTOR& a, const D3DVECTOR& b) {
  return Store(double(a.x) * b.x, double(a.y) * b.y, double(a.z) * b.z);
}

D3DVECTOR VecDivide(const D3DVECTOR& a, const D3DVECTOR& b) {
  // "b > 0" is false for NaN as well, so a NaN divisor gives 0 too.
  auto divide = [](Single n, Single d) { return d > 0 ? double(n) / d : 0.0; };
  return Store(divide(a.x, b.x), divide(a.y, b.y), divide(a.z, b.z));
}

Single VecLength(const D3DVECTOR& v) { return fast::VecLength(v); }

D3DVECTOR VecNormalize(const D3DVECTOR& v, Single& length) { return fast::VecNormalize(v, length); }

Single VecDot(const D3DVECTOR& a, const D3DVECTOR& b) { return fast::VecDot(a, b); }

D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b) { return fast::VecCross(a, b); }

D3DVECTOR VecTransform(const D3DVECTOR& v, const D3DMATRIX& m) { return fast::VecTransform(v, m); }

D3DVECTOR VecProject(const D3DVECTOR& v, const D3DMATRIX& m, Single& rhw) {
  double w = double(v.x) * m.m[0][3] + double(v.y) * m.m[1][3] + double(v.z) * m.m[2][3] + m.m[3][3];
  rhw = static_cast<Single>(1.0 / w);
  double out[3];
  for (int c = 0; c < 3; ++c) {
    double t = double(v.x) * m.m[0][c] + double(v.y) * m.m[1][c] + double(v.z) * m.m[2][c] + m.m[3][c];
    out[c] = t * rhw;
  }
  return Store(out[0], out[1], out[2]);
}

D3DVECTOR VecRotateX(const D3DVECTOR& v, Single degrees) {
  SinCos r = RotationSinCos(degrees);
  return Store(v.x, double(v.y) * r.c + double(v.z) * r.s, -double(v.y) * r.s + double(v.z) * r.c);
}

D3DVECTOR VecRotateY(const D3DVECTOR& v, Single degrees) { return fast::VecRotateY(v, RotationSinCos(degrees)); }

D3DVECTOR VecRotateZ(const D3DVECTOR& v, Single degrees) {
  SinCos r = RotationSinCos(degrees);
  return Store(double(v.x) * r.c + double(v.y) * r.s, -double(v.x) * r.s + double(v.y) * r.c, v.z);
}

D3DVECTOR VecRotateAxis(const D3DVECTOR& v, const D3DVECTOR& axis, Single degrees) {
  if (degrees == 0) return v;
  return RotateAboutAxis(v, axis, RotationSinCos(degrees));
}

D3DVECTOR RotateAboutAxis(const D3DVECTOR& v, const D3DVECTOR& axis, SinCos r) {
  return fast::TurnAboutAxis(v, axis, r);
}
