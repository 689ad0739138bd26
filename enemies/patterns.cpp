// The attack patterns of the five AI modes, as waypoint chains run on arrival, and the search that
// spreads holding ships apart.
//
// C, the group point, is the waypoint without the ship's formation offset (Anchor); the Bomber
// and Fighter keep their formation through the run in and drop it after the pass, the other modes
// never use it. H is the station's height, the level of the attack runs.
//
// FindFreeWaypoint searches ring by ring. Its literal form tests every candidate against every
// ship; the fast form (FastPaths.Waypoints) keeps the possible blockers' waypoints in a grid
// (waypoint_grid.cpp) and tests each candidate only against those in the cells around it, with
// the same overlap test, ring order and step floor, so it returns the same point.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/fast_paths.h"
#include "core/mission.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/models.h"

namespace {

constexpr Integer kMaxRings = 64;       // a search gives up after this many blocked rings
constexpr Single kMinStep = 0.1f;       // a model of size 0 still spreads ships apart

D3DVECTOR Unit(const D3DVECTOR& v) {
  Single length;
  return VecNormalize(v, length);
}

D3DVECTOR GroupPoint(const EnemyShip& s) { return VecSubtract(s.Waypoint, s.Anchor); }

Single YawOf(const D3DVECTOR& v) {
  Single yaw, pitch;
  DirectionToAngles(yaw, pitch, v);
  return yaw;
}

Single StationHeight() { return Mission.Station.Position.y; }

// Bomber and Fighter share the run in over the station; they differ in the pass and the break.
void AttackRunLeg(Integer ship, bool fighter) {
  EnemyShip& s = EnemyShips[ship];
  switch (s.AIState) {
    case AIStateReady:
    case AIStateRegroup:
    case AIStateLaunched:
      s.AIState = AIStateApproach;
      s.Waypoint = VecAdd(VecScale(Unit(GroupPoint(s)), 10), s.Anchor);
      break;
    case AIStateApproach: {
      s.AIState = AIStateAttackRun;
      D3DVECTOR w = VecScale(Unit(GroupPoint(s)), 5);
      w.y = static_cast<Single>(double(StationHeight()) + w.y + (fighter ? 1.5 : 1.0));
      s.Waypoint = VecAdd(w, s.Anchor);
      break;
    }
    case AIStateAttackRun: {
      s.AIState = AIStateBreakAway;
      if (fighter) {
        // Break away past the station, then turn back out.
        s.Anchor = D3DVECTOR{};
        const Single r = RandomSingle(-30, 30);
        D3DVECTOR w = VecAdd(AnglesToDirection(YawOf(Unit(s.Position)) + 180 + r, 0, 10), s.Position);
        w.y = static_cast<Single>(double(StationHeight()) + w.y + 1.5);
        s.Waypoint = w;
      } else {
        // Dive: down one unit, then pull up over the station's near side.
        s.Waypoint.y -= 1;
        D3DVECTOR w = VecScale(Unit(GroupPoint(s)), 2.5f);
        w.y += 2;
        s.Waypoint = VecAdd(w, s.Anchor);
      }
      break;
    }
    case AIStateBreakAway: {
      s.AIState = AIStateRegroup;
      if (fighter) {
        const Single yaw = YawOf(Unit(s.Position));
        const Single r1 = RandomSingle(-30, 30);
        const Single r2 = RandomSingle(0.5f, 0.8f);
        s.Waypoint = AnglesToDirection(yaw + r1, 0, 25 * r2);
      } else {
        s.Anchor = D3DVECTOR{};
        const Single yaw = YawOf(Unit(s.Position));
        const Single r = RandomSingle(-10, 10);
        s.Waypoint = AnglesToDirection(yaw + r, 0, 37.5f);
      }
      break;
    }
    default:
      break;
  }
}

// Orbits the station at the radius it arrived at, one way or the other by a draw.
void LancerLeg(Integer ship) {
  EnemyShip& s = EnemyShips[ship];
  switch (s.AIState) {
    case AIStateReady:
    case AIStateLaunched:
      s.AIState = AIStateApproach;
      s.Waypoint = FindFreeWaypoint(VecScale(Unit(s.Position), s.EngageRange), ship, 2);
      break;
    case AIStateApproach: {
      const Single r = VecLength(s.Position);
      Single yaw, pitch;
      DirectionToAngles(yaw, pitch, Unit(s.Position));
      const Single swing = static_cast<Single>(20000.0 * s.Speed * 5 / r);
      if (Rnd() < 0.5f) {
        s.AIState = AIStateOrbitLeft;
        s.Waypoint = AnglesToDirection(yaw - swing, pitch, r);
      } else {
        s.AIState = AIStateOrbitRight;
        s.Waypoint = AnglesToDirection(yaw + swing, pitch, r);
      }
      break;
    }
    case AIStateOrbitLeft:
    case AIStateOrbitRight: {
      const Single r = VecLength(s.Waypoint);
      Single yaw, pitch;
      DirectionToAngles(yaw, pitch, Unit(s.Waypoint));
      const Single swing = static_cast<Single>(10000.0 * s.Speed * 5 / r);
      s.Waypoint = AnglesToDirection(s.AIState == AIStateOrbitLeft ? yaw - swing : yaw + swing, pitch, r);
      break;
    }
    default:
      break;
  }
}

// Assault ships stop facing the station, Broadside ships side-on to it.
void HoldingLeg(Integer ship, bool broadside) {
  EnemyShip& s = EnemyShips[ship];
  switch (s.AIState) {
    case AIStateReady:
    case AIStateLaunched:
      s.AIState = AIStateApproach;
      s.Waypoint = FindFreeWaypoint(VecScale(Unit(s.Position), s.EngageRange), ship, 1);
      break;
    case AIStateApproach:
      s.AIState = AIStateHold;
      s.Waypoint = s.Position;
      s.Heading = broadside ? Unit(VecRotateY(D3DVECTOR{-s.Position.x, 0, -s.Position.z}, 90))
                            : Unit(VecScale(s.Position, -1));
      break;
    default:
      break;
  }
}

}  // namespace

bool WaypointBlocks(Long j, Integer ship, Integer shipClass, const D3DVECTOR& candidate, Single step) {
  ++WorkCounts.WaypointBlockers;
  if (j == ship) return false;
  const EnemyShip& other = EnemyShips[j];
  if (!IsTrue(other.Info.Alive)) return false;
  Single distance;
  if (!SpheresOverlap(other.Waypoint, GeometryModel(other.Info.Model).ScaleZ, candidate, step, distance)) return false;
  return other.Info.Class >= 3 || shipClass < 3;
}

void RunAttackPattern(Integer ship) {
  switch (EnemyShips[ship].Info.AIMode) {
    case AIModeBomber:
      AttackRunLeg(ship, false);
      break;
    case AIModeFighter:
      AttackRunLeg(ship, true);
      break;
    case AIModeLancer:
      LancerLeg(ship);
      break;
    case AIModeAssault:
      HoldingLeg(ship, false);
      break;
    case AIModeBroadside:
      HoldingLeg(ship, true);
      break;
    default:
      break;
  }
}

D3DVECTOR FindFreeWaypoint(const D3DVECTOR& wanted, Integer ship, Single spacing) {
  const EnemyShip& s = EnemyShips[ship];
  // A size of 0 would make every candidate the same point and the search endless.
  const Single step = std::max(static_cast<Single>(GeometryModel(s.Info.Model).ScaleZ * spacing), kMinStep);
  const Integer shipClass = s.Info.Class;
  const D3DVECTOR lateral = VecRotateY(D3DVECTOR{step, 0, 0}, YawOf(Unit(wanted)));
  const bool fast = FastPaths.Waypoints;
  if (fast) PrepareWaypointGrid(step, ship);
  Integer n = 0, a = 0, b = 0;
  for (Long tried = 0; n < kMaxRings; ++tried) {
    D3DVECTOR candidate = VecAdd(wanted, VecScale(lateral, a));
    candidate.y = static_cast<Single>(candidate.y + double(b) * step);
    ++WorkCounts.WaypointCandidates;
    bool blocked = false;
    if (fast) blocked = BlockedInGrid(ship, shipClass, candidate, step, tried);
    for (Long j = 1; !fast && j <= EnemyShips.Upper() && !blocked; ++j)
      blocked = WaypointBlocks(j, ship, shipClass, candidate, step);
    if (!blocked) return candidate;
    // Each ring visits its left and right edges row by row upward, then its whole top row.
    if (std::abs(b) < n && a < n) a = n;
    else ++a;
    if (a > n) {
      a = static_cast<Integer>(-n);
      ++b;
      if (b > n) {
        ++n;
        b = 0;
      }
    }
  }
  return wanted;
}
