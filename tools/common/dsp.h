// Small signal toolkit of the audio generators: a seeded noise source and the filters they share.
// Everything is deterministic: the same seed gives the same samples on every machine.
#pragma once

#include <cmath>
#include <cstdint>

constexpr double kPi = 3.14159265358979323846;

// xorshift64*: fixed seeds make every generated file reproducible.
struct NoiseSource {
  uint64_t state = 0x9E3779B97F4A7C15ull;
};
inline NoiseSource MakeNoise(uint64_t seed) { return NoiseSource{seed * 0x9E3779B97F4A7C15ull + 1}; }
inline uint32_t NextBits(NoiseSource& n) {
  n.state ^= n.state >> 12;
  n.state ^= n.state << 25;
  n.state ^= n.state >> 27;
  return static_cast<uint32_t>((n.state * 2685821657736338717ull) >> 32);
}
// Uniform in [0, 1).
inline double NextUnit(NoiseSource& n) { return (NextBits(n) >> 8) * (1.0 / 16777216.0); }
// Uniform in [-1, 1).
inline double NextWhite(NoiseSource& n) { return NextUnit(n) * 2.0 - 1.0; }

// Second-order filter (the usual cookbook forms), direct form I.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
enum class FilterKind { LowPass, HighPass, BandPass };
void SetBiquad(Biquad& f, FilterKind kind, double hz, double q, double rate);
inline double RunBiquad(Biquad& f, double x) {
  double y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
  f.x2 = f.x1;
  f.x1 = x;
  f.y2 = f.y1;
  f.y1 = y;
  return y;
}

// Soft saturation that keeps small signals linear.
inline double SoftClip(double x) { return std::tanh(x); }
