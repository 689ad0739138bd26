// The procedural painter of the texture generator: float colour layers, tileable noise and a few
// soft shapes. Layers are flattened into the shared bitmap writer's images; pure black is the
// game's transparent colour, so hull pictures are lifted off black while glow and sprite sheets
// keep it (black adds nothing and is cut away).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "bmp.h"

struct Col {
  float r = 0, g = 0, b = 0;
};
inline Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Col operator*(Col a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Col operator*(Col a, Col b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Col Lerp(Col a, Col b, float t);
Col Hsv(float hueDeg, float saturation, float value);
Col Grey(float v);

struct Layer {
  int w = 0, h = 0;
  std::vector<Col> px;
  Col& At(int x, int y) { return px[static_cast<size_t>((y % h + h) % h) * w + (x % w + w) % w]; }
};
Layer MakeLayer(int w, int h, Col fill = {});

// Deterministic noise. `period` makes it tile every `period` units (0 for no tiling).
float Hash2(int x, int y, uint32_t seed);
float ValueNoise(float x, float y, int period, uint32_t seed);
float Fbm(float x, float y, int octaves, int period, uint32_t seed);  // about 0 .. 1

float Smooth(float e0, float e1, float x);
float Clamp01(float v);

// Paints f(u, v) (u, v from 0 to 1 across the rectangle) into a rectangle of the layer, adding
// to what is there or replacing it.
void PaintRect(Layer& l, int x0, int y0, int w, int h, const std::function<Col(float, float)>& f, bool add = false);
// A soft round light: (1 - d / r) ^ power, added.
void AddBlob(Layer& l, float cx, float cy, float r, Col c, float power, bool wrap = false);

// Flattens the layer into an image; `lift` keeps every pixel off pure black.
Image ToImage(const Layer& l, bool lift);
