// The key-code table "KeyCode.dat": the text each DirectInput key code types, without Shift in
// records 1..211 and with Shift in records 212..422, 128 bytes a record (a 16-bit little-endian
// length, then the characters). The table is read on first use and kept for as long as the data
// folder stays the same; a missing file or record types nothing.
#include <array>
#include <string>

#include "core/paths.h"
#include "gui/gui_input.h"
#include "gui/gui_internal.h"
#include "platform/files.h"

namespace {
constexpr Long kRecords = 2 * kShiftedKeyRecords;

struct KeyCodeTable {
  bool loaded = false;
  std::string folder;                          // the data folder it was read from
  std::array<std::string, kRecords + 1> text;  // by record number; element 0 unused
};
KeyCodeTable table;

void LoadTable() {
  table = KeyCodeTable{};
  table.loaded = true;
  table.folder = DataPath;
  std::string bytes;
  if (!ReadWholeFile(JoinPath(DataPath, ResolveFileName(DataPath, "KeyCode.dat")), bytes, FileKind::Table)) return;
  for (Long r = 1; r <= kRecords; ++r)
    table.text[static_cast<size_t>(r)] = FixedRecordText(bytes, r, kKeyCodeRecordLength);
}
}  // namespace

std::string KeyCodeText(Long Record) {
  if (Record < 1 || Record > kRecords) return "";
  if (!table.loaded || table.folder != DataPath) LoadTable();
  return table.text[static_cast<size_t>(Record)];
}
