// The enemy fleet: the live enemy ships, their records and their per-frame update.
//
// EnemyShips is 1-based (element 0 exists and stays empty); a ship is removed by moving the last
// ship into the hole, and the remover renames every reference to the moved ship. A ship stays in
// the list while its death sequence runs. Fixed arrays named "1 To n" keep element 0 unused.
// Booleans are VBool (-1 / 0) because the wave snapshots store them as 16-bit values.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/designs.h"
#include "core/types.h"
#include "core/weapon.h"
#include "engine/math.h"  // InverseMemo
#include "station/station.h"  // TargetCandidate

struct Model;  // engine/models.h

// Identity and status of a ship.
struct ShipInfo {
  Integer Race = 0;         // 1 Terran, 2 Velari, 3 Arcalian
  Integer Class = 0;        // ShipClass 1 Fighter .. 6 Command Ship
  VBool Alive = kFalse;     // False once destroyed, while the death sequence runs
  VBool Spawned = kFalse;   // True from creation; nothing reads it
  Integer AIMode = 0;       // after the difficulty adjustment
  std::string Name;
  Integer Level = 0;        // from 1
  Integer Model = 0;        // Geometry row of the ship's model
  Single Value = 0;         // salvage value of the wreck; -1 when removed without a kill
  Single EmpTimer = 0;      // the three status timers decay by 0.002 per ms
  Single IonTimer = 0;
  Single GravityTimer = 0;
};

// One weapon mount of a ship.
// The fields lie by who reads them, in whole cache lines (the record is aligned to one): the turret
// update reads lines 0, 1 (mount, angles and directions, the return-to-rest memo), 3 (the inverse
// mount frame) and 6 to 8 (weapon, charge, target, the reach memo); lines 2, 4 and 5 hold the
// frames only a shot and the drawing use. The stored fields keep their relative order; the wave
// snapshot stores them by name, in its own order.
struct alignas(64) ShipWeapon {
  D3DVECTOR Position;       // mount position in the ship's model space
  Single Scale = 0;         // model scale of the mount
  Integer Model = 0;        // Geometry row: Model1 the base, Model2 the barrel
  Integer Rate = 0;
  Integer Track = 0;
  // Not stored anywhere: the turret's last frame tracking the station left its barrel held on the
  // aim (AimMemo) under the ship's count of frame changes StillMemoFrame and the station frame
  // StillMemoStation names; while both stand, its target lies on that aim again. Without AimMemo:
  // RestMemoDirection holds the target's world point under that station frame (ship_weapons.cpp).
  bool StillMemo = false;
  // Not stored anywhere: the last barrel turn set AimDirection from AimAngles on zero rest angles,
  // and nothing has moved either since, so AimDirection is where the next turn starts
  // (ship_weapons.cpp).
  bool StartMemo = false;
  D3DVECTOR RestAngles;     // degrees: x pitch, y yaw, z roll
  D3DVECTOR AimAngles;
  D3DVECTOR RestDirection;
  D3DVECTOR AimDirection;
  D3DVECTOR BarrelDirection;  // in mount space
  // Not stored anywhere: the last direction whose angles the return to rest worked out, and those
  // angles (DirectionToAngles depends on nothing else), so a turret resting still reuses them.
  bool RestMemo = false;
  // With RestMemo: the memo's direction was the rest direction, a unit vector to the bit (its dot
  // with itself reaches 1), so a turret holding it at rest stays there whatever its turn.
  bool RestSettled = false;
  // Not stored anywhere either: bounds of the mount's inverse frame for the quick refusal of a
  // station out of reach (ship_targets.cpp), with the frame and scale they were worked out for
  // (the frame and the last bound lie after Defend, where the line has room).
  bool ReachMemo = false;
  // Not stored anywhere: the barrel's last turn toward a target ended where it began, on the
  // target's direction, so another toward that direction by the same turn would too. The target's
  // direction and the turn are kept in RestMemoDirection and RestMemoYaw, which only a turret at
  // rest uses: never set with RestMemo.
  bool AimMemo = false;
  D3DVECTOR RestMemoDirection;
  Single RestMemoYaw = 0, RestMemoPitch = 0;
  Single ReachMemoScale = 0;
  double ReachShrink = 0, ReachShift = 0;  // ReachShrink 0: no quick refusal
  D3DMATRIX MountMatrix;    // mount frame in ship model space (object kind 5)
  D3DMATRIX InverseMount;
  D3DMATRIX AimMatrix;      // barrel frame relative to the mount (object kind 6)
  D3DMATRIX InverseAim;
  Long EffectLink = 0;      // ActiveEffects index of the weapon's live beam, 0 none
  Integer Arc = 0;          // firing arc in degrees
  Integer Sfx = 0;          // SoundId of the shot
  ::Graphic Graphic;
  ::Weapon Weapon;          // scaled by the ship's level
  Integer Barrel = 0;       // muzzle that fires next
  uint16_t StillMemoStation = 0;  // with StillMemo
  Single Charge = 0;        // reload state 0 .. 1, 1 ready
  TargetCandidate Target;   // Kind 0: none
  VBool Defend = kFalse;    // shoots at incoming projectiles
  // Not stored anywhere: a muzzle (other than the first) the barrel model was found to have, so
  // naming Barrel again needs no look-ups while Barrel stays it; 0 none. The mount's model row is
  // fixed at spawning, and the model tables while the battle lasts (ship_weapons.cpp).
  Integer MuzzleKept = 0;
  D3DMATRIX ReachMemoFrame;
  uint32_t StillMemoFrame = 0;  // with StillMemo
  double ReachStretch = 0;
  double ReachMountScale = 0;  // the largest axis scale of the memo's frame, for the arc pre-test
};
// The lines as laid out above: the three frames the update leaves alone fill lines 2, 4 and 5.
static_assert(offsetof(ShipWeapon, MountMatrix) == 2 * 64 && offsetof(ShipWeapon, InverseMount) == 3 * 64 &&
              offsetof(ShipWeapon, AimMatrix) == 4 * 64 && offsetof(ShipWeapon, EffectLink) == 6 * 64 &&
              sizeof(ShipWeapon) == 9 * 64);

// One hangar bay of a carrier.
struct HangarBay {
  Integer CraftDesign = 0;  // EnemyDesigns index of the craft, 0 never launches
  Integer Type = 0;         // ShipClass of the craft
  Integer Flight = 0;       // craft per launch
  Integer Remaining = 0;    // launches left
  Single Timer = 0;         // ms until the next launch
  Single Interval = 0;      // ms between launches
};

// One live enemy ship.
struct EnemyShip {
  ShipInfo Info;
  D3DVECTOR Position;                     // world position of the centre
  std::array<D3DVECTOR, 5> GridCells = {};  // 1 .. 4: the grid cell of each registered part
  std::array<Integer, 5> GridSlots = {};    // 1 .. 4: each part's slot in its cell's ShipParts
  VBool GridDirty = kFalse;               // created or moved this frame
  Integer Spare = 0;                      // carried by the wave snapshot; nothing reads it
  std::array<Integer, 11> NearCount = {};   // 1 .. 10: other live ships closer than r units
  Integer DeathStep = 0;                  // 0 alive; 1 .. 50 of the death sequence
  Single Phase = 0;
  Single WarpPhase = 0;
  Single PhaseRate = 0;
  D3DVECTOR WarpFacing;
  D3DVECTOR Angles;                       // degrees: x pitch, y yaw, z roll
  D3DMATRIX World;                        // model to world
  D3DMATRIX Rotation;                     // World without its translation
  D3DMATRIX InverseWorld;
  // Not stored anywhere: the frame rebuilds that changed the frames, counted (wrapping); while the
  // count stands, World and InverseWorld keep the bits the last rebuild gave them. 0: frames not
  // counted (set by hand, or loaded), which the turrets key nothing on.
  uint32_t FrameChanges = 0;
  List<ShipWeapon> Weapons;               // built at spawning, never resized afterwards
  List<TargetCandidate> Candidates;       // incoming player projectiles near the ship
  Single Hull = 0;
  Single HullMax = 0;
  Single HullFraction = 0;
  Integer Armour = 0;
  Single Shield = 0;
  Single ShieldMax = 0;
  Single ShieldFraction = 0;
  Integer ShieldStrength = 0;
  Single ShieldGlow = 0;
  Integer AIState = 0;                    // -2 leaving, -1 ready, 0 .. 6 attack legs, 7 .. 15 arrival and exit
  D3DVECTOR Waypoint;                     // the point the ship flies to
  D3DVECTOR Heading;                      // unit direction from Position to Waypoint
  D3DVECTOR Facing;                       // unit direction the ship points and moves along
  D3DVECTOR Anchor;                       // formation offset in the group's bearing
  Single Speed = 0;                       // units per ms
  Single RotSpeed = 0;                    // degrees per ms
  Single EngageRange = 0;
  List<HangarBay> HangarBays;
  // Not stored anywhere: the facing, scale and bank the frame rebuild last turned the ship by, and
  // what they gave (yaw, pitch and the world matrix; a pure function of the five), so a ship that
  // only moves reuses its turn; and what the inverse of that world matrix keeps for it moved.
  bool TurnMemo = false;
  bool TurnMemoSines = false;  // the four below were worked out with the memo (the sines' turn of -pitch and yaw)
  bool TurnMemoUnit = false;   // VecNormalize gives TurnMemoFacing back to the bit (the steering's steady facing)
  D3DVECTOR TurnMemoFacing;
  D3DVECTOR TurnMemoScale;
  Single TurnMemoRoll = 0, TurnMemoYaw = 0, TurnMemoPitch = 0;
  Single TurnMemoPitchSin = 0, TurnMemoPitchCos = 0, TurnMemoYawSin = 0, TurnMemoYawCos = 0;
  D3DMATRIX TurnMemoWorld;
  InverseMemo TurnMemoInverse;
  // Not stored anywhere: while the last massing count is still owed to the ship (counted on demand),
  // its entry (from 1) in that count's frozen hash and the count's number; NearCount then holds what
  // the count adds to. 0: NearCount is the whole count. A moved record carries it along.
  Long MassOwed = 0;
  Long MassCountNumber = 0;
};

// The live enemy ships, used from index 1; removal moves the last ship into the hole. Ship
// indexes are 16-bit wherever they are held (grid entries, selection, targets, effects,
// snapshots), so the list never grows past kMaxEnemyShips.
extern List<EnemyShip> EnemyShips;
constexpr Long kMaxEnemyShips = 32767;

// ---- Codes --------------------------------------------------------------------------------------

// ShipInfo.AIMode: the attack pattern (design key AIMode), lowered by the difficulty at spawning.
enum AIMode : Integer {
  AIModeBomber = 1,
  AIModeFighter = 2,
  AIModeLancer = 3,
  AIModeAssault = 4,
  AIModeBroadside = 5,
};

// EnemyShip.AIState. 0 .. 6 are the legs of the attack patterns: Bomber and Fighter run
// 0 -> 4 -> 5 -> 6 -> 0, the Lancer 0 -> 2 (orbiting one way) or 3 (the other), Assault and
// Broadside 0 -> 1 and hold there.
enum AIState : Integer {
  AIStateStationLost = -2,   // flying out to the exit circle
  AIStateReady = -1,         // arrival over; reaching the waypoint starts the pattern
  AIStateApproach = 0,
  AIStateHold = 1,           // also the state of ships placed with arrival mode 1
  AIStateOrbitLeft = 2,
  AIStateOrbitRight = 3,
  AIStateAttackRun = 4,
  AIStateBreakAway = 5,
  AIStateRegroup = 6,
  AIStateJumpEmerging = 7,   // sliding out of a jump point
  AIStateJumpEmerged = 8,    // waiting for the emergence to complete
  AIStateWarpRun = 9,        // warp-in run toward the formation point
  AIStateWarpFlash = 10,     // its weapons are not updated
  AIStateWarpFade = 11,
  AIStateExitTurn = 12,      // leaving: turning toward the exit
  AIStateExitCharge = 13,    // leaving: warp charge
  AIStateExitRun = 14,       // leaving: removed without score beyond 105 units
  AIStateLaunched = 15,      // launched from a carrier
};

// SpawnEnemy's arrival mode; the new ship's first AIState equals it. Any other value flies
// straight to the engage circle.
enum ArrivalMode : Integer {
  ArrivalFormation = 1,   // placed in formation, turned 90 degrees, holding
  ArrivalJumpPoint = 7,   // out of the group's jump point to the formation point
  ArrivalWarpIn = 9,      // from 25 to 50 units farther out
  ArrivalCarrier = 15,    // launched from a carrier
};

// ---- Spawning -----------------------------------------------------------------------------------

// Appends a ship of design `design` (an EnemyDesigns index) at the level that wave `wave` gives
// it: position is the group's point, offset the ship's place in a formation facing the station
// along -z, value its salvage value. Creates nothing for a design outside the table or once the
// list holds kMaxEnemyShips ships. Draws: mode 9 its distance out, then each hangar bay its craft.
void SpawnEnemy(D3DVECTOR position, D3DVECTOR offset, Integer design, Integer wave, Single value,
                Integer arrivalMode);

// The battle lists were re-created: the design mounts' frames kept for spawning are dropped
// (ResetBattleIndexes calls it). They are kept with the inputs they come from, so this only frees.
void ForgetMountFrames();
// The model of an asset row (the Models entry of its Model1); an empty model for a row or slot
// outside its table, so a bad design file cannot crash the battle.
const Model& GeometryModel(Integer row);
// Whole points a figure gains over `levels` levels at `perLevel` each (the product taken as a
// Single, then truncated): the rise of a design's hull, armour and shields above level 1.
double LevelRise(Integer levels, Single perLevel);
// A mount is fitted from its LvlMin up to, but not at, its LvlMax (-1: no upper limit).
bool TurretFitted(const EnemyTurret& turret, Integer level);
// A mount's damage at a level: its base damage plus DMGLvl for each level above its LvlMin.
Single LevelledDamage(const EnemyTurret& turret, Integer level);

// ---- Per-frame update ---------------------------------------------------------------------------
//
// UpdateEnemies walks the list by index, reading its end again on every pass: hangar launches
// append ships and removals move the last ship into the hole, so nothing may hold a reference
// into EnemyShips across a call that can spawn or remove.

// Per-frame update of every enemy ship; the main loop calls it while the simulation runs.
void UpdateEnemies();
void DecayShipStatus(Integer ship);   // the three status timers run down
void RegenShipShield(Integer ship);   // a shield knocked down to 0 stays down
void UpdateHangarBay(Integer ship, Integer bay);
// The AI state machine, steering, movement and the ship's frames.
void UpdateShipAI(Integer ship);
// A point near wanted that no other live ship holds as its waypoint, searched ring by ring in
// steps of spacing x the ship's ScaleZ (at least 0.1); wanted itself after 64 blocked rings.
D3DVECTOR FindFreeWaypoint(const D3DVECTOR& wanted, Integer ship, Single spacing);
// The battle lists were re-created: the fast search's grid of blockers is emptied (ResetBattleIndexes
// calls it).
void ResetWaypointGrid();

// ---- Ship weapons and their targets ---------------------------------------------------------------
//
// One procedure per turret and frame, by Weapon.Type: 3, 4 bolts; 0 beams; 1, 2, 5 launchers. Each
// reloads (Charge reaches exactly 1), acquires a target when it has none (tracked from the next
// frame; none found turns the barrel back to rest and Barrel to 1), turns within its arc by
// Track x 0.01 degrees per ms and fires: bolts once within 5 degrees of the interception point,
// launchers as soon as loaded, each shot dropping the target. A beam turret charges only while it
// has a target, then holds its beam (the weapon's EffectLink) while the charge drains, and lets
// go when the target leaves its reach, its arc or 5 degrees of the barrel. Sounds play only when
// Sector is not 0. The ion timer slows reloading and speeds the drain by 10 / (10 + IonTimer).
void UpdateShipBoltWeapon(Integer ship, Integer weapon);
void UpdateShipBeamWeapon(Integer ship, Integer weapon);
void UpdateShipLauncher(Integer ship, Integer weapon);
// What turret `weaponIndex` of ship shoots at next; it changes nothing but the random generator.
// Reach (range / the mount's Scale) and arc (degrees about BarrelDirection) are measured in the
// mount frame. An attack turret (defend False) takes the first of up to 50 random points of the
// station's hull box in reach and arc (Index 1, Kind 1, Point in the station's frame); it draws
// nothing when the station is lost, its centre is out of reach or the box cannot lie in the arc.
// A defensive turret takes, from the ship's Candidates, the live player missile, torpedo or drone
// in reach and arc of highest damage (then the nearer, then the earlier entry): Kind 10, Score
// the damage; missile turrets take any of the three, other types only missiles, and torpedo,
// singularity and drone turrets none. Entries that no longer name such a projectile are skipped.
// The empty candidate when nothing qualifies.
TargetCandidate SelectShipTarget(Integer ship, Integer weaponIndex, Integer arc, Single range, Integer type,
                                 VBool defend);

// ---- Proximity grid and massing -----------------------------------------------------------------
//
// A live ship stands in the ShipParts lists of up to four cells: its own and the neighbours
// toward which it lies. GridCells(p) and GridSlots(p) record where part p is entered; slot 0 with
// cell (0, 0, 0) means not entered. Cells outside the grid are never entered.

// Re-enters the ship's four parts when GridDirty is set; always zeroes NearCount (and whatever
// count it was still owed).
void RegisterShipInGrid(Integer ship);
// Moves part `part` to newCell when its cell changed on x or z.
void MoveShipPartInGrid(Integer ship, Integer part, const D3DVECTOR& newCell);
// Enters part `part` into cell (inside the grid only): at its stored slot when that is not 0
// (renaming the entry there), else appended.
void AddShipPartToGrid(Integer ship, const D3DVECTOR& cell, Integer part);
// Takes part `part` out of its stored cell; the last entry there moves into the hole.
void RemoveShipPartFromGrid(Integer ship, Integer part);
// Counts ship i's live neighbours closer than 1 .. 10 units into both ships' NearCount (pairs
// with later ships only) and adds it to the station's EMP counters when within 40 units.
void CountShipMassing(Integer ship);
// Every ship's CountShipMassing in index order, after the EMP counters were zeroed; the fast path
// (FastPaths.Massing) finds the same pairs through a spatial hash and gives identical counts. On
// demand (FastPaths.MassingOnDemand as well) it only freezes the hash and the EMP counters: each
// live ship is owed its count, worked out from the frozen positions when first read, so ships that
// move, die or are removed after the count still read what the count would have written.
void CountFleetMassing();
// Ship's NearCount(radius), radius 1 .. 10, as the last count left it, owed or not. Every reader of
// NearCount goes through it (or through SettleFleetMassing first).
Integer ShipNearCount(const EnemyShip& ship, Integer radius);
// Writes every count still owed into its ship's NearCount: for a copy of the fleet that must
// outlive the next count, or a direct write to NearCount.
void SettleFleetMassing();

// ---- Destroying and removing --------------------------------------------------------------------

// Ends a live ship's life: dead, out of the grid, the station's targets and the selection;
// scored unless silent (silent: no sound, no score, Value -1 so no wreck). A dead ship is left
// alone, so a kill is scored once.
void DestroyEnemy(Integer ship, VBool silent);
// Deletes a finished ship (DeathStep 50): the last ship moves into its index and every reference
// to the moved ship is renamed.
void RemoveEnemy(Integer ship);

// ---- Hits on ships ------------------------------------------------------------------------------
//
// The effects update calls these for a projectile, area effect or beam it found touching ship:
// the shield first, then the hull when the shield let the effect through.

// True when the shield stopped the effect (absorbed it, or a blast went off on it); False when it
// goes on to the hull: the shield is down, the ship is dying, the effect pierced or broke through.
bool HitShipShield(Integer ship, Integer effectIndex);
// Applies the effect to the hull (a kill runs DestroyEnemy); always True.
bool HitShipHull(Integer ship, Integer effectIndex);

// ---- Drawing ------------------------------------------------------------------------------------

// Draws every ship but those on a warp-in run (state 9), alive or dying, into the view rectangle
// (screen pixels): hull, turrets, warp flash, engine glow, damage fire and smoke, ion sparks.
// Advances the running lights while the simulation runs and refreshes every drawn turret's aim
// frames.
void DrawEnemies(Integer x1, Integer y1, Integer x2, Integer y2);
// Draws one turret of Geometry row model on its mount (mountWorld: mount to world): the base turned
// by the aim's yaw from rest, the barrel also pitched and raised by the row's barrel height. With
// shipIndex and weaponIndex of a ship's weapon (both 1 or more) it stores the barrel frame in the
// weapon's AimMatrix and InverseAim; 0 (a design preview) changes no record. glow > 0 adds the
// glow pass at that brightness (clamped); alpha is the parts' material alpha.
void DrawShipWeapon(Integer model, const D3DMATRIX& mountWorld, const D3DVECTOR& restAngles, const D3DVECTOR& aimAngles,
                    Single scale, Single glow, Integer shipIndex, Integer weaponIndex, Integer race, Single alpha);
// A run of mounts drawn one after the other: from BeginShipWeapons to EndShipWeapons the device's
// pass states carry from one DrawShipWeapon to the next, so each mount sets only the states in
// which it differs from the one before. Nothing else may set device states during the run.
void BeginShipWeapons();
void EndShipWeapons();
