// libmp3lame wrapper. The encoder is fed in blocks so its output buffer stays small.
#include "mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <fstream>

bool WriteMp3(const std::string& path, const std::vector<StereoSample>& samples, int samplesPerSecond,
              int kbps) {
  lame_t lame = lame_init();
  if (!lame) return false;
  lame_set_in_samplerate(lame, samplesPerSecond);
  lame_set_out_samplerate(lame, samplesPerSecond);
  lame_set_num_channels(lame, 2);
  lame_set_mode(lame, JOINT_STEREO);
  lame_set_brate(lame, kbps);
  lame_set_VBR(lame, vbr_off);
  lame_set_quality(lame, 5);
  lame_set_bWriteVbrTag(lame, 0);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const int block = 8192;
  std::vector<short> left(block), right(block);
  std::vector<unsigned char> out(static_cast<size_t>(1.25 * block + 7200));
  bool ok = static_cast<bool>(file);
  for (size_t at = 0; ok && at < samples.size(); at += block) {
    const int n = static_cast<int>(std::min<size_t>(block, samples.size() - at));
    for (int i = 0; i < n; ++i) {
      left[i] = ToPcm(samples[at + i].left);
      right[i] = ToPcm(samples[at + i].right);
    }
    const int bytes = lame_encode_buffer(lame, left.data(), right.data(), n, out.data(),
                                         static_cast<int>(out.size()));
    if (bytes < 0) ok = false;
    else file.write(reinterpret_cast<const char*>(out.data()), bytes);
  }
  if (ok) {
    const int bytes = lame_encode_flush(lame, out.data(), static_cast<int>(out.size()));
    if (bytes < 0) ok = false;
    else file.write(reinterpret_cast<const char*>(out.data()), bytes);
  }
  lame_close(lame);
  return ok && static_cast<bool>(file);
}
