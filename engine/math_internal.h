// Helpers shared by the math library's own files; not part of its interface.
#pragma once

#include <cmath>

#include "engine/math.h"

// Sine and cosine of an angle in degrees, from the exact library functions (not the tables),
// each rounded to Single as the rotation matrices store them.
struct SinCos {
  Single s, c;
};
inline SinCos RotationSinCos(Single degrees) {
  double radians = double(degrees) * double(kDegToRad);
  return SinCos{static_cast<Single>(std::sin(radians)), static_cast<Single>(std::cos(radians))};
}

// A dot product kept in double, for tests that compare or divide it before storing anything.
inline double DotD(const D3DVECTOR& a, const D3DVECTOR& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}
