// Enemy shots in flight: the shots most of a battle's are, flown on a path of their own with x and
// y side by side (FastPaths.ShotFlights), against the literal flight. A turned station stands off
// the origin; enemy missiles, torpedoes, drones and bolts start all round it, some homing on points
// of its hull and flying straight at them, some a little off their aim so that they turn, some on
// a heading of a length just off 1, some homing on a world point or a ship, some not homing, some
// near the end of their range, near a cell's edge or at NaN, some aimed at a player's missile, with
// the shield up and down. Every frame is run both ways from the same state; every shot, the
// threat list and the whole battle must match.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/fast_paths.h"
#include "tests/effects/effects_test_support.h"
#include "tests/support/battle_digest.h"

namespace {

const D3DVECTOR kCentre{3.7f, -1.1f, 12.3f};

// The bits of what a flight writes of every record, and of the incoming threats.
std::vector<uint32_t> FlightBits() {
  std::vector<uint32_t> bits;
  auto add = [&](const void* p, size_t n) {
    std::vector<uint32_t> words((n + 3) / 4, 0);
    std::memcpy(words.data(), p, n);
    bits.insert(bits.end(), words.begin(), words.end());
  };
  for (Long k = 1; k <= ActiveEffects.Upper(); ++k) {
    const EffectRec& e = ActiveEffects[k];
    add(&e.Kind, sizeof e.Kind);
    add(&e.Active, sizeof e.Active);
    add(&e.Position, sizeof e.Position);
    add(&e.Velocity, sizeof e.Velocity);
    add(&e.Direction, sizeof e.Direction);
    add(&e.AngleAxis, sizeof e.AngleAxis);
    add(&e.AimPoint, sizeof e.AimPoint);
    add(&e.UnitHeading, sizeof e.UnitHeading);
    add(&e.Travelled, sizeof e.Travelled);
    add(&e.GridCell, sizeof e.GridCell);
    add(&e.GridSlot, sizeof e.GridSlot);
    add(&e.Weapon.UpdateTimer, sizeof e.Weapon.UpdateTimer);
    add(&e.Weapon.HP, sizeof e.Weapon.HP);
    add(&e.Strength, sizeof e.Strength);
    add(&e.LastHitKind, sizeof e.LastHitKind);
    add(&e.ShieldPassed, sizeof e.ShieldPassed);
    add(&e.HullPassed, sizeof e.HullPassed);
  }
  const List<TargetCandidate>& threats = Station.IncomingThreats;
  for (Long k = 1; k <= threats.Upper(); ++k) {
    add(&threats[k].Index, sizeof threats[k].Index);
    add(&threats[k].Kind, sizeof threats[k].Kind);
    add(&threats[k].Distance, sizeof threats[k].Distance);
  }
  return bits;
}

// What the shots did in a frame, to show that the scene meets every path.
struct FlightCounts {
  int straight = 0;  // homing on the station and kept on their heading
  int turned = 0;    // homing on the station and turned
  int plain = 0;     // enemy shots not homing
  int gone = 0;      // records that ended
};

class ShotFlightsOracle : public EffectsOracleTest {
 protected:
  void Build(unsigned seed, Single shield) {
    std::mt19937 random(seed);
    Station.Position = kCentre;
    Station.World = BuildWorldMatrix(1, 1, 1, 12, -33, 7, kCentre.x, kCentre.y, kCentre.z, 0, 0, 0);
    Single determinant;
    Station.InverseWorld = InvertMatrix(Station.World, determinant);
    Station.Shielding.ShieldTotal = shield;
    Station.Hull = Station.MaxHull = 1e6f;  // hits wear it down, but the station stands
    Station.HullFraction = 1;
    Station.PointDefenceRange = 9;
    const Integer ship = AddShip(shipRow, D3DVECTOR{-20, 2, 30}, 10, 50);
    // A player's missile for some enemy shots to aim at.
    const Integer prey = Fire(1, VecAdd(kCentre, D3DVECTOR{6, 0, 6}), D3DVECTOR{1, 0, 0},
                              PlainWeapon(WeaponMissile, 2, 1000, 0.001f));
    const Integer types[] = {WeaponMissile, WeaponTorpedo, WeaponMissile, WeaponDrone, WeaponEnergyBolt};
    for (int n = 0; n < 400; ++n) {
      const Integer type = types[n % 5];
      const int way = n % 9;  // how the shot flies
      Weapon w = PlainWeapon(type, 3, way == 8 ? 0.5f : 1000.0f, n % 4 == 0 ? 0.05f : 0.004f);
      w.Seek = way < 7 ? 1 : 0;
      w.Arc = 0.3f;
      w.HP = 1;
      const double angle = Uniform(random, 0, 6.283), rise = Uniform(random, -0.4, 0.4);
      const double far = n % 7 == 0 ? Uniform(random, 1, 6) : Uniform(random, 6, 40);
      D3DVECTOR at{static_cast<Single>(kCentre.x + far * std::cos(angle)),
                   static_cast<Single>(kCentre.y + far * rise),
                   static_cast<Single>(kCentre.z + far * std::sin(angle))};
      if (n % 23 == 0) at.x = static_cast<Single>(5 * std::round(at.x / 5) + 2.5f);  // on a cell's edge
      if (n == 101) at.z = std::numeric_limits<Single>::quiet_NaN();
      const D3DVECTOR point{Uniform(random, -2, 2), Uniform(random, -1, 1), Uniform(random, -2, 2)};
      Integer targetKind = ObjectStation, targetIndex = 1;
      if (way == 5) targetKind = 0, targetIndex = 0;  // a world point
      if (way == 6) targetKind = ObjectShip, targetIndex = ship;
      if (n % 31 == 0 && prey != 0) targetKind = ObjectEffect, targetIndex = prey;
      const Integer i = Fire(4, at, D3DVECTOR{0, 0, 1}, w, targetKind, targetIndex);
      if (i == 0) continue;
      EffectRec& e = ActiveEffects[i];
      e.Position = at;
      e.TargetPoint = targetKind == ObjectEffect ? D3DVECTOR{} : point;
      // Straight at the aim point, as a missile that has flown on it; some a little off it, some
      // on a heading just off a unit.
      const D3DVECTOR aim = targetKind == ObjectStation ? VecTransform(point, Station.World) : kCentre;
      Single length;
      D3DVECTOR heading = VecNormalize(VecSubtract(aim, at), length);
      if (way == 3) heading = VecNormalize(VecAdd(heading, D3DVECTOR{0.02f, 0, -0.01f}), length);
      if (way == 4) heading = VecScale(heading, 1.0000002f);
      e.Direction = heading;
      if (way == 2) e.Travelled = static_cast<Single>(1000 - Uniform(random, 0, 0.2));
      if (n % 13 == 0) e.LastHitKind = ObjectStation, e.ShieldPassed = kTrue;
      if (n % 17 == 0) e.LastHitKind = ObjectStation, e.HullPassed = kTrue;
    }
  }

  FlightCounts Count(const BattleCopy& before) const {
    FlightCounts c;
    c.gone = static_cast<int>(before.effects.Upper() - ActiveEffects.Upper());
    for (Long k = 1; k <= ActiveEffects.Upper() && k <= before.effects.Upper(); ++k) {
      const EffectRec& e = ActiveEffects[k];
      const EffectRec& was = before.effects[k];
      if (e.Kind != EffectProjectile || e.OwnerKind != ObjectShip || was.Kind != EffectProjectile) continue;
      if (!e.Weapon.Seek) {
        ++c.plain;
      } else if (e.TargetKind == ObjectStation && e.Weapon.Type != WeaponDrone) {
        const bool kept = std::memcmp(&e.Direction, &was.Direction, sizeof e.Direction) == 0;
        (kept ? c.straight : c.turned) += 1;
      }
    }
    return c;
  }
};

TEST_F(ShotFlightsOracle, TheShotsFlightsLeaveTheBattleOfTheLiteralFlight) {
  FlightCounts total;
  for (unsigned seed : {3u, 11u}) {
    for (Single shield : {40.0f, 0.0f}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", shield " << shield);
      Build(seed, shield);
      ASSERT_GT(ActiveEffects.Upper(), 300) << "the shots were spawned";
      FastPathFlags flightsOff;
      flightsOff.ShotFlights = false;
      for (int frame = 1; frame <= 12; ++frame) {
        const BattleCopy start = CopyBattle();
        FastPaths = flightsOff;
        UpdateEffects();
        const std::vector<uint32_t> literalBits = FlightBits();
        const BattleDigest literalDigest = DigestBattle();
        RestoreBattle(start);
        FastPaths = LiteralPaths();
        UpdateEffects();
        const BattleDigest allLiteral = DigestBattle();
        RestoreBattle(start);
        FastPaths = FastPathFlags{};
        UpdateEffects();
        ASSERT_EQ(FlightBits(), literalBits) << "frame " << frame;
        ASSERT_EQ(DigestBattle(), literalDigest) << "frame " << frame;
        ASSERT_EQ(DigestBattle(), allLiteral) << "frame " << frame;
        const FlightCounts c = Count(start);
        total.straight += c.straight;
        total.turned += c.turned;
        total.plain += c.plain;
        total.gone += c.gone;
      }
      ResetAllState();
      SetUp();
    }
  }
  // The scene met every path: shots kept on their heading, turns, plain shots and ends.
  EXPECT_GT(total.straight, 1000);
  EXPECT_GT(total.turned, 50);
  EXPECT_GT(total.plain, 200);
  EXPECT_GT(total.gone, 20);
}

// A run of frames on the fast flights against the same run on the literal flight, each from the
// same start, with the station turned between some of the frames: the homing shots' aim points
// follow its frame.
TEST_F(ShotFlightsOracle, ARunOfFramesFliesTheLiteralFlightsAsTheStationTurns) {
  struct Frames {
    std::vector<std::vector<uint32_t>> bits;
    std::vector<BattleDigest> digests;
  };
  const auto run = [](const FastPathFlags& flags) {
    Frames frames;
    FastPaths = flags;
    for (int frame = 1; frame <= 16; ++frame) {
      if (frame == 6 || frame == 11) {
        Station.World = BuildWorldMatrix(1, 1, 1, 12, static_cast<Single>(-33 + 4 * frame), 7, kCentre.x, kCentre.y,
                                         kCentre.z, 0, 0, 0);
        Single determinant;
        Station.InverseWorld = InvertMatrix(Station.World, determinant);
      }
      UpdateEffects();
      frames.bits.push_back(FlightBits());
      frames.digests.push_back(DigestBattle());
    }
    return frames;
  };
  for (unsigned seed : {5u, 19u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Build(seed, 40.0f);
    ASSERT_GT(ActiveEffects.Upper(), 300) << "the shots were spawned";
    const BattleCopy start = CopyBattle();
    FastPathFlags flightsOff;
    flightsOff.ShotFlights = false;
    const Frames literal = run(flightsOff);
    RestoreBattle(start);
    const Frames fast = run(FastPathFlags{});
    for (size_t k = 0; k < literal.bits.size(); ++k) {
      ASSERT_EQ(fast.bits[k], literal.bits[k]) << "frame " << k + 1;
      ASSERT_EQ(fast.digests[k], literal.digests[k]) << "frame " << k + 1;
    }
    ResetAllState();
    SetUp();
  }
}

// An animation of the graphic that its age rule ends in the next walk.
EffectRec EndingAnimation(Integer gfx) {
  EffectRec a;
  a.Kind = EffectAnimation;
  a.Active = kTrue;
  a.Age = 0.999f;
  a.AgeRate = 0.01f;
  a.Gfx = gfx;
  return a;
}

// The walk asks ahead for the memory of the records the walk before it updated in full or ended,
// by their index then, whatever list that walk saw. A frame must not depend on it: the same
// battle is run for a few frames after a walk of an empty list, after a walk of a longer list of
// animations that all end, and after a walk of its own first frame, and must come out the same.
TEST_F(ShotFlightsOracle, AWalkUpdatesTheSameWhateverListTheWalkBeforeItSaw) {
  Build(7, 40.0f);
  // Animations among the shots that end this frame, for the next frame to remove.
  for (int n = 0; n < 60; ++n) ActiveEffects.Append(EndingAnimation(9));
  ASSERT_GT(ActiveEffects.Upper(), 300) << "the shots were spawned";
  const BattleCopy start = CopyBattle();
  const auto walkEmpty = [] { ActiveEffects.Clear(); };
  const auto walkEndingAnimations = [] {
    ActiveEffects.Clear();
    for (int n = 0; n < 3000; ++n) ActiveEffects.Append(EndingAnimation(0));
  };
  const auto walkItself = [] {};
  struct Frames {
    std::vector<std::vector<uint32_t>> bits;
    std::vector<BattleDigest> digests;
  };
  std::vector<Frames> runs;
  for (const auto& before : {std::function<void()>(walkEmpty), std::function<void()>(walkEndingAnimations),
                             std::function<void()>(walkItself)}) {
    RestoreBattle(start);
    before();
    UpdateEffects();
    RestoreBattle(start);
    Frames frames;
    for (int frame = 1; frame <= 4; ++frame) {
      UpdateEffects();
      frames.bits.push_back(FlightBits());
      frames.digests.push_back(DigestBattle());
    }
    runs.push_back(frames);
  }
  for (size_t r = 1; r < runs.size(); ++r) {
    for (size_t k = 0; k < runs[0].bits.size(); ++k) {
      ASSERT_EQ(runs[r].bits[k], runs[0].bits[k]) << "run " << r << ", frame " << k + 1;
      ASSERT_EQ(runs[r].digests[k], runs[0].digests[k]) << "run " << r << ", frame " << k + 1;
    }
  }
}

}  // namespace
