// The player's priority targets: the station-wide list and each slot's own list. Entries are
// enemy ships (kind 4) in the order they were added, each ship at most once; the enemy fleet keeps
// the lists valid by removing a dying ship and renaming a ship moved to another index.
#include "core/mission.h"
#include "engine/sound.h"
#include "station/station.h"

namespace {

// Index of the last entry naming the ship, 0 when absent (the kind is not compared).
Long FindTarget(const List<TargetCandidate>& list, Integer enemyId) {
  for (Long i = list.Upper(); i >= 1; --i)
    if (list[i].Index == enemyId) return i;
  return 0;
}

// Removes the entry at i and closes the gap, keeping the order.
void RemoveAt(List<TargetCandidate>& list, Long i) { list.items.erase(list.items.begin() + i); }

void Toggle(List<TargetCandidate>& list, Integer enemyId) {
  Long at = FindTarget(list, enemyId);
  if (at != 0) {
    RemoveAt(list, at);
    PlaySound(SoundFail, 0, kFalse);
    return;
  }
  TargetCandidate entry;
  entry.Index = enemyId;
  entry.Kind = 4;
  list.Append(entry);
  PlaySound(SoundBeep, 0, kFalse);
}

void Rename(List<TargetCandidate>& list, Integer oldId, Integer newId) {
  for (Long i = 1; i <= list.Upper(); ++i)
    if (list[i].Index == oldId) list[i].Index = newId;
}

void Remove(List<TargetCandidate>& list, Integer enemyId) {
  Long at = FindTarget(list, enemyId);
  if (at != 0) RemoveAt(list, at);
}

}  // namespace

void ToggleStationTarget(Integer enemyId) { Toggle(Station.Targets, enemyId); }
void RenameStationTarget(Integer oldId, Integer newId) { Rename(Station.Targets, oldId, newId); }
void RemoveStationTarget(Integer enemyId) { Remove(Station.Targets, enemyId); }

void ToggleModuleTarget(Integer enemyId, Integer hp) {
  if (Station.Hardpoints.Valid(hp)) Toggle(Station.Hardpoints[hp].Targets, enemyId);
}
void RenameModuleTarget(Integer oldId, Integer newId, Integer hp) {
  if (Station.Hardpoints.Valid(hp)) Rename(Station.Hardpoints[hp].Targets, oldId, newId);
}
void RemoveModuleTarget(Integer enemyId, Integer hp) {
  if (Station.Hardpoints.Valid(hp)) Remove(Station.Hardpoints[hp].Targets, enemyId);
}
