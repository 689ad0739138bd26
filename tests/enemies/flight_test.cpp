// The AI and flight: arrivals by warp, jump point and carrier, the attack patterns' legs, steering
// and banking, gravity, leaving after the station is lost, and the search for a free waypoint.
#include "tests/enemies/fleet_test_support.h"

#include <cstring>
#include <utility>

#include "backdrop/backdrop.h"
#include "enemies/enemies_internal.h"

namespace {

Single YawOf(const D3DVECTOR& v) {
  Single yaw, pitch, length;
  DirectionToAngles(yaw, pitch, VecNormalize(v, length));
  return yaw;
}

// Angle difference a - b folded into -180 .. 180.
double AngleDelta(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

class FlightTest : public FleetTest {
 protected:
  // Runs the AI until the state changes (at most `limit` frames); returns the frames it took.
  int RunUntilStateChanges(Integer ship, int limit = 100000) {
    const Integer state = EnemyShips[ship].AIState;
    int frames = 0;
    while (EnemyShips[ship].AIState == state && frames < limit) {
      UpdateShipAI(ship);
      ++frames;
    }
    return frames;
  }
  // One frame standing on the waypoint: the ship arrives and its next leg is set.
  void ArriveOnce(Integer ship) {
    EnemyShips[ship].Position = EnemyShips[ship].Waypoint;
    UpdateShipAI(ship);
  }
};

TEST_F(FlightTest, AWarpInRunsInFlashesFadesAndCreeps) {
  EnemyDesign d = MakeDesign(4, 1, AIModeAssault);
  d.Turrets.Append(MakeTurret(WeaponEnergyBolt, 32.5f));  // EngageRange 30: engage radius 35
  const Integer design = AddDesign(d);
  ScriptedDraws draws{0.0f};  // 25 units out
  SpawnEnemy(D3DVECTOR{0, 0, -40}, D3DVECTOR{2, 0, 0}, design, 1, 0, ArrivalWarpIn);
  const Integer ship = 1;
  const D3DVECTOR anchor = EnemyShips[ship].Anchor;
  ASSERT_EQ(EnemyShips[ship].AIState, 9);
  const int run = RunUntilStateChanges(ship);
  // 25 units at 0.05 per ms: 500 ms, arriving within 100 ms of the formation point.
  EXPECT_NEAR(run * 20, 400, 20);
  ASSERT_EQ(EnemyShips[ship].AIState, 10);
  EXPECT_EQ(EnemyShips[ship].WarpPhase, 0);
  ExpectNear(EnemyShips[ship].Waypoint, VecAdd(VecScale(EnemyShips[ship].Facing, -35), anchor));
  const Single phaseAtFlash = EnemyShips[ship].Phase;
  EXPECT_NEAR(phaseAtFlash, 0.0008 * 20 * run, 1e-4);
  UpdateShipAI(ship);  // stretched along its length by the flash
  EXPECT_NEAR(Length(VecTransform(D3DVECTOR{0, 0, 1}, EnemyShips[ship].Rotation)), 2 - EnemyShips[ship].WarpPhase, 1e-5);
  EXPECT_NEAR(Length(VecTransform(D3DVECTOR{1, 0, 0}, EnemyShips[ship].Rotation)), 1, 1e-5);
  const D3DVECTOR still = EnemyShips[ship].Position;
  const int flash = 1 + RunUntilStateChanges(ship);
  EXPECT_NEAR(flash * 20, 200, 20);  // graphic 13's rate, 0.005 per ms
  ASSERT_EQ(EnemyShips[ship].AIState, 11);
  ExpectNear(EnemyShips[ship].Position, still, 0);  // the timed states do not move
  const int fade = RunUntilStateChanges(ship);
  ASSERT_EQ(EnemyShips[ship].AIState, -1);
  EXPECT_EQ(EnemyShips[ship].Phase, 0);
  EXPECT_NEAR((run + flash + fade) * 20 * 0.0008, 1, 0.02);  // Phase ran from 0 to 1 over all three
  // Ready: creeps at 0.002 per ms.
  const D3DVECTOR before = EnemyShips[ship].Position;
  EnemyShips[ship].Facing = EnemyShips[ship].Heading = [&] {
    Single length;
    return VecNormalize(VecSubtract(EnemyShips[ship].Waypoint, before), length);
  }();
  UpdateShipAI(ship);
  EXPECT_NEAR(Length(VecSubtract(EnemyShips[ship].Position, before)), 0.04, 1e-5);
}

TEST_F(FlightTest, AJumpPointArrivalSlidesOutGrowsAndWaits) {
  const Integer design = AddDesign(MakeDesign(4, 1, AIModeAssault));
  SpawnEnemy(D3DVECTOR{0, 0, -50}, D3DVECTOR{3, 0, 4}, design, 1, 0, ArrivalJumpPoint);
  const Integer ship = 1;
  // The slide ignores a gravity well and does not turn.
  SpawnEnemy(D3DVECTOR{0, 0, -50}, D3DVECTOR{3, 0, 4}, design, 1, 0, ArrivalJumpPoint);
  EnemyShips[2].Info.GravityTimer = 2;
  const D3DVECTOR facing = EnemyShips[ship].Facing;
  UpdateShipAI(ship);
  UpdateShipAI(2);
  ExpectNear(EnemyShips[2].Position, EnemyShips[ship].Position, 0);
  ExpectNear(EnemyShips[ship].Facing, facing, 0);
  // 0.002 x |Anchor| = 0.01 per ms.
  EXPECT_NEAR(Length(VecSubtract(EnemyShips[ship].Position, D3DVECTOR{0, 0, -50})), 0.2, 1e-5);
  EXPECT_NEAR(Length(VecTransform(D3DVECTOR{1, 0, 0}, EnemyShips[ship].Rotation)), EnemyShips[ship].WarpPhase, 1e-6);
  int elapsed = 20 + 20 * RunUntilStateChanges(ship);
  ASSERT_EQ(EnemyShips[ship].AIState, 8);
  const D3DVECTOR anchor = EnemyShips[ship].Anchor;
  ExpectNear(EnemyShips[ship].Facing, D3DVECTOR{0, 0, 1});
  ExpectNear(EnemyShips[ship].Waypoint, VecAdd(D3DVECTOR{0, 0, -40}, anchor));  // engage radius 35 + 5
  elapsed += 20 * RunUntilStateChanges(ship);
  EXPECT_EQ(EnemyShips[ship].AIState, -1);
  EXPECT_NEAR(elapsed, 5000, 20);
  EXPECT_EQ(EnemyShips[ship].WarpPhase, 0);
  EXPECT_NEAR(Length(VecTransform(D3DVECTOR{1, 0, 0}, EnemyShips[ship].Rotation)), 1, 1e-6);
}

TEST_F(FlightTest, ALaunchedCraftStartsItsPatternAtOnce) {
  const Integer design = AddDesign(MakeDesign(1, 1, AIModeBomber));
  SpawnEnemy(D3DVECTOR{0, -1, -30}, D3DVECTOR{1, 0, 0}, design, 1, 0, ArrivalCarrier);
  UpdateShipAI(1);
  EXPECT_EQ(EnemyShips[1].AIState, AIStateApproach);
}

TEST_F(FlightTest, BombersAndFightersRunInPassAndBreakAway) {
  Mission.Station.Position.y = 2;
  for (const bool fighter : {false, true}) {
    SCOPED_TRACE(fighter ? "fighter" : "bomber");
    EnemyShips.Clear();
    const Integer design = AddDesign(MakeDesign(1, 1, fighter ? AIModeFighter : AIModeBomber));
    SpawnEnemy(D3DVECTOR{0, 0, -40}, D3DVECTOR{1, 0, 0}, design, 1, 0, 0);
    const Integer ship = static_cast<Integer>(EnemyShips.Upper());
    EnemyShip& s = EnemyShips[ship];
    const D3DVECTOR anchor = s.Anchor;
    ASSERT_NEAR(anchor.x, -1, 1e-5);  // the group faces south, so the offset turns west
    s.AIState = AIStateReady;
    ScriptedDraws draws{0.75f, 0.5f, 0.0f};
    ArriveOnce(ship);
    EXPECT_EQ(s.AIState, 0);
    ExpectNear(s.Waypoint, VecAdd(D3DVECTOR{0, 0, -10}, anchor));
    ArriveOnce(ship);
    EXPECT_EQ(s.AIState, 4);
    ExpectNear(s.Waypoint, VecAdd(D3DVECTOR{0, fighter ? 3.5f : 3.0f, -5}, anchor));
    ArriveOnce(ship);
    EXPECT_EQ(s.AIState, 5);
    if (fighter) {
      // Past the station and beyond: 10 units on, turned back by the draw (0.75: +15 degrees).
      ExpectNear(s.Anchor, D3DVECTOR{}, 0);
      const D3DVECTOR w = VecAdd(AnglesToDirection(YawOf(s.Position) + 180 + 15, 0, 10), s.Position);
      ExpectNear(s.Waypoint, D3DVECTOR{w.x, 2 + w.y + 1.5f, w.z});
    } else {
      // Dive: the run's point one unit lower, then 2.5 units out from the station, 2 up.
      const D3DVECTOR c{0, 2, -5};
      const D3DVECTOR w = VecScale(c, static_cast<Single>(2.5 / Length(c)));
      ExpectNear(s.Waypoint, VecAdd(D3DVECTOR{w.x, w.y + 2, w.z}, anchor));
      ExpectNear(s.Anchor, anchor, 0);
    }
    const D3DVECTOR before = s.Waypoint;
    s.Position = before;
    UpdateShipAI(ship);
    EXPECT_EQ(s.AIState, 6);
    ExpectNear(s.Anchor, D3DVECTOR{}, 0);
    const Single yaw = YawOf(s.Position);
    if (fighter) {
      ExpectNear(s.Waypoint, AnglesToDirection(yaw + 0, 0, 12.5f));  // draws 0.5, 0: r1 0, r2 0.5
    } else {
      ExpectNear(s.Waypoint, AnglesToDirection(yaw - 10 + 0.75f * 20, 0, 37.5f));
    }
    const D3DVECTOR regroup = s.Waypoint;
    ArriveOnce(ship);
    EXPECT_EQ(s.AIState, 0);  // and round again, without the formation
    ExpectNear(s.Waypoint, VecScale(regroup, static_cast<Single>(10 / Length(regroup))));
    EXPECT_EQ(draws.drawn, fighter ? 3 : 1);
  }
}

TEST_F(FlightTest, ALancerOrbitsTwentyDegreesThenTenPerLeg) {
  EnemyDesign d = MakeDesign(3, 1, AIModeLancer);
  d.Speed = 0.004f;
  const Integer design = AddDesign(d);
  FrameMs = 0.01;  // the ship barely moves: the radius stays 20
  for (const Single draw : {0.2f, 0.7f}) {
    const Integer ship = Spawn(design, D3DVECTOR{0, 0, -20}, ArrivalFormation);
    EnemyShip& s = EnemyShips[ship];
    s.AIState = AIStateApproach;
    s.Position = s.Waypoint = D3DVECTOR{0, 0, -20};
    ScriptedDraws draws{draw};
    UpdateShipAI(ship);
    const Single sign = draw < 0.5f ? -1 : 1;
    EXPECT_EQ(s.AIState, draw < 0.5f ? AIStateOrbitLeft : AIStateOrbitRight);
    EXPECT_NEAR(AngleDelta(YawOf(s.Waypoint), 0), sign * 20, 0.01);
    EXPECT_NEAR(Length(s.Waypoint), 20, 0.002);
    for (int leg = 1; leg <= 3; ++leg) {
      const Single from = YawOf(s.Waypoint);
      ArriveOnce(ship);
      EXPECT_NEAR(AngleDelta(YawOf(s.Waypoint), from), sign * 10, 0.11) << leg;  // table steps of 0.1 degree
    }
    EXPECT_EQ(draws.drawn, 1);
  }
}

TEST_F(FlightTest, AssaultShipsFaceTheStationAndBroadsidesTurnSideOn) {
  for (const Integer mode : {AIModeAssault, AIModeBroadside}) {
    const Integer ship = Spawn(AddDesign(MakeDesign(4, 1, mode)), D3DVECTOR{0, 0, -25}, 0);
    EnemyShip& s = EnemyShips[ship];
    s.AIState = AIStateApproach;
    ArriveOnce(ship);
    ASSERT_EQ(s.AIState, AIStateHold);
    const D3DVECTOR held = s.Position;
    ExpectNear(s.Waypoint, held, 0);
    s.GridDirty = kFalse;
    const D3DVECTOR want = mode == AIModeAssault ? D3DVECTOR{0, 0, 1} : D3DVECTOR{-1, 0, 0};
    ExpectNear(s.Heading, want, 1e-3);
    for (int f = 0; f < 200; ++f) UpdateShipAI(ship);
    EXPECT_EQ(s.AIState, AIStateHold);
    ExpectNear(s.Position, held, 0);
    ExpectNear(s.Facing, want, 1e-3);
    EXPECT_FALSE(IsTrue(s.GridDirty));
  }
}

// The flight skips a holding ship's arrival, which runs the pattern's leg for holding: every
// pattern, and a mode outside them, must leave the ship as it stands and draw nothing.
TEST_F(FlightTest, NoPatternHasALegForAHoldingShip) {
  const Integer design = AddDesign(MakeDesign(4, 1, AIModeAssault));
  for (const Integer mode : {0, 1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(mode);
    const Integer ship = Spawn(design, D3DVECTOR{3, 1, -25}, 0);
    EnemyShip& s = EnemyShips[ship];
    s.Info.AIMode = mode;
    s.AIState = AIStateHold;
    s.Waypoint = s.Position;
    s.Heading = D3DVECTOR{0, 0, 1};
    s.Anchor = D3DVECTOR{1, 2, 3};
    const EnemyShip before = s;
    ScriptedDraws draws;
    RunAttackPattern(ship);
    EXPECT_EQ(draws.drawn, 0);
    EXPECT_EQ(s.AIState, AIStateHold);
    EXPECT_EQ(s.Info.AIMode, mode);
    for (const auto& [now, was] : {std::pair{s.Waypoint, before.Waypoint}, std::pair{s.Heading, before.Heading},
                                   std::pair{s.Anchor, before.Anchor}, std::pair{s.Position, before.Position},
                                   std::pair{s.Facing, before.Facing}})
      EXPECT_EQ(std::memcmp(&now, &was, sizeof now), 0);
  }
}

TEST_F(FlightTest, TheStepIsSlowedByGravityCappedAndNeverBelowAThousandth) {
  EnemyDesign d = MakeDesign(2, 1, AIModeBomber);
  d.Speed = 0.1f;
  d.RotSpeed = 0.001f;
  const Integer design = AddDesign(d);
  auto step = [&](Single gravity, const D3DVECTOR& facing, Single distance, Single speed) {
    const Integer ship = Spawn(design, D3DVECTOR{0, 0, -30}, ArrivalFormation);
    EnemyShip& s = EnemyShips[ship];
    s.AIState = AIStateAttackRun;
    s.Position = D3DVECTOR{0, 0, -30};
    s.Waypoint = D3DVECTOR{0, 0, -30 + distance};
    s.Facing = facing;
    s.Speed = speed;
    s.Info.GravityTimer = gravity;
    s.GridDirty = kFalse;
    UpdateShipAI(ship);
    EXPECT_TRUE(IsTrue(s.GridDirty));
    return Length(VecSubtract(s.Position, D3DVECTOR{0, 0, -30}));
  };
  const D3DVECTOR ahead{0, 0, 1}, across{1, 0, 0};
  EXPECT_NEAR(step(0, ahead, 40, 0.1f), 2, 1e-5);
  EXPECT_NEAR(step(2, ahead, 40, 0.1f), 1, 1e-5);       // G = 10 / 20
  EXPECT_EQ(step(-0.0f, ahead, 40, 0.1f), step(0, ahead, 40, 0.1f));  // a timer of -0 slows nothing either
  EXPECT_NEAR(step(0.25f, ahead, 40, 0.1f), 2 * 10 / 11.25, 1e-5);
  EXPECT_NEAR(step(0, ahead, 1.5f, 0.1f), 1.5, 1e-5);   // facing it: no farther than the waypoint
  EXPECT_NEAR(step(0, across, 1.5f, 0.1f), 2, 1e-5);    // not yet facing it: up to 5 units
  EXPECT_NEAR(step(0, across, 40, 0.3f), 5, 1e-5);
  EXPECT_NEAR(step(0, ahead, 40, 0), 0.001, 1e-6);
}

TEST_F(FlightTest, ATurnBanksToSixtyDegreesAndLevelsOutAfter) {
  EnemyDesign d = MakeDesign(2, 1, AIModeBomber);
  d.RotSpeed = 1;
  const Integer ship = Spawn(AddDesign(d), D3DVECTOR{0, 0, -30}, ArrivalFormation);
  EnemyShip& s = EnemyShips[ship];
  s.AIState = AIStateAttackRun;
  s.Facing = D3DVECTOR{0, 0, 1};
  s.Waypoint = VecAdd(s.Position, AnglesToDirection(10, 0, 1000));  // nearly behind it
  Single peak = 0;
  for (int f = 0; f < 12; ++f) {
    UpdateShipAI(ship);
    if (std::fabs(s.Angles.z) > std::fabs(peak)) peak = s.Angles.z;
  }
  EXPECT_NEAR(std::fabs(peak), 60 - 2, 1e-4);  // capped at 60 while turning, eased by 2 each frame
  ASSERT_NEAR(VecDot(s.Facing, s.Heading), 1, 1e-6);
  for (int f = 0; f < 5; ++f) {
    const Single before = s.Angles.z;
    UpdateShipAI(ship);
    EXPECT_NEAR(std::fabs(before) - std::fabs(s.Angles.z), std::min(2.0f, std::fabs(before)), 1e-4);
  }
}

TEST_F(FlightTest, ShipsLeaveSilentlyOnceTheStationIsLost) {
  for (const Integer sector : {0, 2}) {
    Mission.Sector = sector;
    EnemyShips.Clear();
    Scene.Debris.Clear();
    EnemyDesign d = MakeDesign(4, 1, AIModeAssault);
    d.Speed = 0.05f;
    d.RotSpeed = 0.5f;
    const Integer ship = Spawn(AddDesign(d), D3DVECTOR{0, 0, -30}, ArrivalFormation);
    EnemyShip& s = EnemyShips[ship];
    Mission.Station.Exists = kFalse;
    s.AIState = AIStateStationLost;
    s.Anchor = D3DVECTOR{};
    s.Waypoint = D3DVECTOR{0, 0, -52.5f};
    PlayedSounds sounds;
    std::vector<Integer> states = {s.AIState};
    int frames = 0;
    while (EnemyShips.Upper() == 1 && frames < 5000) {
      UpdateEnemies();
      ++frames;
      if (EnemyShips.Upper() == 1 && EnemyShips[1].AIState != states.back()) states.push_back(EnemyShips[1].AIState);
      ASSERT_TRUE(BattleReferencesHold());
    }
    EXPECT_EQ(EnemyShips.Upper(), 0);
    // The last state seen is 1: the silent destruction parks the ship for its removal.
    EXPECT_EQ(states, (std::vector<Integer>{-2, 12, 13, 14, 1}));
    EXPECT_EQ(Mission.Points, 0);
    EXPECT_TRUE(Scene.Debris.Empty()) << "a ship that left leaves no wreckage";
    EXPECT_EQ(sounds.ids, sector == 0 ? std::vector<Integer>{} : std::vector<Integer>{20});
  }
}

TEST_F(FlightTest, ALeavingShipVanishesOnlyBeyond105Units) {
  const Integer design = AddDesign(MakeDesign(4, 1, AIModeAssault));
  for (const Single z : {105.0f, 105.01f}) {
    EnemyShips.Clear();
    const Integer ship = Spawn(design, D3DVECTOR{0, 0, -30}, ArrivalFormation);
    EnemyShip& s = EnemyShips[ship];
    s.AIState = AIStateExitRun;
    s.Position = D3DVECTOR{0, 0, -z};
    s.Facing = D3DVECTOR{0, 0, -1};
    s.Waypoint = D3DVECTOR{0, 0, -400};
    UpdateShipAI(ship);
    EXPECT_EQ(IsTrue(s.Info.Alive), z == 105.0f) << z;
    EXPECT_EQ(s.AIState, z == 105.0f ? AIStateExitRun : AIStateHold) << z;
  }
}

class WaypointTest : public FleetTest {
 protected:
  Integer ShipOf(Integer shipClass, Single size, const D3DVECTOR& waypoint) {
    const Integer ship = Spawn(AddDesign(MakeDesign(shipClass, 1, AIModeAssault, 1, size)), D3DVECTOR{0, 0, -30},
                               ArrivalFormation);
    EnemyShips[ship].Waypoint = waypoint;
    return ship;
  }
};

TEST_F(WaypointTest, ASecondShipTakesTheFirstFreePlaceOfTheRingSearch) {
  const D3DVECTOR wanted{0, 0, -30};
  ShipOf(4, 0.5f, wanted);
  const Integer second = ShipOf(4, 0.5f, D3DVECTOR{});
  const D3DVECTOR got = FindFreeWaypoint(wanted, second, 1);
  // Steps of 0.5 across the bearing (east for a point north of the station) and upward. Places
  // within 1 unit of the first waypoint touch it; the first one clear is two steps to the west and
  // one step up.
  ExpectNear(got, D3DVECTOR{-1, 0.5f, -30});
  EXPECT_GT(Length(VecSubtract(got, wanted)), 1);
  // Without the first ship the wanted point itself is free.
  EnemyShips[1].Info.Alive = kFalse;
  ExpectNear(FindFreeWaypoint(wanted, second, 1), wanted, 0);
}

TEST_F(WaypointTest, SmallCraftGiveWayToLargeShipsNeverTheReverse) {
  const D3DVECTOR wanted{20, 0, 0};
  const Integer cruiser = ShipOf(4, 0.5f, wanted);
  const Integer fighter = ShipOf(1, 0.2f, wanted);
  EXPECT_GT(Length(VecSubtract(FindFreeWaypoint(wanted, fighter, 1), wanted)), 0.5);
  ExpectNear(FindFreeWaypoint(wanted, cruiser, 1), wanted, 0);
  // A gunship gives way to another gunship.
  const Integer gunship = ShipOf(2, 0.2f, D3DVECTOR{});
  EnemyShips[cruiser].Info.Alive = kFalse;
  EXPECT_GT(Length(VecSubtract(FindFreeWaypoint(wanted, gunship, 1), wanted)), 0.2);
}

TEST_F(WaypointTest, ASizeOfZeroStillSpreadsShipsApart) {
  const D3DVECTOR wanted{0, 0, 25};
  ShipOf(4, 0, wanted);
  const Integer second = ShipOf(4, 0, D3DVECTOR{});
  const D3DVECTOR got = FindFreeWaypoint(wanted, second, 1);
  EXPECT_GT(Length(VecSubtract(got, wanted)), 0.1);
  EXPECT_LT(Length(VecSubtract(got, wanted)), 0.5);
}

TEST_F(WaypointTest, SixtyFourBlockedRingsGiveTheWantedPoint) {
  const D3DVECTOR wanted{0, 0, -30};
  ShipOf(4, 1000, wanted);
  const Integer second = ShipOf(4, 0.5f, D3DVECTOR{});
  ExpectNear(FindFreeWaypoint(wanted, second, 1), wanted, 0);
}
