// Colour packing and the hue wheel.
#include <gtest/gtest.h>

#include "engine/graphics.h"

namespace {

uint32_t Bytes(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

TEST(Colours, ColorARGBRoundsHalfToEvenAndClamps) {
  EXPECT_EQ(ColorARGB(0.1f, 0.1f, 0.1f, 0).value, Bytes(0, 26, 26, 26));
  EXPECT_EQ(ColorARGB(1, 1, 1, 1).value, 0xFFFFFFFFu);
  EXPECT_EQ(ColorARGB(2, -1, 0.5f, 0).value, Bytes(0, 255, 0, 128));
  EXPECT_EQ(RGB24(1, 0, 0.5f).value, Bytes(0, 255, 0, 128));
}

TEST(Colours, RGB16PacksByThePixelFormat) {
  PixelFormat16 = 565;
  EXPECT_EQ(RGB16(1, 1, 1), 0xFFFF);
  EXPECT_EQ(RGB16(0, 0, 0), 0);
  PixelFormat16 = 555;
  EXPECT_EQ(RGB16(1, 1, 1), 0x7FFF);
  PixelFormat16 = 0;
  EXPECT_EQ(RGB16(0, 1, 0), 63 * 32);
  EXPECT_EQ(RGB16(1, 0, 0), 31 * 2048);
}

TEST(Colours, HueWheel) {
  struct Case {
    Integer hue;
    Single saturation, value;
    uint32_t expected;
  };
  const Case cases[] = {
      {60, 1, 1, Bytes(255, 255, 255, 0)},   {61, 1, 1, Bytes(255, 251, 255, 0)},  // 59/60 of 255 = 250.75
      {0, 1, 1, Bytes(255, 255, 0, 0)},      {360, 1, 1, Bytes(255, 255, 0, 0)},
      {-1, 1, 1, Bytes(255, 255, 255, 255)}, {400, 1, 1, Bytes(255, 0, 0, 0)},
      {400, 0.5f, 1, Bytes(255, 128, 128, 128)},  // 127.5 goes to the even 128
      {240, 1, 0.5f, Bytes(255, 0, 0, 128)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorHSV(c.hue, c.saturation, c.value, 1).value, c.expected) << c.hue;
}

TEST(Colours, HSVToRGBKeepsTheGivenChannelsOutsideTheWheel) {
  Single r = 0.2f, g = 0.4f, b = 0.6f;
  HSVToRGB(500, 1, 1, r, g, b);
  EXPECT_FLOAT_EQ(r, 0.2f);
  EXPECT_FLOAT_EQ(b, 0.6f);
  HSVToRGB(61, 1, 1, r, g, b);
  EXPECT_FLOAT_EQ(r, 59.0f / 60);
  EXPECT_FLOAT_EQ(g, 1);
  EXPECT_FLOAT_EQ(b, 0);
}

TEST(Colours, SurfaceColoursPutRedInTheLowByte) {
  EXPECT_EQ(RGB(6, 6, 6).value, 394758u);
  EXPECT_EQ(RGB(255, 0, 0).value, 0xFFu);
  EXPECT_EQ(RGB(300, -4, 255).value, 0xFF00FFu);
}

}  // namespace
