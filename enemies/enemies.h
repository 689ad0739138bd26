// The enemy fleet: the live enemy ships, their records and their per-frame update.
//
// EnemyShips is 1-based (element 0 exists and stays empty); a ship is removed by moving the last
// ship into the hole, and the remover renames every reference to the moved ship. A ship stays in
// the list while its death sequence runs. Fixed arrays named "1 To n" keep element 0 unused.
// Booleans are VBool (-1 / 0) because the wave snapshots store them as 16-bit values.
#pragma once

#include <array>
#include <string>

#include "core/types.h"
#include "core/weapon.h"
#include "station/station.h"  // TargetCandidate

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
struct ShipWeapon {
  D3DVECTOR Position;       // mount position in the ship's model space
  Single Scale = 0;         // model scale of the mount
  Integer Model = 0;        // Geometry row: Model1 the base, Model2 the barrel
  Integer Rate = 0;
  Integer Track = 0;
  D3DVECTOR RestAngles;     // degrees: x pitch, y yaw, z roll
  D3DVECTOR AimAngles;
  D3DVECTOR RestDirection;
  D3DVECTOR AimDirection;
  D3DVECTOR BarrelDirection;  // in mount space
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
  Single Charge = 0;        // reload state 0 .. 1, 1 ready
  TargetCandidate Target;   // Kind 0: none
  VBool Defend = kFalse;    // shoots at incoming projectiles
};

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
};

// The live enemy ships, used from index 1; removal moves the last ship into the hole.
extern List<EnemyShip> EnemyShips;

// Per-frame update of every enemy ship; the main loop calls it while the simulation runs.
void UpdateEnemies();

// ---- Hits on ships ------------------------------------------------------------------------------
//
// The effects update calls these for a projectile, area effect or beam it found touching ship:
// the shield first, then the hull when the shield let the effect through.

// True when the shield stopped the effect (absorbed it, or a blast went off on it); False when it
// goes on to the hull: the shield is down, the ship is dying, the effect pierced or broke through.
bool HitShipShield(Integer ship, Integer effectIndex);
// Applies the effect to the hull (a kill runs DestroyEnemy); always True.
bool HitShipHull(Integer ship, Integer effectIndex);
