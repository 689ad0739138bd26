// Wave snapshot reader: any bytes as a snapshot image, parsed and checked with and without the
// running scene's jump points; nothing may crash, hang or allocate beyond the image's size.
#include <string>

#include "core/snapshots.h"
#include "fuzz/fuzz_snapshot_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool tables = (SetFuzzSnapshotTables(), true);
  (void)tables;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool loose = CheckWaveSnapshotImage(bytes, false);
  const bool strict = CheckWaveSnapshotImage(bytes, true);
  if (strict && !loose) std::abort();  // the scene's comparison only adds a check
  return 0;
}
