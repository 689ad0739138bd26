// The wave clock frame by frame: when a wave starts, when its groups launch, how the interval
// grows, what a campaign does past its last wave, the menu's replay and the showcase.
#include "enemies/enemies.h"
#include "tests/waves/waves_test_support.h"

namespace {

// Steps the wave clock with frames of chosen length over waves built by hand, without a mission
// start. AddWave appends to Mission.WaveState.Waves, and Frame sets FrameMs and runs UpdateWaves,
// which adds the time to WaveTimer. A wave goes through two stages: the timer reaching
// WaveInterval makes it current and sets the timer back to 0, and in later frames its groups
// launch as the timer passes their launch times. Tests mostly set CurrentWave and WaveTimer right
// before the edge they are after, so few frames are needed.
class SchedulerTest : public WavesTest {
 protected:
  void SetUp() override {
    WavesTest::SetUp();
    design = AddFleetDesign(1, 2, 100, 1, 1);
    // No mission start runs here, so the fixture sets the interval that one would leave.
    Mission.WaveState.WaveInterval = 30000;
  }

  // Appends a wave with one group per launch time, each of `ships` ships of the fixture design
  // placed in formation (arrival mode 1) at the group's point.
  void AddWave(std::initializer_list<Single> launchTimes, Long ships = 1) {
    Wave wave;
    wave.Race = 1;
    for (Single t : launchTimes) {
      WaveGroup group;
      group.Pending = kTrue;
      group.LaunchTime = t;
      group.Position = D3DVECTOR{0, 0, -40};
      group.ArrivalMode = 1;
      for (Long s = 1; s <= ships; ++s) {
        WaveShip ship;
        ship.Design = design;
        // Value and Offset both carry the ship's number, so a spawned ship can be traced to its
        // plan: ship 3 has value 30 and offset (3, 0, 0).
        ship.Value = Single(10 * s);
        ship.Offset = D3DVECTOR{Single(s), 0, 0};
        group.Ships.Append(ship);
      }
      wave.Groups.Append(group);
    }
    Mission.WaveState.Waves.Append(wave);
  }

  void Frame(double ms) {
    FrameMs = ms;
    UpdateWaves();
  }

  // Index of the fixture design in EnemyDesigns; AddWave gives it to its ships, so it must be set
  // before any wave is built.
  Integer design = 0;
};

}  // namespace

// Reaching the interval is enough: 29990 + 10 = 30000 starts the wave. The timer is then 0, which
// is not past launch time 0, so even the first group waits one more frame.
TEST_F(SchedulerTest, TheFrameThatReachesTheIntervalOnlyStartsTheWave) {
  AddWave({0});
  Mission.WaveState.WaveTimer = 29990;
  Frame(10);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 1);
  EXPECT_EQ(Mission.WaveState.WaveTimer, 0);
  EXPECT_EQ(Mission.WaveState.WaveInterval, 30200);
  EXPECT_EQ(EnemyShips.Upper(), 0);
  EXPECT_TRUE(IsTrue(GroupOf(1, 1).Pending));
  Frame(0.01);  // launch time 0: the timer is past it in the next frame
  EXPECT_EQ(EnemyShips.Upper(), 1);
  EXPECT_FALSE(IsTrue(GroupOf(1, 1).Pending));
  Frame(20);
  EXPECT_EQ(EnemyShips.Upper(), 1) << "a group launches once";
}

// Launching needs the timer strictly past the time, unlike the start of a wave. Four frames give
// exactly 10000 and nothing happens; the fifth brings 12500.
TEST_F(SchedulerTest, AGroupLaunchesOnlyOnceTheTimerIsPastItsLaunchTime) {
  AddWave({10000});
  Mission.WaveState.CurrentWave = 1;
  for (int frame = 1; frame <= 4; ++frame) Frame(2500);  // 10000 exactly
  EXPECT_EQ(Mission.WaveState.WaveTimer, 10000);
  EXPECT_EQ(EnemyShips.Upper(), 0);
  Frame(2500);
  EXPECT_EQ(EnemyShips.Upper(), 1);
}

TEST_F(SchedulerTest, ALaunchSpawnsEveryShipOfTheGroupAndOpensItsJumpPoint) {
  AddFourJumpPoints(1, 1, 1, 1);
  AddWave({0});
  AddWave({0, 0}, 3);
  WaveGroup& jumping = Mission.WaveState.Waves[2].Groups[2];
  jumping.JumpPoint = 3;
  jumping.ArrivalMode = 7;
  jumping.Position = Scene.JumpPoints[3].Position;
  // Wave 2 is made current directly. Wave 1 stays pending and must not launch, so six ships are
  // expected and not seven.
  Mission.WaveState.CurrentWave = 2;
  Frame(20);
  ASSERT_EQ(EnemyShips.Upper(), 6);
  EXPECT_TRUE(IsTrue(Scene.JumpPoints[3].Active));
  EXPECT_FALSE(IsTrue(Scene.JumpPoints[1].Active));
  for (Long i = 1; i <= 6; ++i) {
    const EnemyShip& ship = EnemyShips[i];
    // Maps the ship's index to its number within its group of three: 5 becomes (5 - 1) % 3 + 1 =
    // 2, the second ship of the second group.
    const Long s = (i - 1) % 3 + 1;
    EXPECT_EQ(ship.Info.Value, Single(10 * s)) << i;
    EXPECT_EQ(ship.Info.Level, 2) << "wave 2 of a design from wave 1";
    EXPECT_EQ(ship.Info.Model, EnemyDesigns[design].Model);
    // The first group comes from -z and turns to face the station: its offset (s, 0, 0) turns to
    // (-s, 0, 0). Jump point 3 lies on +z, where the group already faces the station.
    ExpectVectorNear(ship.Anchor, D3DVECTOR{i <= 3 ? -Single(s) : Single(s), 0, 0});
    // With arrival mode 1 a ship appears at the group's point plus its turned offset; with mode 7
    // all three appear on the jump point itself, and the offset is kept in Anchor alone.
    ExpectVectorNear(ship.Position, i <= 3 ? D3DVECTOR{-Single(s), 0, -40} : Scene.JumpPoints[3].Position);
  }
}

// The interval grows at each start, so the first wave waits 30000 ms, the second 30200 and the
// third 30400. Frames of 50 ms divide all three evenly (600, 604 and 608 frames), which lets the
// times be compared exactly.
TEST_F(SchedulerTest, CampaignIntervalsGrowByTwoHundredMilliseconds) {
  AddWave({0});
  AddWave({0});
  AddWave({0});
  double elapsed = 0;
  std::vector<double> starts;
  Integer wave = 0;
  while (starts.size() < 3) {
    Frame(50);
    elapsed += 50;
    if (Mission.WaveState.CurrentWave != wave) {
      wave = Mission.WaveState.CurrentWave;
      starts.push_back(elapsed);
    }
  }
  EXPECT_EQ(starts[0], 30000);
  EXPECT_EQ(starts[1] - starts[0], 30200);
  EXPECT_EQ(starts[2] - starts[1], 30400);
  EXPECT_EQ(Mission.WaveState.WaveInterval, 30600);
}

// Frame time counts tenfold in sector 0: 29.5 ms add 295, and 5 ms take the timer from 29950 to
// 30000, just enough to start the wave.
TEST_F(SchedulerTest, SectorZeroRunsItsClockTenTimesAsFastWithoutGrowth) {
  Mission.Sector = 0;
  Screen = 0;
  AddWave({0});
  AddWave({0});
  Frame(29.5);
  EXPECT_EQ(Mission.WaveState.WaveTimer, 295);
  Mission.WaveState.WaveTimer = 29950;
  Frame(5);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 1);
  EXPECT_EQ(Mission.WaveState.WaveInterval, 30000);
  EXPECT_TRUE(SavedSnapshotWaves().empty());
}

// Wave 100 is already in the list, so starting it generates nothing; wave 101 is generated in the
// frame that starts it. The fleet and the jump points are needed for that one call.
TEST_F(SchedulerTest, ACampaignPastItsLastWaveGeneratesOneMoreThenSavesItsSnapshot) {
  AddFullFixtureFleet();
  AddFourJumpPoints(1, 1, 2, 2);
  for (int w = 0; w < 100; ++w) AddWave({0});
  Mission.WaveState.CurrentWave = 99;
  Mission.WaveState.WaveTimer = 30000;
  Frame(20);
  EXPECT_EQ(SavedSnapshotWaves(), std::vector<Long>{100});
  EXPECT_EQ(RecoveryRecords(), (std::vector<Integer>{1, 2, 100}));
  Mission.WaveState.WaveTimer = 40000;
  {
    ScriptedDraws draws;
    Frame(20);
  }
  EXPECT_EQ(Mission.WaveState.CurrentWave, 101);
  ASSERT_EQ(Mission.WaveState.Waves.Upper(), 101);
  EXPECT_GE(Mission.WaveState.Waves[101].Groups.Upper(), 1);
  EXPECT_EQ(SavedSnapshotWaves(), (std::vector<Long>{100, 101}));
  // Snapshots pile up, one per wave, while the recovery record is replaced and names the latest.
  EXPECT_EQ(RecoveryRecords(), (std::vector<Integer>{1, 2, 101}));
}

// The replay reuses the five stored waves instead of adding a sixth, so the launches of the last
// round must be undone by marking the groups pending again.
TEST_F(SchedulerTest, TheMenuReplaysItsWavesFromWaveOneWithEveryGroupPending) {
  Mission.Sector = 0;
  Screen = 0;
  for (int w = 0; w < 5; ++w) AddWave({0, 10000});
  Mission.WaveState.CurrentWave = 5;
  for (Long w = 1; w <= 5; ++w)
    for (Long g = 1; g <= 2; ++g) Mission.WaveState.Waves[w].Groups[g].Pending = kFalse;
  Mission.WaveState.WaveTimer = 30000;
  Frame(1);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 1);
  for (Long w = 1; w <= 5; ++w)
    for (Long g = 1; g <= 2; ++g) EXPECT_TRUE(IsTrue(GroupOf(w, g).Pending)) << w << " " << g;
  EXPECT_EQ(Mission.WaveState.Waves.Upper(), 5);
  EXPECT_TRUE(SavedSnapshotWaves().empty());
  Frame(1);
  // One frame of 1 ms puts the timer at 10, past launch time 0 but far from the second group's
  // 10000, hence a single ship.
  EXPECT_EQ(EnemyShips.Upper(), 1) << "wave 1's first group again";
}

TEST_F(SchedulerTest, TheShowcaseStartsAtOnceIsNotRepeatedAndRefillsTheNinthStock) {
  Mission.Sector = 0;
  Screen = 5;
  Station.OrdnanceStates.Resize(9);
  AddWave({0});
  Mission.WaveState.WaveTimer = 30000;  // as mission start leaves it
  Frame(20);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 1);
  Frame(20);
  EXPECT_EQ(EnemyShips.Upper(), 1);
  Station.OrdnanceStates[9].Stock = 2;
  // At ten times the speed, 20 ms add 200 and take the timer past the interval. With no further
  // wave to start, that moment refills the ninth stock to 8.
  Mission.WaveState.WaveTimer = 29990;
  Frame(20);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 1);
  EXPECT_EQ(Station.OrdnanceStates[9].Stock, 8);
  EXPECT_FALSE(IsTrue(GroupOf(1, 1).Pending)) << "not repeated";
  Frame(20);
  EXPECT_EQ(EnemyShips.Upper(), 1);
  EXPECT_TRUE(SavedSnapshotWaves().empty());

  // With eight ordnance types there is no ninth stock to refill.
  Station.OrdnanceStates.Resize(8);
  for (Long o = 1; o <= 8; ++o) Station.OrdnanceStates[o].Stock = 1;
  Mission.WaveState.WaveTimer = 30000;
  Frame(20);
  EXPECT_EQ(Station.OrdnanceStates.Upper(), 8);
  for (Long o = 1; o <= 8; ++o) EXPECT_EQ(Station.OrdnanceStates[o].Stock, 1);
}

// Each half blocks the clock by one condition alone. Without a station, a group whose launch time
// has passed stays where it is; in a lesson, with the station back, a timer already at the
// interval starts nothing.
TEST_F(SchedulerTest, TheClockStandsStillWithoutAStationOrInALesson) {
  AddWave({0});
  Mission.WaveState.CurrentWave = 1;
  Mission.WaveState.WaveTimer = 100;
  Station.Exists = kFalse;
  Frame(20);
  EXPECT_EQ(Mission.WaveState.WaveTimer, 100);
  EXPECT_EQ(EnemyShips.Upper(), 0);
  Station.Exists = kTrue;
  Mission.TutorialState.TutorialMode = kTrue;
  Mission.WaveState.WaveTimer = 30000;
  Frame(20);
  EXPECT_EQ(Mission.WaveState.WaveTimer, 30000);
  EXPECT_EQ(Mission.WaveState.CurrentWave, 1);
  EXPECT_EQ(EnemyShips.Upper(), 0);
}
