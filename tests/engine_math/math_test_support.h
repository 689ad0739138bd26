// Shared checks for the math tests: vectors compared within a tolerance, and a fixture that
// builds the tables (each test runs in its own process).
#pragma once

#include <gtest/gtest.h>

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

class WithTables : public ::testing::Test {
 protected:
  void SetUp() override { InitTrigTables(); }
  void TearDown() override { SetRandomSeam(nullptr); }
};
