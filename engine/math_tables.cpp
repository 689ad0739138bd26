// The two lookup tables filled once at start-up, and the logarithm to any base.
//
// TrigTable holds sine, cosine and tangent in 0.1-degree rows so that the frequent direction and
// arc routines read a row instead of calling the trigonometric functions; AngleTable turns the
// ratio |y| / (|x| + |y|) (in steps of 1/10000) and a quadrant into an angle. Their resolution is
// the precision of every angle derived from them. Every lookup goes through ClampTableRow, so no
// angle, however wild, reads outside a table. The frequent procedures work their rows out from a
// few small tables instead (math_inline.h), once start-up has found every row the same that way.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/math_internal.h"

TrigEntry TrigTable[kTrigRows + 1];
Single AngleTable[kAngleRows + 1][5];
Single AngleFirstQuadrant[kAngleRows + 1];
TrigParts TrigCoarseParts[kTrigRows / kTrigPartRows + 1];
TrigParts TrigFineParts[kTrigPartRows];
bool TrigRowsSummed = false;
AngleAnchor AngleAnchors[kAngleRows / kAngleAnchorRows + 1];
bool AngleRowsWorkedOut = false;

namespace {

double TrigRadians(Long row) { return (row / 10.0) * double(kDegToRad); }

// The Singles a and b of AngleTable's row i: 1 - i / 10000 and i / 10000.
void AngleRowSides(Long i, Single& a, Single& b) {
  a = static_cast<Single>(1.0 - i / 10000.0);
  b = static_cast<Single>(i / 10000.0);
}

bool SameSingleBits(Single a, Single b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// The small tables the angle procedures work TrigTable's and AngleFirstQuadrant's rows out from,
// and whether every row worked out is the table's to the bit.
void BuildWorkedOutRows() {
  for (Long q = 0; q <= kTrigRows / kTrigPartRows; ++q) {
    const double radians = TrigRadians(q * kTrigPartRows);
    TrigCoarseParts[q] = TrigParts{std::cos(radians), std::sin(radians)};
  }
  for (Long r = 0; r < kTrigPartRows; ++r) {
    const double radians = TrigRadians(r);
    TrigFineParts[r] = TrigParts{std::cos(radians), std::sin(radians)};
  }
  TrigRowsSummed = true;
  for (Long i = 0; i <= kTrigRows; ++i) {
    const fast::TrigRow row = fast::SummedTrigRow(i);
    if (!SameSingleBits(row.Sin, TrigTable[i].Sin) || !SameSingleBits(row.Cos, TrigTable[i].Cos)) TrigRowsSummed = false;
  }
  for (Long k = 0; k <= kAngleRows / kAngleAnchorRows; ++k) {
    Single a, b;
    AngleRowSides(std::min(k * kAngleAnchorRows + kAngleAnchorRows / 2, kAngleRows - 1), a, b);
    const double ratio = double(b) / a;
    AngleAnchors[k] = AngleAnchor{ratio, std::atan(ratio)};
  }
  AngleRowsWorkedOut = true;
  for (Long i = 0; i <= kAngleRows; ++i)
    if (!SameSingleBits(fast::WorkedOutFirstQuadrant(i), AngleFirstQuadrant[i])) AngleRowsWorkedOut = false;
}

}  // namespace

void InitTrigTables() {
  for (Long i = 0; i <= kTrigRows; ++i) {
    double radians = TrigRadians(i);
    TrigEntry& e = TrigTable[i];
    e.Sin = static_cast<Single>(std::sin(radians));
    e.Cos = static_cast<Single>(std::cos(radians));
    e.Tan = static_cast<Single>(std::tan(radians));
  }
  // The tangent's poles get a large finite stand-in.
  TrigTable[900].Tan = 10000.0f;
  TrigTable[2700].Tan = -10000.0f;

  for (Long i = 0; i <= kAngleRows; ++i) {
    Single a, b;
    AngleRowSides(i, a, b);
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
  BuildWorkedOutRows();
}

Long ClampTableRow(double position, Long last) { return TableRow(position, last); }

Single LogN(Single x, Single base) {
  if (x <= 0) return 0;
  return static_cast<Single>(std::log(double(x)) / std::log(double(base)));
}
