// What the display tests share: a temporary game folder with the fonts, a hidden game window,
// small bitmaps written on the spot, and pixels read back from the frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

// Writes a 24-bit Windows bitmap; colour(x, y) gives 0x00RRGGBB, y counted from the top.
void WriteBitmap(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& colour);

// The frame's pixel at (x, y) as 0x00RRGGBB.
uint32_t FramePixel(int x, int y);
// The surface's pixel at (x, y) as 0x00RRGGBB.
uint32_t SurfacePixel(int slot, int x, int y);
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// Two frames read back whole: the pixels that differ (alpha included), and the pixels of the
// first whose colour is not the background's, so that a test sees its draws showed.
struct FrameDifference {
  size_t differing = 0, drawn = 0;
};
inline FrameDifference CompareFrames(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                                     uint32_t background) {
  FrameDifference d;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    d.differing += a[i] != b[i];
    d.drawn += (a[i] & 0xFFFFFF) != background;
  }
  return d;
}

// A game folder with the fonts and a hidden game window; the display is not started.
class DisplayTest : public ::testing::Test {
 protected:
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  void SetUp() override;
  void TearDown() override;
  // Writes Graphics/<name>.bmp.
  void Bitmap(const std::string& name, int width, int height, const std::function<uint32_t(int, int)>& colour);
  // The full start-up with point filtering; fails the test when it fails.
  void StartDisplay();
  std::vector<std::string> LogLines() const;  // "Data/Logs/DDlog.txt" split at CR LF
};
