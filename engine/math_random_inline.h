// The generator's step and the ranged draw in inline form, for a loop that draws many values
// while it keeps the generator's state in a local (math_random.cpp is defined through these, so
// both give the same bits and the same steps).
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math.h"

namespace fast {

constexpr uint64_t kRandomStep = 0x9E3779B97F4A7C15ULL;  // SplitMix64: the state adds this per draw

// The next draw's mix, before SplitMix64's last step.
inline uint64_t NextMix(uint64_t& state) {
  uint64_t z = (state += kRandomStep);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  return (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
}

inline uint64_t NextRandomBits(uint64_t& state) {
  const uint64_t z = NextMix(state);
  return z ^ (z >> 31);
}

// The top 24 bits of the next draw, all that Rnd keeps of it: the last step xors the mix with
// itself shifted down 31 bits, which leaves the mix's top 31 bits as they were, so the top 24 are
// the mix's own and the step can be skipped.
inline uint32_t NextTopBits(uint64_t& state) { return static_cast<uint32_t>(NextMix(state) >> 40); }

// Rnd's value from a draw's top 24 bits: those times 2^-24.
inline Single UnitFromTopBits(uint32_t top) { return static_cast<Single>(top) * (1.0f / 16777216.0f); }

// Rnd's value from the generator's draw.
inline Single UnitFromBits(uint64_t bits) { return UnitFromTopBits(static_cast<uint32_t>(bits >> 40)); }

// RandomSingle's value for a drawn r, when lo > hi does not hold (that case draws nothing).
inline Single RangedSingle(Single r, Single lo, Single hi) {
  Single value = static_cast<Single>(double(r) * (double(hi) - lo) + lo);
  // Rounding to Single can land on hi itself; the range is half-open.
  if (value >= hi && lo < hi) value = std::nextafter(hi, lo);
  return value;
}

}  // namespace fast
