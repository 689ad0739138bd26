// Threat registration's fast path against its literal algorithm. The literal registration appends
// an entry to the ship's Candidates at every shield and hull step of every part of the ship in the
// projectile's cell; the fast one drops the repeats. Each ship's list must equal the literal list
// with its later duplicates dropped (same kind, index and distance), and every defensive turret
// must choose the same threat from it.
//
// Two tables: scripted registrations, kills, clears and renumbering removals between the calls of
// one projectile update (a removal cannot happen there in the game, but the dedupe must not lean
// on that), keeping to the game's order otherwise: one projectile update gives a ship one distance,
// and the enemies update empties the living ships' lists before the next frame's; and real effects
// updates over crowds where ships sit on cell centres (all four parts
// in one cell), shields are pierced or not, and hulls give way in the middle of an update.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/fast_paths.h"
#include "tests/scale/scale_test_support.h"
#include "tests/support/battle_digest.h"

namespace {

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SameEntry(const TargetCandidate& a, const TargetCandidate& b) {
  return a.Kind == b.Kind && a.Index == b.Index && SameBits(a.Distance, b.Distance) && SameBits(a.Score, b.Score) &&
         std::memcmp(&a.Point, &b.Point, sizeof a.Point) == 0;
}

// The literal list with its later duplicates dropped.
std::vector<TargetCandidate> FirstOfEach(const List<TargetCandidate>& list) {
  std::vector<TargetCandidate> kept;
  for (Long k = 1; k <= list.Upper(); ++k) {
    bool seen = false;
    for (const TargetCandidate& t : kept) seen = seen || SameEntry(t, list[k]);
    if (!seen) kept.push_back(list[k]);
  }
  return kept;
}

std::vector<TargetCandidate> Entries(const List<TargetCandidate>& list) {
  std::vector<TargetCandidate> all;
  for (Long k = 1; k <= list.Upper(); ++k) all.push_back(list[k]);
  return all;
}

std::string Describe(const std::vector<TargetCandidate>& list) {
  std::string text;
  for (const TargetCandidate& t : list) text += " (" + std::to_string(t.Index) + ", " + std::to_string(t.Distance) + ")";
  return text.empty() ? " none" : text;
}

TargetCandidate Defence(Integer ship) {
  const ShipWeapon& w = EnemyShips[ship].Weapons[1];
  return SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
}

// Every ship's list on the fast path against the literal one, and the turrets' choices.
void ExpectFastMatchesLiteral(const BattleCopy& literal, const std::string& where) {
  std::vector<std::vector<TargetCandidate>> fastLists;
  std::vector<TargetCandidate> fastChoices;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    fastLists.push_back(Entries(EnemyShips[s].Candidates));
    fastChoices.push_back(Defence(static_cast<Integer>(s)));
  }
  const BattleCopy fast = CopyBattle();
  RestoreBattle(literal);
  ASSERT_EQ(static_cast<size_t>(EnemyShips.Upper()), fastLists.size()) << where;
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const std::vector<TargetCandidate> expected = FirstOfEach(EnemyShips[s].Candidates);
    const std::vector<TargetCandidate>& got = fastLists[static_cast<size_t>(s - 1)];
    bool same = expected.size() == got.size();
    for (size_t k = 0; same && k < got.size(); ++k) same = SameEntry(expected[k], got[k]);
    EXPECT_TRUE(same) << where << ", ship " << s << ": literal without repeats" << Describe(expected) << ", fast"
                      << Describe(got);
    EXPECT_TRUE(SameEntry(Defence(static_cast<Integer>(s)), fastChoices[static_cast<size_t>(s - 1)]))
        << where << ", ship " << s << ": the defensive turret chose differently";
  }
  RestoreBattle(fast);
}

// ---- Scripted registrations -------------------------------------------------------------------

struct Op {
  enum Kind { Register, Kill, Remove, Clear } kind;
  Integer a = 0;       // Register: effect; the others: ship
  Integer ship = 0;    // Register only
  Single distance = 0; // Register only
};

Op Reg(Integer effect, Integer ship, Single distance) { return Op{Op::Register, effect, ship, distance}; }
Op Kill(Integer ship) { return Op{Op::Kill, ship}; }
Op Remove(Integer ship) { return Op{Op::Remove, ship}; }
Op Clear(Integer ship) { return Op{Op::Clear, ship}; }

// Inside an effects update, as the registration is in the game.
void RunScript(const std::vector<Op>& ops) {
  OpenBattleIndexes();
  for (const Op& op : ops) {
    switch (op.kind) {
      case Op::Register: RegisterShipThreat(op.a, op.ship, op.distance); break;
      case Op::Kill: DestroyEnemy(op.a, kTrue); break;
      case Op::Remove: RemoveEnemy(op.a); break;
      case Op::Clear: EnemyShips[op.a].Candidates.Clear(); break;
    }
  }
  CloseBattleIndexes();
}

TEST(ThreatOracle, ScriptedRegistrationsKeepTheLiteralListsFirstEntries) {
  // Effects 1-3: missile, torpedo, drone (threats) of damage 5, 5, 8; effect 4 an energy bolt.
  struct Case {
    const char* name;
    std::vector<Op> ops;
  };
  const Case cases[] = {
      {"shield and hull steps of four parts in one cell",
       {Reg(1, 1, 2.5f), Reg(1, 1, 2.5f), Reg(1, 1, 2.5f), Reg(1, 1, 2.5f), Reg(1, 1, 2.5f), Reg(1, 1, 2.5f),
        Reg(1, 1, 2.5f), Reg(1, 1, 2.5f)}},
      {"one projectile over several ships, each several times",
       {Reg(1, 1, 2), Reg(1, 1, 2), Reg(1, 2, 3), Reg(1, 2, 3), Reg(1, 3, 1), Reg(1, 2, 3), Reg(1, 3, 1)}},
      {"several projectiles in a frame, each several times per ship",
       {Reg(1, 1, 2), Reg(1, 1, 2), Reg(2, 1, 4), Reg(2, 1, 4), Reg(2, 2, 1), Reg(3, 1, 4), Reg(3, 1, 4),
        Reg(3, 2, 0.5f), Reg(4, 1, 0.1f), Reg(4, 1, 0.1f)}},
      {"equal damage: the nearer threat wins, not the later repeat",
       {Reg(2, 1, 6), Reg(2, 1, 6), Reg(1, 1, 2), Reg(1, 1, 2)}},
      {"frames apart: the enemies update clears the lists in between",
       {Reg(1, 1, 2), Reg(1, 1, 2), Clear(1), Reg(1, 1, 2), Reg(1, 1, 2), Reg(2, 1, 3), Clear(1), Reg(2, 1, 3)}},
      {"a ship killed between two steps of the projectile's update",
       {Reg(1, 2, 2), Kill(2), Reg(1, 2, 2), Reg(1, 2, 2), Reg(1, 3, 5)}},
      {"a removal moves the last ship into a ship that had taken the entry",
       {Reg(1, 1, 2), Reg(1, 1, 2), Kill(1), Remove(1), Reg(1, 1, 2), Reg(1, 1, 2), Reg(1, 2, 3)}},
      {"a removal moves a ship that had taken the entry to a lower index",
       {Reg(1, 4, 2), Reg(1, 1, 7), Kill(2), Remove(2), Reg(1, 2, 2), Reg(1, 2, 2), Reg(1, 1, 7)}},
      {"removals within one update, repeats on both sides of them",
       {Reg(2, 3, 1), Reg(2, 4, 1.5f), Kill(1), Remove(1), Reg(2, 1, 1.5f), Reg(2, 3, 1), Kill(2), Remove(2),
        Reg(2, 2, 1), Reg(2, 1, 1.5f)}},
      {"the same projectile at another distance is another entry",
       {Reg(1, 1, 2), Reg(1, 1, 2.0001f), Reg(1, 1, 2.0001f)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEmptyBattle();
    const Integer row = ShipModelRow();
    for (int s = 0; s < 4; ++s) AddDefender(D3DVECTOR{static_cast<Single>(20 * s), 0, 0}, row, 10, 5);
    const Integer types[] = {WeaponMissile, WeaponTorpedo, WeaponDrone, WeaponEnergyBolt};
    const Single damages[] = {5, 5, 8, 3};
    for (int k = 0; k < 4; ++k) AddPlayerShot(D3DVECTOR{1, 0, 2}, types[k], damages[k], 0);
    const BattleCopy start = CopyBattle();
    FastPaths.Threats = false;
    RunScript(c.ops);
    const BattleCopy literal = CopyBattle();
    RestoreBattle(start);
    FastPaths.Threats = true;
    RunScript(c.ops);
    ExpectFastMatchesLiteral(literal, c.name);
    const BattleDigest fast = DigestBattle();
    RestoreBattle(literal);
    EXPECT_EQ(fast, DigestBattle()) << "the rest of the battle";
    ResetAllState();
  }
}

// ---- Real effects updates ---------------------------------------------------------------------

// A crowd of ships, some on cell centres (all four grid parts in one cell), and player shots among
// them: missiles, torpedoes, drones and energy bolts, some piercing the shields, some blasts.
void BuildCrowd(uint64_t seed, int ships, int shots) {
  StartEmptyBattle();
  Random random(seed);
  const Integer row = ShipModelRow();
  std::vector<D3DVECTOR> places;
  for (int k = 0; k < ships; ++k) {
    D3DVECTOR at{Coord(random, 12), Coord(random, 1), Coord(random, 12)};
    if (Pick(random, 0, 2) == 0) at = D3DVECTOR{5.0f * Pick(random, -2, 2), 0, 5.0f * Pick(random, -2, 2)};
    const Single shield = Pick(random, 0, 3) == 0 ? 0.0f : static_cast<Single>(Pick(random, 1, 20));
    AddDefender(at, row, static_cast<Single>(Pick(random, 1, 30)), shield);
    places.push_back(at);
  }
  const Integer types[] = {WeaponMissile, WeaponTorpedo, WeaponDrone, WeaponEnergyBolt};
  for (int k = 0; k < shots; ++k) {
    const D3DVECTOR near = places[static_cast<size_t>(Pick(random, 0, ships - 1))];
    const D3DVECTOR at = VecAdd(near, D3DVECTOR{Coord(random, 1.2f), Coord(random, 0.4f), Coord(random, 1.2f)});
    const Integer type = types[Pick(random, 0, 3)];
    const Integer i = AddPlayerShot(at, type, static_cast<Single>(Pick(random, 1, 4) * 4),
                                    Pick(random, 0, 1) ? 1.0f : 0.0f);
    if (Pick(random, 0, 5) == 0) ActiveEffects[i].Weapon.Radius = 1.5f;
    ActiveEffects[i].Speed = static_cast<Single>(Pick(random, 0, 3)) * 0.01f;
  }
}

// The enemies update's part in the lists: each living ship's list is read by its turrets, then
// emptied.
void ClearLivingLists() {
  for (Long s = 1; s <= EnemyShips.Upper(); ++s)
    if (IsTrue(EnemyShips[s].Info.Alive)) EnemyShips[s].Candidates.Clear();
}

TEST(ThreatOracle, EffectsUpdatesOverCrowdsGiveTheLiteralListsFirstEntries) {
  struct Size { int ships, shots; };
  long long literalEntries = 0, fastEntries = 0;
  for (const Size size : {Size{6, 20}, Size{30, 150}, Size{80, 600}}) {
    for (uint64_t seed : {3u, 17u, 99u}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(size.ships) + " ships");
      BuildCrowd(seed, size.ships, size.shots);
      for (int frame = 1; frame <= 4; ++frame) {
        const BattleCopy start = CopyBattle();
        FastPaths.Threats = false;
        WorkCounts = BattleWork{};
        UpdateEffects();
        literalEntries += WorkCounts.ThreatEntries;
        const BattleCopy literal = CopyBattle();
        RestoreBattle(start);
        FastPaths.Threats = true;
        WorkCounts = BattleWork{};
        UpdateEffects();
        fastEntries += WorkCounts.ThreatEntries;
        ExpectFastMatchesLiteral(literal, "frame " + std::to_string(frame));
        const BattleDigest fast = DigestBattle();
        RestoreBattle(literal);
        ASSERT_EQ(fast, DigestBattle()) << "frame " << frame << ": the rest of the battle";
        ClearLivingLists();
      }
      ResetAllState();
    }
  }
  EXPECT_GT(fastEntries, 0) << "threats were registered";
  EXPECT_LT(fastEntries, literalEntries) << "the literal lists held repeats";
}

}  // namespace
