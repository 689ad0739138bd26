// The vector painter of the art generator: shapes given by signed distance functions are painted
// with one pixel of anti-aliasing onto a premultiplied RGBA canvas, then flattened onto black for
// the bitmap. Pure black is the game's transparent colour, so flattening keeps a covered pixel
// from rounding to black and leaves uncovered pixels exactly black.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bmp.h"

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
};
Colour Rgb255(int r, int g, int b, float a = 1);
Colour Mix(const Colour& x, const Colour& y, float t);
Colour Scaled(const Colour& c, float k);  // brightness times k, alpha kept

struct Canvas {
  int width = 0, height = 0;
  std::vector<float> r, g, b, a;  // premultiplied
};
Canvas MakeCanvas(int width, int height);

// A shape: signed distance in pixels (negative inside) and its bounding box.
struct Shape {
  std::function<float(float, float)> distance;
  float x0, y0, x1, y1;
};
Shape Circle(float cx, float cy, float radius);
Shape Ring(float cx, float cy, float radius, float width);
Shape RoundRect(float x0, float y0, float x1, float y1, float radius);
Shape Segment(float ax, float ay, float bx, float by, float width);  // capsule
Shape Polygon(const std::vector<float>& xy);                           // x, y pairs
Shape ArcBand(float cx, float cy, float radius, float width, float fromDeg, float toDeg);  // 0 deg = right, clockwise
Shape Subtract(const Shape& p, const Shape& q);
Shape Intersect(const Shape& p, const Shape& q);
Shape Outline(const Shape& s, float width);  // a band of width centred on the edge

// The colour of a point, for gradients.
using Paint = std::function<Colour(float, float)>;
Paint Solid(const Colour& c);
Paint VerticalGradient(float y0, const Colour& top, float y1, const Colour& bottom);
Paint RadialGradient(float cx, float cy, float radius, const Colour& centre, const Colour& edge);

void Fill(Canvas& c, const Shape& s, const Paint& paint);
void Fill(Canvas& c, const Shape& s, const Colour& colour);
// A soft glow outside the shape: alpha falls off over `spread` pixels.
void Glow(Canvas& c, const Shape& s, const Colour& colour, float spread);
// Adds light (additive) inside the shape, for stars and flares.
void AddLight(Canvas& c, const Shape& s, const Paint& paint);

// Stroked text in the generator's own geometric capitals (A-Z, 0-9, space, '.', '-', ':').
// x, y the top left; height the cap height; the width of a letter is 0.62 x height.
float TextWidth(const std::string& text, float height);
void DrawText(Canvas& c, const std::string& text, float x, float y, float height, float stroke, const Paint& paint);

// Flattens onto black: uncovered pixels black, covered ones never black.
Image Flatten(const Canvas& c);
// Copies a canvas into a region of another (the sheets are assembled from cells).
void Blit(Canvas& dst, const Canvas& src, int x, int y);
// Resamples a canvas to a new size by box filtering (pictures are drawn large and shrunk).
Canvas Resample(const Canvas& src, int width, int height);
