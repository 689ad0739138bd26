// Record files: encoding of values, reading past the end, writing back in place or atomically.
#include "core/records.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace {
// Offset of record n, or -1 for a record number below 1.
int64_t RecordOffset(const RecordFile& file, Long n) {
  if (n < 1 || file.length < 1) return -1;
  // Records count from 1: with length 16, record 3 starts at byte 32. The cast comes before the
  // multiplication because the product can exceed 32 bits.
  return static_cast<int64_t>(n - 1) * file.length;
}

// Writes size bytes at the start of record n, extending the file with whole zero-filled records.
bool PutBytes(RecordFile& file, Long n, const void* data, size_t size) {
  int64_t offset = RecordOffset(file, n);
  if (offset < 0 || size > static_cast<size_t>(file.length)) {
    // The flag stays set until the file object is opened anew, and CloseRecordFile then writes
    // nothing, so one bad put keeps all changes of this session off the disk.
    file.failed = true;
    return false;
  }
  size_t end = static_cast<size_t>(offset) + static_cast<size_t>(file.length);
  // With length 16, a put to record 3 of an empty file makes it 48 bytes long, records 1 and 2
  // being zeros.
  if (file.bytes.size() < end) file.bytes.resize(end, '\0');
  // Only the first size bytes change; the rest of the record keeps what it held.
  std::memcpy(file.bytes.data() + offset, data, size);
  file.dirty = true;
  return true;
}

// Reads size bytes from the start of record n; bytes beyond the end of the file read as zero.
bool GetBytes(RecordFile& file, Long n, void* data, size_t size) {
  // Clearing first gives the caller zeros both after a failure and for the part past the end.
  std::memset(data, 0, size);
  int64_t offset = RecordOffset(file, n);
  if (offset < 0 || size > static_cast<size_t>(file.length)) {
    file.failed = true;
    return false;
  }
  int64_t available = static_cast<int64_t>(file.bytes.size()) - offset;
  // Reading past the end is noted but is no failure. With 10 bytes and length 4, a 4-byte read of
  // record 3 copies two bytes, leaves two zero, sets pastEnd and returns true.
  if (available < static_cast<int64_t>(size)) file.pastEnd = true;
  if (available > 0)
    std::memcpy(data, file.bytes.data() + offset, static_cast<size_t>(std::min<int64_t>(available, size)));
  return true;
}

// Little-endian encoding, independent of the machine's byte order.
template <typename U>
void EncodeLE(U value, unsigned char* out) {
  for (size_t i = 0; i < sizeof(U); ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}
template <typename U>
U DecodeLE(const unsigned char* in) {
  U value = 0;
  // The byte is widened to U before the shift; as an int it would lose the upper bytes of a 64-bit
  // value.
  for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<U>(in[i]) << (8 * i));
  return value;
}

template <typename U>
bool PutWord(RecordFile& file, Long n, U value) {
  unsigned char buffer[sizeof(U)];
  EncodeLE(value, buffer);
  return PutBytes(file, n, buffer, sizeof buffer);
}
template <typename U>
bool GetWord(RecordFile& file, Long n, U& value) {
  unsigned char buffer[sizeof(U)];
  bool ok = GetBytes(file, n, buffer, sizeof buffer);
  // Decoded even after a failure: GetBytes has zeroed the buffer, so value becomes 0.
  value = DecodeLE<U>(buffer);
  return ok;
}

// Copies the bit pattern without converting the number, so 1.0 becomes 0x3F800000 and the exact
// value comes back.
uint32_t SingleBits(Single v) { uint32_t u; std::memcpy(&u, &v, 4); return u; }
Single BitsSingle(uint32_t u) { Single v; std::memcpy(&v, &u, 4); return v; }

bool PutSinglesAt(RecordFile& file, Long n, const Single* values, int count) {
  // The whole array has to fit into one record; it never runs on into the next. Sixteen Singles
  // need a length of at least 64.
  if (count < 0 || count * 4 > file.length) {
    file.failed = true;
    return false;
  }
  std::string buffer(static_cast<size_t>(count) * 4, '\0');
  for (int i = 0; i < count; ++i)
    EncodeLE(SingleBits(values[i]), reinterpret_cast<unsigned char*>(buffer.data()) + 4 * i);
  return PutBytes(file, n, buffer.data(), buffer.size());
}
bool GetSinglesAt(RecordFile& file, Long n, Single* values, int count) {
  // A count that does not fit leaves values untouched, whereas a record number below 1 fills them
  // with zeros.
  if (count < 0 || count * 4 > file.length) {
    file.failed = true;
    return false;
  }
  std::string buffer(static_cast<size_t>(count) * 4, '\0');
  bool ok = GetBytes(file, n, buffer.data(), buffer.size());
  for (int i = 0; i < count; ++i)
    values[i] = BitsSingle(DecodeLE<uint32_t>(reinterpret_cast<const unsigned char*>(buffer.data()) + 4 * i));
  return ok;
}

bool PutIntegersAt(RecordFile& file, Long n, const Integer* values, int count) {
  if (count < 0 || count * 2 > file.length) {
    file.failed = true;
    return false;
  }
  std::string buffer(static_cast<size_t>(count) * 2, '\0');
  for (int i = 0; i < count; ++i)
    EncodeLE(static_cast<uint16_t>(values[i]), reinterpret_cast<unsigned char*>(buffer.data()) + 2 * i);
  return PutBytes(file, n, buffer.data(), buffer.size());
}
bool GetIntegersAt(RecordFile& file, Long n, Integer* values, int count) {
  if (count < 0 || count * 2 > file.length) {
    file.failed = true;
    return false;
  }
  std::string buffer(static_cast<size_t>(count) * 2, '\0');
  bool ok = GetBytes(file, n, buffer.data(), buffer.size());
  for (int i = 0; i < count; ++i)
    values[i] = static_cast<Integer>(DecodeLE<uint16_t>(reinterpret_cast<const unsigned char*>(buffer.data()) + 2 * i));
  return ok;
}

// Whatever the object held is dropped, unsaved changes included, so a file in use must go through
// CloseRecordFile first.
void StartFile(RecordFile& file, const std::string& path, Long length) {
  file = RecordFile{};
  file.path = path;
  file.length = length;
}
}  // namespace

bool OpenRecordFile(RecordFile& file, const std::string& path, Long length) {
  StartFile(file, path, length);
  if (PathExists(path)) {
    // The whole file is held in memory from here on; gets and puts work on file.bytes, and the
    // disk is written only by CloseRecordFile.
    if (ReadWholeFile(path, file.bytes, FileKind::Table)) return true;
    file.failed = true;  // something that is not a readable file: the player's data may be behind it
    return false;
  }
  // Missing: create it empty, as opening for random access does.
  std::FILE* created = std::fopen(path.c_str(), "ab");
  if (!created) {
    file.failed = true;
    return false;
  }
  std::fclose(created);
  return true;
}

bool OpenRecordFileForReading(RecordFile& file, const std::string& path, Long length, FileKind kind) {
  StartFile(file, path, length);
  // Unlike OpenRecordFile, a missing file is a failure here and is not created.
  if (!ReadWholeFile(path, file.bytes, kind)) {
    file.failed = true;
    return false;
  }
  return true;
}

void CreateRecordFile(RecordFile& file, const std::string& path, Long length) {
  StartFile(file, path, length);
  // Nothing on disk changes before the close. Because dirty is set at once, closing without a
  // single put still replaces the file, with an empty one.
  file.replace = true;
  file.dirty = true;
}

bool CloseRecordFile(RecordFile& file) {
  bool ok = !file.failed;
  // Reported only when there was something to write; a file that merely failed to be read has
  // neither flag set.
  if (!ok && (file.dirty || file.replace)) NoteWriteFailure(file.path, "a value does not fit the file's records");
  if (ok && file.dirty) {
    if (file.replace) {
      // "Kalvyn.dat" is written as "KalvynTemp.dat" beside it, then renamed over it.
      ok = WriteFileAtomically(file.path, file.bytes, TemporaryFileFor(file.path));
    } else {
      // Opening empties the file, and all bytes are written again, not just the changed records.
      std::FILE* out = std::fopen(file.path.c_str(), "wb");
      ok = out != nullptr;
      if (ok) {
        ok = std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
        // The last buffered bytes may reach the disk only in fclose, so its result counts too. It
        // stands first in the condition so that the file is closed even after a short write.
        ok = (std::fclose(out) == 0) && ok;
      }
      if (!ok) NoteWriteFailure(file.path, std::strerror(errno));
    }
  }
  // With dirty cleared, closing again after a success writes nothing.
  file.dirty = false;
  file.bytes.clear();
  file.bytes.shrink_to_fit();
  if (!ok) file.failed = true;
  return ok;
}

std::string TemporaryFileFor(const std::string& path) {
  std::string temporary = path;
  size_t dot = temporary.find_last_of('.');
  size_t slash = temporary.find_last_of('/');
  // A dot before the last slash belongs to a folder name: "Old.d/list" becomes "Old.d/listTemp". A
  // name without an extension gets "Temp" at its end as well.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = temporary.size();
  temporary.insert(dot, "Temp");
  return temporary;
}

Long RecordCount(const RecordFile& file) {
  if (file.length < 1) return 0;
  // Rounds up so that a partial last record counts: 33 bytes of length 16 are 3 records.
  int64_t count = (static_cast<int64_t>(file.bytes.size()) + file.length - 1) / file.length;
  return count > INT32_MAX ? INT32_MAX : static_cast<Long>(count);
}

bool PutInteger(RecordFile& file, Long n, Integer value) { return PutWord(file, n, static_cast<uint16_t>(value)); }
// A Boolean takes two bytes, and true has all bits set, which reads as -1 through GetInteger.
bool PutBoolean(RecordFile& file, Long n, bool value) { return PutWord(file, n, static_cast<uint16_t>(value ? 0xFFFF : 0)); }
bool PutLong(RecordFile& file, Long n, Long value) { return PutWord(file, n, static_cast<uint32_t>(value)); }
bool PutSingle(RecordFile& file, Long n, Single value) { return PutWord(file, n, SingleBits(value)); }
bool PutDouble(RecordFile& file, Long n, Double value) {
  uint64_t u;
  std::memcpy(&u, &value, 8);
  return PutWord(file, n, u);
}
bool PutVector(RecordFile& file, Long n, const D3DVECTOR& value) {
  Single v[3] = {value.x, value.y, value.z};
  return PutSinglesAt(file, n, v, 3);
}
// Passes the matrix as 16 Singles in a row, row by row, so the record needs 64 bytes.
bool PutMatrix(RecordFile& file, Long n, const D3DMATRIX& value) { return PutSinglesAt(file, n, &value.m[0][0], 16); }
bool PutSingles(RecordFile& file, Long n, const Single* values, int count) { return PutSinglesAt(file, n, values, count); }

bool PutIntegers(RecordFile& file, Long n, const Integer* values, int count) { return PutIntegersAt(file, n, values, count); }

bool PutString(RecordFile& file, Long n, const std::string& value) {
  // Two bytes of the record go to the character count: a record of 32 holds at most 30 characters.
  // The count itself ends at 65535.
  if (value.size() + 2 > static_cast<size_t>(file.length) || value.size() > 0xFFFF) {
    file.failed = true;  // the record-length error
    return false;
  }
  std::string buffer(2 + value.size(), '\0');
  EncodeLE(static_cast<uint16_t>(value.size()), reinterpret_cast<unsigned char*>(buffer.data()));
  // A shorter text leaves the tail of an older one in the record; the count in front keeps
  // GetString from reading it.
  std::memcpy(buffer.data() + 2, value.data(), value.size());
  return PutBytes(file, n, buffer.data(), buffer.size());
}

bool GetInteger(RecordFile& file, Long n, Integer& value) {
  uint16_t u;
  bool ok = GetWord(file, n, u);
  value = static_cast<Integer>(u);
  return ok;
}
bool GetBoolean(RecordFile& file, Long n, bool& value) {
  uint16_t u;
  bool ok = GetWord(file, n, u);
  // Any nonzero pattern is true, not only the one PutBoolean writes.
  value = u != 0;
  return ok;
}
bool GetLong(RecordFile& file, Long n, Long& value) {
  uint32_t u;
  bool ok = GetWord(file, n, u);
  value = static_cast<Long>(u);
  return ok;
}
bool GetSingle(RecordFile& file, Long n, Single& value) {
  uint32_t u;
  bool ok = GetWord(file, n, u);
  value = BitsSingle(u);
  return ok;
}
bool GetDouble(RecordFile& file, Long n, Double& value) {
  uint64_t u;
  bool ok = GetWord(file, n, u);
  std::memcpy(&value, &u, 8);
  return ok;
}
bool GetVector(RecordFile& file, Long n, D3DVECTOR& value) {
  Single v[3];
  bool ok = GetSinglesAt(file, n, v, 3);
  value = {v[0], v[1], v[2]};
  return ok;
}
bool GetMatrix(RecordFile& file, Long n, D3DMATRIX& value) { return GetSinglesAt(file, n, &value.m[0][0], 16); }
bool GetSingles(RecordFile& file, Long n, Single* values, int count) { return GetSinglesAt(file, n, values, count); }

bool GetIntegers(RecordFile& file, Long n, Integer* values, int count) { return GetIntegersAt(file, n, values, count); }

bool GetString(RecordFile& file, Long n, std::string& value) {
  value.clear();
  uint16_t count;
  // A record past the end gives count 0, hence an empty string and true.
  if (!GetWord(file, n, count)) return false;
  // The count comes from the file and is checked before use: 19 characters in a record of 20 would
  // need 21 bytes.
  if (static_cast<size_t>(count) + 2 > static_cast<size_t>(file.length)) {
    file.failed = true;  // the record-length error
    return false;
  }
  std::string buffer(2 + static_cast<size_t>(count), '\0');
  // Reads the record again from its start, now with the count known. If the file ends inside the
  // text, the missing characters are zero bytes and pastEnd is set.
  GetBytes(file, n, buffer.data(), buffer.size());
  value.assign(buffer, 2, count);
  return true;
}
