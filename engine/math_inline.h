// The hot procedures of math.h in inline form, for inner loops that build tens of thousands of
// vertices a frame (the effect sprites, the billboard appenders, the visibility test). The
// out-of-line procedures of math.h are defined through these, so both give the same bits: every
// component formed in double in the same order and rounded to Single once, when stored.
//
// The turns and the corner products skip the terms whose factor is an exact zero of the turn or
// of the corner table: such a term adds a signed zero to a sum that started at +0, which changes
// no bit of it, as long as the other factor is finite. Each checks that first and otherwise forms
// the full product, so infinity and NaN come out where the full product gives them.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math.h"

// AngleTable's first column alone (40 KB against the whole table's 200 KB): the other columns
// are this column's entries plus 90, 180 or 270, rounded as InitTrigTables rounds them, so
// AngleFromXY works them out instead of reading a table that seldom stays in the cache.
extern Single AngleFirstQuadrant[kAngleRows + 1];

// The tables' entries worked out from two small tables each, for the angle procedures below: a
// read of a big table at a random row waits for memory whenever the drawing between frames has
// pushed the table out of the caches, while these few lines stay in them. Start-up compares every
// row worked out with the table's own and uses the small tables only when all agree to the bit
// (the flags below); otherwise the big tables are read, so the bits are the tables' either way.
//
// TrigTable's sine and cosine of row 64 q + r are those of the sum of the angles of rows 64 q and
// r, by the sum's rules in double, each rounded to Single.
struct alignas(16) TrigParts {
  double cos, sin;
};
constexpr Long kTrigPartRows = 64;
extern TrigParts TrigCoarseParts[kTrigRows / kTrigPartRows + 1];  // rows 64 q
extern TrigParts TrigFineParts[kTrigPartRows];                    // rows 0 .. 63
extern bool TrigRowsSummed;
// AngleFirstQuadrant's row i is the angle of (a, b) = the Singles of 1 - i / 10000 and i / 10000
// (taken as 1 - q and q for q = i x 1e-4, the same Singles for every row): the arctangent of the
// anchor's ratio t near it plus that of (b - a t) / (a + b t) (below 0.0065 in size), the latter
// by its series up to the seventh power, the sum in degrees rounded to Single. The anchors sit in
// the middle of each 64 rows; the series' next term is below 2^-60 of its first.
struct alignas(16) AngleAnchor {
  double ratio, angle;  // t and its arctangent in radians
};
constexpr Long kAngleAnchorRows = 64;
extern AngleAnchor AngleAnchors[kAngleRows / kAngleAnchorRows + 1];
extern bool AngleRowsWorkedOut;

namespace fast {

// Two doubles and two Singles side by side (the compiler's vector extension: one SSE2 register on
// x86-64). Each lane does exactly the scalar operations of its own component.
typedef double DoublePair __attribute__((vector_size(16)));
typedef float SinglePair __attribute__((vector_size(8)));
typedef float SingleQuad __attribute__((vector_size(16)));
typedef uint32_t Bits4 __attribute__((vector_size(16)));
typedef int32_t Mask4 __attribute__((vector_size(16)));

// Two Singles widened in one conversion (GCC turns the vector conversion into two scalar ones);
// widening is exact, so the pair holds the same doubles either way.
inline DoublePair WidePair(const Single* f) {
#if defined(__SSE2__)
  double both;
  std::memcpy(&both, f, sizeof both);
  return DoublePair(_mm_cvtps_pd(_mm_castpd_ps(_mm_set_sd(both))));
#else
  SinglePair p;
  std::memcpy(&p, f, sizeof p);
  return __builtin_convertvector(p, DoublePair);
#endif
}

// p[0] + p[1], taken as p[1] + p[0] (the same sum: addition is commutative): the upper lane moved
// down by one instruction that leaves p as it is, where the compiler's form copies p first.
[[gnu::always_inline]] inline double SumOfLanes(DoublePair p) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
  __m128d sum;
  asm("pshufd $0xee, %1, %0\n\taddsd %1, %0" : "=&x"(sum) : "x"(__m128d(p)));
  return _mm_cvtsd_f64(sum);
#else
  return p[0] + p[1];
#endif
}

// Each lane rounded to Single and widened back: what storing it as a Single and reading it gives,
// without the clearing of the upper half a pair of Singles between would take.
[[gnu::always_inline]] inline DoublePair RoundedPair(DoublePair p) {
#if defined(__SSE2__)
  return DoublePair(_mm_cvtps_pd(_mm_cvtpd_ps(__m128d(p))));
#else
  return __builtin_convertvector(__builtin_convertvector(p, SinglePair), DoublePair);
#endif
}

inline Bits4 RowBits(const D3DMATRIX& m, int r) {
  Bits4 b;
  std::memcpy(&b, m.m[r], sizeof b);
  return b;
}

inline bool AnyLane(Mask4 v) {
  uint64_t h[2];
  std::memcpy(h, &v, sizeof h);
  return (h[0] | h[1]) != 0;
}

// Lanes whose Single is infinite or NaN (all exponent bits set).
inline Mask4 NonFinite(Bits4 b) {
  const Bits4 e = {0x7f800000u, 0x7f800000u, 0x7f800000u, 0x7f800000u};
  return (b & e) == e;
}

inline bool FiniteRows(const D3DMATRIX& m, int r1, int r2) {
  return !AnyLane(NonFinite(RowBits(m, r1)) | NonFinite(RowBits(m, r2)));
}

inline bool FiniteMatrix(const D3DMATRIX& m) {
  return !AnyLane(NonFinite(RowBits(m, 0)) | NonFinite(RowBits(m, 1)) | NonFinite(RowBits(m, 2)) |
                  NonFinite(RowBits(m, 3)));
}

inline bool IsFinite(Single x) { return x - x == 0; }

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

// SpheresOverlap in line, for searches that test many spheres (touching counts).
inline bool SpheresOverlap(const D3DVECTOR& centreA, Single radiusA, const D3DVECTOR& centreB, Single radiusB,
                           Single& distance) {
  distance = fast::VecLength(fast::VecSubtract(centreA, centreB));
  return static_cast<Single>(double(radiusA) + radiusB) >= distance;
}

// v divided by its length, already taken: VecNormalize's steps after the length.
inline D3DVECTOR UnitOfLength(const D3DVECTOR& v, Single length) {
  // Strictly greater: a length of exactly 1e-10 still gives the zero vector.
  if (!(length > 1e-10f)) return D3DVECTOR{};
  double inverse = 1.0 / length;
  return Store(v.x * inverse, v.y * inverse, v.z * inverse);
}

inline D3DVECTOR VecNormalize(const D3DVECTOR& v, Single& length) {
  length = fast::VecLength(v);
  return UnitOfLength(v, length);
}

inline Single VecDot(const D3DVECTOR& a, const D3DVECTOR& b) {
  return static_cast<Single>(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

inline D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b) {
  return Store(double(a.y) * b.z - double(a.z) * b.y, double(a.z) * b.x - double(a.x) * b.z,
               double(a.x) * b.y - double(a.y) * b.x);
}

// Per component c: x m[0][c] + y m[1][c] + z m[2][c] + m[3][c], summed left to right.
inline D3DVECTOR VecTransform(const D3DVECTOR& v, const D3DMATRIX& m) {
  const double x = v.x, y = v.y, z = v.z;
  const DoublePair xy = x * WidePair(m.m[0]) + y * WidePair(m.m[1]) + z * WidePair(m.m[2]) + WidePair(m.m[3]);
  const double zc = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
  return Store(xy[0], xy[1], zc);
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

// a x b for a corner table a: its w column zero and its y or z column zero (the quad corner
// tables and their turns), so each element is x b[0][c] plus one more term.
inline D3DMATRIX CornerProduct(const D3DMATRIX& a, const D3DMATRIX& b) {
  const Bits4 magnitude = {0x7fffffffu, 0x7fffffffu, 0x7fffffffu, 0x7fffffffu};
  const Bits4 used = (RowBits(a, 0) | RowBits(a, 1) | RowBits(a, 2) | RowBits(a, 3)) & magnitude;
  const int skip = used[2] == 0 ? 2 : used[1] == 0 ? 1 : 0;
  if (skip == 0 || used[3] != 0 || !FiniteRows(b, skip, 3)) return fast::MatrixMultiply(a, b);
  const int k = 3 - skip;
  const DoublePair x01 = WidePair(b.m[0]), x23 = WidePair(b.m[0] + 2), y01 = WidePair(b.m[k]),
                   y23 = WidePair(b.m[k] + 2);
  const DoublePair zero = {0, 0};
  D3DMATRIX out;
  auto row = [&](int r) {
    const double x = a.m[r][0], y = a.m[r][k];
    const DoublePair left = zero + x * x01 + y * y01, right = zero + x * x23 + y * y23;
    out.m[r][0] = static_cast<Single>(left[0]);
    out.m[r][1] = static_cast<Single>(left[1]);
    out.m[r][2] = static_cast<Single>(right[0]);
    out.m[r][3] = static_cast<Single>(right[1]);
  };
  row(0);
  row(1);
  row(2);
  row(3);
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

// Each value kept as the Single it was rounded to. GCC 12's vectorizer, widening the pair back to
// double for the short turns below, was seen to take the unrounded library results instead; the
// empty asm hides where the Singles came from.
inline void KeepRoundedSingles(SinCos& r) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+x"(r.s), "+x"(r.c));
#else
  asm("" : "+m"(r.s), "+m"(r.c));
#endif
}

// RotationSinCos, each value kept as the Single it was rounded to.
inline SinCos RoundedSinCos(Single degrees) {
  SinCos r = RotationSinCos(degrees);
  KeepRoundedSingles(r);
  return r;
}

// RoundedSinCos without the library where its Singles are sure, for the loops that turn by a new
// angle every time. The angle in radians is degrees x kDegToRad, exact in double (24-bit by 24-bit
// factors). Taking the nearest multiple of 90 degrees, 90k, leaves e = degrees - 90k (exact: 90k
// is a whole number, degrees a Single below 2^24) and
//   radians - k pi/2 = e kDegToRad + k (90 kDegToRad - pi/2) = r,
// where e kDegToRad is exact and the drift 90 kDegToRad - pi/2 is a constant near -1.2e-8 (pi/2
// taken in two parts). For k not 0, e is 0 (r is k drift) or a whole number of the angle's last
// places, at least 45 |k| 2^-24 degrees, so |e kDegToRad| exceeds 3 |k drift|: either way r's
// relative error stays below 2^-51. Taylor's series in r up to r^13 (sine) and r^12 (cosine), on
// |r| < 0.79, leave less than 2^-40 of the value; the evaluation and the coefficients' rounding a
// few parts in 2^53, the library's own error at most 2^-51. So the library's double lies within
// 2^-36 of the polynomial's value v, less than 2^17 of v's last places: when v's bits below a
// Single's last place lie at least that far from half of it, the library's double rounds to the
// same Single as v (for a v of a normal Single's size, at least 2^-126). Otherwise (about one
// angle in a thousand), for zeros and angles below 2^-100 or beyond a million degrees, and for
// infinity and NaN: false, and the caller takes the library's.
inline bool SureSingle(double v, Single& out) {
  out = static_cast<Single>(v);
  const uint64_t below = std::bit_cast<uint64_t>(v) & 0x1fffffffu;  // the 29 bits a Single drops
  return below - (0x10000000u - 0x20000u) >= 0x40000u;                // not within 2^17 of 2^28
}

inline bool SureSinCos(Single degrees, SinCos& out) {
  constexpr double kHalfPiHigh = 0x1.921fb54442d18p0, kHalfPiLow = 0x1.1a62633145c07p-54;
  constexpr double kDrift = (90.0 * double(kDegToRad) - kHalfPiHigh) - kHalfPiLow;
  constexpr double kWhole = 0x1.8p52;  // adding it leaves no bits below the units
  const double d = degrees, size = std::fabs(d);
  if (!(size <= 1e6 && size >= 0x1p-100)) return false;  // also zeros, infinity and NaN
  const double k = (d * (1.0 / 90) + kWhole) - kWhole;
  const double r = (d - k * 90) * double(kDegToRad) + k * kDrift;
  const double r2 = r * r;
  // The series, the sine's lane beside the cosine's, each lane its own Horner steps in their order:
  //   sine = r + r r2 (-1/3! + r2 (1/5! + r2 (-1/7! + r2 (1/9! + r2 (-1/11! + r2 / 13!)))))
  //   cosine = 1 + r2 (-1/2! + r2 (1/4! + r2 (-1/6! + r2 (1/8! + r2 (-1/10! + r2 / 12!)))))
  const DoublePair squares = {r2, r2};
  DoublePair series = DoublePair{1.0 / 6227020800.0, 1.0 / 479001600.0};
  series = DoublePair{-1.0 / 39916800, -1.0 / 3628800} + squares * series;
  series = DoublePair{1.0 / 362880, 1.0 / 40320} + squares * series;
  series = DoublePair{-1.0 / 5040, -1.0 / 720} + squares * series;
  series = DoublePair{1.0 / 120, 1.0 / 24} + squares * series;
  series = DoublePair{-1.0 / 6, -1.0 / 2} + squares * series;
  series = DoublePair{r, 1.0} + DoublePair{r * r2, r2} * series;
  const double sine = series[0], cosine = series[1];
  // sin and cos of k pi/2 + r by the quarter turns k takes.
  double s = sine, c = cosine;
  switch (static_cast<long long>(k) & 3) {
    case 1: s = cosine, c = -sine; break;
    case 2: s = -sine, c = -cosine; break;
    case 3: s = -cosine, c = sine; break;
    default: break;
  }
  return SureSingle(s, out.s) && SureSingle(c, out.c);
}

// RoundedSinCos(degrees) to the bit, through SureSinCos where it is sure.
inline SinCos QuickSinCos(Single degrees) {
  SinCos r;
  if (!SureSinCos(degrees, r)) r = RotationSinCos(degrees);
  KeepRoundedSingles(r);
  return r;
}

// VecRotateY by an angle whose sine and cosine were worked out once (a loop turning many vectors
// by one angle); VecRotateY is this with RotationSinCos of its angle.
inline D3DVECTOR VecRotateY(const D3DVECTOR& v, SinCos r) {
  return Store(double(v.x) * r.c - double(v.z) * r.s, v.y, double(v.x) * r.s + double(v.z) * r.c);
}

// RoundInt(x) to the bit without the library's nearbyint, a call that also makes its caller keep
// its vector registers on the stack. Inside +-2^30 SSE2's conversion rounds in the rounding mode,
// as nearbyint does, to the same whole number, and RoundInt's clamps take the whole number as
// they take its double; NaN, the infinities and larger numbers go to RoundInt itself.
[[gnu::noinline, gnu::cold]] inline Integer RoundIntOutOfLine(double x) { return ::RoundInt(x); }

inline Integer RoundToInteger(double x) {
#if defined(__SSE2__)
  if (x > -1073741824.0 && x < 1073741824.0) {
    const int whole = _mm_cvtsd_si32(_mm_set_sd(x));
    return static_cast<Integer>(whole >= INT16_MAX ? INT16_MAX : whole <= INT16_MIN ? INT16_MIN : whole);
  }
#endif
  return RoundIntOutOfLine(x);
}

// ClampTableRow: a table position (angle x 10, ratio x 10000) rounded half to even to a row and
// clamped into 0 .. last (NaN gives 0).
// RoundLong's nearbyint is a library call that also makes every caller keep its vector registers
// on the stack. Between the clamps 0 < position < last < 2^31, where adding 2^52 leaves no bits
// below the units: the sum is rounded to a whole number in the rounding mode, as nearbyint rounds
// it, and taking 2^52 away again is exact, so the row is the same.
inline Long TableRow(double position, Long last) {
  if (!(position > 0)) return 0;  // also NaN
  if (position >= last) return last;
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52
  return static_cast<Long>((position + kNoFraction) - kNoFraction);
}

// AngleFirstQuadrant's row (0 .. kAngleRows) worked out from its anchor (see AngleAnchor).
[[gnu::always_inline]] inline Single WorkedOutFirstQuadrant(Long row) {
  const double q = double(row) * 1e-4;
  const double a = static_cast<Single>(1.0 - q), b = static_cast<Single>(q);
  const AngleAnchor& k = AngleAnchors[static_cast<uint32_t>(row) / kAngleAnchorRows];
  const double u = (b - a * k.ratio) / (a + b * k.ratio);
  const double u2 = u * u;
  const double series = u + u * u2 * (-1.0 / 3 + u2 * (1.0 / 5 - u2 * (1.0 / 7)));
  return static_cast<Single>((k.angle + series) * double(kRadToDeg));
}

// AngleFirstQuadrant[row], worked out where start-up found that the same.
[[gnu::always_inline]] inline Single FirstQuadrantAt(Long row) {
  return AngleRowsWorkedOut ? WorkedOutFirstQuadrant(row) : AngleFirstQuadrant[row];
}

// AngleFromXY's quadrant of (x, y) by the signs: 2 for x < 0 <= y, 3 for both below 0, 4 for y < 0
// <= x, else 1. Quadrants 2 and 4 read the first quadrant's mirrored row.
[[gnu::always_inline]] inline int QuadrantOf(Single x, Single y) {
  if (x < 0 && y >= 0) return 2;
  if (x < 0 && y < 0) return 3;
  if (x >= 0 && y < 0) return 4;
  return 1;
}
[[gnu::always_inline]] inline Long QuadrantRow(int quadrant, Long row) {
  return quadrant == 2 || quadrant == 4 ? kAngleRows - row : row;
}
// The first quadrant's entry plus the quadrant's base, rounded as InitTrigTables fills the columns.
[[gnu::always_inline]] inline Single AngleInQuadrant(int quadrant, Single first) {
  if (quadrant == 2) return static_cast<Single>(double(first) + 90);
  if (quadrant == 3) return static_cast<Single>(double(first) + 180);
  if (quadrant == 4) return static_cast<Single>(double(first) + 270);
  return first;
}

// AngleFromXY's full-circle angle of (x, y) on a row already found: the quadrant by the signs.
[[gnu::always_inline]] inline Single AngleOnRow(Single x, Single y, Long row) {
  const int quadrant = QuadrantOf(x, y);
  return AngleInQuadrant(quadrant, FirstQuadrantAt(QuadrantRow(quadrant, row)));
}

// The angle from +x toward +y through AngleTable's first column (AngleFirstQuadrant), the other
// quadrants worked out as InitTrigTables fills their columns; -1 for the zero vector.
inline Single AngleFromXY(Single x, Single y, bool fullCircle) {
  if (x == 0 && y == 0) return -1;
  double ax = std::fabs(double(x)), ay = std::fabs(double(y));
  const Long row = TableRow(ay / (ax + ay) * kAngleRows, kAngleRows);
  return fullCircle ? AngleOnRow(x, y, row) : FirstQuadrantAt(row);
}

inline void DirectionToAngles(Single& yaw, Single& pitch, const D3DVECTOR& dir) {
  if (dir.x == 0 && dir.z == 0) {
    if (dir.y > 0) {
      yaw = 0;
      pitch = 90;
      return;
    }
    if (dir.y < 0) {
      yaw = 0;
      pitch = 270;
      return;
    }
  }
  yaw = fast::AngleFromXY(-dir.z, dir.x, true);
  pitch = fast::AngleFromXY(fast::VecLength(D3DVECTOR{dir.x, 0, dir.z}), dir.y, true);
}

// A TrigTable row's sine and cosine.
struct TrigRow {
  Single Sin, Cos;
};

// TrigTable's sine and cosine of a row (0 .. kTrigRows) by the sum of its parts' angles.
[[gnu::always_inline]] inline TrigRow SummedTrigRow(Long row) {
  const TrigParts& a = TrigCoarseParts[static_cast<uint32_t>(row) / kTrigPartRows];
  const TrigParts& b = TrigFineParts[static_cast<uint32_t>(row) % kTrigPartRows];
#if defined(__SSE2__)
  const __m128d coarse = _mm_load_pd(&a.cos);                // {cos A, sin A}
  const __m128d turned = _mm_shuffle_pd(coarse, coarse, 1);  // {sin A, cos A}
  // {cos A cos B - sin A sin B, sin A cos B + cos A sin B}; the difference taken as the sum with
  // the negated product, which is the same operation.
  const __m128d sums = _mm_add_pd(_mm_mul_pd(coarse, _mm_set1_pd(b.cos)),
                                  _mm_xor_pd(_mm_mul_pd(turned, _mm_set1_pd(b.sin)), _mm_set_sd(-0.0)));
  const __m128 both = _mm_cvtpd_ps(sums);
  return TrigRow{_mm_cvtss_f32(_mm_shuffle_ps(both, both, 1)), _mm_cvtss_f32(both)};
#else
  return TrigRow{static_cast<Single>(a.sin * b.cos + a.cos * b.sin), static_cast<Single>(a.cos * b.cos - a.sin * b.sin)};
#endif
}

// TrigTable[row]'s sine and cosine, summed where start-up found that the same.
[[gnu::always_inline]] inline TrigRow TrigRowAt(Long row) {
  if (TrigRowsSummed) return SummedTrigRow(row);
  return TrigRow{TrigTable[row].Sin, TrigTable[row].Cos};
}

// The direction of the yaw's and the pitch's TrigTable rows, times length.
[[gnu::always_inline]] inline D3DVECTOR DirectionOfRows(TrigRow y, TrigRow p, Single length) {
  return D3DVECTOR{static_cast<Single>(double(y.Sin) * p.Cos * length), static_cast<Single>(double(p.Sin) * length),
                   static_cast<Single>(-double(y.Cos) * p.Cos * length)};
}

// The direction of yaw and pitch times length through TrigTable. An angle off the circle is
// wrapped by the out-of-line WrapAngle; an angle on it is left as it is.
inline D3DVECTOR AnglesToDirection(Single yaw, Single pitch, Single length) {
  if (!(yaw >= 0 && yaw < 360)) WrapAngle(yaw);
  if (!(pitch >= 0 && pitch < 360)) WrapAngle(pitch);
  return DirectionOfRows(TrigRowAt(fast::TableRow(double(yaw) * 10, kTrigRows)),
                         TrigRowAt(fast::TableRow(double(pitch) * 10, kTrigRows)), length);
}

// True when the angle between a and b is at most degrees (TrigTable's cosine of that row).
inline bool IsWithinAngle(const D3DVECTOR& a, Single lengthA, const D3DVECTOR& b, Single lengthB, Integer degrees) {
  double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
  if (!(lengthA == 1.0f && lengthB == 1.0f)) dot /= double(lengthA) * lengthB;
  Single c = static_cast<Single>(dot);
  // TableRow(degrees x 10): a whole number already, which its rounding leaves as it is, so only
  // its clamps remain, worked out in whole numbers.
  const Long position = Long{degrees} * 10;
  return c >= TrigTable[position <= 0 ? 0 : position >= kTrigRows ? kTrigRows : position].Cos;
}

inline D3DMATRIX Identity() {
  D3DMATRIX m;
  m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1;
  return m;
}

// m x R for the turn R that mixes columns a and b: R[a][a] = R[b][b] = c, R[a][b] = -s,
// R[b][a] = s, the rest the identity. The turns about x and z have this form as they stand; the
// turn about y has it with the sine's sign turned (-(-s) is s exactly, so the bits are the same).
// When m and the sine and cosine are finite, only R's non-zero terms are formed (a 1 leaves its
// element as +0 + m[r][k]).
template <int a, int b>
inline D3DMATRIX TurnColumns(const D3DMATRIX& m, Single sine, Single cosine) {
  static_assert(0 <= a && a < b && b < 3, "a turn mixes two of the first three columns");
  if (!IsFinite(sine) || !IsFinite(cosine) || !FiniteMatrix(m)) {
    D3DMATRIX turn = Identity();
    turn.m[a][a] = cosine;
    turn.m[a][b] = -sine;
    turn.m[b][a] = sine;
    turn.m[b][b] = cosine;
    return fast::MatrixMultiply(m, turn);
  }
  constexpr int kept = 3 - a - b;  // the other one of the first three columns
  const double s = sine, c = cosine, minusS = -sine;
  D3DMATRIX out;
  for (int i = 0; i < 4; ++i) {
    const double ma = m.m[i][a], mb = m.m[i][b];
    out.m[i][a] = static_cast<Single>(0.0 + ma * c + mb * s);
    out.m[i][b] = static_cast<Single>(0.0 + ma * minusS + mb * c);
    out.m[i][kept] = static_cast<Single>(0.0 + m.m[i][kept]);
    out.m[i][3] = static_cast<Single>(0.0 + m.m[i][3]);
  }
  return out;
}

inline D3DMATRIX RotateMatrixX(const D3DMATRIX& m, Single degrees) {
  const SinCos r = RoundedSinCos(degrees);
  return TurnColumns<1, 2>(m, r.s, r.c);
}

inline D3DMATRIX RotateMatrixY(const D3DMATRIX& m, Single degrees) {
  const SinCos r = RoundedSinCos(degrees);
  return TurnColumns<0, 2>(m, -r.s, r.c);
}

inline D3DMATRIX RotateMatrixZ(const D3DMATRIX& m, Single degrees) {
  const SinCos r = RoundedSinCos(degrees);
  return TurnColumns<0, 1>(m, r.s, r.c);
}

// InvertMovedMatrix when its memo serves m (a frame that has only moved), writing the inverse into
// out (neither m nor the memo) and returning true; false, with nothing written, when InvertMatrix
// must do it. InvertMovedMatrix is this with the fallback, so both give the same bits.
inline bool InvertMovedInto(const D3DMATRIX& m, const InverseMemo& memo, D3DMATRIX& out, Single& determinant) {
  if (!memo.Usable || m.m[3][3] != 1) return false;
  Bits4 t[3];
  std::memcpy(t, memo.Turn, sizeof t);
  if (AnyLane((RowBits(m, 0) != t[0]) | (RowBits(m, 1) != t[1]) | (RowBits(m, 2) != t[2]) | NonFinite(RowBits(m, 3))))
    return false;
  const double a00 = m.m[0][0], a01 = m.m[0][1], a02 = m.m[0][2];
  const double a10 = m.m[1][0], a11 = m.m[1][1], a12 = m.m[1][2];
  const double a20 = m.m[2][0], a21 = m.m[2][1], a22 = m.m[2][2];
  const double a30 = m.m[3][0], a31 = m.m[3][1], a32 = m.m[3][2];
  const double s0 = memo.S[0], s1 = memo.S[1], s3 = memo.S[3];
  const double k = memo.K;
  // InvertMatrix's minors of the last two rows that the translation row needs.
  const double c3 = a21 * a32 - a31 * a22;
  const double c1 = a20 * a32 - a30 * a22;
  const double c0 = a20 * a31 - a30 * a21;
  std::memcpy(out.m, memo.Inverse.m, sizeof out.m);
  out.m[3][0] = static_cast<Single>((-a10 * c3 + a11 * c1 - a12 * c0) * k);
  out.m[3][1] = static_cast<Single>((a00 * c3 - a01 * c1 + a02 * c0) * k);
  out.m[3][2] = static_cast<Single>((-a30 * s3 + a31 * s1 - a32 * s0) * k);
  if (memo.Zeros != 0) FormMovedZeros(m, memo, out);
  determinant = memo.Determinant;
  return true;
}

// InvertMovedInto for an m whose first three rows the caller knows to be memo.Turn's (a frame set
// from the very turn the memo was kept for, moved): the same bits, without comparing the rows. The
// translation row's first two entries go as one pair, each lane the scalar expression of its entry
// in its order (a - b c is a + (-b) c to the bit, and negating a Single is exact). False, with
// nothing written, when the memo or the translation row does not serve.
inline bool InvertTurnMovedInto(const D3DMATRIX& m, const InverseMemo& memo, D3DMATRIX& out) {
  if (!memo.Usable || m.m[3][3] != 1 || AnyLane(NonFinite(RowBits(m, 3)))) return false;
  const double a30 = m.m[3][0], a31 = m.m[3][1], a32 = m.m[3][2];
  const double a20 = memo.Moved[7], a21 = memo.Moved[6], a22 = memo.Moved[8];
  const DoublePair across = {a31, a30};
  // InvertMatrix's minors of the last two rows: (c3, c1) and c0.
  const DoublePair c31 = WidePair(&memo.Moved[6]) * a32 - across * a22;
  const double c0 = a20 * a31 - a30 * a21;
  const double c3 = c31[0], c1 = c31[1], k = memo.K;
  const DoublePair first = (WidePair(&memo.Moved[0]) * c3 + WidePair(&memo.Moved[2]) * c1 +
                            WidePair(&memo.Moved[4]) * c0) * k;
  const double s0 = memo.S[0], s1 = memo.S[1], s3 = memo.S[3];
  std::memcpy(out.m, memo.Inverse.m, sizeof out.m);
  out.m[3][0] = static_cast<Single>(first[0]);
  out.m[3][1] = static_cast<Single>(first[1]);
  out.m[3][2] = static_cast<Single>((-a30 * s3 + a31 * s1 - a32 * s0) * k);
  if (memo.Zeros != 0) FormMovedZeros(m, memo, out);
  return true;
}

// Rodrigues' rotation of v about axis, normalised, by the sine and cosine r: RotateAboutAxis in
// line, under its own name (SinCos would let argument lookup find both).
inline D3DVECTOR TurnAboutAxis(const D3DVECTOR& v, const D3DVECTOR& axis, SinCos r) {
  Single length;
  const D3DVECTOR n = fast::VecNormalize(axis, length);
  const double c = r.c, s = r.s, k = 1.0 - c;
  const double nx = n.x, ny = n.y, nz = n.z;
  const double row[3][3] = {
      {k * nx * nx + c, k * nx * ny - nz * s, k * nx * nz + ny * s},
      {k * nx * ny + nz * s, k * ny * ny + c, k * ny * nz - nx * s},
      {k * nx * nz - ny * s, k * ny * nz + nx * s, k * nz * nz + c},
  };
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = row[i][0] * v.x + row[i][1] * v.y + row[i][2] * v.z;
  return Store(out[0], out[1], out[2]);
}

// The turn by a step past TurnTowards' first two answers (already there, arriving this turn), d
// the dot product of dir and target.
// The axis such a turn takes, d the dot product of dir and target: about dir x target a positive
// angle turns dir toward target; exactly opposite vectors turn about +y.
[[gnu::always_inline]] inline D3DVECTOR StepAxis(const D3DVECTOR& dir, const D3DVECTOR& target, Single d) {
  if (!(d > -1)) return D3DVECTOR{0, 1, 0};
  Single length;
  return fast::VecNormalize(fast::VecCross(dir, target), length);
}

inline D3DVECTOR TurnByStep(const D3DVECTOR& dir, const D3DVECTOR& target, Single d, const TurnStep& step) {
  if (step.degrees == 0) return dir;  // VecRotateAxis leaves v by an angle of exactly 0
  return fast::TurnAboutAxis(dir, StepAxis(dir, target, d), SinCos{step.sine, step.cosine});
}

// TurnTowards(dir, target, step), in line: the ships' steering and the turrets' barrels turn with
// it every frame.
inline D3DVECTOR TurnTowards(const D3DVECTOR& dir, const D3DVECTOR& target, const TurnStep& step) {
  const Single d = fast::VecDot(dir, target);
  if (d >= 1) return dir;
  if (step.limit < d) return target;
  return TurnByStep(dir, target, d, step);
}

// The turn steps of the few turn rates a fleet's ships or turrets turn at, kept by their bits:
// MakeTurnStep depends on its degrees alone, and turning by the step is the turn by its degrees to
// the bit. Each user keeps its own memo.
struct TurnStepMemo {
  struct Slot {
    bool valid = false;
    uint32_t bits = 0;
    TurnStep step;
  };
  std::array<Slot, 16> slots;
};

// MakeTurnStep(degrees) from memo's slot for degrees, whose bits are bits; a slot holding another
// turn's step is worked out again.
[[gnu::always_inline]] inline const TurnStep& KeptTurnStep(TurnStepMemo& memo, Single degrees, uint32_t bits) {
  TurnStepMemo::Slot& kept = memo.slots[(bits ^ (bits >> 7) ^ (bits >> 13)) % memo.slots.size()];
  if (!kept.valid || kept.bits != bits) kept = TurnStepMemo::Slot{true, bits, MakeTurnStep(degrees)};
  return kept.step;
}

// TurnTowardsKept past its first answer, for a caller that has the dot product d of dir and
// target already and found it below 1.
inline D3DVECTOR TurnTowardsKeptFrom(TurnStepMemo& memo, const D3DVECTOR& dir, const D3DVECTOR& target, Single d,
                                     Single degrees) {
  const TurnStep& step = KeptTurnStep(memo, degrees, std::bit_cast<uint32_t>(degrees));
  if (step.limit < d) return target;
  return TurnByStep(dir, target, d, step);
}

// TurnTowards(dir, target, degrees) with the step kept in memo, and TurnTowards' first two answers
// (already there, arriving this turn) in line, the same bits: most turns end at one of them.
inline D3DVECTOR TurnTowardsKept(TurnStepMemo& memo, const D3DVECTOR& dir, const D3DVECTOR& target, Single degrees) {
  const Single d = fast::VecDot(dir, target);
  if (d >= 1) return dir;
  return TurnTowardsKeptFrom(memo, dir, target, d, degrees);
}

}  // namespace fast
