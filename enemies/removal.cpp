// A ship leaves the battle in two steps. DestroyEnemy ends its life at once: dead, its death
// started (nothing more for a silent removal), out of the grid, the station's targets and the
// selection, and scored. The record stays until its death is over; then the update calls
// RemoveEnemy, which moves the last ship into the hole and renames every reference to it.
//
// Ship indexes live in the grid entries, the selection, the hardpoints' targets and target lists,
// the station's target list and the effects (targets, owners, contact records, and the weapons'
// links to their beams); each is cleared or renamed here. The literal removal scans every effect
// for them; the fast one (FastPaths.Removals) visits only the effects the side index lists as
// naming the ship.
#include <utility>
#include <vector>

#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/sound.h"
#include "station/station.h"

namespace {

constexpr Integer kFinished = 50;  // DeathStep of a ship to remove

// Where the ship's death starts: small ships burst at once in a flash, large ones burn first.
// The flash appends to ActiveEffects, never to EnemyShips, so s stays valid.
void StartDeath(EnemyShip& s) {
  const bool audible = Mission.Sector != 0;
  const D3DVECTOR at = s.Position;
  switch (s.Info.Class) {
    case 1:
      s.DeathStep = kFinished;
      if (audible) PlaySound(SoundExplode02, 0, kFalse);
      SpawnHitFlash(at, true, false, false, 0.5f, 0, 0);
      break;
    case 2:
    case 3:
      s.DeathStep = kFinished;
      if (audible) PlaySound(SoundExplode03, 0, kFalse);
      SpawnHitFlash(at, true, true, true, 1.0f, 0, 0);
      break;
    case 4:
    case 5:
    case 6:
      s.DeathStep = 1;  // the destruction sequence brings it to 50
      break;
    default:
      break;
  }
}

bool OwnedByShip(const EffectRec& e, Integer ship) {
  return (e.OwnerKind == ObjectShip || e.OwnerKind == ObjectShipMount || e.OwnerKind == ObjectShipBarrel) &&
         e.OwnerIndex == ship;
}

// The effects let go of a ship that dies or goes: shots aimed at it fly on to its last aim
// point; its explosions, particles and beams stay where they are in the world and no longer move
// with it. Its projectiles and area effects keep their owner reference (the side).
void ReleaseShipEffect(EffectRec& e, Integer ship) {
  if (e.TargetKind == ObjectShip && e.TargetIndex == ship) {
    e.TargetKind = 0;
    e.TargetIndex = 0;
    e.TargetSub = 0;
    e.TargetPoint = e.AimPoint;
  }
  if (OwnedByShip(e, ship) && e.Kind != EffectArea && e.Kind != EffectProjectile) {
    if (e.Kind == EffectBeam) e.OwnerPoint = ObjectPosition(e.OwnerPoint, e.OwnerKind, e.OwnerIndex, e.OwnerSub);
    else e.Position = ObjectPosition(e.Position, e.OwnerKind, e.OwnerIndex, e.OwnerSub);
    e.OwnerKind = 0;
    e.OwnerIndex = 0;
    e.OwnerSub = 0;
  }
}

// Before a ship's index is given to another: projectiles and area effects it fired keep their
// side but no longer name it, and no effect keeps a contact record of it.
void ForgetRemovedShip(EffectRec& e, Integer ship) {
  if (OwnedByShip(e, ship)) e.OwnerIndex = 0;
  if (e.LastHitKind == ObjectShip && e.LastHitIndex == ship) {
    e.LastHitKind = 0;
    e.LastHitIndex = 0;
    e.ShieldPassed = kFalse;
    e.HullPassed = kFalse;
  }
}

// The effects that name ship `from` name ship `to`: targets, owners and contact records.
void RenameShipEffect(EffectRec& e, Integer from, Integer to) {
  if (e.TargetKind == ObjectShip && e.TargetIndex == from) e.TargetIndex = to;
  if (OwnedByShip(e, from)) e.OwnerIndex = to;
  if (e.LastHitKind == ObjectShip && e.LastHitIndex == from) e.LastHitIndex = to;
}

// Calls visit for every effect that may name ship: all of them on the literal path, only those
// the side index lists on the fast one. Each change above touches only its effect and leaves an
// effect that no longer names the ship alone, so the order of the visits and a second visit of
// one effect change nothing.
template <typename Visit>
void ForEffectsNamingShip(Integer ship, Visit visit) {
  if (!FastPaths.Removals) {
    WorkCounts.RemovalHolders += ActiveEffects.Upper();
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) visit(ActiveEffects[i]);
    return;
  }
  const std::vector<Integer>& effects = EffectsNamingShip(ship);
  WorkCounts.RemovalHolders += static_cast<long long>(effects.size());
  for (Integer i : effects)
    if (ActiveEffects.Valid(i)) visit(ActiveEffects[i]);
}

void ReleaseShipEffects(Integer ship) {
  ForEffectsNamingShip(ship, [ship](EffectRec& e) { ReleaseShipEffect(e, ship); });
}

// Each weapon's current effect (its beam) plays out its cycle and ends; the weapon lets go of it,
// so no link of a dying ship can later name another effect.
void EndShipBeams(Integer ship) {
  List<ShipWeapon>& weapons = EnemyShips[ship].Weapons;
  for (Long w = 1; w <= weapons.Upper(); ++w) {
    const Long link = weapons[w].EffectLink;
    if (ActiveEffects.Valid(link)) ActiveEffects[link].Loops = 0;
    weapons[w].EffectLink = 0;
  }
}

void ForgetShipAtStation(Integer ship) {
  StationRec& station = Mission.Station;
  for (Long hp = 1; hp <= station.Hardpoints.Upper(); ++hp) {
    TargetCandidate& target = station.Hardpoints[hp].Target;
    if (target.Kind == ObjectShip && target.Index == ship) {
      target.Kind = 0;
      target.Index = 0;
    }
    RemoveModuleTarget(ship, static_cast<Integer>(hp));
  }
  if (Mission.PointerState.SelectionState.SelectionKind == ObjectShip) Deselect(ship, true);
  RemoveStationTarget(ship);
}

void RenameShipAtStation(Integer from, Integer to) {
  SelectionState& selection = Mission.PointerState.SelectionState;
  if (selection.SelectionKind == ObjectShip && selection.Selection.Valid(1) && selection.Selection[1] == from)
    selection.Selection[1] = to;
  RenameStationTarget(from, to);
  StationRec& station = Mission.Station;
  for (Long hp = 1; hp <= station.Hardpoints.Upper(); ++hp) {
    TargetCandidate& target = station.Hardpoints[hp].Target;
    if (target.Kind == ObjectShip && target.Index == from) target.Index = to;
    RenameModuleTarget(from, to, static_cast<Integer>(hp));
  }
}

}  // namespace

void DestroyEnemy(Integer ship, VBool silent) {
  if (!EnemyShips.Valid(ship) || !IsTrue(EnemyShips[ship].Info.Alive)) return;
  EnemyShip& s = EnemyShips[ship];
  s.Info.Alive = kFalse;
  s.Phase = 0;
  if (IsTrue(silent)) s.DeathStep = kFinished;
  else StartDeath(s);
  s.Hull = 0;
  s.HullFraction = 0;
  s.Shield = 0;
  s.ShieldFraction = 0;
  s.Candidates.Clear();
  EndShipBeams(ship);
  ReleaseShipEffects(ship);

  for (Integer part = 1; part <= 4; ++part) RemoveShipPartFromGrid(ship, part);
  // A ship killed by its own move this frame must not be entered again by the registration
  // that follows in the same update.
  s.GridDirty = kFalse;

  ForgetShipAtStation(ship);

  const Integer shipClass = EnemyShips[ship].Info.Class;
  if (IsTrue(silent)) {
    EnemyShips[ship].Info.Value = -1;  // leaves no wreck
  } else if (shipClass >= 1 && shipClass <= 6) {
    Mission.Points += Mission.KillPoints[shipClass];
    Mission.Kills[shipClass] += 1;
    Mission.PlayerRank = CalcRank(Mission.Points, Mission.Difficulty);
  }
}

void RemoveEnemy(Integer ship) {
  const Long last = EnemyShips.Upper();
  if (ship < 1 || ship > last) return;
  ForEffectsNamingShip(ship, [ship](EffectRec& e) {
    ReleaseShipEffect(e, ship);
    ForgetRemovedShip(e, ship);
  });
  if (ship < last) {
    const Integer from = static_cast<Integer>(last);
    EnemyShips[ship] = std::move(EnemyShips[last]);
    RenameShipAtStation(from, ship);
    ForEffectsNamingShip(from, [from, ship](EffectRec& e) { RenameShipEffect(e, from, ship); });
    if (FastPaths.Removals) NoteShipMoved(from, ship);
    // Each entered part keeps its slot: entering it again renames the entry in place. A part that
    // was never entered (the ship outside the grid) stays out.
    if (IsTrue(EnemyShips[ship].Info.Alive)) {
      for (Integer part = 1; part <= 4; ++part) {
        if (EnemyShips[ship].GridSlots[part] != 0)
          AddShipPartToGrid(ship, EnemyShips[ship].GridCells[part], part);
      }
    }
  }
  EnemyShips.Resize(last - 1);
}
