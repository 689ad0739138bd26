// The removal fuzzer: random battles of effects, ships and hardpoints that reference each other.
// One copy of the global records runs RemoveEffect, DestroyEnemy and RemoveEnemy on their literal
// algorithms, another the same calls on the fast ones (the side indexes), and the whole state is
// compared after every call. Some stretches run inside an update, where the indexes live on and
// catch up with effects spawned in the meantime, as they do in the game.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/reset.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/battle_digest.h"
#include "tests/scale/scale_test_support.h"

namespace {

// One call of the sequence, chosen from the call's own generator and the state (the same in both
// runs as long as they agree).
std::string Step(Random& random, bool& inUpdate) {
  const int op = Pick(random, 0, 19);
  const Long effects = ActiveEffects.Upper(), ships = EnemyShips.Upper();
  if (op < 11 && effects > 0) {
    const Integer i = static_cast<Integer>(Pick(random, 1, static_cast<int>(effects)));
    RemoveEffect(i);
    return "RemoveEffect(" + std::to_string(i) + ")";
  }
  if (op < 14 && ships > 0) {
    const Integer s = static_cast<Integer>(Pick(random, 1, static_cast<int>(ships)));
    const VBool silent = ToVBool(Pick(random, 0, 1) == 1);
    DestroyEnemy(s, silent);
    return "DestroyEnemy(" + std::to_string(s) + ")";
  }
  if (op < 17 && ships > 0) {
    const Integer s = static_cast<Integer>(Pick(random, 1, static_cast<int>(ships)));
    if (IsTrue(EnemyShips[s].Info.Alive)) return "nothing";
    RemoveEnemy(s);
    return "RemoveEnemy(" + std::to_string(s) + ")";
  }
  if (op == 17) {
    // Shots spawned meanwhile: a ship's at an effect, the station's at a ship, a ship weapon's beam.
    const Integer ship = ships > 0 ? static_cast<Integer>(Pick(random, 1, static_cast<int>(ships))) : 0;
    const Integer effect = effects > 0 ? static_cast<Integer>(Pick(random, 1, static_cast<int>(effects))) : 0;
    Weapon w;
    w.Type = WeaponMissile;
    w.Range = 30;
    w.Speed = 0.01f;
    SpawnProjectile(31, 0, 1, 1, 0.2f, D3DVECTOR{Coord(random, 40), 0, Coord(random, 40)}, ObjectShip, ship,
                    D3DVECTOR{}, ObjectEffect, effect, D3DVECTOR{0, 0, 1}, w, D3DVECTOR{}, 0, 1, false);
    SpawnProjectile(31, 0, 1, 1, 0.2f, D3DVECTOR{Coord(random, 40), 0, Coord(random, 40)}, ObjectStation, 1,
                    D3DVECTOR{}, ObjectShip, ship, D3DVECTOR{0, 0, 1}, w, D3DVECTOR{}, 0, 1, false);
    if (ship > 0) {
      SpawnBeam(52, 0, 1, 1, 0.2f, D3DVECTOR{}, ObjectShipBarrel, ship, 1, D3DVECTOR{}, ObjectEffect, effect, 0, w, 1, 0);
    }
    return "spawns";
  }
  if (op == 18) {
    inUpdate = !inUpdate;
    if (inUpdate) OpenBattleIndexes();
    else CloseBattleIndexes();
    return inUpdate ? "update begins" : "update ends";
  }
  if (op == 19 && !inUpdate && effects > 0) {
    // Between updates the station and the fleet choose new targets, effects among them.
    const Integer effect = static_cast<Integer>(Pick(random, 1, static_cast<int>(effects)));
    List<Hardpoint>& slots = Mission.Station.Hardpoints;
    if (Pick(random, 0, 1) == 0 && slots.Upper() > 0) {
      const Long h = Pick(random, 1, static_cast<int>(slots.Upper()));
      slots[h].Target = Target(ObjectEffect, effect);
      return "hardpoint " + std::to_string(h) + " aims at " + std::to_string(effect);
    }
    if (ships > 0) {
      const Long s = Pick(random, 1, static_cast<int>(ships));
      List<ShipWeapon>& weapons = EnemyShips[s].Weapons;
      if (weapons.Upper() > 0) {
        const Long w = Pick(random, 1, static_cast<int>(weapons.Upper()));
        weapons[w].Target = Pick(random, 0, 2) == 0 ? TargetCandidate{} : Target(ObjectEffect, effect);
        // As a turret's own choice of an effect tells the removals' index.
        if (weapons[w].Target.Kind == ObjectEffect)
          NoteShipWeaponAimsAtEffect(static_cast<Integer>(s), static_cast<Integer>(w));
        return "ship " + std::to_string(s) + " weapon " + std::to_string(w) + " aims at " + std::to_string(effect);
      }
    }
  }
  return "nothing";
}

struct Recorded {
  std::string call;
  BattleDigest digest;
};

// fast: 0 the literal removals, 1 the fast ones with the aim index built in every update, 2 the
// fast ones with its effect entries lasting from update to update, 3 those with the ship weapons'
// entries taken from the list of weapons that chose effects (the game's).
std::vector<Recorded> RunSequence(uint64_t seed, int steps, int fast) {
  FastPaths.Removals = fast > 0;
  FastPaths.LastingAimIndex = fast > 1;
  FastPaths.WeaponAimList = fast > 2;
  Random random(seed * 7919 + 1);
  bool inUpdate = false;
  std::vector<Recorded> out;
  for (int k = 0; k < steps; ++k) {
    Recorded r;
    r.call = Step(random, inUpdate);
    r.digest = DigestBattle();
    out.push_back(r);
  }
  CloseBattleIndexes();
  return out;
}

class RemovalOracle : public ::testing::Test {
 protected:
  void TearDown() override { ResetAllState(); }
};

TEST_F(RemovalOracle, FastRemovalsLeaveTheSameBattleAsTheLiteralOnes) {
  struct Size { int ships, slots, effects, steps; };
  for (const Size size : {Size{3, 2, 12, 60}, Size{12, 6, 80, 200}, Size{40, 28, 600, 400}}) {
    for (uint64_t seed : {1u, 5u, 42u, 777u}) {
      BuildBattle(seed, size.ships, size.slots, size.effects);
      const BattleCopy start = CopyBattle();
      const std::vector<Recorded> literal = RunSequence(seed, size.steps, 0);
      const auto literalEnd = DigestValues();
      for (int fastForm : {1, 2, 3}) {
        RestoreBattle(start);
        const std::vector<Recorded> fast = RunSequence(seed, size.steps, fastForm);
        ASSERT_EQ(literal.size(), fast.size());
        for (size_t k = 0; k < literal.size(); ++k) {
          ASSERT_EQ(literal[k].call, fast[k].call) << "seed " << seed << ", step " << k;
          if (literal[k].digest != fast[k].digest) {
            // Replay both to this step and name the first differing values.
            RestoreBattle(start);
            RunSequence(seed, static_cast<int>(k) + 1, 0);
            const auto a = DigestValues();
            RestoreBattle(start);
            RunSequence(seed, static_cast<int>(k) + 1, fastForm);
            const auto b = DigestValues();
            std::string lines;
            for (const std::string& line : FirstDifferences(a, b, 10)) lines += "\n  " + line;
            FAIL() << "seed " << seed << ", " << size.effects << " effects, fast form " << fastForm << ": after step "
                   << k << " (" << literal[k].call << ") the fast removals differ:" << lines;
          }
        }
        EXPECT_TRUE(FirstDifferences(literalEnd, DigestValues(), 1).empty());
      }
    }
  }
}

}  // namespace
