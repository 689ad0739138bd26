// The music track: started by the next frame's update, looped at its end, paused and resumed;
// failures are silent. Tracks are short wave files, which the mixer opens like MP3s.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <vector>

#include "audio_fixture.h"
#include "platform/audio.h"

namespace {
std::atomic<int> finishedTracks{0};
void CountFinishedTrack() { ++finishedTracks; }

class MusicTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    WriteWaveFile(folder.Path("Music/Short.wav"), 0.1);
    WriteWaveFile(folder.Path("Music/Medium.wav"), 0.5);
    WriteWaveFile(folder.Path("Music/Long.wav"), 3.0);
  }
};

bool Playing() { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }
}  // namespace

TEST_F(MusicTest, NothingPlaysBeforeTheNextUpdate) {
  ASSERT_TRUE(PlayMusic("Long.wav"));
  EXPECT_NEAR(MusicDuration, 3.0f, 0.01f);
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(UpdateMusic(0, 1.0f));
  EXPECT_TRUE(Playing());
  EXPECT_TRUE(UpdateMusic(0, 1.0f));
  EXPECT_TRUE(Playing());
}

TEST_F(MusicTest, ItLoopsAtItsEnd) {
  ASSERT_TRUE(PlayMusic("Short.wav"));
  ASSERT_TRUE(UpdateMusic(0, 1.0f));
  // Left alone the track ends; the next update starts it again from its beginning.
  for (int loop = 0; loop < 2; ++loop) {
    WaitUntil([] { return Mix_PlayingMusic() == 0; });
    MixerHeld held;  // the 100 ms track must not end again before it is seen playing
    EXPECT_TRUE(UpdateMusic(0, 1.0f));
    EXPECT_TRUE(Playing());
  }
}

TEST_F(MusicTest, ATrackOfUnknownLengthPlaysToItsEndBeforeItLoops) {
  ASSERT_TRUE(PlayMusic("Medium.wav"));
  MusicDuration = 0;  // as for a track that does not tell its length
  Mix_HookMusicFinished(CountFinishedTrack);
  // Updated every frame, it must still reach its end rather than restart in every frame.
  WaitUntil([] {
    UpdateMusic(0, 1.0f);
    return finishedTracks > 0;
  });
  Mix_HookMusicFinished(nullptr);
  MixerHeld held;
  EXPECT_TRUE(UpdateMusic(0, 1.0f));
  EXPECT_TRUE(Playing());
}

TEST_F(MusicTest, PlayingTheSameTrackAgainStartsItOver) {
  ASSERT_TRUE(PlayMusic("Long.wav"));
  ASSERT_TRUE(UpdateMusic(0, 1.0f));
  WaitUntil([] { return Mix_GetMusicPosition(nullptr) > 0.2; });
  MixerHeld held;  // the restarted track cannot play on before its position is read
  ASSERT_TRUE(PlayMusic("Long.wav"));
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(UpdateMusic(0, 1.0f));
  EXPECT_TRUE(Playing());
  EXPECT_LT(Mix_GetMusicPosition(nullptr), 0.2);
}

TEST_F(MusicTest, AMissingFileReturnsFalseAndLeavesSilence) {
  ASSERT_TRUE(PlayMusic("Long.wav"));
  ASSERT_TRUE(UpdateMusic(0, 1.0f));
  EXPECT_FALSE(PlayMusic("Missing.mp3"));
  EXPECT_FALSE(Playing());
  for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(UpdateMusic(0, 1.0f));
  EXPECT_FALSE(Playing());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(MusicTest, PauseStopsItUntilResumed) {
  ASSERT_TRUE(PlayMusic("Long.wav"));
  ASSERT_TRUE(UpdateMusic(0, 1.0f));
  WaitUntil([] { return Mix_GetMusicPosition(nullptr) > 0; });
  PauseMusic();
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_TRUE(UpdateMusic(0, 1.0f));  // a stopped track is not run by the update
  EXPECT_EQ(Mix_PausedMusic(), 1);
  ResumeMusic();
  EXPECT_TRUE(Playing());
}

TEST_F(MusicTest, TheVolumeCurve) {
  ASSERT_TRUE(PlayMusic("Long.wav"));
  struct Case {
    Long volume;
    int mixerVolume;
  };
  // 0 -> -4000, 75 -> -443, 100 -> 0 hundredths of a decibel; above 100 clamped.
  const Case cases[] = {{0, 1}, {75, 77}, {100, 128}, {150, 128}, {-10, 1}};
  for (const Case& c : cases) {
    EXPECT_TRUE(SetMusicVolume(c.volume));
    EXPECT_EQ(Mix_VolumeMusic(-1), c.mixerVolume) << c.volume;
  }
  MCIVolume = 75;
  ASSERT_TRUE(PlayMusic("Long.wav"));
  EXPECT_EQ(Mix_VolumeMusic(-1), 77);
  CloseMusic();
  EXPECT_TRUE(SetMusicVolume(50));  // no track: nothing to set, not a failure
}

TEST_F(MusicTest, WithoutATrackTheUpdateFailsQuietly) {
  EXPECT_FALSE(UpdateMusic(0, 1.0f));
  EXPECT_FALSE(Playing());
}

TEST_F(MusicTest, TheResetLeavesNoTrack) {
  ASSERT_TRUE(PlayMusic("Long.wav"));
  ASSERT_TRUE(UpdateMusic(0, 1.0f));
  ResetMusicState();
  EXPECT_EQ(MusicDuration, 0);
  EXPECT_FALSE(Playing());
  ResetSoundState();
  EXPECT_EQ(SoundLevels.Upper(), 0);
  EXPECT_FALSE(PlayMusic("Long.wav"));  // the sound system is closed too
}

TEST_F(MusicTest, TheRecorderReportsTheFileTheVolumeAPauseAndAResumeAndStillPlays) {
  std::vector<MusicCall> calls;
  SetMusicRecorder([&calls](const MusicCall& call) { calls.push_back(call); });
  MCIVolume = 70;
  ASSERT_TRUE(PlayMusic("Long.wav"));
  ASSERT_TRUE(UpdateMusic(0, 1.0f));
  PauseMusic();
  EXPECT_FALSE(Playing());
  ResumeMusic();
  EXPECT_TRUE(Playing());
  SetMusicVolume(30);
  EXPECT_FALSE(PlayMusic("Missing.mp3")) << "a failing play is reported too";
  SetMusicRecorder(nullptr);
  PauseMusic();

  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].kind, MusicCall::Play);
  EXPECT_EQ(calls[0].file, "Long.wav");
  EXPECT_EQ(calls[1].kind, MusicCall::Volume);
  EXPECT_EQ(calls[1].volume, 70) << "the play sets the music volume";
  EXPECT_EQ(calls[2].kind, MusicCall::Pause);
  EXPECT_EQ(calls[3].kind, MusicCall::Resume);
  EXPECT_EQ(calls[4].kind, MusicCall::Volume);
  EXPECT_EQ(calls[4].volume, 30);
  EXPECT_EQ(calls[5].kind, MusicCall::Play);
  EXPECT_EQ(calls[5].file, "Missing.mp3");
}
