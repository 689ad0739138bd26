// Content validator, audio: every effect decodes in the wave format the sound start-up expects,
// every music track decodes and lasts one to two minutes, and every track loops cleanly as the
// game's decoder hands it out.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content_files.h"

namespace {
// The music's rate: decoding at it leaves the samples unresampled.
constexpr int kMusicRate = 22050;

// A track decoded whole by the mixer's own MP3 decoder, the one that plays the music (the mixer
// decodes a chunk with its music decoders): interleaved 16-bit stereo frames.
std::vector<int16_t> DecodeTrack(const std::string& name) {
  std::vector<int16_t> samples;
  Mix_Chunk* chunk = Mix_LoadWAV(GameFile("Music/" + name + ".mp3").c_str());
  if (!chunk) return samples;
  const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
  samples.assign(pcm, pcm + chunk->alen / 2);
  Mix_FreeChunk(chunk);
  return samples;
}

// What the listener hears where a track loops: its last and then its first `reach` frames.
std::vector<int16_t> Seam(const std::vector<int16_t>& track, size_t reach) {
  std::vector<int16_t> seam(track.end() - static_cast<std::ptrdiff_t>(2 * reach), track.end());
  seam.insert(seam.end(), track.begin(), track.begin() + static_cast<std::ptrdiff_t>(2 * reach));
  return seam;
}

// Longest run of frames in which both channels stay within +-level.
size_t LongestQuietRun(const std::vector<int16_t>& frames, int level) {
  size_t run = 0, longest = 0;
  for (size_t i = 0; i + 1 < frames.size(); i += 2) {
    const bool quiet = std::abs(frames[i]) <= level && std::abs(frames[i + 1]) <= level;
    run = quiet ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

int StepAt(const std::vector<int16_t>& frames, size_t frame, int channel) {
  return std::abs(frames[2 * frame + channel] - frames[2 * (frame - 1) + channel]);
}
}  // namespace

TEST(ContentAudio, EffectsAreStereo16Bit22050HzWaves) {
  for (const std::string& n : kSoundNames) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(GameFile("Sound/" + n + ".wav").c_str(), &format, &buffer, &length), nullptr)
        << n << ": " << SDL_GetError();
    EXPECT_EQ(format.freq, 22050) << n;
    EXPECT_EQ(format.channels, 2) << n;
    EXPECT_EQ(format.format, AUDIO_S16LSB) << n;
    // Long enough to be heard, short enough to stay an effect.
    const double seconds = length / 4.0 / 22050;
    EXPECT_GT(seconds, 0.05) << n;
    EXPECT_LT(seconds, 4.0) << n;
    SDL_FreeWAV(buffer);
  }
}

TEST(ContentAudio, MusicTracksDecodeAndLastOneToTwoMinutes) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
  for (const std::string& n : kMusicNames) {
    Mix_Music* music = Mix_LoadMUS(GameFile("Music/" + n + ".mp3").c_str());
    ASSERT_NE(music, nullptr) << n << ": " << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3) << n;
    const double seconds = Mix_MusicDuration(music);
    EXPECT_GE(seconds, 60.0) << n;
    EXPECT_LE(seconds, 120.0) << n;
    Mix_FreeMusic(music);
  }
  Mix_CloseAudio();
  SDL_Quit();
}

// The seam is where the last sample runs on into the first. A decoder that kept the encoder's
// start-up delay or the last frame's padding would leave a near-silent gap there; a track whose end
// did not continue its start, or a trim by the wrong count, would leave a step there larger than
// any step of the music around it.
TEST(ContentAudio, MusicTracksRunFromTheirEndIntoTheirStartWithoutAGapOrAJump) {
  ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
  ASSERT_EQ(Mix_OpenAudio(kMusicRate, AUDIO_S16LSB, 2, 1024), 0) << Mix_GetError();
  const size_t reach = kMusicRate / 20;     // 50 ms on each side of the seam
  const size_t gap = kMusicRate * 5 / 1000;  // 5 ms
  const size_t near = kMusicRate * 2 / 1000; // 2 ms
  const int silence = 32768 / 512;           // -54 dB
  const int smallStep = 32768 / 64;          // a step no one hears as a click
  for (const std::string& n : kMusicNames) {
    const std::vector<int16_t> track = DecodeTrack(n);
    ASSERT_GT(track.size(), 4 * reach) << n << ": " << Mix_GetError();
    const std::vector<int16_t> seam = Seam(track, reach);
    EXPECT_LE(LongestQuietRun(seam, silence), gap) << n;
    for (int channel = 0; channel < 2; ++channel) {
      int around = smallStep;
      for (size_t f = reach - near; f <= reach + near; ++f)
        if (f != reach) around = std::max(around, StepAt(seam, f, channel));
      EXPECT_LE(StepAt(seam, reach, channel), around) << n << " channel " << channel;
    }
  }
  Mix_CloseAudio();
  SDL_Quit();
}
