// MP3 encoding of the music tracks through libmp3lame: constant bit rate, joint stereo.
#pragma once

#include <string>
#include <vector>

#include "wav.h"

// Encodes samples (rate samplesPerSecond, -1 .. 1 per channel) at kbps; false on failure.
bool WriteMp3(const std::string& path, const std::vector<StereoSample>& samples, int samplesPerSecond,
              int kbps);
