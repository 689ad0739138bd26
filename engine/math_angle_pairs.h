// DirectionToAngles and AnglesToDirection with their two table rows worked out side by side, for
// the ship turrets' barrel turns (every turret with a target turns every frame). Each lane does
// its angle's own operations of the inline forms in math_inline.h, so both give the same bits.
// The turn about an axis those turns make is written out here too.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math_inline.h"

namespace fast {

#if defined(__SSE2__)
// Two Singles widened to doubles, one per lane (widening is exact). cvtps2pd reads the two low
// lanes only, so the quad's upper lanes cost nothing.
[[gnu::always_inline]] inline __m128d WidePair(Single first, Single second) {
  const SingleQuad both = {first, second, 0, 0};
  return _mm_cvtps_pd(reinterpret_cast<__m128>(both));
}

// Each lane's absolute value (its sign bit cleared, as fabs does).
[[gnu::always_inline]] inline __m128d AbsPair(__m128d v) {
  return _mm_andnot_pd(_mm_set1_pd(-0.0), v);
}

// TableRow of two positions, one per lane, the rows in the two low lanes. maxpd returns its second
// operand unless the first is greater, so the first step gives 0 for NaN, zeros and negative
// positions, and the position itself when above 0, as TableRow's first test; minpd returns its
// first operand when it is less than the second, so the second step gives last from last on, as
// its second test. A position left between them is rounded as TableRow rounds it, 0 and last stay
// as they are, and the truncation of a whole number below 2^31 is the number (the upper lanes 0).
[[gnu::always_inline]] inline __m128i TableRowPair(__m128d position, Long last) {
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52
  const __m128d clamped = _mm_min_pd(_mm_max_pd(position, _mm_setzero_pd()), _mm_set1_pd(double(last)));
  const __m128d whole = _mm_sub_pd(_mm_add_pd(clamped, _mm_set1_pd(kNoFraction)), _mm_set1_pd(kNoFraction));
  return _mm_cvttpd_epi32(whole);
}

[[gnu::always_inline]] inline void TableRows(__m128d position, Long last, Long& firstRow, Long& secondRow) {
  const __m128i rows = TableRowPair(position, last);
  firstRow = _mm_cvtsi128_si32(rows);
  secondRow = _mm_cvtsi128_si32(_mm_shuffle_epi32(rows, 1));
}

// WorkedOutFirstQuadrant of two rows, one per lane, each lane its row's operations in their order;
// rows holds first and second in its two low lanes.
[[gnu::always_inline]] inline __m128 WorkedOutFirstQuadrants(__m128i rows, Long first, Long second) {
  const __m128d q = _mm_mul_pd(_mm_cvtepi32_pd(rows), _mm_set1_pd(1e-4));
  // The Singles a and b, widened back (exactly).
  const __m128d a = _mm_cvtps_pd(_mm_cvtpd_ps(_mm_sub_pd(_mm_set1_pd(1.0), q)));
  const __m128d b = _mm_cvtps_pd(_mm_cvtpd_ps(q));
  const __m128d k0 = _mm_load_pd(&AngleAnchors[static_cast<uint32_t>(first) / kAngleAnchorRows].ratio);
  const __m128d k1 = _mm_load_pd(&AngleAnchors[static_cast<uint32_t>(second) / kAngleAnchorRows].ratio);
  const __m128d ratio = _mm_unpacklo_pd(k0, k1), angle = _mm_unpackhi_pd(k0, k1);
  const __m128d u = _mm_div_pd(_mm_sub_pd(b, _mm_mul_pd(a, ratio)), _mm_add_pd(a, _mm_mul_pd(b, ratio)));
  const __m128d u2 = _mm_mul_pd(u, u);
  __m128d series = _mm_sub_pd(_mm_set1_pd(1.0 / 5), _mm_mul_pd(u2, _mm_set1_pd(1.0 / 7)));
  series = _mm_add_pd(_mm_set1_pd(-1.0 / 3), _mm_mul_pd(u2, series));
  series = _mm_add_pd(u, _mm_mul_pd(_mm_mul_pd(u, u2), series));
  return _mm_cvtpd_ps(_mm_mul_pd(_mm_add_pd(angle, series), _mm_set1_pd(double(kRadToDeg))));
}

[[gnu::always_inline]] inline __m128 WorkedOutFirstQuadrants(Long first, Long second) {
  return WorkedOutFirstQuadrants(_mm_setr_epi32(first, second, 0, 0), first, second);
}

// AngleOnRow of two angles, their first quadrant's entries side by side, the two lanes' rows in
// rowPair. Without a branch on the signs, which vary from turret to turret: QuadrantOf's three
// tests lane by lane as masks (a comparison with NaN is false there as here, and at most one of
// them holds), the mirrored row where the second or the fourth holds, and AngleInQuadrant's sum
// where any holds (the entry itself in the first quadrant).
[[gnu::always_inline]] inline void PairedAnglesOnRows(Single x0, Single y0, Single x1, Single y1, __m128i rowPair,
                                                      Single& angle0, Single& angle1) {
  const SingleQuad xs = {x0, x1, 0, 0}, ys = {y0, y1, 0, 0};
  const __m128 x = reinterpret_cast<__m128>(xs), y = reinterpret_cast<__m128>(ys), zero = _mm_setzero_ps();
  const __m128 xBelow = _mm_cmplt_ps(x, zero), yBelow = _mm_cmplt_ps(y, zero);
  const __m128 xNotBelow = _mm_cmpge_ps(x, zero), yNotBelow = _mm_cmpge_ps(y, zero);
  const __m128 second = _mm_and_ps(xBelow, yNotBelow), third = _mm_and_ps(xBelow, yBelow);
  const __m128 fourth = _mm_and_ps(xNotBelow, yBelow);
  const __m128i mirrored = _mm_castps_si128(_mm_or_ps(second, fourth));
  const __m128i at = _mm_or_si128(_mm_andnot_si128(mirrored, rowPair),
                                  _mm_and_si128(mirrored, _mm_sub_epi32(_mm_set1_epi32(kAngleRows), rowPair)));
  const Long at0 = _mm_cvtsi128_si32(at), at1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(at, 1));
  __m128 first;
  if (AngleRowsWorkedOut) {
    first = WorkedOutFirstQuadrants(at, at0, at1);
  } else {
    first = _mm_setr_ps(AngleFirstQuadrant[at0], AngleFirstQuadrant[at1], 0, 0);
  }
  const __m128 base = _mm_or_ps(_mm_or_ps(_mm_and_ps(second, _mm_set1_ps(90)), _mm_and_ps(third, _mm_set1_ps(180))),
                                _mm_and_ps(fourth, _mm_set1_ps(270)));
  const __m128 sum = _mm_cvtpd_ps(_mm_add_pd(_mm_cvtps_pd(first), _mm_cvtps_pd(base)));
  const __m128 other = _mm_or_ps(_mm_or_ps(second, third), fourth);
  const __m128 angles = _mm_or_ps(_mm_and_ps(other, sum), _mm_andnot_ps(other, first));
  angle0 = _mm_cvtss_f32(angles);
  angle1 = _mm_cvtss_f32(_mm_shuffle_ps(angles, angles, 1));
}
#endif

// DirectionToAngles(yaw, pitch, dir): the yaw's and the pitch's AngleFromXY side by side, for any
// direction but the zero vectors of either (x and z zero, or the horizontal length and y zero):
// false for those, with nothing written.
// The horizontal length is VecLength of (x, 0, z) less its middle term, which adds +0 to a square
// (+0 or more, or NaN) and so changes nothing; its root is the square root instruction itself,
// as the library's is for any sum of squares. That length is 0 exactly when x and z are both 0: a
// Single's square is 0 or at least 2^-298, and the root of a sum of squares is at least the larger
// magnitude, which rounds to a Single of at least that magnitude. So its test alone finds both
// kinds of zero vector.
[[gnu::always_inline]] inline bool PairedAnglesOf(Single& yaw, Single& pitch, const D3DVECTOR& dir) {
#if defined(__SSE2__)
  const double x = dir.x, z = dir.z;
  const Single across = static_cast<Single>(_mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(x * x + z * z))));
  if (across == 0) return false;
  const Single yawX = -dir.z;
  const __m128d ax = AbsPair(WidePair(yawX, across));
  const __m128d ay = AbsPair(WidePair(dir.x, dir.y));
  const __m128d position = _mm_mul_pd(_mm_div_pd(ay, _mm_add_pd(ax, ay)), _mm_set1_pd(double(kAngleRows)));
  PairedAnglesOnRows(yawX, dir.x, across, dir.y, TableRowPair(position, kAngleRows), yaw, pitch);
  return true;
#else
  if ((dir.x == 0 && dir.z == 0) || (fast::VecLength(D3DVECTOR{dir.x, 0, dir.z}) == 0 && dir.y == 0)) return false;
  fast::DirectionToAngles(yaw, pitch, dir);
  return true;
#endif
}

// DirectionToAngles(yaw, pitch, dir): PairedAnglesOf, and the scalar form for the zero vectors.
[[gnu::always_inline]] inline void DirectionToAnglesPaired(Single& yaw, Single& pitch, const D3DVECTOR& dir) {
  if (!PairedAnglesOf(yaw, pitch, dir)) fast::DirectionToAngles(yaw, pitch, dir);
}

// AnglesToDirection(yaw, pitch, length) for angles on the circle (0 <= angle < 360), which it
// leaves as they are: its two TrigTable rows side by side.
[[gnu::always_inline]] inline D3DVECTOR CircleAnglesToDirection(Single yaw, Single pitch, Single length) {
#if defined(__SSE2__)
  Long yawRow, pitchRow;
  TableRows(_mm_mul_pd(WidePair(yaw, pitch), _mm_set1_pd(10.0)), kTrigRows, yawRow, pitchRow);
  return DirectionOfRows(TrigRowAt(yawRow), TrigRowAt(pitchRow), length);
#else
  return fast::AnglesToDirection(yaw, pitch, length);
#endif
}

// AnglesToDirection(yaw, pitch, length) with its two TrigTable rows side by side.
[[gnu::always_inline]] inline D3DVECTOR AnglesToDirectionPaired(Single yaw, Single pitch, Single length) {
  if (!(yaw >= 0 && yaw < 360)) WrapAngle(yaw);
  if (!(pitch >= 0 && pitch < 360)) WrapAngle(pitch);
  return CircleAnglesToDirection(yaw, pitch, length);
}

// TurnAboutAxis(v, axis, r) written out term by term: the same products and sums in the same
// order, without the table of rows its loop fills (which the compiler keeps on the stack). An axis
// whose length rounds to 1 is its own unit vector: the inverse of its length is 1, by which each
// component stays as it is.
[[gnu::always_inline]] inline D3DVECTOR TurnAboutAxisInLine(const D3DVECTOR& v, const D3DVECTOR& axis, SinCos r) {
  const Single length = fast::VecLength(axis);
  const D3DVECTOR n = length == 1 ? axis : fast::UnitOfLength(axis, length);
  const double c = r.c, s = r.s, k = 1.0 - c;
  const double nx = n.x, ny = n.y, nz = n.z;
  const double kx = k * nx, ky = k * ny, kz = k * nz;
  const double kxy = kx * ny, kxz = kx * nz, kyz = ky * nz;
  const double xs = nx * s, ys = ny * s, zs = nz * s;
  const double vx = v.x, vy = v.y, vz = v.z;
  return Store((kx * nx + c) * vx + (kxy - zs) * vy + (kxz + ys) * vz,
               (kxy + zs) * vx + (ky * ny + c) * vy + (kyz - xs) * vz,
               (kxz - ys) * vx + (kyz + xs) * vy + (kz * nz + c) * vz);
}

// TurnByStep(dir, target, d, step) through TurnAboutAxisInLine, for the barrel turns.
[[gnu::always_inline]] inline D3DVECTOR TurnByStepInLine(const D3DVECTOR& dir, const D3DVECTOR& target, Single d,
                                                         const TurnStep& step) {
  if (step.degrees == 0) return dir;
  return TurnAboutAxisInLine(dir, StepAxis(dir, target, d), SinCos{step.sine, step.cosine});
}

}  // namespace fast
