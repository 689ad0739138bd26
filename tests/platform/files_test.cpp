// Reading files: only regular files (after links), never more than the cap of their kind, and a
// FIFO never blocks. How much the process read is taken from the kernel's own count of bytes
// read (/proc/self/io), so that "nothing beyond the cap" holds whoever did the reading.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/records.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;

namespace {

void MakeSparseFile(const std::string& path, int64_t size) {
  WriteTextFile(path, "");
  fs::resize_file(path, static_cast<uintmax_t>(size));
}

// Each way a name can hold something other than a readable file of its kind.
struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;
};
std::vector<Damage> Damages(FileKind kind) {
  return {
      {"a link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
      {"a folder", [](const std::string& path) { fs::create_directory(path); }},
      {"one byte over the cap", [kind](const std::string& path) { MakeSparseFile(path, FileCap(kind) + 1); }},
      {"a link to a file over the cap",
       [kind](const std::string& path) {
         MakeSparseFile(path + ".big", FileCap(kind) * 4);
         fs::create_symlink(path + ".big", path);
       }},
      {"a dangling link", [](const std::string& path) { fs::create_symlink(path + ".nowhere", path); }},
  };
}
}  // namespace

TEST(ReadWholeFile, ReadsRegularFilesUpToTheCapOfTheirKindThroughLinks) {
  TempGameFolder game;
  ASSERT_GE(BytesReadByProcess(), 0) << "the kernel does not count this process's reads";
  std::string path = game.Path("Data/Text.ini");
  WriteTextFile(path, "line\r\n");
  std::string bytes = "old";
  ASSERT_TRUE(ReadWholeFile(path, bytes, FileKind::TextSource));
  EXPECT_EQ(bytes, "line\r\n");
  fs::create_symlink(path, game.Path("Data/Link.ini"));
  ASSERT_TRUE(ReadWholeFile(game.Path("Data/Link.ini"), bytes, FileKind::TextSource));
  EXPECT_EQ(bytes, "line\r\n");
  WriteTextFile(path, "");
  ASSERT_TRUE(ReadWholeFile(path, bytes, FileKind::TextSource));
  EXPECT_EQ(bytes, "");

  // Exactly the cap is allowed.
  MakeSparseFile(path, FileCap(FileKind::TextSource));
  int64_t before = BytesReadByProcess();
  ASSERT_TRUE(ReadWholeFile(path, bytes, FileKind::TextSource));
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), FileCap(FileKind::TextSource));
  EXPECT_LE(BytesReadByProcess() - before, FileCap(FileKind::TextSource) + 4096);

  EXPECT_FALSE(ReadWholeFile(game.Path("Data/Missing.ini"), bytes, FileKind::TextSource));
  EXPECT_TRUE(bytes.empty());
}

TEST(ReadWholeFile, AnythingButARegularFileWithinTheCapIsRefusedWithoutReadingIt) {
  TempGameFolder game;
  ASSERT_GE(BytesReadByProcess(), 0);
  for (FileKind kind : {FileKind::Table, FileKind::Image, FileKind::Sound, FileKind::Model}) {
    int n = 0;
    for (const Damage& damage : Damages(kind)) {
      SCOPED_TRACE(damage.name);
      std::string path = game.Path("Data/Damaged" + std::to_string(static_cast<int>(kind)) + "-" + std::to_string(++n));
      damage.make(path);
      std::string bytes = "old";
      int64_t before = BytesReadByProcess();
      EXPECT_FALSE(ReadWholeFile(path, bytes, kind));
      EXPECT_TRUE(bytes.empty());
      EXPECT_LT(BytesReadByProcess() - before, 4096);  // the refusal reads nothing
      EXPECT_FALSE(ReadFilePart(path, kind, 0, 500, bytes));
      EXPECT_TRUE(PathExists(path));
    }
  }
  EXPECT_FALSE(PathExists(game.Path("Data/Missing.dat")));
}

TEST(ReadFilePart, ReadsOneRecordAndLeavesOutWhatLiesBeyondTheEnd) {
  TempGameFolder game;
  std::string path = game.Path("Data/Records.msg");
  WriteTextFile(path, std::string(500, 'a') + std::string(500, 'b') + "cc");
  std::string bytes;
  ASSERT_TRUE(ReadFilePart(path, FileKind::Table, 500, 500, bytes));
  EXPECT_EQ(bytes, std::string(500, 'b'));
  ASSERT_TRUE(ReadFilePart(path, FileKind::Table, 1000, 500, bytes));
  EXPECT_EQ(bytes, "cc");
  ASSERT_TRUE(ReadFilePart(path, FileKind::Table, 5000, 500, bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(ReadFilePart(game.Path("Data/Missing.msg"), FileKind::Table, 0, 500, bytes));
}

TEST(RecordFile, AnOptionalFileThatIsThereButNotReadableFailsAndIsLeftAlone) {
  // Opening for reading and writing creates a missing file; anything else at the name must
  // fail, or the player's record behind it would be taken for a fresh start and overwritten.
  TempGameFolder game;
  int n = 0;
  for (const Damage& damage : Damages(FileKind::Table)) {
    SCOPED_TRACE(damage.name);
    std::string path = game.Path("Data/Scores" + std::to_string(++n) + ".dat");
    damage.make(path);
    fs::file_status before = fs::symlink_status(path);
    RecordFile file;
    EXPECT_FALSE(OpenRecordFile(file, path, 128));
    EXPECT_TRUE(file.failed);
    EXPECT_FALSE(CloseRecordFile(file));
    EXPECT_EQ(fs::symlink_status(path).type(), before.type());
    RecordFile reading;
    EXPECT_FALSE(OpenRecordFileForReading(reading, path, 128));
  }
}
