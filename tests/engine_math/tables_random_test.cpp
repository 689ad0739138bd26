#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "engine/math_angle_pairs.h"
#include "engine/math_inline.h"
#include "tests/engine_math/math_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

constexpr Single kLargestDraw = 1.0f - 1.0f / 16777216.0f;  // the largest r below 1

}  // namespace

using MathTables = WithTables;

TEST_F(MathTables, TrigTableRows) {
  struct Case {
    Long row;
    Single sin, cos, tan;
    double tolerance;
  } cases[] = {
      {0, 0, 1, 0, 0},
      {900, 1, 0, 10000, 1e-7},
      {2700, -1, 0, -10000, 1e-7},
      {3600, 0, 1, 0, 1e-6},
      {450, 0.70710678f, 0.70710678f, 1, 1e-6},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(TrigTable[c.row].Sin, c.sin, c.tolerance) << c.row;
    EXPECT_NEAR(TrigTable[c.row].Cos, c.cos, c.tolerance) << c.row;
    EXPECT_NEAR(TrigTable[c.row].Tan, c.tan, c.tolerance) << c.row;
  }
  EXPECT_EQ(TrigTable[900].Tan, 10000.0f);
  EXPECT_EQ(TrigTable[2700].Tan, -10000.0f);
  EXPECT_NEAR(TrigTable[225].Tan, std::tan(22.5 * M_PI / 180), 1e-6);  // the view frustum's slope
}

TEST_F(MathTables, AngleTableRows) {
  struct Case {
    Long row;
    Single columns[4];
  } cases[] = {
      {0, {0, 180, 180, 360}},
      {5000, {45, 135, 225, 315}},
      {10000, {90, 90, 270, 270}},
  };
  for (const Case& c : cases)
    for (int q = 1; q <= 4; ++q) EXPECT_NEAR(AngleTable[c.row][q], c.columns[q - 1], 1e-5) << c.row << " " << q;
  // The first quadrant rises steadily from 0 to 90.
  for (Long i = 1; i <= kAngleRows; ++i) ASSERT_GT(AngleTable[i][1], AngleTable[i - 1][1]) << i;
}

// AngleFromXY reads the first quadrant only and works the other columns out; for every row of
// every quadrant, and for random points, wild ones included, it gives the whole table's entry.
TEST_F(MathTables, AngleFromXYGivesTheWholeTablesEntry) {
  auto tableEntry = [](Single x, Single y, bool fullCircle) {
    if (x == 0 && y == 0) return Single(-1);
    const double ax = std::fabs(double(x)), ay = std::fabs(double(y));
    const Long row = ClampTableRow(ay / (ax + ay) * kAngleRows, kAngleRows);
    int column = 1;
    if (fullCircle) {
      if (x < 0 && y >= 0) column = 2;
      else if (x < 0 && y < 0) column = 3;
      else if (x >= 0 && y < 0) column = 4;
    }
    return AngleTable[row][column];
  };
  auto same = [](Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::set<Long> rows;
  for (Long i = 0; i <= kAngleRows; ++i) {
    const Single across = static_cast<Single>(kAngleRows - i), up = static_cast<Single>(i);
    rows.insert(ClampTableRow(double(up) / (double(across) + up) * kAngleRows, kAngleRows));
    for (Single sx : {1.0f, -1.0f, 0.0f * -1.0f})
      for (Single sy : {1.0f, -1.0f})
        for (bool full : {true, false}) {
          const Single x = sx * across, y = sy * up;
          ASSERT_TRUE(same(AngleFromXY(x, y, full), tableEntry(x, y, full))) << x << ", " << y << ", " << full;
        }
  }
  EXPECT_EQ(rows.size(), size_t(kAngleRows + 1)) << "every row is read";
  std::mt19937 draws(77);
  std::uniform_real_distribution<double> unit(-1, 1);
  const Single wild[] = {0, -0.0f, 1e-38f, -1e-45f, 3e38f, INFINITY, -INFINITY, NAN};
  for (int k = 0; k < 20000; ++k) {
    Single x = static_cast<Single>(unit(draws) * std::pow(10.0, 6 * unit(draws)));
    Single y = static_cast<Single>(unit(draws) * std::pow(10.0, 6 * unit(draws)));
    if (k % 10 == 0) x = wild[k / 10 % 8];
    if (k % 15 == 0) y = wild[k / 15 % 8];
    ASSERT_TRUE(same(AngleFromXY(x, y, k % 2 == 0), tableEntry(x, y, k % 2 == 0))) << x << ", " << y;
  }
}

// The angle procedures work TrigTable's sine and cosine and AngleFirstQuadrant out from small
// tables instead of reading them; start-up allows that only when every row comes out the same.
TEST_F(MathTables, TheSmallTablesGiveEveryRowToTheBit) {
  auto same = [](Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  ASSERT_TRUE(TrigRowsSummed);
  ASSERT_TRUE(AngleRowsWorkedOut);
  for (Long i = 0; i <= kTrigRows; ++i) {
    const fast::TrigRow row = fast::SummedTrigRow(i);
    ASSERT_TRUE(same(row.Sin, TrigTable[i].Sin)) << i;
    ASSERT_TRUE(same(row.Cos, TrigTable[i].Cos)) << i;
  }
  for (Long i = 0; i <= kAngleRows; ++i) {
    ASSERT_TRUE(same(fast::WorkedOutFirstQuadrant(i), AngleFirstQuadrant[i])) << i;
    ASSERT_TRUE(same(AngleFirstQuadrant[i], AngleTable[i][1])) << i;
    // Two rows side by side, each row in either lane.
    const Long other = kAngleRows - (i * 7919) % (kAngleRows + 1);
    Single pair[4];
    _mm_storeu_ps(pair, fast::WorkedOutFirstQuadrants(i, other));
    ASSERT_TRUE(same(pair[0], AngleFirstQuadrant[i]) && same(pair[1], AngleFirstQuadrant[other])) << i;
    _mm_storeu_ps(pair, fast::WorkedOutFirstQuadrants(other, i));
    ASSERT_TRUE(same(pair[0], AngleFirstQuadrant[other]) && same(pair[1], AngleFirstQuadrant[i])) << i;
  }
}

// Where start-up found a row worked out otherwise, the procedures read the big tables: a row
// changed in a table shows in their answers then, and not while the small tables serve.
TEST_F(MathTables, WithoutTheSmallTablesTheBigOnesAreRead) {
  TrigTable[300].Sin = 0.25f;    // yaw 30
  TrigTable[0].Cos = 0.5f;       // pitch 0
  AngleFirstQuadrant[5000] = 7;  // (1, 1)
  struct Case {
    bool summed;
    D3DVECTOR direction;
    Single angle;
  } cases[] = {{true, {0.5f, 0, -0.8660254f}, 45}, {false, {0.125f, 0, -0.4330127f}, 7}};
  for (const Case& c : cases) {
    TrigRowsSummed = AngleRowsWorkedOut = c.summed;
    for (const D3DVECTOR& d : {fast::AnglesToDirection(30, 0, 1), fast::AnglesToDirectionPaired(30, 0, 1)}) {
      EXPECT_NEAR(d.x, c.direction.x, 1e-6) << c.summed;
      EXPECT_NEAR(d.z, c.direction.z, 1e-6) << c.summed;
    }
    EXPECT_EQ(fast::AngleFromXY(1, 1, true), c.angle) << c.summed;
    Single yaw, pitch;
    fast::DirectionToAnglesPaired(yaw, pitch, D3DVECTOR{1, 1, -1});  // yaw from (1, 1)
    EXPECT_EQ(yaw, c.angle) << c.summed;
  }
  InitTrigTables();  // the tables and flags as start-up leaves them
}

TEST_F(MathTables, TableRowsAreRoundedAndClamped) {
  struct Case {
    double position;
    Long last, row;
  } cases[] = {{0.5, 3600, 0}, {1.5, 3600, 2}, {3599.5, 3600, 3600}, {1e9, 3600, 3600},
               {-7, 3600, 0}, {NAN, 10000, 0}, {INFINITY, 10000, 10000}, {-INFINITY, 10000, 0}};
  for (const Case& c : cases) EXPECT_EQ(ClampTableRow(c.position, c.last), c.row) << c.position;
}

// The row's rounding without the library call gives RoundLong's row for every position: the
// halves and their neighbours (where rounding half to even decides), the smallest positions, the
// edges of the clamp, positions drawn at every scale, and the largest tables a Long can index.
TEST_F(MathTables, TableRowsRoundAsRoundLongDoes) {
  auto literal = [](double position, Long last) -> Long {
    if (!(position > 0)) return 0;
    if (position >= last) return last;
    return RoundLong(position);
  };
  std::vector<double> positions = {std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::min(),
                                   1e-300, 0.25, 0.49999999999999994, 0.5, 0.5000000000000001, 1};
  for (double whole = 0; whole <= 10001; ++whole)
    for (double part : {0.0, 0.25, 0.5, 0.75})
      for (double at : {whole + part, std::nextafter(whole + part, 0.0), std::nextafter(whole + part, 1e9)})
        positions.push_back(at);
  std::mt19937_64 draws(1234);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int k = 0; k < 20000; ++k) positions.push_back(unit(draws) * std::pow(10.0, 11 * unit(draws) - 1));
  for (double big : {2147483646.5, 2147483645.5, 1073741824.5, 1e9 + 0.5})
    for (double at : {big, std::nextafter(big, 0.0), std::nextafter(big, 1e10)}) positions.push_back(at);
  for (Long last : {Long{kTrigRows}, Long{kAngleRows}, Long{1}, Long{2147483647}})
    for (double position : positions)
      ASSERT_EQ(fast::TableRow(position, last), literal(position, last)) << position << " of " << last;
}

TEST(MathLog, LogToAnyBase) {
  EXPECT_EQ(LogN(0, 10), 0.0f);
  EXPECT_EQ(LogN(-5, 10), 0.0f);
  EXPECT_NEAR(LogN(100, 10), 2.0f, 1e-7);
  EXPECT_NEAR(LogN(8, 2), 3.0f, 1e-7);
}

TEST(MathRandom, RangedDrawsFollowTheirBoundsAndDrawCounts) {
  struct Case {
    Integer lo, hi;
    Single r;
    Integer want;
    int draws;
  } cases[] = {
      {5, 5, 0.7f, 5, 1},    // one value, still one draw
      {7, 3, 0.7f, 7, 0},    // reversed: lo without a draw
      {0, 1, 0.4999999f, 0, 1},
      {0, 1, 0.5f, 1, 1},
      {-3, 3, 0.0f, -3, 1},
      // Formed in Single, 100 x r + 100 rounds up to 200 here: the upper bound + 1.
      {100, 199, kLargestDraw, 199, 1},
      {-32768, 32767, kLargestDraw, 32767, 1},
      {-32768, 32767, 0.0f, -32768, 1},
      {0, 9, 1.5f, 9, 1},    // a scripted value outside [0, 1) is clamped too
      {0, 9, -0.5f, 0, 1},
  };
  for (const Case& c : cases) {
    ScriptedDraws script{c.r};
    EXPECT_EQ(RandomInteger(c.lo, c.hi), c.want) << c.lo << ".." << c.hi << " r " << c.r;
    EXPECT_EQ(script.drawn, c.draws);
  }

  {
    ScriptedDraws script{0.25f};
    EXPECT_EQ(RandomSingle(2, 2), 2.0f);
    EXPECT_EQ(script.drawn, 1);
    EXPECT_EQ(RandomSingle(3, 1), 3.0f);
    EXPECT_EQ(script.drawn, 1);
  }
  {
    ScriptedDraws script{0.25f, 0.0f, kLargestDraw};
    EXPECT_EQ(RandomSingle(-4, 4), -2.0f);
    EXPECT_EQ(RandomSingle(100, 200), 100.0f);
    // 100 + 100 r rounds to 200 as a Single; the range stays half-open.
    Single top = RandomSingle(100, 200);
    EXPECT_LT(top, 200.0f);
    EXPECT_EQ(top, std::nextafter(200.0f, 0.0f));
  }
}

TEST(MathRandom, GeneratorDrawsTwentyFourBitsBelowOne) {
  SeedRandom(12345);
  std::vector<Single> first;
  double sum = 0;
  int ones = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    Single r = Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
    ASSERT_EQ(r * 16777216.0f, std::floor(r * 16777216.0f));  // a whole number of 2^-24 steps
    if (i < 10) first.push_back(r);
    sum += r;
  }
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  for (int i = 0; i < n; ++i) {
    Integer k = RandomInteger(0, 1);
    ASSERT_TRUE(k == 0 || k == 1);
    ones += k;
  }
  EXPECT_NEAR(ones, n / 2, 300);  // equal chance (about four standard deviations)

  // The same seed gives the same draws; a scripted seam takes over and lets go again.
  SeedRandom(12345);
  for (Single r : first) EXPECT_EQ(Rnd(), r);
  SetRandomSeam([] { return 0.125f; });
  EXPECT_EQ(Rnd(), 0.125f);
  EXPECT_EQ(RandomSingle(0, 8), 1.0f);
  SetRandomSeam(nullptr);
  std::set<Single> seen;
  for (int i = 0; i < 100; ++i) seen.insert(Rnd());
  EXPECT_GT(seen.size(), 90u);
}
