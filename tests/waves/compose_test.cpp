// A group's composition on small fixture fleets with scripted draws: the class walk, the first
// pick's half budget and limit, buying in turns, the sort, the small-craft top-up, the
// formations, the salvage shares, and the fleets that used to make the composition loop for ever.
#include <algorithm>
#include <limits>

#include "tests/waves/waves_test_support.h"

namespace {

class ComposeTest : public WavesTest {
 protected:
  // Composes one group of wave n for race 1 from the budget; returns it.
  const WaveGroup& Compose(Integer n, Single value, Single resources = 600) {
    wave.Race = 1;
    ComposeWaveGroup(n, wave, value, resources, D3DVECTOR{0, 0, -52.5f}, 2, 0, 7, false);
    return wave.Groups[wave.Groups.Upper()];
  }
  std::vector<Integer> Designs(const WaveGroup& group) {
    std::vector<Integer> designs;
    for (Long s = 1; s <= group.Ships.Upper(); ++s) designs.push_back(group.Ships[s].Design);
    return designs;
  }
  Wave wave;
};

// Every draw answers the same value.
struct ConstantDraws {
  int drawn = 0;
  explicit ConstantDraws(Single value) {
    SetRandomSeam([this, value] {
      ++drawn;
      return value;
    });
  }
  ~ConstantDraws() { SetRandomSeam(nullptr); }
};

DesignPick Pick(Integer shipClass, Long count, Single size) {
  DesignPick p;
  p.Class = shipClass;
  p.Count = Single(count);
  p.Cost = size;
  return p;
}

List<DesignPick> Picks(std::initializer_list<DesignPick> picks) {
  List<DesignPick> list;
  for (const DesignPick& p : picks) list.Append(p);
  return list;
}

// Every ship placed in a cluster or escort shell overlaps (touching included) neither a ship
// placed before it nor the origin sphere its own and its pick's unplaced entries hold.
void ExpectNoOverlaps(const List<DesignPick>& ships, Long from) {
  for (Long j = from; j <= ships.Upper(); ++j) {
    Single distance;
    EXPECT_FALSE(SpheresOverlap(D3DVECTOR{}, ships[j].Cost, ships[j].Offset, ships[j].Cost, distance)) << j;
    for (Long m = 1; m < j; ++m)
      ASSERT_FALSE(SpheresOverlap(ships[m].Offset, ships[m].Cost, ships[j].Offset, ships[j].Cost, distance))
          << "ship " << j << " overlaps ship " << m;
  }
}

}  // namespace

TEST_F(ComposeTest, TheNextClassByClassDirectionAndDraw) {
  struct Case {
    Integer c, direction;
    std::vector<Single> draws;
    Integer next;
  } cases[] = {
      {1, 1, {DrawFor(1, 1, 2)}, 2},  {1, 1, {DrawFor(2, 1, 2)}, 3},  {2, 1, {DrawFor(2, 1, 2)}, 4},
      {3, 1, {DrawFor(1, 1, 2)}, 4},  {4, 1, {DrawFor(2, 1, 2)}, 6},  {5, 1, {0.49f}, 1},
      {5, 1, {0.5f}, 6},              {6, 1, {DrawFor(0, 0, 1)}, 1},  {6, 1, {DrawFor(1, 0, 1)}, 2},
      {1, -1, {0.49f, DrawFor(0, 0, 1)}, 6},                          {1, -1, {0.49f, DrawFor(1, 0, 1)}, 5},
      {1, -1, {0.5f}, 1},  // stays 1
      {2, -1, {}, 1},      {3, -1, {DrawFor(2, 1, 2)}, 1},            {4, -1, {DrawFor(1, 1, 2)}, 3},
      {5, -1, {DrawFor(2, 1, 2)}, 3},                                 {6, -1, {DrawFor(1, 1, 3)}, 5},
      {6, -1, {DrawFor(3, 1, 3)}, 3},
  };
  for (const Case& c : cases) {
    ScriptedDraws draws;
    for (Single d : c.draws) draws.Add(d);
    EXPECT_EQ(NextPickClass(c.c, c.direction), c.next) << c.c << " " << c.direction;
    EXPECT_EQ(draws.drawn, static_cast<int>(c.draws.size())) << c.c << " " << c.direction;
  }
}

TEST_F(ComposeTest, TheFirstPickSpendsHalfTheBudgetThenTurnsSortAndTopUp) {
  const Integer fighter = AddFleetDesign(1, 1, 100);
  const Integer gunship = AddFleetDesign(1, 2, 100);
  // Class 1, step +1; the fighter's purchase stops once half of 450 is spent (3 ships, 150
  // left); then class 2: half of 150 buys one gunship (50 left); no turn buys; sorted, the
  // gunship leads, and the top-up gives it one more, ending at -50 before the fighters' turn.
  ScriptedDraws draws{DrawFor(1, 1, 6), 0.2f, 0, DrawFor(1, 1, 2), 0, DrawFor(1, 1, 2)};
  const WaveGroup& group = Compose(1, 450, 700);
  EXPECT_EQ(Designs(group), (std::vector<Integer>{gunship, gunship, fighter, fighter, fighter}));
  const Single values[] = {200, 200, 100, 100, 100};
  for (Long s = 1; s <= 5; ++s) EXPECT_FLOAT_EQ(group.Ships[s].Value, values[s - 1]) << s;
  EXPECT_TRUE(IsTrue(group.Pending));
  EXPECT_EQ(group.JumpPoint, 2);
  EXPECT_EQ(group.ArrivalMode, 7);
  ExpectVectorNear(group.Position, D3DVECTOR{0, 0, -52.5f}, 0);
}

TEST_F(ComposeTest, TheFirstPickOfALargeClassStopsAtItsLimit) {
  // The destroyer's limit (1 + whole fives of waves in service, 1 .. 5) decides whether the
  // cruiser still fits the budget left: only two destroyers leave room for it.
  struct Case {
    Integer wave;
    Single destroyerPrice, cruiserPrice;
    bool cruiser;
  } cases[] = {
      {10, 100, 750, true},   // limit 2: 800 left
      {11, 100, 750, false},  // limit 3: 700 left
      {100, 90, 550, true},   // limit 20 clamped to 5: 550 left (half the budget would buy 6)
  };
  for (const Case& c : cases) {
    EnemyDesigns.Clear();
    wave.Groups.Clear();
    AddFleetDesign(1, 3, c.destroyerPrice);
    const Integer cruiser = AddFleetDesign(1, 4, c.cruiserPrice);
    ScriptedDraws draws{DrawFor(3, 1, 6), 0.2f, 0, DrawFor(1, 1, 2)};
    const std::vector<Integer> designs = Designs(Compose(c.wave, 1000));
    EXPECT_EQ(std::count(designs.begin(), designs.end(), cruiser) > 0, c.cruiser) << c.wave;
  }
  // Small craft stop at 100: a hundred fighters at 1 leave 900 for a cruiser.
  EnemyDesigns.Clear();
  wave.Groups.Clear();
  const Integer fighter = AddFleetDesign(1, 1, 1);
  const Integer cruiser = AddFleetDesign(1, 4, 900);
  ScriptedDraws draws{DrawFor(1, 1, 6), 0.2f, 0, DrawFor(2, 1, 2), 0};
  const std::vector<Integer> designs = Designs(Compose(1, 1000));
  EXPECT_EQ(std::count(designs.begin(), designs.end(), cruiser), 1);
  EXPECT_EQ(std::count(designs.begin(), designs.end(), fighter), 100);
}

TEST_F(ComposeTest, PicksAreSortedByClassThenByPriceDearestFirst) {
  const Integer cheap = AddFleetDesign(1, 2, 50);
  const Integer dear = AddFleetDesign(1, 2, 80);
  const Integer carrier = AddFleetDesign(1, 5, 100);
  // Class 2 (the cheap gunship, 4 of them), then the walk reaches the carrier at class 5 and,
  // past 6 and 1, the dear gunship. 20 left: the top-up gives the dear one a second ship.
  ScriptedDraws draws{DrawFor(2, 1, 6), 0.2f, DrawFor(1, 1, 2), DrawFor(1, 1, 2), 0, 0.7f, 0, DrawFor(1, 1, 2)};
  const WaveGroup& group = Compose(1, 400);
  EXPECT_EQ(Designs(group), (std::vector<Integer>{carrier, dear, dear, cheap, cheap, cheap, cheap}));
}

TEST_F(ComposeTest, SalvageSharesFollowTheClasses) {
  const Integer cruiser = AddFleetDesign(1, 4, 100);
  const Integer gunship = AddFleetDesign(1, 2, 100);
  ScriptedDraws draws{DrawFor(4, 1, 6), 0.2f, 0, DrawFor(2, 1, 2)};
  const WaveGroup& group = Compose(1, 200, 600);
  ASSERT_EQ(Designs(group), (std::vector<Integer>{cruiser, gunship}));
  EXPECT_FLOAT_EQ(group.Ships[1].Value, 400);
  EXPECT_FLOAT_EQ(group.Ships[2].Value, 200);
}

TEST_F(ComposeTest, ALonePairOfFightersFliesAWedgeOneAndAHalfSizesApart) {
  AddFleetDesign(1, 1, 100, 1);
  ScriptedDraws draws{DrawFor(1, 1, 6), 0.2f};
  const WaveGroup& group = Compose(1, 200);
  ASSERT_EQ(group.Ships.Upper(), 2);
  ExpectVectorNear(group.Ships[1].Offset, D3DVECTOR{1.5f, 0, -3}, 0);
  ExpectVectorNear(group.Ships[2].Offset, D3DVECTOR{-1.5f, 0, -3}, 0);
}

TEST_F(ComposeTest, WedgesOfOneToSevenScaleTheirHeightsBySpacing) {
  List<DesignPick> ships;
  {
    ScriptedDraws draws;
    PlaceFormations(Picks({Pick(1, 1, 1)}), ships);
  }
  ExpectVectorNear(ships[1].Offset, D3DVECTOR{0, 0, -3}, 0);

  // Draws of 0.75: heights 0.125, 0.175 and 0.25 of the spacing 1.5.
  ScriptedDraws draws{0.75f, 0.75f, 0.75f, 0.75f, 0.75f, 0.75f};
  PlaceFormations(Picks({Pick(1, 7, 1)}), ships);
  EXPECT_EQ(draws.drawn, 6);
  const D3DVECTOR expected[] = {{0, 0, -3},           {1.5f, 0.1875f, -1.5f}, {-1.5f, 0.1875f, -1.5f},
                                {3, 0.2625f, 0},      {-3, 0.2625f, 0},       {4.5f, 0.375f, 1.5f},
                                {-4.5f, 0.375f, 1.5f}};
  ASSERT_EQ(ships.Upper(), 7);
  for (Long k = 1; k <= 7; ++k) ExpectVectorNear(ships[k].Offset, expected[k - 1], 1e-5);
}

TEST_F(ComposeTest, WedgesOfEightToFifteenTakeTheirHeightsAsDrawn) {
  // A lone pick of 15 fighters: each ship draws its formation (below 0.5: wedge), then its
  // height where its row has one (0.75: 0.125 or 0.175).
  ScriptedDraws draws;
  for (Long k = 1; k <= 15; ++k) {
    draws.Add(0.25f);
    if (k != 1 && k != 6 && k != 7) draws.Add(0.75f);
  }
  List<DesignPick> ships;
  PlaceFormations(Picks({Pick(1, 15, 1)}), ships);
  EXPECT_EQ(draws.values.size(), 0u);
  const D3DVECTOR expected[] = {{0, 0, -3},          {1.5f, 0.125f, -1.5f}, {-1.5f, 0.125f, -1.5f},
                                {3, 0.175f, 0},      {-3, 0.175f, 0},       {7.5f, 0, 1.5f},
                                {-7.5f, 0, 1.5f},    {9, 0.125f, 3},        {-9, 0.125f, 3},
                                {6, 0.125f, 3},      {-6, 0.125f, 3},       {10.5f, 0.175f, 4.5f},
                                {-10.5f, 0.175f, 4.5f}, {4.5f, 0.175f, 4.5f}, {-4.5f, 0.175f, 4.5f}};
  ASSERT_EQ(ships.Upper(), 15);
  for (Long k = 1; k <= 15; ++k) ExpectVectorNear(ships[k].Offset, expected[k - 1], 1e-5);
}

TEST_F(ComposeTest, ALonePickOfNineFightersIsAWedgeOrAClusterByItsDraws) {
  List<DesignPick> ships;
  {
    ScriptedDraws low;  // every draw 0: wedge slots 1 .. 9
    PlaceFormations(Picks({Pick(1, 9, 1)}), ships);
  }
  ExpectVectorNear(ships[1].Offset, D3DVECTOR{0, 0, -3}, 0);
  ExpectVectorNear(ships[9].Offset, D3DVECTOR{-9, -0.25f, 3}, 1e-6);
  {
    ConstantDraws high(0.75f);  // cluster: the first ship at the origin, the rest in shells
    PlaceFormations(Picks({Pick(1, 9, 1)}), ships);
  }
  ExpectVectorNear(ships[1].Offset, D3DVECTOR{}, 0);
  for (Long k = 2; k <= 9; ++k) EXPECT_GT(ships[k].Offset.y, 0) << "pitch 67.5 of the upper shells";
  ExpectNoOverlaps(ships, 2);
  // A gunship never flies the large wedge.
  ScriptedDraws low;
  PlaceFormations(Picks({Pick(2, 9, 1)}), ships);
  ExpectVectorNear(ships[1].Offset, D3DVECTOR{}, 0);
}

TEST_F(ComposeTest, FixedPatternsOfOneToFiveShips) {
  // Size 2: spacing 3.
  struct Case {
    Long count;
    std::vector<D3DVECTOR> offsets;
    Single depth;
  } cases[] = {
      {1, {{0, 0, 0}}, 3},
      {2, {{3, 0, 0}, {-3, 0, 0}}, 6},
      {3, {AnglesToDirection(0, 0, 6), AnglesToDirection(120, 0, 6), AnglesToDirection(240, 0, 6)}, 6},
      {4, {{3, 0, -1.5f}, {-3, 0, -1.5f}, {4.5f, 0, 1.5f}, {-4.5f, 0, 1.5f}}, 9},
      {5, {{3, 0, -1.5f}, {-3, 0, -1.5f}, {4.5f, 0, 1.5f}, {-4.5f, 0, 1.5f}, {0, 0, 1.5f}}, 9},
  };
  for (const Case& c : cases) {
    List<DesignPick> ships;
    ScriptedDraws draws;
    // A lone fighter as the last pick shows the depth: it flies 2 x 1.5 behind it.
    PlaceFormations(Picks({Pick(4, c.count, 2), Pick(1, 1, 1)}), ships);
    EXPECT_EQ(draws.drawn, 0);
    ASSERT_EQ(ships.Upper(), c.count + 1);
    for (Long k = 1; k <= c.count; ++k) ExpectVectorNear(ships[k].Offset, c.offsets[k - 1], 1e-5);
    ExpectVectorNear(ships[c.count + 1].Offset, D3DVECTOR{0, 0, -(c.depth + 3)}, 1e-5);
  }
}

TEST_F(ComposeTest, FiveCruisersLeadInTheFixedPatternSixInACluster) {
  List<DesignPick> ships;
  {
    ScriptedDraws draws;
    PlaceFormations(Picks({Pick(4, 5, 1)}), ships);
  }
  ExpectVectorNear(ships[5].Offset, D3DVECTOR{0, 0, 0.75f}, 1e-6);
  SeedRandom(7);
  PlaceFormations(Picks({Pick(4, 6, 1)}), ships);
  ExpectVectorNear(ships[1].Offset, D3DVECTOR{}, 0);
  for (Long k = 2; k <= 6; ++k) {
    EXPECT_GE(ships[k].Offset.y, 0) << k;
    EXPECT_GT(Distance(ships[k].Offset, D3DVECTOR{}), 2) << k;
  }
  ExpectNoOverlaps(ships, 2);
}

TEST_F(ComposeTest, EscortShellsRefuseTouchingPlacesAndWidenAfterEveryTwentyRefusals) {
  // The lead (size 2.125) leaves the depth at 3.1875; the escorts (size 3.75, spacing 4.3125)
  // start at 7.5, which touches the origin sphere of their own unplaced entries: 20 refusals,
  // then 11.8125. The second escort, drawn onto the first, needs 40 refusals: 16.125 is still
  // within 7.5 of it, 20.4375 is not.
  ScriptedDraws draws;  // every yaw and pitch 0: straight along -z
  List<DesignPick> ships;
  PlaceFormations(Picks({Pick(4, 1, 2.125f), Pick(3, 2, 3.75f)}), ships);
  EXPECT_EQ(draws.drawn, 2 * 21 + 2 * 41);
  ExpectVectorNear(ships[1].Offset, D3DVECTOR{}, 0);
  ExpectVectorNear(ships[2].Offset, D3DVECTOR{0, 0, -11.8125f}, 0);
  ExpectVectorNear(ships[3].Offset, D3DVECTOR{0, 0, -20.4375f}, 0);
}

TEST_F(ComposeTest, LargeMixedGroupsLeaveNoOverlapsBehind) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SeedRandom(seed);
    List<DesignPick> ships;
    PlaceFormations(Picks({Pick(4, 30, 1.3f), Pick(3, 200, 0.7f), Pick(1, 400, 0.35f)}), ships);
    ASSERT_EQ(ships.Upper(), 630);
    ExpectNoOverlaps(ships, 2);
  }
}

TEST_F(ComposeTest, ARaceWithoutDesignsGetsAGroupWithoutShips) {
  AddFleetDesign(2, 1, 10);
  AddFleetDesign(3, 4, 10);
  ScriptedDraws draws{DrawFor(3, 1, 6), 0.7f};
  const WaveGroup& group = Compose(1, 1000);
  EXPECT_EQ(group.Ships.Upper(), 0);
  EXPECT_TRUE(IsTrue(group.Pending));
  EXPECT_EQ(draws.drawn, 2) << "six empty attempts draw nothing";
}

TEST_F(ComposeTest, DesignsPricedAtOrBelowZeroOrNotANumberAreNeverBought) {
  for (Single price : {0.0f, -1.0f, std::numeric_limits<Single>::quiet_NaN()}) {
    EnemyDesigns.Clear();
    wave.Groups.Clear();
    AddFleetDesign(1, 1, price);
    AddFleetDesign(1, 4, price);
    ScriptedDraws draws;
    EXPECT_EQ(Compose(1, 1000).Ships.Upper(), 0) << price;
  }
}

TEST_F(ComposeTest, APriceBelowTheBudgetsPrecisionStopsAtTheShipLimit) {
  AddFleetDesign(1, 1, 1e-6f);
  AddFleetDesign(1, 4, 1e-6f);
  ScriptedDraws draws;
  const WaveGroup& group = Compose(1, 1000);
  EXPECT_EQ(group.Ships.Upper(), kMaxGroupShips);
  for (Long s = 1; s <= group.Ships.Upper(); ++s) {
    const D3DVECTOR& o = group.Ships[s].Offset;
    ASSERT_TRUE(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z)) << s;
  }
}

TEST_F(ComposeTest, ModelSizesOfZeroOrNotANumberCountAsOne) {
  for (Single size : {0.0f, -2.0f, std::numeric_limits<Single>::quiet_NaN()}) {
    EnemyDesigns.Clear();
    wave.Groups.Clear();
    AddFleetDesign(1, 1, 100, size);
    ScriptedDraws draws{DrawFor(1, 1, 6), 0.2f};
    const WaveGroup& pair = Compose(1, 200);
    ASSERT_EQ(pair.Ships.Upper(), 2) << size;
    ExpectVectorNear(pair.Ships[1].Offset, D3DVECTOR{1.5f, 0, -3}, 0);
    // A cluster of nine: it would never widen with a spacing of 0.
    ConstantDraws high(0.75f);
    List<DesignPick> ships;
    PlaceFormations(Picks({Pick(1, 9, DesignSize(1))}), ships);
    EXPECT_EQ(ships.Upper(), 9);
  }
}

TEST_F(ComposeTest, AWaveFourHundredBudgetEndsAtTheShipLimitWithFiniteOffsets) {
  AddFullFixtureFleet();
  const WaveNumbers n = ComputeWaveNumbers(4, 4, 400);
  SeedRandom(11);
  const WaveGroup& group = Compose(400, Single(n.Value / n.Groups), Single(n.Resources / n.Groups));
  EXPECT_LE(group.Ships.Upper(), kMaxGroupShips);
  EXPECT_GT(group.Ships.Upper(), 4000);
  for (Long s = 1; s <= group.Ships.Upper(); ++s) {
    const D3DVECTOR& o = group.Ships[s].Offset;
    ASSERT_TRUE(std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z)) << s;
  }
}
