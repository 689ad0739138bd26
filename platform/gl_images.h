// Images in place of DirectDraw's off-screen surfaces and textures: a CPU copy (32-bit) that the
// 2D drawing writes, and a GL texture uploaded from it when it changed. Copies from the frame
// land in the texture and are read back only when the CPU copy is needed again.
//
// Black (0, 0, 0) is the colour key of every image: at upload black texels get alpha 0, so a
// keyed draw is an alpha-tested quad. Bitmaps are scaled with nearest-neighbour so black stays
// black. Coordinates are pixels with the origin at the top left.
//
// The frame (the 1024 x 768 picture everything renders into, platform/gl_display.h) has drawing
// calls of its own below; they are what the engine's surface slot 0 maps onto.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using ImageId = int32_t;  // 0 = none

struct PixelColour {
  uint8_t r = 0, g = 0, b = 0;
};

// One run of pixels on row y, from x0 up to x1 (exclusive).
struct PixelSpan {
  int x0 = 0, x1 = 0, y = 0;
};

// The longest side of a bitmap the game reads; no image the game uses comes near it.
constexpr int kLargestImageSide = 4096;

// Loads a Windows bitmap; width or height 0 keeps the bitmap's own size in that direction.
// Returns 0 when the file is missing or unreadable, is not a regular file within the image cap
// (platform/files.h), or its header gives sides beyond kLargestImageSide or more pixels than
// the file holds.
ImageId LoadImageFromBitmap(const std::string& path, int width, int height);
ImageId CreateImage(int width, int height);  // all black
void ReleaseImage(ImageId image);
bool ImageSize(ImageId image, int& width, int& height);

// CPU-side drawing; everything is clipped to the image.
void FillImageSpans(ImageId image, const std::vector<PixelSpan>& spans, PixelColour colour);
// Copies a rectangle that lies inside both images; keyed skips black source pixels.
void CopyImageRect(ImageId dest, int x, int y, ImageId source, int sx, int sy, int width, int height, bool keyed);
// Pixels as 0x00RRGGBB, row by row from the top.
void ReadImagePixels(ImageId image, int x, int y, int width, int height, std::vector<uint32_t>& out);

// Drawing on the frame; everything is clipped to the frame.
void FillFrameSpans(const std::vector<PixelSpan>& spans, PixelColour colour);
// Draws a rectangle of an image at (x, y), one image pixel per frame pixel; keyed leaves black out.
void DrawImageOnFrame(ImageId source, int sx, int sy, int width, int height, int x, int y, bool keyed);
// Copies a rectangle of the frame into an image (black pixels become keyed there); keyed leaves
// the frame's black pixels out.
void CopyFrameToImage(ImageId dest, int x, int y, int sx, int sy, int width, int height, bool keyed);
// Copies a rectangle of the frame to another place of the frame.
void CopyFrameRect(int x, int y, int sx, int sy, int width, int height, bool keyed);
