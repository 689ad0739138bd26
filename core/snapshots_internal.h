// Private to the wave snapshots: the stored part of the battle, the one field list that writes
// and reads it, the checks and the recovery pointer's file.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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

// Folds every value the field list visits into a 64-bit digest (FNV-1a over the values' bytes),
// and keeps each value's own hash when values is set.
struct RecordDigest {
  static constexpr bool Reading = false;
  uint64_t digest = 14695981039346656037ULL;
  std::vector<uint64_t>* values = nullptr;
  void Bytes(const void* data, size_t size) {
    uint64_t h = 14695981039346656037ULL;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < size; ++k) h = (h ^ p[k]) * 1099511628211ULL;
    digest = (digest ^ h) * 1099511628211ULL;
    if (values != nullptr) values->push_back(h);
  }
  void Value(Integer& v) { Bytes(&v, sizeof v); }
  void Value(bool& v) { Bytes(&v, sizeof v); }
  void Value(Long& v) { Bytes(&v, sizeof v); }
  void Value(Single& v) { Bytes(&v, sizeof v); }
  void Value(Double& v) { Bytes(&v, sizeof v); }
  void Value(D3DVECTOR& v) { Singles(&v.x, 3); }
  void Value(D3DMATRIX& v) { Bytes(&v, sizeof v); }
  void Value(std::string& v) { Bytes(v.data(), v.size()); }
  void Singles(Single* v, int count) { Bytes(v, sizeof(Single) * static_cast<size_t>(count)); }
  void Integers(Integer* v, int count) { Bytes(v, sizeof(Integer) * static_cast<size_t>(count)); }
  void Boolean(VBool& v) { Value(v); }
  void Booleans(VBool* v, int count) { Bytes(v, sizeof(VBool) * static_cast<size_t>(count)); }
  void Reserved16() {}
  void Reserved32() {}
  template <typename T, typename F>
  void ListOf(List<T>& list, F element, Long first = 1) {
    Long upper = list.Upper();
    Value(upper);
    for (Long i = first; i <= upper; ++i) element(list[i]);
  }
  bool Ok() const { return true; }
};

// The field list, in file order, over the writer, the reader and the digest.
void TransferSnapshot(RecordWriter& io, SnapshotParts parts);
void TransferSnapshot(RecordReader& io, SnapshotParts parts);
void TransferSnapshot(RecordDigest& io, SnapshotParts parts);

// Reads and checks an image into battle. False on any read past the end, bad count or failed
// check; battle then holds whatever was read.
bool ReadSnapshotImage(RecordFile& file, StoredBattle& battle, bool compareScene);
// The index checks of a staged battle; compareScene adds the jump-point count of the running scene.
bool CheckStoredBattle(const StoredBattle& battle, bool compareScene);

// Writes "Recovery" with the three values, atomically.
bool WriteRecoveryPointer(Integer sector, Integer difficulty, Integer wave);
// The saves folder's "Recovery".
std::string RecoveryPointerPath();
