// The mission backdrop: the scene around the station (the proximity grid, the scene lights, the
// skybox set and the backdrop objects), the generators that fill it, and its per-frame update.
//
// Scene is re-created by InitTerrain at every scene set-up and then filled by the generators.
// Every list of it is 1-based (element 0 exists and stays empty) and grows by one at the end;
// during a battle only Debris (RemoveDebris moves the last piece into the hole and renames the
// beam that holds it) and the grid's lists shrink. Scene light i is device light i.
// Booleans are VBool (-1 / 0) because the wave snapshots store them as 16-bit values.
#pragma once

#include <array>

#include "core/types.h"
#include "engine/math_inline.h"
#include "engine/vertices.h"

// ---- Proximity grid -----------------------------------------------------------------------------
//
// 21 x 21 cells of 5 units on x and z around the station, cells -10 .. 10 on each axis (cell 0
// spans -2.5 .. 2.5); a world point's cell is SnapToGrid's (core/references.h). Enemy ships enter
// four parts each into ShipParts; projectiles enter PlayerShots (owner kind 1) or EnemyShots
// (owner kind 4). Every owner keeps the cell it was entered in and its slot, the entry's index in
// that cell's list (0: not entered), and renames its slot when a removal moves its entry.

struct GridShipPart {
  Integer Part = 0;  // which of the ship's four entries, 1 .. 4
  Integer Ship = 0;  // EnemyShips index
};

struct GridCell {
  List<GridShipPart> ShipParts;
  List<Integer> PlayerShots;  // ActiveEffects indexes of the station's projectiles
  List<Integer> EnemyShots;   // ActiveEffects indexes of the enemy ships' projectiles
};

constexpr Integer kGridLow = -10, kGridHigh = 10;
constexpr int kGridSize = kGridHigh - kGridLow + 1;

// ---- Scene lights -------------------------------------------------------------------------------

struct SceneLight {
  D3DVECTOR Position;
  D3DVECTOR Direction;         // unit vector from Position toward the origin
  Integer Type = 0;            // 1 point, 2 spot, 3 directional
  Single Range = 0;
  Single Red = 0, Green = 0, Blue = 0;  // 0 .. 1, before Intensity
  ColorARGBValue Colour;       // 0x00RRGGBB of Intensity x (Red, Green, Blue)
  Single Intensity = 0;
  Single Specular = 0;
  Single Attenuation0 = 0, Attenuation1 = 0, Attenuation2 = 0;
};

// ---- Backdrop objects ---------------------------------------------------------------------------
//
// All eight open with a 16-bit kind field, Reserved (always 0), Active, a size and Position. The
// phases and speeds are advanced by the drawing and the update.

struct Star {
  Integer Class = 0;           // colour class 1 .. 7
  Integer Reserved = 0;
  VBool Active = kFalse;
  Single Size = 0;
  D3DVECTOR Position;          // far stars: on the sphere of radius 46080
  VBool IsSun = kFalse;
  Single TwinklePhase = 0;
  Single SpinPhase = 0;
  Single SpinSpeed = 0;
  Integer TwinkleDirection = 0;
  D3DVECTOR Axis;
};

struct Planet {
  Integer Type = 0;            // 1 .. 9: model and texture row GeomPlanets + Type
  Integer Reserved = 0;
  VBool Active = kFalse;
  Single Scale = 0;
  D3DVECTOR Position;
  D3DMATRIX World;             // scale, tilt, turn toward the sun, then Position
  Single Phase = 0;            // spin phase 0 .. 1
  Single Phase2 = 0;
  Single SpinSpeed = 0;
  Integer SpinSign = 0;
  D3DVECTOR SunDirection;      // unit vector toward its sun
  VBool Flag2 = kFalse;        // stored; nothing depends on it
  Single GlowRed = 0, GlowGreen = 0, GlowBlue = 0;
  ColorARGBValue GlowColour;   // 0x00RRGGBB
  VBool HasRings = kFalse;
  Single RingRed = 0, RingGreen = 0, RingBlue = 0;
  ColorARGBValue RingColour;   // 0x00RRGGBB
};

struct BlackHole {
  Integer Type = 0;            // always 0
  Integer Reserved = 0;
  VBool Active = kFalse;
  Single Size = 0;
  D3DVECTOR Position;
  Single TiltDeg = 0;          // tilt of the disc
  Single Phase = 0;
  Single Phase2 = 0;
  Single SpinSpeed = 0;
  Integer SpinSign = 0;
  D3DVECTOR Axis;
};

// Red, green and blue of a nebula cloud colour; the fourth value stays 0 and is never read.
struct NebulaColour {
  Single Red = 0, Green = 0, Blue = 0, Unused = 0;
};

struct NebulaCloud {
  Integer DetailClass = 0;     // 0 .. 3: drawn when at most TerrainDetail
  Integer Reserved = 0;
  VBool Active = kFalse;
  Single Size = 0;
  D3DVECTOR Position;
  VBool Dark = kFalse;         // drawn subtractively
  NebulaColour Colour1;        // dim
  NebulaColour Colour2;        // bright
  Single BlendPhase = 0;       // mixes the two colours
  Single SpinPhase = 0;
  Single SpinSpeed = 0;
  Integer BlendDirection = 0;  // +1 or -1
  D3DVECTOR Axis;
};

struct Asteroid {
  Integer DetailClass = 0;     // 0 .. 3
  Integer Reserved = 0;
  VBool Active = kFalse;
  Single Scale = 0;
  D3DVECTOR Position;
  Single Phase = 0;            // tumble
  Single Phase2 = 0;
  Single SpinSpeed = 0;
  Integer SpinDirection = 0;
  D3DVECTOR Angles;            // degrees
};

// An enemy arrival vortex.
struct JumpPoint {
  Integer Type = 0;            // 0 invisible, 1 or 2 drawing style
  Integer Reserved = 0;
  VBool Active = kFalse;       // while the vortex opens, stays open and closes
  Single Size = 0;             // Type x 7
  D3DVECTOR Position;          // where ships arrive
  Single SpinPhase = 0;
  Single Opening = 0;          // 0 .. 1.5
  Single SpinSpeed = 0;
  Integer OpenDirection = 0;   // +1 opening, -1 closing
  D3DVECTOR Axis;
};

struct Comet {
  Integer Type = 0;            // 0 or 1; chunks mined from it get this type
  Integer Reserved = 0;
  VBool Active = kFalse;
  Single NucleusSize = 0;
  D3DVECTOR Position;          // computed every frame
  D3DVECTOR SunPosition;       // its tail points away from it
  Integer Holder = 0;          // ActiveEffects index of the mining beam, 0 none
  D3DVECTOR OrbitCentre;
  Single Speed = 0;            // phase per ms
  Single SemiAxisB = 0;        // along the orbit's local x
  Single SemiAxisA = 0;        // along the orbit's local z
  Single FocusOffset = 0;      // 1 - eccentricity
  Single YawDeg = 0;
  Single TiltDeg = 0;
  Single Phase = 0;            // -1 .. 1 (x 180 degrees)
  Single SpinPhase = 0;
  Single SpinSpeed = 0;
  Integer Direction = 0;       // +1 or -1
  D3DVECTOR Angles;            // nucleus orientation, degrees
};

// Drifting salvage: types 0 and 1 comet chunks, 2 and 3 ship wreckage (model row GeomDebris + Type).
struct DebrisPiece {
  Integer Type = 0;
  Integer Reserved = 0;
  VBool Active = kFalse;
  Single Size = 0;
  D3DVECTOR Position;
  D3DVECTOR Direction;         // drift direction (not normalised)
  Single Speed = 0;            // drift per ms while > 0, then the last (negative) pull step
  Integer Holder = 0;          // ActiveEffects index of the tractor beam, 0 none
  Single Value = 0;            // salvage value
  Single SpinPhase = 0;
  Single Phase2 = 0;
  Single SpinSpeed = 0;
  Integer SpinDirection = 0;
  D3DVECTOR Angles;            // degrees
};

// ---- The scene ----------------------------------------------------------------------------------

struct SceneRec {
  std::array<std::array<GridCell, kGridSize>, kGridSize> ProximityGrid;  // [x + 10][z + 10]
  List<SceneLight> SceneLights;
  Integer SkyboxSet = 0;       // 1-based skybox texture set
  List<Star> Stars;
  List<Planet> Planets;
  List<BlackHole> BlackHoles;
  List<NebulaCloud> NebulaClouds;
  List<Asteroid> Asteroids;
  List<JumpPoint> JumpPoints;
  List<Comet> Comets;
  List<DebrisPiece> Debris;    // at most 32767 pieces: 16-bit references and holders name them
};

extern SceneRec Scene;
extern Single SunLightIntensity;  // the suns' light intensity, set by the scene set-ups (1.0 or 0.5)

// Empties and re-creates Scene, switching off every device light.
void InitTerrain(Integer skyboxSet);

// ---- Lights ---------------------------------------------------------------------------------------

// Appends a scene light n and sets and enables device light n (the engine's start-up light 1
// gives way to the scene's first light). Attenuations are per unit of range.
void AddLight(const D3DVECTOR& position, Integer type, Integer range, Single red, Single green, Single blue,
              Single intensity, Single attenuation0, Single attenuation1, Single attenuation2, Single specular);
// Switches on the scene lights that may reach point: every spot and directional light, and a
// point light when point lies strictly inside the cube of half-side Range around it. Nothing is
// switched off here.
void EnableLightsNear(const D3DVECTOR& point);
// Switches off every device light of the engine's light table, not only the scene's.
void DisableAllLights();
// Sets every scene light again at its own index (after the display was re-created).
void ReapplySceneLights();

// ---- Grid rules -----------------------------------------------------------------------------------
//
// The one implementation of the registration rules that ships and projectiles follow. Each call
// names the cell list through a member of GridCell and passes the owner's stored cell and slot,
// which the call keeps up to date. A cell outside -10 .. 10 on either axis (NaN included) is never
// entered, moved into or removed from. Every call is O(1).

// -10 <= x <= 10 and -10 <= z <= 10; NaN and infinite cells lie outside. In line, as are the two
// below: the registrations, the projectiles' looks at their cells and the fleet's prefetches of
// cell lists ask them many times a frame.
inline bool IsGridCellInside(const D3DVECTOR& cell) {
  // Written so that a NaN cell compares false and counts as outside.
  return cell.x >= kGridLow && cell.x <= kGridHigh && cell.z >= kGridLow && cell.z <= kGridHigh;
}
// A cell number's index into ProximityGrid: the number rounded as RoundInt rounds it, less
// kGridLow. Inside the grid the processor's conversion alone rounds it so (from the Single as
// from its double, in the same rounding mode, with nothing to clamp); a caller that has asked
// IsGridCellInside leaves the compiler nothing more to test.
inline size_t GridIndexOf(Single number) {
#if defined(__SSE2__)
  if (number >= kGridLow && number <= kGridHigh)
    return static_cast<size_t>(_mm_cvtss_si32(_mm_set_ss(number)) - kGridLow);
#endif
  return static_cast<size_t>(fast::RoundToInteger(number) - kGridLow);
}
// The cell's lists; the cell must lie inside.
inline GridCell& GridCellAt(const D3DVECTOR& cell) {
  return Scene.ProximityGrid[GridIndexOf(cell.x)][GridIndexOf(cell.z)];
}

template <typename T>
using GridListOf = List<T> GridCell::*;
// The shot list of an owner side: PlayerShots for kind 1, EnemyShots for kind 4, none (nullptr)
// for any other kind.
GridListOf<Integer> ShotListOf(Integer ownerKind);

// What a removal moved: the last entry took the hole at Slot, and the owner that Entry names must
// take Slot as its new slot. Slot 0: nothing moved.
template <typename T>
struct GridRename {
  Integer Slot = 0;
  T Entry{};
};

// Enters entry into cell: at ownerSlot when it is not 0, else appended (ownerSlot = the new upper
// bound); then ownerCell = cell. With no list (nullptr) only the cell is stored and the slot is 0.
template <typename T>
void AddToGrid(GridListOf<T> list, const D3DVECTOR& cell, const T& entry, D3DVECTOR& ownerCell, Integer& ownerSlot);
// Removes the owner's entry from ownerCell (when inside and ownerSlot is not 0): the last entry
// moves into the hole; then ownerSlot = 0 and ownerCell = (0, 0, 0).
template <typename T>
GridRename<T> RemoveFromGrid(GridListOf<T> list, D3DVECTOR& ownerCell, Integer& ownerSlot);
// Removes, then adds at newCell, only when newCell differs from ownerCell on x or z.
template <typename T>
GridRename<T> MoveInGrid(GridListOf<T> list, const D3DVECTOR& newCell, const T& entry, D3DVECTOR& ownerCell,
                         Integer& ownerSlot);

extern template void AddToGrid(GridListOf<GridShipPart>, const D3DVECTOR&, const GridShipPart&, D3DVECTOR&, Integer&);
extern template void AddToGrid(GridListOf<Integer>, const D3DVECTOR&, const Integer&, D3DVECTOR&, Integer&);
extern template GridRename<GridShipPart> RemoveFromGrid(GridListOf<GridShipPart>, D3DVECTOR&, Integer&);
extern template GridRename<Integer> RemoveFromGrid(GridListOf<Integer>, D3DVECTOR&, Integer&);
extern template GridRename<GridShipPart> MoveInGrid(GridListOf<GridShipPart>, const D3DVECTOR&, const GridShipPart&,
                                                    D3DVECTOR&, Integer&);
extern template GridRename<Integer> MoveInGrid(GridListOf<Integer>, const D3DVECTOR&, const Integer&, D3DVECTOR&,
                                               Integer&);

// ---- Generators -----------------------------------------------------------------------------------
//
// Each appends to the end of its list and fills every field from literal arguments and the one
// random generator, in the order of draws given with it, so a scripted sequence decides the
// layout. Integer kinds are stored in 16-bit fields (their low 16 bits). No argument is checked.

// A far star (pushed out to radius 46080 along position) or a sun; a sun adds a directional scene
// light while fewer than 8 exist. Draws: TwinklePhase, SpinPhase.
void AddStar(const D3DVECTOR& position, Long size, Integer starClass, VBool isSun);
// Draws: Phase.
void AddPlanet(const D3DVECTOR& position, Long size, Long type, const D3DVECTOR& sunPosition, Single tiltDeg,
               Integer spinSign, VBool flag2, VBool hasRings);
// Draws: Phase.
void AddBlackHole(const D3DVECTOR& position, Long size, Single tiltDeg, Integer spinSign);
// Draws: DetailClass, then the angles x, y, z.
void AddAsteroid(const D3DVECTOR& position, Single size);
// The asteroids of an arc of a ring, denser with the radius. Draws per asteroid: its size share,
// yaw and pitch of its offset, then AddAsteroid's.
void AddAsteroidBelt(const D3DVECTOR& centre, Single centreAngle, Single arcDeg, Single tiltDeg, Single radius,
                     Single thickness, Single density, Single maxSize);
// Draws: DetailClass, BlendPhase, SpinPhase, BlendDirection.
void AddNebulaCloud(const D3DVECTOR& position, Single size, const NebulaColour& colour1, const NebulaColour& colour2,
                    VBool dark);
// The dim and bright colours of a nebula ring at t (0 .. 1) for style 0 grey, 1 blue, 2 red;
// another style, or t from 0.33 up to below 0.333, leaves both as they were.
void GetNebulaColours(Long style, NebulaColour& colour1, NebulaColour& colour2, Single t);
// Nine rings of clouds around centre, turned to face the camera of the moment (BillboardMatrix).
// Draws per cloud: yaw and pitch, then AddNebulaCloud's.
void AddNebula(const D3DVECTOR& centre, Single radius, Long style, Single density);
// A closed jump point. Draws: SpinPhase.
void AddJumpPoint(const D3DVECTOR& position, Long type);
// Draws: NucleusSize, Phase, Direction, then the angles x, y, z.
void AddComet(const D3DVECTOR& orbitCentre, const D3DVECTOR& sunPosition, Integer type, Single speed,
              Single semiAxisA, Single semiAxisB, Single eccentricity, Single yawDeg, Single tiltDeg);
// A drifting piece: a chunk (type 0, 1) is worth 500 x its unscaled size, wreckage (2, 3) the
// value given. Nothing is appended once Debris holds 32767 pieces. Draws: size, angles x, y, z.
void AddDebris(const D3DVECTOR& position, const D3DVECTOR& velocity, Long type, Single value, Single scale);
// Removes piece index (1 .. count; another index does nothing): its tractor beam lets go (aiming
// at its last world point), and the last piece moves into the hole with its beam renamed.
void RemoveDebris(Integer index);

// ---- Comet and debris motion, salvage --------------------------------------------------------------
//
// Comets run their elliptic orbits for the whole scene. A debris piece drifts to a stop, is then
// pulled in a straight line toward the station's hull point (0, -1, 0 in the station's frame),
// caught by a tractor beam within 12.5 units of the station's centre and pulled faster, and
// collected at the hull point into money, salvage total, points and rank. Both walks are linear in
// their lists; a collected piece leaves the list through RemoveDebris.

// Per-frame backdrop update: UpdateComets, then UpdateDebris; first of the five simulation updates.
void UpdateTerrain();
// Each comet's phase advances (three times as fast at phase 0 as at +-1, wrapping within -1 .. 1)
// and its Position follows on the orbit.
void UpdateComets();
// Drift, pull, capture and collection of every piece. While the station does not exist, pieces
// that no longer drift stand still and nothing is caught or collected.
void UpdateDebris();

// ---- Drawing ----------------------------------------------------------------------------------------
//
// The frame renderers draw the backdrop first, in this order, each with the frame's viewport:
// DrawSkybox, DrawFarTerrain, ClearZBuffer, RestoreView, DrawNearTerrain. The far pass draws the
// bodies far outside the battle (planets, asteroids, nebulae, black holes, stars); the depth clear
// lets the near pass (jump points, comets, debris) lie over them whatever their distances.
// TerrainDetail (1 .. 3) adds layers and decides which asteroids and clouds are drawn (DetailClass
// at most TerrainDetail). Drawing advances the objects' animation phases and opens and closes
// the jump points, except while SimulationHalted is set: then everything is drawn and nothing
// moves. Every pass sets its whole render state and its stage-0 texture itself.

// The six faces of skybox set Scene.SkyboxSet around the eye (the sky view, so it never comes
// nearer) and the star field over them: seven draws.
void DrawSkybox(Integer x1, Integer y1, Integer x2, Integer y2);
// Twinkles and turns the stars and suns and draws them in one batch; at detail 2 and 3 every
// visible sun adds its lens flare, drawn after them as one batch of screen quads.
void DrawStars();
// Appends the 17 flare sprites of one sun on the line from the sun through the viewport's centre,
// nothing when the sun lies outside the viewport or behind the eye. intensity comes back faded by
// the sun's distance from the centre.
void DrawLensFlare(TLVertexList& flares, const D3DVECTOR& sunPosition, Single scale, Single& intensity);
// The stars' pass (additive, depth-tested, no depth write) and one draw of the list.
void DrawStarSprites(const LVertexList& sprites);

// Spins every planet about its own axis and draws it with DrawPlanet.
void DrawPlanets();
// One planet: the sun-side halo (detail 3) and atmosphere (detail 2, 3) sharing its glow by the
// view, the lit sphere (coarse model at detail 1, fine above) and, when it has one, its ring.
// flag2 and the three ring Singles are not read: the packed ring colour is.
void DrawPlanet(const D3DVECTOR& position, Integer type, Single scale, const D3DMATRIX& world,
                const D3DVECTOR& sunDirection, VBool flag2, Single glowRed, Single glowGreen, Single glowBlue,
                VBool hasRings, Single ringRed, Single ringGreen, Single ringBlue, ColorARGBValue ringColour);
// Spins the black holes' discs and draws every black hole in at most three batches.
void DrawBlackHoles();
// The darkening pass of the discs (detail 3), their glowing pass, and the cores, which black out
// what lies behind them and write depth.
void DrawBlackHoleBatches(const LVertexList& discs, const LVertexList& cores);
// Tumbles every asteroid; draws those in view whose DetailClass is at most TerrainDetail, one draw
// each.
void DrawAsteroids();
// Shifts the clouds' colours and turns them; draws the bright and the dark clouds in one batch each.
void DrawNebulae();

// The far pass: viewport, then planets (far 2560), asteroids and nebulae, black holes and stars
// (far 51200). The view of this pass is its visibility tests' CullMatrix.
void DrawFarTerrain(Integer x1, Integer y1, Integer x2, Integer y2);
// The near pass (far 512): jump points, comets, debris.
void DrawNearTerrain(Integer x1, Integer y1, Integer x2, Integer y2);
// Opens, holds and closes every active jump point (2 s opening, 2 s open, 2 s closing) and draws
// the visible ones in one batch. A Type 0 point is neither animated nor drawn.
void DrawJumpPoints();
// The billboards of one vortex (swirl, core, TerrainDetail + 1 rings; style 2 adds a glow) at
// opening open (0 .. 1).
void DrawJumpPointStyle1(LVertexList& list, const D3DVECTOR& position, Single size, Single spinPhase, Single open);
void DrawJumpPointStyle2(LVertexList& list, const D3DVECTOR& position, Single size, Single spinPhase, Single open);
// Spins the comet nuclei, lets comets of Type 0 and 1 shed tail particles away from their sun by
// chance, and draws the nuclei in view, one draw each.
void DrawComets();
// Tumbles the debris pieces and draws those in view, one draw each.
void DrawDebris();

// The scene, the sun intensity and the nebula colours back to their start values (tests).
void ResetBackdropState();
