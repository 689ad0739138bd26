// The combat effects: the live effects, their sprite batches and their per-frame update.
//
// ActiveEffects is 1-based (element 0 exists and stays empty); an effect is removed by moving the
// last effect into the hole, and the remover clears or renames every link to the two. Effect
// indexes are held in 16-bit references, grid lists and holders. An effect points at its owner
// and its target through object references (core/references.h): a reference with kind 0 or an
// index below 1 makes its point a world point.
// Booleans are VBool (-1 / 0) because the wave snapshots store them as 16-bit values.
#pragma once

#include "core/types.h"
#include "core/weapon.h"

// One live effect. Kind (EffectKind): 0 animation, 1 particle, 2 area effect, 3 beam, 4 projectile.
struct EffectRec {
  Integer Kind = 0;
  VBool Active = kFalse;    // False ends the effect at the next effects update
  D3DVECTOR Position;       // in the owner's frame (animations, particles), else world
  D3DVECTOR GridCell;       // proximity-grid cell (x, 0, z) of a projectile
  Integer GridSlot = 0;     // a projectile's slot in its cell's shot list, 0 none
  Single Travelled = 0;     // distance a projectile has used of Weapon.Range
  D3DVECTOR Axis;           // orientation angles for the drawing
  Single Speed = 0;         // units per ms
  D3DVECTOR Direction;      // unit direction of motion
  D3DVECTOR Velocity;
  D3DVECTOR Drift;
  ::Weapon Weapon;          // private copy of projectiles, area effects and beams
  Integer Gfx = 0;          // effect graphic 1 .. 55; 52 .. 55 are beams
  Integer Hue = 0;
  Single Saturation = 0;
  Single Value = 0;
  Single Spare = 0;         // 1.0 at creation; carried by the wave snapshot only
  Single Size = 0;
  Single Angle = 0;         // stretch of the sprite along AngleAxis
  D3DVECTOR AngleAxis;
  Single Age = 0;           // 0 .. 1 within the current cycle
  Single AgeRate = 0;
  Integer Loops = 0;        // cycles still to play, -1 endless
  Integer OwnerKind = 0;    // owner reference; kind 1 the station's side, 4 an enemy ship's
  Integer OwnerIndex = 0;
  Integer OwnerSub = 0;
  D3DVECTOR OwnerPoint;     // beams: the origin in the owner's frame
  Integer TargetKind = 0;   // target reference, 0 none
  Integer TargetIndex = 0;
  Integer TargetSub = 0;
  D3DVECTOR TargetPoint;    // aim point in the target's frame; a world point with no target
  D3DVECTOR AimPoint;       // world position of TargetPoint
  Integer LastHitKind = 0;  // contact record: 1 the station, 4 a ship
  Integer LastHitIndex = 0;
  VBool ShieldPassed = kFalse;
  VBool HullPassed = kFalse;
  Single Strength = 0;      // remaining damage multiplier, 1.0 at creation
};

// Every live effect, used from index 1; removal moves the last effect into the hole.
extern List<EffectRec> ActiveEffects;

// Per-frame update of every effect; the main loop calls it while the simulation runs.
void UpdateEffects();
// Empties the effect sprite batches (at start-up and at the start of each effects drawing).
void ClearSpriteBatches();
// Advances the destruction sequence of the station (index 1, kind 1) or of a dying enemy ship
// (its EnemyShips index, kind 4) by the frame: a step every 200 ms, nothing from step 50.
void UpdateDestructionSequence(Integer index, Integer kind);
// The animation rate per ms of effect graphic gfx (1 .. 55); 0 for any other number.
Single GetEffectAnimRate(Integer gfx);
// Breaks a destroyed ship into drifting wreckage that shares its salvage value (nothing for a
// negative value: a ship that left without a kill).
void SpawnWreckage(const D3DVECTOR& pos, Single value, Single size);
