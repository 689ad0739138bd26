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
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "station/station_internal.h"

namespace {

// The slot's frame measures five times finer than the world.
constexpr double kSlotScale = 0.2;
// Aim points tried on a large ship before the weapon gives up for this frame.
constexpr int kAimPointTries = 50;
constexpr Integer kLargeShipClass = 3;
constexpr Integer kInterceptor = 2;  // the ordnance that prefers incoming projectiles over ships

Single SlotRange(double range) { return static_cast<Single>(range / kSlotScale); }

bool IsLiveThreat(Integer index) {
  if (!ActiveEffects.Valid(index)) return false;
  const EffectRec& e = ActiveEffects[index];
  const Integer type = e.Weapon.Type;
  return IsTrue(e.Active) && e.Kind == EffectProjectile && e.OwnerKind == ObjectShip &&
         (type == WeaponMissile || type == WeaponTorpedo || type == WeaponDrone);
}

// NearCount's neighbourhood for a blast radius: rounded, within 1 .. 10.
Integer MassingRadius(Single radius) {
  const Integer n = RoundInt(radius);
  return n < 1 ? 1 : (n > 10 ? 10 : n);
}

// s falls from 1 as an EMP strike keeps a shield from protecting its ship.
double ShieldStanding(const EnemyShip& ship) { return 10.0 / (10.0 + ship.Info.EmpTimer); }

Single ShipScore(const EnemyShip& ship, const TargetingPrefs& prefs, Single radius) {
  const double s = ShieldStanding(ship);
  double score = 0;
  if (IsTrue(prefs.PreferShielded)) {
    if (ship.Shield > 0) score += 5 * s;
  } else {
    score += ship.Shield > 0 ? (1 - s) * 5 : 5;
  }
  score += IsTrue(prefs.PreferHeaviest) ? ship.Info.Class - 1 : 6 - ship.Info.Class;
  if (IsTrue(prefs.PreferMassed)) score += ship.NearCount[MassingRadius(radius)];
  if (ship.Info.IonTimer == 0) score += 5;
  return static_cast<Single>(score);
}

// The running choice: the first entry offered, replaced by a higher score or an equal score nearer.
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

void OfferShip(const Request& r, Integer ship, Choice& choice) {
  if (!EnemyShips.Valid(ship)) return;
  const EnemyShip& s = EnemyShips[ship];
  Single distance;
  if (!IsValidTarget(r.hp, s.Position, r.range, r.arc, distance)) return;
  choice.Offer(ship, ObjectShip, distance, ShipScore(s, r.prefs, r.radius));
}

void OfferOrderedShips(const Request& r, const List<TargetCandidate>& ordered, Choice& choice) {
  for (Long k = 1; k <= ordered.Upper(); ++k)
    if (ordered[k].Kind == ObjectShip) OfferShip(r, ordered[k].Index, choice);
}

void OfferThreats(const Request& r, Choice& choice) {
  // Torpedo, singularity and drone weapons cannot hit a projectile; a missile launcher meets all
  // three kinds, anything else only missiles.
  const Integer type = r.weaponType;
  if (type == WeaponTorpedo || type == WeaponSingularity || type == WeaponDrone) return;
  const List<TargetCandidate>& threats = Station.IncomingThreats;
  for (Long k = 1; k <= threats.Upper(); ++k) {
    const Integer i = threats[k].Index;
    if (threats[k].Kind != ObjectEffect || !IsLiveThreat(i)) continue;
    const EffectRec& e = ActiveEffects[i];
    if (type != WeaponMissile && e.Weapon.Type != WeaponMissile) continue;
    Single distance;
    if (!IsValidTarget(r.hp, e.Position, r.range, r.arc, distance)) continue;
    choice.Offer(i, ObjectEffect, distance, e.Weapon.Damage);
  }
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
    score += ship.NearCount[MassingRadius(TechTables.OrdnanceTechs[o].Weapon.Radius)];
  if (o == kInterceptor) score = score > 5 ? score - 5 : 0;
  return score;
}

}  // namespace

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
  Choice choice;
  if (canDefend && defending && threats) OfferThreats(r, choice);
  if (choice.found == 0) OfferOrderedShips(r, Station.Targets, choice);
  if (choice.found == 0) OfferOrderedShips(r, Station.Hardpoints[hp].Targets, choice);
  if (choice.found == 0 && IsTrue(prefs.AutoTarget)) {
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      const ShipInfo& info = EnemyShips[i].Info;
      if (info.Class < 1 || info.Class > 6 || !IsTrue(prefs.TargetClass[info.Class]) || !IsTrue(info.Alive)) continue;
      OfferShip(r, static_cast<Integer>(i), choice);
    }
  }
  if (choice.found == 0 && canDefend && !defending && threats) OfferThreats(r, choice);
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
