// The attack turret's arc pre-test. With theta the angle from the barrel direction b to the
// sphere's centre c, h = asin(r / |c|) its half-angle and A the arc plus its margin, the sphere
// may reach into the arc when theta - h <= A. While A + h stays below 180 degrees that is
// cos(theta) >= cos(A + h) = cos A x sqrt(1 - s^2) - sin A x s, with s = r / |c|: no acos or asin,
// and cos A and sin A come from a table by whole degrees of arc. The fast form decides only
// when the cosines lie more than kUndecided apart; the angle of two cosines differs at least as
// much as the cosines, and the literal form's rounding is some 1e-13 degree, so where the fast
// form decides, the literal form cannot decide otherwise. Closer cases go to the literal form.
#include <array>
#include <cmath>
#include <numbers>

#include "enemies/enemies_internal.h"

bool LiteralArcPreTest = false;

namespace {

constexpr double kArcMargin = 0.5;  // degrees: the angle tables' steps never reject a point the arc admits
constexpr double kUndecided = 1e-9;
constexpr int kTableArcs = 180;     // arcs 0 .. 179; wider ones take the literal form

struct ArcBound {
  double cosine;
  double sine;
};

std::array<ArcBound, kTableArcs> MakeArcBounds() {
  std::array<ArcBound, kTableArcs> table{};
  for (int arc = 0; arc < kTableArcs; ++arc) {
    const double a = (arc + kArcMargin) * std::numbers::pi / 180;
    table[arc] = ArcBound{std::cos(a), std::sin(a)};
  }
  return table;
}

const std::array<ArcBound, kTableArcs> kArcBounds = MakeArcBounds();

// With distance |c| (CentreDistance's), when the sphere does not hold the mount, the clamped
// cosine of the angle from b to c; false when every direction passes.
[[gnu::always_inline]] inline bool MeasureSphereAt(const D3DVECTOR& b, const D3DVECTOR& c, double r, double distance,
                                                   double& cosine) {
  if (distance <= r) return false;
  const double bLength = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
  if (bLength == 0) return false;
  cosine = (double(b.x) * c.x + double(b.y) * c.y + double(b.z) * c.z) / (bLength * distance);
  cosine = cosine < -1.0 ? -1.0 : (cosine > 1.0 ? 1.0 : cosine);
  return true;
}

[[gnu::always_inline]] inline bool MeasureSphere(const D3DVECTOR& b, const D3DVECTOR& c, double r, double& distance,
                                                 double& cosine) {
  distance = CentreDistance(c);
  return MeasureSphereAt(b, c, r, distance, cosine);
}

bool AnglesAdmit(double cosine, double r, double distance, Integer arc) {
  const double toCentre = std::acos(cosine) * 180 / std::numbers::pi;
  const double halfAngle = std::asin(r / distance) * 180 / std::numbers::pi;
  return toCentre - halfAngle <= arc + kArcMargin;
}

}  // namespace

bool SphereMayBeInArcLiteral(const D3DVECTOR& b, const D3DVECTOR& c, double r, Integer arc) {
  double distance, cosine;
  if (!MeasureSphere(b, c, r, distance, cosine)) return true;
  return AnglesAdmit(cosine, r, distance, arc);
}

bool SphereMayBeInArc(const D3DVECTOR& b, const D3DVECTOR& c, double r, Integer arc) {
  return SphereMayBeInArcAt(b, c, CentreDistance(c), r, arc);
}

bool SphereMayBeInArcAt(const D3DVECTOR& b, const D3DVECTOR& c, double distance, double r, Integer arc) {
  double cosine;
  if (!MeasureSphereAt(b, c, r, distance, cosine)) return true;
  if (arc < 0 || arc >= kTableArcs || !(r >= 0)) return AnglesAdmit(cosine, r, distance, arc);
  const ArcBound& bound = kArcBounds[static_cast<size_t>(arc)];
  const double s = r / distance;
  // A + h reaches 180 degrees (every direction passes) exactly when A is 90 or more and s >= sin A.
  if (bound.cosine <= 0) {
    if (s > bound.sine + kUndecided) return true;
    if (s >= bound.sine - kUndecided) return AnglesAdmit(cosine, r, distance, arc);
  }
  const double limit = bound.cosine * std::sqrt(1 - s * s) - bound.sine * s;
  if (cosine > limit + kUndecided) return true;
  if (cosine < limit - kUndecided) return false;
  return AnglesAdmit(cosine, r, distance, arc);
}
