// Audio tests: a temporary game folder with the 24 effects written as tiny wave files, the
// hidden game window, and (for AudioTest) the sound start-up done on SDL's dummy driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/music.h"
#include "engine/sound.h"
#include "tests/support/test_support.h"

// The effects' file names in id order, as the Sound folder holds them (without ".wav").
extern const char* const kEffectFiles[24];

// Writes a 16-bit PCM wave file of a quiet tone.
void WriteWaveFile(const std::string& path, double seconds, int rate = 22050, int channels = 2);

// Sleeps until done() holds, however long the mixer takes on a busy machine (the test's own
// time-out catches a condition that never comes).
void WaitUntil(const std::function<bool()>& done);

// Holds the mixer still while it lives: the audio thread mixes nothing, so an effect or track
// started inside is still playing when the test looks, however long a busy machine keeps this
// thread waiting between two statements. SDL's device lock is recursive, so the mixer's own
// calls from this thread go through. Never wait for the mixer inside.
class MixerHeld {
 public:
  MixerHeld();
  ~MixerHeld();
  MixerHeld(const MixerHeld&) = delete;
  MixerHeld& operator=(const MixerHeld&) = delete;

 private:
  uint32_t device = 0;
};

class AudioFolderTest : public ::testing::Test {
 protected:
  TempGameFolder folder;
  MessageBoxRecorder boxes;

  void SetUp() override;
  // The window stays until the process ends: closing it unloads the GL driver, whose
  // remaining allocations LeakSanitizer then cannot trace to a suppressed library.
  void TearDown() override { ShutdownSound(); }
  std::string SoundLog() const { return ReadTextFile(folder.Path("Data/Logs/DSLog.txt")); }
};

class AudioTest : public AudioFolderTest {
 protected:
  void SetUp() override {
    AudioFolderTest::SetUp();
    ASSERT_TRUE(InitSound());
  }
  void TearDown() override {
    CloseMusic();
    AudioFolderTest::TearDown();
  }
};
