// The engine's math library: vectors and 4 x 4 matrices, the 0.1-degree math tables, the one
// uniform random generator, angles and turning, interception and the intersection tests.
//
// Conventions every caller must know:
// - Row vectors: a point p goes through M as (p.x, p.y, p.z, 1) x M, the translation sits in row 4
//   (m[3][0..2]) and "A first, then B" is MatrixMultiply(A, B).
// - The rotation matrices are the TRANSPOSES of the usual Direct3D ones, so Rx(90) takes (0, 1, 0)
//   to (0, 0, -1), Ry(90) takes (1, 0, 0) to (0, 0, 1) and Rz(90) takes (1, 0, 0) to (0, -1, 0).
//   BuildWorldMatrix turns Z, then X, then Y; BuildObjectMatrix turns Y, then X, then Z.
// - Angles are degrees. Degrees become radians by the Single 0.017453292 (kDegToRad). Yaw 0 looks
//   along -z and yaw 90 along +x; pitch 0 is horizontal, 90 straight up, a pitch below the horizon
//   is 270 .. 360. The direction of yaw Y, pitch P is (sin Y cos P, sin P, -cos Y cos P).
// - Arithmetic inside one result is done in double and rounded to Single once, when stored.
//   Nothing raises an error: a division by zero gives an infinity or NaN that flows on, except
//   where a guard is documented below.
// - Every procedure that produces a vector or matrix returns it; arguments are never changed except
//   the outputs named in the declaration (non-const references).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/types.h"

constexpr Single kDegToRad = 0.017453292f;  // the Single nearest to pi / 180
constexpr Single kRadToDeg = 57.29578f;     // the Single nearest to 180 / pi

// ---- Vectors ------------------------------------------------------------------------------------

D3DVECTOR MakeVector(Single x, Single y, Single z);
D3DVECTOR VecAdd(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecSubtract(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecScale(const D3DVECTOR& v, Single s);
D3DVECTOR VecMultiply(const D3DVECTOR& a, const D3DVECTOR& b);  // component by component
// Component by component a / b where b's component is > 0, else 0 (also for a NaN divisor).
D3DVECTOR VecDivide(const D3DVECTOR& a, const D3DVECTOR& b);
Single VecLength(const D3DVECTOR& v);
// length receives VecLength(v); the unit vector when length > 1e-10, else (0, 0, 0).
D3DVECTOR VecNormalize(const D3DVECTOR& v, Single& length);
Single VecDot(const D3DVECTOR& a, const D3DVECTOR& b);
D3DVECTOR VecCross(const D3DVECTOR& a, const D3DVECTOR& b);
// (v, 1) x m, first three components, no division by w.
D3DVECTOR VecTransform(const D3DVECTOR& v, const D3DMATRIX& m);
// (v, 1) x m divided by w = (v, 1) . column 4; rhw receives 1 / w. w = 0 is not guarded.
D3DVECTOR VecProject(const D3DVECTOR& v, const D3DMATRIX& m, Single& rhw);
D3DVECTOR VecRotateX(const D3DVECTOR& v, Single degrees);  // v x Rx: (x, y c + z s, -y s + z c)
D3DVECTOR VecRotateY(const D3DVECTOR& v, Single degrees);  // v x Ry: (x c - z s, y, x s + z c)
D3DVECTOR VecRotateZ(const D3DVECTOR& v, Single degrees);  // v x Rz: (x c + y s, -x s + y c, z)
// v turned about the axis through the origin by the right-hand rule: about (1, 0, 0) it equals
// VecRotateX(v, -degrees). A zero axis gives v x cos; an angle of exactly 0 gives v.
D3DVECTOR VecRotateAxis(const D3DVECTOR& v, const D3DVECTOR& axis, Single degrees);

// ---- Matrices -----------------------------------------------------------------------------------

D3DMATRIX ZeroMatrix();
D3DMATRIX IdentityMatrix();
D3DMATRIX ScaleMatrix(Single sx, Single sy, Single sz);
D3DMATRIX TranslationMatrix(Single x, Single y, Single z);
D3DMATRIX MatrixMultiply(const D3DMATRIX& a, const D3DMATRIX& b);  // a x b: a applied first
D3DMATRIX RotateMatrixX(const D3DMATRIX& m, Single degrees);       // m x Rx(degrees)
D3DMATRIX RotateMatrixY(const D3DMATRIX& m, Single degrees);       // m x Ry(degrees)
D3DMATRIX RotateMatrixZ(const D3DMATRIX& m, Single degrees);       // m x Rz(degrees)
// Scale, turn Z, X, Y (a zero angle is skipped), row 4 = (px, py, pz, 1); when q is not zero the
// pivot T(q) x W x T(-q), so a model point p lands at ((p + q) scaled and turned) + position - q.
D3DMATRIX BuildWorldMatrix(Single sx, Single sy, Single sz, Single rx, Single ry, Single rz,
                           Single px, Single py, Single pz, Single qx, Single qy, Single qz);
// Scale, turn Y, X, Z (the reverse order), row 4 = (px, py, pz, 1); no pivot.
D3DMATRIX BuildObjectMatrix(Single sx, Single sy, Single sz, Single rx, Single ry, Single rz,
                            Single px, Single py, Single pz);
// The inverse of m; determinant receives det(m). A singular m (determinant 0 as a Single) gives
// m itself back, unchanged, with determinant 0: callers that care test the determinant.
D3DMATRIX InvertMatrix(const D3DMATRIX& m, Single& determinant);
// The same worked out one element at a time: the reference InvertMatrix's paired form is tested
// against.
D3DMATRIX InvertMatrixByElements(const D3DMATRIX& m, Single& determinant);
// What InvertMatrixKept keeps of an inverse for the same matrix moved elsewhere: its first three
// rows, the inverse and the parts of the work that do not depend on the translation row.
struct InverseMemo {
  bool Usable = false;  // the matrix was finite, not singular, with last column (0, 0, 0, 1)
  Single Turn[3][4] = {};
  D3DMATRIX Inverse;
  Single Determinant = 0;
  double S[6] = {};     // the minors of the first two rows
  double K = 0;         // 1 / the determinant
  uint16_t Zeros = 0;   // bit 4 r + c: entry (r, c) of the first three rows and columns is a zero
  // The turn's entries the translation row of a moved inverse takes, paired as fast::InvertTurnMovedInto
  // reads them: (-a10, a00), (a11, -a01), (-a12, a02), (a21, a20), then a22.
  Single Moved[10] = {};
};
// InvertMatrix(m, determinant), keeping in memo what InvertMovedMatrix needs.
D3DMATRIX InvertMatrixKept(const D3DMATRIX& m, Single& determinant, InverseMemo& memo);
// InvertMatrix(m, determinant) bit for bit. Cheap when m has the first three rows of the memo's
// matrix and a finite translation row ending in 1: a frame that has only moved.
D3DMATRIX InvertMovedMatrix(const D3DMATRIX& m, const InverseMemo& memo, Single& determinant);
// InvertMovedMatrix's step for the entries of the first three rows that are zero in memo.Inverse
// (memo.Zeros not 0), written into out; fast::InvertMovedInto calls it.
void FormMovedZeros(const D3DMATRIX& m, const InverseMemo& memo, D3DMATRIX& out);

// ---- Math tables --------------------------------------------------------------------------------

// Row i of TrigTable describes the angle i / 10 degrees, rows 0 .. 3600 (row 3600 exists because
// a wrapped angle from 359.95 up rounds onto it). Tan of rows 900 and 2700 is +-10000.
struct TrigEntry {
  Single Sin = 0, Cos = 0, Tan = 0;
};
constexpr Long kTrigRows = 3600;   // last row of TrigTable
constexpr Long kAngleRows = 10000; // last row of AngleTable
extern TrigEntry TrigTable[kTrigRows + 1];
// AngleTable[i][q]: row i is the ratio |y| / (|x| + |y|) = i / 10000, column q = 1 .. 4 the
// quadrant (1: x >= 0, y >= 0; 2: x < 0, y >= 0; 3: x < 0, y < 0; 4: x >= 0, y < 0); the entry is
// the angle in degrees from +x toward +y, 0 .. 360. Column 0 is unused.
extern Single AngleTable[kAngleRows + 1][5];

void InitTrigTables();  // builds TrigTable and AngleTable; once, at start-up
// Rounds a table position (angle x 10, ratio x 10000) half to even to a row and clamps it into
// 0 .. last (NaN gives 0), so no angle can read outside a table.
Long ClampTableRow(double position, Long last);

// ln(x) / ln(base); 0 when x <= 0.
Single LogN(Single x, Single base);

// ---- Random numbers -----------------------------------------------------------------------------
//
// One uniform generator serves the whole game. Rnd() is a Single in [0, 1) built from 24 random
// bits times 2^-24, so it is never 1. Tests script it through the seam: while a source is set,
// every draw (Rnd, RandomSingle, RandomInteger) takes the source's next value instead of the
// generator's; count draws by counting calls of the source.

void SeedRandom(uint64_t seed);  // seeds the generator (start-up: time of day)
uint64_t RandomGeneratorState();  // where the generator stands, for tests comparing two runs
Single Rnd();                    // the plain draw, 0 <= r < 1
void SetRandomSeam(std::function<Single()> source);  // nullptr restores the generator
bool RandomSeamSet();            // whether a source stands in for the generator
// lo + r x (hi - lo): at least lo and below hi; lo == hi gives lo after one draw, lo > hi gives
// lo without a draw.
Single RandomSingle(Single lo, Single hi);
// floor((hi - lo + 1) x r + lo), always within lo .. hi; lo without a draw when lo > hi.
Integer RandomInteger(Integer lo, Integer hi);

// ---- Angles, turning and interception -----------------------------------------------------------

// Wraps a into 0 .. 360 in whole turns, stores it back and returns it. A tiny negative angle
// rounds up to exactly 360.0 (table row 3600 exists for it). Infinite or NaN angles become 0.
Single WrapAngle(Single& a);
// The angle of (x, y) from +x toward +y through AngleTable: -1 when x and y are both 0. With
// fullCircle 0 .. 360 by quadrant (a point just below +x gives 360); without it the angle of
// (|x|, |y|), 0 .. 90.
Single AngleFromXY(Single x, Single y, bool fullCircle);
// yaw and pitch of dir (0 .. 360 each); straight up 0 / 90, straight down 0 / 270; -1 / -1 for
// the zero vector.
void DirectionToAngles(Single& yaw, Single& pitch, const D3DVECTOR& dir);
// The direction of yaw and pitch times length, through TrigTable (0.1-degree rows).
D3DVECTOR AnglesToDirection(Single yaw, Single pitch, Single length);
// The same from the exact sine and cosine (the asteroid belts).
D3DVECTOR AnglesToDirectionExact(Single yaw, Single pitch, Single length);
// v turned by VecRotateX through -pitch, then VecRotateY through -yaw, normalised (the camera's
// direction from its target to its eye).
D3DVECTOR RotateByAngles(Single yaw, Single pitch, const D3DVECTOR& v);
// True when the angle between a and b is at most degrees (TrigTable's cosine of that row). The
// caller gives the lengths (1 and 1 for unit vectors skip the division).
bool IsWithinAngle(const D3DVECTOR& a, Single lengthA, const D3DVECTOR& b, Single lengthB,
                   Integer degrees);
// The unit vector dir turned toward the unit vector target by at most maxDegrees; target itself
// when it is closer than that; exactly opposite vectors turn about +y.
D3DVECTOR TurnTowards(const D3DVECTOR& dir, const D3DVECTOR& target, Single maxDegrees);
// What TurnTowards works out from maxDegrees alone, for a turn made again and again at one rate:
// the cosine that decides arrival and the rotation's sine and cosine, each rounded as TurnTowards
// and VecRotateAxis round them. TurnTowards with a step gives TurnTowards with its degrees, to the bit.
struct TurnStep {
  Single degrees = 0;
  Single limit = 1;  // cos(degrees): a target closer than this is reached
  Single sine = 0, cosine = 1;
};
TurnStep MakeTurnStep(Single maxDegrees);
D3DVECTOR TurnTowards(const D3DVECTOR& dir, const D3DVECTOR& target, const TurnStep& step);
// True when the target sphere lies in the weapon's arc (half-angle arc about facing), or when one
// of the two horizontal arc edges (length range) touches a sphere of the given radius placed at
// unit distance in the target's direction.
bool TargetInArc(const D3DVECTOR& origin, const D3DVECTOR& facing, Integer arc, Single range,
                 const D3DVECTOR& target, Single radius);
// Aim direction and point for a shot at a moving target. targetPos becomes the target's position
// shift ms later (callers pass shift -1); a shooter closing on its target adds that speed to
// shotSpeed; the flight time is shortened by shift frames (of the main loop's FrameMs).
void ComputeIntercept(D3DVECTOR& targetPos, const D3DVECTOR& targetDir, Single targetSpeed,
                      const D3DVECTOR& shooterPos, const D3DVECTOR& shooterDir, Single shooterSpeed,
                      Single& shotSpeed, D3DVECTOR& aimDir, D3DVECTOR& aimPoint, Integer shift);

// ---- Intersection tests and small utilities -----------------------------------------------------
//
// The turned shapes use BuildWorldMatrix's turn order (Z, X, Y), so a shape drawn with
// BuildWorldMatrix(radii, angles, centre) is tested where it is drawn.

// radiusA + radiusB >= the centres' distance (touching spheres overlap); distance always written.
bool SpheresOverlap(const D3DVECTOR& centreA, Single radiusA, const D3DVECTOR& centreB,
                    Single radiusB, Single& distance);
// The sphere (point, radius) touches the ellipsoid; distance receives the centres' distance.
bool EllipsoidHit(const D3DVECTOR& centre, const D3DVECTOR& angles, const D3DVECTOR& radii,
                  const D3DVECTOR& point, Single radius, Single& distance);
// Intersections 0, 1 or 2 of the line p1-p2 with the sphere; hit1 the far, hit2 the near point
// (both (0, 0, 0) when none). segmentOnly asks only that the line's point nearest the centre
// lies between p1 and p2.
Integer RaySphereHit(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& centre,
                     Single radius, D3DVECTOR& hit1, D3DVECTOR& hit2, bool segmentOnly);
// The same against a turned ellipsoid; with no intersection both outputs hold the centre.
Integer RayEllipsoidHit(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& centre,
                        const D3DVECTOR& radii, const D3DVECTOR& angles, D3DVECTOR& hit1,
                        D3DVECTOR& hit2, bool segmentOnly);
// The plane a x + b y + c z + d = 0 with the unit normal of the corner order (right-hand rule).
void PlaneFromTriangle(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& p3, Single& a,
                       Single& b, Single& c, Single& d);
// The ray origin + t dir meets the triangle at t >= 0 (t in units of dir's length, always
// written); frontOnly refuses a triangle seen from behind its normal; hit written when wantPoint.
bool RayTriangleHit(const D3DVECTOR& origin, const D3DVECTOR& dir, const D3DVECTOR& p1,
                    const D3DVECTOR& p2, const D3DVECTOR& p3, bool wantPoint, D3DVECTOR& hit,
                    bool frontOnly, Double& t);
// The ray meets the plane normal . p + d = 0 at t >= 0; hit written when wantPoint.
bool RayPlaneHit(const D3DVECTOR& origin, const D3DVECTOR& dir, const D3DVECTOR& normal, Single d,
                 bool wantPoint, D3DVECTOR& hit, Double& t);
// The sector 1 .. sectors of the point's yaw around the origin (x and z divided by scale); sector
// k is centred on yaw k x 360 / sectors, so the last one is centred on yaw 0 and holds the origin.
Integer AngleToSector(const D3DVECTOR& point, const D3DVECTOR& scale, Integer sectors);
void MinMax3(Single a, Single b, Single c, Single& largest, Single& smallest);
// The Roman numeral of n ("0" below 1, "MMMCMXCIX" from 3999 up), upper case only when upperCase
// is kTrue (-1): any other value, 1 included, gives lower case. The bool overload is deleted so a
// plain true cannot silently mean lower case.
std::string RomanNumeral(Integer n, VBool upperCase);
std::string RomanNumeral(Integer n, bool upperCase) = delete;
