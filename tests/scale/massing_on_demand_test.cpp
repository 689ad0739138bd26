// The massing count on demand against the literal count: one seeded late-wave battle played twice,
// once counting every pair at the end of each enemies update and once leaving each ship's count
// owed until it is read. The station's slots and ordnance prefer massed ships, so its targeting
// reads the counts the frame after they were taken. Between frames the test kills ships, removes
// dead ones (the last ship moves into the hole), spawns new ones, reads random ships' counts at
// random radii, settles every owed count now and then, and saves and loads the battle once.
// Every value read, and the digest of the battle after every frame, must agree bit for bit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/fast_paths.h"
#include "core/gamedata.h"
#include "core/snapshots.h"
#include "enemies/enemies.h"
#include "station/station.h"
#include "tests/support/battle_digest.h"
#include "tests/support/late_wave_battle.h"

namespace {

constexpr int kFrames = 160;
constexpr int kSaveFrame = 90;

struct Played {
  std::vector<Integer> reads;  // every count read, in order
  std::vector<BattleDigest> digests;
  long long owedReads = 0;    // reads that found a count still owed (on demand only)
};

void PreferMassedShips() {
  for (Long hp = 1; hp <= Station.Hardpoints.Upper(); ++hp) Station.Hardpoints[hp].Prefs.PreferMassed = kTrue;
  for (Long o = 1; o <= Station.OrdnanceStates.Upper(); ++o) Station.OrdnanceStates[o].Prefs.PreferMassed = kTrue;
}

// What happens between a count and the next frame's reads, drawn from the test's own generator:
// the same in both runs as long as the two battles agree.
void Meddle(std::mt19937_64& random, Played& run) {
  auto pick = [&](Long upper) { return static_cast<Integer>(1 + random() % static_cast<uint64_t>(upper)); };
  auto readSome = [&](int n) {
    for (int k = 0; k < n && EnemyShips.Upper() > 0; ++k) {
      const EnemyShip& s = EnemyShips[pick(EnemyShips.Upper())];
      if (s.MassOwed != 0) ++run.owedReads;
      run.reads.push_back(ShipNearCount(s, static_cast<Integer>(1 + random() % 10)));
    }
  };
  readSome(6);
  for (int k = static_cast<int>(random() % 3); k > 0 && EnemyShips.Upper() > 0; --k)
    DestroyEnemy(pick(EnemyShips.Upper()), random() % 2 == 0 ? kTrue : kFalse);
  readSome(6);
  // A dead ship removed: the last ship, often one still owed its count, moves into its place.
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    if (IsTrue(EnemyShips[i].Info.Alive) || random() % 3 != 0) continue;
    RemoveEnemy(static_cast<Integer>(i));
    if (i <= EnemyShips.Upper())
      run.reads.push_back(ShipNearCount(EnemyShips[i], static_cast<Integer>(1 + random() % 10)));
    break;
  }
  readSome(6);
  if (random() % 2 == 0 && EnemyDesigns.Upper() > 0) {
    const D3DVECTOR at{static_cast<Single>(random() % 60) - 30, 0, static_cast<Single>(random() % 60) - 30};
    SpawnEnemy(at, D3DVECTOR{}, pick(EnemyDesigns.Upper()), 100, 0, ArrivalFormation);
    const EnemyShip& spawned = EnemyShips[EnemyShips.Upper()];
    for (Integer r = 1; r <= 10; ++r) run.reads.push_back(ShipNearCount(spawned, r));
  }
  readSome(6);
  if (random() % 5 == 0) SettleFleetMassing();
  readSome(6);
}

Played Play(bool onDemand) {
  Played run;
  LateWaveOptions options;  // sector 4, Very Hard, wave 100
  options.seed = 515;
  options.waveShips = 120;
  options.draw = false;
  double missionStart = 0;
  std::unique_ptr<LateWaveBattle> battle = StartLateWaveBattle(options, missionStart);
  if (!battle) return run;
  FastPaths = FastPathFlags{};
  FastPaths.Massing = onDemand;
  FastPaths.MassingOnDemand = onDemand;
  PreferMassedShips();
  std::mt19937_64 random(2026);
  for (int frame = 1; frame <= kFrames; ++frame) {
    StepLateWaveBattle(*battle);
    Meddle(random, run);
    if (frame == kSaveFrame) {
      // Saved with counts still owed, loaded back as whole counts.
      EXPECT_TRUE(SaveWaveSnapshot(100));
      EXPECT_TRUE(LoadWaveSnapshot(100));
      PreferMassedShips();
    }
    run.digests.push_back(DigestBattle());
  }
  EndLateWaveBattle(battle);
  return run;
}

TEST(MassingOnDemand, OwedCountsReadAsTheLiteralCountWroteThem) {
  const Played literal = Play(false);
  const Played onDemand = Play(true);
  ASSERT_EQ(literal.digests.size(), static_cast<size_t>(kFrames)) << "the built content loads";
  ASSERT_EQ(onDemand.digests.size(), literal.digests.size());
  for (size_t k = 0; k < literal.digests.size(); ++k)
    ASSERT_EQ(literal.digests[k], onDemand.digests[k]) << "frame " << k + 1;
  EXPECT_EQ(literal.reads, onDemand.reads);
  // The comparison means something: many reads, most of them of counts still owed, some not zero.
  EXPECT_GT(onDemand.reads.size(), 4000u);
  EXPECT_GT(onDemand.owedReads, 2000);
  EXPECT_EQ(literal.owedReads, 0);
  size_t nonZero = 0;
  for (Integer v : literal.reads) nonZero += v != 0;
  EXPECT_GT(nonZero, 200u);
}

}  // namespace
