/*
 * Gives the audio tests sound files, a window and control over the mixer's timing. The fixture's
 * set-up synthesises one short tone per effect name into the temporary folder, then opens the game
 * window; sound start-up comes after that, in the derived fixture. Tests then either poll for a
 * condition or lock the playing device for a scope.
 */
#include "audio_fixture.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "platform/window.h"

const char* const kEffectFiles[24] = {"Beep",   "Fail",    "Explode01", "Explode02", "Explode03", "Explode04",
                                    "Shield", "Hull",    "Bolt01",    "Bolt02",    "Bolt03",    "Bolt04",
                                    "Bolt05", "Beam01",  "Beam02",    "Missile",   "Torpedo",   "Drone",
                                    "Jump",   "FTL",     "EMP",       "GravWell",  "Tesseract", "Mine"};

namespace {
// Low byte first whatever the host's byte order: 0x1234 in two bytes goes out as 34 12.
void PutLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

void WriteWaveFile(const std::string& path, double seconds, int rate, int channels) {
  // The fraction is dropped: 0.05 s at 22050 Hz is 1102 frames, or 4408 bytes in stereo.
  uint32_t frames = static_cast<uint32_t>(seconds * rate);
  uint32_t dataBytes = frames * static_cast<uint32_t>(channels) * 2;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);
  PutLittleEndian(out, 1, 2);  // PCM
  PutLittleEndian(out, static_cast<uint32_t>(channels), 2);
  PutLittleEndian(out, static_cast<uint32_t>(rate), 4);
  PutLittleEndian(out, static_cast<uint32_t>(rate * channels * 2), 4);
  PutLittleEndian(out, static_cast<uint32_t>(channels * 2), 2);
  PutLittleEndian(out, 16, 2);
  out.write("data", 4);
  PutLittleEndian(out, dataBytes, 4);
  for (uint32_t frame = 0; frame < frames; ++frame) {
    int16_t sample = static_cast<int16_t>(2000 * std::sin(frame * 2 * 3.14159265358979 * 440 / rate));
    for (int channel = 0; channel < channels; ++channel) PutLittleEndian(out, static_cast<uint16_t>(sample), 2);
  }
}

void WaitUntil(const std::function<bool()>& done) {
  while (!done()) SDL_Delay(5);
}

// The mixer's device is the one open output device that plays (the mixer does not name it).
MixerHeld::MixerHeld() {
  // SDL device ids start above 0, so 0 can mean none found, and the destructor then unlocks
  // nothing.
  for (SDL_AudioDeviceID id = 1; id <= 32 && device == 0; ++id)
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) device = id;
  EXPECT_NE(device, 0u) << "no mixer device plays";
  if (device != 0) SDL_LockAudioDevice(device);
}

MixerHeld::~MixerHeld() {
  if (device != 0) SDL_UnlockAudioDevice(device);
}

void AudioFolderTest::SetUp() {
  for (const char* name : kEffectFiles) WriteWaveFile(folder.Path(std::string("Sound/") + name + ".wav"), 0.05);
  // These are globals, set again so that no test inherits another's values.
  SFXVolume = 100;
  MCIVolume = 100;
  ChannelDir = 1;
  ASSERT_TRUE(CreateGameWindow("Kalvyn", "", true));
}
