// Target selection of the ship turrets: an attack turret picks a point of the station's hull box
// within its reach and arc; a defensive turret picks the most damaging incoming player projectile
// it can reach.
//
// Reach and arc are measured in the turret's mount frame (object kind 5), where the reach is the
// weapon's range divided by the mount's scale. The candidate list a defensive turret reads was
// filled during the previous effects update, so any entry may since have been freed or renumbered:
// every entry is checked before its effect is read.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/models.h"

namespace {

constexpr int kAimPointTries = 50;

// The largest factor by which the matrix stretches a length, read from its rows and columns (the
// two agree for a scaled turn and for its inverse, the only frames the battle builds). A correctly
// rounded square root keeps the order of its arguments, so the root of the largest square is the
// largest of the six roots.
double LargestAxisScale(const D3DMATRIX& m) {
  double largest = 0;
  for (int i = 0; i < 3; ++i) {
    const double row = double(m.m[i][0]) * m.m[i][0] + double(m.m[i][1]) * m.m[i][1] + double(m.m[i][2]) * m.m[i][2];
    const double column = double(m.m[0][i]) * m.m[0][i] + double(m.m[1][i]) * m.m[1][i] + double(m.m[2][i]) * m.m[2][i];
    largest = std::max(largest, std::max(row, column));
  }
  return std::sqrt(largest);
}

// Whether any point of the sphere around the station's hull box can lie within the turret's arc.
// A turret facing away from the station thus spends no aim tries.
bool StationMayBeInArc(const EnemyShip& ship, const ShipWeapon& w, Integer shipIndex, Integer weaponIndex,
                       Integer arc, const D3DVECTOR& centre) {
  const D3DVECTOR extents = GeometryModel(GeomStationModel).HullExtents;
  const double boxRadius = std::sqrt(double(extents.x) * extents.x + double(extents.y) * extents.y +
                                     double(extents.z) * extents.z);
  const double r = boxRadius * LargestAxisScale(Station.World) * LargestAxisScale(ship.InverseWorld) *
                   LargestAxisScale(w.InverseMount) / double(w.Scale);
  // The station frame's origin is its world matrix's last row: the centre already in the mount
  // frame whenever Station.Position is that very point.
  const D3DVECTOR origin = ObjectPosition(D3DVECTOR{}, ObjectStation, 1, 0);
  const bool same = std::bit_cast<uint32_t>(origin.x) == std::bit_cast<uint32_t>(Station.Position.x) &&
                    std::bit_cast<uint32_t>(origin.y) == std::bit_cast<uint32_t>(Station.Position.y) &&
                    std::bit_cast<uint32_t>(origin.z) == std::bit_cast<uint32_t>(Station.Position.z);
  const D3DVECTOR c = same ? centre : WorldToObject(origin, ObjectShipMount, shipIndex, weaponIndex);
  return LiteralArcPreTest ? SphereMayBeInArcLiteral(w.BarrelDirection, c, r, arc)
                           : SphereMayBeInArc(w.BarrelDirection, c, r, arc);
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

// The station's centre in one ship's frame, held while that ship's turrets are updated, with its
// length.
struct HeldStationPoint {
  Integer ship = 0;
  D3DVECTOR inShip;
  double length = 0;
};
HeldStationPoint held;

// The quick refusal of a station out of an attack turret's reach (FastPaths.TurretReach). The
// literal test turns the held point P into the mount frame, c = fl(fl(P A + T) s) with A and T the
// inverse mount frame's turn and shift and s the Single 1 / Scale, and refuses when the Single
// length of c exceeds the reach. Exactly, |P A + T| >= sigma |P| - |T|, sigma the least stretch
// of A; the double sums lose less than 1e-15 (|P| |A| + |T|) and each of the three Single
// roundings a part in 2^24. The refusal asks the bound to beat the reach by a part in 10^6, far
// beyond all of them together (and the rounding of the bound's own arithmetic), so it refuses
// only what the literal test refuses, without a random draw either way. A frame or scale
// off every finite number, or one that shrinks some length to nothing, refuses nothing, and a NaN
// anywhere makes the comparison false.
void MemoReachBounds(ShipWeapon& w) {
  w.ReachMemo = true;
  w.ReachMemoFrame = w.InverseMount;
  w.ReachMemoScale = w.Scale;
  w.ReachShrink = 0;
  const D3DMATRIX& m = w.InverseMount;
  double stretch = 0, shift = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) stretch += double(m.m[i][j]) * m.m[i][j];
    shift += double(m.m[3][i]) * m.m[3][i];
  }
  stretch = std::sqrt(stretch);
  shift = std::sqrt(shift);
  const Single s = static_cast<Single>(1.0 / w.Scale);
  if (!std::isfinite(stretch) || !std::isfinite(shift) || !(s > 0) || !std::isfinite(s)) return;
  // sigma^2 is the least eigenvalue of A A^T (the rows' dot products); Gershgorin's discs bound it
  // from below, less the rounding of the dot products themselves.
  double least = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    double diagonal = 0, rest = 0;
    for (int j = 0; j < 3; ++j) {
      const double dot = double(m.m[i][0]) * m.m[j][0] + double(m.m[i][1]) * m.m[j][1] + double(m.m[i][2]) * m.m[j][2];
      if (j == i) diagonal = dot;
      else rest += std::fabs(dot);
    }
    least = std::min(least, diagonal - rest);
  }
  least -= 1e-14 * stretch * stretch;
  if (!(least > 0)) return;
  w.ReachShrink = std::sqrt(least) * s;
  w.ReachShift = shift * s;
  w.ReachStretch = stretch * s;
}

// Whether two frames are the same to the bit: memcmp's answer, without its call (asked for every
// turret that searches, every frame).
bool SameMatrixBits(const D3DMATRIX& a, const D3DMATRIX& b) {
  using fast::RowBits;
  return !fast::AnyLane((RowBits(a, 0) != RowBits(b, 0)) | (RowBits(a, 1) != RowBits(b, 1)) |
                        (RowBits(a, 2) != RowBits(b, 2)) | (RowBits(a, 3) != RowBits(b, 3)));
}

bool StationSurelyBeyondReach(ShipWeapon& w, Single reach) {
  if (!w.ReachMemo || !SameBits(w.ReachMemoScale, w.Scale) || !SameMatrixBits(w.ReachMemoFrame, w.InverseMount))
    MemoReachBounds(w);
  if (w.ReachShrink == 0) return false;
  const double rounding = 1e-12 * (w.ReachStretch * held.length + w.ReachShift);
  const double least = (w.ReachShrink * held.length - w.ReachShift - rounding) * (1 - 1e-6);
  return least > double(reach) * (1 + 1e-6) + 1e-30;  // the absolute term: Single subnormals round coarser
}

// WorldToObject(Station.Position, ObjectShipMount, ship, weapon), the ship's step taken from the
// held point when it is this ship's: the same two transforms and scaling in the same order.
D3DVECTOR StationCentreInMount(Integer ship, Integer weapon, const ShipWeapon& w) {
  if (held.ship != ship) return WorldToObject(Station.Position, ObjectShipMount, ship, weapon);
  return VecScale(VecTransform(held.inShip, w.InverseMount), static_cast<Single>(1.0 / w.Scale));
}

TargetCandidate SelectAimPoint(Integer ship, Integer weapon, Integer arc, Single reach) {
  if (!IsTrue(Station.Exists)) return TargetCandidate{};
  const EnemyShip& s = EnemyShips[ship];
  const ShipWeapon& w = s.Weapons[weapon];
  const D3DVECTOR centre = StationCentreInMount(ship, weapon, w);
  Single apart;
  if (!SpheresOverlap(D3DVECTOR{}, 0, centre, reach, apart)) return TargetCandidate{};
  if (!StationMayBeInArc(s, w, ship, weapon, arc, centre)) return TargetCandidate{};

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
  ShipWeapon& w = EnemyShips[ship].Weapons[weaponIndex];
  const Single reach = static_cast<Single>(double(range) / w.Scale);
  if (IsTrue(defend)) return SelectThreat(ship, weaponIndex, arc, reach, type);
  if (FastPaths.TurretReach && held.ship == ship && StationSurelyBeyondReach(w, reach)) return TargetCandidate{};
  return SelectAimPoint(ship, weaponIndex, arc, reach);
}

void HoldStationInShipFrame(Integer ship) {
  held.ship = 0;
  if (!EnemyShips.Valid(ship)) return;
  // WorldToObject(Station.Position, ObjectShip, ship, 0) for a listed ship, without its look-ups.
  held.inShip = fast::VecTransform(Station.Position, EnemyShips[ship].InverseWorld);
  const D3DVECTOR& p = held.inShip;
  held.length = std::sqrt(double(p.x) * p.x + double(p.y) * p.y + double(p.z) * p.z);
  held.ship = ship;
}

void ReleaseStationInShipFrame() { held.ship = 0; }
