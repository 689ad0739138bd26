// Private to the wave snapshots: the stored part of the battle, the one field list that writes
// and reads it, the checks and the recovery pointer's file.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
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

// The writer of a whole snapshot image, from its first record on: the same bytes as RecordWriter's
// value-by-value puts, with each value copied straight into its record. The image grows in
// zero-filled steps and is cut to its last record by Finish; a value that fails fails as it does
// there, with the same record numbers.
struct SnapshotImageWriter {
  static constexpr bool Reading = false;
  RecordFile& file;
  size_t end = 0;  // the end of the last record written: the image's length

  explicit SnapshotImageWriter(RecordFile& f) : file(f), end(f.bytes.size()) {}

  // The unsigned word of a value's size, for the byte-by-byte encoding.
  template <typename T>
  using UnsignedOf = std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;

  // The next record, the image extended with zeros as far as needed. It grows by some twenty
  // records at a time: zeroing that much is as cheap per byte as it gets, and the capacity of the
  // reused buffer takes the rest.
  static constexpr size_t kGrowth = 2000;
  unsigned char* Next() {
    const size_t length = static_cast<size_t>(file.length);
    const size_t at = static_cast<size_t>(file.record) * length;
    ++file.record;
    if (file.bytes.size() < at + length) file.bytes.resize(std::max(at + length, file.bytes.size() + kGrowth), '\0');
    end = std::max(end, at + length);
    file.dirty = true;
    return reinterpret_cast<unsigned char*>(file.bytes.data()) + at;
  }
  // count little-endian values into the next record.
  template <typename T>
  void Put(const T* values, size_t count) {
    unsigned char* out = Next();
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out, values, sizeof(T) * count);
    } else {
      for (size_t k = 0; k < count; ++k) {
        UnsignedOf<T> u;
        std::memcpy(&u, &values[k], sizeof u);
        for (size_t b = 0; b < sizeof u; ++b) out[k * sizeof u + b] = static_cast<unsigned char>(u >> (8 * b));
      }
    }
  }

  void Value(Integer& v) { Put(&v, 1); }
  void Value(bool& v) { Boolean16(v); }
  void Value(Long& v) { Put(&v, 1); }
  void Value(Single& v) { Put(&v, 1); }
  void Value(Double& v) { Put(&v, 1); }
  void Value(D3DVECTOR& v) {
    const Single values[3] = {v.x, v.y, v.z};
    Put(values, 3);
  }
  void Value(D3DMATRIX& v) { Put(&v.m[0][0], 16); }
  void Value(std::string& v) {
    if (v.size() + 2 > static_cast<size_t>(file.length) || v.size() > 0xFFFF) {
      ++file.record;
      file.failed = true;
      return;
    }
    const uint16_t count = static_cast<uint16_t>(v.size());
    unsigned char* out = Next();
    out[0] = static_cast<unsigned char>(count);
    out[1] = static_cast<unsigned char>(count >> 8);
    std::memcpy(out + 2, v.data(), v.size());
  }
  void Singles(Single* v, int count) { Block(v, count); }
  void Integers(Integer* v, int count) { Block(v, count); }
  void Boolean(VBool& v) { Boolean16(IsTrue(v)); }
  void Booleans(VBool* v, int count) {
    Integer block[kMaxBooleanBlock] = {};
    if (!PackBooleans(v, count, block)) {
      file.failed = true;
      return;
    }
    Put(block, static_cast<size_t>(count));
  }
  void Reserved16() { Next(); }
  void Reserved32() { Next(); }
  template <typename T, typename F>
  void ListOf(List<T>& list, F element, Long first = 1) {
    Long upper = list.Upper();
    if (upper > INT16_MAX) file.failed = true;  // readers could not read the count back
    Put(&upper, 1);
    for (Long i = first; i <= upper && !file.failed; ++i) element(list[i]);
  }
  bool Ok() const { return !file.failed; }
  void Finish() { file.bytes.resize(end); }

  void Boolean16(bool v) {
    const Integer value = v ? Integer(-1) : Integer(0);
    Put(&value, 1);
  }
  template <typename T>
  void Block(const T* v, int count) {
    if (count < 0 || static_cast<Long>(count * sizeof(T)) > file.length) {
      ++file.record;
      file.failed = true;
      return;
    }
    Put(v, static_cast<size_t>(count));
  }
};

// The field list, in file order, over the writers, the reader and the digest.
void TransferSnapshot(SnapshotImageWriter& io, SnapshotParts parts);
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
