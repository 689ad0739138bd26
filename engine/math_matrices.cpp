// 4 x 4 matrices: builders, the product, the turns about the axes, the world and object matrices
// and our own inverse with its determinant.
//
// The turns are the transposes of Direct3D's for the same angle (see math.h). BuildWorldMatrix
// turns Z, X, Y and BuildObjectMatrix Y, X, Z: both orders are in use, so neither may be
// "tidied" into the other.
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

// The cofactor work of the inverse, element by element: the 2 x 2 minors of the top two rows
// (s) and of the bottom two (c), the determinant, the adjugate, each entry times 1 / det.
// Invert below does the same operations two lanes at a time.
D3DMATRIX InvertByElements(const D3DMATRIX& m, Single& determinant) {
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

using fast::DoublePair;
using fast::SinglePair;
using fast::SingleQuad;

template <int i, int j>
inline DoublePair Lanes(DoublePair x, DoublePair y) {
  return __builtin_shufflevector(x, y, i, j);
}

template <int i, int j, int k, int l>
inline SingleQuad Quad(SingleQuad x, SingleQuad y) {
  return __builtin_shufflevector(x, y, i, j, k, l);
}

inline SingleQuad Row(const D3DMATRIX& m, int r) {
  SingleQuad q;
  std::memcpy(&q, m.m[r], sizeof q);
  return q;
}

// The first two and the last two Singles widened to double. GCC 12 widens a pair through the
// vector extension one entry at a time (three instructions each), so SSE2's pair widening is
// named where there is one; both round nothing.
#if defined(__SSE2__)
inline DoublePair Low(SingleQuad q) { return DoublePair(_mm_cvtps_pd(__m128(q))); }
inline DoublePair High(SingleQuad q) { return DoublePair(_mm_cvtps_pd(_mm_movehl_ps(__m128(q), __m128(q)))); }
// (a0, b0, a1, b1), each rounded to Single.
inline SingleQuad Interleave(DoublePair a, DoublePair b) {
  return SingleQuad(_mm_unpacklo_ps(_mm_cvtpd_ps(__m128d(a)), _mm_cvtpd_ps(__m128d(b))));
}
#else
inline DoublePair Low(SingleQuad q) { return __builtin_convertvector(__builtin_shufflevector(q, q, 0, 1), DoublePair); }
inline DoublePair High(SingleQuad q) { return __builtin_convertvector(__builtin_shufflevector(q, q, 2, 3), DoublePair); }
inline SingleQuad Interleave(DoublePair a, DoublePair b) {
  const SinglePair x = __builtin_convertvector(a, SinglePair), y = __builtin_convertvector(b, SinglePair);
  return __builtin_shufflevector(x, y, 0, 2, 1, 3);
}
#endif

// InvertByElements two lanes at a time, each lane doing one element's operations in the same
// order on the same operands (the same operand first, even in a product: which NaN comes out of
// two depends on it), so every bit is the same, NaN payloads included.
//
// The minors go in pairs (s_i, c_i): lane 0 from the top rows, lane 1 from the bottom rows, as
// the same expression over column pairs (row 0 or 2, row 1 or 3). Every adjugate entry is
// x1 y1 - x2 y2 + x3 y3 (entries (r, c) with r + c even) or (-x1) y1 + x2 y2 - x3 y3 (odd), and
// the entries c and c + 2 of a row differ only in taking the bottom rows and s where the other
// takes the top rows and c: so they go in one pair, with the minors as (c_i, s_i).
//
// InvertMatrix and InvertMatrixKept share this one compiled body: the compiler may order the
// operands of a product or fold a negation differently in two copies, which changes nothing but
// which NaN comes out when NaNs meet, and the kept form must match InvertMatrix in every bit.
// minors and k receive the s_i and 1 / det when the matrix is not singular.
[[gnu::noinline]] D3DMATRIX Invert(const D3DMATRIX& m, Single& determinant, double (&minors)[6], double& k) {
  // Column j of rows 0 and 2 (e) and of rows 1 and 3 (o), interleaved as Singles and then widened.
  const SingleQuad r0 = Row(m, 0), r1 = Row(m, 1), r2 = Row(m, 2), r3 = Row(m, 3);
  const SingleQuad e01 = Quad<0, 4, 1, 5>(r0, r2), e23 = Quad<2, 6, 3, 7>(r0, r2);
  const SingleQuad o01 = Quad<0, 4, 1, 5>(r1, r3), o23 = Quad<2, 6, 3, 7>(r1, r3);
  const DoublePair e0 = Low(e01), e1 = High(e01), e2 = Low(e23), e3 = High(e23);
  const DoublePair o0 = Low(o01), o1 = High(o01), o2 = Low(o23), o3 = High(o23);

  // (s_i, c_i): a_0x a_1y - a_1x a_0y beside a_2x a_3y - a_3x a_2y.
  const DoublePair sc0 = e0 * o1 - o0 * e1;
  const DoublePair sc1 = e0 * o2 - o0 * e2;
  const DoublePair sc2 = e0 * o3 - o0 * e3;
  const DoublePair sc3 = e1 * o2 - o1 * e2;
  const DoublePair sc4 = e1 * o3 - o1 * e3;
  const DoublePair sc5 = e2 * o3 - o2 * e3;
  const double s0 = sc0[0], s1 = sc1[0], s2 = sc2[0], s3 = sc3[0], s4 = sc4[0], s5 = sc5[0];
  const double c0 = sc0[1], c1 = sc1[1], c2 = sc2[1], c3 = sc3[1], c4 = sc4[1], c5 = sc5[1];

  const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  determinant = static_cast<Single>(det);
  if (determinant == 0) {
    determinant = 0;  // never -0
    return m;
  }
  k = 1.0 / det;
  const DoublePair kk = {k, k};
  const DoublePair cs0 = Lanes<1, 0>(sc0, sc0), cs1 = Lanes<1, 0>(sc1, sc1), cs2 = Lanes<1, 0>(sc2, sc2);
  const DoublePair cs3 = Lanes<1, 0>(sc3, sc3), cs4 = Lanes<1, 0>(sc4, sc4), cs5 = Lanes<1, 0>(sc5, sc5);

  // Row r's entries with r + c even and with r + c odd, each as the pair (c, c + 2).
  const DoublePair row0even = (o1 * cs5 - o2 * cs4 + o3 * cs3) * kk;
  const DoublePair row0odd = (-e1 * cs5 + e2 * cs4 - e3 * cs3) * kk;
  const DoublePair row1even = (e0 * cs5 - e2 * cs2 + e3 * cs1) * kk;
  const DoublePair row1odd = (-o0 * cs5 + o2 * cs2 - o3 * cs1) * kk;
  const DoublePair row2even = (o0 * cs4 - o1 * cs2 + o3 * cs0) * kk;
  const DoublePair row2odd = (-e0 * cs4 + e1 * cs2 - e3 * cs0) * kk;
  const DoublePair row3even = (e0 * cs3 - e1 * cs1 + e2 * cs0) * kk;
  const DoublePair row3odd = (-o0 * cs3 + o1 * cs1 - o2 * cs0) * kk;

  D3DMATRIX out;
  auto store = [&out](int r, DoublePair first, DoublePair second) {  // (c0, c2) and (c1, c3)
    const SingleQuad row = Interleave(first, second);
    std::memcpy(out.m[r], &row, sizeof row);
  };
  store(0, row0even, row0odd);
  store(1, row1odd, row1even);
  store(2, row2even, row2odd);
  store(3, row3odd, row3even);
  minors[0] = s0;
  minors[1] = s1;
  minors[2] = s2;
  minors[3] = s3;
  minors[4] = s4;
  minors[5] = s5;
  return out;
}

}  // namespace

D3DMATRIX InvertMatrix(const D3DMATRIX& m, Single& determinant) {
  double minors[6], k;
  return Invert(m, determinant, minors, k);
}

D3DMATRIX InvertMatrixByElements(const D3DMATRIX& m, Single& determinant) {
  return InvertByElements(m, determinant);
}

// Why the reuse is exact: with the last column (0, 0, 0, 1) and every entry finite, the
// translation (a30, a31, a32) reaches the determinant and the first three rows of the inverse only
// through products with an exact zero of the last column, each a signed zero. Adding a signed zero
// leaves a sum that is not zero as it is, and any sum formed from the same values and signed zeros
// is the same number or a zero of either sign. So the determinant (not zero, since the kept matrix
// was not singular) is the same, and so is every entry of those rows that is not zero in the kept
// inverse; a zero entry takes its sign from the translation and is formed afresh by InvertMatrix's
// own expression. The last column uses the first three rows only; the translation row is formed
// in full.
namespace {

const fast::Bits4 kMagnitude = {0x7fffffffu, 0x7fffffffu, 0x7fffffffu, 0x7fffffffu};

// Bit c set for each entry (r, c) that is a zero of either sign. SSE2 gathers the four lanes' signs
// in one instruction where the vector extension takes each lane apart.
unsigned ZeroEntries(const D3DMATRIX& m, int r) {
  const fast::Mask4 zero = (fast::RowBits(m, r) & kMagnitude) == 0;
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(__m128i(zero))));
#else
  return (zero[0] & 1u) | (zero[1] & 2u) | (zero[2] & 4u) | (zero[3] & 8u);
#endif
}

// Bit c set for each entry (r, c), c < 3, that is a zero of either sign.
unsigned ZeroColumns(const D3DMATRIX& m, int r) { return ZeroEntries(m, r) & 7u; }

void KeepForMoves(const D3DMATRIX& m, const D3DMATRIX& inverse, Single determinant, const double (&minors)[6],
                  double k, InverseMemo& kept) {
  // The last column of the first three rows, each a zero: no magnitude bit in lane 3 of any of them.
  const fast::Bits4 magnitudes = (fast::RowBits(m, 0) | fast::RowBits(m, 1) | fast::RowBits(m, 2)) & kMagnitude;
  const bool lastColumnZero = magnitudes[3] == 0;
  kept.Usable = m.m[3][3] == 1 && lastColumnZero && fast::FiniteMatrix(m);
  if (!kept.Usable) return;
  std::memcpy(kept.Turn, m.m, sizeof kept.Turn);
  kept.Inverse = inverse;
  kept.Determinant = determinant;
  std::memcpy(kept.S, minors, sizeof kept.S);
  kept.K = k;
  kept.Zeros = static_cast<uint16_t>(ZeroColumns(inverse, 0) | ZeroColumns(inverse, 1) << 4 | ZeroColumns(inverse, 2) << 8);
  // (-a10, a00, a11, -a01), (-a12, a02, a21, a20), a22, 0: gathered from the rows by shuffles, each
  // negation the flip of the sign bit that negating a Single is.
  const SingleQuad r0 = Row(m, 0), r1 = Row(m, 1), r2 = Row(m, 2);
  const SingleQuad across = Quad<4, 0, 5, 1>(r0, r1);
  const SingleQuad turned = Quad<0, 1, 5, 4>(Quad<6, 2, 6, 2>(r0, r1), r2);
  const fast::Bits4 first = fast::Bits4(across) ^ fast::Bits4{0x80000000u, 0, 0, 0x80000000u};
  const fast::Bits4 second = fast::Bits4(turned) ^ fast::Bits4{0x80000000u, 0, 0, 0};
  std::memcpy(kept.Moved, &first, sizeof first);
  std::memcpy(kept.Moved + 4, &second, sizeof second);
  kept.Moved[8] = m.m[2][2];
  kept.Moved[9] = 0;
}

}  // namespace

D3DMATRIX InvertMatrixKept(const D3DMATRIX& m, Single& determinant, InverseMemo& memo) {
  double minors[6], k;
  const D3DMATRIX inverse = Invert(m, determinant, minors, k);
  if (determinant == 0) memo.Usable = false;
  else KeepForMoves(m, inverse, determinant, minors, k, memo);
  return inverse;
}

namespace {

// The two entries of v, each rounded to Single, written at out[0] and out[1].
inline void StoreSingles(Single* out, DoublePair v) {
#if defined(__SSE2__)
  _mm_storel_pi(reinterpret_cast<__m64*>(out), _mm_cvtpd_ps(__m128d(v)));
#else
  const SinglePair p = __builtin_convertvector(v, SinglePair);
  std::memcpy(out, &p, sizeof p);
#endif
}

}  // namespace

void FormMovedZeros(const D3DMATRIX& m, const InverseMemo& memo, D3DMATRIX& out) {
  const double a20 = m.m[2][0], a21 = m.m[2][1], a22 = m.m[2][2], a23 = m.m[2][3];
  const double a30 = m.m[3][0], a31 = m.m[3][1], a32 = m.m[3][2], a33 = m.m[3][3];
  const double k = memo.K;
  const double c5 = a22 * a33 - a32 * a23;
  const double c4 = a21 * a33 - a31 * a23;
  const double c3 = a21 * a32 - a31 * a22;
  const double c2 = a20 * a33 - a30 * a23;
  const double c1 = a20 * a32 - a30 * a22;
  const double c0 = a20 * a31 - a30 * a21;
  // InvertMatrix's expressions for the first two entries of each of the first three rows, side by
  // side: each lane does its own entry's operations in their order (a - b c as a + (-b) c, the same
  // to the bit, since negating is exact). The operands are the first two rows' columns as (a1c,
  // a0c), one lane's sign turned where its entry takes the negated value; m is finite here, so the
  // order of a product's operands changes nothing.
  const SingleQuad r0 = Row(m, 0), r1 = Row(m, 1);
  const fast::Bits4 negateFirst = {0x80000000u, 0, 0x80000000u, 0}, negateSecond = {0, 0x80000000u, 0, 0x80000000u};
  const SingleQuad low = Quad<4, 0, 5, 1>(r0, r1), high = Quad<6, 2, 7, 3>(r0, r1);  // columns 0, 1 and 2, 3
  const SingleQuad lowFirst = SingleQuad(fast::Bits4(low) ^ negateFirst), lowSecond = SingleQuad(fast::Bits4(low) ^ negateSecond);
  const SingleQuad highFirst = SingleQuad(fast::Bits4(high) ^ negateFirst), highSecond = SingleQuad(fast::Bits4(high) ^ negateSecond);
  const DoublePair row0 = (High(lowSecond) * c5 + Low(highFirst) * c4 + High(highSecond) * c3) * k;   // (a11, -a01) ...
  const DoublePair row1 = (Low(lowFirst) * c5 + Low(highSecond) * c2 + High(highFirst) * c1) * k;     // (-a10, a00) ...
  const DoublePair row2 = (Low(lowSecond) * c4 + High(lowFirst) * c2 + High(highSecond) * c0) * k;    // (a10, -a00) ...
  Single entries[12];  // entry (r, c) at 4 r + c
  StoreSingles(entries, row0);
  StoreSingles(entries + 4, row1);
  StoreSingles(entries + 8, row2);
  const unsigned zeros = memo.Zeros;
  if ((zeros & 0x444u) != 0) {  // the third column's, which take the minors of the first two rows
    const double s0 = memo.S[0], s1 = memo.S[1], s2 = memo.S[2], s3 = memo.S[3], s4 = memo.S[4], s5 = memo.S[5];
    entries[2] = static_cast<Single>((a31 * s5 - a32 * s4 + a33 * s3) * k);
    entries[6] = static_cast<Single>((-a30 * s5 + a32 * s2 - a33 * s1) * k);
    entries[10] = static_cast<Single>((a30 * s4 - a31 * s2 + a33 * s0) * k);
  }
  // Only the entries that are zero are written.
  for (unsigned left = zeros; left != 0; left &= left - 1) {
    const unsigned at = static_cast<unsigned>(__builtin_ctz(left));
    out.m[at >> 2][at & 3] = entries[at];
  }
}

D3DMATRIX InvertMovedMatrix(const D3DMATRIX& m, const InverseMemo& memo, Single& determinant) {
  D3DMATRIX out;
  if (!fast::InvertMovedInto(m, memo, out, determinant)) return InvertMatrix(m, determinant);
  return out;
}
