// Draws the farewell picture (1024 x 768: a star field, a planet's limb, a ring station and a
// line of thanks) and the window icon (32 x 32, black is transparent) as 24-bit BMP files.
// Fixed seeds and integer noise: the same source always gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {
// Channels are nominally 0 .. 1 but may go beyond while light is being added; ToByte clips them
// when the file is written.
struct Rgb {
  double r = 0, g = 0, b = 0;
};

// Pixels are stored row by row from the top and start black. At does no range check, while Add
// drops points outside, so star glints at the border need no test of their own.
struct Picture {
  int width, height;
  std::vector<Rgb> pixels;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Add(int x, int y, Rgb c) {
    if (!Inside(x, y)) return;
    Rgb& p = At(x, y);
    p.r += c.r; p.g += c.g; p.b += c.b;
  }
};

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255.0)); }

void Put16(std::string& out, uint16_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8); }
void Put32(std::string& out, uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); }

bool WriteBmp(const Picture& picture, const std::string& path) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16, while
  // widths 1024 and 32 need no padding.
  uint32_t rowBytes = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
  uint32_t imageBytes = rowBytes * static_cast<uint32_t>(picture.height);
  std::string out;
  out += "BM";
  // The pixels start at byte 54, after the 14-byte file header and the 40-byte info header.
  Put32(out, 54 + imageBytes); Put32(out, 0); Put32(out, 54);
  Put32(out, 40); Put32(out, static_cast<uint32_t>(picture.width)); Put32(out, static_cast<uint32_t>(picture.height));
  Put16(out, 1); Put16(out, 24); Put32(out, 0); Put32(out, imageBytes);
  Put32(out, 2835); Put32(out, 2835); Put32(out, 0); Put32(out, 0);
  for (int y = picture.height - 1; y >= 0; --y) {  // bottom-up rows, B G R
    size_t start = out.size();
    for (int x = 0; x < picture.width; ++x) {
      const Rgb& p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      out += static_cast<char>(ToByte(p.b));
      out += static_cast<char>(ToByte(p.g));
      out += static_cast<char>(ToByte(p.r));
    }
    out.append(rowBytes - (out.size() - start), '\0');
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  // The file is closed even after a short write, and the result of closing counts too, because
  // buffered bytes may fail only then.
  return (std::fclose(file) == 0) && ok;
}

// A small linear congruential generator: the picture must not depend on the library's engines.
struct Noise {
  uint32_t state;
  // The state wraps modulo 2^32. The low 8 bits, the least random of such a generator, are
  // dropped; the remaining 24 let Unit return 0 up to but not including 1, so scaled coordinates
  // stay inside the picture.
  uint32_t Next() { state = state * 1664525u + 1013904223u; return state >> 8; }
  double Unit() { return static_cast<double>(Next()) / 16777216.0; }
};

// 5 x 7 capitals, one row per byte, bit 4 the leftmost column.
struct Glyph { char letter; uint8_t rows[7]; };
// Holds just the letters the two captions use. DrawText leaves a gap for any other character, so
// new wording may need new glyphs.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
};

void DrawText(Picture& picture, const std::string& text, int centreX, int top, int scale, Rgb colour) {
  // Each character takes 6 columns, 5 of glyph and 1 of gap: "KALVYN" at scale 8 is 288 pixels
  // wide and starts 144 left of the centre.
  int left = centreX - static_cast<int>(text.size()) * 6 * scale / 2;
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* glyph = nullptr;
    for (const Glyph& g : kGlyphs)
      if (g.letter == text[i]) glyph = &g;
    if (!glyph) continue;  // blank
    for (int row = 0; row < 7; ++row)
      for (int column = 0; column < 5; ++column) {
        if (!(glyph->rows[row] & (0x10 >> column))) continue;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) {
            int x = left + static_cast<int>(i) * 6 * scale + column * scale + dx, y = top + row * scale + dy;
            if (picture.Inside(x, y)) picture.At(x, y) = colour;
          }
      }
  }
}

// A ring station seen from above at an angle: ring, four spokes and a hub, lit from the left.
void DrawStation(Picture& picture, double cx, double cy, double radius, double tilt) {
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // Dividing dy by the tilt as well squashes the circle into an ellipse: radius 110 at tilt
      // 0.45 reaches 110 pixels sideways but 49.5 up and down. d is 1 on the outer edge.
      double dx = (x - cx) / radius, dy = (y - cy) / (radius * tilt);
      double d = std::sqrt(dx * dx + dy * dy);
      // Falls from 1.0 at the left edge through 0.55 in the middle to 0.1 at the right.
      double light = 0.55 + 0.45 * std::clamp(-dx, -1.0, 1.0);
      bool ring = d > 0.82 && d < 1.0;
      double spokeHalfWidth = std::max(0.035 * radius, 0.75);  // pixels, at least one on the icon
      // Spokes run to 0.84, slightly into the ring that begins at 0.82, so no gap opens between
      // them.
      bool spoke = d < 0.84 && (std::fabs(x - cx) < spokeHalfWidth || std::fabs(y - cy) < spokeHalfWidth * std::max(tilt, 0.6));
      bool hub = d < 0.22;
      if (!(ring || spoke || hub)) continue;
      double shade = hub ? 0.9 : (ring ? 0.75 : 0.5);
      picture.At(x, y) = Rgb{0.55 * shade * light, 0.62 * shade * light, 0.72 * shade * light};
      // Cuts the angle into steps of 1/12 radian and lights those whose number divides by 3, in a
      // thin band within the ring.
      if (ring && static_cast<int>(std::atan2(dy, dx) * 12.0) % 3 == 0 && d > 0.9 && d < 0.93)
        picture.At(x, y) = Rgb{1.0, 0.85, 0.5};  // lit windows
    }
}

Picture MakeFarewell() {
  Picture picture(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) picture.At(x, y) = Rgb{0.0, 0.01, 0.04 * (1.0 - y / 768.0)};

  // Each star takes four draws in a fixed order; adding, removing or reordering a draw changes
  // every star after it.
  Noise noise{20240611u};
  for (int i = 0; i < 1800; ++i) {
    int x = static_cast<int>(noise.Unit() * 1024), y = static_cast<int>(noise.Unit() * 768);
    // Cubing makes most stars faint: a draw of 0.5 gives 0.125, and only draws above about 0.89
    // pass the 0.7 needed for the cross of glints below.
    double brightness = std::pow(noise.Unit(), 3.0);
    double blue = 0.8 + 0.2 * noise.Unit();
    picture.Add(x, y, Rgb{brightness * blue * 0.9, brightness * blue * 0.95, brightness});
    if (brightness > 0.7)
      for (int d : {-1, 1}) {
        picture.Add(x + d, y, Rgb{0.25, 0.25, 0.3});
        picture.Add(x, y + d, Rgb{0.25, 0.25, 0.3});
      }
  }

  // The planet: a large sphere below the right edge, lit from the upper left, with a thin haze.
  const double px = 820, py = 1180, pr = 640;
  // The direction towards the light, very nearly of length 1, so its dot product with the surface
  // normal can serve directly as brightness.
  const double lx = -0.6, ly = -0.55, lz = 0.58;
  // Runs after the stars: the disc overwrites those behind it, while the haze is added and lets
  // them shine through.
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      double dx = (x - px) / pr, dy = (y - py) / pr;
      double r2 = dx * dx + dy * dy;
      if (r2 < 1.0) {
        // The height of the unit sphere above this pixel, which completes the surface normal (dx,
        // dy, dz).
        double dz = std::sqrt(1.0 - r2);
        double light = std::max(0.0, dx * lx + dy * ly + dz * lz);
        double bands = 0.85 + 0.15 * std::sin(dy * 40.0 + std::sin(dx * 9.0) * 2.0);
        picture.At(x, y) = Rgb{0.18 * light * bands, 0.32 * light * bands, 0.55 * light * bands};
      } else if (r2 < 1.06) {
        // Fades from 1 at the planet's edge to 0 where r2 reaches 1.06, about 19 pixels further
        // out.
        double rim = 1.0 - (std::sqrt(r2) - 1.0) / (std::sqrt(1.06) - 1.0);
        double lit = std::max(0.0, -(dx * lx + dy * ly)) + 0.1;
        picture.Add(x, y, Rgb{0.1 * rim * lit, 0.35 * rim * lit, 0.8 * rim * lit});
      }
    }

  // The station and captions come last because they replace pixels; the captions would otherwise
  // be covered by the planet, whose top is at row 540.
  DrawStation(picture, 300, 330, 110, 0.45);
  DrawText(picture, "THANK YOU FOR PLAYING", 512, 560, 4, Rgb{0.85, 0.9, 1.0});
  DrawText(picture, "KALVYN", 512, 620, 8, Rgb{1.0, 0.82, 0.45});
  return picture;
}

Picture MakeIcon() {
  Picture icon(32, 32);
  // 15.5 is the midpoint between pixels 15 and 16, which centres the station on the 32-pixel grid;
  // tilt 1 keeps the ring round.
  DrawStation(icon, 15.5, 15.5, 14.5, 1.0);
  for (Rgb& p : icon.pixels)  // keep lit pixels away from the transparent black
    if (p.r + p.g + p.b > 0) p = Rgb{std::max(p.r, 0.05), std::max(p.g, 0.05), std::max(p.b, 0.05)};
  return icon;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_farewell <Graphics folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  // Stops at the first failure, so the icon is not tried when the picture cannot be written. The
  // folder must already exist, since opening a file creates no directories.
  if (!WriteBmp(MakeFarewell(), folder + "/Farewell.bmp") || !WriteBmp(MakeIcon(), folder + "/Icon.bmp")) {
    std::fprintf(stderr, "make_farewell: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
