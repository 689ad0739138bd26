// Angles and directions, turning toward a target, weapon arcs and interception.
//
// Yaw 0 looks along -z, yaw 90 along +x; pitch 90 is straight up and a pitch below the horizon
// is 270 .. 360. The frequent routines read TrigTable and AngleTable (0.1 degree and 1/10000 of a
// ratio), so the angles they give are exact only to that resolution.
#include <cmath>

#include "core/mainloop.h"
#include "engine/math.h"
#include "engine/math_internal.h"

Single WrapAngle(Single& a) {
  // An infinite or NaN angle has no place on the circle.
  if (!std::isfinite(a)) {
    a = 0;
    return a;
  }
  // Most angles are already on the circle; fmod would return them unchanged.
  if (a >= 0 && a < 360) return a;
  // fmod is exact, so this gives what adding or subtracting 360 step by step gives, without
  // looping for ever on angles so large that a step no longer changes them.
  a = static_cast<Single>(std::fmod(double(a), 360.0));
  // The last step is rounded to Single: a tiny negative angle becomes exactly 360, which stays
  // (negative angles only ever go up; table row 3600 exists for them).
  if (a < 0) {
    while (a < 0) a = static_cast<Single>(double(a) + 360.0);
  } else {
    while (a >= 360) a = static_cast<Single>(double(a) - 360.0);
  }
  return a;
}

// In line in math_inline.h, for the turrets' every-frame turns.
Single AngleFromXY(Single x, Single y, bool fullCircle) { return fast::AngleFromXY(x, y, fullCircle); }

void DirectionToAngles(Single& yaw, Single& pitch, const D3DVECTOR& dir) { fast::DirectionToAngles(yaw, pitch, dir); }

D3DVECTOR AnglesToDirection(Single yaw, Single pitch, Single length) { return fast::AnglesToDirection(yaw, pitch, length); }

D3DVECTOR AnglesToDirectionExact(Single yaw, Single pitch, Single length) {
  WrapAngle(yaw);
  WrapAngle(pitch);
  double y = double(yaw) * double(kDegToRad), p = double(pitch) * double(kDegToRad);
  return D3DVECTOR{static_cast<Single>(std::sin(y) * std::cos(p) * length),
                   static_cast<Single>(std::sin(p) * length),
                   static_cast<Single>(-std::cos(y) * std::cos(p) * length)};
}

D3DVECTOR RotateByAngles(Single yaw, Single pitch, const D3DVECTOR& v) {
  D3DVECTOR out = v;
  if (pitch != 0) out = VecRotateX(out, -pitch);
  if (yaw != 0) out = VecRotateY(out, -yaw);
  Single length;
  return VecNormalize(out, length);
}

bool IsWithinAngle(const D3DVECTOR& a, Single lengthA, const D3DVECTOR& b, Single lengthB, Integer degrees) {
  return fast::IsWithinAngle(a, lengthA, b, lengthB, degrees);
}

namespace {

// Out of line, so that no caller's sine and cosine of the same angle merge it into one sincos.
[[gnu::noinline]] Single TurnLimit(Single maxDegrees) {
  return static_cast<Single>(std::cos(double(maxDegrees) * double(kDegToRad)));
}

// The axis that turns dir toward target by a positive angle, d their dot product below 1.
D3DVECTOR TurnAxis(const D3DVECTOR& dir, const D3DVECTOR& target, Single d) {
  if (!(d > -1)) return MakeVector(0, 1, 0);  // exactly opposite: any perpendicular axis serves
  Single length;
  return VecNormalize(VecCross(dir, target), length);
}

}  // namespace

D3DVECTOR TurnTowards(const D3DVECTOR& dir, const D3DVECTOR& target, Single maxDegrees) {
  Single d = VecDot(dir, target);
  if (d >= 1) return dir;
  Single c = TurnLimit(maxDegrees);
  if (c < d) return target;  // closer than the limit: arrive
  // About dir x target a positive angle turns dir toward target.
  return VecRotateAxis(dir, TurnAxis(dir, target, d), maxDegrees);
}

TurnStep MakeTurnStep(Single maxDegrees) {
  const SinCos r = RotationSinCos(maxDegrees);
  return TurnStep{maxDegrees, TurnLimit(maxDegrees), r.s, r.c};
}

D3DVECTOR TurnTowards(const D3DVECTOR& dir, const D3DVECTOR& target, const TurnStep& step) {
  return fast::TurnTowards(dir, target, step);
}

bool TargetInArc(const D3DVECTOR& origin, const D3DVECTOR& facing, Integer arc, Single range,
                 const D3DVECTOR& target, Single radius) {
  Single yaw, pitch, length;
  DirectionToAngles(yaw, pitch, facing);
  // Into the weapon's frame, where it looks along (0, 0, -1). Undoing the pitch takes a turn
  // through +pitch with these rotations (VecRotateX(AnglesToDirection(0, p, 1), p) is (0, 0, -1)).
  D3DVECTOR offset = VecRotateY(VecSubtract(target, origin), -yaw);
  offset = VecNormalize(VecRotateX(offset, pitch), length);
  if (IsWithinAngle(MakeVector(0, 0, -1), 1, offset, 1, arc)) return true;
  // The two horizontal edges of the arc against a sphere at unit distance in the target's
  // direction; there is no pitch edge.
  const D3DVECTOR start{};
  for (Single edge : {Single(arc), -Single(arc)}) {
    D3DVECTOR hit1, hit2;
    if (RaySphereHit(start, AnglesToDirection(edge, 0, range), offset, radius, hit1, hit2, true) > 0)
      return true;
  }
  return false;
}

void ComputeIntercept(D3DVECTOR& targetPos, const D3DVECTOR& targetDir, Single targetSpeed,
                      const D3DVECTOR& shooterPos, const D3DVECTOR& shooterDir, Single shooterSpeed,
                      Single& shotSpeed, D3DVECTOR& aimDir, D3DVECTOR& aimPoint, Integer shift) {
  // Where the target is shift milliseconds from now (callers pass -1: one millisecond ago).
  D3DVECTOR p = VecAdd(targetPos, VecScale(targetDir, static_cast<Single>(double(shift) * targetSpeed)));
  targetPos = p;
  D3DVECTOR r = VecSubtract(p, shooterPos);
  Single length;
  D3DVECTOR u = VecNormalize(r, length);

  // A shooter closing on its target adds its closing speed to the shot.
  if (shooterSpeed > 0) {
    Single s = VecDot(shooterDir, u);
    if (s > 0) shotSpeed = static_cast<Single>(double(shotSpeed) + double(s) * shooterSpeed);
  }
  if (targetSpeed == 0) {
    aimDir = u;
    aimPoint = p;
    return;
  }

  // Flight time t with |R + V t| = shotSpeed t: the smaller positive root, else 0.
  D3DVECTOR v = VecScale(targetDir, targetSpeed);
  double a = DotD(v, v) - double(shotSpeed) * shotSpeed;
  double b = 2 * DotD(v, r);
  double c = DotD(r, r);
  double disc = b * b - 4 * a * c;
  double t = 0;
  if (disc < 0 || a == 0) {
    t = 0;
  } else if (disc == 0) {
    t = -b / (2 * a);
  } else {
    double root = std::sqrt(disc);
    double t1 = (-b + root) / (2 * a), t2 = (-b - root) / (2 * a);
    if (t1 > 0 && t1 < t2) t = t1;
    else if (t2 > 0) t = t2;
  }
  t += shift * FrameMs;  // the shot leaves a frame late

  if (t <= 0) {
    aimDir = u;
    aimPoint = p;
    return;
  }
  aimPoint = VecAdd(p, VecScale(targetDir, static_cast<Single>(targetSpeed * t)));
  aimDir = VecNormalize(VecSubtract(aimPoint, shooterPos), length);
}
