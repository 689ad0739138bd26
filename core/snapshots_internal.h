// Private to the wave snapshots: the stored part of the battle, the one field list that writes
// and reads it, the checks and the recovery pointer's file.
#pragma once

#include <array>
#include <string>

#include "backdrop/backdrop.h"
#include "core/records.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "station/station.h"

constexpr Long kSnapshotRecordLength = 100;
constexpr Long kPointerRecordLength = 128;

// The mission values a snapshot holds (records 1 to 19).
struct SnapshotMission {
  Double Resources = 0;
  Integer PlayerRank = 0;
  Single Points = 0;
  Integer Reloads = 0;
  Double TotalSalvage = 0;
  Single ReloadPenalty = 0;
  std::array<Single, 7> KillPoints = {};  // 1 .. 6 as in the mission record
  std::array<Single, 7> Kills = {};
  Single WaveInterval = 0;
};

using ProximityGridCells = std::array<std::array<GridCell, kGridSize>, kGridSize>;

// The parts of a battle the field list visits: the live ones when saving, a staging copy when
// loading.
struct SnapshotParts {
  SnapshotMission& Mission;
  List<JumpPoint>& JumpPoints;
  List<Comet>& Comets;
  List<DebrisPiece>& Debris;
  StationRec& Station;
  List<EnemyShip>& EnemyShips;
  List<EffectRec>& ActiveEffects;
  ProximityGridCells& Grid;
};

// A staging copy that a load reads into and checks before committing.
struct StoredBattle {
  SnapshotMission Mission;
  List<JumpPoint> JumpPoints;
  List<Comet> Comets;
  List<DebrisPiece> Debris;
  StationRec Station;
  List<EnemyShip> EnemyShips;
  List<EffectRec> ActiveEffects;
  ProximityGridCells Grid;
  SnapshotParts Parts() { return {Mission, JumpPoints, Comets, Debris, Station, EnemyShips, ActiveEffects, Grid}; }
};

// The field list, in file order, over the writer and the reader.
void TransferSnapshot(RecordWriter& io, SnapshotParts parts);
void TransferSnapshot(RecordReader& io, SnapshotParts parts);

// Reads and checks an image into battle. False on any read past the end, bad count or failed
// check; battle then holds whatever was read.
bool ReadSnapshotImage(RecordFile& file, StoredBattle& battle, bool compareScene);
// The index checks of a staged battle; compareScene adds the jump-point count of the running scene.
bool CheckStoredBattle(const StoredBattle& battle, bool compareScene);

// Writes "Recovery" with the three values, atomically.
bool WriteRecoveryPointer(Integer sector, Integer difficulty, Integer wave);
// The saves folder's "Recovery".
std::string RecoveryPointerPath();
