// Recovery pointer reader: the input split in two, the pointer file and the snapshot of the wave
// it names; the outputs change only when the pointer is accepted, and then hold valid values.
#include "core/paths.h"
#include "core/snapshots.h"
#include "fuzz/fuzz_game_folder.h"
#include "fuzz/fuzz_snapshot_tables.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tables = (FuzzGameFolder(), SetFuzzSnapshotTables(), true);
  (void)tables;
  const uint8_t *pointer = nullptr, *snapshot = nullptr;
  size_t pointerSize = 0, snapshotSize = 0;
  SplitFuzzInput(data, size, pointer, pointerSize, snapshot, snapshotSize);
  WriteFuzzFile(SavesPath + "Recovery", pointer, pointerSize);
  Integer named = 0;
  if (pointerSize >= 258) named = static_cast<Integer>(pointer[256] | pointer[257] << 8);
  if (named >= 0) WriteFuzzFile(WaveSnapshotPath(named), snapshot, snapshotSize);

  Integer sector = -7, difficulty = -7, wave = -7;
  const bool accepted = ReadRecoveryPointer(sector, difficulty, wave);
  if (accepted && (sector < 1 || sector > 4 || difficulty < 0 || difficulty > 4 || wave != named)) std::abort();
  if (!accepted && (sector != -7 || difficulty != -7 || wave != -7)) std::abort();
  RemoveFile(SavesPath, "Recovery");
  if (named >= 0) RemoveFile(SavesPath, "Wave " + std::to_string(named));
  return 0;
}
