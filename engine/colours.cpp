// Colour packing: ARGB words for vertices and lights, 16-bit pixels for the display's 16-bit
// format, Windows colour values (red in the low byte) for the 2D drawing, and the hue wheel.
// A channel 0..1 becomes an integer by round(channel x maximum), clamped to 0..maximum.
#include <algorithm>
#include <array>

#include "engine/graphics.h"

namespace {

// round(value x maximum) clamped to 0 .. maximum, NaN giving 0, as RoundLong and a clamp give it.
// Within the range, adding and taking away 1.5 x 2^52 rounds half to even without a library
// call: the effects colour tens of thousands of quads a frame.
inline uint32_t Channel(Single value, Long maximum) {
  const double x = double(value) * maximum;
  if (!(x > 0)) return 0;
  if (x >= maximum) return static_cast<uint32_t>(maximum);
  return static_cast<uint32_t>((x + 0x1.8p52) - 0x1.8p52);
}

// The base channels of a hue in 60-degree sectors; false for a hue outside -1 and 0..360.
constexpr bool HueChannels(Integer hue, double& r, double& g, double& b) {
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
  } else {
    return false;
  }
  return true;
}

inline Single Saturate(double base, Single saturation, Single value) {
  return static_cast<Single>((base * saturation + (1.0 - saturation)) * value);
}

inline ColorARGBValue PackARGB(Single r, Single g, Single b, Single a) {
  return ColorARGBValue{(Channel(a, 255) << 24) | (Channel(r, 255) << 16) | (Channel(g, 255) << 8) | Channel(b, 255)};
}

// HueChannels for every hue of the wheel, white (-1) first; a hue outside has no channels. The
// effects colour tens of thousands of quads a frame: a row costs one load where the ladder costs
// a search. The quotients are the ladder's own, so the rows hold the same doubles.
struct HueRow {
  double r = 0, g = 0, b = 0;
};
constexpr int kHueRows = 362;  // -1 .. 360
constexpr HueRow kOutsideWheel{};
constexpr auto kHueTable = [] {
  std::array<HueRow, kHueRows> rows{};
  for (int n = 0; n < kHueRows; ++n) HueChannels(static_cast<Integer>(n - 1), rows[n].r, rows[n].g, rows[n].b);
  return rows;
}();

}  // namespace

ColorARGBValue ColorARGB(Single r, Single g, Single b, Single a) { return PackARGB(r, g, b, a); }

ColorARGBValue RGB24(Single r, Single g, Single b) {
  return ColorARGBValue{(Channel(r, 255) << 16) | (Channel(g, 255) << 8) | Channel(b, 255)};
}

Long RGB16(Single r, Single g, Single b) {
  uint32_t red = Channel(r, 31), blue = Channel(b, 31);
  if (PixelFormat16 == 555) return static_cast<Long>(red * 1024 + Channel(g, 31) * 32 + blue);
  // 5-6-5: green sits at bit 5, so that white fills all 16 bits.
  return static_cast<Long>(red * 2048 + Channel(g, 63) * 32 + blue);
}

// PackARGB(Saturate(r), Saturate(g), Saturate(b), alpha) two channels at a time: each lane does
// exactly the scalar operations of its channel, so the bytes are the same.
ColorARGBValue ColorHSV(Integer hue, Single saturation, Single value, Single alpha) {
  typedef double Pair __attribute__((vector_size(16)));
  typedef float SinglePair __attribute__((vector_size(8)));
  typedef int64_t WholePair __attribute__((vector_size(16)));
  const unsigned row = static_cast<unsigned>(hue + 1);
  const HueRow& c = row < kHueRows ? kHueTable[row] : kOutsideWheel;
  const double s = saturation, grey = 1.0 - saturation, v = value;
  const Pair rg = (Pair{c.r, c.g} * s + grey) * v;
  const SinglePair rgSingle = __builtin_convertvector(rg, SinglePair);
  const Single bSingle = static_cast<Single>((c.b * s + grey) * v);
  const Pair max = {255, 255}, zero = {0, 0}, shift = {0x1.8p52, 0x1.8p52};
  auto channels = [&](Pair x) {
    x = x * max;
    const Pair rounded = (x + shift) - shift;
    const Pair clamped = x >= max ? max : rounded;
    return __builtin_convertvector(x > zero ? clamped : zero, WholePair);
  };
  const WholePair rgBytes = channels(__builtin_convertvector(rgSingle, Pair));
  const WholePair baBytes = channels(Pair{bSingle, alpha});
  return ColorARGBValue{static_cast<uint32_t>((baBytes[1] << 24) | (rgBytes[0] << 16) | (rgBytes[1] << 8) | baBytes[0])};
}

void HSVToRGB(Integer hue, Single saturation, Single value, Single& r, Single& g, Single& b) {
  double red = r, green = g, blue = b;  // a hue outside the wheel keeps the channels it was given
  HueChannels(hue, red, green, blue);
  r = Saturate(red, saturation, value);
  g = Saturate(green, saturation, value);
  b = Saturate(blue, saturation, value);
}

SurfaceColor RGB(Long red, Long green, Long blue) {
  auto byte = [](Long channel) { return static_cast<uint32_t>(std::clamp<Long>(channel, 0, 255)); };
  return SurfaceColor{byte(red) | (byte(green) << 8) | (byte(blue) << 16)};
}
