// Vectors and matrices compared element by element within a tolerance. The tolerance is always
// the caller's: the test groups differ in how far their sums may drift (say 1e-5 for the backdrop
// and the effects, 1e-4 for the ships' flight), so each group keeps its own as the default of a
// one-line helper of its own name.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/math.h"

// Each of x, y and z within tolerance; what names the check in a failure.
inline void ExpectVectorWithin(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance,
                               const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// All sixteen elements within tolerance; a failure names the element as what [row][column].
inline void ExpectMatrixWithin(const D3DMATRIX& actual, const D3DMATRIX& expected, double tolerance,
                               const std::string& what = "") {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << what << " [" << r << "][" << c << "]";
}
