// Player shots against the ship parts of their cell: the quick miss from one length on the bounds
// of the ship's model (FastPaths.ShipShots) against the literal EllipsoidHit on the shield and then
// the hull. A crowd of ships of two models, some turned, stands in a few cells, with shields up,
// down or nearly gone, and contact records already naming them; shots of every kind fly through
// them from fixed seeds, some far off, some grazing, some straight into a hull, so that quick
// misses, misses between the spheres, shield and hull hits, kills and stopped shots all come in
// one cell's walk. Each frame is run both ways from the same state and compared.
#include <cstring>
#include <random>
#include <string>

#include "core/fast_paths.h"
#include "tests/effects/effects_test_support.h"
#include "tests/support/battle_digest.h"

namespace {

bool SameCandidates(const List<EnemyShip>& a, const List<EnemyShip>& b) {
  if (a.Upper() != b.Upper()) return false;
  for (Long s = 1; s <= a.Upper(); ++s) {
    const List<TargetCandidate>& x = a[s].Candidates;
    const List<TargetCandidate>& y = b[s].Candidates;
    if (x.Upper() != y.Upper()) return false;
    for (Long k = 1; k <= x.Upper(); ++k)
      if (x[k].Kind != y[k].Kind || x[k].Index != y[k].Index ||
          std::memcmp(&x[k].Distance, &y[k].Distance, sizeof x[k].Distance) != 0)
        return false;
  }
  return true;
}

int CountAlive(bool alive) {
  int n = 0;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) n += IsTrue(EnemyShips[s].Info.Alive) == alive ? 1 : 0;
  return n;
}

class ShipShotsOracle : public EffectsOracleTest {
 protected:
  // Ships in cells (1, 1) and (2, 1), and shots of the station's side among them.
  void Build(unsigned seed) {
    std::mt19937 random(seed);
    const Integer bigRow = AddShapeRow(D3DVECTOR{2, 1.5f, 3}, D3DVECTOR{1.2f, 0.8f, 2});
    for (int n = 0; n < 24; ++n) {
      // Near the cell centres, so that the four parts mostly share a cell; some nearer an edge.
      const Single x = (n % 2 == 0 ? 5.0f : 10.0f) + Uniform(random, -1.8, 1.8);
      const Single z = 5.0f + Uniform(random, -1.8, 1.8);
      const Single shield = n % 5 == 0 ? 0.0f : n % 5 == 1 ? 0.5f : 30.0f;
      const Integer ship = AddShip(n % 3 == 0 ? bigRow : shipRow, D3DVECTOR{x, Uniform(random, -1, 1), z}, shield,
                                   n % 4 == 0 ? 3.0f : 80.0f);
      EnemyShips[ship].Armour = 0;
      if (n % 7 == 3) PlaceShip(ship, EnemyShips[ship].Position, D3DVECTOR{20, 75, -10});
    }
    const Integer types[] = {WeaponMissile, WeaponEnergyBolt, WeaponSingularity, WeaponTorpedo, WeaponDrone};
    for (int n = 0; n < 60; ++n) {
      const Integer type = types[n % 5];
      Weapon w = PlainWeapon(type, n % 2 == 0 ? 2.0f : 40.0f, 1000, Uniform(random, 0.0005, 0.05));
      w.Penetration = n % 3 == 0 ? 1.0f : 0.0f;
      // Most shots start by a ship, aimed near it; a few pass high above the crowd.
      const EnemyShip& near = EnemyShips[static_cast<Integer>(1 + n % EnemyShips.Upper())];
      const D3DVECTOR at{near.Position.x + Uniform(random, -2.5, 2.5),
                         n % 9 == 0 ? 30.0f : near.Position.y + Uniform(random, -1.5, 1.5),
                         near.Position.z + Uniform(random, -2.5, 2.5)};
      D3DVECTOR dir{Uniform(random, -1, 1), Uniform(random, -0.2, 0.2), Uniform(random, -1, 1)};
      Single length;
      dir = VecNormalize(dir, length);
      const Integer i = Fire(1, at, dir, w);
      if (i == 0) continue;
      ActiveEffects[i].Position = at;
      if (n % 6 == 1) {
        // A contact record naming the ship it starts by: its shield (or hull) already passed.
        const Integer ship = static_cast<Integer>(1 + n % EnemyShips.Upper());
        ActiveEffects[i].LastHitKind = ObjectShip;
        ActiveEffects[i].LastHitIndex = ship;
        ActiveEffects[i].ShieldPassed = kTrue;
        ActiveEffects[i].HullPassed = n % 12 == 1 ? kTrue : kFalse;
      }
    }
  }
};

TEST_F(ShipShotsOracle, TheQuickMissesLeaveTheBattleOfTheLiteralTests) {
  long long crowdedParts = 0;
  int hurtShips = 0, lostShips = 0;
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Build(seed);
    // The crowd fills the shots' cells.
    for (Long c = 1; c <= 2; ++c) crowdedParts += GridCellAt(D3DVECTOR{Single(c), 0, 1}).ShipParts.Upper();
    for (int frame = 1; frame <= 12; ++frame) {
      const BattleCopy start = CopyBattle();
      FastPaths.ShipShots = false;
      UpdateEffects();
      const BattleCopy literal = CopyBattle();
      const BattleDigest literalDigest = DigestBattle();
      const auto literalValues = DigestValues();
      RestoreBattle(start);
      FastPaths.ShipShots = true;
      UpdateEffects();
      EXPECT_TRUE(SameCandidates(EnemyShips, literal.ships)) << "frame " << frame << ": the ships' candidates";
      const BattleDigest fastDigest = DigestBattle();
      if (fastDigest != literalDigest) {
        for (const std::string& line : FirstDifferences(DigestValues(), literalValues, 5)) ADD_FAILURE() << line;
        FAIL() << "frame " << frame << ": the battles differ";
      }
    }
    // Hits came among the misses: shields and hulls were hurt, and some ships were lost.
    int hurt = 0;
    for (Long s = 1; s <= EnemyShips.Upper(); ++s)
      hurt += EnemyShips[s].Shield < EnemyShips[s].ShieldMax || EnemyShips[s].Hull < EnemyShips[s].HullMax ? 1 : 0;
    hurtShips += hurt;
    lostShips += 24 - static_cast<int>(EnemyShips.Upper()) + CountAlive(false);
    ResetAllState();
    SetUp();
  }
  EXPECT_GT(crowdedParts, 6 * 20) << "ship parts in the shots' cells";
  EXPECT_GT(hurtShips, 10);
  EXPECT_GT(lostShips, 0);
}

}  // namespace
