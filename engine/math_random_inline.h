// The generator's step and the ranged draw in inline form, for a loop that draws many values
// while it keeps the generator's state in a local (math_random.cpp is defined through these, so
// both give the same bits and the same steps).
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math.h"

namespace fast {

constexpr uint64_t kRandomStep = 0x9E3779B97F4A7C15ULL;  // SplitMix64: the state adds this per draw

inline uint64_t NextRandomBits(uint64_t& state) {
  uint64_t z = (state += kRandomStep);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Rnd's value from the generator: the top 24 bits times 2^-24.
inline Single UnitFromBits(uint64_t bits) { return static_cast<Single>(bits >> 40) * (1.0f / 16777216.0f); }

// RandomSingle's value for a drawn r, when lo > hi does not hold (that case draws nothing).
inline Single RangedSingle(Single r, Single lo, Single hi) {
  Single value = static_cast<Single>(double(r) * (double(hi) - lo) + lo);
  // Rounding to Single can land on hi itself; the range is half-open.
  if (value >= hi && lo < hi) value = std::nextafter(hi, lo);
  return value;
}

}  // namespace fast
