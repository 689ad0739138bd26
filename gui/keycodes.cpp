// The key-code table "KeyCode.dat": the text each DirectInput key code types, without Shift in
// records 1..211 and with Shift in records 212..422, 128 bytes a record (a 16-bit little-endian
// length, then the characters). The table is read on first use and kept for as long as the data
// folder stays the same; a missing file or record types nothing.
#include <algorithm>
#include <array>
#include <string>

#include "core/paths.h"
#include "gui/gui_input.h"
#include "platform/files.h"

namespace {
constexpr Long kRecords = 2 * kShiftedKeyRecords;
constexpr Long kMaxChars = kKeyCodeRecordLength - 2;

struct KeyCodeTable {
  bool loaded = false;
  std::string folder;                          // the data folder it was read from
  std::array<std::string, kRecords + 1> text;  // by record number; element 0 unused
};
KeyCodeTable table;

// Record r of the file image; a length beyond the record, or beyond the file, is cut to it.
std::string RecordText(const std::string& bytes, Long r) {
  const size_t start = static_cast<size_t>(r - 1) * kKeyCodeRecordLength;
  if (start + 2 > bytes.size()) return "";
  const Long length = static_cast<unsigned char>(bytes[start]) | (static_cast<unsigned char>(bytes[start + 1]) << 8);
  const size_t count = std::min(static_cast<size_t>(std::min(length, kMaxChars)), bytes.size() - (start + 2));
  return bytes.substr(start + 2, count);
}

void LoadTable() {
  table = KeyCodeTable{};
  table.loaded = true;
  table.folder = DataPath;
  std::string bytes;
  if (!ReadWholeFile(JoinPath(DataPath, ResolveFileName(DataPath, "KeyCode.dat")), bytes)) return;
  for (Long r = 1; r <= kRecords; ++r) table.text[static_cast<size_t>(r)] = RecordText(bytes, r);
}
}  // namespace

std::string KeyCodeText(Long Record) {
  if (Record < 1 || Record > kRecords) return "";
  if (!table.loaded || table.folder != DataPath) LoadTable();
  return table.text[static_cast<size_t>(Record)];
}
