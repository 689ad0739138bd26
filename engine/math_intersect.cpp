// Intersection tests (spheres, turned ellipsoids, rays against triangles and planes), shield
// sectors around an axis, and two small utilities: MinMax3 and Roman numerals.
//
// Turned shapes use BuildWorldMatrix's order (scale, then Z, X, Y), so a shape is tested exactly
// where BuildWorldMatrix(radii, angles, centre) draws it; undoing the turn goes Y, X, Z.
#include <cmath>

#include "engine/math.h"
#include "engine/math_internal.h"

bool SpheresOverlap(const D3DVECTOR& centreA, Single radiusA, const D3DVECTOR& centreB,
                    Single radiusB, Single& distance) {
  return fast::SpheresOverlap(centreA, radiusA, centreB, radiusB, distance);
}

bool EllipsoidHit(const D3DVECTOR& centre, const D3DVECTOR& angles, const D3DVECTOR& radii,
                  const D3DVECTOR& point, Single radius, Single& distance) {
  Single outer, inner;
  MinMax3(radii.x, radii.y, radii.z, outer, inner);
  D3DVECTOR d = VecSubtract(centre, point);
  distance = VecLength(d);
  // The inner and outer spheres settle most cases without turning anything.
  if (double(inner) + radius >= distance) return true;
  if (double(outer) + radius < distance) return false;

  d = VecRotateY(d, -angles.y);
  d = VecRotateX(d, -angles.x);
  d = VecRotateZ(d, -angles.z);
  Single length;
  // The sphere's point nearest the centre, up to its sign (the test below ignores the sign).
  D3DVECTOR p = VecScale(VecNormalize(d, length), static_cast<Single>(double(distance) - radius));
  double qx = double(p.x) / radii.x, qy = double(p.y) / radii.y, qz = double(p.z) / radii.z;
  return qx * qx + qy * qy + qz * qz <= 1;
}

namespace {

D3DVECTOR PointOnLine(const D3DVECTOR& p1, const D3DVECTOR& d, double t) {
  return D3DVECTOR{static_cast<Single>(p1.x + d.x * t), static_cast<Single>(p1.y + d.y * t),
                   static_cast<Single>(p1.z + d.z * t)};
}

}  // namespace

Integer RaySphereHit(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& centre,
                     Single radius, D3DVECTOR& hit1, D3DVECTOR& hit2, bool segmentOnly) {
  hit1 = D3DVECTOR{};
  hit2 = D3DVECTOR{};
  D3DVECTOR d = VecSubtract(p2, p1);
  double a = DotD(d, d);
  if (segmentOnly) {
    // Only the line's point nearest the centre must lie on the segment, not the hits.
    double u = DotD(VecSubtract(centre, p1), d) / a;
    if (u < 0 || u > 1) return 0;
  }
  double b = 2 * DotD(VecSubtract(p1, centre), d);
  double c = DotD(centre, centre) + DotD(p1, p1) - 2 * DotD(p1, centre) - double(radius) * radius;
  double disc = b * b - 4 * a * c;
  if (disc < 0 || a == 0) return 0;
  if (disc == 0) {
    hit1 = PointOnLine(p1, d, -b / (2 * a));
    hit2 = hit1;
    return 1;
  }
  double s = std::sqrt(disc);
  hit1 = PointOnLine(p1, d, (-b + s) / (2 * a));  // the far point
  hit2 = PointOnLine(p1, d, (-b - s) / (2 * a));  // the near point
  return 2;
}

Integer RayEllipsoidHit(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& centre,
                        const D3DVECTOR& radii, const D3DVECTOR& angles, D3DVECTOR& hit1,
                        D3DVECTOR& hit2, bool segmentOnly) {
  // Onto the unit sphere: undo the placement and the turn (Y, X, Z), divide by the radii.
  D3DMATRIX undo = BuildObjectMatrix(1, 1, 1, -angles.x, -angles.y, -angles.z, 0, 0, 0);
  D3DVECTOR q1 = VecDivide(VecTransform(VecSubtract(p1, centre), undo), radii);
  D3DVECTOR q2 = VecDivide(VecTransform(VecSubtract(p2, centre), undo), radii);
  Integer n = RaySphereHit(q1, q2, D3DVECTOR{}, 1, hit1, hit2, segmentOnly);
  // And back; without a hit both outputs therefore hold the centre.
  D3DMATRIX place = BuildWorldMatrix(radii.x, radii.y, radii.z, angles.x, angles.y, angles.z,
                                     centre.x, centre.y, centre.z, 0, 0, 0);
  hit1 = VecTransform(hit1, place);
  hit2 = VecTransform(hit2, place);
  return n;
}

void PlaneFromTriangle(const D3DVECTOR& p1, const D3DVECTOR& p2, const D3DVECTOR& p3, Single& a,
                       Single& b, Single& c, Single& d) {
  Single length;
  D3DVECTOR n = VecNormalize(VecCross(VecSubtract(p2, p1), VecSubtract(p3, p1)), length);
  a = n.x;
  b = n.y;
  c = n.z;
  d = static_cast<Single>(-DotD(n, p1));
}

bool RayTriangleHit(const D3DVECTOR& origin, const D3DVECTOR& dir, const D3DVECTOR& p1,
                    const D3DVECTOR& p2, const D3DVECTOR& p3, bool wantPoint, D3DVECTOR& hit,
                    bool frontOnly, Double& t) {
  // The two-edge barycentric test.
  t = 0;
  D3DVECTOR e1 = VecSubtract(p2, p1);
  D3DVECTOR e2 = VecSubtract(p3, p1);
  D3DVECTOR p = VecCross(dir, e2);
  double det = DotD(e1, p);
  if (std::fabs(det) < 1e-8) return false;   // parallel to the triangle
  if (frontOnly && det < 0) return false;   // seen from behind its normal e1 x e2
  double inverse = 1.0 / det;
  D3DVECTOR toOrigin = VecSubtract(origin, p1);
  double u = DotD(toOrigin, p) * inverse;
  if (u < 0 || u > 1) return false;
  D3DVECTOR q = VecCross(toOrigin, e1);
  double v = DotD(dir, q) * inverse;
  if (u + v > 1 || v < 0) return false;
  t = DotD(e2, q) * inverse;
  if (t < 0) return false;
  if (wantPoint) hit = PointOnLine(origin, dir, t);
  return true;
}

bool RayPlaneHit(const D3DVECTOR& origin, const D3DVECTOR& dir, const D3DVECTOR& normal, Single d,
                 bool wantPoint, D3DVECTOR& hit, Double& t) {
  t = 0;
  double den = DotD(normal, dir);
  if (den == 0) return false;
  t = -(DotD(normal, origin) + d) / den;
  if (t < 0) return false;
  if (wantPoint) hit = PointOnLine(origin, dir, t);
  return true;
}

Integer AngleToSector(const D3DVECTOR& point, const D3DVECTOR& scale, Integer sectors) {
  Single x = static_cast<Single>(double(point.x) / scale.x);
  Single z = static_cast<Single>(double(point.z) / scale.z);
  Single step = static_cast<Single>(360.0 / sectors);
  Single a = AngleFromXY(-z, x, true);  // yaw: 0 toward -z, 90 toward +x; -1 at the origin
  // Sector k is centred on yaw k x step, so the last one straddles yaw 0.
  Long k = TruncLong((double(a) + double(step) / 2) / step);
  if (k < 1) k += sectors;
  if (k > sectors) k -= sectors;
  return static_cast<Integer>(k);
}

void MinMax3(Single a, Single b, Single c, Single& largest, Single& smallest) {
  if (a >= b && a >= c) {
    largest = a;
    smallest = b > c ? c : b;
  } else if (b >= a && b >= c) {
    largest = b;
    smallest = a > c ? c : a;
  } else {
    largest = c;
    smallest = a > b ? b : a;
  }
}

std::string RomanNumeral(Integer n, VBool upperCase) {
  static const char* const kHundreds[10] = {"", "C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"};
  static const char* const kTens[10] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
  static const char* const kUnits[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
  std::string text;
  if (n >= 3999) {
    text = "MMMCMXCIX";
  } else if (n < 1) {
    return "0";
  } else {
    text.assign(n / 1000, 'M');
    text += kHundreds[n / 100 % 10];
    text += kTens[n / 10 % 10];
    text += kUnits[n % 10];
  }
  // Only the stored True (-1) asks for upper case; any other value, 1 included, gives lower case.
  if (upperCase != kTrue)
    for (char& ch : text) ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}
