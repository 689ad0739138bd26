// Which algorithm the battle's costly steps run. Each of them has a literal form, the plain
// algorithm whose cost grows with the product of two battle sizes, and a fast form that gives the
// same battle bit for bit; the literal form stays beside the fast one as its reference. The game
// always runs the fast forms; tests switch single steps back to compare the two.
#pragma once

#include <cstring>

struct FastPathFlags {
  bool Massing = true;          // CountShipMassing: only the pairs a spatial hash of the fleet finds near
  bool Removals = true;         // RemoveEffect, DestroyEnemy, RemoveEnemy: only the holders that name the element
  bool Threats = true;          // threat registration: one Candidates entry per ship and projectile update
  bool Waypoints = true;        // FindFreeWaypoint: only the blockers near each candidate
  bool TurretRest = true;       // a ship turret's return to rest: the angles of an unmoved aim reused
  bool ShipTurns = true;        // a ship's frame rebuild: the angles and turn of an unchanged facing reused
  bool LastingAimIndex = true;  // the fast RemoveEffect's index keeps its effect entries from update to update
  bool StationReach = true;     // SelectModuleTarget: ships surely beyond reach dropped before their frames are turned
  bool StationArc = true;       // SelectModuleTarget: ships and threats surely outside the arc dropped the same way
  bool MassingOnDemand = true;  // with Massing: a ship's count worked out from the frozen hash when first read
  bool TurretStationAim = true; // a ship turret tracking the station: aim from its reach test, interception only to fire
  bool TurretReach = true;      // an attack turret's search: a station surely out of reach refused from one length
  bool ShipInverses = true;     // a ship's frame rebuild: the inverse of a frame that only moved reuses its turn's (with ShipTurns)
  bool TurretSettled = true;    // a ship turret resting on its rest direction: no turn toward rest (with TurretRest)
  bool TurretTurnSteps = true;  // a ship turret's barrel turn: the cosine and sine of a turn rate already met reused
  bool StationBest = true;      // SelectModuleTarget: ships and threats that surely cannot beat the choice so far not measured
  bool StationThreats = true;   // SelectModuleTarget: the live threats copied once per station update, searched by squared lengths
  bool ShipTurnSines = true;    // a ship's frame rebuild: a facing kept under a new scale or bank reuses its angles' sines (with ShipTurns)
  bool StationShots = true;     // an enemy shot surely outside the station's shield or hull: a miss from one length, no EllipsoidHit
  bool AimTries = true;         // an attack turret's aim tries: points surely out of reach or arc refused from one double transform
  bool AimTrySkips = true;      // an attack turret's aim search: a hull box surely outside the arc skips all its tries (with AimTries)
  bool ShipTurnSteps = true;    // a ship's steering: the cosine and sine of a turn rate already met reused, a facing on its heading kept
  bool AimShipShares = true;    // an attack turret's search: what the searches of one ship's turrets share worked out once per ship update (with AimTries)
  bool WeaponAimList = true;    // the removals' aim index: only the ship weapons listed as having taken an effect as target read (with LastingAimIndex)
  bool ShipHeldFrames = true;   // a ship's frame rebuild: the inverse of a frame the same to the bit as one inverted before reused (with ShipTurns and ShipInverses)
  bool WaypointMemo = true;     // FindFreeWaypoint: a candidate tested first against the ships that blocked its place and the last candidates (with Waypoints)
  bool ShipGridBoxes = true;    // RegisterShipInGrid: a ship still inside the box where its four cells stay those it is entered in keeps them without working them out
  bool ShipShots = true;        // a player shot surely outside a ship's shield or hull: a miss from one length, no EllipsoidHit
  bool StationSquares = true;   // SelectModuleTarget: a ship's reach, arc and running-choice pre-tests first tried on its squared distance, no square root (with StationReach, StationArc, StationBest)
  bool ShipScaleTurns = true;   // a ship's frame rebuild on kept sines with a bank and a yaw: each entry of the turned scale formed without its products with the scale's zeros (with ShipTurns and ShipTurnSines)
  bool StationEllipsoids = true; // an enemy shot against the station's shield or hull: EllipsoidHit without its turns by the station's zero angles
  bool ProjectileCells = true;   // a projectile's flight: a shot well inside its grid cell keeps it without SnapToGrid
  bool TurretHeldAim = true;     // a ship turret's barrel turn: a barrel left on its aim by the last turn kept there when the aim and turn are the same
  bool ShipSteadyFacing = true;  // a ship's steering: a facing already on its heading that normalises to itself kept as it is, unbanked, without normalising it again
  bool ShipTurnAngles = true;    // a ship's frame rebuild: a new facing that gives the kept facing's angles reuses their turn and sines, each angle's sines kept alone too (with ShipTurns and ShipTurnSines)
  bool TurretStillAims = true;   // a ship turret tracking the station from a ship whose frame stood still: its aim, in reach and arc, kept from its last frame (with TurretStationAim)
  bool ShotFlights = true;       // a projectile's flight: an enemy shot homing on the station or flying straight flown on a path of its own, x and y side by side
  bool TurretStartAims = true;   // a ship turret's barrel turn on zero rest angles: the turn starts from the aim direction the last turn left with its angles
  bool FastSinCos = true;        // a sine or cosine rounded to a single: a short polynomial where its rounding is sure, the library call elsewhere
};

extern FastPathFlags FastPaths;

// Every step on its literal algorithm. The flags are all bools, so zeroed bytes turn each one off,
// however many there are.
inline FastPathFlags LiteralPaths() {
  FastPathFlags flags;
  std::memset(static_cast<void*>(&flags), 0, sizeof flags);
  return flags;
}

// Work done in the inner loops of those steps, counted on both paths, so that tests can show how
// the work grows with the battle's size.
struct BattleWork {
  long long MassingPairs = 0;        // pairs of ships whose distance was taken
  long long RemovalHolders = 0;      // records visited by removals and deaths for their references
  long long WaypointCandidates = 0;  // candidate points tried by FindFreeWaypoint
  long long WaypointBlockers = 0;    // ships tested against a candidate
  long long WaypointGathered = 0;    // ships filed (again) in the fast search's grid of blockers
  long long WaypointChecked = 0;     // ships compared with their filed copy before a fast search
  long long TargetSearches = 0;      // automatic choices among the ships run by the station's weapons
  long long TargetShipsMeasured = 0; // ships a station weapon's automatic choice turned into its slot's frame
  long long TargetShipsSquared = 0;  // ships the automatic choice dropped on their squared distance alone
  long long ThreatEntries = 0;       // Candidates entries appended
  long long AimPointsTested = 0;     // an attack turret's aim tries given the literal reach and arc test
  long long AimSearchesSkipped = 0;  // an attack turret's aim searches whose tries were all skipped
  long long GridBoxesKept = 0;       // moved ships RegisterShipInGrid found still inside their grid box
};

extern BattleWork WorkCounts;
