// A homing shot's turn from the steps kept by turn rate (FastPaths.ShotTurnSteps) against the
// literal TurnTowards by degrees: missiles and launching drones (whose turn rate ramps up every
// frame, so that the kept steps are replaced again and again) of many arcs, heading toward, away
// from, across and exactly opposite their aim points, at several frame lengths; every shot's
// direction and the whole battle compared after each of six updates.
#include <cmath>
#include <cstring>
#include <string>

#include "core/fast_paths.h"
#include "tests/effects/effects_test_support.h"
#include "tests/support/battle_digest.h"

namespace {

bool SameDirections(const List<EffectRec>& a, const List<EffectRec>& b) {
  if (a.Upper() != b.Upper()) return false;
  for (Long k = 1; k <= a.Upper(); ++k) {
    if (std::memcmp(&a[k].Direction, &b[k].Direction, sizeof a[k].Direction) != 0 ||
        std::memcmp(&a[k].Position, &b[k].Position, sizeof a[k].Position) != 0 ||
        std::memcmp(&a[k].AimPoint, &b[k].AimPoint, sizeof a[k].AimPoint) != 0)
      return false;
  }
  return true;
}

class ShotTurnsOracle : public EffectsTest {
 protected:
  void TearDown() override {
    FastPaths = FastPathFlags{};
    EffectsTest::TearDown();
  }

  // Shots 40 units out on a ring round the station, each aimed at a point of the station's frame.
  void Build() {
    const Single arcs[] = {0, 0.01f, 0.3f, 2, 7.5f, 45, 180, 400};
    const D3DVECTOR headings[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-0.6f, 0.8f, 0}};
    int n = 0;
    for (Single arc : arcs)
      for (const D3DVECTOR& heading : headings)
        for (Integer type : {WeaponMissile, WeaponDrone}) {
          Weapon w = PlainWeapon(type, 3, 1000, 0.02f);
          w.Seek = 1;
          w.Arc = arc;
          const D3DVECTOR at{40, static_cast<Single>(n % 5) - 2, static_cast<Single>(n % 7)};
          const Integer i = Fire(4, at, heading, w, ObjectStation, 1);
          ++n;
          ASSERT_GT(i, 0);
          EffectRec& e = ActiveEffects[i];
          e.Direction = heading;  // a drone's spread at launch taken back: the table's heading
          e.TargetPoint = D3DVECTOR{static_cast<Single>(n % 3), 0, static_cast<Single>(-(n % 4))};
          if (type == WeaponDrone) e.Weapon.UpdateTimer = -static_cast<Single>(100 + 37 * n);
        }
  }
};

TEST_F(ShotTurnsOracle, KeptStepsTurnTheShotsAsTheLiteralTurns) {
  for (double ms : {10.0, 1000.0 / 60, 33.0}) {
    SCOPED_TRACE("frame of " + std::to_string(ms) + " ms");
    FrameMs = ms;
    Build();
    for (int frame = 1; frame <= 6; ++frame) {
      const BattleCopy start = CopyBattle();
      FastPaths.ShotTurnSteps = false;
      UpdateEffects();
      const BattleCopy literal = CopyBattle();
      const BattleDigest literalDigest = DigestBattle();
      RestoreBattle(start);
      FastPaths.ShotTurnSteps = true;
      UpdateEffects();
      EXPECT_TRUE(SameDirections(ActiveEffects, literal.effects)) << "frame " << frame;
      ASSERT_EQ(DigestBattle(), literalDigest) << "frame " << frame << ": the battle";
    }
    ResetAllState();
    SetUp();
  }
}

}  // namespace
