// The real fleet end to end, headless: wave groups of every race and class launched the way the
// wave scheduler launches them (through jump points and from the ring of radius 50, in formation)
// fly two simulated minutes in a scene with jump points: they arrive by all three modes, take
// up their patterns, carriers launch their flights. Then the station is lost and every ship leaves
// and is removed without a score. The reference checker runs after every frame.
//
// Set KALVYN_FLEET_TRACE to a file name to have every frame's ship states and positions written.
#include "tests/enemies/fleet_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include "core/log.h"
#include "core/paths.h"

namespace {

constexpr Integer kWave = 60;        // every design is in service
constexpr double kFrameMs = 20;

struct Group {
  Single launchMs = 0;
  D3DVECTOR point;
  Integer jumpPoint = 0;
  Integer arrival = 0;
  std::vector<Integer> designs;
};

// Designs are race-major, three per class in class order: design k (1 .. 3) of a class.
Integer DesignOf(Integer race, Integer shipClass, Integer k) {
  return static_cast<Integer>((race - 1) * 18 + (shipClass - 1) * 3 + k);
}

Single SizeOf(Integer design) { return GeometryModel(EnemyDesigns[design].Model).ScaleZ; }

// A wedge behind the leader, the larger ships first, spaced by 1.5 x the largest size.
std::vector<D3DVECTOR> Wedge(const std::vector<Integer>& designs) {
  Single size = 0;
  for (Integer d : designs) size = std::max(size, SizeOf(d));
  const Single s = 1.5f * size;
  std::vector<D3DVECTOR> offsets;
  for (size_t k = 0; k < designs.size(); ++k) {
    const Single row = Single((k + 1) / 2);
    const Single side = k % 2 == 1 ? 1.0f : -1.0f;
    offsets.push_back(D3DVECTOR{side * row * s, 0, row * s});
  }
  return offsets;
}

struct Trace {
  std::unique_ptr<FILE, int (*)(FILE*)> file{nullptr, fclose};
  Trace() {
    if (const char* path = std::getenv("KALVYN_FLEET_TRACE")) file.reset(std::fopen(path, "wb"));
  }
  void Frame(long frame) {
    if (!file) return;
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      const EnemyShip& s = EnemyShips[i];
      std::fprintf(file.get(), "%ld\t%ld\t%s\t%d\t%d\t%.3f\t%.3f\t%.3f\r\n", frame, long(i), s.Info.Name.c_str(),
                   s.Info.Class, s.AIState, s.Position.x, s.Position.y, s.Position.z);
    }
  }
};

}  // namespace

class FleetRunTest : public FleetTest {
 protected:
  void SetUp() override {
    FleetTest::SetUp();
    BuildGamePaths(KALVYN_GAME_DIR);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadModels()) << InitStep;
    ASSERT_EQ(EnemyDesigns.Upper(), 54);
    InitTerrain(1);
    for (const Single yaw : {20.0f, 110.0f, 200.0f, 290.0f}) AddJumpPoint(AnglesToDirection(yaw, 0, 52.5f), 1);
    FrameMs = kFrameMs;
  }
};

TEST_F(FleetRunTest, WaveGroupsArriveTakeUpTheirPatternsAndLeaveWhenTheStationIsLost) {
  // Nine groups: for each race one group of every class through a jump point, one from the ring
  // and one more through a jump point, launched 8 s apart.
  std::vector<Group> groups;
  for (Integer race = 1; race <= 3; ++race) {
    for (Integer k = 1; k <= 3; ++k) {
      Group g;
      g.launchMs = Single(groups.size() * 8000);
      for (Integer c = 6; c >= 1; --c) g.designs.push_back(DesignOf(race, c, k));
      if (k == 2) {
        g.arrival = ArrivalWarpIn;
        g.point = AnglesToDirection(Single(race * 100 + 35), 0, 50);
      } else {
        g.jumpPoint = static_cast<Integer>(1 + (race + k) % 4);
        g.arrival = ArrivalJumpPoint;
        g.point = Scene.JumpPoints[g.jumpPoint].Position;
      }
      groups.push_back(g);
    }
  }

  Trace trace;
  std::vector<bool> launched(groups.size(), false);
  std::vector<std::set<Integer>> statesSeen(1);
  std::vector<Integer> arrival(1);
  std::set<std::pair<Integer, Integer>> raceAndClass;
  long frame = 0;
  const double battleMs = 120000;
  for (double now = 0; now < battleMs; now += kFrameMs, ++frame) {
    for (size_t g = 0; g < groups.size(); ++g) {
      if (launched[g] || now <= groups[g].launchMs) continue;
      launched[g] = true;
      if (groups[g].jumpPoint > 0) Scene.JumpPoints[groups[g].jumpPoint].Active = kTrue;
      const std::vector<D3DVECTOR> offsets = Wedge(groups[g].designs);
      for (size_t k = 0; k < groups[g].designs.size(); ++k) {
        SpawnEnemy(groups[g].point, offsets[k], groups[g].designs[k], kWave, 500, groups[g].arrival);
        // One launch per bay keeps the fleet at a size the sanitizer build flies in seconds.
        List<HangarBay>& bays = EnemyShips[EnemyShips.Upper()].HangarBays;
        for (Long b = 1; b <= bays.Upper(); ++b) bays[b].Remaining = std::min<Integer>(bays[b].Remaining, 1);
      }
    }
    UpdateEnemies();
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
    trace.Frame(frame);
    // Nothing dies in this phase, so indexes are stable.
    statesSeen.resize(static_cast<size_t>(EnemyShips.Upper()) + 1);
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      const EnemyShip& s = EnemyShips[i];
      ASSERT_TRUE(IsTrue(s.Info.Alive)) << i;
      if (statesSeen[i].empty()) raceAndClass.insert({s.Info.Race, s.Info.Class});
      statesSeen[i].insert(s.AIState);
    }
  }

  ASSERT_EQ(raceAndClass.size(), 18u);  // every race in every class
  int byMode[3] = {0, 0, 0};  // jump point, warp-in, carrier
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& s = EnemyShips[i];
    const std::set<Integer>& seen = statesSeen[i];
    SCOPED_TRACE("ship " + std::to_string(i) + " " + s.Info.Name + " mode " + std::to_string(s.Info.AIMode));
    const bool launchedCraft = s.Info.Value == 0;  // a group's ships carry their salvage value
    if (seen.count(AIStateJumpEmerged)) ++byMode[0];
    if (seen.count(AIStateWarpFade)) ++byMode[1];
    if (launchedCraft) {
      ++byMode[2];
    } else {
      EXPECT_TRUE(seen.count(AIStateReady)) << "never finished its arrival";
    }
    // Every ship reached its pattern.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](Integer st) { return st >= 0 && st <= 6; }));
    switch (s.Info.AIMode) {
      case AIModeAssault:
      case AIModeBroadside:
        EXPECT_EQ(s.AIState, AIStateHold);
        EXPECT_LT(VecDot(s.Facing, s.Heading), 1.0001f);
        EXPECT_GT(VecDot(s.Facing, s.Heading), 0.999f);  // turned as its pattern set
        break;
      case AIModeLancer:
        EXPECT_TRUE(s.AIState == AIStateOrbitLeft || s.AIState == AIStateOrbitRight) << s.AIState;
        break;
      default:  // Bomber, Fighter: round and round
        EXPECT_TRUE(seen.count(AIStateAttackRun) && seen.count(AIStateBreakAway) && seen.count(AIStateRegroup));
        break;
    }
  }
  EXPECT_EQ(byMode[0], 36);  // two groups of six per race through jump points
  EXPECT_EQ(byMode[1], 18);
  EXPECT_GT(byMode[2], 0) << "no carrier launched";

  // The station is lost: every ship flies out on its bearing and is removed without a score.
  const Single points = Mission.Points;
  const Long wrecks = Scene.Debris.Upper();
  Mission.Station.Exists = kFalse;
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    EnemyShip& s = EnemyShips[i];
    s.AIState = AIStateStationLost;
    s.Anchor = D3DVECTOR{};
    Single length;
    s.Waypoint = VecScale(VecNormalize(D3DVECTOR{s.Position.x, 0, s.Position.z}, length), 52.5f);
  }
  const long leaving = frame;
  while (!EnemyShips.Empty() && frame - leaving < 20000) {
    UpdateEnemies();
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
    trace.Frame(frame);
    ++frame;
  }
  EXPECT_TRUE(EnemyShips.Empty()) << EnemyShips.Upper() << " ships still there";
  for (const auto& row : Scene.ProximityGrid)
    for (const GridCell& cell : row) EXPECT_TRUE(cell.ShipParts.Empty());
  EXPECT_EQ(Mission.Points, points);
  EXPECT_EQ(Scene.Debris.Upper(), wrecks) << "ships that left leave no wreckage";
}
