/*
 * Checks files made of fixed-length records, numbered from 1, with each value at the start of a
 * record of its own. RecordWriter and RecordReader step through the records in order, while the
 * Put and Get functions name a record directly. Nothing in a record tells its type, so both sides
 * must agree on order and length. Errors gather in the file's failed flag and come out again at
 * the close; reading beyond the end is no error and only sets pastEnd. A file made with
 * CreateRecordFile goes through a temporary file, so the old one survives a failed write.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/records.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {
struct Everything {
  Integer i = 0;
  bool b = false;
  Long l = 0;
  Single s = 0;
  Double d = 0;
  D3DVECTOR v;
  D3DMATRIX m;
  Single block[4] = {};
  std::string text;
  List<Integer> list;
};

// The same function serves the writer and the reader, which keeps the order of values equal on
// both sides. A list is stored as its upper index followed by its elements, and the callback
// passes each element through the same io so that it takes the next record.
template <typename IO>
void Transfer(IO& io, Everything& e) {
  io.Value(e.i);
  io.Value(e.b);
  io.Value(e.l);
  io.Value(e.s);
  io.Value(e.d);
  io.Value(e.v);
  io.Value(e.m);
  io.Singles(e.block, 4);
  io.Value(e.text);
  io.ListOf(e.list, [&](Integer& x) { io.Value(x); });
}

// Gives the sample values for k from 0 to 3; any other k would run off the tables. They cover the
// ends of the number ranges, a negative zero, and lists of 0 to 3 elements. The text for k = 2 has
// length - 2 characters and fills its record exactly, and the one for k = 3 holds bytes above 0x7F
// that must come back unchanged.
Everything Sample(int k, Long length) {
  Everything e;
  const Integer integers[] = {INT16_MIN, -1, 0, INT16_MAX};
  const Long longs[] = {INT32_MIN, -5, 0, INT32_MAX};
  const Single singles[] = {-0.0f, 1.0e-30f, -3.25f, 3.4e38f};
  e.i = integers[k];
  e.b = k % 2 == 1;
  e.l = longs[k];
  e.s = singles[k];
  e.d = k == 0 ? -1.0 / 3.0 : 1.0e300 * k;
  e.v = {1.5f * k, -2.0f, 0.125f};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) e.m.m[r][c] = static_cast<Single>(r * 4 + c + k);
  for (int j = 0; j < 4; ++j) e.block[j] = 0.125f * j + k;
  const std::string texts[] = {"", "Terran", std::string(static_cast<size_t>(length) - 2, 'x'), std::string("caf\xe9 \x80", 6)};
  e.text = texts[k];
  for (int j = 0; j < k; ++j) e.list.Append(static_cast<Integer>(100 * j - 7));
  return e;
}

void ExpectSame(const Everything& a, const Everything& b) {
  EXPECT_EQ(a.i, b.i);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.l, b.l);
  // -0.0f equals 0.0f, so a lost sign shows only through signbit.
  EXPECT_EQ(std::signbit(a.s), std::signbit(b.s));
  EXPECT_EQ(a.s, b.s);
  EXPECT_EQ(a.d, b.d);
  EXPECT_EQ(a.v.x, b.v.x);
  EXPECT_EQ(a.v.y, b.v.y);
  EXPECT_EQ(a.v.z, b.v.z);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(a.m.m[r][c], b.m.m[r][c]);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(a.block[j], b.block[j]);
  EXPECT_EQ(a.text, b.text);
  // An ASSERT, because the loop below would index past the end of a shorter list.
  ASSERT_EQ(a.list.Upper(), b.list.Upper());
  for (Long j = 1; j <= a.list.Upper(); ++j) EXPECT_EQ(a.list[j], b.list[j]);
}

std::string FileBytes(const std::string& path) { return ReadTextFile(path); }
}  // namespace

TEST(RecordFile, EveryValueTypeRoundTrips) {
  TempGameFolder game;
  std::string path = game.Path("Data/All.dat");
  for (Long length : {128, 100, 500}) {
    RecordFile out;
    CreateRecordFile(out, path, length);
    RecordWriter writer{out};
    Everything written[4];
    for (int k = 0; k < 4; ++k) {
      written[k] = Sample(k, length);
      Transfer(writer, written[k]);
    }
    ASSERT_TRUE(CloseRecordFile(out)) << length;
    // After a good close the temporary file is gone from its name.
    EXPECT_FALSE(FileExists(game.Path("Data/AllTemp.dat")));

    RecordFile in;
    ASSERT_TRUE(OpenRecordFileForReading(in, path, length));
    RecordReader reader{in};
    for (int k = 0; k < 4; ++k) {
      Everything read;
      Transfer(reader, read);
      ExpectSame(written[k], read);
    }
    EXPECT_TRUE(reader.Ok());
    // The reader took no record beyond those the writer made.
    EXPECT_FALSE(in.pastEnd);
    CloseRecordFile(in);
  }
}

// Record n starts at byte (n - 1) * 128, so the Long in record 3 begins at 256 with its lowest
// byte, 0x04. True is stored as a 16-bit -1, which gives two 0xFF bytes. A string starts with a
// 16-bit count, and its characters follow at offset 2.
TEST(RecordFile, ValuesSitLittleEndianAtTheStartOfTheirRecord) {
  TempGameFolder game;
  std::string path = game.Path("Data/Layout.dat");
  RecordFile file;
  CreateRecordFile(file, path, 128);
  PutInteger(file, 1, -2);
  PutBoolean(file, 2, true);
  PutLong(file, 3, 0x01020304);
  PutString(file, 4, "AB");
  PutSingle(file, 5, 1.0f);
  ASSERT_TRUE(CloseRecordFile(file));
  std::string bytes = FileBytes(path);
  ASSERT_EQ(bytes.size(), 5u * 128u);  // whole records
  // Plain char may be signed, and 0xFE would then compare as -2.
  auto at = [&](size_t offset) { return static_cast<unsigned char>(bytes[offset]); };
  EXPECT_EQ(at(0), 0xFE);
  EXPECT_EQ(at(1), 0xFF);
  EXPECT_EQ(at(128), 0xFF);
  EXPECT_EQ(at(129), 0xFF);
  EXPECT_EQ(at(256), 0x04);
  EXPECT_EQ(at(259), 0x01);
  EXPECT_EQ(at(384), 2);
  EXPECT_EQ(at(385), 0);
  EXPECT_EQ(bytes.substr(386, 2), "AB");
  EXPECT_EQ(at(512 + 3), 0x3F);  // 1.0f = 0x3F800000
  EXPECT_EQ(at(512 + 2), 0x80);
}

TEST(RecordFile, StringsMustFitTheirRecord) {
  TempGameFolder game;
  // The count takes two bytes, so 128 leaves room for 126 characters.
  struct Case { Long length; size_t fits; } cases[] = {{128, 126}, {100, 98}, {500, 498}};
  for (const auto& c : cases) {
    RecordFile file;
    CreateRecordFile(file, game.Path("Data/Strings.dat"), c.length);
    EXPECT_TRUE(PutString(file, 1, std::string(c.fits, 'a'))) << c.length;
    EXPECT_FALSE(file.failed);
    EXPECT_FALSE(PutString(file, 2, std::string(c.fits + 1, 'a'))) << c.length;
    EXPECT_TRUE(file.failed);
    EXPECT_FALSE(CloseRecordFile(file));  // a failed write is reported at the close too
  }
  // A stored count that does not fit the record fails the read the same way.
  RecordFile file;
  CreateRecordFile(file, game.Path("Data/Count.dat"), 128);
  // A count of 127 needs 129 bytes with the count itself, one more than the record has. The text
  // is cleared even though the read fails.
  PutInteger(file, 1, 127);
  std::string text = "unchanged";
  EXPECT_FALSE(GetString(file, 1, text));
  EXPECT_TRUE(file.failed);
  EXPECT_EQ(text, "");
}

TEST(RecordFile, ALongCountReadsBackAsAnInteger) {
  TempGameFolder game;
  RecordFile file;
  CreateRecordFile(file, game.Path("Data/Count.dat"), 128);
  // Little-endian order puts the low half of the Long first, so an Integer read of the same record
  // finds 5.
  PutLong(file, 1, 5);
  Integer count = 0;
  ASSERT_TRUE(GetInteger(file, 1, count));
  EXPECT_EQ(count, 5);
  // A list's upper index beyond the 16-bit range cannot be written.
  List<Integer> huge;
  // 40000 is above 32767, the largest Integer.
  huge.Resize(40000);
  RecordWriter writer{file};
  writer.ListOf(huge, [&](Integer& x) { writer.Value(x); });
  EXPECT_TRUE(file.failed);
}

TEST(RecordFile, ReadingPastTheEndGivesZeros) {
  TempGameFolder game;
  std::string path = game.Path("Data/Three.dat");
  RecordFile out;
  CreateRecordFile(out, path, 128);
  PutInteger(out, 1, 7);
  PutString(out, 2, "seven");
  PutSingle(out, 3, 7.5f);
  ASSERT_TRUE(CloseRecordFile(out));

  RecordFile in;
  ASSERT_TRUE(OpenRecordFileForReading(in, path, 128));
  // The variables start with other values, so the zeros below can only come from the reads. Record
  // 4 is the first one beyond the three written.
  Integer i = 9;
  bool b = true;
  std::string s = "x";
  Single f = 1;
  D3DMATRIX m;
  m.m[2][2] = 5;
  EXPECT_TRUE(GetInteger(in, 1000, i));
  EXPECT_TRUE(GetBoolean(in, 1000, b));
  EXPECT_TRUE(GetString(in, 1000, s));
  EXPECT_TRUE(GetSingle(in, 4, f));
  EXPECT_TRUE(GetMatrix(in, 4, m));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(b);
  EXPECT_EQ(s, "");
  EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(m.m[2][2], 0.0f);
  EXPECT_TRUE(in.pastEnd);
  EXPECT_FALSE(in.failed);
}

TEST(RecordFile, OpeningCreatesAMissingFileButReadingOnlyDoesNot) {
  TempGameFolder game;
  std::string created = game.Path("Data/Created.dat");
  RecordFile file;
  ASSERT_TRUE(OpenRecordFile(file, created, 128));
  Integer value = 3;
  GetInteger(file, 1, value);
  EXPECT_EQ(value, 0);
  CloseRecordFile(file);
  EXPECT_TRUE(FileExists(created));
  // Reading record 1 of the empty file does not make it grow.
  EXPECT_EQ(FileBytes(created).size(), 0u);

  std::string missing = game.Path("Data/Missing.dat");
  EXPECT_FALSE(OpenRecordFileForReading(file, missing, 128));
  EXPECT_FALSE(FileExists(missing));
}

TEST(RecordFile, ARewriteInPlaceDoesNotTruncate) {
  TempGameFolder game;
  std::string path = game.Path("Data/Forty.dat");
  RecordFile file;
  ASSERT_TRUE(OpenRecordFile(file, path, 128));
  for (Long n = 1; n <= 40; ++n) PutLong(file, n, n);
  ASSERT_TRUE(CloseRecordFile(file));

  ASSERT_TRUE(OpenRecordFile(file, path, 128));
  // Records 1 to 10 get new values; record 11 must still hold 11 and record 40 must still be
  // there.
  for (Long n = 1; n <= 10; ++n) PutLong(file, n, 1000 + n);
  ASSERT_TRUE(CloseRecordFile(file));

  ASSERT_TRUE(OpenRecordFileForReading(file, path, 128));
  EXPECT_GE(RecordCount(file), 40);
  Long value = 0;
  GetLong(file, 10, value);
  EXPECT_EQ(value, 1010);
  GetLong(file, 11, value);
  EXPECT_EQ(value, 11);
  GetLong(file, 40, value);
  EXPECT_EQ(value, 40);
}

TEST(RecordFile, AReplacingWriteThatFailsKeepsTheOldFile) {
  TempGameFolder game;
  std::string path = game.Path("Data/Kalvyn.dat");
  WriteTextFile(path, "old");
  fs::create_directory(game.Path("Data/KalvynTemp.dat"));  // the temporary file cannot be made
  RecordFile file;
  // The failure need not be noticed here: writing goes on harmlessly, and the close reports it.
  CreateRecordFile(file, path, 128);
  PutInteger(file, 1, 1);
  EXPECT_FALSE(CloseRecordFile(file));
  EXPECT_EQ(ReadTextFile(path), "old");
  EXPECT_EQ(TemporaryFileFor(path), game.Path("Data/KalvynTemp.dat"));
}

// The reader starts after in.record, so 0 makes it take the count from record 1 and 1 from record
// 2. A count of 30000 in a file of two records fails only when strict, since otherwise the missing
// elements read as zeros. A negative count fails either way, and a failed list is left empty.
TEST(RecordFile, StrictListsMayNotClaimMoreThanTheFileHolds) {
  TempGameFolder game;
  std::string path = game.Path("Data/Lists.dat");
  RecordFile out;
  CreateRecordFile(out, path, 128);
  PutLong(out, 1, 30000);  // a count with nothing after it
  PutLong(out, 2, -3);
  ASSERT_TRUE(CloseRecordFile(out));

  struct Case { bool strict; Long record; bool fails; } cases[] = {
      {true, 0, true}, {false, 0, false}, {true, 1, true}, {false, 1, true}};
  for (const auto& c : cases) {
    RecordFile in;
    ASSERT_TRUE(OpenRecordFileForReading(in, path, 128));
    in.strict = c.strict;
    in.record = c.record;
    RecordReader reader{in};
    List<Integer> list;
    reader.ListOf(list, [&](Integer& x) { reader.Value(x); });
    EXPECT_EQ(in.failed, c.fails) << c.strict << " " << c.record;
    if (c.fails) {
      EXPECT_EQ(list.Upper(), 0);
    }
  }
}
