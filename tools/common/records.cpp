// Record-file writer of the generators.
#include "records.h"

#include <cstring>
#include <fstream>

namespace {

// Grows the image with zeros up to the end of this record, then returns the record's first byte:
// with length 128, record 3 needs 384 bytes and starts at 256. The pointer holds only until the
// next growth, so fetch it anew for each write.
char* RecordStart(RecordFileWriter& file, int record) {
  const size_t end = static_cast<size_t>(record) * file.recordLength;
  if (file.bytes.size() < end) file.bytes.resize(end, '\0');
  return file.bytes.data() + static_cast<size_t>(record - 1) * file.recordLength;
}

void PutBytes(RecordFileWriter& file, int record, uint32_t value, int count) {
  char* at = RecordStart(file, record);
  for (int i = 0; i < count; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

void PutRecordInteger(RecordFileWriter& file, int record, int16_t value) {
  PutBytes(file, record, static_cast<uint16_t>(value), 2);
}
void PutRecordLong(RecordFileWriter& file, int record, int32_t value) {
  PutBytes(file, record, static_cast<uint32_t>(value), 4);
}
void PutRecordSingle(RecordFileWriter& file, int record, float value) {
  uint32_t bits;
  // Copies the float's bit pattern instead of converting its value: 1.0 is stored as 00 00 80 3F.
  std::memcpy(&bits, &value, 4);
  PutBytes(file, record, bits, 4);
}
bool PutRecordString(RecordFileWriter& file, int record, const std::string& value) {
  // Tested before anything is written, so a refused string leaves the image untouched; a 128-byte
  // record takes at most 126 characters.
  if (2 + value.size() > static_cast<size_t>(file.recordLength)) return false;
  PutBytes(file, record, static_cast<uint32_t>(value.size()), 2);
  std::memcpy(RecordStart(file, record) + 2, value.data(), value.size());
  return true;
}

bool SaveRecordFile(const std::string& path, const RecordFileWriter& file) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
  return static_cast<bool>(out);
}

std::string GetRecordString(const std::string& bytes, int recordLength, int record) {
  const size_t at = static_cast<size_t>(record - 1) * recordLength;
  if (record < 1 || at + 2 > bytes.size()) return "";
  size_t n = static_cast<uint8_t>(bytes[at]) | (static_cast<uint8_t>(bytes[at + 1]) << 8);
  // A count larger than the record is cut to it (500 becomes 126 at length 128); the next line
  // cuts again where the image ends inside the record.
  if (n > static_cast<size_t>(recordLength - 2)) n = recordLength - 2;
  if (at + 2 + n > bytes.size()) n = bytes.size() - at - 2;
  return bytes.substr(at + 2, n);
}
