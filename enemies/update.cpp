// The enemy fleet's step of the simulation: every live ship runs its status timers, shield, AI,
// grid registration, hangar bays and weapons; a dying ship runs its destruction sequence; a
// finished one leaves its wreckage on a mission screen and is removed. Then the massing counts.
//
// The walk goes by index and reads the list's end on every pass: a hangar launch appends ships
// (updated in the same pass), a removal moves the last ship into the hole (updated at that index
// next). No reference into EnemyShips is held across a call that may spawn or remove.
#include <algorithm>
#include <vector>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies_internal.h"
#include "engine/models.h"
#include "screens/screens.h"

namespace {

constexpr Single kStatusDecay = 0.002f;     // per ms, all three timers
constexpr double kShieldRegen = 0.00002;    // share of ShieldMax per ms
constexpr Integer kFinished = 50;           // DeathStep of a ship to remove

// The cache lines of a ShipWeapon the turret update reads (enemies.h lays the record out).
constexpr size_t kTurretLines[6] = {0, 1, 3, 6, 7, 8};

// Each ship's weapons lie in a block of memory of their own, where the processor cannot guess the
// next one, and a big battle's turrets do not stay in its caches from one frame to the next (the
// drawing comes between): the next ship's turrets are asked for while this ship flies and shoots.
// A prefetch changes no result.
void PrefetchTurrets(const EnemyShip& s) {
  const std::vector<ShipWeapon>& weapons = s.Weapons.items;
  if (weapons.size() < 2) return;
  const char* t = reinterpret_cast<const char*>(weapons.data() + 1);
  const char* end = reinterpret_cast<const char*>(weapons.data() + weapons.size());
  for (; t != end; t += sizeof(ShipWeapon)) {
    PrefetchLine(t + kTurretLines[0] * 64);
    PrefetchLine(t + kTurretLines[1] * 64);
    PrefetchLine(t + kTurretLines[2] * 64);
    PrefetchLine(t + kTurretLines[3] * 64);
    PrefetchLine(t + kTurretLines[4] * 64);
    PrefetchLine(t + kTurretLines[5] * 64);
  }
}

// The ship records lie one after the other, yet the processor's own guesses fall behind a walk
// that reads most lines of each: the ship after next is asked for whole. Written out, the fifteen
// lines from its start and the one its last byte lies in (a record is not aligned to a line): a
// loop cost more than the prefetches themselves.
void PrefetchShip(const EnemyShip& s) {
  static_assert(sizeof(EnemyShip) > 14 * 64 && sizeof(EnemyShip) <= 15 * 64);
  const char* p = reinterpret_cast<const char*>(&s);
  PrefetchLine(p);
  PrefetchLine(p + 1 * 64);
  PrefetchLine(p + 2 * 64);
  PrefetchLine(p + 3 * 64);
  PrefetchLine(p + 4 * 64);
  PrefetchLine(p + 5 * 64);
  PrefetchLine(p + 6 * 64);
  PrefetchLine(p + 7 * 64);
  PrefetchLine(p + 8 * 64);
  PrefetchLine(p + 9 * 64);
  PrefetchLine(p + 10 * 64);
  PrefetchLine(p + 11 * 64);
  PrefetchLine(p + 12 * 64);
  PrefetchLine(p + 13 * 64);
  PrefetchLine(p + 14 * 64);
  PrefetchLine(p + sizeof(EnemyShip) - 1);
}

// Launch offsets in units of the craft spacing, by flight size 1 .. 4 and craft 1 .. 4; -z points
// at the station once SpawnEnemy turns them into the bearing.
constexpr Single kFlightOffsets[5][5][3] = {
    {},
    {{}, {0, 0, 0}},
    {{}, {1, 0, 0}, {-1, 0, 0}},
    {{}, {0, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
    {{}, {1, 0, -1}, {-1, 0, -1}, {1.5f, 0, 1}, {-1.5f, 0, 1}},
};

D3DVECTOR FlightOffset(Integer flight, Integer craft, Single spacing) {
  if (flight < 1 || flight > 4 || craft < 1 || craft > 4) return D3DVECTOR{};  // larger flights bunch up
  const Single* o = kFlightOffsets[flight][craft];
  return D3DVECTOR{o[0] * spacing, o[1] * spacing, o[2] * spacing};
}

}  // namespace

namespace {

// decay: FrameMs x kStatusDecay, the frame's fall of every timer.
void DecayTimer(Single& timer, double decay) {
  if (timer > 0) {
    timer = static_cast<Single>(double(timer) - decay);
    if (timer < 0) timer = 0;
  }
}

double StatusDecay() { return FrameMs * kStatusDecay; }

// In line in the fleet's walk. Most ships run none of the three timers: one test for all three.
// The walk works out the frame's decay once (a late battle's ships mostly run two timers).
inline void DecayStatus(EnemyShip& s, double decay) {
  ShipInfo& info = s.Info;
  if (!(info.EmpTimer > 0 || info.IonTimer > 0 || info.GravityTimer > 0)) return;
  DecayTimer(info.EmpTimer, decay);
  DecayTimer(info.IonTimer, decay);
  DecayTimer(info.GravityTimer, decay);
}

inline void RegenShield(EnemyShip& s) {
  if (s.Shield <= 0 || s.ShieldMax <= 0) {
    s.Shield = 0;
    s.ShieldFraction = 0;
    return;
  }
  // A full shield stays full: over a frame of positive length the gain is never negative nor NaN,
  // so the sum rounds to ShieldMax or above and is cut back to it. Most shields are full.
  if (!(s.Shield == s.ShieldMax && FrameMs > 0)) {
    s.Shield = static_cast<Single>(double(s.Shield) + double(s.ShieldMax) * FrameMs * kShieldRegen);
    if (s.Shield > s.ShieldMax) s.Shield = s.ShieldMax;
  }
  s.ShieldFraction = s.Shield / s.ShieldMax;
}

}  // namespace

void DecayShipStatus(Integer ship) { DecayStatus(EnemyShips[ship], StatusDecay()); }

void DecayShipStatus(EnemyShip& s) { DecayStatus(s, StatusDecay()); }

void RegenShipShield(Integer ship) { RegenShield(EnemyShips[ship]); }

void RegenShipShield(EnemyShip& s) { RegenShield(s); }

void UpdateHangarBay(Integer ship, Integer bay) {
  {
    const HangarBay& b = EnemyShips[ship].HangarBays[bay];
    // A negative count from a design file would otherwise launch for ever.
    if (!IsTrue(Mission.Station.Exists) || b.Remaining <= 0 || b.CraftDesign == 0) return;
  }
  HangarBay& b = EnemyShips[ship].HangarBays[bay];
  b.Timer = static_cast<Single>(double(b.Timer) - FrameMs);
  if (b.Timer > 0) return;
  b.Timer = b.Interval;
  const Integer craft = b.CraftDesign;
  const Integer flight = b.Flight;
  const EnemyDesign* design = EnemyDesigns.Valid(craft) ? &EnemyDesigns[craft] : nullptr;
  const Single spacing = design == nullptr ? 0.0f : 2 * GeometryModel(design->Model).ScaleZ;
  const Integer craftWave = design == nullptr ? Integer{0} : design->Wave;
  const D3DVECTOR launch = ObjectPosition(D3DVECTOR{0, -spacing, 0}, ObjectShip, ship, 0);
  // Every launch appends to EnemyShips: the bay is looked up afresh each time.
  for (Integer k = 1; EnemyShips[ship].HangarBays[bay].Remaining > 0 && k <= flight; ++k) {
    --EnemyShips[ship].HangarBays[bay].Remaining;
    const Integer wave = ClampToInteger(Long{EnemyShips[ship].Info.Level} + craftWave - 1);
    SpawnEnemy(launch, FlightOffset(flight, k, spacing), craft, wave, 0, ArrivalCarrier);
  }
}

// The massing count on demand reads of a ship only what its own step of the walk leaves, and no
// later step changes another ship's record nor moves one the walk has passed (a removal moves the
// last ship, not yet updated, into the hole; a launch appends): each ship is taken as its step
// ends, in index order as the count after the walk takes them, without another pass over the
// fleet. Nothing in the walk reads a count or the EMP counters.
void UpdateEnemies() {
  OpenShipIndex();
  OpenWaypointWalk();  // a ship's waypoint changes only in its own turn of the walk
  HoldStationForFleet();  // nothing in the walk moves the station or changes its hull
  HoldStationFrameForFleet();
  const bool owing = FastPaths.Massing && FastPaths.MassingOnDemand;
  if (owing) {
    Mission.Station.ShieldsInEmpRange = 0;
    Mission.Station.TargetsInEmpRange = 0;
    BeginFleetMassing();
  }
  const double decay = StatusDecay();  // nothing in the walk changes FrameMs
  Long i = 1;
  for (;;) {
    // The list's end, read once a pass: nothing before the ship's own steps resizes the list.
    const Long upper = EnemyShips.Upper();
    if (i > upper) break;
    const Integer ship = static_cast<Integer>(i);
    EnemyShip& s = EnemyShips.items[static_cast<size_t>(i)];
    if (i < upper) {
      // The next ship's turrets, and its held frame when it will stand still (its record was asked
      // for a ship ago): both lie in blocks of their own that the drawing between frames evicts.
      const EnemyShip& next = EnemyShips.items[static_cast<size_t>(i) + 1];
      PrefetchTurrets(next);
      if (StandsStill(next.AIState)) PrefetchHeldFrame(static_cast<Integer>(i + 1));
    }
    if (i + 1 < upper) PrefetchShip(EnemyShips.items[static_cast<size_t>(i) + 2]);
    if (IsTrue(s.Info.Alive)) {
      // Up to the hangar bays nothing resizes EnemyShips: the record is looked up once for them.
      DecayStatus(s, decay);
      RegenShield(s);
      UpdateShipAI(s, ship);
      RegisterShipInGrid(s, ship);
      // Most ships have no bays: s still stands until the first launch.
      const bool bays = !s.HangarBays.Empty();
      if (bays)
        for (Long b = 1; b <= EnemyShips[i].HangarBays.Upper(); ++b) UpdateHangarBay(ship, static_cast<Integer>(b));
      // A launch may have moved the list: the record is looked up again. Without bays s stands.
      EnemyShip& current = bays ? EnemyShips[i] : s;
      UpdateShipWeapons(current, ship);
      // A list holding element 0 alone is empty already, its element 0 the one the last Clear
      // reset (nothing writes element 0): Clear would bring the list's own block into the cache
      // only to write the same element over it. Most ships have no threats near.
      if (current.Candidates.items.size() != 1) current.Candidates.Clear();
      if (owing) OweShipMassing(current, ship);
      ++i;
    } else if (s.DeathStep == kFinished) {
      if (Screen == 6) {
        const D3DVECTOR where = s.Position;
        const Single size = std::min(2 * GeometryModel(s.Info.Model).ScaleZ, 1.0f);
        SpawnWreckage(where, s.Info.Value, size);
      }
      RemoveEnemy(ship);  // the last ship now stands at i and is updated next
    } else {
      UpdateDestructionSequence(ship, ObjectShip);
      if (owing) OweShipMassing(EnemyShips[i], ship);
      ++i;
    }
  }
  CloseWaypointWalk();
  ReleaseStationForFleet();
  ReleaseStationFrameForFleet();
  CloseBattleIndexes();
  if (owing) {
    EndFleetMassing();
  } else {
    Mission.Station.ShieldsInEmpRange = 0;
    Mission.Station.TargetsInEmpRange = 0;
    CountFleetMassing();
  }
}
