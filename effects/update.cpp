// The effects' per-frame walk and the flight of projectiles.
//
// UpdateEffects walks ActiveEffects once with the upper bound read again after every step that
// can change it: a removal moves the last record into the current index, which is examined again,
// and records spawned during the walk are updated in the same walk. Every hit, detonation and
// flash may append, so the code below takes ActiveEffects[i] afresh after each call that can
// spawn.
//
// Collision shapes: a ship's shield bubble and hull are ellipsoids about its Position turned by its
// Angles, the station's the same about Station.Position, unturned. A projectile is a sphere of 0.1
// against ships (0.5 for a singularity), 0.2 against the station and 0.3 against a projectile.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects_internal.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/math_inline.h"
#include "engine/prefetch.h"
#include "station/station.h"

namespace {

constexpr Single kShotRadiusShip = 0.1f;
constexpr Single kSingularityRadiusShip = 0.5f;
constexpr Single kShotRadiusStation = 0.2f;
constexpr Single kShotRadiusShot = 0.3f;
// How many records ahead the effects walk asks for the next records' memory. A record takes the
// walk a few ns and its memory far longer: with the stop list below, 96 ran the walk faster than
// 24 or 48.
constexpr size_t kWalkPrefetch = 96;
// What the walk reads of an animation or particle fills the first cache line of its record.
static_assert(alignof(EffectRec) == 64 && sizeof(EffectRec) == 256);
static_assert(offsetof(EffectRec, Drift) + sizeof(D3DVECTOR) <= 64 && offsetof(EffectRec, Loops) < 64);
// The first four bytes of an animation whose Active is kTrue: Kind 0, then Active (little-endian).
static_assert(offsetof(EffectRec, Kind) == 0 && offsetof(EffectRec, Active) == 2 && sizeof(Integer) == 2 &&
              sizeof(VBool) == 2 && std::endian::native == std::endian::little);
constexpr uint32_t kActiveAnimationHead =
    uint32_t(uint16_t(EffectAnimation)) | uint32_t(uint16_t(kTrue)) << 16;
// The Kind the walk gives the list's last record while a run goes on: none of the effect kinds.
constexpr Integer kRunStop = 0x7fff;

// The model behind a collision shape: the station's (kind 1) or ship index's (kind 4).
const Model& ShapeModel(Integer kind, Integer index) {
  if (kind == ObjectShip) return GeometryModel(EnemyShips.Valid(index) ? EnemyShips[index].Info.Model : 0);
  return GeometryModel(GeomStationModel);
}

bool IsThreatType(Integer type) { return type == WeaponMissile || type == WeaponTorpedo || type == WeaponDrone; }

// Whether the ship's candidate list already ends with this entry. The literal registration
// appends one entry per shield and hull step and per part of the ship in the cell, all with the
// same index and distance (the distance from the ship's centre), and nothing else registers on the
// ship in between; the defensive selection takes the earliest of equal entries, so dropping the
// repeats chooses the same. The test reads only the ship's own record, which moves with the ship,
// so a ship renumbered or killed meanwhile is judged as the literal list would be.
bool EndsWithThreat(const List<TargetCandidate>& list, const TargetCandidate& threat) {
  if (list.Upper() < 1) return false;
  const TargetCandidate& last = list[list.Upper()];
  return last.Kind == threat.Kind && last.Index == threat.Index &&
         std::memcmp(&last.Distance, &threat.Distance, sizeof threat.Distance) == 0;
}

}  // namespace

// G: a missile, torpedo or drone near a ship is a candidate for the ship's defensive weapons.
void RegisterShipThreat(Integer i, Integer ship, Single distance) {
  if (!IsThreatType(ActiveEffects[i].Weapon.Type)) return;
  TargetCandidate threat;
  threat.Index = i;
  threat.Kind = ObjectEffect;
  threat.Distance = distance;
  List<TargetCandidate>& list = EnemyShips[ship].Candidates;
  if (FastPaths.Threats && EndsWithThreat(list, threat)) return;
  ++WorkCounts.ThreatEntries;
  list.Append(threat);
}

namespace {

// The station's threat list grown by one entry: out of line, since the list keeps its room from
// frame to frame.
[[gnu::noinline]] void AppendStationThreat(const TargetCandidate& threat) {
  Mission.Station.IncomingThreats.items.push_back(threat);
}

// The entry RegisterStationThreat appends for a shot at a distance.
TargetCandidate StationThreat(Integer i, Single distance) {
  TargetCandidate threat;
  threat.Index = i;
  threat.Kind = ObjectEffect;
  threat.Distance = distance;
  return threat;
}

// The append of a threat into the room the list has, written in place: flattened, so that the
// list's growth, which cannot happen here, is left out with it.
[[gnu::flatten, gnu::always_inline]] inline void AppendInRoom(std::vector<TargetCandidate>& threats, Integer i,
                                                             Single distance) {
  if (threats.size() == threats.capacity()) __builtin_unreachable();
  threats.emplace_back(StationThreat(i, distance));
}

// AppendInRoom for the effects walk's shot flights, the entry StationThreat's, made from a type of
// its own. The list's append made from it is then called from one place only, the walk's, and the
// compiler writes it in place there: called from several, as AppendInRoom's is, it stays a call
// of its own, which cost the common flight more than the entry itself.
struct ShotThreat {
  Integer Index;
  Single Distance;
  operator TargetCandidate() const { return StationThreat(Index, Distance); }
};

[[gnu::always_inline]] inline void AppendShotThreat(std::vector<TargetCandidate>& threats, Integer i,
                                                    Single distance) {
  if (threats.size() == threats.capacity()) __builtin_unreachable();
  threats.emplace_back(ShotThreat{i, distance});
}

// One of the two appends above.
using ThreatAppend = void (*)(std::vector<TargetCandidate>&, Integer, Single);

// E: the same for the station, within the range of its point defence. Every enemy shot that
// misses the station comes here each frame, so the test and the append into room the list
// already has are inline, the entry written in place; only growth makes a call.
inline void RegisterStationThreat(Integer i, Integer type, Single distance) {
  if (!IsThreatType(type) || distance > Mission.Station.PointDefenceRange) return;
  std::vector<TargetCandidate>& threats = Mission.Station.IncomingThreats.items;
  if (threats.size() < threats.capacity()) [[likely]] AppendInRoom(threats, i, distance);
  else AppendStationThreat(StationThreat(i, distance));
}

inline void RegisterStationThreat(Integer i, Single distance) {
  RegisterStationThreat(i, ActiveEffects[i].Weapon.Type, distance);
}

// The bounds of EllipsoidHit's inner and outer spheres for a shot against one of the station's or
// a ship's ellipsoids, as the double sums EllipsoidHit forms: a shot within Inner hits, one beyond
// Outer misses.
struct SphereBounds {
  double Inner = 0;
  double Outer = 0;
};

// The station's shield and hull radii and their bounds. They follow the station's model, which only
// loading content changes, so a walk over the effects works them out once and every enemy shot in
// it uses them. The station's frame comes with them, widened to doubles: fast::VecTransform widens
// the frame's twelve numbers at every call, and every homing enemy missile transforms its aim
// point by that frame each frame. Widening is exact, so StationTransform, in VecTransform's order
// of operations, gives the same point.
struct StationShape {
  D3DVECTOR Shield;
  D3DVECTOR Hull;
  SphereBounds ShieldBounds;
  SphereBounds HullBounds;
  fast::DoublePair FrameXY[4];  // the rows' x and y
  double FrameZ[4];             // the rows' z
};

D3DVECTOR StationTransform(const D3DVECTOR& v, const StationShape& shape) {
  const double x = v.x, y = v.y, z = v.z;
  const fast::DoublePair xy = x * shape.FrameXY[0] + y * shape.FrameXY[1] + z * shape.FrameXY[2] + shape.FrameXY[3];
  const double zc = x * shape.FrameZ[0] + y * shape.FrameZ[1] + z * shape.FrameZ[2] + shape.FrameZ[3];
  return fast::Store(xy[0], xy[1], zc);
}

SphereBounds ShotBounds(const D3DVECTOR& radii, Single shotRadius = kShotRadiusStation) {
  Single outer, inner;
  MinMax3(radii.x, radii.y, radii.z, outer, inner);
  return SphereBounds{double(inner) + shotRadius, double(outer) + shotRadius};
}

StationShape CurrentStationShape() {
  StationShape shape{ShieldRadii(ObjectStation, 1), HullRadii(ObjectStation, 1), {}, {}, {}, {}};
  shape.ShieldBounds = ShotBounds(shape.Shield);
  shape.HullBounds = ShotBounds(shape.Hull);
  const D3DMATRIX& world = Mission.Station.World;
  for (int r = 0; r < 4; ++r) {
    shape.FrameXY[r] = fast::WidePair(world.m[r]);
    shape.FrameZ[r] = world.m[r][2];
  }
  return shape;
}

// UpdateProjectile with the station's shape and the projectile's record (ActiveEffects[index])
// given, and the append the shot flight makes into the room of the station's threat list. The walk
// has it in line, with the append of its own.
template <ThreatAppend Append = AppendShotThreat>
void FlyProjectile(Integer index, EffectRec& e, const StationShape& station);

// The bounds of a ship model's shield and hull radii (ShieldRadii, HullRadii) for a shot of one
// radius, kept for the ships of a cell that share the model.
struct ShipShape {
  Integer Model = -1;
  SphereBounds ShieldBounds;
  SphereBounds HullBounds;
};

// The shapes one HitShipsInCell has worked out, by model row: a crowded cell mixes models, and
// the ship before mostly has another. Each search has a number of its own; an entry of another
// number is stale, so nothing outlives the search that made it.
struct SearchShipShape {
  uint64_t Search = 0;  // 0 none
  ShipShape Shape;
};
std::vector<SearchShipShape> searchShipShapes;
uint64_t shipShapeSearch = 0;
constexpr Integer kMostSearchModels = 4096;

[[gnu::noinline]] void WorkOutShipShape(Integer s, Single shotRadius, ShipShape& kept) {
  const Integer model = kept.Model;
  if (model >= 0 && model < kMostSearchModels) {
    if (static_cast<size_t>(model) >= searchShipShapes.size()) searchShipShapes.resize(static_cast<size_t>(model) + 1);
    SearchShipShape& known = searchShipShapes[static_cast<size_t>(model)];
    if (known.Search == shipShapeSearch) {
      kept = known.Shape;
      return;
    }
    kept.ShieldBounds = ShotBounds(ShieldRadii(ObjectShip, s), shotRadius);
    kept.HullBounds = ShotBounds(HullRadii(ObjectShip, s), shotRadius);
    known.Search = shipShapeSearch;
    known.Shape = kept;
    return;
  }
  kept.ShieldBounds = ShotBounds(ShieldRadii(ObjectShip, s), shotRadius);
  kept.HullBounds = ShotBounds(HullRadii(ObjectShip, s), shotRadius);
}

// The shape of ship s's model for the search's shot radius: the ship before's, or one the search
// worked out already, or worked out now. In line, as the next one: HitShipsInCell asks both for
// every ship of a crowded cell.
[[gnu::always_inline]] inline const ShipShape& ShipShapeOf(Integer s, Single shotRadius, ShipShape& kept) {
  const Integer model = EnemyShips[s].Info.Model;
  if (kept.Model != model) {
    kept.Model = model;
    WorkOutShipShape(s, shotRadius, kept);
  }
  return kept;
}

// EllipsoidHit's start: the centres' distance, and whether the shot surely misses (beyond the
// outer sphere and not within the inner one). NaN misses nothing here.
[[gnu::always_inline]] inline bool SurelyMisses(const EnemyShip& ship, const EffectRec& e, const SphereBounds& bounds,
                                                Single& distance) {
  distance = fast::VecLength(fast::VecSubtract(ship.Position, e.Position));
  return !(bounds.Inner >= distance) && bounds.Outer < distance;
}

// A: a player projectile against the ship parts of its cell. Out of line: few of a late battle's
// projectiles are the player's, but each meets a crowd of ships. With FastPaths.ShipShots a
// shield or hull the shot surely misses is settled from the distance and the bounds of its model,
// kept from the ship before, without EllipsoidHit and the model's lookup.
[[gnu::noinline]] void HitShipsInCell(Integer i) {
  const D3DVECTOR cell = ActiveEffects[i].GridCell;
  if (!IsGridCellInside(cell) || !IsTrue(ActiveEffects[i].Active)) return;
  const Single r = ActiveEffects[i].Weapon.Type == WeaponSingularity ? kSingularityRadiusShip : kShotRadiusShip;
  const List<GridShipPart>& parts = GridCellAt(cell).ShipParts;
  ShipShape kept;
  ++shipShapeSearch;  // the shapes of this search's radius
  // A kill takes the ship's parts out of this very list, so its length is read at every step.
  for (Long k = 1; k <= parts.Upper() && IsTrue(ActiveEffects[i].Active); ++k) {
    const Integer s = parts[k].Ship;
    if (!EnemyShips.Valid(s)) continue;
    Single distance = 0;
    {
      const EffectRec& e = ActiveEffects[i];
      const EnemyShip& ship = EnemyShips[s];
      const bool shieldMet = IsTrue(e.ShieldPassed) && e.LastHitKind == ObjectShip && e.LastHitIndex == s;
      if (ship.Shield > 0 && !shieldMet) {
        if (FastPaths.ShipShots && SurelyMisses(ship, e, ShipShapeOf(s, r, kept).ShieldBounds, distance)) {
          RegisterShipThreat(i, s, distance);
          continue;
        }
        if (EllipsoidHit(ship.Position, ship.Angles, ShieldRadii(ObjectShip, s), e.Position, r, distance)) {
          // Whatever the shield did, the hull step follows; a stopped shot only gets its contact marked.
          if (!HitShipShield(s, i)) RegisterShipThreat(i, s, distance);
        } else {
          RegisterShipThreat(i, s, distance);
          continue;
        }
      }
    }
    const EffectRec& e = ActiveEffects[i];
    const bool hullMet = IsTrue(e.HullPassed) && e.LastHitKind == ObjectShip && e.LastHitIndex == s;
    if (hullMet) continue;
    const EnemyShip& ship = EnemyShips[s];
    if (FastPaths.ShipShots && SurelyMisses(ship, e, ShipShapeOf(s, r, kept).HullBounds, distance)) {
      RegisterShipThreat(i, s, distance);
    } else if (EllipsoidHit(ship.Position, ship.Angles, HullRadii(ObjectShip, s), e.Position, r, distance)) {
      if (!HitShipHull(s, i)) RegisterShipThreat(i, s, distance);
    } else {
      RegisterShipThreat(i, s, distance);
    }
  }
}

// EllipsoidHit(centre, zero angles, radii, point, kShotRadiusStation, distance) for one of the
// station's ellipsoids, bounds its ShotBounds (FastPaths.StationEllipsoids). EllipsoidHit turns
// the offset by the three angles, here each -0: a sine of -0 and a cosine of 1 leave every
// component as it was but for the sign of a zero, and the test that follows squares each
// component, so the turns are left out. The rest is EllipsoidHit's in line.
bool StationEllipsoidHit(const D3DVECTOR& centre, const D3DVECTOR& radii, const SphereBounds& bounds,
                         const D3DVECTOR& point, Single& distance) {
  const D3DVECTOR d = fast::VecSubtract(centre, point);
  distance = fast::VecLength(d);
  if (bounds.Inner >= distance) return true;
  if (bounds.Outer < distance) return false;
  Single length;
  const D3DVECTOR p =
      fast::VecScale(fast::VecNormalize(d, length), static_cast<Single>(double(distance) - kShotRadiusStation));
  const double qx = double(p.x) / radii.x, qy = double(p.y) / radii.y, qz = double(p.z) / radii.z;
  return qx * qx + qy * qy + qz * qz <= 1;
}

bool StationHit(const D3DVECTOR& centre, const D3DVECTOR& radii, const SphereBounds& bounds, const D3DVECTOR& point,
                Single& distance) {
  if (FastPaths.StationEllipsoids) return StationEllipsoidHit(centre, radii, bounds, point, distance);
  return EllipsoidHit(centre, D3DVECTOR{}, radii, point, kShotRadiusStation, distance);
}

// C: an enemy projectile against the station's shield and hull. Out of line: most enemy shots
// miss quickly (MissStationQuickly).
[[gnu::noinline]] void HitStation(Integer i, const StationShape& shape) {
  const D3DVECTOR centre = Mission.Station.Position;
  Single distance = 0;
  {
    const EffectRec& e = ActiveEffects[i];
    const bool shieldMet = IsTrue(e.ShieldPassed) && e.LastHitKind == ObjectStation;
    if (Mission.Station.Shielding.ShieldTotal > 0 && !shieldMet) {
      if (StationHit(centre, shape.Shield, shape.ShieldBounds, e.Position, distance)) {
        if (!HitStationShield(i)) RegisterStationThreat(i, distance);
      } else {
        RegisterStationThreat(i, distance);
        return;
      }
    }
  }
  const EffectRec& e = ActiveEffects[i];
  if (IsTrue(e.HullPassed) && e.LastHitKind == ObjectStation) return;
  if (StationHit(centre, shape.Hull, shape.HullBounds, e.Position, distance)) {
    if (!HitStationHull(i)) RegisterStationThreat(i, distance);
  } else {
    RegisterStationThreat(i, distance);
  }
}

// The bounds of the station's ellipsoid a shot meets first: the shield while it stands and the
// shot has not passed it, else the hull; none once the shot has passed the hull too.
[[gnu::always_inline]] inline const SphereBounds* BoundsMetFirst(const EffectRec& e, const StationShape& shape) {
  const bool shieldMet = IsTrue(e.ShieldPassed) && e.LastHitKind == ObjectStation;
  if (Mission.Station.Shielding.ShieldTotal > 0 && !shieldMet) return &shape.ShieldBounds;
  if (!(IsTrue(e.HullPassed) && e.LastHitKind == ObjectStation)) return &shape.HullBounds;
  return nullptr;
}

// HitStation for a shot that surely misses the ellipsoid it meets first (FastPaths.StationShots):
// the distance and the outer-sphere test EllipsoidHit starts with, on the bounds worked out once,
// then the miss's threat registration. Returns false, having done nothing, for any other shot,
// which HitStation then takes from the start.
bool MissStationQuickly(Integer i, const EffectRec& e, const StationShape& shape) {
  const SphereBounds* bounds = BoundsMetFirst(e, shape);
  if (bounds == nullptr) return false;
  const Single distance = fast::VecLength(fast::VecSubtract(Mission.Station.Position, e.Position));
  if (bounds->Inner >= distance || !(bounds->Outer < distance)) return false;
  RegisterStationThreat(i, e.Weapon.Type, distance);
  return true;
}

// B and D: a projectile aimed at a projectile against the other side's shots in its cell. Only a
// missile attacks any projectile; an energy bolt attacks missiles only.
void ShootDownInCell(Integer i, Integer ownerKind) {
  const D3DVECTOR cell = ActiveEffects[i].GridCell;
  if (!IsGridCellInside(cell) || !IsTrue(ActiveEffects[i].Active)) return;
  const List<Integer>& victims = GridCellAt(cell).*ShotListOf(ownerKind == 1 ? 4 : 1);
  for (Long k = 1; k <= victims.Upper() && IsTrue(ActiveEffects[i].Active); ++k) {
    const Integer j = victims[k];
    if (!ActiveEffects.Valid(j)) continue;
    const EffectRec& attacker = ActiveEffects[i];
    const EffectRec& victim = ActiveEffects[j];
    Single distance;
    if (!SpheresOverlap(attacker.Position, kShotRadiusShot, victim.Position, kShotRadiusShot, distance)) continue;
    const Integer type = attacker.Weapon.Type;
    const bool attacks = type == WeaponMissile || (type == WeaponEnergyBolt && victim.Weapon.Type == WeaponMissile);
    if (!attacks || !(victim.Weapon.HP > 0) || !IsTrue(victim.Active)) continue;
    if (attacker.Weapon.Radius > 0) {
      // The blast does the harm.
      ActiveEffects[i].Active = kFalse;
      Weapon blast = attacker.Weapon;
      const D3DVECTOR at = attacker.Position;
      const Integer hue = attacker.Hue;
      Detonate(at, hue, blast, ownerKind);
      continue;
    }
    EffectRec& target = ActiveEffects[j];
    target.Weapon.HP = static_cast<Single>(double(target.Weapon.HP) - attacker.Weapon.Damage);
    const D3DVECTOR at = target.Position;
    if (target.Weapon.HP <= 0) {
      target.Active = kFalse;
      ActiveEffects[i].Active = kFalse;
      SpawnHitFlash(at, false, false, false, 0.25f, 0, 0);
    } else if (type == WeaponMissile) {
      // A missile is spent on its victim; an energy bolt flies on and may hit again.
      ActiveEffects[i].Active = kFalse;
      SpawnHitFlash(at, false, false, false, 0.25f, 0, 0);
    }
  }
}

// fast::VecNormalize's steps for a heading just turned, made the projectile's heading. Such a
// heading mostly is a unit vector already: at a length of exactly 1 the inverse is exactly 1 and
// each component times it is itself, so it is taken as it is, without the division and the
// products. The heading is noted in UnitHeading (KeepHeading's memo below) when found of length 1,
// and one made a unit vector is measured for it: most are of length 1. A shot that flies on
// straight then keeps to FlyShot from the next frame, instead of handing the frame on to be
// measured there.
void SetTurnedHeading(EffectRec& e, const D3DVECTOR& turned) {
  const Single length = fast::VecLength(turned);
  if (length == 1.0f) {
    e.Direction = turned;
    e.UnitHeading = turned;
    return;
  }
  const D3DVECTOR unit = fast::UnitOfLength(turned, length);
  e.Direction = unit;
  if (fast::VecLength(unit) == 1.0f) e.UnitHeading = unit;
}

// fast::VecNormalize of a projectile's own heading, which mostly is the one it had last frame. A
// heading found of length exactly 1 is kept in UnitHeading; the same bits again have the same
// length, so VecNormalize would return them as they are. The zero vector the memo starts from is
// no heading of length 1, but VecNormalize returns it as it is too.
void KeepHeading(EffectRec& e) {
  if (std::memcmp(&e.Direction, &e.UnitHeading, sizeof e.Direction) == 0) return;
  const Single length = fast::VecLength(e.Direction);
  if (length == 1.0f) {
    e.UnitHeading = e.Direction;
  } else {
    e.Direction = fast::UnitOfLength(e.Direction, length);
  }
}

// The records of a walk whose four lines the next walk reads, by index in ascending order: those
// it stopped at to update in full (projectiles, area effects, beams) and those whose age rule
// ended them, which the next walk removes (the removal reads the hole's third line and writes all
// four). The walk's look-ahead asks only for the first line of each record, not knowing what it
// is before it arrives. The next walk finds most of the listed records at the same index (a
// removal moves only the last record, a spawn appends), so it asks for their other lines a few
// dozen records ahead. The walk reads the last walk's list and writes its own. A list that is
// out of date costs only memory asked for in vain: it decides nothing, and nothing needs to reset
// it. Each list keeps its room from walk to walk, its size the room and not its entries: the walk
// writes through a pointer of its own into room made sure of beforehand (see UpdateEffects), so
// that a stop costs a store and an ended record no call. A written list ends with kNoMoreStops
// after its entries, an index beyond any walk's reach, so that its reader need not test for the
// end.
std::vector<int32_t> lastWalkStops, walkStops;
constexpr int32_t kNoMoreStops = INT32_MAX;
// The list of a walk never made, ended.
constexpr int32_t kNoStops[1] = {kNoMoreStops};

// Room in walkStops for `need` more entries after those up to `out`; returns out in the new room.
[[gnu::noinline]] int32_t* GrowWalkStops(int32_t* out, size_t need) {
  const size_t used = static_cast<size_t>(out - walkStops.data());
  walkStops.resize(std::max(used + need, 2 * walkStops.size()));
  return walkStops.data() + used;
}

// The last three lines of the record at address p; a prefetch never faults, so an address past
// the list's end is not tested for.
[[gnu::always_inline]] inline void AskForRecordTail(uintptr_t p) {
  PrefetchLine(reinterpret_cast<const void*>(p + 64), LineUse::Write);
  PrefetchLine(reinterpret_cast<const void*>(p + 128), LineUse::Write);
  PrefetchLine(reinterpret_cast<const void*>(p + 192), LineUse::Write);
}

// Where the walk lists the records it stops at and those whose age rule ended them: the list's
// next entry, and the list's records, whose index an entry is.
struct StopOut {
  int32_t*& Next;
  const EffectRec* Records;
};

// AgeEffect for the walk's runs. Age and AgeRate lie side by side in the record and are widened
// together; the pair times (1, ms) is (Age, AgeRate x ms), a double times 1 being itself, and the
// two summed are AgeEffect's sum. scale is (1, ms). Elsewhere than with GCC and SSE2, AgeEffect
// itself.
static_assert(offsetof(EffectRec, AgeRate) == offsetof(EffectRec, Age) + sizeof(Single));
#if defined(__GNUC__) && defined(__SSE2__)
using AgeScale = __m128d;
AgeScale MakeAgeScale(double ms) { return _mm_set_pd(ms, 1.0); }

// The two Singles at byte Offset of the record, widened to doubles by one instruction that loads
// them too: the compiler's form loads them into a register first.
template <size_t Offset>
[[gnu::always_inline]] inline __m128d WidenPairAt(const EffectRec& e) {
  static_assert(Offset + 2 * sizeof(Single) <= sizeof(EffectRec));
  __m128d pair;
  asm("cvtps2pd %c2(%1), %0" : "=x"(pair) : "r"(&e), "i"(Offset), "m"(e));
  return pair;
}

// With an out, for an active animation or particle, a record its age rule ends is listed for the
// next walk.
[[gnu::always_inline]] inline void AgeInWalk(EffectRec& e, AgeScale scale, Single one, const StopOut* out = nullptr) {
  const __m128d wide = _mm_mul_pd(WidenPairAt<offsetof(EffectRec, Age)>(e), scale);
  e.Age = static_cast<Single>(fast::SumOfLanes(fast::DoublePair(wide)));
  if (e.Age < one) return;
  FinishAgeCycle(e, one);
  if (out != nullptr && e.Active == kFalse) *out->Next++ = static_cast<int32_t>(&e - out->Records);
}
#else
using AgeScale = double;
AgeScale MakeAgeScale(double ms) { return ms; }
inline void AgeInWalk(EffectRec& e, AgeScale ms, Single one, const StopOut* out = nullptr) {
  AgeEffect(e, ms, one);
  if (out != nullptr && e.Active == kFalse) *out->Next++ = static_cast<int32_t>(&e - out->Records);
}
#endif

// AgeInWalk for an active animation or particle, listing it if it ends.
[[gnu::always_inline]] inline void AgeInRun(EffectRec& e, AgeScale scale, Single one, const StopOut& out) {
  AgeInWalk(e, scale, one, &out);
}

// Velocity += Drift x ms, then Position += Velocity x ms, in the owner's frame; written out
// because it runs for every particle every frame. Each lane does its component's own operations
// in double, rounded to Single once when stored.
#if defined(__GNUC__) && defined(__SSE2__)
// The three components go as two pairs, (x, y) and (y, z): y is worked out twice, the same sums
// on the same numbers, and stored twice with the same bits, which spares the shuffles and the
// scalar conversions z would take on its own. ms is the frame's length in both lanes.
using ParticleScale = __m128d;
ParticleScale MakeParticleScale(Single ms) { return _mm_set1_pd(double(ms)); }

[[gnu::always_inline]] inline void MoveParticle(EffectRec& e, ParticleScale ms) {
  static_assert(offsetof(EffectRec, Velocity) == offsetof(EffectRec, Position) + sizeof(D3DVECTOR) &&
                offsetof(EffectRec, Drift) == offsetof(EffectRec, Velocity) + sizeof(D3DVECTOR));
  constexpr size_t kPosition = offsetof(EffectRec, Position), kVelocity = offsetof(EffectRec, Velocity),
                   kDrift = offsetof(EffectRec, Drift), kY = sizeof(Single);
  const __m128 vxy = _mm_cvtpd_ps(
      _mm_add_pd(WidenPairAt<kVelocity>(e), _mm_mul_pd(WidenPairAt<kDrift>(e), ms)));
  const __m128 vyz = _mm_cvtpd_ps(
      _mm_add_pd(WidenPairAt<kVelocity + kY>(e), _mm_mul_pd(WidenPairAt<kDrift + kY>(e), ms)));
  _mm_storel_pi(reinterpret_cast<__m64*>(&e.Velocity.x), vxy);
  _mm_storel_pi(reinterpret_cast<__m64*>(&e.Velocity.y), vyz);
  const __m128d pxy = _mm_add_pd(WidenPairAt<kPosition>(e), _mm_mul_pd(_mm_cvtps_pd(vxy), ms));
  const __m128d pyz = _mm_add_pd(WidenPairAt<kPosition + kY>(e), _mm_mul_pd(_mm_cvtps_pd(vyz), ms));
  _mm_storel_pi(reinterpret_cast<__m64*>(&e.Position.x), _mm_cvtpd_ps(pxy));
  _mm_storel_pi(reinterpret_cast<__m64*>(&e.Position.y), _mm_cvtpd_ps(pyz));
}
#else
using ParticleScale = Single;
ParticleScale MakeParticleScale(Single ms) { return ms; }

void MoveParticle(EffectRec& e, Single ms) {
  D3DVECTOR& v = e.Velocity;
  D3DVECTOR& p = e.Position;
  const double wide = ms;
  const fast::DoublePair msPair = {wide, wide};
  const fast::SinglePair vxy =
      __builtin_convertvector(fast::WidePair(&v.x) + fast::WidePair(&e.Drift.x) * msPair, fast::SinglePair);
  v.z = static_cast<Single>(v.z + double(e.Drift.z) * ms);
  std::memcpy(&v.x, &vxy, sizeof vxy);
  const fast::SinglePair pxy =
      __builtin_convertvector(fast::WidePair(&p.x) + fast::WidePair(&v.x) * msPair, fast::SinglePair);
  p.z = static_cast<Single>(p.z + double(v.z) * ms);
  std::memcpy(&p.x, &pxy, sizeof pxy);
}
#endif


// The four lines of a record.
[[gnu::always_inline]] inline void AskForRecord(const EffectRec* r) {
  PrefetchLine(r, LineUse::Write);
  AskForRecordTail(reinterpret_cast<uintptr_t>(r));
}

}  // namespace

// fast::VecScale is VecScale in line, the same bits.
D3DVECTOR ShieldRadii(Integer kind, Integer index) {
  return fast::VecScale(ShapeModel(kind, index).ShieldExtents, 1.23f);
}

D3DVECTOR HullRadii(Integer kind, Integer index) { return fast::VecScale(ShapeModel(kind, index).HullExtents, 1.35f); }

void UpdateEffects() {
  OpenBattleIndexes();
  // The frame's length and the station's model and frame do not change during the walk; read
  // once, they are the same values.
  const double ms = FrameMs;
  const ParticleScale particleMs = MakeParticleScale(static_cast<Single>(ms));
  const StationShape station = CurrentStationShape();
  // The records are reached directly, through a pointer rather than a 16-bit counter (a full list
  // of 32767 records would overflow one). Animations and particles call nothing, so a run of
  // them, most of the list in a big battle, goes with the list's place and size read once; every
  // call that can grow or shrink the list (a removal, a spawn) is followed by reading both again
  // and finding the record's index in the new place.
  std::vector<EffectRec>& records = ActiveEffects.items;
  EffectRec* data = records.data();
  EffectRec* end = data + records.size();
  EffectRec* at = records.size() > 1 ? data + 1 : end;
  const auto reread = [&](size_t index) {
    data = records.data();
    end = data + records.size();
    at = data + index;
  };
  // 1, the length of an age cycle, hidden from the compiler so that it stays in a register
  // through the run instead of being loaded again for every record. Elsewhere than on x86 it is
  // a plain constant: the hint names an x86 register class.
  Single one = 1;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  asm("" : "+x"(one));
#endif
  const AgeScale ageScale = MakeAgeScale(ms);
  // The walk lists at most one entry for each record it reaches, so the room left for entries
  // never falls below the records left to walk (and the end mark), once it is so: a record walked
  // takes at most the entry it frees, and a removal takes none. Only a spawn adds records to walk:
  // after every call that can spawn, the list's length is held against the most records the room
  // was made for.
  int32_t* stopNext = walkStops.data();
  size_t stopRecordsLimit = 0;  // the list's length up to which the room suffices
  const auto makeStopRoom = [&]() {
    const size_t need = static_cast<size_t>(end - at) + 1;
    if (walkStops.size() - static_cast<size_t>(stopNext - walkStops.data()) < need)
      stopNext = GrowWalkStops(stopNext, need);
    stopRecordsLimit = static_cast<size_t>(at - data) + walkStops.size() -
                       static_cast<size_t>(stopNext - walkStops.data()) - 1;
  };
  makeStopRoom();
  const auto keepStopRoom = [&]() {
    if (records.size() > stopRecordsLimit) [[unlikely]] makeStopRoom();
  };
  const int32_t* stopHint = lastWalkStops.empty() ? kNoStops : lastWalkStops.data();
  while (at < end) {
    const StopOut stops{stopNext, data};
    // The listed records up to as far ahead as the look-ahead below have their other lines asked
    // for.
    {
      const size_t horizon = static_cast<size_t>(at - data) + kWalkPrefetch;
      for (; static_cast<size_t>(*stopHint) <= horizon; ++stopHint)
        AskForRecordTail(reinterpret_cast<uintptr_t>(data) + static_cast<size_t>(*stopHint) * sizeof(EffectRec));
    }
    // The run stops at the list's last record whatever it is, so that it need not test for the
    // end at every record: the record's Kind is set to one no record has for the run, and put
    // back before anything else looks at it.
    EffectRec& stop = end[-1];
    const Integer stopKind = stop.Kind;
    stop.Kind = kRunStop;
    for (;; ++at) {
      // The walk waits on memory more than it computes: the one cache line it reads of an
      // animation or particle is asked for some records ahead. A prefetch never faults, so near
      // the end it asks for memory past the list rather than testing for it; the address is
      // formed as a number.
      const uintptr_t ahead = reinterpret_cast<uintptr_t>(at) + kWalkPrefetch * sizeof(EffectRec);
      PrefetchLine(reinterpret_cast<const void*>(ahead), LineUse::Write);
      EffectRec& e = *at;
      // Most records of a big battle are animations marked active with kTrue: one load and one
      // comparison of Kind and Active together find them.
      uint32_t head;
      std::memcpy(&head, &e, sizeof head);
      if (head == kActiveAnimationHead) {
        AgeInRun(e, ageScale, one, stops);
        continue;
      }
      if (!IsTrue(e.Active)) break;
      if (e.Kind == EffectAnimation) {
        AgeInRun(e, ageScale, one, stops);
      } else if (e.Kind == EffectParticle) {
        AgeInRun(e, ageScale, one, stops);
        MoveParticle(e, particleMs);
      } else {
        break;
      }
    }
    stop.Kind = stopKind;
    // A record the run stopped at: one to remove, one whose update calls out, or the last.
    const size_t i = static_cast<size_t>(at - data);
    const Integer index = static_cast<Integer>(i);
    EffectRec& e = *at;
    if (!IsTrue(e.Active)) {
      // The last record moves into the hole and is examined next. The next removal moves the new
      // last record, whose lines are asked for now, a few dozen records ahead of their use.
      RemoveEffect(index);
      reread(i);
      AskForRecord(end - 1);
      continue;
    }
    // Projectiles, most of the records a run stops at, are found by one comparison before the
    // table of the other kinds.
    if (e.Kind == EffectProjectile) [[likely]] {
      *stopNext++ = static_cast<int32_t>(i);
      AgeInWalk(e, ageScale, one);
      FlyProjectile(index, e, station);
      reread(i);
      keepStopRoom();
      ++at;
      continue;
    }
    switch (e.Kind) {
      case EffectAnimation:  // the last record, where every run stops
        AgeInRun(e, ageScale, one, stops);
        break;
      case EffectParticle:
        AgeInRun(e, ageScale, one, stops);
        MoveParticle(e, particleMs);
        break;
      case EffectArea:
        *stopNext++ = static_cast<int32_t>(i);
        UpdateAreaEffect(index);
        reread(i);
        keepStopRoom();
        break;
      case EffectBeam:
        *stopNext++ = static_cast<int32_t>(i);
        UpdateBeam(index);
        AgeEffect(ActiveEffects[index], ms);
        reread(i);
        keepStopRoom();
        break;
      default:
        break;
    }
    ++at;
  }
  *stopNext = kNoMoreStops;
  std::swap(lastWalkStops, walkStops);
  CloseBattleIndexes();
}

void UpdateProjectile(Integer index) {
  FlyProjectile<AppendInRoom>(index, ActiveEffects[index], CurrentStationShape());
}

namespace {

// Step 1 of FlyProjectile: a projectile out of range. Missiles, torpedoes and blast weapons go
// off, the rest just vanish. Out of line, like the other steps few projectiles take in a frame,
// so that the flight most take keeps its registers.
[[gnu::noinline]] void ExpireProjectile(EffectRec& e) {
  e.Active = kFalse;
  if (e.Weapon.Radius > 0 || e.Weapon.Type < WeaponEnergyBolt) {
    Weapon blast = e.Weapon;
    blast.Range = blast.Radius;
    const D3DVECTOR at = e.Position;
    const Integer hue = e.Hue;
    const Integer side = e.OwnerKind;
    Detonate(at, hue, blast, side);
  }
}

// Step 2: a drone's phases: launch (below 0, rising), attack (0), turn-away (above 0, falling).
[[gnu::noinline]] void RunDronePhases(EffectRec& e, double ms) {
  Weapon& w = e.Weapon;
  if (w.UpdateTimer > 0) {
    w.UpdateTimer = static_cast<Single>(w.UpdateTimer - ms);
    if (w.UpdateTimer <= 0) {
      w.UpdateTimer = 0;
      e.Strength = 1;
      e.HullPassed = kFalse;
    }
  } else {
    w.UpdateTimer = static_cast<Single>(w.UpdateTimer + ms);
    if (w.UpdateTimer > 0) w.UpdateTimer = 0;
  }
}

// The turn steps of the few turn rates a battle's homing shots turn at, kept by their bits: a
// step depends on its degrees alone, and turning by it is TurnTowards' turn by the degrees to the
// bit. Nothing to reset: a slot holds what MakeTurnStep gives for its bits whenever it is made.
fast::TurnStepMemo shotTurnSteps;

// Step 3's turn for a projectile not flying straight at its aim point: TurnTowards(e.Direction,
// toward, turn) past its first answer, d (below 1) being the dot product it starts from, with the
// turn's step kept.
[[gnu::noinline]] D3DVECTOR TurnProjectile(const EffectRec& e, const D3DVECTOR& toward, Single d, double ms) {
  const Weapon& w = e.Weapon;
  const Single turn = static_cast<Single>(double(w.Arc) * (2500.0 + w.UpdateTimer) / 2500.0 * ms);
  return fast::TurnTowardsKeptFrom(shotTurnSteps, e.Direction, toward, d, turn);
}

// Whether SnapToGrid gives cell for the coordinate v (FastPaths.ProjectileCells), shown without
// working the cell out: cell is a whole number of at most 1000 cells and v lies within 2.49 of its
// centre 5 cell (5 cell is exact in Single, and the Single difference is off by at most 2.5e-4).
// SnapToGrid shifts v by 2.5 away from zero and truncates it times the Single fifth, which
// exceeds 1/5 by under 1.5e-8 of itself; such a v's product then lies strictly between cell and
// the next whole number away from zero (within (-1, 1) for cell 0, which truncates to a zero of
// either sign, equal to cell), far beyond the rounding of SnapToGrid's double sums. NaN and
// infinities fail the test.
//
// Every shot in flight asks it for x and z each frame, so the two are tested at once, one per
// lane: |cell| <= 1000, cell truncated to a 32-bit whole number and back equal to cell, and
// |v - 5.0f cell| < 2.49f, each in single precision as the scalar forms would take it. A cell
// too large for the truncation fails on its size whatever the truncation gives.
#if defined(__SSE2__)
struct alignas(16) CellLanes {
  uint32_t Magnitude[4];
  float Largest[4], Width[4], Margin[4];
};
// The two lanes used; the others are never looked at.
constexpr CellLanes kCellLanes{{0x7fffffffu, 0x7fffffffu, 0, 0},
                               {1000.0f, 1000.0f, 0, 0},
                               {5.0f, 5.0f, 0, 0},
                               {2.49f, 2.49f, 0, 0}};

bool WellInsideCells(const D3DVECTOR& at, const D3DVECTOR& cell) {
  const __m128 c = _mm_setr_ps(cell.x, cell.z, 0, 0);
  const __m128 v = _mm_setr_ps(at.x, at.z, 0, 0);
  const __m128 magnitude = _mm_load_ps(reinterpret_cast<const float*>(kCellLanes.Magnitude));
  const __m128 small = _mm_cmple_ps(_mm_and_ps(c, magnitude), _mm_load_ps(kCellLanes.Largest));
  const __m128 whole = _mm_cmpeq_ps(_mm_cvtepi32_ps(_mm_cvttps_epi32(c)), c);
  const __m128 off = _mm_and_ps(_mm_sub_ps(v, _mm_mul_ps(_mm_load_ps(kCellLanes.Width), c)), magnitude);
  const __m128 near = _mm_cmplt_ps(off, _mm_load_ps(kCellLanes.Margin));
  return (_mm_movemask_ps(_mm_and_ps(_mm_and_ps(small, whole), near)) & 3) == 3;
}
#else
// The scalar forms of the lanes' tests; the size test comes first, so that only a cell the
// truncation can hold is truncated.
bool WellInsideCell(Single v, Single cell) {
  if (!(std::fabs(cell) <= 1000.0f)) return false;
  if (!(static_cast<Single>(static_cast<int32_t>(cell)) == cell)) return false;
  return std::fabs(v - 5.0f * cell) < 2.49f;
}

bool WellInsideCells(const D3DVECTOR& at, const D3DVECTOR& cell) {
  return WellInsideCell(at.x, cell.x) && WellInsideCell(at.z, cell.z);
}
#endif

// Steps 6 and 7 of FlyProjectile, for a projectile that has moved.
[[gnu::noinline]] void FlyOnFromGrid(Integer i, EffectRec& e, const StationShape& station) {
  // 6. The grid follows; MoveEffectInGrid's own test is made here, as most shots stay in their
  // cell, and most are well inside it.
  if (!(FastPaths.ProjectileCells && WellInsideCells(e.Position, e.GridCell))) {
    const D3DVECTOR newCell = SnapToGrid(e.Position);
    if (!(e.GridCell.x == newCell.x && e.GridCell.z == newCell.z))
      MoveEffectInGrid(i, e.OwnerKind, e.GridCell, e.GridSlot, newCell);
  }
  // 7. Collisions by side. A hit may spawn and so move the records: after one, the record is
  // looked up again. A quick miss spawns nothing.
  const Integer side = e.OwnerKind;
  if (side == ObjectStation) {
    HitShipsInCell(i);
    if (ActiveEffects[i].TargetKind == ObjectEffect) ShootDownInCell(i, side);
  } else if (side == ObjectShip) {
    if (FastPaths.StationShots && MissStationQuickly(i, e, station)) {
      if (e.TargetKind == ObjectEffect) ShootDownInCell(i, side);
      return;
    }
    HitStation(i, station);
    if (ActiveEffects[i].TargetKind == ObjectEffect) ShootDownInCell(i, side);
  }
}

// Steps 4 to 7 of FlyProjectile.
[[gnu::always_inline]] inline void MoveProjectile(Integer i, EffectRec& e, const StationShape& station, double ms) {
  const Weapon& w = e.Weapon;
  // 4. Movement, never less than 0.01 a frame.
  Single step = static_cast<Single>(double(e.Speed) * ms);
  if (step < 0.01f) step = 0.01f;
  e.Velocity = fast::VecScale(e.Direction, step);
  e.Position = fast::VecAdd(e.Position, e.Velocity);
  // 5. Range used: a drone with a target spends half its flight outside the turn-away and none
  // in it; without a target three times its flight.
  double used = step;
  if (w.Type == WeaponDrone) {
    if (e.TargetKind == 0 || e.TargetIndex == 0) used = 3.0 * step;
    else used = w.UpdateTimer <= 0 ? 0.5 * step : 0.0;
  }
  e.Travelled = static_cast<Single>(e.Travelled + used);
  FlyOnFromGrid(i, e, station);
}

// FlyProjectile for a shot FlyShot found turning: an enemy's, not a drone, in range and homing on
// a point of the station, its aim point aim and the unit vector toward it worked out as step 3
// works them out, and d their dot product with the heading, below 1. Step 3's turn, then steps 4
// to 7, as FlyAnyProjectile takes them, without working out the aim again.
[[gnu::noinline]] void TurnShot(Integer i, EffectRec& e, const StationShape& station, const D3DVECTOR& aim,
                                const D3DVECTOR& toward, Single d) {
  const double ms = FrameMs;
  e.AimPoint = aim;
  SetTurnedHeading(e, TurnProjectile(e, toward, d, ms));
  e.AngleAxis = e.Direction;
  MoveProjectile(i, e, station, ms);
}

// FlyProjectile in full: every projectile, or those FlyShot hands on.
[[gnu::noinline]] void FlyAnyProjectile(Integer i, EffectRec& e, const StationShape& station) {
  const double ms = FrameMs;
  // Steps 1 to 6 and the start of step 7 spawn nothing (only going off does, and it returns), so
  // the record the walk found serves them.
  // 1. Out of range.
  if (e.Travelled > e.Weapon.Range) {
    ExpireProjectile(e);
    return;
  }
  Weapon& w = e.Weapon;
  // 2. A drone's phases.
  if (w.Type == WeaponDrone) RunDronePhases(e, ms);
  // 3. Homing; a launching drone's turn rate ramps up from 0 to Arc over 2500 ms. Most enemy
  // missiles home on the station: its frame is read here rather than through ObjectPosition's
  // switch, and a missile already flying straight at its aim point skips TurnTowards' call
  // (TurnTowards returns dir itself at a dot product of 1 or more).
  if (w.Seek && e.TargetKind > 0 && w.UpdateTimer <= 0) {
    e.AimPoint = e.TargetKind == ObjectStation && e.TargetIndex >= 1
                     ? StationTransform(e.TargetPoint, station)
                     : ObjectPosition(e.TargetPoint, e.TargetKind, e.TargetIndex, 0);
    Single length;
    const D3DVECTOR toward = fast::VecNormalize(fast::VecSubtract(e.AimPoint, e.Position), length);
    const Single d = fast::VecDot(e.Direction, toward);
    if (!(d >= 1)) SetTurnedHeading(e, TurnProjectile(e, toward, d, ms));
    else KeepHeading(e);
    e.AngleAxis = e.Direction;
  }
  MoveProjectile(i, e, station, ms);
}

// An enemy shot that HitStation must take from the start, then its attack on the shots of its
// cell.
[[gnu::noinline]] void StrikeStation(Integer i, const StationShape& station) {
  HitStation(i, station);
  if (ActiveEffects[i].TargetKind == ObjectEffect) ShootDownInCell(i, ObjectShip);
}

// A station threat appended by growing the list, then the shot's attack on the shots of its cell.
[[gnu::noinline]] void GrowStationThreats(Integer i, Single distance) {
  AppendStationThreat(StationThreat(i, distance));
  if (ActiveEffects[i].TargetKind == ObjectEffect) ShootDownInCell(i, ObjectShip);
}

fast::SinglePair SinglesAt(const Single* f) {
  fast::SinglePair p;
  std::memcpy(&p, f, sizeof p);
  return p;
}

fast::DoublePair Wide(fast::SinglePair p) { return __builtin_convertvector(p, fast::DoublePair); }

fast::SinglePair Narrow(fast::DoublePair p) { return __builtin_convertvector(p, fast::SinglePair); }

// FlyProjectile for the shots most of a late battle's are (FastPaths.ShotFlights): an enemy's,
// not a drone, in range, and not homing, or homing on a point of the station and flying straight
// at it on a heading kept as a unit. Their flight is FlyProjectile's, step by step, with x and y
// of each vector side by side, each lane doing its component's own operations; until it hands on
// to a step that may call out, it calls nothing, and so it sits in line in the walk. A Single sum,
// difference or product formed in double and rounded once is the Single operation itself (double
// has more than twice Single's precision), so those are formed in Single lanes. Any other shot
// goes to FlyAnyProjectile before anything is written, and one found turning to TurnShot with the
// aim it has worked out.
template <ThreatAppend Append>
[[gnu::always_inline]] inline void FlyShot(Integer i, EffectRec& e, const StationShape& station) {
  const Weapon& w = e.Weapon;
  if (e.OwnerKind != ObjectShip || w.Type == WeaponDrone || e.Travelled > w.Range)
    return FlyAnyProjectile(i, e, station);
  const double ms = FrameMs;
  const bool homing = w.Seek && e.TargetKind > 0 && w.UpdateTimer <= 0;
  fast::SinglePair aimXY = {0, 0};
  Single aimZ = 0;
  if (homing) {
    if (!(e.TargetKind == ObjectStation && e.TargetIndex >= 1)) return FlyAnyProjectile(i, e, station);
    // 3. StationTransform, its x and y left side by side. Worked out afresh: a point kept from
    // the last walk would cost a cache line of its own for every homing shot, which the walk
    // waits on longer than the sums take.
    const double x = e.TargetPoint.x, y = e.TargetPoint.y, z = e.TargetPoint.z;
    aimXY = Narrow(x * station.FrameXY[0] + y * station.FrameXY[1] + z * station.FrameXY[2] + station.FrameXY[3]);
    aimZ = static_cast<Single>(x * station.FrameZ[0] + y * station.FrameZ[1] + z * station.FrameZ[2] +
                               station.FrameZ[3]);
    // toward = VecNormalize(AimPoint - Position), then its dot product with the heading.
    const fast::SinglePair offXY = aimXY - SinglesAt(&e.Position.x);
    const Single offZ = aimZ - e.Position.z;
    const fast::DoublePair wideXY = Wide(offXY);
    const double wideZ = offZ;
    const fast::DoublePair squares = wideXY * wideXY;
    const Single length = static_cast<Single>(std::sqrt(fast::SumOfLanes(squares) + wideZ * wideZ));
    fast::DoublePair towardXY = {0, 0};
    double towardZ = 0;
    if (length > 1e-10f) {
      const double inverse = 1.0 / length;
      towardXY = fast::RoundedPair(wideXY * inverse);
      towardZ = static_cast<Single>(wideZ * inverse);
    }
    const fast::DoublePair products = fast::DoublePair(WidenPairAt<offsetof(EffectRec, Direction)>(e)) * towardXY;
    const Single dot = static_cast<Single>(fast::SumOfLanes(products) + double(e.Direction.z) * towardZ);
    // A turn goes on from the aim and the unit vector toward it; a heading not yet found a unit
    // (KeepHeading's memo) takes the full flight.
    if (!(dot >= 1)) {
      const D3DVECTOR aim{aimXY[0], aimXY[1], aimZ};
      const D3DVECTOR toward{static_cast<Single>(towardXY[0]), static_cast<Single>(towardXY[1]),
                             static_cast<Single>(towardZ)};
      return TurnShot(i, e, station, aim, toward, dot);
    }
    if (std::memcmp(&e.Direction, &e.UnitHeading, sizeof e.Direction) != 0) return FlyAnyProjectile(i, e, station);
    std::memcpy(&e.AimPoint.x, &aimXY, sizeof aimXY);
    e.AimPoint.z = aimZ;
    e.AngleAxis = e.Direction;
  }
  // 4. Movement, never less than 0.01 a frame.
  Single step = static_cast<Single>(double(e.Speed) * ms);
  if (step < 0.01f) step = 0.01f;
  const fast::SinglePair velocityXY = SinglesAt(&e.Direction.x) * step;
  const Single velocityZ = e.Direction.z * step;
  const fast::SinglePair positionXY = SinglesAt(&e.Position.x) + velocityXY;
  const Single positionZ = e.Position.z + velocityZ;
  std::memcpy(&e.Velocity.x, &velocityXY, sizeof velocityXY);
  e.Velocity.z = velocityZ;
  std::memcpy(&e.Position.x, &positionXY, sizeof positionXY);
  e.Position.z = positionZ;
  // 5. Range used.
  e.Travelled = static_cast<Single>(e.Travelled + double(step));
  // 6. The grid: a shot well inside its cell keeps it.
  if (!(FastPaths.ProjectileCells && WellInsideCells(e.Position, e.GridCell))) return FlyOnFromGrid(i, e, station);
  // 7. MissStationQuickly in line, or HitStation.
  if (!FastPaths.StationShots) return StrikeStation(i, station);
  const SphereBounds* bounds = BoundsMetFirst(e, station);
  if (bounds == nullptr) return StrikeStation(i, station);
  const D3DVECTOR& centre = Mission.Station.Position;
  const fast::DoublePair apartXY = Wide(SinglesAt(&centre.x) - positionXY);
  const double apartZ = centre.z - positionZ;
  const fast::DoublePair apart = apartXY * apartXY;
  const Single distance = static_cast<Single>(std::sqrt(fast::SumOfLanes(apart) + apartZ * apartZ));
  if (bounds->Inner >= distance || !(bounds->Outer < distance)) return StrikeStation(i, station);
  // RegisterStationThreat, the entry written in place.
  if (IsThreatType(w.Type) && !(distance > Mission.Station.PointDefenceRange)) {
    std::vector<TargetCandidate>& threats = Mission.Station.IncomingThreats.items;
    if (threats.size() == threats.capacity()) [[unlikely]]
      return GrowStationThreats(i, distance);
    Append(threats, i, distance);
  }
  if (e.TargetKind == ObjectEffect) return ShootDownInCell(i, ObjectShip);
}

template <ThreatAppend Append>
[[gnu::always_inline]] inline void FlyProjectile(Integer index, EffectRec& e, const StationShape& station) {
  if (FastPaths.ShotFlights) return FlyShot<Append>(index, e, station);
  FlyAnyProjectile(index, e, station);
}

}  // namespace
