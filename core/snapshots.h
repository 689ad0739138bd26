// Wave snapshots: the whole battle saved at mission start and at every campaign wave start, for
// rewind and recovery, and the recovery pointer that names the latest one.
//
// Files, in the saves folder: "Wave n" (records of 100 bytes: the mission's money and score, the
// wave interval, jump points, comets, debris, the station with every slot, module and system, the
// enemy ships, the live effects and the proximity grid, value by value) and "Recovery" (records
// of 128 bytes: sector, difficulty, wave). Both are written whole through a temporary file and a
// rename, the snapshot first and the pointer only after it, so a failure at any moment leaves the
// previous pair intact. A snapshot is read into a staging copy and checked (every count, every
// index) before anything of the running battle changes: a refused load changes nothing.
//
// Only campaign missions write snapshots: the menu backdrop (sector 0) and the tutorial write
// neither file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/types.h"

// Saves the battle as the snapshot of wave `wave` (0: the mission before its first wave), then
// points "Recovery" at it. True when both were written or none is due (sector 0, a tutorial
// lesson); false when a write failed, the saves folder is unknown, or a list holds more than
// 32767 elements (its count could not be read back). A failed save leaves the previous files.
bool SaveWaveSnapshot(Integer wave);
// Puts the snapshot of wave `wave` back: the reload penalty once per reload since it was taken
// (Reloads then the higher of the two counts), the rank recomputed, the wave clock at the start
// of that wave with its groups and all later ones pending again, the pointer rewritten (campaign
// only), the selection, popups and world-click mode reset. False, with nothing changed, when the
// file is missing, short, damaged or names what does not exist.
bool LoadWaveSnapshot(Integer wave);
// The loader's full dry run: whether LoadWaveSnapshot(wave) would succeed. Changes nothing.
bool CheckWaveSnapshot(Integer wave);

// The recovery pointer. True, with the outputs set, only when "Recovery" holds sector 1 .. 4,
// difficulty 0 .. 4 and wave 0 .. 32767 and that wave's snapshot passes the dry run (without the
// comparison with the running scene's jump points, which the load makes). Outputs untouched
// otherwise.
bool ReadRecoveryPointer(Integer& sector, Integer& difficulty, Integer& wave);
// Deletes "Recovery". True when it is gone, a missing file included.
bool DeleteRecoveryPointer();

// The snapshot file of a wave: SavesPath + "Wave " + the wave number in decimal.
std::string WaveSnapshotPath(Integer wave);

// The steps of a save and a load on their own, for the benchmark and the fuzz target.
// Builds the running battle's snapshot image into a file made with CreateRecordFile, replacing
// what its bytes held (their capacity is kept, so a file reused for the next image allocates
// nothing); false when a list is too long to store.
bool BuildWaveSnapshotImage(RecordFile& file);
// The same image through the general record writer, one put per value: the reference the image's
// own writer is held to.
bool BuildWaveSnapshotImageByRecords(RecordFile& file);
// Parses and checks a snapshot image as the loader does; compareScene adds the comparison with
// the running scene's jump points. Changes nothing; bytes are borrowed and given back unchanged.
bool CheckWaveSnapshotImage(std::string& bytes, bool compareScene);
// A digest of every value a snapshot of the running battle would store, through the same field
// list; with values set, each value's own hash in file order as well. For the lockstep tests.
uint64_t DigestRunningBattle(std::vector<uint64_t>* values = nullptr);
// SaveWaveSnapshot keeps its last image's buffer for the next save; this frees it.
void ReleaseSnapshotImageBuffer();
