// The cells of a sprite sheet's 4 x 4 animation block: chosen by phase or by number, placed row by
// row from the block's origin, and a number outside the block leaves the rectangle alone.
#include <gtest/gtest.h>

#include "effects/effects.h"

namespace {

struct Rect { Single u0, v0, u1, v1; };

Rect CellOf(Single phase, Integer cell, Single size, Single originU, Single originV) {
  Rect r{-7, -7, -7, -7};
  GetSpriteSheetCell(phase, r.u0, r.v0, r.u1, r.v1, cell, size, originU, originV);
  return r;
}

}  // namespace

TEST(SpriteSheetCellTest, PhaseSelectsTheCellRowByRow) {
  struct Case { Single phase; Single u0, v0; };
  // Block of 0.0625 cells at (0.25, 0.25): cell c lies at column c mod 4, row c div 4.
  const Case cases[] = {
      {0.0f, 0.25f, 0.25f},        // cell 0
      {0.0666f, 0.25f, 0.25f},     // 0.999 -> still cell 0
      {0.0667f, 0.3125f, 0.25f},   // cell 1
      {0.2f, 0.4375f, 0.25f},      // cell 3: end of the first row
      {0.27f, 0.25f, 0.3125f},     // cell 4: next row
      {0.5f, 0.4375f, 0.3125f},    // cell 7
      {0.999f, 0.375f, 0.4375f},   // cell 14: phases below 1 never reach 15
      {1.0f, 0.4375f, 0.4375f},    // cell 15 only at phase 1
  };
  for (const Case& c : cases) {
    const Rect r = CellOf(c.phase, -1, 0.0625f, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(r.u0, c.u0) << c.phase;
    EXPECT_FLOAT_EQ(r.v0, c.v0) << c.phase;
    EXPECT_FLOAT_EQ(r.u1, c.u0 + 0.0625f) << c.phase;
    EXPECT_FLOAT_EQ(r.v1, c.v0 + 0.0625f) << c.phase;
  }
}

TEST(SpriteSheetCellTest, AGivenCellIgnoresThePhase) {
  const Rect r = CellOf(0.9f, 6, 0.125f, 0.5f, 0);
  EXPECT_FLOAT_EQ(r.u0, 0.75f);
  EXPECT_FLOAT_EQ(r.v0, 0.125f);
  EXPECT_FLOAT_EQ(r.u1, 0.875f);
  EXPECT_FLOAT_EQ(r.v1, 0.25f);
}

TEST(SpriteSheetCellTest, ACellOutsideTheBlockWritesNothing) {
  for (const Integer cell : {16, -2, 32767, -32768}) {
    const Rect r = CellOf(0.5f, cell, 0.0625f, 0, 0);
    EXPECT_EQ(r.u0, -7) << cell;
    EXPECT_EQ(r.v0, -7) << cell;
    EXPECT_EQ(r.u1, -7) << cell;
    EXPECT_EQ(r.v1, -7) << cell;
  }
  // A phase beyond 1 selects a cell beyond 15: nothing either.
  const Rect beyond = CellOf(1.2f, -1, 0.0625f, 0, 0);
  EXPECT_EQ(beyond.u0, -7);
}
