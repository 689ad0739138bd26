// The arc pre-test's fast decision in line, for the target selection's common refusal; the rest
// of the pre-test is in arc_pretest.cpp (see SphereMayBeInArc in enemies_internal.h).
#pragma once

#include <array>
#include <cmath>

#include "core/types.h"

namespace arc_pretest {

constexpr double kUndecided = 1e-9;
constexpr int kTableArcs = 180;  // arcs 0 .. 179; wider ones take the literal form

// cos and sin of an arc plus its margin.
struct ArcBound {
  double cosine;
  double sine;
};
extern const std::array<ArcBound, kTableArcs> kArcBounds;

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

enum class Decision { Refused, Admitted, Undecided };

// SphereMayBeInArcAt's answer where the cosines decide it; Undecided where the literal angles must.
[[gnu::always_inline]] inline Decision DecideAt(const D3DVECTOR& b, const D3DVECTOR& c, double distance, double r,
                                                Integer arc) {
  double cosine;
  if (!MeasureSphereAt(b, c, r, distance, cosine)) return Decision::Admitted;
  if (arc < 0 || arc >= kTableArcs || !(r >= 0)) return Decision::Undecided;
  const ArcBound& bound = kArcBounds[static_cast<size_t>(arc)];
  const double s = r / distance;
  // A + h reaches 180 degrees (every direction passes) exactly when A is 90 or more and s >= sin A.
  if (bound.cosine <= 0) {
    if (s > bound.sine + kUndecided) return Decision::Admitted;
    if (s >= bound.sine - kUndecided) return Decision::Undecided;
  }
  const double limit = bound.cosine * std::sqrt(1 - s * s) - bound.sine * s;
  if (cosine > limit + kUndecided) return Decision::Admitted;
  if (cosine < limit - kUndecided) return Decision::Refused;
  return Decision::Undecided;
}

}  // namespace arc_pretest
