// The cell index of the cluster and escort shells answers every candidate as a plain scan of the
// ships placed so far would: on many seeded groups, fixture picks and the real fleet's waves, both
// searches place every ship at the same bits and leave the random numbers at the same draw.
#include <cstring>
#include <functional>
#include <random>

#include "core/log.h"
#include "core/paths.h"
#include "tests/waves/waves_test_support.h"

namespace {

class FormationSearchTest : public WavesTest {
 protected:
  void TearDown() override {
    FormationSearchMode = FormationSearch::Cells;
    WavesTest::TearDown();
  }
};

struct Placement {
  std::vector<D3DVECTOR> offsets;
  Single nextDraw = 0;
};

Placement Place(const List<DesignPick>& picks, uint64_t seed, FormationSearch search) {
  FormationSearchMode = search;
  SeedRandom(seed);
  List<DesignPick> ships;
  PlaceFormations(picks, ships);
  Placement p;
  for (Long s = 1; s <= ships.Upper(); ++s) p.offsets.push_back(ships[s].Offset);
  p.nextDraw = Rnd();
  FormationSearchMode = FormationSearch::Cells;
  return p;
}

bool SameBits(const std::vector<D3DVECTOR>& a, const std::vector<D3DVECTOR>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(D3DVECTOR)) == 0);
}

// Picks as the composition sorts them: higher class first, sizes from fighters to carriers, some
// sharing a size, counts from one ship to hundreds.
List<DesignPick> RandomPicks(std::mt19937& random) {
  static const Single kSizes[] = {0.35f, 0.5f, 0.7f, 1, 1.3f, 2.5f, 4, 7.5f};
  std::uniform_int_distribution<int> pickCount(1, 6), sizeIndex(0, 7), classStep(0, 1);
  std::uniform_int_distribution<int> fewShips(1, 12), manyShips(1, 300);
  List<DesignPick> picks;
  Integer shipClass = 6;
  const int n = pickCount(random);
  for (int i = 0; i < n && shipClass >= 1; ++i) {
    DesignPick p;
    p.Class = shipClass;
    p.Count = Single(shipClass >= 3 ? fewShips(random) : manyShips(random));
    p.Cost = kSizes[sizeIndex(random)];
    picks.Append(p);
    shipClass = static_cast<Integer>(shipClass - classStep(random) - (i % 2));
  }
  return picks;
}

}  // namespace

TEST_F(FormationSearchTest, TheCellIndexPlacesFixtureGroupsAsThePlainScanOnManySeeds) {
  std::mt19937 random(2024);
  Long ships = 0;
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const List<DesignPick> picks = RandomPicks(random);
    const Placement cells = Place(picks, seed, FormationSearch::Cells);
    const Placement scan = Place(picks, seed, FormationSearch::Scan);
    ASSERT_TRUE(SameBits(cells.offsets, scan.offsets)) << "seed " << seed;
    ASSERT_EQ(cells.nextDraw, scan.nextDraw) << "seed " << seed;
    ships += static_cast<Long>(cells.offsets.size());
  }
  EXPECT_GT(ships, 10000);
}

TEST_F(FormationSearchTest, TheCellIndexPlacesTheFleetsWavesAsThePlainScan) {
  BuildGamePaths(KALVYN_GAME_DIR);
  ASSERT_TRUE(LoadSettingsDat()) << InitStep;
  ASSERT_TRUE(LoadTechDat()) << InitStep;
  ASSERT_TRUE(LoadModels()) << InitStep;
  InitTerrain(1);
  for (Integer i = 0; i < 4; ++i)
    AddJumpPoint(AnglesToDirection(Single(90 * i + 20), 0, 52.5f), i < 2 ? Long{1} : Long{2});
  // Every group's offsets of the opening waves of a Very Hard mission, then of later waves up to
  // groups of many hundred ships.
  auto generate = [](Integer sector, uint64_t seed, FormationSearch search) {
    FormationSearchMode = search;
    SeedRandom(seed);
    StartMission(D3DVECTOR{}, sector, 4, 180);
    for (int w = 101; w <= 112; ++w) GenerateWave(sector, 4, false);
    std::vector<D3DVECTOR> offsets;
    const List<Wave>& waves = Mission.WaveState.Waves;
    for (Long w = 1; w <= waves.Upper(); ++w)
      for (Long g = 1; g <= waves[w].Groups.Upper(); ++g)
        for (Long s = 1; s <= waves[w].Groups[g].Ships.Upper(); ++s)
          offsets.push_back(waves[w].Groups[g].Ships[s].Offset);
    FormationSearchMode = FormationSearch::Cells;
    return offsets;
  };
  for (Integer sector = 1; sector <= 4; ++sector) {
    const std::vector<D3DVECTOR> cells = generate(sector, 40 + sector, FormationSearch::Cells);
    const std::vector<D3DVECTOR> scan = generate(sector, 40 + sector, FormationSearch::Scan);
    EXPECT_GT(cells.size(), 1000u) << "sector " << sector;
    EXPECT_TRUE(SameBits(cells, scan)) << "sector " << sector;
  }
}

namespace {

// Both searches on the same picks under the same scripted draws (the script's generator seeded
// alike for both): the same offsets, bit for bit, and the same number of draws.
void ExpectSameUnderScript(const List<DesignPick>& picks, const std::function<Single(std::mt19937&)>& script,
                           uint32_t seed, const char* what) {
  std::vector<D3DVECTOR> offsets[2];
  int draws[2] = {0, 0};
  const FormationSearch searches[2] = {FormationSearch::Cells, FormationSearch::Scan};
  for (int i = 0; i < 2; ++i) {
    FormationSearchMode = searches[i];
    std::mt19937 random(seed);
    SetRandomSeam([&, i] {
      ++draws[i];
      return script(random);
    });
    List<DesignPick> ships;
    PlaceFormations(picks, ships);
    SetRandomSeam(nullptr);
    for (Long s = 1; s <= ships.Upper(); ++s) offsets[i].push_back(ships[s].Offset);
  }
  FormationSearchMode = FormationSearch::Cells;
  EXPECT_TRUE(SameBits(offsets[0], offsets[1])) << what;
  EXPECT_EQ(draws[0], draws[1]) << what;
}

DesignPick ShellPick(Integer shipClass, int count, Single size) {
  DesignPick p;
  p.Class = shipClass;
  p.Count = Single(count);
  p.Cost = size;
  return p;
}

}  // namespace

TEST_F(FormationSearchTest, CoincidentCandidatesAndCrowdedShellsWidenedByRefusalsAgree) {
  // Draws from a handful of values: candidates fall on the same few directions again and again,
  // most are refused and the shells widen step after step.
  auto coarseDraw = [](std::mt19937& random) {
    static const Single kCoarse[] = {0, 0.25f, 0.5f, 0.75f, 0.125f};
    return kCoarse[std::uniform_int_distribution<int>(0, 4)(random)];
  };
  for (int round = 0; round < 4; ++round) {
    List<DesignPick> picks;
    picks.Append(ShellPick(5, 8, 2.5f));
    picks.Append(ShellPick(3, 40, 0.7f));
    picks.Append(ShellPick(1, 150 + 50 * round, 0.35f));
    ExpectSameUnderScript(picks, coarseDraw, static_cast<uint32_t>(77 + round), "coarse draws");
  }
  // Every draw 0: every candidate stands straight down -z, on the ship placed before it.
  List<DesignPick> line;
  line.Append(ShellPick(6, 7, 1.3f));
  line.Append(ShellPick(4, 30, 1.3f));
  ExpectSameUnderScript(line, [](std::mt19937&) { return 0.0f; }, 0, "all draws 0");
}

TEST_F(FormationSearchTest, AnExactlyTouchingPlaceIsRefusedByBoth) {
  // The lead (20) stands at the origin with the depth at 30; the first escort (3) goes to
  // (0, 0, -33.45). The second escort (20) is first tried 23 further out: exactly touching it.
  List<DesignPick> picks;
  picks.Append(ShellPick(4, 1, 20));
  picks.Append(ShellPick(4, 1, 3));
  picks.Append(ShellPick(3, 1, 20));
  ExpectSameUnderScript(picks, [](std::mt19937&) { return 0.0f; }, 0, "touching");
  ScriptedDraws zeros;
  List<DesignPick> ships;
  PlaceFormations(picks, ships);
  const Single first = ships[2].Offset.z;
  const Single touching = static_cast<Single>(double(first) - 23);
  EXPECT_EQ(double(first) - touching, 23.0) << "the first place tried lies exactly 23 away";
  EXPECT_LT(ships[3].Offset.z, touching);
  EXPECT_EQ(zeros.drawn, 2 + 2 * 21);
}

TEST_F(FormationSearchTest, SmallCraftFarOutsideLargeShipsAndTinyOrHugeSizesAgree) {
  // Small craft whose shells start far out (coarse grids), sizes across five orders of magnitude,
  // and picks sharing one size.
  struct Case {
    std::vector<DesignPick> picks;
  } cases[] = {
      {{ShellPick(6, 9, 60), ShellPick(2, 300, 0.05f)}},
      {{ShellPick(5, 12, 7.5f), ShellPick(4, 5, 7.5f), ShellPick(1, 400, 0.01f)}},
      {{ShellPick(3, 6, 1000), ShellPick(3, 6, 0.5f), ShellPick(2, 60, 1000)}},
      {{ShellPick(2, 900, 0.35f)}},
  };
  uint64_t seed = 500;
  for (const Case& c : cases) {
    List<DesignPick> picks;
    for (const DesignPick& p : c.picks) picks.Append(p);
    const Placement cells = Place(picks, ++seed, FormationSearch::Cells);
    const Placement scan = Place(picks, seed, FormationSearch::Scan);
    EXPECT_TRUE(SameBits(cells.offsets, scan.offsets)) << "seed " << seed;
    EXPECT_EQ(cells.nextDraw, scan.nextDraw) << "seed " << seed;
  }
}
