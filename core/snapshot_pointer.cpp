// The recovery pointer "Recovery": three Integers in records of 128 bytes (sector, difficulty,
// wave) naming the latest snapshot of a campaign mission. It is written only after its snapshot,
// and read back only when it and the snapshot it names are sound.
#include <memory>

#include "core/paths.h"
#include "core/snapshots.h"
#include "core/snapshots_internal.h"
#include "platform/files.h"

namespace {
constexpr char kPointerName[] = "Recovery";
}  // namespace

std::string RecoveryPointerPath() { return SavesPath + kPointerName; }

bool WriteRecoveryPointer(Integer sector, Integer difficulty, Integer wave) {
  RecordFile file;
  CreateRecordFile(file, RecoveryPointerPath(), kPointerRecordLength);
  RecordWriter writer{file};
  writer.Value(sector);
  writer.Value(difficulty);
  writer.Value(wave);
  return CloseRecordFile(file);
}

bool ReadRecoveryPointer(Integer& sector, Integer& difficulty, Integer& wave) {
  if (SavesPath.empty()) return false;
  RecordFile file;
  if (!OpenRecordFileForReading(file, RecoveryPointerPath(), kPointerRecordLength)) return false;
  Integer s = 0, d = 0, w = 0;
  RecordReader reader{file};
  reader.Value(s);
  reader.Value(d);
  reader.Value(w);
  const bool read = !file.failed && !file.pastEnd;
  CloseRecordFile(file);
  if (!read || s < 1 || s > 4 || d < 0 || d > 4 || w < 0) return false;
  // Before the mission's scene exists: every check but the running scene's jump points.
  auto battle = std::make_unique<StoredBattle>();
  RecordFile snapshot;
  if (!OpenRecordFileForReading(snapshot, WaveSnapshotPath(w), kSnapshotRecordLength, FileKind::Snapshot)) return false;
  if (!ReadSnapshotImage(snapshot, *battle, false)) return false;
  sector = s;
  difficulty = d;
  wave = w;
  return true;
}

bool DeleteRecoveryPointer() {
  if (SavesPath.empty()) return true;  // no saves folder, so no pointer
  return RemoveFile(SavesPath, kPointerName);
}
