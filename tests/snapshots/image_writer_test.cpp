// The snapshot image's own writer against the general record writer that puts one value at a
// time: the same bytes, record count and verdict for the small battle of every record kind, for
// a late-wave battle of hundreds of ships and effects, for a buffer that held a larger image
// before, and for a list too long to store.
#include <memory>

#include "tests/snapshots/snapshots_test_support.h"
#include "tests/support/late_wave_battle.h"

namespace {

struct Image {
  bool ok = false;
  Long records = 0;
  bool failed = false;
  std::string bytes;
};

// Both images of the running battle, each built into a file whose buffer first held leftover.
void BuildBoth(Image& fast, Image& literal, const std::string& leftover = "") {
  RecordFile file;
  CreateRecordFile(file, "", kSnapshotRecordLength);
  file.bytes = leftover;
  fast.ok = BuildWaveSnapshotImage(file);
  fast.records = file.record;
  fast.failed = file.failed;
  fast.bytes = file.bytes;
  CreateRecordFile(file, "", kSnapshotRecordLength);
  file.bytes = leftover;
  literal.ok = BuildWaveSnapshotImageByRecords(file);
  literal.records = file.record;
  literal.failed = file.failed;
  literal.bytes = file.bytes;
}

void ExpectSameImages(const Image& fast, const Image& literal) {
  EXPECT_EQ(fast.ok, literal.ok);
  EXPECT_EQ(fast.failed, literal.failed);
  EXPECT_EQ(fast.records, literal.records);
  ASSERT_EQ(fast.bytes.size(), literal.bytes.size());
  for (size_t k = 0; k < fast.bytes.size(); ++k) {
    if (fast.bytes[k] != literal.bytes[k]) {
      ADD_FAILURE() << "first difference in record " << k / kSnapshotRecordLength + 1 << ", byte "
                    << k % kSnapshotRecordLength;
      return;
    }
  }
}

using SnapshotImageWriterTest = SnapshotsTest;

}  // namespace

TEST_F(SnapshotImageWriterTest, TheSmallBattleGivesTheSameBytesWhateverTheBufferHeld) {
  BuildSmallBattle();
  Image fast, literal;
  for (const std::string& leftover : {std::string(), std::string(1234567, '\x5a'), std::string(150, '\x01')}) {
    BuildBoth(fast, literal, leftover);
    EXPECT_TRUE(literal.ok);
    EXPECT_GT(literal.records, 1000);
    EXPECT_EQ(static_cast<Long>(literal.bytes.size()), literal.records * kSnapshotRecordLength);
    ExpectSameImages(fast, literal);
  }
}

TEST_F(SnapshotImageWriterTest, AListTooLongToStoreFailsAtTheSameRecord) {
  BuildSmallBattle();
  Scene.Debris.Resize(32768);
  Image fast, literal;
  BuildBoth(fast, literal);
  EXPECT_FALSE(literal.ok);
  ExpectSameImages(fast, literal);
  Scene.Debris.Resize(1);
}

TEST(SnapshotImageWriter, TheLateWaveBattleGivesTheSameBytes) {
  LateWaveOptions options;  // sector 4, Very Hard, wave 100
  options.seed = 91;
  options.waveShips = 200;  // drawn: the ships' engines and hull sparks fill the effects list
  double missionStart = 0;
  std::unique_ptr<LateWaveBattle> battle = StartLateWaveBattle(options, missionStart);
  ASSERT_TRUE(battle) << "the built content loads";
  Image fast, literal;
  for (int frame = 1; frame <= 240; ++frame) {
    StepLateWaveBattle(*battle);
    if (frame % 120 != 0) continue;
    BuildBoth(fast, literal);
    EXPECT_TRUE(literal.ok);
    ExpectSameImages(fast, literal);
  }
  EXPECT_GT(EnemyShips.Upper(), 100);
  EXPECT_GT(ActiveEffects.Upper(), 400);
  EndLateWaveBattle(battle);
}
