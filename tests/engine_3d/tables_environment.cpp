// Every test of this executable runs with the math tables built, as the game's start-up does.
#include <gtest/gtest.h>

#include "engine/math.h"

namespace {
struct TablesEnvironment : ::testing::Environment {
  void SetUp() override { InitTrigTables(); }
};
const ::testing::Environment* const kTables = ::testing::AddGlobalTestEnvironment(new TablesEnvironment);
}  // namespace
