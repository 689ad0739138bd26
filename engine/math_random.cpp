// The game's one uniform random generator, its test seam and the two ranged draws.
//
// The generator is SplitMix64: small, fast and good enough for a game; no sequence of values is
// relied on anywhere. A draw keeps the top 24 bits and scales them by 2^-24, so it lies in
// [0, 1) and never rounds up to 1 (a float built from more bits could).
#include <cmath>
#include <utility>

#include "engine/math.h"
#include "engine/math_random_inline.h"

namespace {

uint64_t generatorState = 0x853C49E6748FEA9BULL;  // any value serves until SeedRandom runs
std::function<Single()> randomSeam;

uint64_t NextBits() { return fast::NextRandomBits(generatorState); }

}  // namespace

void SeedRandom(uint64_t seed) { generatorState = seed; }

uint64_t RandomGeneratorState() { return generatorState; }

void SetRandomSeam(std::function<Single()> source) { randomSeam = std::move(source); }

bool RandomSeamSet() { return static_cast<bool>(randomSeam); }

Single Rnd() {
  if (randomSeam) return randomSeam();
  return fast::UnitFromBits(NextBits());
}

Single RandomSingle(Single lo, Single hi) {
  if (lo > hi) return lo;
  return fast::RangedSingle(Rnd(), lo, hi);
}

Integer RandomInteger(Integer lo, Integer hi) {
  if (lo > hi) return lo;
  Single r = Rnd();
  // In double the product stays below hi + 1 for every r < 1 (in Single it could round up to
  // it); the clamp keeps a scripted r outside [0, 1) within bounds as well.
  Long count = Long(hi) - lo + 1;
  double value = std::floor(double(count) * r + lo);
  if (!(value >= lo)) return lo;  // also NaN
  if (value > hi) return hi;
  return static_cast<Integer>(value);
}
