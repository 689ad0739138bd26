// Wave files of the sound effects: 16-bit PCM, two channels, 22050 samples per second, the format
// the game's sound start-up expects of every effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kWaveRate = 22050;

// One stereo sample in -1 .. 1 per channel; values beyond are clipped when written.
struct StereoSample {
  float left = 0, right = 0;
};

// One channel value as a 16-bit sample: clipped to -1 .. 1, NaN as silence.
int16_t ToPcm(float v);

bool WriteWav(const std::string& path, const std::vector<StereoSample>& samples);
