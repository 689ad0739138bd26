// fast::RoundToInteger is RoundInt without the library call: the same Integer for every double,
// ties, the clamps' edges, NaN and the infinities included.
#include <cmath>
#include <limits>

#include "engine/math_inline.h"
#include "tests/engine_math/math_test_support.h"

TEST(InlineRounding, RoundToIntegerIsRoundIntAtTheEdges) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  const double cases[] = {0.0,       -0.0,       0.5,         -0.5,        1.5,          -1.5,        2.5,
                          -2.5,      0.49999999, -0.49999999, 0.50000001,  10.5,         -10.5,       9.5,
                          -9.5,      32766.5,    32767.5,     32767.0,     32766.9,      32768.0,     -32767.5,
                          -32768.5,  -32768.0,   -32767.49,   -32769.0,    1073741823.5, 1073741824.0, -1073741824.0,
                          -1.0e9,    1.0e9,      3.0e9,       -3.0e9,      1.0e300,      -1.0e300,    inf,
                          -inf,      nan,        -nan,        4.9e-324,    -4.9e-324,    0x1p52 + 1,  -0x1p52 - 1};
  for (const double x : cases) EXPECT_EQ(fast::RoundToInteger(x), RoundInt(x)) << x;
}

TEST(InlineRounding, RoundToIntegerIsRoundIntForSinglesAndHalves) {
  RandomEntries random(27);
  for (int i = 0; i < 200000; ++i) {
    const double single = random.Ordinary(17);  // Singles of both signs, out past the clamps
    const double half = std::floor(random.Ordinary(17)) + 0.5;
    EXPECT_EQ(fast::RoundToInteger(single), RoundInt(single)) << single;
    EXPECT_EQ(fast::RoundToInteger(half), RoundInt(half)) << half;
  }
}
