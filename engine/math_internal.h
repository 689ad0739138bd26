// Helpers shared by the math library's own files; not part of its interface.
#pragma once

#include <cmath>

#include "engine/math.h"
#include "engine/math_inline.h"

// Sine and cosine of an angle in degrees, each rounded to Single (math_inline.h).
using fast::RotationSinCos;
using fast::SinCos;

// A dot product kept in double, for tests that compare or divide it before storing anything.
inline double DotD(const D3DVECTOR& a, const D3DVECTOR& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

// VecRotateAxis for a non-zero angle whose rotation sine and cosine are given.
D3DVECTOR RotateAboutAxis(const D3DVECTOR& v, const D3DVECTOR& axis, SinCos r);

// ClampTableRow in line (math_inline.h), for the table readers called many times a frame.
using fast::TableRow;
