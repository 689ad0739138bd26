// DirectionToAngles and AnglesToDirection with their two table rows worked out side by side, for
// the ship turrets' barrel turns (every turret with a target turns every frame). Each lane does
// its angle's own operations of the inline forms in math_inline.h, so both give the same bits.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math_inline.h"

namespace fast {

// TableRow of two positions, one per lane. maxpd returns its second operand unless the first is
// greater, so the first step gives 0 for NaN, zeros and negative positions, and the position
// itself when above 0, as TableRow's first test; minpd returns its first operand when it is less
// than the second, so the second step gives last from last on, as its second test. A position
// left between them is rounded as TableRow rounds it, 0 and last stay as they are, and the
// truncation of a whole number below 2^31 is the number.
inline void TableRows(double first, double second, Long last, Long& firstRow, Long& secondRow) {
#if defined(__SSE2__)
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52
  const __m128d clamped =
      _mm_min_pd(_mm_max_pd(_mm_set_pd(second, first), _mm_setzero_pd()), _mm_set1_pd(double(last)));
  const __m128d whole = _mm_sub_pd(_mm_add_pd(clamped, _mm_set1_pd(kNoFraction)), _mm_set1_pd(kNoFraction));
  const __m128i rows = _mm_cvttpd_epi32(whole);
  firstRow = _mm_cvtsi128_si32(rows);
  secondRow = _mm_cvtsi128_si32(_mm_shuffle_epi32(rows, 1));
#else
  firstRow = TableRow(first, last);
  secondRow = TableRow(second, last);
#endif
}

// AngleFromXY's full-circle angle of (x, y) on a row already found.
inline Single AngleOnRow(Single x, Single y, Long row) {
  if (x < 0 && y >= 0) return static_cast<Single>(double(AngleFirstQuadrant[kAngleRows - row]) + 90);
  if (x < 0 && y < 0) return static_cast<Single>(double(AngleFirstQuadrant[row]) + 180);
  if (x >= 0 && y < 0) return static_cast<Single>(double(AngleFirstQuadrant[kAngleRows - row]) + 270);
  return AngleFirstQuadrant[row];
}

// DirectionToAngles(yaw, pitch, dir): the yaw's and the pitch's AngleFromXY side by side. The
// zero vectors of either (x and z zero, or the horizontal length and y zero) take the scalar form.
inline void DirectionToAnglesPaired(Single& yaw, Single& pitch, const D3DVECTOR& dir) {
  const Single across = fast::VecLength(D3DVECTOR{dir.x, 0, dir.z});
  if ((dir.x == 0 && dir.z == 0) || (across == 0 && dir.y == 0)) return fast::DirectionToAngles(yaw, pitch, dir);
  const Single yawX = -dir.z;
  const DoublePair ax = {std::fabs(double(yawX)), std::fabs(double(across))};
  const DoublePair ay = {std::fabs(double(dir.x)), std::fabs(double(dir.y))};
  const DoublePair position = ay / (ax + ay) * double(kAngleRows);
  Long yawRow, pitchRow;
  TableRows(position[0], position[1], kAngleRows, yawRow, pitchRow);
  yaw = AngleOnRow(yawX, dir.x, yawRow);
  pitch = AngleOnRow(across, dir.y, pitchRow);
}

// AnglesToDirection(yaw, pitch, length) with its two TrigTable rows side by side.
inline D3DVECTOR AnglesToDirectionPaired(Single yaw, Single pitch, Single length) {
  if (!(yaw >= 0 && yaw < 360)) WrapAngle(yaw);
  if (!(pitch >= 0 && pitch < 360)) WrapAngle(pitch);
  Long yawRow, pitchRow;
  TableRows(double(yaw) * 10, double(pitch) * 10, kTrigRows, yawRow, pitchRow);
  const TrigEntry& y = TrigTable[yawRow];
  const TrigEntry& p = TrigTable[pitchRow];
  return D3DVECTOR{static_cast<Single>(double(y.Sin) * p.Cos * length), static_cast<Single>(double(p.Sin) * length),
                   static_cast<Single>(-double(y.Cos) * p.Cos * length)};
}

}  // namespace fast
