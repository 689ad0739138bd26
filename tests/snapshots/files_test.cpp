// The two files: the snapshot is written first and the pointer only after it, each whole through a
// temporary file; the pointer is read back only when it and its snapshot are sound; and it is
// deleted once.
#include <filesystem>

#include "tests/snapshots/snapshots_test_support.h"

namespace {

using SnapshotFilesTest = SnapshotsTest;

// Each value takes one 128-byte record: two little-endian bytes at its start, zeros after them.
// PointerBytes(2, 3, 4) is 384 bytes with 2 at offset 0, 3 at 128 and 4 at 256.
std::string PointerBytes(Integer sector, Integer difficulty, Integer wave) {
  std::string bytes(3 * 128, '\0');
  const Integer values[] = {sector, difficulty, wave};
  for (size_t r = 0; r < 3; ++r) bytes.replace(r * 128, 2, LittleEndian(values[r], 2));
  return bytes;
}

}  // namespace

TEST_F(SnapshotFilesTest, ACampaignWaveWritesItsSnapshotThenThePointer) {
  BuildSmallBattle();  // sector 2, Hard
  ASSERT_TRUE(SaveWaveSnapshot(3));
  EXPECT_EQ(ReadTextFile(WaveSnapshotPath(3)), BattleBytes());
  EXPECT_EQ(ReadTextFile(SavesPath + "Recovery"), PointerBytes(2, 3, 3));
  EXPECT_EQ(ListFiles(SavesPath, ""), (std::vector<std::string>{"Recovery", "Wave 3"})) << "no temporary file left";

  // A failed snapshot leaves the pointer on the previous wave.
  std::filesystem::create_directory(WaveSnapshotPath(4));
  // The folder holds the name the snapshot needs, so the save fails before it gets as far as the
  // pointer.
  EXPECT_FALSE(SaveWaveSnapshot(4));
  EXPECT_EQ(ReadTextFile(SavesPath + "Recovery"), PointerBytes(2, 3, 3));
}

TEST_F(SnapshotFilesTest, TheMenuBackdropAndTheTutorialWriteNeitherFile) {
  BuildSmallBattle();
  Mission.Sector = 0;
  // True with no file written: having nothing to save counts as success, so a caller must not take
  // true as proof that a snapshot exists.
  EXPECT_TRUE(SaveWaveSnapshot(0));
  Mission.Sector = 2;
  Mission.TutorialState.TutorialMode = kTrue;
  EXPECT_TRUE(SaveWaveSnapshot(0));
  EXPECT_TRUE(ListFiles(SavesPath, "").empty());
}

TEST_F(SnapshotFilesTest, AListTooLongToReadBackFailsTheSaveAndKeepsTheOldFiles) {
  BuildSmallBattle();
  ASSERT_TRUE(SaveWaveSnapshot(1));
  const std::string pointer = ReadTextFile(SavesPath + "Recovery");
  // One more than 32767, the largest value a two-byte signed Integer holds.
  Scene.Debris.Resize(32768);
  EXPECT_FALSE(SaveWaveSnapshot(1));
  // Wave 2 had no file before, so this shows that a failed save adds none; the call for wave 1
  // shows that it does not damage an existing one.
  EXPECT_FALSE(SaveWaveSnapshot(2));
  EXPECT_EQ(ListFiles(SavesPath, ""), (std::vector<std::string>{"Recovery", "Wave 1"}));
  EXPECT_EQ(ReadTextFile(SavesPath + "Recovery"), pointer);
  Scene.Debris.Resize(1);
  Integer sector = 0, difficulty = 0, wave = 0;
  // The read also checks the snapshot it names, so success here means the "Wave 1" file from the
  // first save is still whole.
  EXPECT_TRUE(ReadRecoveryPointer(sector, difficulty, wave));
  EXPECT_EQ(wave, 1);
}

TEST_F(SnapshotFilesTest, ThePointerIsReadOnlyWhenItAndItsSnapshotAreSound) {
  BuildSmallBattle();
  ASSERT_TRUE(SaveWaveSnapshot(3));
  const std::string snapshot = ReadTextFile(WaveSnapshotPath(3));
  Integer sector = 0, difficulty = 0, wave = 0;
  ASSERT_TRUE(ReadRecoveryPointer(sector, difficulty, wave));
  EXPECT_EQ(sector, 2);
  EXPECT_EQ(difficulty, 3);
  EXPECT_EQ(wave, 3);

  // Each row is what both files hold. The short pointer keeps 257 bytes, which is only the low
  // byte of the wave. The missing snapshot is a sound pointer naming wave 4, for which no file was
  // saved.
  struct Case {
    const char* what;
    std::string pointer, snapshot;
  } cases[] = {
      {"sector 0", PointerBytes(0, 3, 3), snapshot},
      {"sector 5", PointerBytes(5, 3, 3), snapshot},
      {"difficulty -1", PointerBytes(2, -1, 3), snapshot},
      {"difficulty 5", PointerBytes(2, 5, 3), snapshot},
      {"a negative wave", PointerBytes(2, 3, -3), snapshot},
      {"a short pointer", PointerBytes(2, 3, 3).substr(0, 257), snapshot},
      {"an empty pointer", "", snapshot},
      {"a missing snapshot", PointerBytes(2, 3, 4), snapshot},
      {"a refused snapshot", PointerBytes(2, 3, 3), snapshot.substr(0, snapshot.size() - 100)},
  };
  for (const Case& c : cases) {
    // Both files are written anew for each case, so damage from the row before cannot cause the
    // refusal.
    WriteTextFile(SavesPath + "Recovery", c.pointer);
    WriteTextFile(WaveSnapshotPath(3), c.snapshot);
    // No case stores a 9, so an output that was assigned before the refusal would show.
    sector = difficulty = wave = 9;
    EXPECT_FALSE(ReadRecoveryPointer(sector, difficulty, wave)) << c.what;
    EXPECT_EQ(sector, 9) << c.what << ": the outputs are untouched";
    EXPECT_EQ(wave, 9) << c.what;
  }
  // Wave 0 and difficulty 0 are valid.
  ASSERT_TRUE(SaveWaveSnapshot(0));
  // Difficulty 0 is the low end of its range and sector 4 the high end, as -1 and 5 are refused
  // above. The battle saved was of sector 2, so the pointer's sector need not match the one its
  // snapshot was taken in.
  WriteTextFile(SavesPath + "Recovery", PointerBytes(4, 0, 0));
  EXPECT_TRUE(ReadRecoveryPointer(sector, difficulty, wave));
  EXPECT_EQ(sector, 4);
}

TEST_F(SnapshotFilesTest, DeletingThePointerRemovesItAndAMissingOneIsNoError) {
  BuildSmallBattle();
  ASSERT_TRUE(SaveWaveSnapshot(1));
  EXPECT_TRUE(DeleteRecoveryPointer());
  EXPECT_FALSE(FileExists(SavesPath + "Recovery"));
  EXPECT_TRUE(FileExists(WaveSnapshotPath(1))) << "snapshots are never deleted";
  // The second call finds no file and still reports success, so a caller need not look for the
  // pointer first.
  EXPECT_TRUE(DeleteRecoveryPointer());
}
