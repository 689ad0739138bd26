// Shared checks for the math tests: vectors compared within a tolerance, and a fixture that
// builds the tables (each test runs in its own process).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/math.h"
#include "tests/support/vector_checks.h"

inline bool SameBits(const D3DVECTOR& a, const D3DVECTOR& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline bool SameMatrix(const D3DMATRIX& a, const D3DMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(a.m[r][c] == b.m[r][c])) return false;
  return true;
}

// Random entries for the bit-for-bit tests: a pick among n, and an ordinary value of either sign
// with its binary exponent spread over -spread .. spread.
struct RandomEntries {
  std::mt19937 random;
  explicit RandomEntries(uint32_t seed) : random(seed) {}
  int Pick(int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); }
  Single Ordinary(int spread) {
    std::uniform_real_distribution<Single> u(-1, 1);
    return std::ldexp(u(random), Pick(2 * spread + 1) - spread);
  }
};

class WithTables : public ::testing::Test {
 protected:
  void SetUp() override { InitTrigTables(); }
  void TearDown() override { SetRandomSeam(nullptr); }
};
