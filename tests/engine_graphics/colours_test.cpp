// Colour packing and the hue wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/graphics.h"

namespace {

// Nothing is masked, so each channel must already be 0 to 255; a larger one would spill into the
// byte above it.
uint32_t Bytes(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

TEST(Colours, ColorARGBRoundsHalfToEvenAndClamps) {
  // 0.1 of 255 is 25.5, halfway between 25 and 26, so the tie goes to the even 26.
  EXPECT_EQ(ColorARGB(0.1f, 0.1f, 0.1f, 0).value, Bytes(0, 26, 26, 26));
  EXPECT_EQ(ColorARGB(1, 1, 1, 1).value, 0xFFFFFFFFu);
  // Red 2 clamps to 255, green -1 to 0, and blue 127.5 goes to the even 128. Alpha is the last
  // argument but the top byte of the result.
  EXPECT_EQ(ColorARGB(2, -1, 0.5f, 0).value, Bytes(0, 255, 0, 128));
  EXPECT_EQ(RGB24(1, 0, 0.5f).value, Bytes(0, 255, 0, 128));
}

TEST(Colours, RGB16PacksByThePixelFormat) {
  // PixelFormat16 is global, so it has to be set before each group of calls that depends on it.
  PixelFormat16 = 565;
  EXPECT_EQ(RGB16(1, 1, 1), 0xFFFF);
  EXPECT_EQ(RGB16(0, 0, 0), 0);
  PixelFormat16 = 555;
  EXPECT_EQ(RGB16(1, 1, 1), 0x7FFF);
  // A value that is neither 565 nor 555 must pack as 565 does: six bits of green from bit 5, five
  // bits of red from bit 11.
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
  // Hue 360 closes the circle on the red of hue 0, and -1 stands for white. Hue 400 lies in no
  // sector, so its base channels stay 0: black at full saturation, while saturation 0.5 lifts each
  // channel to 0 * 0.5 + 0.5 = 0.5.
  const Case cases[] = {
      {60, 1, 1, Bytes(255, 255, 255, 0)},   {61, 1, 1, Bytes(255, 251, 255, 0)},  // 59/60 of 255 = 250.75
      {0, 1, 1, Bytes(255, 255, 0, 0)},      {360, 1, 1, Bytes(255, 255, 0, 0)},
      {-1, 1, 1, Bytes(255, 255, 255, 255)}, {400, 1, 1, Bytes(255, 0, 0, 0)},
      {400, 0.5f, 1, Bytes(255, 128, 128, 128)},  // 127.5 goes to the even 128
      {240, 1, 0.5f, Bytes(255, 0, 0, 128)},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorHSV(c.hue, c.saturation, c.value, 1).value, c.expected) << c.hue;
}

// The hue wheel as a ladder of sectors, each channel saturated on its own and packed by
// ColorARGB: the plain form the table and paired form of ColorHSV must match byte for byte.
uint32_t LiteralHSV(Integer hue, Single saturation, Single value, Single alpha) {
  // A hue that no branch takes, such as -2 or 361, keeps these zeros and still goes through the
  // saturation step below.
  double r = 0, g = 0, b = 0;
  if (hue == -1) {
    r = g = b = 1;
  } else if (hue >= 0 && hue <= 60) {
    r = 1, g = hue / 60.0, b = 0;
  } else if (hue >= 61 && hue <= 120) {
    r = (120 - hue) / 60.0, g = 1, b = 0;
  } else if (hue >= 121 && hue <= 180) {
    r = 0, g = 1, b = (hue - 120) / 60.0;
  } else if (hue >= 181 && hue <= 240) {
    r = 0, g = (240 - hue) / 60.0, b = 1;
  } else if (hue >= 241 && hue <= 300) {
    r = (hue - 240) / 60.0, g = 0, b = 1;
  } else if (hue >= 301 && hue <= 360) {
    r = 1, g = 0, b = (360 - hue) / 60.0;
  }
  // The arithmetic stays in double and narrows to Single once, at the end. An earlier narrowing
  // could move a value across a rounding tie and change a byte. NaN and infinite levels are passed
  // on to ColorARGB as they come out.
  auto saturate = [&](double base) { return static_cast<Single>((base * saturation + (1.0 - saturation)) * value); };
  return ColorARGB(saturate(r), saturate(g), saturate(b), alpha).value;
}

TEST(Colours, HueWheelGivesTheBytesOfThePlainLadderForEveryHueAndLevel) {
  const Single inf = std::numeric_limits<Single>::infinity(), nan = std::numeric_limits<Single>::quiet_NaN();
  // Besides plain values the list holds rounding ties (127.5 / 255 and 0.5 / 255), a value just
  // below 1, both zeros, levels outside 0 to 1, infinities and NaN.
  std::vector<Single> levels = {0, -0.0f, 1, 0.5f, 0.25f, 1e-8f, -0.5f, 1.5f, 2, 127.5f / 255, 0.5f / 255, 1 - 1e-7f,
                                300, -inf, inf, nan};
  // A fixed seed gives the same 16 extra levels on each run. The top 24 bits of the seed make a
  // fraction from 0 to below 1, which is then stretched to about -0.2 to 1.2, so some levels fall
  // outside the valid range.
  uint32_t seed = 12345;
  for (int k = 0; k < 16; ++k) {
    seed = seed * 1664525u + 1013904223u;
    levels.push_back(static_cast<Single>(seed >> 8) / static_cast<Single>(1 << 24) * 1.4f - 0.2f);
  }
  const Single alphas[] = {1, 0, 0.5f, 0.73f, -1, nan};
  long mismatches = 0;
  // The range goes past both ends of the wheel and takes in -1. With 32 levels and 6 alphas this
  // makes 367 * 32 * 32 * 6 = 2,254,848 comparisons.
  for (int hue = -3; hue <= 363; ++hue)
    for (Single saturation : levels)
      for (Single value : levels)
        for (Single alpha : alphas) {
          const auto h = static_cast<Integer>(hue);
          const uint32_t got = ColorHSV(h, saturation, value, alpha).value;
          // The counter rises only on a mismatch. Messages stop after five, but counting goes on
          // for the check after the loops.
          if (got != LiteralHSV(h, saturation, value, alpha) && ++mismatches <= 5)
            ADD_FAILURE() << "hue " << hue << " saturation " << saturation << " value " << value << " alpha " << alpha;
        }
  EXPECT_EQ(mismatches, 0);
  // Hues far outside the wheel, where a table index taken straight from the hue would miss the
  // table.
  EXPECT_EQ(ColorHSV(-32768, 1, 1, 1).value, LiteralHSV(-32768, 1, 1, 1));
  EXPECT_EQ(ColorHSV(32767, 0.5f, 1, 1).value, LiteralHSV(32767, 0.5f, 1, 1));
}

TEST(Colours, HSVToRGBKeepsTheGivenChannelsOutsideTheWheel) {
  Single r = 0.2f, g = 0.4f, b = 0.6f;
  // Unlike ColorHSV, which turns such a hue into a colour, this call must leave the caller's
  // variables as they were.
  HSVToRGB(500, 1, 1, r, g, b);
  EXPECT_FLOAT_EQ(r, 0.2f);
  EXPECT_FLOAT_EQ(b, 0.6f);
  HSVToRGB(61, 1, 1, r, g, b);
  EXPECT_FLOAT_EQ(r, 59.0f / 60);
  EXPECT_FLOAT_EQ(g, 1);
  EXPECT_FLOAT_EQ(b, 0);
}

TEST(Colours, SurfaceColoursPutRedInTheLowByte) {
  // 394758 is 0x060606, that is 6 * 65536 + 6 * 256 + 6; being grey it reads the same in either
  // byte order. The next two checks settle the order.
  EXPECT_EQ(RGB(6, 6, 6).value, 394758u);
  EXPECT_EQ(RGB(255, 0, 0).value, 0xFFu);
  // 300 clamps to 255 and -4 to 0, leaving red in the low byte and blue in the third.
  EXPECT_EQ(RGB(300, -4, 255).value, 0xFF00FFu);
}

}  // namespace
