// Model files: the ".a3d" source parser, the ".m3d" record layout and the start-up load.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/log.h"
#include "core/paths.h"
#include "engine/models.h"
#include "core/startup.h"
#include "core/settings.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {

// An OBJECT block of t triangles whose vertex k (1-based) is (k, k + 0.5, -k) with texture
// (0.25, 0.75) and normal (0, 1, 0).
std::string ObjectBlock(int texture, int triangles) {
  // The three header lines carry a word, a blank and a value without a colon. Each triangle then
  // takes three vertex rows, so 12 triangles mean 36 rows.
  std::string text = "OBJECT:\r\nTexture " + std::to_string(texture) + "\r\nName Part\r\nTriangles " +
                     std::to_string(triangles) + "\r\n";
  for (int k = 1; k <= triangles * 3; ++k) {
    // Nine columns: the vertex number, x, y, z, tu, tv and the normal. For k = 36 the row starts
    // 36, 36, 36.5, -36, so a parser that dropped or added a column would put a wrong value in y
    // or z.
    text += std::to_string(k) + ", " + std::to_string(k) + ", " + std::to_string(k) + ".5, -" + std::to_string(k) +
            ", .25, 0.75, 0, 1, 0\r\n";
  }
  return text;
}

// Two boxes side by side along x (box 1 around x = -2, box 2 around x = 2), box 3 overlapping box 1.
const char* kSections =
    "SECTIONS:\r\n-2, 0, 0, 1, 1, 1,\r\n2, 0, 0, 1, 1, 1,\r\n-2, 0, 0, 2, 2, 2,\r\n0, 10, 20, 0.5, 0.5, 0.5\r\n";

// Every expected number in the tests below comes from this text. The boxes give a centre and half
// extents, so box 2 spans x from 1 to 3. The damage margin is ScaleZ x size x 0.025: with size 4
// that is 10 x 4 x 0.025 = 1.0, which takes in the fourth point at x = 3.5. Changing SCALEZ, a
// size or a box changes the sections expected for the points.
std::string TwoObjectSource() {
  return std::string("scalex: 2\r\nSCALEY: 3\r\nSCALEZ: 10\r\n SCALEX: 99\r\nSHIELDX: 4\r\nSHIELDY: 5\r\nSHIELDZ: 6\r\n") +
         "HULLX: 1\r\nHULLY: 2\r\nHULLZ: 3\r\n" +
         "MATERIAL:\r\n0.1, 0.2, 0.3, 0.4,\r\n0.5, 0.6, 0.7, 0.8,\r\n0.9, 1, 1.1, 1.2,\r\n25,\r\n1.3, 1.4, 1.5, 1.6\r\n" +
         kSections + ObjectBlock(7, 12) + ObjectBlock(8, 4) +
         "ENGINES: 1\r\n1, 2, 3, 0.5\r\nLIGHTS: 2\r\n0, 1, 0, 1,\r\n0, 2, 0, 2\r\n" +
         // inside boxes 1 and 3 -> 1; above every box but inside box 2 on x and z -> 2;
         // outside every box on x (beyond the margin 10 x 0.1 x 0.025 = 0.025) -> 0;
         // 0.5 beyond box 2's face with size 4 (margin 1.0) -> 2
         "DAMAGE: 4\r\n-2, 0, 0, 0, 1, 0, 1, 0.1,\r\n2, 50, 0, 0, 1, 0, 2, 0.1,\r\n0.5, 0, 0, 0, 1, 0, 3, 0.1,\r\n"
         "3.5, 0, 0, 0, 1, 0, 4, 4\r\n"
         "HARDPOINTS: 1\r\n1.5, 2.5, 3, 4, 5, 6, 7\r\n";
}

// The record tests need the bytes back unchanged, zero bytes included, since they compute offsets
// into the string and compare its length.
std::string ReadBytes(const std::string& path) { return ReadTextFile(path); }

// Records count from 1 and are 128 bytes long, with the value in the first bytes, so record 23
// starts at byte 22 x 128 = 2816. Nothing checks the range: the caller must know that the record
// lies within the string. The copy avoids reading through a misaligned pointer.
int16_t RecordInteger(const std::string& bytes, int record) {
  int16_t value;
  std::memcpy(&value, bytes.data() + (record - 1) * 128, 2);
  return value;
}
int32_t RecordLong(const std::string& bytes, int record) {
  int32_t value;
  std::memcpy(&value, bytes.data() + (record - 1) * 128, 4);
  return value;
}
float RecordSingle(const std::string& bytes, int record) {
  float value;
  std::memcpy(&value, bytes.data() + (record - 1) * 128, 4);
  return value;
}
// Overwrites four bytes in place, so the length of the file and the position of every other record
// stay as they were.
void PutRecordLong(std::string& bytes, int record, int32_t value) {
  std::memcpy(&bytes[(record - 1) * 128], &value, 4);
}

}  // namespace

TEST(ModelSource, TwoObjectsParseWithTheirFieldsAndSections) {
  Model model;
  ASSERT_TRUE(ParseModelSourceText(model, TwoObjectSource()));
  EXPECT_EQ(model.ScaleX, 2.0f);  // lower-case key matches; the key with a blank before it does not
  EXPECT_EQ(model.ScaleY, 3.0f);
  EXPECT_EQ(model.ScaleZ, 10.0f);
  EXPECT_EQ(model.ShieldExtents.z, 6.0f);
  EXPECT_EQ(model.HullExtents.y, 2.0f);
  // A colour row starts with alpha, then red, green and blue: 0.1 is the ambient alpha and 0.4 its
  // blue. The power stands alone between the emissive and the specular row.
  EXPECT_FLOAT_EQ(model.Material.ambient.a, 0.1f);
  EXPECT_FLOAT_EQ(model.Material.ambient.b, 0.4f);
  EXPECT_FLOAT_EQ(model.Material.diffuse.r, 0.6f);
  EXPECT_FLOAT_EQ(model.Material.emissive.b, 1.2f);
  EXPECT_EQ(model.Material.power, 25.0f);
  EXPECT_FLOAT_EQ(model.Material.specular.a, 1.3f);
  EXPECT_FLOAT_EQ(model.Material.specular.b, 1.6f);

  ASSERT_EQ(model.ObjectCount, 2);
  ASSERT_EQ(model.Objects.Upper(), 2);
  EXPECT_EQ(model.Objects[1].TextureIndex, 7);
  EXPECT_EQ(model.Objects[2].TextureIndex, 8);
  ASSERT_EQ(model.Objects[1].Vertices.size(), 36u);
  ASSERT_EQ(model.Objects[2].Vertices.size(), 12u);
  // Objects count from 1 but the vertices inside one count from 0, so index 35 is vertex 36, the
  // last of 12 x 3.
  const D3DVERTEX& last = model.Objects[1].Vertices[35];
  EXPECT_EQ(last.x, 36.0f);
  EXPECT_EQ(last.y, 36.5f);
  EXPECT_EQ(last.z, -36.0f);
  EXPECT_EQ(last.tu, 0.25f);
  EXPECT_EQ(last.tv, 0.75f);
  EXPECT_EQ(last.ny, 1.0f);

  ASSERT_EQ(model.Points.Engines.Upper(), 1);
  EXPECT_EQ(model.Points.Engines[1].Size, 0.5f);
  ASSERT_EQ(model.Points.Lights.Upper(), 2);
  EXPECT_EQ(model.Points.Lights[2].Kind, 2);
  ASSERT_EQ(model.Points.Damage.Upper(), 4);
  EXPECT_EQ(model.Points.Damage[1].Section, 1);  // in boxes 1 and 3: the first wins
  EXPECT_EQ(model.Points.Damage[2].Section, 2);  // only x and z inside box 2
  EXPECT_EQ(model.Points.Damage[3].Section, 0);
  EXPECT_EQ(model.Points.Damage[4].Section, 2);  // margin 1.0 reaches 0.5 beyond the face
  EXPECT_EQ(model.Points.Damage[4].Kind, 4);
  ASSERT_EQ(model.Hardpoints.Upper(), 1);
  EXPECT_EQ(model.Hardpoints[1].A, 1.5f);
  EXPECT_EQ(model.Hardpoints[1].C, 0.0f);
  EXPECT_EQ(model.Hardpoints[1].I5, 7);
}

// Without a SECTIONS block the boxes keep a zero centre and zero extents but still take part in
// the comparison, so a point near the origin gets section 1 and not 0.
TEST(ModelSource, DamageWithoutSectionsComparesWithEmptyBoxesAtTheOrigin) {
  Model model;
  ASSERT_TRUE(ParseModelSourceText(model, "SCALEZ: 1\r\nDAMAGE: 2\r\n0.01, 0, 0, 0, 0, 0, 1, 1,\r\n1, 0, 0, 0, 0, 0, 1, 1\r\n"));
  EXPECT_EQ(model.Points.Damage[1].Section, 1);  // within the margin 0.025 of the origin
  EXPECT_EQ(model.Points.Damage[2].Section, 0);
}

TEST(ModelSource, LinesWithoutColonAndUnknownKeysAreSkippedAndLfWorks) {
  Model model;
  // Also covers a key with no blank after its colon, and a value that is no number, which reads as
  // 0 and does not fail the parse.
  ASSERT_TRUE(ParseModelSourceText(model, "just a comment\nCOLOUR: 5\nSCALEX:1.5\nHULLZ: abc\n"));
  EXPECT_EQ(model.ScaleX, 1.5f);
  EXPECT_EQ(model.HullExtents.z, 0.0f);
  EXPECT_EQ(model.ObjectCount, 0);
}

TEST(ModelSource, ARepeatedListKeyReplacesTheEarlierList) {
  Model model;
  // The second list is shorter on purpose: appending would give three engines, and overwriting in
  // place would leave two.
  ASSERT_TRUE(ParseModelSourceText(model, "ENGINES: 2\n1,1,1,1,\n2,2,2,2\nENGINES: 1\n3,3,3,3\n"));
  ASSERT_EQ(model.Points.Engines.Upper(), 1);
  EXPECT_EQ(model.Points.Engines[1].Size, 3.0f);
}

TEST(ModelSource, BrokenSourcesFail) {
  // The limits behind the numbers: 10923 triangles need 32769 vertices, whose upper bound 32768 is
  // one more than a signed 16-bit number holds; 2000000000 x 3 overflows 32 bits; 1e300 fits a
  // double but not a Single, and 1e999 fits neither.
  struct Case { const char* name; std::string text; } cases[] = {
      {"block runs past the end", "ENGINES: 2\n1, 2, 3, 4\n"},
      {"object header runs past the end", "OBJECT:\nTexture 1\n"},
      {"object vertices run past the end", "OBJECT:\nTexture 1\nName x\nTriangles 1\n1,2,3,4,5,6,7,8,9\n"},
      {"huge triangle count", "OBJECT:\nTexture 1\nName x\nTriangles 2000000000\n1,2,3\n"},
      {"triangle count beyond 16 bits of vertices", "OBJECT:\nTexture 1\nName x\nTriangles 10923\n"},
      {"negative triangle count", "OBJECT:\nTexture 1\nName x\nTriangles -1\n"},
      {"negative list count", "LIGHTS: -1\n"},
      {"huge list count", "DAMAGE: 1e9\n1,2,3\n"},
      {"number beyond a Single", "SCALEX: 1e300\n"},
      {"number beyond a double", "SCALEX: 1e999\n"},
  };
  for (const auto& c : cases) {
    // A fresh model for each case, so that nothing a failed parse left behind reaches the next
    // one.
    Model model;
    EXPECT_FALSE(ParseModelSourceText(model, c.text)) << c.name;
  }
}

// Pins the file layout record by record, then reads the file back. The positions are worked out
// from the counts in the source text, so a field added, dropped or moved in the writer shifts all
// that follows it and shows up here.
TEST(ModelFile, SaveWritesTheRecordLayoutAndReloadsTheSameModel) {
  TempGameFolder game;
  Model model;
  ASSERT_TRUE(ParseModelSourceText(model, TwoObjectSource()));
  const std::string path = game.Path("Models/Two.m3d");
  ASSERT_TRUE(WriteModelFile(model, path));

  std::string bytes = ReadBytes(path);
  EXPECT_EQ(RecordSingle(bytes, 1), 2.0f);
  EXPECT_EQ(RecordSingle(bytes, 4), 1.0f);       // hull extents x
  // Record 4 held the hull extents and the shield extents follow at once: a whole vector shares
  // one record, while each colour channel has its own.
  EXPECT_EQ(RecordSingle(bytes, 5), 4.0f);       // shield extents x
  EXPECT_FLOAT_EQ(RecordSingle(bytes, 6), 0.1f);  // ambient alpha
  EXPECT_FLOAT_EQ(RecordSingle(bytes, 10), 0.5f); // diffuse alpha
  EXPECT_FLOAT_EQ(RecordSingle(bytes, 14), 0.9f); // emissive alpha
  // The file keeps the four colours together and puts the power after them in record 22, unlike
  // the source text, where the power comes before the specular row.
  EXPECT_FLOAT_EQ(RecordSingle(bytes, 18), 1.3f); // specular alpha
  EXPECT_EQ(RecordSingle(bytes, 22), 25.0f);
  EXPECT_EQ(RecordInteger(bytes, 23), 2);
  EXPECT_EQ(RecordInteger(bytes, 24), 7);
  EXPECT_EQ(RecordLong(bytes, 25), 35);           // the upper bound, as 4 bytes
  // A vertex takes eight records: the normal, tu and tv, then the position. With vertex 0 starting
  // at record 26, tu is in 29 and x in 31.
  EXPECT_EQ(RecordSingle(bytes, 26), 0.0f);       // vertex 0: nx
  EXPECT_EQ(RecordSingle(bytes, 27), 1.0f);       // ny
  EXPECT_EQ(RecordSingle(bytes, 29), 0.25f);      // tu
  EXPECT_EQ(RecordSingle(bytes, 31), 1.0f);       // x
  // Part 1 ends at record 25 + 36 x 8 = 313, so part 2 starts at 314 with its texture, followed by
  // its vertex bound in 315.
  const int part2 = 25 + 36 * 8 + 1;
  EXPECT_EQ(RecordInteger(bytes, part2), 8);
  EXPECT_EQ(RecordLong(bytes, part2 + 1), 11);
  // Two header records and 12 x 8 vertex records after 314 give 412.
  const int damage = part2 + 2 + 12 * 8;
  // This list counts from 1, so its upper bound 4 is also its length, whereas the bound 11 above
  // stands for 12 vertices.
  EXPECT_EQ(RecordLong(bytes, damage), 4);
  EXPECT_EQ(RecordInteger(bytes, damage + 1), 1);  // section of point 1
  EXPECT_EQ(RecordInteger(bytes, damage + 2), 1);  // kind
  // Five records for each damage point: 412 + 1 + 20 = 433.
  const int engines = damage + 1 + 4 * 5;
  EXPECT_EQ(RecordLong(bytes, engines), 1);
  // Two records for each engine, one of them for the whole position: 433 + 1 + 2 = 436.
  const int lights = engines + 1 + 2;
  EXPECT_EQ(RecordLong(bytes, lights), 2);
  // The last record is padded to its full length too: 436 + 4 = 440 records, or 56320 bytes.
  EXPECT_EQ(bytes.size(), static_cast<size_t>(lights + 2 * 2) * 128);

  Model loaded;
  ASSERT_TRUE(ReadModelFile(loaded, path));
  EXPECT_EQ(loaded.ObjectCount, 2);
  ASSERT_EQ(loaded.Objects[1].Vertices.size(), 36u);
  ASSERT_EQ(loaded.Objects[2].Vertices.size(), 12u);
  // A byte comparison is stricter than comparing floats, as it also tells -0 from 0.
  EXPECT_EQ(std::memcmp(loaded.Objects[1].Vertices.data(), model.Objects[1].Vertices.data(), 36 * sizeof(D3DVERTEX)), 0);
  EXPECT_EQ(loaded.Objects[2].TextureIndex, 8);
  EXPECT_EQ(loaded.Material.power, 25.0f);
  EXPECT_FLOAT_EQ(loaded.Material.emissive.r, 1.0f);
  EXPECT_FLOAT_EQ(loaded.Material.emissive.g, 1.1f);
  ASSERT_EQ(loaded.Points.Damage.Upper(), 4);
  EXPECT_EQ(loaded.Points.Damage[4].Section, 2);
  EXPECT_EQ(loaded.Points.Damage[4].Size, 4.0f);
  EXPECT_EQ(loaded.Points.Engines[1].Position.z, 3.0f);
  EXPECT_EQ(loaded.Points.Lights[2].Position.y, 2.0f);
  EXPECT_EQ(loaded.Hardpoints.Upper(), 0);  // hardpoints and sections are not stored
}

TEST(ModelFile, AMissingFileReadsAsAnEmptyModel) {
  TempGameFolder game;
  Model model;
  // The reader itself reports success here. LoadModels has to refuse a missing file for a named
  // model on its own, which a test below checks.
  ASSERT_TRUE(ReadModelFile(model, game.Path("Models/Nothing.m3d")));
  EXPECT_EQ(model.ObjectCount, 0);
  EXPECT_EQ(model.Objects.Upper(), 0);
  EXPECT_EQ(model.Points.Damage.Upper(), 0);
  EXPECT_EQ(model.ScaleX, 0.0f);
}

TEST(ModelFile, CorruptCountsFailInsteadOfAllocating) {
  TempGameFolder game;
  Model model;
  ASSERT_TRUE(ParseModelSourceText(model, TwoObjectSource()));
  const std::string path = game.Path("Models/Bad.m3d");
  ASSERT_TRUE(WriteModelFile(model, path));
  const std::string good = ReadBytes(path);
  const int part2 = 25 + 36 * 8 + 1;
  const int damage = part2 + 2 + 12 * 8;
  // Each row spoils one count in an otherwise good file. A vertex bound of 32767 asks for 32768 x
  // 8 records, about 32 MB, from a file of 56320 bytes. The bound -1 is left out because it is the
  // bound of an empty list, so -2 is the first wrong one.
  struct Case { const char* name; int record; int32_t value; } cases[] = {
      {"negative part count", 23, -3},
      {"part count beyond the file", 23, 30000},
      {"vertex bound beyond the file", 25, 32767},
      {"vertex bound below -1", 25, -2},
      {"negative damage count", damage, -1},
      {"damage count beyond the file", damage, 32000},
  };
  for (const auto& c : cases) {
    std::string bytes = good;
    // The part count is a 2-byte value, unlike the other counts, so only two bytes are replaced.
    if (c.record == 23) {
      int16_t v = static_cast<int16_t>(c.value);
      std::memcpy(&bytes[22 * 128], &v, 2);
    } else {
      PutRecordLong(bytes, c.record, c.value);
    }
    WriteTextFile(path, bytes);
    Model loaded;
    EXPECT_FALSE(ReadModelFile(loaded, path)) << c.name;
  }
}

TEST(ModelFile, ATruncatedFileStillReadsItsLeadingValues) {
  TempGameFolder game;
  const std::string path = game.Path("Models/Short.m3d");
  // Three records end the file before the hull extents. What lies past the end reads as zero, so
  // the part count is 0 and no vertices are asked for; only a count that wants more than the file
  // holds makes the read fail.
  std::string bytes(3 * 128, '\0');
  float scale = 4.5f;
  std::memcpy(&bytes[0], &scale, 4);
  WriteTextFile(path, bytes);
  Model model;
  ASSERT_TRUE(ReadModelFile(model, path));
  EXPECT_EQ(model.ScaleX, 4.5f);
  EXPECT_EQ(model.ObjectCount, 0);
}

TEST(LoadModels, TwoNamesLandAtSixAndSevenWithTheirLogLines) {
  TempGameFolder game;
  Model probe;
  ASSERT_TRUE(ParseModelSourceText(probe, TwoObjectSource()));
  ASSERT_TRUE(WriteModelFile(probe, game.Path("Models/Alpha.m3d")));
  // The name list is global and outlives a test, so each test fills it afresh. Name n lands at
  // Models[5 + n].
  ModelFiles.Clear();
  ModelFiles.Append("Alpha");
  ModelFiles.Append("");  // a row without a name: an empty model
  DeveloperMode = false;
  ASSERT_TRUE(OpenStartupLog(InitLog, game.Path("Data/Logs/InitLog.txt")));
  ASSERT_TRUE(LoadModels());
  // The log is closed before it is read back, so that all its text is in the file.
  CloseStartupLog(InitLog);
  EXPECT_EQ(ReadTextFile(game.Path("Data/Logs/InitLog.txt")),
            "initializing model buffer...OK\r\nloading model Alpha...OK\r\nloading model ...OK\r\n");
  ASSERT_EQ(Models.Upper(), 7);
  EXPECT_EQ(Models[6].ObjectCount, 2);
  EXPECT_EQ(Models[7].ObjectCount, 0);
  EXPECT_EQ(Models[1].ObjectCount, 0);
}

TEST(LoadModels, ANamedModelWithoutAReadableNonEmptyFileFailsItsStep) {
  TempGameFolder game;
  Model probe;
  ASSERT_TRUE(ParseModelSourceText(probe, TwoObjectSource()));
  const std::string path = game.Path("Models/Beta.m3d");
  // Each row puts something unusable where Beta's file belongs. Opening a FIFO to read waits for a
  // writer and /dev/zero has no end, so a loader that simply opened and read the path would hang
  // here rather than fail.
  struct Case {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"missing", [] {}},
      {"empty", [&] { WriteTextFile(path, ""); }},
      {"a folder", [&] { std::filesystem::create_directory(path); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", path); }},
      {"a dangling link", [&] { std::filesystem::create_symlink(game.Path("Models/Nowhere.m3d"), path); }},
      {"over the model cap", [&] {
         // The file is created empty and then extended with zero bytes to one byte more than the
         // cap, without building that much data in memory.
         WriteTextFile(path, "");
         std::filesystem::resize_file(path, static_cast<uintmax_t>(FileCap(FileKind::Model)) + 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away whatever the last case left, be it a file, a folder or a FIFO. Of a link only the
    // link goes, not its target.
    std::filesystem::remove_all(path);
    c.damage();
    ASSERT_TRUE(WriteModelFile(probe, game.Path("Models/Alpha.m3d")));
    ModelFiles.Clear();
    ModelFiles.Append("Alpha");
    ModelFiles.Append("Beta");
    DeveloperMode = false;
    EXPECT_FALSE(LoadModels());
    // The step names Beta, which shows that Alpha loaded before it and that the failure comes from
    // the spoiled file.
    EXPECT_EQ(InitStep, "loading model Beta...");
  }
  // The same file whole loads.
  std::filesystem::remove_all(path);
  ASSERT_TRUE(WriteModelFile(probe, path));
  // The name list still holds Alpha and Beta from the last round of the loop.
  EXPECT_TRUE(LoadModels());
  EXPECT_EQ(Models[7].ObjectCount, 2);
}

TEST(LoadModels, LoadedValuesComeIntoRange) {
  // Each row: the value the file holds, and what it reads as.
  TempGameFolder game;
  Model source;
  ASSERT_TRUE(ParseModelSourceText(source, TwoObjectSource()));
  // Three rules are at work. An emitter type goes to the nearest end of 1 to 5, so 0 becomes 1 and
  // 9 becomes 5. A section out of range becomes 0, no section, rather than the nearest one. A
  // negative texture slot and any number that is not finite become 0.
  struct Case {
    const char* field;
    std::function<void(Model&)> store;
    std::function<double(const Model&)> read;
    double readsAs;
  } cases[] = {
      {"a part's texture slot -3", [](Model& m) { m.Objects[1].TextureIndex = -3; },
       [](const Model& m) { return m.Objects[1].TextureIndex; }, 0},
      {"a part's texture slot 8 stays", [](Model& m) { m.Objects[2].TextureIndex = 8; },
       [](const Model& m) { return m.Objects[2].TextureIndex; }, 8},
      {"emitter type 0", [](Model& m) { m.Points.Damage[1].Kind = 0; },
       [](const Model& m) { return m.Points.Damage[1].Kind; }, 1},
      {"emitter type 9", [](Model& m) { m.Points.Damage[2].Kind = 9; },
       [](const Model& m) { return m.Points.Damage[2].Kind; }, 5},
      {"section 7", [](Model& m) { m.Points.Damage[3].Section = 7; },
       [](const Model& m) { return m.Points.Damage[3].Section; }, 0},
      {"section -1", [](Model& m) { m.Points.Damage[4].Section = -1; },
       [](const Model& m) { return m.Points.Damage[4].Section; }, 0},
      {"a vertex x NaN", [](Model& m) { m.Objects[1].Vertices[0].x = NAN; },
       [](const Model& m) { return m.Objects[1].Vertices[0].x; }, 0},
      {"ScaleX infinite", [](Model& m) { m.ScaleX = INFINITY; }, [](const Model& m) { return m.ScaleX; }, 0},
      {"a hull extent NaN", [](Model& m) { m.HullExtents.z = NAN; }, [](const Model& m) { return m.HullExtents.z; }, 0},
      {"an engine size -infinite", [](Model& m) { m.Points.Engines[1].Size = -INFINITY; },
       [](const Model& m) { return m.Points.Engines[1].Size; }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    Model damaged = source;
    c.store(damaged);
    // The writer must store the bad value as it is; if it corrected values itself, this test would
    // no longer exercise the reader.
    ASSERT_TRUE(WriteModelFile(damaged, game.Path("Models/Ranges.m3d")));
    Model loaded;
    ASSERT_TRUE(ReadModelFile(loaded, game.Path("Models/Ranges.m3d")));
    EXPECT_EQ(c.read(loaded), c.readsAs);
  }
}

TEST(LoadModels, DeveloperModeParsesTheSourceAndRewritesTheCompiledFile) {
  TempGameFolder game;
  WriteTextFile(game.Path("Models/Gamma.a3d"), TwoObjectSource());
  ModelFiles.Clear();
  ModelFiles.Append("Gamma");
  DeveloperMode = true;
  ASSERT_TRUE(LoadModels());
  EXPECT_EQ(Models[6].ObjectCount, 2);
  Model compiled;
  ASSERT_TRUE(ReadModelFile(compiled, game.Path("Models/Gamma.m3d")));
  // A missing file also reads successfully, as an empty model, so it is this count and not the
  // read above that proves the compiled file was written.
  EXPECT_EQ(compiled.Objects[2].Vertices.size(), 12u);
}

TEST(LoadModels, AFailedModelLeavesItsStepForTheFailureLine) {
  TempGameFolder game;
  ModelFiles.Clear();
  ModelFiles.Append("Missing");
  DeveloperMode = true;  // a missing source is a read failure
  EXPECT_FALSE(LoadModels());
  EXPECT_EQ(InitStep, "loading model Missing...");
}

TEST(LoadModels, NamesThatCouldLeaveTheModelsFolderAreRefused) {
  TempGameFolder game;
  // Both kinds of slash are refused, and so are two dots in a row anywhere in the name, even in
  // a..b where they do not form a parent folder.
  for (const char* name : {"../Data/Kalvyn", "sub/Model", "sub\\Model", "..", "a..b"}) {
    ModelFiles.Clear();
    ModelFiles.Append(name);
    DeveloperMode = false;
    EXPECT_FALSE(LoadModels()) << name;
    EXPECT_EQ(InitStep, std::string("loading model ") + name + "...");
  }
  EXPECT_TRUE(IsPlainFileName("Station01"));
  // A single dot inside a name is allowed.
  EXPECT_TRUE(IsPlainFileName("Ship.Hull"));
}

TEST(ModelCompiler, TheBuildCompiledTheSampleSource) {
  Model model;
  // Reads from the game folder of the build, not a temporary one, so the build must have compiled
  // the sample first. Without the file the read still succeeds, and the part count is what fails.
  ASSERT_TRUE(ReadModelFile(model, std::string(KALVYN_GAME_DIR) + "/Models/Probe.m3d"));
  EXPECT_EQ(model.ObjectCount, 2);
  EXPECT_EQ(model.Objects[1].Vertices.size(), 36u);
  EXPECT_EQ(model.Objects[2].Vertices.size(), 18u);
}
