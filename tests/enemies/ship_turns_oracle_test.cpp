// The frame rebuild's fast paths (FastPaths.ShipTurns: the angles and turn of an unchanged facing,
// scale and bank reused; FastPaths.ShipInverses: the inverse of a frame that only moved built on
// the turn's; FastPaths.ShipTurnSines: a facing kept under a new scale or bank turned by its kept
// sines, and after a bank alone the frame's third row kept; FastPaths.ShipScaleTurns: a banked and
// yawed scale turned without the products of its zeros) and the steering's
// (FastPaths.ShipTurnSteps: the turns of the rates met kept; FastPaths.ShipSteadyFacing: a facing
// on its heading kept without normalising it again; FastPaths.ShipTurnAngles: a new facing with the
// kept angles keeping their turn and sines; FastPaths.FastSinCos: the angles' sines from a short
// polynomial where its Singles are sure) against the literal forms, over
// fixed seeds: fleets of every arrival and attack pattern flown for hundreds of frames, with banks
// and facings knocked about and frames overwritten from outside now and then, must leave every bit
// of every ship's frames alike.
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "core/fast_paths.h"
#include "fleet_test_support.h"

namespace {

// Every frame of a fast flight equals, word for word, the same flight with one fast path off and
// the literal one.
void ExpectFramesAlike(uint64_t seed, const std::vector<std::vector<uint32_t>>& fast,
                       const std::vector<std::vector<uint32_t>>& other,
                       const std::vector<std::vector<uint32_t>>& literal) {
  ASSERT_EQ(fast.size(), literal.size());
  ASSERT_EQ(fast.size(), other.size());
  for (size_t f = 0; f < fast.size(); ++f) {
    ASSERT_EQ(fast[f], other[f]) << "seed " << seed << " frame " << f + 1;
    ASSERT_EQ(fast[f], literal[f]) << "seed " << seed << " frame " << f + 1;
  }
}

// How Fly flies a fleet: the fast paths it sets, and whether odd turn rates are thrown in.
struct FlightOptions {
  bool turns = true;      // FastPaths.ShipTurns
  bool inverses = true;   // FastPaths.ShipInverses
  bool sines = true;      // FastPaths.ShipTurnSines
  bool steps = true;      // FastPaths.ShipTurnSteps
  bool oddRates = false;  // now and then none, a negative zero, a tiny rate, more than a turn, NaN
};

// What Fly met on its way, counted over every ship and frame.
struct FlightCounts {
  int memos = 0;    // ships holding a kept turn after the last frame
  int resized = 0;  // rebuilds under a changing scale with the facing kept from the last
  int turned = 0;   // ships turned short of their heading
  int still = 0;    // ships whose position and frame stood still through their update
  int banked = 0;   // rebuilds after a bank alone, under the kept facing and scale
  int angled = 0;   // new facings that gave the kept angles
};

class ShipTurnsOracle : public FleetTest {
 protected:
  static constexpr int kFrames = 400;

  // The bits of every ship's position, facing, angles and three frames after each frame.
  std::vector<std::vector<uint32_t>> Fly(uint64_t seed, const FlightOptions& options, FlightCounts* counted = nullptr) {
    FlightCounts ignored;
    FlightCounts& counts = counted != nullptr ? *counted : ignored;
    counts = FlightCounts{};
    SetUp();
    std::mt19937_64 random(seed);
    SpawnPatternFleet(seed, random);
    std::uniform_real_distribution<float> unit(0, 1);
    FastPaths = start;
    FastPaths.ShipTurns = options.turns;
    FastPaths.ShipInverses = options.inverses;
    FastPaths.ShipTurnSines = options.sines;
    FastPaths.ShipTurnSteps = options.steps;
    std::vector<std::vector<uint32_t>> out;
    for (int f = 1; f <= kFrames; ++f) {
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
        EnemyShip& s = EnemyShips[i];
        // Rebuilds under a scale that changes every frame with the facing kept from the last.
        const bool growing = s.AIState == AIStateJumpEmerging || s.AIState == AIStateJumpEmerged ||
                             s.AIState == AIStateWarpFlash;
        if (growing && s.TurnMemoSines && std::memcmp(&s.TurnMemoFacing, &s.Facing, 12) == 0) ++counts.resized;
        // Now and then a bank, a new facing, or frames written by someone else.
        if ((f + i) % 37 == 0) s.Angles.z = (unit(random) - 0.5f) * 80;
        if ((f + i) % 53 == 0) s.Facing = AnglesToDirection(360 * unit(random), 360 * unit(random), 1);
        if ((f + i) % 71 == 0) s.World = ScaleMatrix(unit(random), 1, 1);
        if ((f + i) % 89 == 0) s.InverseWorld = ScaleMatrix(1, unit(random), 1);
        // Now and then an odd turn rate: none, a negative zero, a tiny one, more than a turn, NaN.
        if (options.oddRates && (f + i) % 97 == 0) {
          const Single rates[] = {0, -0.0f, 1e-30f, 1e-7f, 0.0125f, 500, -0.3f, NAN};
          s.RotSpeed = rates[(f / 97 + i) % std::size(rates)];
        }
        const D3DVECTOR facing = s.Facing;
        const D3DVECTOR position = s.Position;
        const D3DMATRIX world = s.World;
        const bool sinesKept = s.TurnMemoSines;
        const D3DVECTOR keptFacing = s.TurnMemoFacing, keptScale = s.TurnMemoScale;
        const Single keptRoll = s.TurnMemoRoll, keptYaw = s.TurnMemoYaw, keptPitch = s.TurnMemoPitch;
        const bool kept = s.TurnMemo;
        UpdateShipAI(static_cast<Integer>(i));
        // Rebuilt after a bank alone: the kept facing and scale, a new roll.
        if (sinesKept && s.TurnMemoSines && std::memcmp(&s.TurnMemoFacing, &keptFacing, 12) == 0 &&
            std::memcmp(&s.TurnMemoScale, &keptScale, 12) == 0 && std::memcmp(&s.TurnMemoRoll, &keptRoll, 4) != 0)
          ++counts.banked;
        // A new facing that gave the kept angles.
        if (kept && s.TurnMemo && std::memcmp(&s.TurnMemoFacing, &keptFacing, 12) != 0 &&
            std::memcmp(&s.TurnMemoYaw, &keptYaw, 4) == 0 && std::memcmp(&s.TurnMemoPitch, &keptPitch, 4) == 0)
          ++counts.angled;
        if (std::memcmp(&s.Position, &position, 12) == 0 && std::memcmp(&s.World, &world, sizeof world) == 0)
          ++counts.still;
        if (std::memcmp(&s.Facing, &facing, 12) != 0 && std::memcmp(&s.Facing, &s.Heading, 12) != 0) ++counts.turned;
      }
      std::vector<uint32_t> bits;
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
        const EnemyShip& s = EnemyShips[i];
        auto add = [&bits](const void* p, size_t size) {
          const size_t at = bits.size();
          bits.resize(at + size / 4);
          std::memcpy(&bits[at], p, size);
        };
        add(&s.Position, sizeof s.Position);
        add(&s.Facing, sizeof s.Facing);
        add(&s.Angles, sizeof s.Angles);
        add(&s.World, sizeof s.World);
        add(&s.Rotation, sizeof s.Rotation);
        add(&s.InverseWorld, sizeof s.InverseWorld);
        bits.push_back(static_cast<uint32_t>(static_cast<uint16_t>(s.AIState)));
      }
      out.push_back(std::move(bits));
    }
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) counts.memos += EnemyShips[i].TurnMemo ? 1 : 0;
    FastPaths = FastPathFlags{};
    return out;
  }

  // The flight fast, flown on every fast path, against the same seed flown with one of them off
  // and on the literal rebuild: every frame alike.
  void ExpectAlikeWithout(uint64_t seed, bool FastPathFlags::*off, const std::vector<std::vector<uint32_t>>& fast) {
    start = FastPathFlags{};
    start.*off = false;
    const std::vector<std::vector<uint32_t>> other = Fly(seed, {});
    start = LiteralPaths();
    const std::vector<std::vector<uint32_t>> literal = Fly(seed, kLiteral);
    start = FastPathFlags{};
    ExpectFramesAlike(seed, fast, other, literal);
  }

  // Fly's options for the literal rebuild and steering.
  static constexpr FlightOptions kLiteral{.turns = false, .inverses = false, .sines = false, .steps = false};

  // The flags Fly starts from before it sets its own four.
  FastPathFlags start;
};

TEST_F(ShipTurnsOracle, TheFastRebuildLeavesEveryFrameAsTheLiteralOne) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    FlightCounts fastCounts, literalCounts;
    const std::vector<std::vector<uint32_t>> fast = Fly(seed, {}, &fastCounts);
    const std::vector<std::vector<uint32_t>> literal = Fly(seed, {.turns = false}, &literalCounts);
    ASSERT_EQ(fast.size(), literal.size());
    for (size_t f = 0; f < fast.size(); ++f) {
      ASSERT_EQ(fast[f].size(), literal[f].size());
      for (size_t k = 0; k < fast[f].size(); ++k)
        ASSERT_EQ(fast[f][k], literal[f][k]) << "seed " << seed << " frame " << f + 1 << " word " << k;
    }
    EXPECT_GT(fastCounts.memos, 0) << "the fast rebuild keeps turns for reuse";
    EXPECT_EQ(literalCounts.memos, 0) << "the literal rebuild keeps none";
  }
}

TEST_F(ShipTurnsOracle, TheReusedInverseLeavesEveryFrameAsTheFullOne) {
  for (uint64_t seed : {21u, 22u}) {
    const std::vector<std::vector<uint32_t>> reused = Fly(seed, {});
    const std::vector<std::vector<uint32_t>> full = Fly(seed, {.inverses = false});
    const std::vector<std::vector<uint32_t>> literal = Fly(seed, {.turns = false, .inverses = false});
    ExpectFramesAlike(seed, reused, full, literal);
  }
}

TEST_F(ShipTurnsOracle, TheKeptSinesLeaveEveryFrameAsBuildWorldMatrix) {
  // Each seed flown with the sines kept, with them worked out afresh, and on the literal rebuild.
  for (uint64_t seed : {31u, 32u, 33u}) {
    FlightCounts counts;
    const std::vector<std::vector<uint32_t>> kept = Fly(seed, {}, &counts);
    const std::vector<std::vector<uint32_t>> afresh = Fly(seed, {.sines = false});
    const std::vector<std::vector<uint32_t>> literal = Fly(seed, {.turns = false, .inverses = false, .sines = false});
    ExpectFramesAlike(seed, kept, afresh, literal);
    EXPECT_GT(counts.resized, 0) << "seed " << seed << ": ships growing or stretched under a kept facing";
    EXPECT_GT(counts.banked, 1000) << "seed " << seed << ": frames rebuilt after a bank alone, on their kept third row";
  }
}

TEST_F(ShipTurnsOracle, TheKeptTurnStepsSteerAsTheDegrees) {
  // Each seed steered with the turns of its rates kept (FastPaths.ShipTurnSteps), with them worked
  // out every frame, and on the literal rebuild; odd turn rates are thrown in.
  for (uint64_t seed : {41u, 42u, 43u}) {
    FlightCounts counts;
    const std::vector<std::vector<uint32_t>> kept = Fly(seed, {.oddRates = true}, &counts);
    const std::vector<std::vector<uint32_t>> afresh = Fly(seed, {.steps = false, .oddRates = true});
    const std::vector<std::vector<uint32_t>> literal =
        Fly(seed, {.turns = false, .inverses = false, .sines = false, .steps = false, .oddRates = true});
    ExpectFramesAlike(seed, kept, afresh, literal);
    EXPECT_GT(counts.turned, 1000) << "seed " << seed << ": ships turned short of their heading";
  }
}

TEST_F(ShipTurnsOracle, TheHeldFramesLeaveEveryFrameAsTheFullInverse) {
  // Each seed flown on every fast path, with the inverses of frames met before reused
  // (FastPaths.ShipHeldFrames) and without, and on the literal rebuild.
  for (uint64_t seed : {51u, 52u, 53u}) {
    FlightCounts counts;
    start = FastPathFlags{};
    const std::vector<std::vector<uint32_t>> held = Fly(seed, {}, &counts);
    EXPECT_GT(counts.still, 200) << "seed " << seed << ": frames that stood still, rebuilt again";
    ExpectAlikeWithout(seed, &FastPathFlags::ShipHeldFrames, held);
  }
}

TEST_F(ShipTurnsOracle, TheScaleTurnedWithoutItsZerosLeavesEveryFrameAsTheFullTurns) {
  // Each seed flown on every fast path, with the banked and yawed scale turned entry by entry
  // (FastPaths.ShipScaleTurns) and by the full turns of its rows, and on the literal rebuild.
  for (uint64_t seed : {61u, 62u, 63u}) {
    FlightCounts counts;
    start = FastPathFlags{};
    const std::vector<std::vector<uint32_t>> entries = Fly(seed, {}, &counts);
    EXPECT_GT(counts.banked, 1000) << "seed " << seed << ": frames rebuilt after a bank alone";
    ExpectAlikeWithout(seed, &FastPathFlags::ShipScaleTurns, entries);
  }
}

TEST_F(ShipTurnsOracle, TheSteadyFacingLeavesEveryFrameAsTheNormalisedOne) {
  // Each seed flown on every fast path, with a facing on its heading kept without normalising it
  // again (FastPaths.ShipSteadyFacing) and normalised every frame, and on the literal rebuild.
  for (uint64_t seed : {71u, 72u, 73u}) {
    start = FastPathFlags{};
    const std::vector<std::vector<uint32_t>> steady = Fly(seed, {});
    int units = 0;
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) units += EnemyShips[i].TurnMemoUnit ? 1 : 0;
    EXPECT_GT(units, 5) << "seed " << seed << ": facings known to normalise to themselves";
    ExpectAlikeWithout(seed, &FastPathFlags::ShipSteadyFacing, steady);
  }
}

TEST_F(ShipTurnsOracle, TheKeptAnglesLeaveEveryFrameAsTheNewFacingsOwn) {
  // Each seed flown on every fast path, with a new facing that gives the kept angles reusing their
  // turn and each angle's sines (FastPaths.ShipTurnAngles) and with every new facing rebuilt, and
  // on the literal rebuild.
  for (uint64_t seed : {81u, 82u, 83u}) {
    FlightCounts counts;
    start = FastPathFlags{};
    const std::vector<std::vector<uint32_t>> angles = Fly(seed, {}, &counts);
    EXPECT_GT(counts.angled, 100) << "seed " << seed << ": new facings that gave the kept angles";
    ExpectAlikeWithout(seed, &FastPathFlags::ShipTurnAngles, angles);
  }
}

TEST_F(ShipTurnsOracle, TheQuickSinesLeaveEveryFrameAsTheLibrarysOwn) {
  // Each seed flown on every fast path, with the sines of the ships' angles from the short
  // polynomial where it is sure (FastPaths.FastSinCos) and from the library, and on the literal
  // rebuild; odd turn rates and many banks are thrown in.
  for (uint64_t seed : {91u, 92u, 93u}) {
    FlightCounts counts;
    start = FastPathFlags{};
    const std::vector<std::vector<uint32_t>> quick = Fly(seed, {.oddRates = true}, &counts);
    EXPECT_GT(counts.banked, 500) << "seed " << seed << ": frames rebuilt after a bank alone, on a new bank's sines";
    start = FastPathFlags{};
    start.FastSinCos = false;
    const std::vector<std::vector<uint32_t>> library = Fly(seed, {.oddRates = true});
    start = LiteralPaths();
    const std::vector<std::vector<uint32_t>> literal =
        Fly(seed, {.turns = false, .inverses = false, .sines = false, .steps = false, .oddRates = true});
    start = FastPathFlags{};
    ExpectFramesAlike(seed, quick, library, literal);
  }
}

}  // namespace
