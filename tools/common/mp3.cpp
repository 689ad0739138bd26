// libmp3lame wrapper. The encoder is fed in blocks so its output buffer stays small; its
// information tag (an empty first frame that LAME fills in at the end) is written over the
// placeholder once the delay and padding fields cover the loop context.
#include "mp3.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

// CRC-16 (polynomial 0x8005 bit-reversed, initial value 0) that guards the encoder's tag.
uint16_t TagCrc(const unsigned char* bytes, size_t count) {
  uint16_t crc = 0;
  for (size_t i = 0; i < count; ++i) {
    crc = static_cast<uint16_t>(crc ^ bytes[i]);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

// Adds extra samples to the encoder delay and padding that the tag frame records and renews the
// tag's CRC. The frame holds "Info" (or "Xing"), a flag word, the optional frame count, byte
// count, seek table and quality, then the LAME extension: version text at 0, delay and padding
// as two 12-bit numbers at 21, the CRC of everything before it at 34. False when the frame is
// not laid out so (the CRC is checked first) or a field would overflow.
bool WidenTagTrim(unsigned char* frame, size_t size, int extraDelay, int extraPadding) {
  size_t marker = 0;
  while (marker + 8 <= size && marker < 64 && std::memcmp(frame + marker, "Info", 4) != 0 &&
         std::memcmp(frame + marker, "Xing", 4) != 0)
    ++marker;
  if (marker >= 64 || marker + 8 > size) return false;
  const unsigned flags = frame[marker + 7];
  size_t lame = marker + 8;
  if (flags & 1) lame += 4;    // frame count
  if (flags & 2) lame += 4;    // byte count
  if (flags & 4) lame += 100;  // seek table
  if (flags & 8) lame += 4;    // quality
  const size_t crcAt = lame + 34;
  if (crcAt + 2 > size || std::memcmp(frame + lame, "LAME", 4) != 0) return false;
  if (TagCrc(frame, crcAt) != (frame[crcAt] << 8 | frame[crcAt + 1])) return false;
  unsigned char* trim = frame + lame + 21;
  const int delay = (trim[0] << 4 | trim[1] >> 4) + extraDelay;
  const int padding = ((trim[1] & 0x0F) << 8 | trim[2]) + extraPadding;
  if (delay > 0xFFF || padding > 0xFFF) return false;
  trim[0] = static_cast<unsigned char>(delay >> 4);
  trim[1] = static_cast<unsigned char>((delay & 0x0F) << 4 | padding >> 8);
  trim[2] = static_cast<unsigned char>(padding & 0xFF);
  const uint16_t crc = TagCrc(frame, crcAt);
  frame[crcAt] = static_cast<unsigned char>(crc >> 8);
  frame[crcAt + 1] = static_cast<unsigned char>(crc & 0xFF);
  return true;
}

}  // namespace

bool WriteMp3(const std::string& path, const std::vector<StereoSample>& samples, int samplesPerSecond,
              int kbps) {
  if (samples.empty()) return false;
  lame_t lame = lame_init();
  if (!lame) return false;
  lame_set_in_samplerate(lame, samplesPerSecond);
  lame_set_out_samplerate(lame, samplesPerSecond);
  lame_set_num_channels(lame, 2);
  lame_set_mode(lame, JOINT_STEREO);
  lame_set_brate(lame, kbps);
  lame_set_VBR(lame, vbr_off);
  lame_set_quality(lame, 5);
  lame_set_bWriteVbrTag(lame, 1);
  if (lame_init_params(lame) < 0) {
    lame_close(lame);
    return false;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // The loop's end, the loop, then its start again: the frames fed are the loop's read from
  // `context` before its start, wrapping round.
  const size_t count = samples.size();
  const size_t context = std::min<size_t>(kMp3LoopContext, count);
  const size_t fed = count + 2 * context;
  const int block = 8192;
  std::vector<short> left(block), right(block);
  std::vector<unsigned char> out(static_cast<size_t>(1.25 * block + 7200));
  bool ok = static_cast<bool>(file);
  for (size_t at = 0; ok && at < fed; at += block) {
    const int n = static_cast<int>(std::min<size_t>(block, fed - at));
    for (int i = 0; i < n; ++i) {
      const StereoSample& s = samples[(at + i + count - context) % count];
      left[i] = ToPcm(s.left);
      right[i] = ToPcm(s.right);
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
  if (ok) {
    // No ID3 tag comes first, so the tag's placeholder is the file's first frame.
    const size_t bytes = lame_get_lametag_frame(lame, out.data(), out.size());
    const int extra = static_cast<int>(context);
    ok = bytes > 0 && bytes <= out.size() && WidenTagTrim(out.data(), bytes, extra, extra);
    if (ok) {
      file.seekp(0);
      file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(bytes));
    }
  }
  lame_close(lame);
  return ok && static_cast<bool>(file);
}
