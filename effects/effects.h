// The combat effects: every transient object of a battle (explosions, particles, area pulses, beams
// and projectiles) as one record of ActiveEffects, the weapon each damaging effect carries, the
// spawners that create them, their removal, their registration in the proximity grid, their
// per-frame update, detonation, deflection, hit flashes, wreckage and destruction sequences.
//
// ActiveEffects is 1-based (element 0 exists and stays empty); an effect is removed by moving the
// last effect into the hole, and the remover clears or renames every link to the two. Effect
// indexes are held in 16-bit references, grid lists and holders, so the list never holds more
// than kMaxEffects records. Spawning appends: hold indexes, never references, across any spawn.
// An effect points at its owner and its target through object references (core/references.h): a
// reference with kind 0 or an index below 1 makes its point a world point. The side of a
// projectile or area effect is its OwnerKind: 1 the station's, 4 an enemy ship's.
// Booleans are VBool (-1 / 0) because the wave snapshots store them as 16-bit values.
#pragma once

#include <vector>

#include "core/types.h"
#include "core/weapon.h"
#include "engine/vertices.h"

// EffectRec.Kind.
enum EffectKind : Integer {
  EffectAnimation = 0,
  EffectParticle = 1,
  EffectArea = 2,
  EffectBeam = 3,
  EffectProjectile = 4,
};

// One live effect. Kind (EffectKind): 0 animation, 1 particle, 2 area effect, 3 beam, 4 projectile.
// The fields are grouped by who reads them, not by meaning: the effects walk reads every record of
// a big battle each frame, and most of them are animations and particles, so what it reads of
// those (kind, activity, age rule, and a particle's motion) comes first and mostly lies in one
// cache line. The wave snapshot stores the fields by name, in its own order.
struct alignas(64) EffectRec {
  Integer Kind = 0;
  VBool Active = kFalse;    // False ends the effect at the next effects update
  Single Age = 0;           // 0 .. 1 within the current cycle
  Single AgeRate = 0;
  Integer Loops = 0;        // cycles still to play, -1 endless
  Integer Gfx = 0;          // effect graphic 1 .. 55; 52 .. 55 are beams
  D3DVECTOR Position;       // in the owner's frame (animations, particles), else world
  D3DVECTOR Velocity;
  D3DVECTOR Drift;
  Integer OwnerKind = 0;    // owner reference; kind 1 the station's side, 4 an enemy ship's
  Integer OwnerIndex = 0;
  Integer OwnerSub = 0;
  Integer Hue = 0;
  Single Size = 0;
  Single Saturation = 0;
  Single Value = 0;
  Single Angle = 0;         // stretch of the sprite along AngleAxis
  D3DVECTOR Axis;           // orientation angles for the drawing
  D3DVECTOR AngleAxis;
  Single Spare = 0;         // 1.0 at creation; carried by the wave snapshot only
  Single Speed = 0;         // units per ms
  D3DVECTOR Direction;      // unit direction of motion
  Single Travelled = 0;     // distance a projectile has used of Weapon.Range
  D3DVECTOR GridCell;       // proximity-grid cell (x, 0, z) of a projectile
  Integer GridSlot = 0;     // a projectile's slot in its cell's shot list, 0 none
  Integer TargetKind = 0;   // target reference, 0 none
  Integer TargetIndex = 0;
  Integer TargetSub = 0;
  D3DVECTOR TargetPoint;    // aim point in the target's frame; a world point with no target
  D3DVECTOR AimPoint;       // world position of TargetPoint
  D3DVECTOR OwnerPoint;     // beams: the origin in the owner's frame
  Integer LastHitKind = 0;  // contact record: 1 the station, 4 a ship
  Integer LastHitIndex = 0;
  VBool ShieldPassed = kFalse;
  VBool HullPassed = kFalse;
  Single Strength = 0;      // remaining damage multiplier, 1.0 at creation
  ::Weapon Weapon;          // private copy of projectiles, area effects and beams
  D3DVECTOR UnitHeading;    // a Direction the flight found of length exactly 1 (a memo: not stored, 0 none)
};

// Every live effect, used from index 1; removal moves the last effect into the hole.
extern List<EffectRec> ActiveEffects;

// The 16-bit references bound the list. Explosions and particles are only looks: they are refused
// once the list holds kCosmeticEffectLimit records, so that shots and beams still find room.
constexpr Long kMaxEffects = 32767;
constexpr Long kCosmeticEffectLimit = 30000;

// The animation rate per ms of effect graphic gfx (1 .. 55); 0 for any other number.
Single GetEffectAnimRate(Integer gfx);

// ---- Weapons and spawners -----------------------------------------------------------------------
//
// Each spawner appends one record and returns its index, or 0 when it created nothing: a graphic
// of the wrong family (52 .. 55 are beams, and only beams), or a full list. A refused spawn makes
// no extras and sets no link. Positions are world points; AgeRate is GetEffectAnimRate(gfx) x
// rateScale. Spawners validate nothing else. Vectors and weapons are taken by value, so an
// argument read from ActiveEffects itself survives the append.

// A run-time weapon (tractor and mining beams, the science lab's pulse and well); non-zero seek
// homes; UpdateTimer 0.
Weapon MakeWeapon(Integer type, Integer damage, Single radius, Single range, Single speed, Single arc, Integer hp,
                  Integer seek, Integer dropOff, Single penetration, Integer emp, Integer ion, Integer armrDmg,
                  Single updateTime);
// An animation moving with its owner, then 10 x (EffectsDetail - 1) sparks and 5 x (EffectsDetail
// - 1) debris particles when asked. Owner kind 2 (a hardpoint) and 5 or 6 (a ship weapon) get the
// explosion as their EffectLink.
Integer SpawnExplosion(Integer gfx, Integer hue, Single saturation, Single value, Single size, D3DVECTOR pos,
                       D3DVECTOR axis, Single angle, D3DVECTOR angleAxis, Single rateScale,
                       Integer loops, Integer ownerKind, Integer ownerIndex, Integer ownerSub, bool particles,
                       bool debris);
// A particle moving along dir at speed units per ms in its owner's frame, accelerating along drift
// by driftRate / 1000 per ms.
Integer SpawnParticle(Integer gfx, Integer hue, Single saturation, Single value, Single size, D3DVECTOR pos,
                      D3DVECTOR axis, Single angle, D3DVECTOR angleAxis, Single speed,
                      D3DVECTOR dir, Single driftRate, D3DVECTOR drift, Single rateScale, Integer loops,
                      Integer ownerKind, Integer ownerIndex, Integer ownerSub);
// A projectile leaving muzzleLocal of its owner's frame along the unit dir, aimed at targetLocal
// of its target's frame, entered in its cell's shot list. A drone spreads up to 22.5 degrees each
// way and starts its 2500 ms launch phase. With trail and EffectsDetail above 1 a launch flash
// (graphic 39, or 40 at detail 3) rides on the shooter's muzzle.
Integer SpawnProjectile(Integer gfx, Integer hue, Single saturation, Single value, Single size,
                        D3DVECTOR muzzleLocal, Integer ownerKind, Integer ownerIndex,
                        D3DVECTOR targetLocal, Integer targetKind, Integer targetIndex, D3DVECTOR dir,
                        Weapon weapon, D3DVECTOR axis, Single angle, Single rateScale, bool trail);
// A pulsing area effect (blast, EMP pulse, gravity well) at a world point; in no grid list.
Integer SpawnAreaEffect(Integer gfx, Integer hue, Single saturation, Single value, Single size, D3DVECTOR pos,
                        Weapon weapon, D3DVECTOR axis, Single angle, D3DVECTOR angleAxis,
                        Single rateScale, Integer loops, Integer ownerKind, Integer ownerIndex);
// A beam from originLocal of its owner's frame to targetLocal of its target's frame (graphics 52 ..
// 55 only). Owner kinds 2, 3 (hardpoints) and 5, 6 (ship weapons) get it as their EffectLink; a
// comet (8) or debris piece (9) target gets it as its Holder.
Integer SpawnBeam(Integer gfx, Integer hue, Single saturation, Single value, Single size,
                  D3DVECTOR originLocal, Integer ownerKind, Integer ownerIndex, Integer ownerSub,
                  D3DVECTOR targetLocal, Integer targetKind, Integer targetIndex, Integer targetSub,
                  Weapon weapon, Single rateScale, Integer loops);

// ---- Removal and the proximity grid ---------------------------------------------------------------

// Removes effect index (1 .. upper bound): releases the links and targets that name it, moves the
// last effect into the hole and renames every link to that one. The caller examines index again.
// Each removal scans every hardpoint, ship weapon and effect.
void RemoveEffect(Integer index);

// A projectile's registration in its cell's PlayerShots (kind 1) or EnemyShots (kind 4) list. Each
// call updates the effect's own GridCell and GridSlot; cells outside the grid are ignored.
// Enters the effect at slot (0 appends); another kind stores the cell with slot 0.
void AddEffectToGrid(Integer effectIndex, Integer kind, const D3DVECTOR& cell, Integer slot);
// Takes the effect out of cell's list (the last entry moves into its slot); then slot 0, cell 0.
void RemoveEffectFromGrid(Integer effectIndex, Integer kind, const D3DVECTOR& cell);
// Removes, then appends at newCell, only when newCell differs from cell on x or z.
void MoveEffectInGrid(Integer effectIndex, Integer kind, const D3DVECTOR& cell, Integer slot,
                      const D3DVECTOR& newCell);

// ---- Side indexes of the fast removals ----------------------------------------------------------
//
// Who names an effect (target kind 10) and which effects name a ship, for the fast RemoveEffect,
// DestroyEnemy and RemoveEnemy (FastPaths.Removals). An index lives for one update: UpdateEffects
// opens both on entry, UpdateEnemies (whose turrets choose targets) only the ships', and each
// closes them on exit; outside them every use builds an index afresh. Entries can be stale: users
// check each one. The aim index's entries for effects aiming at effects last from update to
// update (FastPaths.LastingAimIndex): an effect takes an effect as target only when spawned.

void OpenBattleIndexes();
void OpenShipIndex();
void CloseBattleIndexes();
// The battle lists were re-created (start-up, screen reset, snapshot load, reset): indexes emptied,
// the waypoint search's grid of blockers among them.
void ResetBattleIndexes();
// The effects that named ship (as target, owner or contact record) when last seen, each once or
// more; the reference stays valid until the next index call.
const std::vector<Integer>& EffectsNamingShip(Integer ship);
// Ship `from` now stands at index `to` (RemoveEnemy): its entries follow it.
void NoteShipMoved(Integer from, Integer to);
// Effect `effect` took ship as its contact record.
void NoteShipContact(Integer effect, Integer ship);
// A ship weapon took an effect as its target (FastPaths.WeaponAimList).
void NoteShipWeaponAimsAtEffect(Integer ship, Integer weapon);

// ---- Per-frame update -----------------------------------------------------------------------------

// Walks ActiveEffects once: removes inactive records, ages animations, moves particles, pulses
// area effects and beams and flies projectiles. Effects spawned during the walk are updated in it.
void UpdateEffects();
// One frame of a projectile: expiry, drone phases, homing, flight through the grid, hits on ships
// (player side) or the station (enemy side), threat registration and shooting projectiles down.
void UpdateProjectile(Integer index);
// Step G of a player projectile's update: effect i (a missile, torpedo or drone) is near ship, at
// distance from its centre, and becomes a candidate for the ship's defensive weapons. The literal
// form appends an entry at every call; the fast one (FastPaths.Threats) leaves out a call that
// repeats the entry the ship's list ends with.
void RegisterShipThreat(Integer i, Integer ship, Single distance);
// One frame of an area effect: its pulse on every ship (player side) or the station (enemy side),
// the wear-down of enemy missiles by a player pulse, and its own age rule (28 -> 29 -> 30).
void UpdateAreaEffect(Integer index);
// One frame of a beam: both ends follow their objects, and a pulse hurts the station, a ship or a
// missile, or mines a comet into ore. The caller ages the beam afterwards.
void UpdateBeam(Integer index);

// The collision shapes of the station (kind 1, unturned) and of ship index (kind 4, turned by its
// Angles): the shield bubble's radii, 1.23 x its model's shield extents, and the hull's, 1.35 x
// its hull extents. A model the tables do not name has no extents.
D3DVECTOR ShieldRadii(Integer kind, Integer index);
D3DVECTOR HullRadii(Integer kind, Integer index);

// ---- Detonation, deflection, hit flashes, wreckage ------------------------------------------------

// Makes weapon go off at pos: a blast area effect of the given side (or an EMP pulse), an
// explosion and a sound, by its Radius. Changes weapon (Type 0, DropOff 5): callers pass a copy.
void Detonate(D3DVECTOR pos, Integer hue, Weapon& weapon, Integer ownerKind);
// Sends a projectile back the way it came as a shot of the other side, at full strength, into that
// side's list of its cell; a shot in no list (outside the grid) stays in none.
void DeflectProjectile(Integer effectIndex, Integer ownerKind, Integer ownerIndex);
// A drone that struck a shield or hull turns away for another run: its turn-away timer set to
// runMs and its heading turned at random by up to 30 degrees in yaw, then in pitch (two draws).
void TurnDroneAway(EffectRec& drone, Single runMs);
// The flash of a hit or of a small ship's death, with sparks, debris and a second flash by
// EffectsDetail.
void SpawnHitFlash(D3DVECTOR pos, bool sparks, bool doubleFlash, bool debris, Single size, Integer ownerKind,
                   Integer ownerIndex);
// Breaks a destroyed ship into 3 to 20 drifting debris pieces sharing value; none for a value
// below 0 (a ship removed without a kill).
void SpawnWreckage(D3DVECTOR pos, Single value, Single size);
// One frame of the destruction sequence of the station (kind 1, index 1) or a dying ship (kind 4):
// a step every 200 ms until step 50, with explosions, debris, modules blown off the station from
// step 10 and the final blast at step 45.
void UpdateDestructionSequence(Integer index, Integer kind);

// ---- Effect sprites and their batches --------------------------------------------------------------
//
// Every look of the battle is one of the effect graphics 1 .. 55 (EffectRec.Gfx; 52 .. 55 are
// beams): one or more camera-facing, flat, spun, stretched or tumbling quads cut from the three
// effect sheets (the Texture1 of the Geometry rows GeomEffectsSpecial + 0, + 1, + 2). The quads of
// a frame collect in four batches of lit vertices, each with its sheet and blend:
//   SpriteBatch0  sheet 0  additive glow (source colour, one)
//   SpriteBatch1  sheet 1  darkening smoke (zero, inverse source colour), counter-clockwise culled
//   SpriteBatch2  sheet 1  solid alpha-blended chunks and missile bodies, writing depth, keyed
//   SpriteBatch3  sheet 2  additive glow
// A batch is a vertex list (engine/vertices.h: its upper bound is its vertex count). Per frame:
// ClearSpriteBatches, any number of AddEffectSprite and direct AddBillboard calls, then
// FlushSpriteBatches. Clearing keeps the lists' capacity, so a frame allocates nothing once the
// batches have grown to the battle's size.
extern LVertexList SpriteBatch0, SpriteBatch1, SpriteBatch2, SpriteBatch3;
// The shield looks' phase 0 .. 4: GeomEffectsShield + trunc(ShieldShimmer) is the look drawn.
extern Single ShieldShimmer;

// The texture rectangle (u0, v0)-(u1, v1) of one cell of a 4 x 4 block of square cells of side
// cellSize whose top-left corner lies at (originU, originV). Cells run row by row; cell -1 takes
// the cell from phase (phase x 15 truncated: cell 15 only at phase 1). A cell outside 0 .. 15
// writes nothing.
void GetSpriteSheetCell(Single phase, Single& u0, Single& v0, Single& u1, Single& v1, Integer cell,
                        Single cellSize, Single originU, Single originV);

// Empties the four batches (at start-up, at a screen reset and at the start of every 3D pass).
void ClearSpriteBatches();
// Appends the quads of graphic gfx at world point pos, animation phase phase (0 .. 1), to its
// batches; nothing when the graphic's sphere is out of CullMatrix's view or beyond 512 units, and
// nothing for 40, 47 .. 50, 54, 55 (DrawEffects composes them) or a number outside 1 .. 55.
// sizeZ doubles as the length of streaks and beams; axis holds angles (x pitch, y yaw, z roll) and
// the debris chunks 19 .. 22 turn it while seen and the simulation runs; stretch is a unit
// direction; hue -1 is white. The owner reference matters to the graphics fixed to it (17, 18, 27).
// A graphic with a flicker or a random brightness draws its random number only when seen.
void AddEffectSprite(const D3DVECTOR& pos, Integer gfx, Integer hue, Single sizeX, Single sizeY, Single sizeZ,
                     Single phase, D3DVECTOR& axis, const D3DVECTOR& stretch, Single saturation, Single value,
                     Integer ownerKind, Integer ownerIndex);
// Draws the batches that hold vertices, one draw each, in the order 2, 1 (sheet 1), 0 (sheet 0),
// 3 (sheet 2): at most four draws and three texture binds. It does not empty them.
void FlushSpriteBatches();

// ---- Effects drawing and shield bubbles -----------------------------------------------------------

// Every active effect as sprites into the view rectangle (screen pixels), the smoke trails of
// missiles (spawned here and drawn in the same pass), the flush of the batches, then the shield
// bubbles. Stores each drawn beam's AngleAxis (unit start-to-end) and Angle (half its length).
void DrawEffects(Integer x1, Integer y1, Integer x2, Integer y2);
// Advances ShieldShimmer and draws the bubble of every enemy ship and of the station.
void DrawShieldHits();
// Decays glow (0.0008 per ms while the simulation runs), stores it clamped to 0 .. 1 and, while it
// is above 0, draws one bubble of the shield extents around world with chance `chance`.
// Detailed picks the look's detailed sphere from EffectsDetail 2. One draw call; none and no
// random number at glow 0.
void DrawShieldBubble(const D3DMATRIX& world, const D3DVECTOR& shieldExtent, Single& glow, Single chance,
                      bool detailed);

// ---- Model emitters -------------------------------------------------------------------------------
//
// Decorations of a model as it is drawn (model is a Models index, world its model-to-world
// frame). Sprites go to the batches; particles and spark bursts become effects that ride on the
// owner reference. None of them spawns anything while the simulation is halted.

// Dark patches fixed to the hull at the damage points (kinds 1 .. 5), growing as hullFraction
// falls, and, with ShowDamage, fire and smoke particles from kinds 3 .. 5 of a badly hurt hull.
// One random number per damage point whatever its kind. hueA, hueB, hueC colour kinds 5, 3, 4.
void DrawModelEmitters(Integer model, Single hullFraction, const D3DMATRIX& world, Integer ownerKind,
                       Integer ownerIndex, Integer hueA, Integer hueB, Integer hueC, Single brightness,
                       Single cloudRoll, Single scale, bool noParticles);
// A flare and (unless singleFlare is 1) an exhaust streak along stretch on every engine point;
// idle engines puff exhaust. Nothing at throttle 0.
void DrawEngineGlow(Integer model, const D3DMATRIX& world, const D3DVECTOR& stretch, Integer ownerKind,
                    Integer ownerIndex, Integer hue, Single throttle, Single scale, bool noParticles,
                    Integer singleFlare);
// Now and then a spark burst somewhere on a hull of damage level `damage` (0 intact: nothing, and
// no random number). flag selects the second view weighting and a flatter spark shell.
void SpawnHullSparks(Integer model, Single damage, const D3DMATRIX& world, const D3DVECTOR& facing,
                     Integer ownerKind, Integer ownerIndex, bool flag, Single sizeScale);
// The tesseract field's flickering shell: the model's mesh around world, jittered and swollen
// anew at every call, drawn additively in the GeomGUINull texture. One draw call.
void DrawTesseractField(Integer model, const D3DMATRIX& world);
