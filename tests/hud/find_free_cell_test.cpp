// The cell search of the command bar: the requested row first, then the following rows from
// column 4 down, never outside the grid; the fixed row 4 is never overwritten.
#include <gtest/gtest.h>

#include "hud/hud_internal.h"

namespace {

// A grid as a fresh build leaves it (row 4 holds columns 1, 2 and 4) with the rows given full.
CommandGrid GridWith(std::initializer_list<int> fullRows, bool fourThreeTaken = false) {
  CommandGrid g;
  // Only (4, 3) can be open in row 4, which is why it is the one cell of that row the tests expect
  // to be handed out.
  g.Used[4][1] = g.Used[4][2] = g.Used[4][4] = true;
  g.Used[4][3] = fourThreeTaken;
  for (int r : fullRows)
    for (int c = 1; c <= 4; ++c) g.Used[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
  return g;
}

// One answer of the search; row and column count from 1 and are compared only when placed is true.
struct Found {
  bool placed;
  Integer row, column;
};

Found Ask(const CommandGrid& g, Integer request) {
  // Zero lies outside the grid, so a cell the search failed to write cannot pass for a real one.
  Found f{false, 0, 0};
  f.placed = FindFreeCell(g, request, f.row, f.column);
  return f;
}

}  // namespace

TEST(FindFreeCell, TheTableOfRequests) {
  struct Case {
    const char* what;
    CommandGrid grid;
    Integer request;
    Found expected;
  };
  // GridWith fills whole rows only, so grids with a single extra cell taken are prepared here and
  // copied into the table.
  CommandGrid rowOneAndTwoFromColumnFour = GridWith({1});
  rowOneAndTwoFromColumnFour.Used[2][4] = true;
  CommandGrid rowTwoFullRowThreeFull = GridWith({2, 3});
  CommandGrid rowTwoAndThreeFullRowOneHalf = GridWith({2, 3});
  rowTwoAndThreeFullRowOneHalf.Used[1][4] = true;
  CommandGrid rowOneFirstTaken = GridWith({});
  rowOneFirstTaken.Used[1][1] = true;
  // The requested row is tried from column 1 up, later rows from column 4 down: with row 1 full
  // and (2, 4) taken, request 1 gets (2, 3). Request 2 goes on to row 3 and then row 1, even with
  // (4, 3) open. Request 3 tries only (4, 3) after its own row, then replaces (3, 1) although rows
  // 1 and 2 are empty. Requests outside 1 to 4 are treated as 1.
  const Case cases[] = {
      {"empty grid", GridWith({}), 1, {true, 1, 1}},
      {"(1, 1) taken: the rest of row 1 from column 1", rowOneFirstTaken, 1, {true, 1, 2}},
      {"row 1 full: row 2 from column 4", GridWith({1}), 1, {true, 2, 4}},
      {"row 1 full, (2, 4) taken", rowOneAndTwoFromColumnFour, 1, {true, 2, 3}},
      {"rows 1 and 2 full: row 3", GridWith({1, 2}), 1, {true, 3, 4}},
      {"row 2 full: row 3 from column 4", GridWith({2}), 2, {true, 3, 4}},
      {"rows 2 and 3 full: row 1 from column 4", rowTwoFullRowThreeFull, 2, {true, 1, 4}},
      {"rows 2 and 3 full, (1, 4) taken", rowTwoAndThreeFullRowOneHalf, 2, {true, 1, 3}},
      {"row 3 full, (4, 3) free", GridWith({3}), 3, {true, 4, 3}},
      {"row 3 full, (4, 3) taken: (3, 1) replaced", GridWith({3}, true), 3, {true, 3, 1}},
      {"rows 1 to 3 full: (1, 1) replaced", GridWith({1, 2, 3}, true), 1, {true, 1, 1}},
      {"row 4, (4, 3) free", GridWith({}), 4, {true, 4, 3}},
      {"row 4, (4, 3) taken: no button", GridWith({}, true), 4, {false, 0, 0}},
      {"LinePref 0 counts as row 1", GridWith({}), 0, {true, 1, 1}},
      {"LinePref 5 counts as row 1", GridWith({}), 5, {true, 1, 1}},
      {"LinePref -3, row 1 full", GridWith({1}), -3, {true, 2, 4}},
  };
  for (const Case& c : cases) {
    const Found f = Ask(c.grid, c.request);
    EXPECT_EQ(f.placed, c.expected.placed) << c.what;
    if (c.expected.placed) {
      EXPECT_EQ(f.row, c.expected.row) << c.what;
      EXPECT_EQ(f.column, c.expected.column) << c.what;
    }
  }
}

TEST(FindFreeCell, FillingTheGridRowByRowNeverLeavesIt) {
  // Thirteen requests for row 3 fill row 3, then (4, 3), then replace (3, 1) for ever after.
  CommandGrid g = GridWith({});
  // Sixteen rounds give four cells in row 3, one at (4, 3) and eleven replacements of (3, 1).
  for (int n = 1; n <= 16; ++n) {
    Integer r = 0, c = 0;
    ASSERT_TRUE(FindFreeCell(g, 3, r, c));
    // Asserted rather than expected, because the cell is used as an index into Used at the end of
    // the round.
    ASSERT_TRUE(r >= 1 && r <= 4 && c >= 1 && c <= 4) << n;
    const std::pair<Integer, Integer> cell{r, c};
    if (n <= 4) {
      EXPECT_EQ(r, 3) << n;
    } else if (n == 5) {
      EXPECT_EQ(cell, (std::pair<Integer, Integer>{4, 3}));
    } else {
      EXPECT_EQ(cell, (std::pair<Integer, Integer>{3, 1})) << n;
    }
    // From the sixth round on this marks a cell that is already taken, so the grid stops changing
    // and the answer has to repeat.
    g.Used[static_cast<size_t>(r)][static_cast<size_t>(c)] = true;
  }
}
