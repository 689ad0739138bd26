// Bitmap file writer and reader (BITMAPFILEHEADER + BITMAPINFOHEADER, BI_RGB).
#include "bmp.h"

#include <cstdio>
#include <fstream>

#include "bytes.h"

// Builds pictures in memory, saves them as bitmaps and tiles several onto one page. Pixels sit in
// one row-major array, top row first, which PixelAt indexes without a bounds check, so callers
// keep x and y inside the picture. WriteBmp assembles the whole file in a string before it opens
// the path.
Image MakeImage(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, Rgb{});
  return image;
}

Rgb& PixelAt(Image& image, int x, int y) { return image.pixels[static_cast<size_t>(y) * image.width + x]; }
const Rgb& PixelAt(const Image& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y) * image.width + x];
}

bool WriteBmp(const std::string& path, const Image& image) {
  // Rounds each row up to a multiple of four bytes: 5 pixels take 15 bytes and are stored as 16.
  const uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
  const uint32_t dataBytes = rowBytes * image.height;
  std::string out;
  out.reserve(54 + dataBytes);
  out += "BM";
  PutU32(out, 54 + dataBytes);
  PutU32(out, 0);
  PutU32(out, 54);
  PutU32(out, 40);
  PutU32(out, image.width);
  PutU32(out, image.height);
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);  // BI_RGB
  PutU32(out, dataBytes);
  PutU32(out, 2835);  // 72 dpi
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  // A positive height in the header means the bottom row comes first, so the rows are walked
  // backwards.
  for (int y = image.height - 1; y >= 0; --y) {
    size_t start = out.size();
    for (int x = 0; x < image.width; ++x) {
      const Rgb& p = PixelAt(image, x, y);
      out.push_back(static_cast<char>(p.b));
      out.push_back(static_cast<char>(p.g));
      out.push_back(static_cast<char>(p.r));
    }
    out.append(rowBytes - (out.size() - start), '\0');
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

Image ContactSheet(const std::vector<Image>& images, int tile, int columns) {
  const int cell = tile + 8;
  // Rounds up so a part-filled last row gets its space: 7 images in 3 columns need 3 rows.
  const int rows = static_cast<int>((images.size() + columns - 1) / columns);
  Image sheet = MakeImage(cell * columns, cell * rows);
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& img = images[i];
    // Ends as the smallest whole step that fits both sides: 300 x 100 into a tile of 128 gives 3.
    int step = 1;
    while (img.width / step > tile || img.height / step > tile) ++step;
    // Half of the cell's 8 spare pixels go before the tile, leaving a 4-pixel margin all round.
    const int ox = static_cast<int>(i % columns) * cell + 4, oy = static_cast<int>(i / columns) * cell + 4;
    for (int y = 0; y < tile; ++y)
      for (int x = 0; x < tile; ++x) {
        const bool light = ((x / 8) + (y / 8)) % 2 == 0;
        Rgb p = light ? Rgb{90, 90, 90} : Rgb{60, 60, 60};
        const int sx = x * step, sy = y * step;
        if (sx < img.width && sy < img.height) {
          const Rgb& q = PixelAt(img, sx, sy);
          if (q.r || q.g || q.b) p = q;
        }
        PixelAt(sheet, ox + x, oy + y) = p;
      }
  }
  return sheet;
}
