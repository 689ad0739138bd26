// The cell index of the cluster and escort shells answers every candidate as a plain scan of the
// ships placed so far would: on many seeded groups, fixture picks and the real fleet's waves, both
// searches place every ship at the same bits and leave the random numbers at the same draw.
#include <cstring>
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
