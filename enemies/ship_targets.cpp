// Target selection of the ship turrets: an attack turret picks a point of the station's hull box
// within its reach and arc; a defensive turret picks the most damaging incoming player projectile
// it can reach.
//
// Reach and arc are measured in the turret's mount frame (object kind 5), where the reach is the
// weapon's range divided by the mount's scale. The candidate list a defensive turret reads was
// filled during the previous effects update, so any entry may since have been freed or renumbered:
// every entry is checked before its effect is read.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/gamedata.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/models.h"

namespace {

constexpr int kAimPointTries = 50;
constexpr double kArcMargin = 0.5;  // degrees: the angle tables' steps never reject a point the arc admits

// The largest factor by which the matrix stretches a length, read from its rows and columns (the
// two agree for a scaled turn and for its inverse, the only frames the battle builds).
double LargestAxisScale(const D3DMATRIX& m) {
  double largest = 0;
  for (int i = 0; i < 3; ++i) {
    const double row = std::sqrt(double(m.m[i][0]) * m.m[i][0] + double(m.m[i][1]) * m.m[i][1] +
                                 double(m.m[i][2]) * m.m[i][2]);
    const double column = std::sqrt(double(m.m[0][i]) * m.m[0][i] + double(m.m[1][i]) * m.m[1][i] +
                                    double(m.m[2][i]) * m.m[2][i]);
    largest = std::max(largest, std::max(row, column));
  }
  return largest;
}

// Whether any point of the sphere around the station's hull box can lie within the turret's arc:
// the angle from the barrel's rest direction to the sphere's centre, less the sphere's half-angle
// as seen from the mount, against the arc and a small margin. A turret facing away from the
// station thus spends no aim tries.
bool StationMayBeInArc(const EnemyShip& ship, const ShipWeapon& w, Integer shipIndex, Integer weaponIndex,
                       Integer arc) {
  const D3DVECTOR extents = GeometryModel(GeomStationModel).HullExtents;
  const double boxRadius = std::sqrt(double(extents.x) * extents.x + double(extents.y) * extents.y +
                                     double(extents.z) * extents.z);
  const double r = boxRadius * LargestAxisScale(Station.World) * LargestAxisScale(ship.InverseWorld) *
                   LargestAxisScale(w.InverseMount) / double(w.Scale);
  const D3DVECTOR origin = ObjectPosition(D3DVECTOR{}, ObjectStation, 1, 0);
  const D3DVECTOR c = WorldToObject(origin, ObjectShipMount, shipIndex, weaponIndex);
  const double distance = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
  if (distance <= r) return true;
  const D3DVECTOR& b = w.BarrelDirection;
  const double bLength = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
  if (bLength == 0) return true;
  double cosine = (double(b.x) * c.x + double(b.y) * c.y + double(b.z) * c.z) / (bLength * distance);
  cosine = std::clamp(cosine, -1.0, 1.0);
  const double toCentre = std::acos(cosine) * 180 / std::numbers::pi;
  const double halfAngle = std::asin(r / distance) * 180 / std::numbers::pi;
  return toCentre - halfAngle <= arc + kArcMargin;
}

// A world point's place in the mount frame, in reach and in arc; distance = its mount distance.
bool InReachAndArc(const D3DVECTOR& world, Integer ship, Integer weapon, const ShipWeapon& w, Single reach,
                   Integer arc, Single& distance) {
  const D3DVECTOR local = WorldToObject(world, ObjectShipMount, ship, weapon);
  Single length;
  const D3DVECTOR unit = VecNormalize(local, length);
  distance = length;
  Single apart;
  if (!SpheresOverlap(D3DVECTOR{}, 0, local, reach, apart)) return false;
  return IsWithinAngle(unit, 1, w.BarrelDirection, 1, arc);
}

TargetCandidate SelectAimPoint(Integer ship, Integer weapon, Integer arc, Single reach) {
  if (!IsTrue(Station.Exists)) return TargetCandidate{};
  const EnemyShip& s = EnemyShips[ship];
  const ShipWeapon& w = s.Weapons[weapon];
  const D3DVECTOR centre = WorldToObject(Station.Position, ObjectShipMount, ship, weapon);
  Single apart;
  if (!SpheresOverlap(D3DVECTOR{}, 0, centre, reach, apart)) return TargetCandidate{};
  if (!StationMayBeInArc(s, w, ship, weapon, arc)) return TargetCandidate{};

  const D3DVECTOR extents = GeometryModel(GeomStationModel).HullExtents;
  for (int k = 0; k < kAimPointTries; ++k) {
    D3DVECTOR p;
    p.x = RandomSingle(-extents.x, extents.x);
    p.y = RandomSingle(-extents.y, extents.y);
    p.z = RandomSingle(-extents.z, extents.z);
    Single distance;
    if (InReachAndArc(ObjectPosition(p, ObjectStation, 1, 0), ship, weapon, w, reach, arc, distance)) {
      TargetCandidate found;
      found.Index = 1;
      found.Kind = ObjectStation;
      found.Distance = distance;
      found.Score = 0;
      found.Point = p;
      return found;
    }
  }
  return TargetCandidate{};
}

// An entry of the candidate list still names what the projectile update put there: an active
// player missile, torpedo or drone.
bool IsIncomingThreat(const TargetCandidate& entry) {
  if (entry.Kind != ObjectEffect || !ActiveEffects.Valid(entry.Index)) return false;
  const EffectRec& e = ActiveEffects[entry.Index];
  const Integer type = e.Weapon.Type;
  return IsTrue(e.Active) && e.Kind == EffectProjectile && e.OwnerKind == ObjectStation &&
         (type == WeaponMissile || type == WeaponTorpedo || type == WeaponDrone);
}

TargetCandidate SelectThreat(Integer ship, Integer weapon, Integer arc, Single reach, Integer type) {
  // Torpedoes, singularities and drones cannot hit a projectile.
  if (type == WeaponTorpedo || type == WeaponSingularity || type == WeaponDrone) return TargetCandidate{};
  const EnemyShip& s = EnemyShips[ship];
  const ShipWeapon& w = s.Weapons[weapon];
  TargetCandidate best;
  for (Long k = 1; k <= s.Candidates.Upper(); ++k) {
    const TargetCandidate& entry = s.Candidates[k];
    if (!IsIncomingThreat(entry)) continue;
    const EffectRec& threat = ActiveEffects[entry.Index];
    // A missile meets every kind of threat; anything else only missiles.
    if (type != WeaponMissile && threat.Weapon.Type != WeaponMissile) continue;
    Single distance;
    if (!InReachAndArc(threat.Position, ship, weapon, w, reach, arc, distance)) continue;
    const Single score = threat.Weapon.Damage;
    const bool better = best.Kind == 0 || score > best.Score || (score == best.Score && distance < best.Distance);
    if (!better) continue;
    best.Index = entry.Index;
    best.Kind = ObjectEffect;
    best.Distance = distance;
    best.Score = score;
    best.Point = D3DVECTOR{};
  }
  return best;
}

}  // namespace

TargetCandidate SelectShipTarget(Integer ship, Integer weaponIndex, Integer arc, Single range, Integer type,
                                 VBool defend) {
  if (!EnemyShips.Valid(ship) || !EnemyShips[ship].Weapons.Valid(weaponIndex)) return TargetCandidate{};
  const Single scale = EnemyShips[ship].Weapons[weaponIndex].Scale;
  const Single reach = static_cast<Single>(double(range) / scale);
  if (IsTrue(defend)) return SelectThreat(ship, weaponIndex, arc, reach, type);
  return SelectAimPoint(ship, weaponIndex, arc, reach);
}
