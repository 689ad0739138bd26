// The update driver: the walk over a shrinking and growing list, the weapons by type, finished
// ships and their wreckage, dying ships, status timers, shields and hangar launches.
#include "tests/enemies/fleet_test_support.h"

#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "core/fast_paths.h"
#include "core/references.h"
#include "backdrop/backdrop.h"

namespace {

// A ship holding its place (state 1) with one weapon of each given type.
Integer HoldingShip(const D3DVECTOR& at, std::vector<Integer> weaponTypes, Single size = 0.5f) {
  EnemyDesign d = MakeDesign(3, 1, 4, 1, size);
  for (Integer type : weaponTypes) d.Turrets.Append(MakeTurret(type, 20));
  return Spawn(AddDesign(d), at, ArrivalFormation);
}

// One frame's reload of a turret of Rate 0 at 20 ms: a turret that ran twice shows two.
constexpr Single kOneReload = 0.02f;

}  // namespace

using UpdateTest = FleetTest;

TEST_F(UpdateTest, ARemovalMidWalkUpdatesTheMovedShipOnceAtItsNewIndex) {
  for (int i = 0; i < 4; ++i) HoldingShip(D3DVECTOR{Single(-20 + 10 * i), 0, -30}, {WeaponEnergyBolt});
  const D3DVECTOR lastPlace = EnemyShips[4].Position;
  DestroyEnemy(2, kTrue);  // finished at once: removed in the walk
  TargetCandidate threat;
  threat.Kind = 10;
  threat.Index = 3;
  EnemyShips[1].Candidates.Append(threat);
  EnemyShips[4].Candidates.Append(threat);
  UpdateEnemies();
  ASSERT_EQ(EnemyShips.Upper(), 3);
  ExpectNear(EnemyShips[2].Position, lastPlace, 0);
  for (Long i = 1; i <= 3; ++i) EXPECT_FLOAT_EQ(EnemyShips[i].Weapons[1].Charge, kOneReload) << "updated once: " << i;
  for (Long i = 1; i <= 3; ++i) EXPECT_TRUE(EnemyShips[i].Candidates.Empty()) << i;
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(UpdateTest, TheWalkLeavesEveryShipsCandidatesAsAFreshList) {
  // The walk empties a list holding threats and leaves an empty one alone: either way the list
  // ends as a fresh one, its element 0 the default entry, frame after frame.
  struct Case {
    const char* name;
    int threats;
    bool clearedBefore;
  };
  const Case cases[] = {{"none", 0, false}, {"one", 1, false}, {"three", 3, false}, {"cleared before", 2, true}};
  std::vector<Integer> ships;
  for (size_t c = 0; c < std::size(cases); ++c) {
    const Integer ship = HoldingShip(D3DVECTOR{Single(-20 + 10 * int(c)), 0, -30}, {WeaponEnergyBolt});
    for (int k = 1; k <= cases[c].threats; ++k) {
      TargetCandidate threat;
      threat.Kind = 10;
      threat.Index = static_cast<Integer>(k);
      threat.Distance = Single(k);
      EnemyShips[ship].Candidates.Append(threat);
    }
    if (cases[c].clearedBefore) EnemyShips[ship].Candidates.Clear();
    ships.push_back(ship);
  }
  const TargetCandidate fresh{};
  for (int frame = 1; frame <= 3; ++frame) {
    UpdateEnemies();
    for (size_t c = 0; c < std::size(cases); ++c) {
      const List<TargetCandidate>& list = EnemyShips[ships[c]].Candidates;
      ASSERT_EQ(list.items.size(), 1u) << cases[c].name << " frame " << frame;
      const TargetCandidate& first = list.items[0];
      EXPECT_EQ(first.Index, fresh.Index) << cases[c].name;
      EXPECT_EQ(first.Kind, fresh.Kind) << cases[c].name;
      EXPECT_EQ(std::memcmp(&first.Distance, &fresh.Distance, sizeof fresh.Distance), 0) << cases[c].name;
      EXPECT_EQ(std::memcmp(&first.Score, &fresh.Score, sizeof fresh.Score), 0) << cases[c].name;
      EXPECT_EQ(std::memcmp(&first.Point, &fresh.Point, sizeof fresh.Point), 0) << cases[c].name;
    }
  }
}

TEST_F(UpdateTest, WeaponsRunByTypeExceptDuringTheWarpFlash) {
  const Integer ship = HoldingShip(D3DVECTOR{0, 0, -30}, {WeaponBeam, WeaponMissile, WeaponTorpedo, WeaponEnergyBolt,
                                                           WeaponSingularity, WeaponDrone, WeaponGravityWell,
                                                           WeaponBeamNoDamage});
  // Half loaded: a bolt turret or launcher reloads on, a beam turret without a target drops its
  // charge, a turret of another type is left alone.
  auto halfLoad = [ship] {
    for (Long w = 1; w <= EnemyShips[ship].Weapons.Upper(); ++w) EnemyShips[ship].Weapons[w].Charge = 0.5f;
  };
  halfLoad();
  UpdateEnemies();
  const std::vector<Single> expected = {0, 0.52f, 0.52f, 0.52f, 0.52f, 0.52f, 0.5f, 0.5f};
  ASSERT_EQ(EnemyShips[ship].Weapons.Upper(), 8);
  for (Long w = 1; w <= 8; ++w) EXPECT_FLOAT_EQ(EnemyShips[ship].Weapons[w].Charge, expected[size_t(w - 1)]) << w;
  halfLoad();
  EnemyShips[ship].AIState = AIStateWarpFlash;
  UpdateEnemies();
  for (Long w = 1; w <= 8; ++w) EXPECT_EQ(EnemyShips[ship].Weapons[w].Charge, 0.5f) << "no turret runs: " << w;
}

TEST_F(UpdateTest, AFinishedShipLeavesWreckageOnlyOnTheMissionScreen) {
  struct Case { Integer screen; Single scaleZ; bool wreck; Single size; };
  for (const Case c : {Case{6, 0.3f, true, 0.6f}, Case{6, 0.5f, true, 1}, Case{6, 2, true, 1}, Case{0, 0.3f, false, 0},
                       Case{5, 0.3f, false, 0}}) {
    Screen = c.screen;
    Scene.Debris.Clear();
    const Integer ship = HoldingShip(D3DVECTOR{5, 0, -30}, {}, c.scaleZ);
    EnemyShips[ship].Info.Value = 1234;
    EnemyShips[ship].Info.Alive = kFalse;
    EnemyShips[ship].DeathStep = 50;
    const D3DVECTOR at = EnemyShips[ship].Position;
    UpdateEnemies();
    EXPECT_EQ(EnemyShips.Upper(), 0);
    // A value of 1234 breaks into 5 pieces (1234 x 0.004 rounded) about the wreck, drifting at
    // the wreckage size / 1000.
    ASSERT_EQ(Scene.Debris.Upper(), c.wreck ? 5 : 0) << c.screen << " " << c.scaleZ;
    for (Long k = 1; k <= Scene.Debris.Upper(); ++k) {
      const DebrisPiece& piece = Scene.Debris[k];
      EXPECT_FLOAT_EQ(piece.Value, 1234.0f / 5);
      EXPECT_FLOAT_EQ(piece.Speed, static_cast<Single>(c.size * 0.001));
      EXPECT_LE(Length(VecSubtract(piece.Position, at)), 0.5 * c.size + 1e-4);
    }
  }
}

TEST_F(UpdateTest, ADyingShipStepsItsSequenceAndNothingElse) {
  const Integer ship = HoldingShip(D3DVECTOR{5, 0, -30}, {WeaponEnergyBolt});
  EnemyShips[ship].Info.Class = 4;  // a cruiser burns first
  DestroyEnemy(ship, kFalse);
  ASSERT_EQ(EnemyShips[ship].DeathStep, 1);
  const D3DVECTOR at = EnemyShips[ship].Position;
  int frames = 0;
  while (EnemyShips.Upper() == 1 && frames < 1000) {
    EXPECT_EQ(EnemyShips[1].Weapons[1].Charge, 0) << "a dying ship's turrets stand still";
    UpdateEnemies();
    ++frames;
    EXPECT_TRUE(BattleReferencesHold());
  }
  // 49 steps of 200 ms at 20 ms a frame, then the removal pass.
  EXPECT_NEAR(frames, 49 * 10 + 1, 3);
  // Its salvage value of 100 breaks into three pieces about the wreck.
  ASSERT_EQ(Scene.Debris.Upper(), 3);
  for (Long k = 1; k <= 3; ++k) EXPECT_LE(Length(VecSubtract(Scene.Debris[k].Position, at)), 0.5 + 1e-4);
}

TEST_F(UpdateTest, StatusTimersRunDownAndStopAtZero) {
  const Integer ship = HoldingShip(D3DVECTOR{5, 0, -30}, {});
  ShipInfo& info = EnemyShips[ship].Info;
  FrameMs = 50;
  info.EmpTimer = 0.05f;
  info.IonTimer = 1;
  info.GravityTimer = 0;
  DecayShipStatus(ship);
  EXPECT_EQ(info.EmpTimer, 0);
  EXPECT_FLOAT_EQ(info.IonTimer, 0.9f);
  EXPECT_EQ(info.GravityTimer, 0);
}

TEST_F(UpdateTest, ShieldsRechargeUnlessKnockedDown) {
  const Integer ship = HoldingShip(D3DVECTOR{5, 0, -30}, {});
  EnemyShip& s = EnemyShips[ship];
  FrameMs = 50;
  s.ShieldMax = 20;
  s.Shield = 0.0001f;
  RegenShipShield(ship);
  EXPECT_FLOAT_EQ(s.Shield, 0.0001f + 20 * 50 * 0.00002f);
  EXPECT_FLOAT_EQ(s.ShieldFraction, s.Shield / 20);
  s.Shield = 19.99f;
  RegenShipShield(ship);
  EXPECT_EQ(s.Shield, 20);
  EXPECT_EQ(s.ShieldFraction, 1);
  s.Shield = 0;
  RegenShipShield(ship);
  EXPECT_EQ(s.Shield, 0);
  EXPECT_EQ(s.ShieldFraction, 0);
  s.Shield = 5;
  s.ShieldMax = 0;
  RegenShipShield(ship);
  EXPECT_EQ(s.Shield, 0);
  EXPECT_EQ(s.ShieldFraction, 0);
}

class HangarTest : public FleetTest {
 protected:
  Integer craft = 0;
  Integer carrier = 0;
  void SetUp() override {
    FleetTest::SetUp();
    craft = AddDesign(MakeDesign(1, 1, 2, 3, 0.25f));  // spacing 2 x 0.25
    EnemyDesign c = MakeDesign(5, 1, 4, 1);
    c.Hangar.Append(HangarSquadron{1, 2, 3, 5000});
    const Integer design = AddDesign(c);
    // A carrier 30 units north of the station, facing it (south, +z), holding.
    carrier = Spawn(design, D3DVECTOR{0, 0, -30}, 0, 6);
    EnemyShip& s = EnemyShips[carrier];
    s.AIState = AIStateHold;
    s.Waypoint = s.Position;
    s.Heading = s.Facing;
  }
  HangarBay& Bay() { return EnemyShips[carrier].HangarBays[1]; }
};

TEST_F(HangarTest, AFlightLaunchesThenTheRestAfterTheIntervalThenNone) {
  ASSERT_EQ(Bay().CraftDesign, craft);
  UpdateHangarBay(carrier, 1);  // timer 0: launch at once
  ASSERT_EQ(EnemyShips.Upper(), 3);
  EXPECT_EQ(Bay().Remaining, 1);
  EXPECT_EQ(Bay().Timer, 5000);
  for (Long k = 2; k <= 3; ++k) {
    const EnemyShip& s = EnemyShips[k];
    EXPECT_EQ(s.AIState, AIStateLaunched);
    EXPECT_EQ(s.Info.Level, EnemyShips[carrier].Info.Level);  // carrier level 6 at wave 6
    EXPECT_EQ(s.Info.Value, 0);
  }
  FrameMs = 50;
  for (int f = 0; f < 99; ++f) UpdateHangarBay(carrier, 1);
  EXPECT_EQ(EnemyShips.Upper(), 3);
  FrameMs = 57;  // overshoots by 7 ms: dropped
  UpdateHangarBay(carrier, 1);
  EXPECT_EQ(EnemyShips.Upper(), 4);
  EXPECT_EQ(Bay().Remaining, 0);
  EXPECT_EQ(Bay().Timer, 5000);
  for (int f = 0; f < 300; ++f) UpdateHangarBay(carrier, 1);
  EXPECT_EQ(EnemyShips.Upper(), 4);
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(HangarTest, ANegativeCountNoCraftOrALostStationLaunchNothing) {
  Bay().Remaining = -1;
  UpdateHangarBay(carrier, 1);
  EXPECT_EQ(EnemyShips.Upper(), 1);
  EXPECT_EQ(Bay().Remaining, -1);
  Bay().Remaining = 3;
  Bay().CraftDesign = 0;
  UpdateHangarBay(carrier, 1);
  EXPECT_EQ(EnemyShips.Upper(), 1);
  Bay().CraftDesign = craft;
  Mission.Station.Exists = kFalse;
  UpdateHangarBay(carrier, 1);
  EXPECT_EQ(EnemyShips.Upper(), 1);
  EXPECT_EQ(Bay().Timer, 0);
}

TEST_F(HangarTest, FlightsFormUpBelowTheCarrier) {
  const Single s = 0.5f;  // 2 x ScaleZ of the craft
  const std::vector<std::vector<D3DVECTOR>> table = {
      {{0, 0, 0}},
      {{1, 0, 0}, {-1, 0, 0}},
      {{0, 0, -1}, {1, 0, 1}, {-1, 0, 1}},
      {{1, 0, -1}, {-1, 0, -1}, {1.5f, 0, 1}, {-1.5f, 0, 1}},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  const D3DVECTOR launch = ObjectPosition(D3DVECTOR{0, -s, 0}, ObjectShip, carrier, 0);
  ExpectNear(launch, VecAdd(EnemyShips[carrier].Position, D3DVECTOR{0, -s, 0}));
  for (size_t f = 0; f < table.size(); ++f) {
    const Long first = EnemyShips.Upper() + 1;
    Bay().Flight = static_cast<Integer>(f + 1);
    Bay().Remaining = 10;
    Bay().Timer = 0;
    UpdateHangarBay(carrier, 1);
    ASSERT_EQ(EnemyShips.Upper() - first + 1, static_cast<Long>(table[f].size()));
    // Facing the station from the north, the craft's frame is the carrier's turned by yaw 180.
    for (size_t k = 0; k < table[f].size(); ++k) {
      const D3DVECTOR& o = table[f][k];
      SCOPED_TRACE("flight " + std::to_string(f + 1) + " craft " + std::to_string(k + 1));
      ExpectNear(EnemyShips[first + static_cast<Long>(k)].Anchor, D3DVECTOR{-o.x * s, 0, -o.z * s});
    }
  }
}

// A flight of 16 holding craft launched among a fleet crowding the point they want: in the walk
// their waypoint searches compare with the grid of blockers only the ships from the craft before
// on (the first compares the whole fleet with the grid an earlier search left), and the craft take
// the points of the literal search.
TEST_F(HangarTest, AFlightsSearchesInTheWalkCompareOnlyTheShipsFromTheLastSearcherOn) {
  constexpr int kFleet = 200;
  auto launch = [this](bool fast) {
    SetUp();
    const Integer holder = AddDesign(MakeDesign(4, 1, 4, 1, 0.4f));
    Bay().CraftDesign = AddDesign(MakeDesign(1, 1, 4, 3, 0.25f));  // holding craft: they search
    Bay().Flight = 16;
    Bay().Remaining = 16;
    // The craft want the point 35 units out toward the carrier: the fleet holds around it.
    for (int k = 0; k < kFleet; ++k)
      Spawn(holder, D3DVECTOR{Single(k % 10 - 5) * 0.7f, 0, -35 + Single(k / 10 % 10 - 5) * 0.7f}, ArrivalFormation);
    FastPaths.Waypoints = fast;
    FindFreeWaypoint(D3DVECTOR{0, 0, -35}, 2, 1);  // a search before the frame: the grid exists
    WorkCounts = BattleWork{};
    UpdateEnemies();
    std::vector<D3DVECTOR> points;
    for (Long k = kFleet + 2; k <= EnemyShips.Upper(); ++k) {
      EXPECT_EQ(EnemyShips[k].AIState, AIStateApproach);
      points.push_back(EnemyShips[k].Waypoint);
    }
    return std::make_pair(points, WorkCounts);
  };
  const auto [literal, literalWork] = launch(false);
  const auto [fast, fastWork] = launch(true);
  ASSERT_EQ(literal.size(), 16u);
  ASSERT_EQ(fast.size(), 16u);
  for (size_t k = 0; k < 16; ++k) EXPECT_EQ(std::memcmp(&literal[k], &fast[k], sizeof literal[k]), 0) << "craft " << k + 1;
  EXPECT_GT(fastWork.WaypointCandidates, 16) << "the craft go round the fleet and each other";
  EXPECT_EQ(fastWork.WaypointCandidates, literalWork.WaypointCandidates);
  const long long ships = kFleet + 17;
  EXPECT_GE(fastWork.WaypointChecked, ships);
  EXPECT_LE(fastWork.WaypointChecked, ships + 15 * 16) << "not 16 times the fleet";
}
