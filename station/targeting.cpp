// Target selection for the station's weapons and the launchers' choice of ordnance.
//
// Every weapon chooses for itself whenever it has no target: from the targets the player ordered,
// an automatic choice among the enemy ships and the enemy missiles closing in, weighed by its
// slot's switches. The choice keeps only the best entry met so far, which is what scanning the
// whole list of valid entries would give: a later entry wins only with a higher score, or an equal
// score and a smaller distance. A frame therefore allocates nothing, however many ships there are.
//
// The threat list is filled by the effects update of the previous frame; effects removed or
// renumbered after that are not renamed in it, so an entry is used only while it still names a
// live enemy missile, torpedo or drone.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/models.h"
#include "engine/prefetch.h"
#include "station/station_internal.h"

namespace {

// The slot's frame measures five times finer than the world.
constexpr double kSlotScale = 0.2;
// Aim points tried on a large ship before the weapon gives up for this frame.
constexpr int kAimPointTries = 50;
constexpr Integer kLargeShipClass = 3;
constexpr Integer kInterceptor = 2;  // the ordnance that prefers incoming projectiles over ships
constexpr Long kShipLookAhead = 16;  // how many ships ahead the fleet walk asks for records

Single SlotRange(double range) { return static_cast<Single>(range / kSlotScale); }

// A live enemy missile, torpedo or drone.
[[gnu::always_inline]] inline bool IsThreatRecord(const EffectRec& e) {
  const Integer type = e.Weapon.Type;
  return IsTrue(e.Active) && e.Kind == EffectProjectile && e.OwnerKind == ObjectShip &&
         (type == WeaponMissile || type == WeaponTorpedo || type == WeaponDrone);
}

// In line: the first threat search of a station update asks it of every entry of the threat list.
[[gnu::always_inline]] inline bool IsLiveThreat(Integer index) {
  return ActiveEffects.Valid(index) && IsThreatRecord(ActiveEffects[index]);
}

// NearCount's neighbourhood for a blast radius: rounded, within 1 .. 10.
Integer MassingRadius(Single radius) {
  const Integer n = RoundInt(radius);
  return n < 1 ? 1 : (n > 10 ? 10 : n);
}

// s falls from 1 as an EMP strike keeps a shield from protecting its ship.
double ShieldStanding(const EnemyShip& ship) { return 10.0 / (10.0 + ship.Info.EmpTimer); }

// In line: the automatic choice scores most of the fleet each search, and as a call of its own
// the score cost more in the call than in its sums.
[[gnu::always_inline]] inline Single ShipScore(const EnemyShip& ship, const TargetingPrefs& prefs,
                                                Single radius) {
  const double s = ShieldStanding(ship);
  double score = 0;
  if (IsTrue(prefs.PreferShielded)) {
    if (ship.Shield > 0) score += 5 * s;
  } else {
    score += ship.Shield > 0 ? (1 - s) * 5 : 5;
  }
  score += IsTrue(prefs.PreferHeaviest) ? ship.Info.Class - 1 : 6 - ship.Info.Class;
  if (IsTrue(prefs.PreferMassed)) score += ShipNearCount(ship, MassingRadius(radius));
  if (ship.Info.IonTimer == 0) score += 5;
  return static_cast<Single>(score);
}

// The running choice: the first entry offered, replaced by a higher score or an equal score nearer.
// Only found > 0 matters to the callers, not how many entries were offered.
struct Choice {
  TargetCandidate best;
  Long found = 0;
  void Offer(Integer index, Integer kind, Single distance, Single score) {
    if (found > 0 && !(score > best.Score || (score == best.Score && distance < best.Distance))) {
      ++found;
      return;
    }
    best.Index = index;
    best.Kind = kind;
    best.Distance = distance;
    best.Score = score;
    ++found;
  }
};

struct Request {
  Integer hp;
  const TargetingPrefs& prefs;
  Integer arc;
  Single range;
  Integer weaponType;
  Single radius;
};

// The pre-tests of the automatic choice and the threats, below.
struct ReachBound;
bool SurelyOutOfReach(const ReachBound& r, const D3DVECTOR& world, bool reach, bool arc, double& least);
bool CannotBeat(const ReachBound& r, const Choice& choice, Single score, double least);

void OfferShip(const Request& r, Integer ship, Choice& choice) {
  if (!EnemyShips.Valid(ship)) return;
  const EnemyShip& s = EnemyShips[ship];
  Single distance;
  if (!IsValidTarget(r.hp, s.Position, r.range, r.arc, distance)) return;
  choice.Offer(ship, ObjectShip, distance, ShipScore(s, r.prefs, r.radius));
}

// OfferShip for a ship of the automatic choice whose score is known already.
void OfferScoredShip(const Request& r, Integer ship, Single score, Choice& choice) {
  Single distance;
  if (!IsValidTarget(r.hp, EnemyShips[ship].Position, r.range, r.arc, distance)) return;
  choice.Offer(ship, ObjectShip, distance, score);
}

void OfferOrderedShips(const Request& r, const List<TargetCandidate>& ordered, Choice& choice) {
  for (Long k = 1; k <= ordered.Upper(); ++k)
    if (ordered[k].Kind == ObjectShip) OfferShip(r, ordered[k].Index, choice);
}

// The first of up to 50 random points of a large ship's hull box that is itself a valid target.
TargetCandidate AimAtLargeShip(const Request& r, TargetCandidate chosen) {
  const D3DVECTOR extents = GeometryModel(EnemyShips[chosen.Index].Info.Model).HullExtents;
  for (int k = 0; k < kAimPointTries; ++k) {
    D3DVECTOR point;
    point.x = RandomSingle(-extents.x, extents.x);
    point.y = RandomSingle(-extents.y, extents.y);
    point.z = RandomSingle(-extents.z, extents.z);
    const D3DVECTOR world = ObjectPosition(point, ObjectShip, chosen.Index, 0);
    Single distance;
    if (IsValidTarget(r.hp, world, r.range, r.arc, distance)) {
      chosen.Point = point;
      chosen.Distance = distance;
      return chosen;
    }
  }
  return TargetCandidate{};
}

// The world position SelectOrdnance measures a target by: its centre. False for a reference to
// nothing.
bool TargetCentre(const TargetCandidate& target, D3DVECTOR& at) {
  if (target.Kind == ObjectShip) {
    if (!EnemyShips.Valid(target.Index)) return false;
    at = EnemyShips[target.Index].Position;
    return true;
  }
  if (target.Kind == ObjectEffect) {
    if (!IsLiveThreat(target.Index)) return false;
    at = ActiveEffects[target.Index].Position;
    return true;
  }
  at = ObjectPosition(D3DVECTOR{}, target.Kind, target.Index, 0);
  return true;
}

Long OrdnanceScore(Integer o, const TargetCandidate& target) {
  const TargetingPrefs& p = Station.OrdnanceStates[o].Prefs;
  if (target.Kind == ObjectEffect) {
    if (!IsTrue(p.PointDefence)) return 0;
    return 1 + (o == kInterceptor ? 10 : 5);
  }
  if (target.Kind != ObjectShip) return 1;
  const EnemyShip& ship = EnemyShips[target.Index];
  const Integer shipClass = ship.Info.Class;
  if (shipClass < 1 || shipClass > 6 || !IsTrue(p.TargetClass[shipClass])) return 0;
  Long score = 1;
  const double s = ShieldStanding(ship);
  if (IsTrue(p.PreferShielded)) {
    if (ship.Shield > 0) score += RoundLong(5 * s);
  } else {
    score += ship.Shield > 0 ? RoundLong((1 - s) * 5) : 5;
  }
  score += IsTrue(p.PreferHeaviest) ? shipClass - 1 : 6 - shipClass;
  if (IsTrue(p.PreferMassed))
    score += ShipNearCount(ship, MassingRadius(TechTables.OrdnanceTechs[o].Weapon.Radius));
  if (o == kInterceptor) score = score > 5 ? score - 5 : 0;
  return score;
}

// The fast form of the automatic choice among the ships (FastPaths.StationReach) first drops the
// ships that surely lie beyond the weapon's reach, without turning their positions into the
// slot's frame. That frame is an affine map local = world A + b (the station's inverse frame, the
// slot's, then the factor 5), so |local| >= sigma |world - P|, where P is the world point at the
// slot's origin and sigma the smallest stretch of A, bounded from below (see MakeReachBound).
// A ship is dropped only when that bound beats the range by a margin far larger than the rounding
// of the two float transforms; a NaN anywhere, or a map that cannot be inverted, drops nothing.
//
// The arc pre-test (FastPaths.StationArc) uses the same map: ArcAxis . local = (world - P) . u
// with u = A ArcAxis, give or take |ArcAxis| times the rounding, while |local| is at least
// sigma |world - P| less the rounding. A ship or threat is dropped only when the cosine of its
// angle from the axis is thereby surely below the arc's table cosine by 1e-5, far more than the
// float rounding of the normalised direction and of the cosine itself.
struct ReachBound {
  bool usable = false;
  double p[3] = {};      // world point of the slot's origin
  double sigma = 0;      // lower bound of |local| per unit of |world - P|
  double scale = 0;      // how much |world| can weigh in the rounding of local
  double offset = 0;
  double range = 0;      // the slot-frame range, with its margin
  bool arcUsable = false;
  double u[3] = {};      // the slot's ArcAxis taken back into the world by A
  double axisLength = 0; // |ArcAxis|
  double cosine = 0;     // the arc's table cosine less its margin
};

ReachBound MakeReachBound(Integer hp, Single range, Integer arc) {
  ReachBound r;
  const D3DMATRIX& s = Station.InverseWorld;
  const D3DMATRIX& t = Station.Hardpoints[hp].InverseWorld;
  double a[3][3], b[3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += double(s.m[i][k]) * t.m[k][j];
      a[i][j] = 5.0 * sum;
    }
  }
  for (int j = 0; j < 3; ++j) {
    double sum = t.m[3][j];
    for (int k = 0; k < 3; ++k) sum += double(s.m[3][k]) * t.m[k][j];
    b[j] = 5.0 * sum;
  }
  // The inverse of A by its cofactors (row-vector convention: local = world A + b).
  const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                     a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                     a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return r;
  double inv[3][3];
  inv[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
  inv[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
  inv[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
  inv[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
  inv[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
  inv[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
  inv[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
  inv[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
  inv[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
  double invNorm = 0, norm = 0, sNorm = 0, tNorm = 0, bNorm = 0, s4 = 0, t4 = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      invNorm += inv[i][j] * inv[i][j];
      norm += a[i][j] * a[i][j];
      sNorm += double(s.m[i][j]) * s.m[i][j];
      tNorm += double(t.m[i][j]) * t.m[i][j];
    }
    bNorm += b[i] * b[i];
    s4 += double(s.m[3][i]) * s.m[3][i];
    t4 += double(t.m[3][i]) * t.m[3][i];
  }
  // P = -b A^-1.
  for (int j = 0; j < 3; ++j) r.p[j] = -(b[0] * inv[0][j] + b[1] * inv[1][j] + b[2] * inv[2][j]);
  // sigma^2 is the least eigenvalue of A^T A; Gershgorin's discs bound it from below, tightly for
  // the turned and scaled frames of a station. The Frobenius bound serves where they do not.
  double gershgorin = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    double diagonal = 0, rest = 0;
    for (int j = 0; j < 3; ++j) {
      double m = 0;
      for (int k = 0; k < 3; ++k) m += a[k][i] * a[k][j];
      if (j == i) diagonal = m;
      else rest += std::fabs(m);
    }
    gershgorin = std::min(gershgorin, diagonal - rest);
  }
  r.sigma = std::max(gershgorin > 0 ? std::sqrt(gershgorin) * (1 - 1e-9) : 0.0, 0.99 / std::sqrt(invNorm));
  // |local| and every intermediate of the two transforms stay below scale |world| + offset; their
  // float rounding is a few parts in 10^7 of that.
  sNorm = std::sqrt(sNorm);
  tNorm = std::sqrt(tNorm);
  r.scale = 5.0 * sNorm * tNorm + sNorm + 5.0 * tNorm + std::sqrt(norm);
  r.offset = 1 + 5.0 * (std::sqrt(s4) * tNorm + std::sqrt(t4)) + std::sqrt(s4) + std::sqrt(bNorm);
  r.range = double(SlotRange(range)) * 1.0001 + 1e-4;
  r.usable = std::isfinite(r.sigma) && r.sigma > 0 && std::isfinite(r.scale) && std::isfinite(r.offset) &&
             std::isfinite(r.p[0]) && std::isfinite(r.p[1]) && std::isfinite(r.p[2]) && std::isfinite(r.range);
  const D3DVECTOR& axis = Station.Hardpoints[hp].ArcAxis;
  const double c[3] = {axis.x, axis.y, axis.z};
  for (int i = 0; i < 3; ++i) r.u[i] = a[i][0] * c[0] + a[i][1] * c[1] + a[i][2] * c[2];
  r.axisLength = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  r.cosine = double(TrigTable[ClampTableRow(double(arc) * 10, kTrigRows)].Cos) - 1e-5 * (1 + r.axisLength);
  r.arcUsable = r.usable && std::isfinite(r.u[0]) && std::isfinite(r.u[1]) && std::isfinite(r.u[2]) &&
                std::isfinite(r.axisLength) && std::isfinite(r.cosine);
  return r;
}

// Whether the literal reach test (reach) or arc test (arc) surely fails for world; false for a
// NaN or infinity anywhere. least is left the lower bound of |local| (NaN for a NaN anywhere).
bool SurelyOutOfReach(const ReachBound& r, const D3DVECTOR& world, bool reach, bool arc, double& least) {
  const double dx = world.x - r.p[0], dy = world.y - r.p[1], dz = world.z - r.p[2];
  const double away = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double size = std::sqrt(double(world.x) * world.x + double(world.y) * world.y + double(world.z) * world.z);
  const double rounding = 1e-5 * (r.scale * size + r.offset);
  least = r.sigma * away - rounding;  // |local| is at least this
  if (reach && least > r.range) return true;
  if (!arc || !r.arcUsable) return false;
  const double along = dx * r.u[0] + dy * r.u[1] + dz * r.u[2] + r.axisLength * rounding;  // ArcAxis . local at most
  // Behind the slot's plane: the cosine is below the margin, or the direction is the zero vector.
  if (along < 0) return r.cosine > 0;
  return least > 1e-6 && along < r.cosine * least;
}

// The fast form of the running choice (FastPaths.StationBest): an entry offered after the first
// wins only with a higher score, or the same score and a smaller distance, so an entry that
// surely does neither need not be turned into the slot's frame. Its distance is the float length
// of its local position, at least least (of SurelyOutOfReach) less a few parts in 10^7; the
// margin below is far larger. A score that is not at least the best's (a NaN on either side
// included) never wins; a NaN bound or an unusable one keeps the entry.
bool CannotBeat(const ReachBound& r, const Choice& choice, Single score, double least) {
  if (choice.found == 0) return false;
  const TargetCandidate& best = choice.best;
  if (!(score >= best.Score)) return true;
  return score == best.Score && r.usable && least > double(best.Distance) * 1.0001 + 1e-4;
}

// A live threat of weapon type threatType at position, scoring its damage.
void OfferThreat(const Request& r, const ReachBound& bound, Integer i, Integer threatType, const D3DVECTOR& position,
                 Single damage, Choice& choice) {
  // A missile launcher meets all three kinds, anything else only missiles.
  if (r.weaponType != WeaponMissile && threatType != WeaponMissile) return;
  double least = 0;
  if ((FastPaths.StationArc || FastPaths.StationBest) &&
      SurelyOutOfReach(bound, position, false, FastPaths.StationArc, least))
    return;
  if (FastPaths.StationBest && CannotBeat(bound, choice, damage, least)) return;
  Single distance;
  if (!IsValidTarget(r.hp, position, r.range, r.arc, distance)) return;
  choice.Offer(i, ObjectEffect, distance, damage);
}

// The fast form of the threat search (FastPaths.StationThreats). A late battle lists thousands of
// enemy missiles, and each point-defence weapon that lacks a target would visit all their records
// again. Between OpenThreatTable and CloseThreatTable the list and the projectiles it names stay
// as they are, so the first search of a station update copies the live threats, in the list's
// order, with what a choice reads of them; the later searches of the update read the copy.
struct ThreatCopy {
  D3DVECTOR position;
  Single damage = 0;
  Integer index = 0;
  Integer type = 0;
};
// The copy is threatTable[0 .. threatCount - 1]; the rest is room kept from frame to frame, so
// that the copying walk writes each entry in place.
std::vector<ThreatCopy> threatTable;
size_t threatCount = 0;
bool threatTableOpen = false;
bool threatTableFilled = false;
constexpr Long kThreatLookAhead = 16;

// Out of line: the room is kept, so the table grows only while the battle does.
[[gnu::noinline]] void MakeRoomForThreats(size_t n) { threatTable.resize(n); }

// Whether index lies within 1 .. upper, in one comparison.
[[gnu::always_inline]] inline bool InRecords(Integer index, uint32_t upper) {
  return static_cast<uint32_t>(index - 1) < upper;
}

// The copy, made by the first call of a station update.
std::span<const ThreatCopy> LiveThreats() {
  if (threatTableFilled) return {threatTable.data(), threatCount};
  threatCount = 0;
  threatTableFilled = true;
  // Nothing here changes the threat list or the effects: both are read through plain pointers,
  // their lengths once.
  const Long last = Station.IncomingThreats.Upper();
  if (last < 1) return {};
  if (threatTable.size() < static_cast<size_t>(last)) MakeRoomForThreats(static_cast<size_t>(last));
  const TargetCandidate* const threats = Station.IncomingThreats.items.data();
  const EffectRec* const records = ActiveEffects.items.data();
  const uint32_t upper = static_cast<uint32_t>(std::max<Long>(ActiveEffects.Upper(), 0));
  ThreatCopy* out = threatTable.data();
  auto copy = [&](Long k) {
    const Integer i = threats[k].Index;
    if (threats[k].Kind != ObjectEffect || !InRecords(i, upper) || !IsThreatRecord(records[i])) return;
    const EffectRec& e = records[i];
    ThreatCopy& t = *out++;
    t.position = e.Position;
    t.damage = e.Weapon.Damage;
    t.index = i;
    t.type = e.Weapon.Type;
  };
  // The records lie scattered over a list of tens of thousands: the two lines of each that are
  // read (kind, activity, owner and position; the weapon) are asked for a few entries ahead. A
  // prefetch never faults, so an entry ahead naming no record only asks for an address nothing
  // reads; the address is worked out as a number, off the list's bounds.
  const uintptr_t recordsAt = reinterpret_cast<uintptr_t>(records);
  Long k = 1;
  for (; k + kThreatLookAhead <= last; ++k) {
    const intptr_t index = threats[k + kThreatLookAhead].Index;
    const uintptr_t ahead = recordsAt + static_cast<uintptr_t>(index) * sizeof(EffectRec);
    PrefetchLine(reinterpret_cast<const void*>(ahead + offsetof(EffectRec, Position)));
    PrefetchLine(reinterpret_cast<const void*>(ahead + offsetof(EffectRec, Weapon.Damage)));
    copy(k);
  }
  for (; k <= last; ++k) copy(k);
  threatCount = static_cast<size_t>(out - threatTable.data());
  return {threatTable.data(), threatCount};
}

// The copy is searched with a test cheaper than SurelyOutOfReach: with size <= away + |P| its
// bound gives |local| >= a away - c, a = sigma - 1e-5 scale, c = 1e-5 (scale |P| + offset), so
// a threat whose squared distance from P exceeds ((T + c) / a)^2 has least above T, where T is the
// reach (r.range) or, for a threat of the best's score, the distance CannotBeat refuses. Squares
// spare the square roots; the factor 1 + 1e-9 covers their double rounding.
struct SquaredBound {
  bool usable = false;
  double a = 0, c = 0;
  double reach2 = 0;  // beyond the reach
  double best2 = 0;   // beyond the best's distance or the reach, whichever is nearer
};

double SquaredLimit(const SquaredBound& q, double t) {
  const double limit = (t + q.c) / q.a;
  return limit * limit * (1 + 1e-9);
}

SquaredBound MakeSquaredBound(const ReachBound& r) {
  SquaredBound q;
  const double pSize = std::sqrt(r.p[0] * r.p[0] + r.p[1] * r.p[1] + r.p[2] * r.p[2]);
  q.a = r.sigma - 1e-5 * r.scale;
  q.c = 1e-5 * (r.scale * pSize + r.offset);
  q.usable = r.usable && q.a > 0 && std::isfinite(q.a) && std::isfinite(q.c);
  if (q.usable) q.reach2 = SquaredLimit(q, r.range);
  q.usable = q.usable && std::isfinite(q.reach2);
  return q;
}

// The ships' reach and arc pre-tests on squared lengths (FastPaths.StationSquares), tried before
// SurelyOutOfReach and dropping only ships it drops too. With size <= away + |P| as above,
// least >= a away - c and the along of SurelyOutOfReach is at most d . u + e away + e0 (d = world
// - P, e = |ArcAxis| 1e-5 scale, e0 = |ArcAxis| c). So with a positive cosine and least surely above
// 1e-6, a ship is outside the arc when d . u + e0 + cosine c < (cosine a - e) away; the left side
// below 0 settles it, otherwise the two sides are compared squared. Every term is given a margin
// of 1e-9 of its size, far more than the double rounding of the two computations. The running
// choice's bound (CannotBeat) is tried on the squared distance the same way, as for the threats.
struct ShipSquares {
  bool usable = false;
  SquaredBound q;
  bool reach = false;  // drop ships whose squared distance from P exceeds reach2
  bool arc = false;    // drop ships beyond near2 that the arc test above refuses
  double reach2 = 0;
  double near2 = 0;    // beyond this least is surely above 1e-6
  double offset = 0;   // e0 + cosine c, with its margin
  double slope2 = 0;   // (cosine a - e)^2, less its margin
};

ShipSquares MakeShipSquares(const ReachBound& r, const SquaredBound& q, bool reach, bool arc) {
  ShipSquares s;
  if (!q.usable) return s;
  s.usable = true;
  s.q = q;
  s.reach = reach;
  s.reach2 = q.reach2;
  if (!arc || !r.arcUsable || !(r.cosine > 0)) return s;
  const double uLength = std::sqrt(r.u[0] * r.u[0] + r.u[1] * r.u[1] + r.u[2] * r.u[2]);
  const double e = r.axisLength * 1e-5 * r.scale;
  const double e0 = r.axisLength * q.c;
  const double slope = r.cosine * q.a - e - 1e-9 * (uLength + r.cosine * (r.sigma + q.a) + e);
  s.offset = e0 + r.cosine * q.c + 1e-9 * (e0 + q.c + r.cosine * q.c + 1e-6);
  s.slope2 = slope * slope;
  s.near2 = SquaredLimit(q, 1e-6);
  s.arc = slope > 0 && std::isfinite(uLength) && std::isfinite(s.offset) && std::isfinite(s.slope2) &&
          std::isfinite(s.near2);
  return s;
}

fast::DoublePair DoublesAt(const double* d) {
  fast::DoublePair p;
  std::memcpy(&p, d, sizeof p);
  return p;
}

// v's x and y widened straight from memory, one instruction where the compiler takes two.
#if defined(__GNUC__) && defined(__SSE2__)
inline fast::DoublePair WideXY(const D3DVECTOR& v) {
  __m128d pair;
  asm("cvtps2pd %1, %0" : "=x"(pair) : "m"(*reinterpret_cast<const Single(*)[2]>(&v.x)));
  return fast::DoublePair(pair);
}
#else
inline fast::DoublePair WideXY(const D3DVECTOR& v) { return fast::WidePair(&v.x); }
#endif

// Whether the squared pre-tests drop the ship at world; never for a NaN anywhere. away2 is left
// its squared distance from P. The search runs it for most of the fleet: x and y go side by side,
// each lane doing its component's own operations, and the sums are added in their order.
inline bool SquaresDrop(const ShipSquares& s, const ReachBound& r, const D3DVECTOR& world, double& away2) {
  const fast::DoublePair dxy = WideXY(world) - DoublesAt(r.p);
  const double dz = world.z - r.p[2];
  const fast::DoublePair squares = dxy * dxy;
  away2 = fast::SumOfLanes(squares) + dz * dz;
  if (s.reach && away2 > s.reach2) return true;
  if (!s.arc || !(away2 > s.near2)) return false;
  const fast::DoublePair products = dxy * DoublesAt(r.u);
  const double along = fast::SumOfLanes(products) + dz * r.u[2] + s.offset;
  return along < 0 || along * along * (1 + 1e-9) < s.slope2 * away2;
}

// CannotBeat on the squared distance: beyond SquaredLimit of the distance CannotBeat refuses,
// least is surely above it.
bool SquaresCannotBeat(const ShipSquares& s, const Choice& choice, Single score, double away2) {
  if (choice.found == 0) return false;
  const TargetCandidate& best = choice.best;
  if (!(score >= best.Score)) return true;
  return score == best.Score && away2 > SquaredLimit(s.q, double(best.Distance) * 1.0001 + 1e-4);
}

// Whether the threat surely cannot win: a lower score than the best's (or a NaN one), beyond the
// reach, or of the best's score and beyond its distance. A NaN position is never refused here; an
// infinite one always, as the literal test refuses it too.
bool SurelyLoses(const SquaredBound& q, const ReachBound& r, const Choice& choice, const ThreatCopy& t) {
  const bool best = choice.found > 0;
  if (best && !(t.damage >= choice.best.Score)) return true;
  if (!q.usable) return false;
  const double dx = t.position.x - r.p[0], dy = t.position.y - r.p[1], dz = t.position.z - r.p[2];
  const double away2 = dx * dx + dy * dy + dz * dz;
  return away2 > (best && t.damage == choice.best.Score ? q.best2 : q.reach2);
}

void OfferThreats(const Request& r, const ReachBound& bound, Choice& choice) {
  // Torpedo, singularity and drone weapons cannot hit a projectile.
  const Integer type = r.weaponType;
  if (type == WeaponTorpedo || type == WeaponSingularity || type == WeaponDrone) return;
  if (FastPaths.StationThreats && threatTableOpen) {
    SquaredBound q = MakeSquaredBound(bound);
    // The best's bound follows the choice, which only an offer changes.
    auto followBest = [&] {
      if (q.usable && choice.found > 0)
        q.best2 = std::min(q.reach2, SquaredLimit(q, double(choice.best.Distance) * 1.0001 + 1e-4));
    };
    followBest();
    for (const ThreatCopy& t : LiveThreats()) {
      if (SurelyLoses(q, bound, choice, t)) continue;
      OfferThreat(r, bound, t.index, t.type, t.position, t.damage, choice);
      followBest();
    }
    return;
  }
  const List<TargetCandidate>& threats = Station.IncomingThreats;
  for (Long k = 1; k <= threats.Upper(); ++k) {
    const Integer i = threats[k].Index;
    if (threats[k].Kind != ObjectEffect || !IsLiveThreat(i)) continue;
    const EffectRec& e = ActiveEffects[i];
    OfferThreat(r, bound, i, e.Weapon.Type, e.Position, e.Weapon.Damage, choice);
  }
}

}  // namespace

void OpenThreatTable() {
  threatTableOpen = true;
  threatTableFilled = false;
}

void CloseThreatTable() {
  threatTableOpen = false;
  threatTableFilled = false;
}

bool IsWithinReach(Integer hp, const D3DVECTOR& world, Single range, D3DVECTOR& local, Single& distance) {
  local = WorldToObject(world, ObjectModule, hp, 0);
  return SpheresOverlap(D3DVECTOR{}, 0, local, SlotRange(range), distance);
}

bool IsValidTarget(Integer hp, const D3DVECTOR& world, Single range, Integer arc, Single& distance) {
  D3DVECTOR local;
  if (!IsWithinReach(hp, world, range, local, distance)) return false;
  Single length;
  const D3DVECTOR direction = VecNormalize(local, length);
  return IsWithinAngle(Station.Hardpoints[hp].ArcAxis, 1, direction, 1, arc);
}

TargetCandidate SelectModuleTarget(Integer hp, const TargetingPrefs& prefs, Integer arc, Single range,
                                   Integer weaponType, bool canDefend, Single radius) {
  if (!Station.Hardpoints.Valid(hp)) return TargetCandidate{};
  const Request r{hp, prefs, arc, range, weaponType, radius};
  const bool threats = !Station.IncomingThreats.Empty();
  const bool defending = IsTrue(prefs.PointDefence);
  const bool pretest =
      FastPaths.StationReach || FastPaths.StationArc || FastPaths.StationBest || FastPaths.StationThreats;
  const ReachBound bound = pretest ? MakeReachBound(hp, range, arc) : ReachBound{};
  Choice choice;
  if (canDefend && defending && threats) OfferThreats(r, bound, choice);
  if (choice.found == 0) OfferOrderedShips(r, Station.Targets, choice);
  if (choice.found == 0) OfferOrderedShips(r, Station.Hardpoints[hp].Targets, choice);
  if (choice.found == 0 && IsTrue(prefs.AutoTarget)) {
    ++WorkCounts.TargetSearches;
    const ShipSquares squares =
        FastPaths.StationSquares && bound.usable
            ? MakeShipSquares(bound, MakeSquaredBound(bound), FastPaths.StationReach, FastPaths.StationArc)
            : ShipSquares{};
    // Nothing below adds or removes a ship: the fleet is walked through a plain pointer, its
    // length read once, and the flags, read at every ship before, are read once too.
    const EnemyShip* const fleet = EnemyShips.items.data();
    const Long ships = EnemyShips.Upper();
    const bool reach = FastPaths.StationReach, arc = FastPaths.StationArc, best = FastPaths.StationBest;
    for (Long i = 1; i <= ships; ++i) {
      // The records do not stay in the caches from one frame to the next: the lines the ships'
      // tests and scores read (class, state and timers, position, shield) are asked for a few
      // ships ahead, so their waits overlap. A prefetch changes no result. The records are 944
      // bytes: on the list's 16-byte aligned storage one ship in four has its position straddle
      // two lines (its timers on the first), so both ends of the position are asked for.
      if (i + kShipLookAhead <= ships) {
        const EnemyShip& ahead = fleet[i + kShipLookAhead];
        PrefetchLine(&ahead.Info);
        PrefetchLine(&ahead.Position.x);
        PrefetchLine(&ahead.Position.z);
        PrefetchLine(&ahead.Shield);
      }
      const EnemyShip& ship = fleet[i];
      const ShipInfo& info = ship.Info;
      if (info.Class < 1 || info.Class > 6 || !IsTrue(prefs.TargetClass[info.Class]) || !IsTrue(info.Alive)) continue;
      // With the squares the running choice's bound is tried on them too, before the square roots.
      Single score = 0;
      bool scored = false;
      if (squares.usable) {
        double away2;
        if (SquaresDrop(squares, bound, ship.Position, away2)) {
          ++WorkCounts.TargetShipsSquared;
          continue;
        }
        if (best) {
          score = ShipScore(ship, prefs, radius);
          scored = true;
          if (SquaresCannotBeat(squares, choice, score, away2)) {
            ++WorkCounts.TargetShipsSquared;
            continue;
          }
        }
      }
      double least = std::numeric_limits<double>::quiet_NaN();
      if (bound.usable && SurelyOutOfReach(bound, ship.Position, reach, arc, least)) continue;
      if (best) {
        if (!scored) score = ShipScore(ship, prefs, radius);
        if (CannotBeat(bound, choice, score, least)) continue;
        ++WorkCounts.TargetShipsMeasured;
        OfferScoredShip(r, static_cast<Integer>(i), score, choice);
        continue;
      }
      ++WorkCounts.TargetShipsMeasured;
      OfferShip(r, static_cast<Integer>(i), choice);
    }
  }
  if (choice.found == 0 && canDefend && !defending && threats) OfferThreats(r, bound, choice);
  if (choice.found == 0) return TargetCandidate{};
  TargetCandidate chosen = choice.best;
  chosen.Point = D3DVECTOR{};
  if (chosen.Kind == ObjectShip && EnemyShips[chosen.Index].Info.Class >= kLargeShipClass)
    return AimAtLargeShip(r, chosen);
  return chosen;
}

Integer SelectOrdnance(Integer hp, const TargetCandidate& target, Integer rangeBonus) {
  if (!Station.Hardpoints.Valid(hp)) return 0;
  const Hardpoint& slot = Station.Hardpoints[hp];
  if (slot.Kind != ModuleLauncher || !Station.Launchers.Valid(slot.FamilyIndex)) return 0;
  D3DVECTOR centre;
  if (!TargetCentre(target, centre)) return 0;
  const D3DVECTOR local = WorldToObject(centre, ObjectModule, hp, 0);
  const List<Integer>& ordnance = Station.Launchers[slot.FamilyIndex].Ordnance;
  Integer best = 0;
  Long bestScore = 0;
  for (Long k = 1; k <= ordnance.Upper(); ++k) {
    const Integer o = ordnance[k];
    if (!TechTables.OrdnanceTechs.Valid(o) || !Station.OrdnanceStates.Valid(o)) continue;
    const OrdnanceTech& tech = TechTables.OrdnanceTechs[o];
    if (Station.OrdnanceStates[o].Stock <= 0 || tech.Tech > Station.TechLevel + 1) continue;
    Single distance;
    if (!SpheresOverlap(D3DVECTOR{}, 0, local, SlotRange(double(rangeBonus) + tech.Weapon.Range), distance)) continue;
    const Long score = OrdnanceScore(o, target);
    if (score > bestScore) {
      best = o;
      bestScore = score;
    }
  }
  return best;
}
