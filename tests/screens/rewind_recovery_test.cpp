// The rewind to a wave snapshot (615) and the recovery of an unfinished mission (120), on real
// snapshot files in the temporary game folder.
#include <string>
#include <vector>

#include "core/highscores.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/snapshots.h"
#include "engine/graphics.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
constexpr Integer kRefusedSound = 2;

class RewindRecoveryTest : public ScreensTest {
 protected:
  std::vector<SoundCall> sounds;

  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
    SetSoundRecorder([this](const SoundCall& c) { sounds.push_back(c); });
  }
  void TearDown() override {
    // The recorder holds this fixture's address, so it must be gone before the fixture is
    // destroyed.
    SetSoundRecorder(nullptr);
    ScreensTest::TearDown();
  }

  // A mission in sector `sector` whose waves 0 .. last have snapshots; wave w's holds the money
  // 1000 + w, so a load shows which one came back.
  void MissionWithSnapshots(Integer sector, Integer difficulty, Integer last) {
    // The launch runs with the screen dark, as after a fade, and the brightness goes back to 1 at
    // the end so that the tests' commands start from a lit screen.
    Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
    LaunchMission(sector, difficulty);
    for (Integer w = 0; w <= last; ++w) {
      Mission.WaveState.CurrentWave = w;
      Mission.Resources = 1000 + w;
      // A failed assertion leaves only this helper, not the calling test, which would then go on
      // with too few snapshots.
      ASSERT_TRUE(SaveWaveSnapshot(w));
    }
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  }

  bool Refused() const {
    // Searches everything recorded since the list was last emptied, so a test that loops over
    // cases must clear the sounds before each one.
    for (const SoundCall& s : sounds)
      if (s.kind == SoundCall::Play && s.id == kRefusedSound) return true;
    return false;
  }

  // The recover icon's command as the dispatcher runs it: once bright, then after the fade.
  void Recover() {
    RunCommand(kRecoverCommand);
    // A refused recovery leaves no command pending, so there is no fade to finish and the second
    // run is skipped.
    if (Gamma.PendingCommand != kRecoverCommand) return;
    Gamma.Current.Brightness = 0;
    RunCommand(Gamma.PendingCommand);
  }

  static std::string Pointer(Integer sector, Integer difficulty, Integer wave) {
    // Three records of 128 bytes, each starting with its value's low 16 bits, low byte first, and
    // zero after that. Wave 9 puts a 9 in byte 256.
    std::string bytes(384, '\0');
    const Integer values[] = {sector, difficulty, wave};
    for (size_t r = 0; r < 3; ++r) {
      bytes[r * 128] = static_cast<char>(values[r] & 0xFF);
      bytes[r * 128 + 1] = static_cast<char>((values[r] >> 8) & 0xFF);
    }
    return bytes;
  }
};

struct RewindCase {
  Integer wave;
  Single timer;
  Integer loaded;
};

TEST_F(RewindRecoveryTest, RewindReplaysTheWaveOrThePreviousOneInItsFirstFiveSeconds) {
  MissionWithSnapshots(2, 2, 3);
  // Below 5000 ms the wave before is loaded, from 5000 on the current one: wave 3 at 4999 gives 2,
  // at 5000 gives 3. Wave 0 has none before it and loads itself either way.
  const RewindCase cases[] = {{3, 4999, 2}, {3, 5000, 3}, {1, 4999, 0}, {1, 5000, 1}, {0, 100, 0}, {0, 9000, 0}};
  for (const RewindCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.wave) + " at " + std::to_string(c.timer));
    Mission.WaveState.CurrentWave = c.wave;
    Mission.WaveState.WaveTimer = c.timer;
    RunCommand(kRewindCommand);
    EXPECT_EQ(Mission.WaveState.CurrentWave, c.loaded);
    EXPECT_EQ(Mission.Resources, 1000 + c.loaded);
    EXPECT_EQ(Mission.WaveState.WaveTimer, 0);
  }
  EXPECT_FALSE(Refused());
}

TEST_F(RewindRecoveryTest, ARewindCountsAReloadHalvesThePointsAndFadesInFromBlack) {
  Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
  LaunchMission(2, 2);
  Mission.WaveState.CurrentWave = 3;
  Mission.Points = 1000;
  Mission.Reloads = 0;
  ASSERT_TRUE(SaveWaveSnapshot(3));
  // Earned after the snapshot, so the load must throw it away: the 500 expected below is half of
  // the saved 1000, not of 5000.
  Mission.Points = 5000;
  Mission.WaveState.WaveTimer = 8000;
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  // A command still waiting for its fade; the rewind must drop it.
  Gamma.PendingCommand = kAcceptMissionCommand;

  RunCommand(kRewindCommand);
  EXPECT_EQ(Mission.Reloads, 1);
  EXPECT_EQ(Mission.Points, 500);
  EXPECT_EQ(Mission.ReloadPenalty, 250);
  // Black now with a target of 1: the fade in starts from here.
  EXPECT_EQ(Gamma.Current.Brightness, 0);
  EXPECT_EQ(Gamma.PendingCommand, 0);
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
}

TEST_F(RewindRecoveryTest, NoRewindAfterTheStationIsLost) {
  MissionWithSnapshots(2, 2, 3);
  Mission.WaveState.CurrentWave = 3;
  Mission.WaveState.WaveTimer = 7000;
  Mission.Resources = 77;
  // Wave 3 has its snapshot, so the lost station alone stops the rewind. It does so silently,
  // without the refusal sound.
  Station.Exists = kFalse;
  RunCommand(kRewindCommand);
  EXPECT_EQ(Mission.Reloads, 0);
  EXPECT_EQ(Mission.Resources, 77);
  EXPECT_EQ(Gamma.Current.Brightness, 1);
  EXPECT_FALSE(Refused());
}

TEST_F(RewindRecoveryTest, ARewindToAMissingOrDamagedSnapshotIsRefusedAndChangesNothing) {
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "damaged");
    // Saved afresh on each pass, so the damaged case starts with the file that the missing case
    // removed.
    MissionWithSnapshots(2, 2, 3);
    sounds.clear();
    if (missing) {
      // At 1200 ms into wave 3 the rewind wants wave 2, so that is the file to spoil.
      ASSERT_TRUE(RemoveFile(SavesPath, "Wave 2"));
    } else {
      const std::string bytes = ReadTextFile(WaveSnapshotPath(2));
      WriteTextFile(WaveSnapshotPath(2), bytes.substr(0, bytes.size() / 3));
    }
    Mission.WaveState.CurrentWave = 3;
    Mission.WaveState.WaveTimer = 1200;
    // No snapshot holds 77, so even a partly applied load would show.
    Mission.Resources = 77;
    Mission.Reloads = 2;
    RunCommand(kRewindCommand);
    EXPECT_TRUE(Refused());
    EXPECT_EQ(Mission.Reloads, 2);
    EXPECT_EQ(Mission.Resources, 77);
    EXPECT_EQ(Mission.WaveState.CurrentWave, 3);
    EXPECT_EQ(Mission.WaveState.WaveTimer, 1200);
    EXPECT_EQ(Gamma.Current.Brightness, 1);
  }
}

TEST_F(RewindRecoveryTest, TheRecoverIconResumesTheMissionAtItsWave) {
  MissionWithSnapshots(2, 2, 3);
  ShowMainMenu(true);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  // Read after the first launch, so the one game added below is the recovery's own.
  const Integer played = HighScores[2].GamesPlayed;
  SelectedMission = 0;

  // The two steps of Recover() are written out here to look at the state between them: the first
  // run only leaves the command pending.
  RunCommand(kRecoverCommand);
  EXPECT_EQ(Screen, 0) << "only after the fade";
  EXPECT_EQ(Gamma.PendingCommand, kRecoverCommand);
  Gamma.Current.Brightness = 0;
  RunCommand(Gamma.PendingCommand);

  EXPECT_EQ(Screen, 6);
  EXPECT_EQ(SelectedMission, 2);
  EXPECT_EQ(Mission.Sector, 2);
  EXPECT_EQ(Mission.Difficulty, 2);
  EXPECT_EQ(HighScores[2].GamesPlayed, played + 1);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 3);
  EXPECT_EQ(Mission.Resources, 1003);
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
  EXPECT_FALSE(Refused());
}

TEST_F(RewindRecoveryTest, AMissionRecoveredPastItsGeneratedWavesGetsTheRestGenerated) {
  Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
  LaunchMission(1, 1);
  ASSERT_EQ(Mission.WaveState.Waves.Upper(), 100);
  // Twenty past the last generated wave. The list still ends at 100 when the snapshot is saved, so
  // the recovery has to extend it to 120.
  Mission.WaveState.CurrentWave = 120;
  ASSERT_TRUE(SaveWaveSnapshot(120));
  ShowMainMenu(true);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  Recover();
  EXPECT_EQ(Screen, 6);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 120);
  EXPECT_EQ(Mission.WaveState.Waves.Upper(), 120);
  EXPECT_FALSE(Refused());
}

TEST_F(RewindRecoveryTest, AnUnsoundPointerIsRefusedBeforeAnyFadeAndKept) {
  // Only wave 0 is saved here, which is why the pointer to wave 9 further down names a wave
  // without a snapshot.
  MissionWithSnapshots(2, 2, 0);
  const std::string pointer = ReadTextFile(SavesPath + "Recovery");
  ShowMainMenu(true);
  const struct {
    const char* what;
    std::string bytes;  // empty: no file
  } cases[] = {
      {"no file", ""},
      {"short file", pointer.substr(0, 200)},
      {"sector 0", Pointer(0, 2, 0)},
      {"sector 5", Pointer(5, 2, 0)},
      {"difficulty 5", Pointer(2, 5, 0)},
      {"wave without snapshot", Pointer(2, 2, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sounds.clear();
    // Clears away the file of the case before. The result is not checked, as there may be none.
    RemoveFile(SavesPath, "Recovery");
    if (!c.bytes.empty()) WriteTextFile(SavesPath + "Recovery", c.bytes);
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
    RunCommand(kRecoverCommand);
    EXPECT_TRUE(Refused());
    EXPECT_EQ(Gamma.PendingCommand, 0);
    EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
    EXPECT_EQ(Screen, 0);
    EXPECT_EQ(FileExists(SavesPath + "Recovery"), !c.bytes.empty());
    if (!c.bytes.empty()) {
      // A refusal must neither delete nor rewrite the file.
      EXPECT_EQ(ReadTextFile(SavesPath + "Recovery"), c.bytes);
    }
  }
}

// The pointer went bad during the fade: the menu comes back instead of a black screen.
TEST_F(RewindRecoveryTest, APointerThatWentBadDuringTheFadeLeavesTheMenu) {
  MissionWithSnapshots(2, 2, 0);
  ShowMainMenu(true);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  RunCommand(kRecoverCommand);
  ASSERT_EQ(Gamma.PendingCommand, kRecoverCommand);
  // The first run accepted the sound pointer and this one names sector 7, so the second run has to
  // check the file again and not rely on the first check.
  WriteTextFile(SavesPath + "Recovery", Pointer(7, 2, 0));
  Gamma.Current.Brightness = 0;
  RunCommand(Gamma.PendingCommand);
  EXPECT_TRUE(Refused());
  EXPECT_EQ(Screen, 0);
  EXPECT_EQ(Gamma.PendingCommand, 0);
  // Without this target the screen would stay at the 0 the fade ended on.
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
}

// The menu's backdrop battle writes no snapshot of its own, so a mission left in its wave 0 comes
// back with its own station, not the menu's display station.
TEST_F(RewindRecoveryTest, AMissionLeftInWaveZeroComesBackWithItsOwnStation) {
  Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
  // The test saves nothing itself: the recovery relies on the wave 0 snapshot that the launch
  // leaves.
  LaunchMission(3, 2);
  ShowMainMenu(true);  // the backdrop battle with its display station
  // Dividing and multiplying by 10 drops the last digit, so any id from 750 to 759 passes. It
  // shows that the menu has replaced the mission's station before the recovery.
  ASSERT_EQ(Station.Hardpoints[2].TechId / 10 * 10, 750) << "the display station's reactor";
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  Recover();
  EXPECT_EQ(Screen, 6);
  EXPECT_EQ(Mission.Sector, 3);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 0);
  EXPECT_EQ(Station.Hardpoints[2].TechId, 700) << "the campaign's bare hardpoint";
}
}  // namespace
