// What the backdrop tests share: every test starts from the state ResetAllState leaves, with the
// math tables built as the game's start-up builds them.
#pragma once

#include <gtest/gtest.h>

#include "backdrop/backdrop.h"
#include "core/reset.h"
#include "engine/math.h"
#include "tests/support/vector_checks.h"

class BackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
  }
  void TearDown() override { ResetAllState(); }
};

inline void ExpectVector(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance = 1e-5) {
  ExpectVectorWithin(actual, expected, tolerance);
}
