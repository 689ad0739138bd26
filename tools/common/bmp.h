// Images of the generators and their files: 24-bit uncompressed Windows bitmaps, bottom-up rows
// padded to four bytes. Pure black (0, 0, 0) is the game's transparent colour, so generators
// draw with colours that never round to black except where a pixel is meant to vanish.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// A picture in straight RGB, rows top to bottom.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
};

Image MakeImage(int width, int height);
Rgb& PixelAt(Image& image, int x, int y);
const Rgb& PixelAt(const Image& image, int x, int y);

// Writes image as a 24-bit bitmap; false on any write failure.
bool WriteBmp(const std::string& path, const Image& image);

// One page of pictures for reviewing art as a whole: each shrunk by a whole factor to fit a
// tile x tile cell, on a checker of two greys so the transparent black shows, columns cells to a row.
Image ContactSheet(const std::vector<Image>& images, int tile, int columns);
