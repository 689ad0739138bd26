// A projectile's grid cell in flight: a shot well inside its cell keeps it without SnapToGrid
// (FastPaths.ProjectileCells) against the cell worked out every frame. Shots of both sides start
// on a scan of neighbouring Singles across cell edges near and far from the origin, well inside
// cells, beyond a thousand cells, and at NaN and infinite points, and fly in several directions
// and speeds across the edges for some frames; every shot's cell, slot and the battle must match.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "core/fast_paths.h"
#include "tests/effects/effects_test_support.h"
#include "tests/support/battle_digest.h"

namespace {

// Starting points: neighbours of the cell edges 5 k + 2.5 (and their mirrors), cell centres,
// points far out, NaN and infinities.
std::vector<D3DVECTOR> StartPoints() {
  std::vector<D3DVECTOR> points;
  for (double edge : {2.5, -2.5, 7.5, -12.5, 47.5, 4997.5, -5002.5, 5007.5}) {
    Single x = static_cast<Single>(edge);
    for (int k = 0; k < 6; ++k) x = std::nextafter(x, -1e9f);
    for (int k = 0; k < 12; ++k) {
      points.push_back(D3DVECTOR{x, 0.5f, 1.0f});
      points.push_back(D3DVECTOR{-3.0f, 0, x});
      x = std::nextafter(x, 1e9f);
    }
  }
  for (Single at : {0.0f, -0.0f, 0.01f, -2.48f, 2.48f, 5.0f, -5.0f, 2.45f, -17.6f, 4999.0f, 6000.0f, -1e6f})
    points.push_back(D3DVECTOR{at, 0, -at});
  for (int k = -8; k <= 8; ++k)
    points.push_back(D3DVECTOR{static_cast<Single>(5 * k + 1.3), 0, static_cast<Single>(5 * k - 0.7)});
  const Single inf = std::numeric_limits<Single>::infinity();
  const Single nan = std::numeric_limits<Single>::quiet_NaN();
  points.push_back(D3DVECTOR{nan, 0, 0});
  points.push_back(D3DVECTOR{0, 0, nan});
  points.push_back(D3DVECTOR{inf, 0, 0});
  points.push_back(D3DVECTOR{1, 0, -inf});
  return points;
}

struct Cells {
  std::vector<uint32_t> bits;  // every effect's cell and slot
  BattleDigest digest;
};

class ProjectileCellsOracle : public EffectsTest {
 protected:
  void TearDown() override {
    FastPaths = FastPathFlags{};
    EffectsTest::TearDown();
  }

  void Build() {
    const D3DVECTOR directions[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0.6f, 0, 0.8f}, {0, 1, 0}};
    const Single speeds[] = {0.002f, 0.01f, 0.05f, 0.2f};
    int n = 0;
    for (const D3DVECTOR& at : StartPoints()) {
      const Weapon w = PlainWeapon(WeaponEnergyBolt, 1, 1e6f, speeds[n % 4]);
      const Integer i = Fire(n % 2 == 0 ? 4 : 1, at, directions[n % 6], w);
      ++n;
      if (i != 0) ActiveEffects[i].Position = at;
    }
  }

  Cells Record() const {
    Cells out;
    for (Long k = 1; k <= ActiveEffects.Upper(); ++k) {
      const EffectRec& e = ActiveEffects[k];
      uint32_t word[3];
      std::memcpy(word, &e.GridCell, sizeof word);
      out.bits.insert(out.bits.end(), word, word + 3);
      out.bits.push_back(static_cast<uint16_t>(e.GridSlot));
    }
    out.digest = DigestBattle();
    return out;
  }
};

TEST_F(ProjectileCellsOracle, TheKeptCellsLeaveTheCellsOfSnapToGrid) {
  Build();
  ASSERT_GT(ActiveEffects.Upper(), 200) << "the shots were spawned";
  for (int frame = 1; frame <= 8; ++frame) {
    const BattleCopy start = CopyBattle();
    FastPaths = LiteralPaths();
    UpdateEffects();
    const Cells literal = Record();
    RestoreBattle(start);
    FastPaths = FastPathFlags{};
    FastPaths.ProjectileCells = false;
    UpdateEffects();
    const Cells afresh = Record();
    RestoreBattle(start);
    FastPaths = FastPathFlags{};
    UpdateEffects();
    const Cells kept = Record();
    ASSERT_EQ(kept.bits, afresh.bits) << "frame " << frame;
    ASSERT_EQ(kept.bits, literal.bits) << "frame " << frame;
    ASSERT_EQ(kept.digest, afresh.digest) << "frame " << frame;
    ASSERT_EQ(kept.digest, literal.digest) << "frame " << frame;
  }
}

// The start points reach both sides of the test: shots well inside their cell and shots near an
// edge, far out or not finite, which take SnapToGrid.
TEST_F(ProjectileCellsOracle, TheStartPointsMeetBothSidesOfTheTest) {
  int inside = 0, outside = 0;
  for (const D3DVECTOR& at : StartPoints()) {
    const D3DVECTOR cell = SnapToGrid(at);
    const bool well = std::fabs(cell.x) <= 1000 && std::fabs(double(at.x) - 5.0 * cell.x) < 2.49 &&
                      std::fabs(cell.z) <= 1000 && std::fabs(double(at.z) - 5.0 * cell.z) < 2.49;
    (well ? inside : outside) += 1;
  }
  EXPECT_GT(inside, 20);
  EXPECT_GT(outside, 100);
}

}  // namespace
