// The two lookup tables filled once at start-up, and the logarithm to any base.
//
// TrigTable holds sine, cosine and tangent in 0.1-degree rows so that the frequent direction and
// arc routines read a row instead of calling the trigonometric functions; AngleTable turns the
// ratio |y| / (|x| + |y|) (in steps of 1/10000) and a quadrant into an angle. Their resolution is
// the precision of every angle derived from them. Every lookup goes through ClampTableRow, so no
// angle, however wild, reads outside a table.
#include <cmath>

#include "engine/math.h"
#include "engine/math_internal.h"

TrigEntry TrigTable[kTrigRows + 1];
Single AngleTable[kAngleRows + 1][5];
Single AngleFirstQuadrant[kAngleRows + 1];

void InitTrigTables() {
  for (Long i = 0; i <= kTrigRows; ++i) {
    double radians = (i / 10.0) * double(kDegToRad);
    TrigEntry& e = TrigTable[i];
    e.Sin = static_cast<Single>(std::sin(radians));
    e.Cos = static_cast<Single>(std::cos(radians));
    e.Tan = static_cast<Single>(std::tan(radians));
  }
  // The tangent's poles get a large finite stand-in.
  TrigTable[900].Tan = 10000.0f;
  TrigTable[2700].Tan = -10000.0f;

  for (Long i = 0; i <= kAngleRows; ++i) {
    Single a = static_cast<Single>(1.0 - i / 10000.0);
    Single b = static_cast<Single>(i / 10000.0);
    AngleTable[i][1] =
        a == 0 ? 90.0f : static_cast<Single>(std::atan(double(b) / a) * double(kRadToDeg));
  }
  // The other quadrants mirror the first: 90 - angle of the swapped ratio, plus the quadrant base.
  for (Long j = 0; j <= kAngleRows; ++j) {
    AngleTable[j][2] = static_cast<Single>(double(AngleTable[kAngleRows - j][1]) + 90);
    AngleTable[j][3] = static_cast<Single>(double(AngleTable[j][1]) + 180);
    AngleTable[j][4] = static_cast<Single>(double(AngleTable[kAngleRows - j][1]) + 270);
    AngleFirstQuadrant[j] = AngleTable[j][1];
  }
}

Long ClampTableRow(double position, Long last) { return TableRow(position, last); }

Single LogN(Single x, Single base) {
  if (x <= 0) return 0;
  return static_cast<Single>(std::log(double(x)) / std::log(double(base)));
}
