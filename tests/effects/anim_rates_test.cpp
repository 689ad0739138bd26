// The effect graphics' animation rates, row by row, and the numbers outside the table.
#include <gtest/gtest.h>

#include <vector>

#include "effects/effects.h"

TEST(EffectAnimRateTest, EveryGraphicHasItsRate) {
  struct Row { Integer first, last; Single rate; };
  const std::vector<Row> table = {
      {1, 3, 0.001f},  {4, 4, 0.0008f},  {5, 7, 0.0005f},  {8, 8, 0.001f},  {9, 9, 0.01f},   {10, 10, 0.001f},
      {11, 11, 0.00008f}, {12, 12, 0},   {13, 13, 0.005f}, {14, 15, 0.01f}, {16, 16, 0.001f}, {17, 18, 0},
      {19, 23, 0.0005f}, {24, 24, 0.002f}, {25, 30, 0.001f}, {31, 34, 0},    {35, 35, 0.002f}, {36, 36, 0.0015f},
      {37, 37, 0.0001f}, {38, 40, 0.005f}, {41, 42, 0.001f}, {43, 46, 0},    {47, 50, 0.001f}, {51, 51, 0.003f},
      {52, 55, 0.001f},
  };
  Integer next = 1;
  for (const Row& row : table) {
    ASSERT_EQ(row.first, next);
    for (Integer g = row.first; g <= row.last; ++g) EXPECT_EQ(GetEffectAnimRate(g), row.rate) << g;
    next = static_cast<Integer>(row.last + 1);
  }
  EXPECT_EQ(next, 56);
  for (const Integer outside : {0, 56, -1, 32767, -32768}) EXPECT_EQ(GetEffectAnimRate(outside), 0) << outside;
  // Cycle lengths: graphic 11 takes 12500 ms, graphic 9 100 ms, the warp flash 200 ms.
  EXPECT_NEAR(1 / GetEffectAnimRate(11), 12500, 0.01);
  EXPECT_NEAR(1 / GetEffectAnimRate(9), 100, 1e-4);
  EXPECT_NEAR(1 / GetEffectAnimRate(13), 200, 1e-4);
}
