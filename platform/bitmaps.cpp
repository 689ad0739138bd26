// Reading Windows bitmaps for the images, the window icon and the farewell picture. The file is
// read under the image cap (platform/files.h) and its header checked before SDL sees it, because
// SDL allocates the whole surface from the header's width and height before it reads a pixel:
// one damaged byte there would ask for gigabytes.
#include <cstdint>
#include <cstring>

#include "platform/files.h"
#include "platform/gl_images.h"
#include "platform/window_internal.h"

namespace {
uint32_t Word16(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}
uint32_t Word32(const std::string& bytes, size_t at) { return Word16(bytes, at) | Word16(bytes, at + 2) << 16; }

constexpr uint32_t kUncompressed = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
}  // namespace

bool BitmapHeaderFits(const std::string& bytes) {
  constexpr size_t kFileHeader = 14;
  if (bytes.size() < kFileHeader + 12 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  uint32_t pixelsAt = Word32(bytes, 10);
  uint32_t infoSize = Word32(bytes, 14);
  int64_t width = 0, height = 0;
  uint32_t depth = 0, compression = kUncompressed;
  if (infoSize == 12) {  // the old core header: 16-bit sides
    width = Word16(bytes, 18);
    height = Word16(bytes, 20);
    depth = Word16(bytes, 24);
  } else if (infoSize >= 40 && bytes.size() >= kFileHeader + 40) {
    width = static_cast<int32_t>(Word32(bytes, 18));
    height = static_cast<int32_t>(Word32(bytes, 22));
    if (height < 0) height = -height;  // rows stored from the top
    depth = Word16(bytes, 28);
    compression = Word32(bytes, 30);
  } else {
    return false;
  }
  if (width < 1 || height < 1 || width > kLargestImageSide || height > kLargestImageSide) return false;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
  if (compression == kRle8 || compression == kRle4) return true;  // their length is not fixed; the side limit holds
  if (compression != kUncompressed && compression != kBitFields) return false;
  // Every row is padded to whole 32-bit words; all of them must lie inside the file.
  int64_t rowBytes = (width * depth + 31) / 32 * 4;
  return pixelsAt <= bytes.size() && rowBytes * height <= static_cast<int64_t>(bytes.size() - pixelsAt);
}

SDL_Surface* LoadBitmapSurface(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, FileKind::Image)) return nullptr;
  if (!BitmapHeaderFits(bytes)) {
    SDL_SetError("the bitmap's header does not match its file");
    return nullptr;
  }
  return SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}
