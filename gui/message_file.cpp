// The message file: fixed 500-byte records numbered from 1, each a 16-bit little-endian
// character count and that many single-byte characters. It lies in the data folder and is only
// ever read; its name is matched without regard to case ("Kalvyn.msg" and "Kalvyn.Msg" are one
// file). Bytes beyond the file's end read as zero, so a missing file or a record beyond the end
// is an empty text, and a count is clamped to its record and to the file.
#include <algorithm>

#include "gui/gui.h"
#include "gui/gui_internal.h"
#include "platform/files.h"

std::string FixedRecordText(const std::string& bytes, Long r, Long length) {
  if (r < 1 || length < 2) return "";
  const size_t start = static_cast<size_t>(r - 1) * static_cast<size_t>(length);
  const size_t textStart = start + 2;
  if (textStart >= bytes.size()) return "";
  const Long count = std::min<Long>(static_cast<unsigned char>(bytes[start]) |
                                        (static_cast<unsigned char>(bytes[start + 1]) << 8),
                                    length - 2);
  return bytes.substr(textStart, std::min(static_cast<size_t>(count), bytes.size() - textStart));
}

std::string MessageRecordText(const std::string& FileBytes, Long RecordNo) {
  return FixedRecordText(FileBytes, RecordNo, kMessageRecordLength);
}

std::string ReadMessageRecord(const std::string& Folder, const std::string& FileName, Long RecordNo) {
  if (FileName.empty() || RecordNo < 1) return "";
  std::string path = JoinPath(Folder, ResolveFileName(Folder, FileName));
  // Read only this record: it is the first record of the bytes handed on.
  std::string record;
  int64_t offset = static_cast<int64_t>(RecordNo - 1) * kMessageRecordLength;
  if (!ReadFilePart(path, FileKind::Table, offset, static_cast<size_t>(kMessageRecordLength), record)) return "";
  return MessageRecordText(record, 1);
}
