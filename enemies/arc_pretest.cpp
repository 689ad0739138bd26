// The attack turret's arc pre-test. With theta the angle from the barrel direction b to the
// sphere's centre c, h = asin(r / |c|) its half-angle and A the arc plus its margin, the sphere
// may reach into the arc when theta - h <= A. While A + h stays below 180 degrees that is
// cos(theta) >= cos(A + h) = cos A x sqrt(1 - s^2) - sin A x s, with s = r / |c|: no acos or asin,
// and cos A and sin A come from a table by whole degrees of arc. The fast form decides only
// when the cosines lie more than kUndecided apart; the angle of two cosines differs at least as
// much as the cosines, and the literal form's rounding is some 1e-13 degree, so where the fast
// form decides, the literal form cannot decide otherwise. Closer cases go to the literal form.
#include "enemies/arc_pretest.h"

#include <array>
#include <cmath>
#include <numbers>

#include "enemies/enemies_internal.h"

bool LiteralArcPreTest = false;

namespace arc_pretest {

namespace {

constexpr double kArcMargin = 0.5;  // degrees: the angle tables' steps never reject a point the arc admits

std::array<ArcBound, kTableArcs> MakeArcBounds() {
  std::array<ArcBound, kTableArcs> table{};
  for (int arc = 0; arc < kTableArcs; ++arc) {
    const double a = (arc + kArcMargin) * std::numbers::pi / 180;
    table[arc] = ArcBound{std::cos(a), std::sin(a)};
  }
  return table;
}

}  // namespace

const std::array<ArcBound, kTableArcs> kArcBounds = MakeArcBounds();

}  // namespace arc_pretest

namespace {

using arc_pretest::kArcMargin;
using arc_pretest::MeasureSphereAt;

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
  using arc_pretest::Decision;
  const Decision decision = arc_pretest::DecideAt(b, c, distance, r, arc);
  if (decision != Decision::Undecided) return decision == Decision::Admitted;
  // The cosine the decision measured: undecided, the sphere did not hold the mount.
  double cosine = 0;
  MeasureSphereAt(b, c, r, distance, cosine);
  return AnglesAdmit(cosine, r, distance, arc);
}
