// Every vector the simulation keeps is rounded to Single at each step, and the battle's replays
// rely on those bits. GCC 12's basic-block vectoriser was seen to carry a cross product's doubles
// straight into the normalisation once both were inline, skipping the rounding in between (about
// half of all inputs came out one bit off), so the build turns it off. This test catches the
// fault coming back under any compiler or flag: it matters in the optimised build.
#include "engine/math_inline.h"
#include "tests/engine_math/math_test_support.h"

namespace {

// The two inline steps, in the shape that showed the fault.
__attribute__((noinline)) D3DVECTOR UnitCross(const D3DVECTOR& a, const D3DVECTOR& b, Single& length) {
  return fast::VecNormalize(fast::VecCross(a, b), length);
}

// The same steps with every rounded value passed through memory, where no optimiser can keep
// the double.
D3DVECTOR UnitCrossThroughMemory(const D3DVECTOR& a, const D3DVECTOR& b, Single& length) {
  volatile Single x = static_cast<Single>(double(a.y) * b.z - double(a.z) * b.y);
  volatile Single y = static_cast<Single>(double(a.z) * b.x - double(a.x) * b.z);
  volatile Single z = static_cast<Single>(double(a.x) * b.y - double(a.y) * b.x);
  const double cx = x, cy = y, cz = z;
  volatile Single kept = static_cast<Single>(std::sqrt(cx * cx + cy * cy + cz * cz));
  length = kept;
  if (!(length > 1e-10f)) return D3DVECTOR{};
  const double inverse = 1.0 / length;
  return D3DVECTOR{static_cast<Single>(cx * inverse), static_cast<Single>(cy * inverse),
                   static_cast<Single>(cz * inverse)};
}

}  // namespace

TEST(StoredRounding, InlineStepsRoundEveryStoredComponent) {
  RandomEntries random(11);
  int differing = 0;
  for (int i = 0; i < 200000; ++i) {
    D3DVECTOR a{random.Ordinary(3), random.Ordinary(3), random.Ordinary(3)};
    D3DVECTOR b{random.Ordinary(3), random.Ordinary(3), random.Ordinary(3)};
    Single length = 0, expectedLength = 0;
    D3DVECTOR unit = UnitCross(a, b, length);
    D3DVECTOR expected = UnitCrossThroughMemory(a, b, expectedLength);
    if (!SameBits(unit, expected) || !(length == expectedLength)) ++differing;
  }
  EXPECT_EQ(differing, 0);
}
