/*
 * Prepares a display for a test and reads back what was drawn. SetUp copies the fonts into a
 * temporary folder and opens a hidden window; the test then writes its bitmaps there and calls
 * StartDisplay, after which frame and surface pixels can be read. A bitmap must be on disk before
 * anything loads it. TearDown ends graphics and leaves the window open.
 */
#include "tests/engine_graphics/display_fixture.h"

#include <filesystem>
#include <fstream>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

void WriteBitmap(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& colour) {
  // Bitmap rows are padded to a multiple of four bytes: 38 pixels take 114 bytes, stored as 116.
  int rowBytes = (width * 3 + 3) & ~3;
  uint32_t imageBytes = static_cast<uint32_t>(rowBytes * height);
  std::string bytes;
  auto put = [&bytes](uint32_t value, int size) {
    // Writes the low byte first, as the format demands, whatever the byte order of the machine.
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 255);
  };
  bytes += "BM";
  // The pixels begin at byte 54, after a 14-byte file header and a 40-byte info header.
  put(54 + imageBytes, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(static_cast<uint32_t>(width), 4);
  put(static_cast<uint32_t>(height), 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(imageBytes, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  // A positive height means the bottom row is stored first; each pixel goes out as blue, green,
  // red.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint32_t c = colour(x, y);
      put(c & 255, 1);
      put((c >> 8) & 255, 1);
      put((c >> 16) & 255, 1);
    }
    for (int pad = width * 3; pad < rowBytes; ++pad) bytes += '\0';
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

uint32_t FramePixel(int x, int y) {
  std::vector<uint32_t> pixels;
  ReadFramePixels(x, y, 1, 1, pixels);
  // A failed read gives a value with the top byte set, which no masked colour can equal, so a
  // comparison with a colour fails.
  return pixels.empty() ? 0xFFFFFFFFu : pixels[0] & 0xFFFFFFu;
}

uint32_t SurfacePixel(int slot, int x, int y) {
  std::vector<uint32_t> pixels;
  ReadImagePixels(Surfaces[slot].Surface, x, y, 1, 1, pixels);
  return pixels.empty() ? 0xFFFFFFFFu : pixels[0];
}

void DisplayTest::SetUp() {
  folder.CopyBuiltFonts();
  ASSERT_TRUE(CreateGameWindow("Kalvyn", "", true));
}

// The window stays open (each test runs in its own process): closing it unloads the GL driver,
// whose own allocations would then reach the leak report without the module names that the
// suppressions match.
void DisplayTest::TearDown() { ShutdownGraphics(); }

void DisplayTest::Bitmap(const std::string& name, int width, int height,
                         const std::function<uint32_t(int, int)>& colour) {
  WriteBitmap(folder.Path("Graphics/" + name + ".bmp"), width, height, colour);
}

void DisplayTest::StartDisplay() {
  FilterMode = 1;
  ASSERT_TRUE(InitGraphics(true));
}

std::vector<std::string> DisplayTest::LogLines() const {
  std::string text = ReadTextFile(folder.Path("Data/Logs/DDlog.txt"));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // A last line without CR LF is kept, while a closing CR LF adds no empty line.
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}
