// RIFF/WAVE writer: "fmt " chunk of format 1 (PCM), then one "data" chunk.
#include "wav.h"

#include <cmath>
#include <fstream>

#include "bytes.h"

int16_t ToPcm(float v) {
  // Has to be caught here: NaN fails both comparisons below and would reach the conversion
  // unclipped.
  if (!(v == v)) v = 0;  // NaN
  if (v > 1) v = 1;
  if (v < -1) v = -1;
  // The scale is symmetric: 1 gives 32767 and -1 gives -32767, so -32768 is never produced.
  return static_cast<int16_t>(std::lrint(v * 32767.0f));
}

bool WriteWav(const std::string& path, const std::vector<StereoSample>& samples) {
  const uint32_t channels = 2, bits = 16;
  const uint32_t block = channels * bits / 8;
  // One stereo frame is 4 bytes, so a second of sound takes 88200.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * block;
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte chunk header: 44 header bytes less 8, plus the data.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, channels);
  PutU32(out, kWaveRate);
  PutU32(out, kWaveRate * block);
  PutU16(out, block);
  PutU16(out, bits);
  out += "data";
  PutU32(out, dataBytes);
  for (const StereoSample& s : samples) {
    PutU16(out, static_cast<uint16_t>(ToPcm(s.left)));
    PutU16(out, static_cast<uint16_t>(ToPcm(s.right)));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}
