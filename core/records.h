// Record files: the format of every compiled data file (settings and asset tables, technology
// tables, enemy designs, high scores, snapshots, models, key codes, messages).
//
// A record file is a run of fixed-length records (128 bytes for ".dat" files and models, 100 for
// wave snapshots, 500 for the message file), numbered from 1, each holding exactly one value at
// its first byte; the rest of a record is filler. Little-endian: Integer and Boolean 2 bytes
// (Boolean -1 / 0), Long and Single 4, Double 8, vector 12, matrix 64, a fixed block of Singles
// its size, a string a 16-bit count and its bytes (so at most L - 2 characters). A list is a
// count record (its upper index written as a Long, read back as an Integer) followed by its
// elements. Records beyond the end of a file read as zeros.
//
// The file lives in memory between open and close: reads come from the loaded bytes, writes go
// to them, and closing writes them back (in place, or through a temporary file and an atomic
// rename for files opened with CreateRecordFile).
#pragma once

#include <string>

#include "core/types.h"
#include "platform/files.h"

struct RecordFile {
  std::string path;
  Long length = 128;          // record length L
  std::string bytes;          // the whole file
  Long record = 0;            // running record number: the last record read or written
  bool replace = false;       // closing replaces the file through a temporary file
  bool dirty = false;
  bool strict = false;        // list counts must fit in what is left of the file
  bool longCounts = false;    // list counts are read as their whole Long and must lie in 0 .. 32767
  bool pastEnd = false;       // some value read lay (partly) beyond the end of the file
  bool failed = false;        // a string did not fit its record, a count was impossible, I/O failed
};

// Opens path for reading and writing: a missing file is created empty, an existing one is kept
// whole (a rewrite of fewer records leaves the old ones after them). False when it cannot be
// created, or when something is there that is not a regular file within the table cap
// (platform/files.h) or cannot be read: it is never taken for a missing file.
bool OpenRecordFile(RecordFile& file, const std::string& path, Long length);
// Opens an existing file for reading only; false (and nothing created) when it is missing, not a
// regular file, over the cap of its kind or unreadable.
bool OpenRecordFileForReading(RecordFile& file, const std::string& path, Long length,
                              FileKind kind = FileKind::Table);
// Starts a new, empty file that CloseRecordFile writes to a temporary file beside path, syncs
// and renames over path, so the file is never left half-written.
void CreateRecordFile(RecordFile& file, const std::string& path, Long length);
// Writes the file back when it was changed. False when an earlier operation failed or the write
// failed (a replaced file then keeps its old content).
bool CloseRecordFile(RecordFile& file);

// The temporary file beside path that a replacing write goes through: "KalvynTemp.dat" for
// "Kalvyn.dat".
std::string TemporaryFileFor(const std::string& path);

// Records the file holds (a partial last record counts).
Long RecordCount(const RecordFile& file);

// Values at explicit record numbers (n from 1). A Put beyond the end extends the file with
// zero-filled records; a Get beyond the end gives zero, false or "" and sets pastEnd. A string
// longer than L - 2 fails both ways (failed is set, the call returns false).
bool PutInteger(RecordFile& file, Long n, Integer value);
bool PutBoolean(RecordFile& file, Long n, bool value);
bool PutLong(RecordFile& file, Long n, Long value);
bool PutSingle(RecordFile& file, Long n, Single value);
bool PutDouble(RecordFile& file, Long n, Double value);
bool PutVector(RecordFile& file, Long n, const D3DVECTOR& value);
bool PutMatrix(RecordFile& file, Long n, const D3DMATRIX& value);
bool PutSingles(RecordFile& file, Long n, const Single* values, int count);  // a fixed block
bool PutIntegers(RecordFile& file, Long n, const Integer* values, int count);
bool PutString(RecordFile& file, Long n, const std::string& value);

bool GetInteger(RecordFile& file, Long n, Integer& value);
bool GetBoolean(RecordFile& file, Long n, bool& value);
bool GetLong(RecordFile& file, Long n, Long& value);
bool GetSingle(RecordFile& file, Long n, Single& value);
bool GetDouble(RecordFile& file, Long n, Double& value);
bool GetVector(RecordFile& file, Long n, D3DVECTOR& value);
bool GetMatrix(RecordFile& file, Long n, D3DMATRIX& value);
bool GetSingles(RecordFile& file, Long n, Single* values, int count);
bool GetIntegers(RecordFile& file, Long n, Integer* values, int count);
bool GetString(RecordFile& file, Long n, std::string& value);

// Running-number access, so that one field list drives a writer and its reader: a transfer
// procedure written as a template over the two calls Value(field) and ListOf(list, element) in
// file order, run once with a RecordWriter and once with a RecordReader. Each value goes into
// the next record (the first into record 1). Boolean stores a VBool as a Boolean (-1 / 0) and
// reads any non-zero value as -1; Booleans is a fixed block of them in one record; a reserved
// value (2 or 4 bytes) is written 0 and read and dropped.
// The largest block of Booleans one record holds here (a TargetingPrefs: 5 switches and 6 classes).
constexpr int kMaxBooleanBlock = 16;

// A block of Booleans as a record stores them (-1 / 0); false when count does not fit a record.
inline bool PackBooleans(const VBool* v, int count, Integer (&block)[kMaxBooleanBlock]) {
  if (count < 0 || count > kMaxBooleanBlock) return false;
  for (int i = 0; i < count; ++i) block[i] = ToVBool(IsTrue(v[i]));
  return true;
}

struct RecordWriter {
  RecordFile& file;
  static constexpr bool Reading = false;
  void Value(Integer& v) { PutInteger(file, ++file.record, v); }
  void Value(bool& v) { PutBoolean(file, ++file.record, v); }
  void Value(Long& v) { PutLong(file, ++file.record, v); }
  void Value(Single& v) { PutSingle(file, ++file.record, v); }
  void Value(Double& v) { PutDouble(file, ++file.record, v); }
  void Value(D3DVECTOR& v) { PutVector(file, ++file.record, v); }
  void Value(D3DMATRIX& v) { PutMatrix(file, ++file.record, v); }
  void Value(std::string& v) { PutString(file, ++file.record, v); }
  void Singles(Single* v, int count) { PutSingles(file, ++file.record, v, count); }
  void Integers(Integer* v, int count) { PutIntegers(file, ++file.record, v, count); }
  void Boolean(VBool& v) { PutBoolean(file, ++file.record, IsTrue(v)); }
  void Booleans(VBool* v, int count) {
    Integer block[kMaxBooleanBlock] = {};
    if (!PackBooleans(v, count, block)) {
      file.failed = true;
      return;
    }
    PutIntegers(file, ++file.record, block, count);
  }
  void Reserved16() { PutInteger(file, ++file.record, 0); }
  void Reserved32() { PutLong(file, ++file.record, 0); }
  // The count record (upper index as a Long), then the elements first..upper.
  template <typename T, typename F>
  void ListOf(List<T>& list, F element, Long first = 1) {
    Long upper = list.Upper();
    if (upper > INT16_MAX) file.failed = true;  // readers could not read the count back
    PutLong(file, ++file.record, upper);
    for (Long i = first; i <= upper && !file.failed; ++i) element(list[i]);
  }
  bool Ok() const { return !file.failed; }
};

struct RecordReader {
  RecordFile& file;
  static constexpr bool Reading = true;
  void Value(Integer& v) { GetInteger(file, ++file.record, v); }
  void Value(bool& v) { GetBoolean(file, ++file.record, v); }
  void Value(Long& v) { GetLong(file, ++file.record, v); }
  void Value(Single& v) { GetSingle(file, ++file.record, v); }
  void Value(Double& v) { GetDouble(file, ++file.record, v); }
  void Value(D3DVECTOR& v) { GetVector(file, ++file.record, v); }
  void Value(D3DMATRIX& v) { GetMatrix(file, ++file.record, v); }
  void Value(std::string& v) { GetString(file, ++file.record, v); }
  void Singles(Single* v, int count) { GetSingles(file, ++file.record, v, count); }
  void Integers(Integer* v, int count) { GetIntegers(file, ++file.record, v, count); }
  void Boolean(VBool& v) {
    bool b = false;
    GetBoolean(file, ++file.record, b);
    v = ToVBool(b);
  }
  void Booleans(VBool* v, int count) {
    Integer block[kMaxBooleanBlock] = {};
    if (count < 0 || count > kMaxBooleanBlock) {
      file.failed = true;
      return;
    }
    GetIntegers(file, ++file.record, block, count);
    for (int i = 0; i < count; ++i) v[i] = ToVBool(block[i] != 0);
  }
  void Reserved16() {
    Integer dropped = 0;
    GetInteger(file, ++file.record, dropped);
  }
  void Reserved32() {
    Long dropped = 0;
    GetLong(file, ++file.record, dropped);
  }
  // Reads the count as an Integer (or, with longCounts, as its whole Long, which must lie in
  // 0 .. 32767), sizes the list to 0..count (elements cleared) and reads the elements
  // first..count. A negative count fails; in a strict file so does a count larger than the
  // records left, so a damaged count never sizes a list beyond what the file can hold.
  template <typename T, typename F>
  void ListOf(List<T>& list, F element, Long first = 1) {
    Long upper = 0;
    if (file.longCounts) {
      GetLong(file, ++file.record, upper);
    } else {
      Integer low = 0;
      GetInteger(file, ++file.record, low);
      upper = low;
    }
    if (upper < 0 || upper > INT16_MAX || (file.strict && upper > RecordCount(file) - file.record)) {
      file.failed = true;
      list.Clear();
      return;
    }
    list.Clear();
    list.Resize(upper);
    for (Long i = first; i <= upper && !file.failed; ++i) element(list[i]);
  }
  bool Ok() const { return !file.failed; }
};
