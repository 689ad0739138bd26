// Content validator, audio: every effect decodes in the wave format the sound start-up expects,
// and every music track decodes and lasts one to two minutes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "content_files.h"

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
