// Fixed-length record files as the game reads them: record n (from 1) starts at (n - 1) x L,
// each holds one little-endian value at its first byte; a string is a 16-bit count and its bytes.
// Filler after a value is written as zeros.
#pragma once

#include <cstdint>
#include <string>

struct RecordFileWriter {
  int recordLength = 128;
  std::string bytes;  // the whole file
};

void PutRecordInteger(RecordFileWriter& file, int record, int16_t value);
void PutRecordLong(RecordFileWriter& file, int record, int32_t value);
void PutRecordSingle(RecordFileWriter& file, int record, float value);
// False when the string does not fit the record (2 + length > record length).
bool PutRecordString(RecordFileWriter& file, int record, const std::string& value);
bool SaveRecordFile(const std::string& path, const RecordFileWriter& file);

// Reads the string of record n of a file image; "" beyond the end (as the game does).
std::string GetRecordString(const std::string& bytes, int recordLength, int record);
