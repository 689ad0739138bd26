// A ship leaves the battle in two steps. DestroyEnemy ends its life at once: dead, its death
// started (nothing more for a silent removal), out of the grid, the station's targets and the
// selection, and scored. The record stays until its death is over; then the update calls
// RemoveEnemy, which moves the last ship into the hole and renames every reference to it.
//
// Ship indexes live in the grid entries, the selection, the hardpoints' targets and target lists,
// the station's target list and the effects; each is cleared or renamed here.
#include <utility>

#include "core/mission.h"
#include "core/references.h"
#include "enemies/enemies.h"
#include "engine/sound.h"
#include "station/station.h"

namespace {

constexpr Integer kFinished = 50;  // DeathStep of a ship to remove

// Where the ship's death starts: small ships burst at once, large ones burn first.
void StartDeath(EnemyShip& s) {
  const bool audible = Mission.Sector != 0;
  switch (s.Info.Class) {
    case 1:
      s.DeathStep = kFinished;
      if (audible) PlaySound(SoundExplode02, 0, kFalse);
      break;
    case 2:
    case 3:
      s.DeathStep = kFinished;
      if (audible) PlaySound(SoundExplode03, 0, kFalse);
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
  if (ship < last) {
    const Integer from = static_cast<Integer>(last);
    EnemyShips[ship] = std::move(EnemyShips[last]);
    RenameShipAtStation(from, ship);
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
