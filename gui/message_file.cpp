// The message file: fixed 500-byte records numbered from 1, each a 16-bit little-endian
// character count and that many single-byte characters. It lies in the data folder and is only
// ever read; its name is matched without regard to case ("Kalvyn.msg" and "Kalvyn.Msg" are one
// file). Bytes beyond the file's end read as zero, so a missing file or a record beyond the end
// is an empty text, and a count is clamped to its record and to the file.
#include <algorithm>
#include <cstdio>

#include "gui/gui.h"
#include "platform/files.h"

namespace {
constexpr Long kMaxMessageChars = kMessageRecordLength - 2;
}  // namespace

std::string MessageRecordText(const std::string& FileBytes, Long RecordNo) {
  if (RecordNo < 1) return "";
  const size_t start = static_cast<size_t>(RecordNo - 1) * kMessageRecordLength;
  if (start >= FileBytes.size()) return "";
  auto byteAt = [&](size_t i) -> Long { return i < FileBytes.size() ? static_cast<unsigned char>(FileBytes[i]) : 0; };
  Long count = byteAt(start) | (byteAt(start + 1) << 8);
  count = std::min(count, kMaxMessageChars);
  const size_t textStart = start + 2;
  if (textStart >= FileBytes.size()) return "";
  size_t length = std::min(static_cast<size_t>(count), FileBytes.size() - textStart);
  return FileBytes.substr(textStart, length);
}

std::string ReadMessageRecord(const std::string& Folder, const std::string& FileName, Long RecordNo) {
  if (FileName.empty() || RecordNo < 1) return "";
  std::string path = JoinPath(Folder, ResolveFileName(Folder, FileName));
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "";
  // Read only this record: it is the first record of the bytes handed on.
  std::string record(static_cast<size_t>(kMessageRecordLength), '\0');
  long offset = static_cast<long>(RecordNo - 1) * kMessageRecordLength;
  size_t got = 0;
  if (std::fseek(file, offset, SEEK_SET) == 0) got = std::fread(record.data(), 1, record.size(), file);
  std::fclose(file);
  record.resize(got);
  return MessageRecordText(record, 1);
}
