// The whole chain on the dummy audio driver: a wave effect and an MP3 track encoded here.
#include <SDL.h>
#include <SDL_mixer.h>
#include <lame/lame.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "audio_fixture.h"

namespace {
// One second of a stereo tone as a constant-bit-rate MP3.
void WriteMp3File(const std::string& path) {
  const int rate = 44100;
  // Two shorts per frame, left then right: 88200 values for 44100 frames.
  std::vector<short> pcm(static_cast<size_t>(rate) * 2);
  for (int frame = 0; frame < rate; ++frame) {
    short sample = static_cast<short>(3000 * std::sin(frame * 2 * 3.14159265358979 * 330 / rate));
    pcm[static_cast<size_t>(frame) * 2] = pcm[static_cast<size_t>(frame) * 2 + 1] = sample;
  }
  lame_global_flags* lame = lame_init();
  ASSERT_NE(lame, nullptr);
  lame_set_in_samplerate(lame, rate);
  lame_set_num_channels(lame, 2);
  lame_set_brate(lame, 128);
  // Without the tag, LAME puts no information frame ahead of the audio frames.
  lame_set_bWriteVbrTag(lame, 0);
  ASSERT_EQ(lame_init_params(lame), 0);
  // LAME asks for 1.25 bytes per sample plus 7200, here 62325; this gives 183600, so the flush
  // fits too.
  std::vector<unsigned char> mp3(pcm.size() * 2 + 7200);
  // The count is in samples per channel, so it is rate and not pcm.size().
  int bytes = lame_encode_buffer_interleaved(lame, pcm.data(), rate, mp3.data(), static_cast<int>(mp3.size()));
  ASSERT_GE(bytes, 0);
  // The encoder holds back its last samples; the flush appends them right behind the bytes already
  // written.
  int tail = lame_encode_flush(lame, mp3.data() + bytes, static_cast<int>(mp3.size()) - bytes);
  ASSERT_GE(tail, 0);
  lame_close(lame);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(mp3.data()), bytes + tail);
}
}  // namespace

TEST_F(AudioTest, AWaveEffectAndAnMp3TrackPlay) {
  // An ASSERT inside the helper only returns from the helper, so this wrapper is what ends the
  // test.
  ASSERT_NO_FATAL_FAILURE(WriteMp3File(folder.Path("Music/Intro.mp3")));
  {
    MixerHeld held;
    PlaySound(SoundBeep, 0, kFalse);
    EXPECT_EQ(Mix_Playing(SoundBeep), 1);

    ASSERT_TRUE(PlayMusic("Intro.mp3"));
    // The tolerance leaves room for the encoder's padding to whole frames of 1152 samples, about
    // 26 ms each.
    EXPECT_NEAR(MusicDuration, 1.0f, 0.1f);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    ASSERT_TRUE(UpdateMusic(0, 1.0f));
    EXPECT_EQ(Mix_PlayingMusic(), 1);
  }
  WaitUntil([] { return Mix_GetMusicPosition(nullptr) > 0; });
  // Played through, the next update loops it.
  WaitUntil([] { return Mix_PlayingMusic() == 0; });
  MixerHeld held;
  EXPECT_TRUE(UpdateMusic(0, 1.0f));
  EXPECT_EQ(Mix_PlayingMusic(), 1);
}
