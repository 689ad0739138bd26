// Object references: shots, beams, explosions, weapon targets and target lists hold what they are
// attached to or aim at as a triple (Kind, Index, SubIndex) with a point in that object's own
// frame, so a spark stays on the part of a ship it struck while the ship turns. This module turns
// such a point into a world point and back, reports how the object moves, aims between two
// referenced objects, and gives the proximity-grid cell of a world point.
//
// A reference with Kind 0 or an Index below 1 is empty: its point is a world point. A reference
// whose Index lies past its list (or, for kinds 5 and 6, whose SubIndex names no weapon of the
// ship) resolves like an empty one; the removers that rename references keep that from happening.
// A point goes through each frame in turn, one vector times one matrix per step.
#pragma once

#include <cmath>

#include "core/types.h"

enum ObjectKind : Integer {
  ObjectNone = 0,
  ObjectStation = 1,        // Mission.Station (any index of 1 or more)
  ObjectModule = 2,         // a hardpoint's module frame (slot frame scaled by 0.2)
  ObjectModuleTurret = 3,   // a hardpoint's turret
  ObjectShip = 4,           // EnemyShips
  ObjectShipMount = 5,      // a ship weapon's mount: Index the ship, SubIndex the weapon
  ObjectShipBarrel = 6,     // a ship weapon's barrel: Index the ship, SubIndex the weapon
  ObjectJumpPoint = 7,      // Scene.JumpPoints
  ObjectComet = 8,          // Scene.Comets
  ObjectDebris = 9,         // Scene.Debris
  ObjectEffect = 10,        // ActiveEffects
};

// The world position of point given in the referenced object's frame; (0, 0, 0) for a kind
// outside 0 .. 10 with an index of 1 or more.
D3DVECTOR ObjectPosition(const D3DVECTOR& point, Integer kind, Integer index, Integer subIndex);
// The point of the referenced object's frame that lies at the world point: the inverse of
// ObjectPosition.
D3DVECTOR WorldToObject(const D3DVECTOR& point, Integer kind, Integer index, Integer subIndex);
// The object's speed (world units per ms) and unit direction of motion. A comet and a kind above
// 10 leave both as the caller set them; ships report the speed of their AI state slowed by a
// gravity well, heading for their waypoint.
void ObjectMotion(Integer kind, Integer index, Single& speed, D3DVECTOR& direction);
// Resolves both references (positions and motions) and aims through ComputeIntercept: shotSpeed
// in and out, aimDirection and aimPoint out; shift is its time shift (the ship weapons pass -1).
void ComputeObjectIntercept(const D3DVECTOR& shooterPoint, Integer shooterKind, Integer shooterIndex,
                            Integer shooterSub, const D3DVECTOR& targetPoint, Integer targetKind, Integer targetIndex,
                            Integer targetSub, Single& shotSpeed, D3DVECTOR& aimDirection, D3DVECTOR& aimPoint,
                            Integer shift);
// The proximity-grid cell (cell x, 0, cell z) of a world point, cells of 5 units with cell 0
// spanning -2.5 .. 2.5: 2.4 is cell 0, 2.5 cell 1, -2.5 cell -1. Whole numbers held as Singles,
// not clamped (NaN stays NaN). Inline: every moving ship and effect takes it every frame.
inline D3DVECTOR SnapToGrid(const D3DVECTOR& point) {
  constexpr double kFifth = 1.0f / 5;  // a fifth in single precision
  auto cell = [](Single v) {
    const double shifted = v > 0 ? double(v) + 2.5 : double(v) - 2.5;
    return static_cast<Single>(std::trunc(shifted * kFifth));
  };
  return D3DVECTOR{cell(point.x), 0, cell(point.z)};
}
