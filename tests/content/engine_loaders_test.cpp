// Content validator through the game's own loaders: the sound start-up loads all 24 generated
// effects, the music player opens every track, and the GUI's message reader returns the texts.
#include <gtest/gtest.h>

#include "content_files.h"
#include "engine/music.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "platform/window.h"
#include "tests/support/test_support.h"

namespace {

class BuiltGameFolder : public ::testing::Test {
 protected:
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  void SetUp() override {
    folder.CopyBuiltContent();
    SFXVolume = 80;
    MCIVolume = 80;
    ChannelDir = 1;
    ASSERT_TRUE(CreateGameWindow("Kalvyn", "", true));
  }
  // The window stays until the process ends (closing it unloads the GL driver, whose leftovers
  // LeakSanitizer cannot trace to a suppressed library).
  void TearDown() override {
    CloseMusic();
    ShutdownSound();
  }
};

}  // namespace

TEST_F(BuiltGameFolder, TheSoundStartUpLoadsEveryEffect) {
  ASSERT_TRUE(InitSound());
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(SoundLevels.Upper(), 24);
}

TEST_F(BuiltGameFolder, TheMusicPlayerOpensEveryTrack) {
  ASSERT_TRUE(InitSound());
  for (const std::string& n : kMusicNames) EXPECT_TRUE(PlayMusic(n + ".mp3")) << n;
}

TEST_F(BuiltGameFolder, TheMessageReaderFindsTheTutorialTexts) {
  for (int record : {1, 5, 110, 111, 213, 224})
    EXPECT_FALSE(ReadMessageRecord(folder.Path("Data") + "/", "Kalvyn.Msg", record).empty()) << record;
}
