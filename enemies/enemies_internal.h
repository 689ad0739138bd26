// What the enemy fleet's files share and no other module needs.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "enemies/enemies.h"
#include "engine/prefetch.h"

// Whether two values are the same to the bit: what the fast paths that reuse a result ask before
// reusing it (a signed zero or a NaN payload counts as different).
inline bool SameBits(const D3DVECTOR& a, const D3DVECTOR& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// a against the three Singles x, y, z, one by one: a vector just put together from them on the
// stack and compared as 12 bytes is read back wider than it was written, and the processor waits
// for those stores to land before it can answer.
inline bool SameBits(const D3DVECTOR& a, Single x, Single y, Single z) {
  const auto bits = [](Single v) { return std::bit_cast<uint32_t>(v); };
  return (bits(a.x) == bits(x)) & (bits(a.y) == bits(y)) & (bits(a.z) == bits(z));
}

// The fleet update's steps on a record it already holds: s is EnemyShips[ship], and neither step
// resizes EnemyShips. UpdateShipAI(ship) and RegisterShipInGrid(ship) look the record up and call
// these.
void DecayShipStatus(EnemyShip& s);
void RegenShipShield(EnemyShip& s);
void UpdateShipAI(EnemyShip& s, Integer ship);
// Asks ahead for what a still ship's frame rebuild reads of its own beside the record (the held
// frame of ship, in a block of its own); changes no result. A ship stands still while its state
// keeps it where it is (StandsStill).
void PrefetchHeldFrame(Integer ship);
inline bool StandsStill(Integer aiState) {
  return aiState == AIStateHold || aiState == AIStateExitTurn || aiState == AIStateWarpFade ||
         aiState == AIStateExitCharge;
}
void RegisterShipInGrid(EnemyShip& s, Integer ship);
// The on-demand massing count (FastPaths.Massing and MassingOnDemand) taken ship by ship, the EMP
// counters zeroed before: OweShipMassing takes each ship of the fleet once, in index order, as the
// count finds it (s is EnemyShips[ship]), and End freezes the new count. Between Begin and End no
// count may be read. CountFleetMassing is the three over the whole fleet.
void BeginFleetMassing();
void OweShipMassing(EnemyShip& s, Integer ship);
void EndFleetMassing();
// A beam turret's update on records already held: s is EnemyShips[ship] and w its Weapons[weapon].
// A turret update spawns effects only, so neither record moves while it runs.
void UpdateShipBeamWeapon(EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon);
// Every turret of ship, s its record, as the fleet update runs them (none while the ship is in its
// warp flash).
void UpdateShipWeapons(EnemyShip& s, Integer ship);

// SelectShipTarget(ship, weapon, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend) for a turret
// whose records the caller holds: s is EnemyShips[ship] and w its Weapons[weapon].
TargetCandidate SelectShipTarget(const EnemyShip& s, ShipWeapon& w, Integer ship, Integer weapon);

// The arrival action of the ship's attack pattern for its current state (the AI's arrival
// stage); a state the pattern does not list, or a mode outside 1 .. 5, does nothing.
void RunAttackPattern(Integer ship);

// Whether ship j's waypoint blocks a candidate point of ship's waypoint search: the overlap of j's
// waypoint sphere (its model's ScaleZ) with the candidate's (step); small craft never block larger
// ships. Counted in WorkCounts.WaypointBlockers.
bool WaypointBlocks(Long j, Integer ship, Integer shipClass, const D3DVECTOR& candidate, Single step);
// The fast search's grid of possible blockers (waypoint_grid.cpp): brought up to date with the
// fleet before ship's search, then asked whether any ship blocks a candidate. The fleet walk opens
// and closes a window in which ships are changed only in their own turn (see waypoint_grid.cpp).
void PrepareWaypointGrid(Single step, Integer ship);
void OpenWaypointWalk();
void CloseWaypointWalk();
// tried: the candidate's place in the search's order, from 0.
bool BlockedInGrid(Integer ship, Integer shipClass, const D3DVECTOR& candidate, Single step, Long tried);

// The frame without its translation row: BuildWorldMatrix sets the position last, so this is the
// same matrix built with a zero position, without turning it again.
// Written row by row into out (not world itself): every ship's frame rebuild takes it.
inline void CopyWithoutTranslation(const D3DMATRIX& world, D3DMATRIX& out) {
  std::memcpy(out.m, world.m, sizeof world.m[0] * 3);
  const Single lastRow[4] = {0, 0, 0, world.m[3][3]};
  std::memcpy(out.m[3], lastRow, sizeof lastRow);
}
inline D3DMATRIX WithoutTranslation(const D3DMATRIX& world) {
  D3DMATRIX out;
  CopyWithoutTranslation(world, out);
  return out;
}

// The attack turret's arc pre-test in its mount frame: whether any point of the sphere of centre c
// and radius r can lie within arc degrees (plus half a degree for the angle tables' steps) of the
// barrel direction b. Every direction passes when |c| <= r or b is zero. The literal form measures
// the angle from b to c, less the sphere's half-angle asin(r / |c|), with acos and asin; the fast
// form compares cosines instead and hands the rare case too close to call to the literal form, so
// the two always agree.
bool SphereMayBeInArc(const D3DVECTOR& b, const D3DVECTOR& c, double r, Integer arc);
// |c|: the double square root of the double sum of c's squares, x, y, z in that order (the length
// a Single VecLength rounds).
inline double CentreDistance(const D3DVECTOR& c) {
  return std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
}
// The fast form with |c| already at hand: distance must be CentreDistance(c).
bool SphereMayBeInArcAt(const D3DVECTOR& b, const D3DVECTOR& c, double distance, double r, Integer arc);
bool SphereMayBeInArcLiteral(const D3DVECTOR& b, const D3DVECTOR& c, double r, Integer arc);
// Test seam: true makes the target selection use the literal pre-test.
extern bool LiteralArcPreTest;

// While one ship's turrets are updated, their target selection takes the station's centre in the
// ship's frame from one transform, made when a turret first asks, instead of one per turret (and,
// with FastPaths.AimShipShares, the other shares of the ship's searches the same way). Nothing may
// move the ship or the station, nor change the station's hull, between the two calls.
void HoldStationInShipFrame(Integer ship);
void ReleaseStationInShipFrame();
// For a whole fleet update the held ships also share the station's own part of those shares (its
// hull box, frame scale and origin), worked out when a turret first asks. Nothing may move the
// station or change its hull between the two calls.
void HoldStationForFleet();
void ReleaseStationForFleet();
// For a whole fleet update the turrets tracking the station compare its frame with the one their
// still aims were taken under once, when a turret first asks, instead of once per ship. Nothing
// may move the station between the two calls.
void HoldStationFrameForFleet();
void ReleaseStationFrameForFleet();
