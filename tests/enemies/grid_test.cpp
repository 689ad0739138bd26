// Ships in the proximity grid and the massing counts, with a randomised fleet checked against the
// reference checker and a brute-force count every frame.
#include "tests/enemies/fleet_test_support.h"

#include <cstring>
#include <limits>
#include <random>

#include "core/fast_paths.h"
#include "core/references.h"

namespace {

// The (part) entries a cell holds for a ship.
std::vector<Integer> PartsIn(const D3DVECTOR& cell, Integer ship) {
  std::vector<Integer> parts;
  const List<GridShipPart>& list = GridCellAt(cell).ShipParts;
  for (Long k = 1; k <= list.Upper(); ++k)
    if (list[k].Ship == ship) parts.push_back(list[k].Part);
  return parts;
}

}  // namespace

class ShipGridTest : public FleetTest {
 protected:
  Integer design = 0;
  void SetUp() override {
    FleetTest::SetUp();
    design = AddDesign(MakeDesign(2));
  }
  Integer ShipAt(const D3DVECTOR& at) { return Spawn(design, at, ArrivalFormation); }
};

TEST_F(ShipGridTest, AShipOnItsCellCentreHasTwoEntriesInEachOfTwoCells) {
  const Integer ship = ShipAt(D3DVECTOR{10, 0, 7});  // x on the centre of cell 2, z above that of cell 1
  EXPECT_EQ(PartsIn(D3DVECTOR{2, 0, 1}, ship), (std::vector<Integer>{1, 2}));
  EXPECT_EQ(PartsIn(D3DVECTOR{2, 0, 2}, ship), (std::vector<Integer>{3, 4}));
  const Integer centre = ShipAt(D3DVECTOR{0, 0, 0});  // all four in the centre cell, once it is entered
  EXPECT_EQ(EnemyShips[centre].GridSlots, (std::array<Integer, 5>{}));
  MoveShipTo(centre, D3DVECTOR{5, 0, 5});
  EXPECT_EQ(PartsIn(D3DVECTOR{1, 0, 1}, centre), (std::vector<Integer>{1, 2, 3, 4}));
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(ShipGridTest, AShipLeavesTheGridBeyondItsEdgeAndComesBack) {
  const Integer ship = ShipAt(D3DVECTOR{51, 0, 3});  // cell (10, 1), right of and below its centre
  EXPECT_EQ(PartsIn(D3DVECTOR{10, 0, 1}, ship), std::vector<Integer>{1});
  EXPECT_EQ(PartsIn(D3DVECTOR{10, 0, 0}, ship), std::vector<Integer>{3});
  EXPECT_EQ(EnemyShips[ship].GridSlots[2], 0);  // cell 11 lies outside
  // Just past the edge the ship's own cell is 11, but it lies toward cell 10 and stays there.
  MoveShipTo(ship, D3DVECTOR{52.6f, 0, 3});
  EXPECT_EQ(PartsIn(D3DVECTOR{10, 0, 1}, ship), std::vector<Integer>{2});
  EXPECT_EQ(PartsIn(D3DVECTOR{10, 0, 0}, ship), std::vector<Integer>{4});
  MoveShipTo(ship, D3DVECTOR{58, 0, 3});
  EXPECT_EQ(EnemyShips[ship].GridSlots, (std::array<Integer, 5>{}));
  for (Integer p = 1; p <= 4; ++p) ExpectNear(EnemyShips[ship].GridCells[p], D3DVECTOR{}, 0);
  EXPECT_TRUE(GridCellAt(D3DVECTOR{10, 0, 1}).ShipParts.Empty());
  EXPECT_TRUE(GridCellAt(D3DVECTOR{10, 0, 0}).ShipParts.Empty());
  EXPECT_TRUE(BattleReferencesHold());
  MoveShipTo(ship, D3DVECTOR{48, 0, -3});  // cell (10, -1), left of and above its centre
  EXPECT_EQ(PartsIn(D3DVECTOR{10, 0, -1}, ship), std::vector<Integer>{1});
  EXPECT_EQ(PartsIn(D3DVECTOR{9, 0, -1}, ship), std::vector<Integer>{2});
  EXPECT_EQ(PartsIn(D3DVECTOR{10, 0, 0}, ship), std::vector<Integer>{3});
  EXPECT_EQ(PartsIn(D3DVECTOR{9, 0, 0}, ship), std::vector<Integer>{4});
  EXPECT_TRUE(BattleReferencesHold());
}

// A ship's grid box reaches its half cell's edge: a move through the last tenth of the half, on
// either side of a centre and on either axis, keeps the cells without working them out again. So
// does a move in cell 0 past the centre line from where the ship was entered: its cell comes out
// as -0 on the negative side and +0 on the positive one, equal cells all the same.
TEST_F(ShipGridTest, AMoveInsideAHalfCellKeepsTheShipsBox) {
  struct Case {
    Single entered, from, to;  // the box is made at from, then the ship moves to to
  };
  const Case cases[] = {{2.41f, 2.41f, 2.49f},          {-2.41f, -2.41f, -2.49f},
                        {7.3f, 7.3f, 7.499f},           {47.41f, 47.41f, 47.4999f},
                        {-47.41f, -47.41f, -47.4999f},  {0.05f, 0.05f, 2.45f},
                        {1, -1, -1.5f},                 {-1, 1, 1.5f}};
  for (const Case& c : cases) {
    for (const bool onX : {true, false}) {
      auto at = [onX](Single v) { return onX ? D3DVECTOR{v, 0, 1} : D3DVECTOR{1, 0, v}; };
      const Integer ship = ShipAt(D3DVECTOR{0, 0, -80});
      MoveShipTo(ship, at(c.entered));
      MoveShipTo(ship, at(c.from));
      const long long kept = WorkCounts.GridBoxesKept;
      MoveShipTo(ship, at(c.to));
      EXPECT_EQ(WorkCounts.GridBoxesKept, kept + 1) << c.from << " to " << c.to << (onX ? " on x" : " on z");
      ExpectNear(EnemyShips[ship].GridCells[1], SnapToGrid(at(c.to)), 0);
    }
  }
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(ShipGridTest, APartNeverEnteredStaysOutWhileItsCellIsTheCentre) {
  const Integer ship = ShipAt(D3DVECTOR{0, 0, -80});
  MoveShipTo(ship, D3DVECTOR{1, 0, 1});  // block (0 .. 1, 0 .. 1): only part 1 names the centre
  EXPECT_EQ(EnemyShips[ship].GridSlots[1], 0);
  EXPECT_TRUE(PartsIn(D3DVECTOR{0, 0, 0}, ship).empty());
  EXPECT_EQ(PartsIn(D3DVECTOR{1, 0, 0}, ship), std::vector<Integer>{2});
  EXPECT_TRUE(BattleReferencesHold());
  MoveShipTo(ship, D3DVECTOR{3, 0, 1});  // part 1 to cell (1, 0), part 2 to the centre: both entered
  EXPECT_EQ(PartsIn(D3DVECTOR{1, 0, 0}, ship), std::vector<Integer>{1});
  EXPECT_EQ(PartsIn(D3DVECTOR{0, 0, 0}, ship), std::vector<Integer>{2});
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(ShipGridTest, RemovingAMiddleEntryRenumbersTheMovedPart) {
  // Three ships whose part 1 share cell (3, 3) at slots 1, 2, 3.
  const Integer a = ShipAt(D3DVECTOR{16, 0, 16}), b = ShipAt(D3DVECTOR{16.5f, 0, 16}), c = ShipAt(D3DVECTOR{17, 0, 16});
  ASSERT_EQ(EnemyShips[b].GridSlots[1], 2);
  ASSERT_EQ(EnemyShips[c].GridSlots[1], 3);
  RemoveShipPartFromGrid(b, 1);
  const List<GridShipPart>& list = GridCellAt(D3DVECTOR{3, 0, 3}).ShipParts;
  ASSERT_EQ(list.Upper(), 2);
  EXPECT_EQ(list[2].Ship, c);
  EXPECT_EQ(EnemyShips[c].GridSlots[1], 2);
  EXPECT_EQ(EnemyShips[b].GridSlots[1], 0);
  ExpectNear(EnemyShips[b].GridCells[1], D3DVECTOR{}, 0);
  EXPECT_EQ(EnemyShips[a].GridSlots[1], 1);
}

TEST_F(ShipGridTest, NearCountsPairLiveShipsOnly) {
  const Integer a = ShipAt(D3DVECTOR{0, 0, -20}), b = ShipAt(D3DVECTOR{4.5f, 0, -20});
  const Integer dead = ShipAt(D3DVECTOR{1, 0, -20});
  UpdateEnemies();
  SettleFleetMassing();  // before writing a count itself
  EnemyShips[dead].NearCount[3] = 7;
  DestroyEnemy(dead, kFalse);
  EnemyShips[dead].Info.Class = 4;  // keep it in the list a while
  EnemyShips[dead].DeathStep = 1;
  UpdateEnemies();
  for (Integer r = 1; r <= 10; ++r) {
    EXPECT_EQ(ShipNearCount(EnemyShips[a], r), r >= 5 ? 1 : 0) << r;
    EXPECT_EQ(ShipNearCount(EnemyShips[b], r), r >= 5 ? 1 : 0) << r;
  }
  EXPECT_EQ(ShipNearCount(EnemyShips[dead], 3), 7);
}

TEST_F(ShipGridTest, TheEmpCountersTakeShipsWithin40UnitsOfTheOrigin) {
  const Integer in = ShipAt(D3DVECTOR{0, 0, -40});
  const Integer out = ShipAt(D3DVECTOR{40.01f, 0, 0});
  EnemyShips[in].Shield = 10.4f;
  EnemyShips[out].Shield = 10.4f;
  UpdateEnemies();
  EXPECT_EQ(Mission.Station.TargetsInEmpRange, 1);
  EXPECT_EQ(Mission.Station.ShieldsInEmpRange, 10);
  MoveShipTo(out, D3DVECTOR{0, 0, 40});
  UpdateEnemies();
  EXPECT_EQ(Mission.Station.TargetsInEmpRange, 2);
  EXPECT_EQ(Mission.Station.ShieldsInEmpRange, 20);  // 10, then 10 + 10.4 rounded
}

// The EMP reach is the distance rounded to a Single: a ship a little beyond 40 units whose
// distance still rounds to 40 is within it, one whose distance rounds to the next Single is not.
// Each case alone, on the fast count and on the literal one.
TEST_F(ShipGridTest, TheEmpReachTakesTheDistanceAsItRoundsToASingle) {
  struct Case {
    D3DVECTOR at;
    Integer expected;
  };
  const Case cases[] = {{{0, 0, -40}, 1},
                        {{40, 0.012f, 0}, 1},  // 40.0000018: rounds to 40
                        {{40, 0.013f, 0}, 0},  // 40.0000021: rounds to 40.0000038
                        {{std::nextafter(40.0f, 41.0f), 0, 0}, 0},
                        {{23.09401f, -23.09401f, 23.09401f}, 1},
                        {{std::numeric_limits<Single>::quiet_NaN(), 0, 0}, 0}};
  for (const bool literal : {false, true}) {
    for (const Case& c : cases) {
      SetUp();
      const Integer ship = ShipAt(c.at);
      EnemyShips[ship].Position = c.at;
      if (literal) FastPaths = LiteralPaths();
      Mission.Station.TargetsInEmpRange = 0;
      Mission.Station.ShieldsInEmpRange = 0;
      CountFleetMassing();
      FastPaths = FastPathFlags{};
      EXPECT_EQ(Mission.Station.TargetsInEmpRange, c.expected) << c.at.x << ", " << c.at.y << ", " << c.at.z;
      EXPECT_EQ(Mission.Station.TargetsInEmpRange, 40.0f >= VecLength(c.at) ? 1 : 0);
    }
  }
}

TEST_F(ShipGridTest, TheEmpShieldSumSaturatesAt32767) {
  for (int i = 0; i < 4000; ++i) {
    const Integer ship = ShipAt(D3DVECTOR{Single(i % 60) * 0.5f - 15, 0, Single(i / 60) * 0.5f - 15});
    EnemyShips[ship].Shield = 10;
    EnemyShips[ship].ShieldMax = 10;
  }
  UpdateEnemies();
  EXPECT_EQ(Mission.Station.ShieldsInEmpRange, 32767);
  EXPECT_EQ(Mission.Station.TargetsInEmpRange, 4000);
}

// Once full, the sum still takes what RoundInt makes of the next shield: a negative one takes it
// down again and a NaN one sets it to 0.
TEST_F(ShipGridTest, AFullEmpShieldSumStillTakesNegativeAndNaNShields) {
  for (int i = 0; i < 4000; ++i) EnemyShips[ShipAt(D3DVECTOR{0, 0, Single(i % 60) * 0.5f - 15})].Shield = 10;
  const Integer last = ShipAt(D3DVECTOR{0, 0, 1});
  const struct {
    Single shield;
    Integer want;
  } cases[] = {{0.0f, 32767},   {-0.0f, 32767},     {5.0f, 32767},   {HUGE_VALF, 32767},
               {-5.0f, 32762},  {-HUGE_VALF, -32768}, {std::numeric_limits<Single>::quiet_NaN(), 0}};
  for (const auto& c : cases) {
    EnemyShips[last].Shield = c.shield;
    Mission.Station.ShieldsInEmpRange = 0;
    Mission.Station.TargetsInEmpRange = 0;
    CountFleetMassing();
    EXPECT_EQ(Mission.Station.ShieldsInEmpRange, c.want) << c.shield;
    EXPECT_EQ(Mission.Station.TargetsInEmpRange, 4001);
  }
}

TEST_F(ShipGridTest, ARandomFleetKeepsTheGridAndItsCountsRight) {
  std::mt19937 random(20260617);
  std::uniform_real_distribution<float> coordinate(-70, 70), unit(0, 1);
  std::vector<Integer> designs;
  for (Integer c = 1; c <= 6; ++c) designs.push_back(AddDesign(MakeDesign(c, 1, 4, 1, 0.2f * c)));
  auto spawnOne = [&] {
    const Integer d = designs[random() % designs.size()];
    Spawn(d, D3DVECTOR{coordinate(random), unit(random) * 4 - 2, coordinate(random)}, ArrivalFormation);
    EnemyShips[EnemyShips.Upper()].Shield = unit(random) * 30;
    EnemyShips[EnemyShips.Upper()].ShieldMax = 30;
  };
  for (int i = 0; i < 300; ++i) spawnOne();
  FrameMs = 0.01;  // shields barely recharge: the counts below read them as they are
  for (int frame = 0; frame < 60; ++frame) {
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      if (!IsTrue(EnemyShips[i].Info.Alive) || unit(random) < 0.5f) continue;
      const D3DVECTOR p = EnemyShips[i].Position;
      const D3DVECTOR step{unit(random) * 8 - 4, 0, unit(random) * 8 - 4};
      EnemyShips[i].Position = unit(random) < 0.05f ? D3DVECTOR{coordinate(random), 0, coordinate(random)}
                                                      : VecAdd(p, step);
      EnemyShips[i].GridDirty = kTrue;
    }
    for (int k = 0; k < 6; ++k) {
      const Long victim = 1 + random() % EnemyShips.Upper();
      DestroyEnemy(static_cast<Integer>(victim), unit(random) < 0.5f ? kTrue : kFalse);
      spawnOne();
    }
    UpdateEnemies();
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
    // Brute force: every live pair, every radius; the EMP counters.
    Long targets = 0;
    double shields = 0;
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      const EnemyShip& s = EnemyShips[i];
      if (!IsTrue(s.Info.Alive)) continue;
      std::array<Integer, 11> near = {};
      for (Long j = 1; j <= EnemyShips.Upper(); ++j) {
        if (j == i || !IsTrue(EnemyShips[j].Info.Alive)) continue;
        const Single d = VecLength(VecSubtract(s.Position, EnemyShips[j].Position));
        for (int r = 1; r <= 10; ++r) near[r] += d < r ? 1 : 0;
      }
      for (Integer r = 1; r <= 10; ++r) ASSERT_EQ(ShipNearCount(s, r), near[r]) << "ship " << i << " frame " << frame;
      if (VecLength(s.Position) <= 40) {
        ++targets;
        shields = std::nearbyint(shields + s.Shield);
      }
    }
    EXPECT_EQ(Mission.Station.TargetsInEmpRange, targets);
    EXPECT_EQ(Mission.Station.ShieldsInEmpRange, shields);
  }
}

// FastPaths.ShipGridBoxes against the literal registration: a fleet creeping by small steps (so
// that most moves stay inside their boxes), now and then jumping, landing exactly on a cell's
// centre or edge or on a zero of either sign, leaving the grid, dying and being replaced (so that
// other ships come to stand at the indexes whose boxes were kept), registered by UpdateEnemies.
// Every ship's cells, slots and flag must be the same bits on both paths after every frame.
TEST_F(ShipGridTest, TheGridBoxesRegisterAsTheLiteralCells) {
  auto run = [this](bool boxes, long long* kept) {
    SetUp();
    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> coordinate(-60, 60), unit(0, 1);
    std::vector<Integer> designs;
    for (Integer c = 1; c <= 3; ++c) designs.push_back(AddDesign(MakeDesign(c, 1, 4, 1, 0.3f * c)));
    auto spawnOne = [&] {
      Spawn(designs[random() % designs.size()], D3DVECTOR{coordinate(random), 0, coordinate(random)}, ArrivalFormation);
    };
    for (int i = 0; i < 200; ++i) spawnOne();
    FastPaths.ShipGridBoxes = boxes;
    WorkCounts = BattleWork{};
    FrameMs = 0.01;  // the ships' own flight barely moves them
    std::vector<uint32_t> bits;
    for (int frame = 0; frame < 300; ++frame) {
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
        EnemyShip& s = EnemyShips[i];
        if (!IsTrue(s.Info.Alive)) continue;
        const float pick = unit(random);
        D3DVECTOR p = s.Position;
        if (pick < 0.01f) {
          p = D3DVECTOR{coordinate(random), 0, coordinate(random)};
        } else if (pick < 0.02f) {
          const Single special[] = {0.0f, -0.0f, 2.5f, -2.5f, 5, -5, 7.5f, 12.5f, -47.5f, 52.5f, 55, 1e-30f};
          p.x = special[random() % std::size(special)];
          p.z = special[random() % std::size(special)];
        } else if (pick < 0.9f) {
          p = VecAdd(p, D3DVECTOR{unit(random) * 0.2f - 0.1f, 0, unit(random) * 0.2f - 0.1f});
        }
        s.Position = p;
        s.GridDirty = kTrue;
      }
      for (int k = 0; k < 2; ++k) {
        DestroyEnemy(static_cast<Integer>(1 + random() % EnemyShips.Upper()), kTrue);
        spawnOne();
      }
      UpdateEnemies();
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
        const EnemyShip& s = EnemyShips[i];
        const size_t at = bits.size();
        bits.resize(at + (sizeof s.GridCells + sizeof s.GridSlots) / 4 + 1);
        std::memcpy(&bits[at], &s.GridCells, sizeof s.GridCells);
        std::memcpy(&bits[at + sizeof s.GridCells / 4], &s.GridSlots, sizeof s.GridSlots);
        bits.back() = static_cast<uint32_t>(s.GridDirty);
      }
      EXPECT_TRUE(BattleReferencesHold()) << "frame " << frame;
    }
    *kept = WorkCounts.GridBoxesKept;
    FastPaths = FastPathFlags{};
    return bits;
  };
  long long keptFast = 0, keptLiteral = 0;
  const std::vector<uint32_t> fast = run(true, &keptFast);
  const std::vector<uint32_t> literal = run(false, &keptLiteral);
  ASSERT_EQ(fast.size(), literal.size());
  EXPECT_TRUE(fast == literal);
  EXPECT_GT(keptFast, 30000) << "most small moves stay inside their boxes";
  EXPECT_EQ(keptLiteral, 0);
}
