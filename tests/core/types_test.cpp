/*
 * Checks the number conversions, the List container and the file helpers. The rounding and list
 * tests work on plain values, while the file test writes into a temporary game folder and reads
 * the results back. A list has an element 0 from the start and appends from 1, which is why Upper
 * is 0 for an empty one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/types.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

TEST(Rounding, HalvesGoToTheEvenNeighbourAndSaturate) {
  // Out-of-range input stops at the nearest Long limit, so 1e12 gives INT32_MAX, and NaN gives 0.
  struct Case { double in; Long out; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(RoundLong(c.in), c.out) << c.in;
  EXPECT_EQ(RoundInt(40000.0), INT16_MAX);
  EXPECT_EQ(TruncInt(-2.9), -2);
}

TEST(List, ElementZeroStaysAndRemovalMovesTheLast) {
  List<int> list;
  EXPECT_EQ(list.Upper(), 0);
  for (int v : {10, 20, 30}) list.Append(v);
  // The return value is the old index of the element that filled the gap, or 0 if none moved.
  EXPECT_EQ(list.RemoveSwapLast(1), 3);  // element 3 moved into 1
  EXPECT_EQ(list[1], 30);
  EXPECT_EQ(list.Upper(), 2);
  EXPECT_EQ(list.RemoveSwapLast(2), 0);  // the last one: nothing moved
  EXPECT_EQ(list.RemoveSwapLast(5), 0);
  EXPECT_THROW(list[7], std::out_of_range);
}

// Clear gives element 0 alone, empty, whether the list held more or only a written-over element 0.
TEST(List, ClearLeavesAnEmptyElementZero) {
  List<std::vector<int>> list;
  list.Append({1, 2});
  list.Clear();
  EXPECT_EQ(list.Upper(), 0);
  list[0] = {7, 8, 9};
  list.Clear();
  EXPECT_EQ(list.Upper(), 0);
  EXPECT_TRUE(list[0].empty());
}

TEST(Files, AtomicWriteReplacesAndListingIsSortedAndCaseBlind) {
  TempGameFolder game;
  std::string dev = game.Path("Data/Developer");
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dev, "b.NME"), "two"));
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dev, "a.nme"), "one"));
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dev, "a.nme"), "uno"));
  ASSERT_TRUE(WriteFileAtomically(JoinPath(dev, "c.txt"), "x"));
  // A folder whose name matches the extension must not be listed as a file.
  std::filesystem::create_directory(JoinPath(dev, "d.nme"));
  EXPECT_EQ(ListFiles(dev, ".nme"), (std::vector<std::string>{"a.nme", "b.NME"}));
  EXPECT_EQ(ReadTextFile(JoinPath(dev, "a.nme")), "uno");
  EXPECT_EQ(ResolveFileName(dev, "B.nme"), "b.NME");
  EXPECT_EQ(ResolveFileName(dev, "missing.nme"), "missing.nme");
}
