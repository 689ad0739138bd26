// Object references resolved against the battle's lists: the station and its hardpoints, the
// enemy ships and their weapons, the jump points, comets and debris of the scene, and the effects.
// Every lookup checks its index first, so a stale reference passes its point through instead of
// reading past a list.
#include "core/references.h"

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"

namespace {

// The module frame is the slot frame scaled by 0.2; its inverse factor is 1 / 0.2 formed in
// single precision, which is exactly 5.
constexpr Single kModuleScale = 0.2f;
// WorldToObject multiplies by this where ObjectPosition multiplied by kModuleScale, so the two
// constants must change together: a module point at 10 lies at 2 in the slot frame, and 2 * 5
// brings it back to 10.
constexpr Single kModuleInverse = 5.0f;

// The pointer leads into the station's own list, so it is for immediate use and must not be kept
// across a change of that list. nullptr means the index names no slot.
const Hardpoint* FindHardpoint(Integer index) {
  const List<Hardpoint>& slots = Mission.Station.Hardpoints;
  return slots.Valid(index) ? &slots[index] : nullptr;
}

const EnemyShip* FindShip(Integer index) { return EnemyShips.Valid(index) ? &EnemyShips[index] : nullptr; }

// Takes the ship by reference, so a caller has to resolve the ship and test it for nullptr before
// asking for a weapon.
const ShipWeapon* FindWeapon(const EnemyShip& ship, Integer subIndex) {
  return ship.Weapons.Valid(subIndex) ? &ship.Weapons[subIndex] : nullptr;
}

// The Position of a jump point, comet, debris piece or effect; nullptr when the index is stale.
const D3DVECTOR* FindPlace(Integer kind, Integer index) {
  // These four kinds share one lookup because their frames are only shifted, never turned or
  // scaled: callers just add or subtract the Position.
  switch (kind) {
    case ObjectJumpPoint:
      return Scene.JumpPoints.Valid(index) ? &Scene.JumpPoints[index].Position : nullptr;
    case ObjectComet:
      return Scene.Comets.Valid(index) ? &Scene.Comets[index].Position : nullptr;
    case ObjectDebris:
      return Scene.Debris.Valid(index) ? &Scene.Debris[index].Position : nullptr;
    case ObjectEffect:
      return ActiveEffects.Valid(index) ? &ActiveEffects[index].Position : nullptr;
    default:
      return nullptr;
  }
}

// ObjectMotion knows no sub-index: a weapon reference that names no weapon of its ship moves
// like an empty reference, not with the ship.
void ReferenceMotion(Integer kind, Integer index, Integer subIndex, Single& speed, D3DVECTOR& direction) {
  // Only a weapon reference whose ship exists needs the extra test. An index below 1 or a stale
  // ship falls through to ObjectMotion, which reports both as standing still.
  if ((kind == ObjectShipMount || kind == ObjectShipBarrel) && index >= 1) {
    const EnemyShip* ship = FindShip(index);
    if (ship != nullptr && FindWeapon(*ship, subIndex) == nullptr) {
      speed = 0;
      direction = D3DVECTOR{};
      return;
    }
  }
  ObjectMotion(kind, index, speed, direction);
}

}  // namespace

D3DVECTOR ObjectPosition(const D3DVECTOR& point, Integer kind, Integer index, Integer subIndex) {
  // This test comes before the switch, so an unknown kind with index 0 still returns its point,
  // while the same kind with index 1 reaches the default and gives the origin.
  if (kind == ObjectNone || index < 1) return point;
  const D3DMATRIX& station = Mission.Station.World;
  switch (kind) {
    case ObjectStation:
      return VecTransform(point, station);
    case ObjectModule:
    case ObjectModuleTurret: {
      const Hardpoint* slot = FindHardpoint(index);
      if (slot == nullptr) return point;
      // Only the module frame carries the 0.2 scale: (10, 0, 0) on a module becomes (2, 0, 0) in
      // the slot. A turret point goes through TurretWorld instead and is not scaled by 0.2.
      const D3DVECTOR local =
          kind == ObjectModule ? VecScale(point, kModuleScale) : VecTransform(point, slot->TurretWorld);
      // The slot's World leads into the station's frame, not into the world, so the station matrix
      // has to come last.
      return VecTransform(VecTransform(local, slot->World), station);
    }
    case ObjectShip: {
      const EnemyShip* ship = FindShip(index);
      return ship == nullptr ? point : VecTransform(point, ship->World);
    }
    case ObjectShipMount:
    case ObjectShipBarrel: {
      const EnemyShip* ship = FindShip(index);
      const ShipWeapon* weapon = ship == nullptr ? nullptr : FindWeapon(*ship, subIndex);
      if (weapon == nullptr) return point;
      // Mount and barrel differ only in this first step, either the weapon's scale or its aim.
      // Both then pass through the mount matrix into the ship's frame and through the ship's
      // World.
      const D3DVECTOR local =
          kind == ObjectShipMount ? VecScale(point, weapon->Scale) : VecTransform(point, weapon->AimMatrix);
      return VecTransform(VecTransform(local, weapon->MountMatrix), ship->World);
    }
    case ObjectJumpPoint:
    case ObjectComet:
    case ObjectDebris:
    case ObjectEffect: {
      const D3DVECTOR* place = FindPlace(kind, index);
      return place == nullptr ? point : VecAdd(point, *place);
    }
    default:
      return D3DVECTOR{};
  }
}

D3DVECTOR WorldToObject(const D3DVECTOR& point, Integer kind, Integer index, Integer subIndex) {
  if (kind == ObjectNone || index < 1) return point;
  // The way back uses stored inverse matrices, so it undoes ObjectPosition only while each inverse
  // matches its forward matrix. Code that changes one must refresh the other.
  const D3DMATRIX& station = Mission.Station.InverseWorld;
  switch (kind) {
    case ObjectStation:
      return VecTransform(point, station);
    case ObjectModule:
    case ObjectModuleTurret: {
      const Hardpoint* slot = FindHardpoint(index);
      if (slot == nullptr) return point;
      // Inverses run in the opposite order to ObjectPosition: station first, then slot, and the
      // module scale or turret last.
      const D3DVECTOR inSlot = VecTransform(VecTransform(point, station), slot->InverseWorld);
      return kind == ObjectModule ? VecScale(inSlot, kModuleInverse) : VecTransform(inSlot, slot->TurretInverse);
    }
    case ObjectShip: {
      const EnemyShip* ship = FindShip(index);
      return ship == nullptr ? point : VecTransform(point, ship->InverseWorld);
    }
    case ObjectShipMount:
    case ObjectShipBarrel: {
      const EnemyShip* ship = FindShip(index);
      const ShipWeapon* weapon = ship == nullptr ? nullptr : FindWeapon(*ship, subIndex);
      if (weapon == nullptr) return point;
      const D3DVECTOR inMount = VecTransform(VecTransform(point, ship->InverseWorld), weapon->InverseMount);
      // The reciprocal is formed in double and rounded once to Single; a Scale of 0.5 multiplies
      // by 2.
      return kind == ObjectShipMount ? VecScale(inMount, static_cast<Single>(1.0 / weapon->Scale))
                                     : VecTransform(inMount, weapon->InverseAim);
    }
    case ObjectJumpPoint:
    case ObjectComet:
    case ObjectDebris:
    case ObjectEffect: {
      const D3DVECTOR* place = FindPlace(kind, index);
      return place == nullptr ? point : VecSubtract(point, *place);
    }
    default:
      return D3DVECTOR{};
  }
}

void ObjectMotion(Integer kind, Integer index, Single& speed, D3DVECTOR& direction) {
  // Writes both outputs, so returning through it replaces whatever the caller had set.
  auto still = [&] {
    speed = 0;
    direction = D3DVECTOR{};
  };
  if (kind == ObjectNone || index < 1) return still();
  switch (kind) {
    // These kinds never move, so the index is not checked against a list; a stale one gets the
    // same answer.
    case ObjectStation:
    case ObjectModule:
    case ObjectModuleTurret:
    case ObjectJumpPoint:
      return still();
    case ObjectShip:
    case ObjectShipMount:
    case ObjectShipBarrel: {
      // A weapon moves with its ship.
      const EnemyShip* ship = FindShip(index);
      if (ship == nullptr) return still();
      // Speed before the gravity slowdown, chosen by AI state: some states have a fixed value and
      // the rest use the ship's own Speed. The result is then multiplied by 10 / (5 * GravityTimer
      // + 10), so a timer of 0 leaves it whole and a timer of 2 halves it, 0.05 becoming 0.025.
      double base;
      switch (ship->AIState) {
        case -1:  // ready
          base = 0.002;
          break;
        case 9:   // warp-in run
        case 14:  // warp-out run
          base = 0.05;
          break;
        case 7: {  // emerging from a jump point
          // In this state the length of Anchor sets the pace, with 0.002 as the floor: length 10
          // gives 0.02, while length 0.5 would give 0.001 and is raised to 0.002.
          const double drift = 0.002 * VecLength(ship->Anchor);
          base = drift > 0.002 ? drift : 0.002;
          break;
        }
        case 1:  // holding
          base = 0;
          break;
        default:
          base = ship->Speed;
          break;
      }
      // A gravity well slows the ship.
      speed = static_cast<Single>(base * 10 / (5.0 * ship->Info.GravityTimer + 10));
      // The heading is the line from Position to Waypoint, whatever way the ship faces. It is
      // filled in even for a holding ship, whose speed is 0. The length is not used.
      Single length;
      direction = VecNormalize(VecSubtract(ship->Waypoint, ship->Position), length);
      return;
    }
    case ObjectDebris: {
      if (!Scene.Debris.Valid(index)) return still();
      const DebrisPiece& piece = Scene.Debris[index];
      speed = piece.Speed < 0 ? -piece.Speed : piece.Speed;
      direction = piece.Direction;
      return;
    }
    case ObjectEffect: {
      if (!ActiveEffects.Valid(index)) return still();
      const EffectRec& effect = ActiveEffects[index];
      if (effect.Kind != 1 && effect.Kind != 4) return still();  // only particles and projectiles move
      speed = effect.Speed;
      direction = effect.Direction;
      return;
    }
    case ObjectComet:
      // A stale comet is set to standing still, but a valid one leaves both outputs untouched, so
      // callers must give them start values.
      if (!Scene.Comets.Valid(index)) return still();
      return;  // its motion is the caller's
    default:
      return;  // other kinds leave the caller's values
  }
}

void ComputeObjectIntercept(const D3DVECTOR& shooterPoint, Integer shooterKind, Integer shooterIndex,
                            Integer shooterSub, const D3DVECTOR& targetPoint, Integer targetKind, Integer targetIndex,
                            Integer targetSub, Single& shotSpeed, D3DVECTOR& aimDirection, D3DVECTOR& aimPoint,
                            Integer shift) {
  const D3DVECTOR shooterPos = ObjectPosition(shooterPoint, shooterKind, shooterIndex, shooterSub);
  // The zero matters for a comet or an unknown kind, where ObjectMotion may leave the speed as it
  // finds it.
  Single shooterSpeed = 0;
  D3DVECTOR shooterDir;
  // Goes through ReferenceMotion so that motion agrees with position: when the weapon is stale,
  // ObjectPosition has taken the point as a world point, and it must not inherit the ship's speed.
  ReferenceMotion(shooterKind, shooterIndex, shooterSub, shooterSpeed, shooterDir);
  D3DVECTOR targetPos = ObjectPosition(targetPoint, targetKind, targetIndex, targetSub);
  Single targetSpeed = 0;
  D3DVECTOR targetDir;
  ReferenceMotion(targetKind, targetIndex, targetSub, targetSpeed, targetDir);
  // ComputeIntercept takes the target before the shooter, the reverse of this function's own
  // parameters. Both positions are world points by now.
  ComputeIntercept(targetPos, targetDir, targetSpeed, shooterPos, shooterDir, shooterSpeed, shotSpeed, aimDirection,
                   aimPoint, shift);
}
