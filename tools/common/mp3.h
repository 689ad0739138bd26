// MP3 encoding of the music tracks through libmp3lame: constant bit rate, joint stereo.
//
// Every track is a loop. An MP3 decoder hands out the encoder's start-up delay and the last
// frame's padding as extra samples unless the file says how many to drop, so the writer keeps
// the encoder's information tag (encoder delay and padding); the game's decoder (mpg123, under
// SDL2_mixer) trims the track to exactly its samples with it. The encoder also sees a stretch of
// the loop's end before its start and of its start after its end, so the seam is coded like any
// other point of the music instead of as a jump out of and back into silence; the tag's delay and
// padding cover that stretch too, so it is trimmed again.
#pragma once

#include <string>
#include <vector>

#include "wav.h"

// Samples of the loop's far end that the encoder sees on each side of the seam: the reach of the
// coder's filter bank and transform windows, with room to spare. The tag's 12-bit fields hold
// the encoder's own delay and padding plus this.
constexpr int kMp3LoopContext = 2304;

// Encodes one loop (rate samplesPerSecond, -1 .. 1 per channel) at kbps; false on failure.
bool WriteMp3(const std::string& path, const std::vector<StereoSample>& samples, int samplesPerSecond,
              int kbps);
