// Wave generation: the budgets and group counts of a wave number, the spawn odds, the races by
// sector, and the spawn points of the groups.
#include "core/initext.h"
#include "tests/waves/waves_test_support.h"

namespace {
using GenerationTest = WavesTest;
}  // namespace

// Each row goes through ComputeWaveNumbers once. At sector 1, difficulty 2 the rows follow Value =
// 250 + 25 * wave^Exponent and Resources = 1000 + 275 * wave: wave 10 gives 250 + 25 * 10^1.7 =
// 1502.97 and 1000 + 2750 = 3750.
TEST_F(GenerationTest, WaveNumbersAsExactSingles) {
  struct Case {
    Integer sector, difficulty, wave;
    Single exponent;
    const char* value;
    Integer groups;
    Single resources;
  } cases[] = {
      {1, 2, 1, 1.7f, " 275", 1, 1275},
      {1, 2, 10, 1.7f, " 1502.968", 1, 3750},
      {1, 2, 31, 1.71f, " 9125.004", 2, 9525},
      // The two Singles either side of 1.9: 1.6 + 0.1 stored, then + 0.2, rounds up; 1.8 + 0.1
      // rounds down.
      {1, 2, 50, 1.90000010f, " 42515.22", 3, 14750},
      {1, 2, 51, 1.89999998f, " 44135.73", 3, 15025},
      {1, 2, 61, 1.91f, " 64506.93", 3, 17775},
      {4, 4, 10, 1.81999993f, " 1901.733", 1, 3250},  // the Single 1.8, then + 0.02
  };
  // Exponents are compared bit for bit, because the rows for waves 50 and 51 hold neighbouring
  // Singles and a tolerance would let either pass for the other. Value is compared as text,
  // including the leading space.
  for (const Case& c : cases) {
    const WaveNumbers n = ComputeWaveNumbers(c.sector, c.difficulty, c.wave);
    EXPECT_EQ(n.Exponent, c.exponent) << c.wave;
    EXPECT_EQ(FormatPlainNumber(n.Value), c.value) << c.wave;
    EXPECT_EQ(n.Groups, c.groups) << c.wave;
    EXPECT_EQ(n.Resources, c.resources) << c.wave;
  }
  // A wave has 1 + wave / 22 groups in whole-number division, with a ceiling of 8. The pairs
  // straddle the steps: 21 gives 1 and 22 gives 2, 153 gives 7 and 154 gives 8. Wave 176 would
  // give 9 and stays at 8.
  const Integer waves[] = {21, 22, 43, 44, 153, 154, 176, 400};
  const Integer groups[] = {1, 2, 2, 3, 7, 8, 8, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ComputeWaveNumbers(1, 2, waves[i]).Groups, groups[i]) << waves[i];
}

// In sector 0 the ring odds are 1 at waves 1 and 77 alike. In sectors 1 to 3 at wave 36 they are
// 0.1 times the difficulty from difficulty 2 up, and 0 below that. Type-2 odds appear in the
// sector 4 rows alone; there they fall as the difficulty rises and are the same at waves 14 and
// 60.
TEST_F(GenerationTest, SpawnOddsBySectorDifficultyAndWave) {
  struct Case {
    Integer sector, difficulty, wave;
    Single ring, type2;
  } cases[] = {
      {0, 4, 1, 1.0f, 0},       {0, 0, 77, 1.0f, 0},
      {1, 0, 36, 0, 0},         {2, 1, 36, 0, 0},         {3, 2, 36, 0.2f, 0},
      {1, 3, 36, 0.3f, 0},      {2, 4, 36, 0.4f, 0},      {3, 2, 17, 0, 0},
      {1, 4, 99, 1.1f, 0},  // past 1: every group from the ring
      {4, 0, 60, 0, 1.0f},      {4, 1, 60, 0, 0.7f},      {4, 2, 60, 0.2f, 0.5f},
      {4, 3, 60, 0.3f, 0.4f},   {4, 4, 60, 0.4f, 0.35f},  {4, 4, 14, 0, 0.35f},
  };
  for (const Case& c : cases) {
    // Both results come back through references. No row expects -1, so an output left unwritten
    // fails instead of passing as a 0.
    Single ring = -1, type2 = -1;
    SpawnOdds(c.sector, c.difficulty, c.wave, ring, type2);
    EXPECT_FLOAT_EQ(ring, c.ring) << c.sector << " " << c.difficulty << " " << c.wave;
    EXPECT_FLOAT_EQ(type2, c.type2) << c.sector << " " << c.difficulty << " " << c.wave;
  }
}

// Sectors 1 to 3 field the race of their own number. Sector 4 draws its first race and then steps
// on by one per wave, going from 3 back to 1, and sector 0 goes by Screen.
TEST_F(GenerationTest, RacesBySectorAndTheOmegaCycleFromARandomFirstRace) {
  AddFullFixtureFleet();
  AddFourJumpPoints(1, 1, 2, 2);
  for (Integer sector : {1, 2, 3}) {
    Mission.WaveState.Waves.Clear();
    ScriptedDraws draws;
    for (int w = 0; w < 3; ++w) GenerateWave(sector, 2, false);
    for (Long w = 1; w <= 3; ++w) EXPECT_EQ(Mission.WaveState.Waves[w].Race, sector);
  }
  Mission.WaveState.Waves.Clear();
  {
    // The first draw picks race 2 out of 1 to 3. The next four waves follow from it as 3, 1, 2, 3,
    // so the wrap is passed once.
    ScriptedDraws draws{DrawFor(2, 1, 3)};
    for (int w = 0; w < 5; ++w) GenerateWave(4, 2, false);
  }
  const Integer races[] = {2, 3, 1, 2, 3};
  for (Long w = 1; w <= 5; ++w) EXPECT_EQ(Mission.WaveState.Waves[w].Race, races[w - 1]) << w;

  Mission.WaveState.Waves.Clear();
  Screen = 0;
  {
    ScriptedDraws draws;
    GenerateWave(0, 4, false);
  }
  EXPECT_EQ(Mission.WaveState.Waves[1].Race, 2) << "the menu backdrop fights the Velari";
  // The list is not cleared here, so the showcase wave is appended behind the menu's and is read
  // as Waves[2].
  Screen = 5;
  {
    ScriptedDraws draws;
    GenerateWave(0, 4, false);
  }
  EXPECT_EQ(Mission.WaveState.Waves[2].Race, 1) << "the showcase fields a Terran ship";
}

// The ring lies at distance 50, inside the jump points' 52.5. A group placed on it reports mode 9
// and jump point 0, even though a point's bearing was used to find the place.
TEST_F(GenerationTest, TheRingTakesAJumpPointsBearingPlusOrMinusWholeStepsOfFiveDegrees) {
  AddFourJumpPoints(1, 1, 1, 1);
  Wave wave;
  struct Case {
    Integer difficulty, point, step;
    Single side;
    Single yaw;
  } cases[] = {
      {2, 2, 3, 0.2f, 105},   // 90 + 15
      {2, 2, 3, 0.7f, 75},    // 90 - 15
      {0, 1, 3, 0.7f, 345},   // 0 - 15, steps 1 .. 3 at Practise
      {4, 4, 15, 0.1f, 345},  // 270 + 75, steps 1 .. 15 at Very Hard
  };
  for (const Case& c : cases) {
    // The reach of the ring grows with the difficulty: 3 steps (15 degrees) at 0, 9 steps (45
    // degrees) at 2 and 15 steps (75 degrees) at 4. The step must be scripted over the same range
    // the code draws from, or DrawFor would land on another step.
    const Integer steps = static_cast<Integer>((c.difficulty + 1) * 3);
    // The order of the script is the order of the draws: ring or not (0 is below the odds of 0.5),
    // which jump point, how many steps, which side. A side of 0.2 adds the steps and 0.7 subtracts
    // them.
    ScriptedDraws draws{0.0f, DrawFor(c.point, 1, 4), DrawFor(c.step, 1, steps), c.side};
    D3DVECTOR position;
    Integer jumpPoint = -1, mode = 0;
    ChooseSpawnPoint(wave, c.difficulty, 0, 0.5f, 0, position, jumpPoint, mode);
    EXPECT_EQ(draws.drawn, 4);
    EXPECT_EQ(mode, 9);
    EXPECT_EQ(jumpPoint, 0);
    ExpectVectorNear(position, AnglesToDirection(c.yaw, 0, 50));
  }
  // A bearing between whole degrees: the ring's angle is taken to the nearest one.
  InitTerrain(1);
  {
    ScriptedDraws quiet;
    AddJumpPoint(AnglesToDirection(37.3f, 0, 52.5f), 1);
  }
  // The bearing is read back from the stored position instead of being taken as 37.3, since the
  // trip through a vector can change its last bits. The assertion makes sure it is not a whole
  // number, without which the rounding would go untested.
  Single yaw, pitch;
  DirectionToAngles(yaw, pitch, Scene.JumpPoints[1].Position);
  ASSERT_NE(yaw, std::nearbyint(yaw));
  ScriptedDraws draws{0.0f, 0.0f, DrawFor(1, 1, 9), 0.2f};
  D3DVECTOR position;
  Integer jumpPoint = -1, mode = 0;
  ChooseSpawnPoint(wave, 2, 0, 0.5f, 0, position, jumpPoint, mode);
  // The step is added before rounding: about 37.3 + 5 = 42.3, which becomes 42.
  ExpectVectorNear(position, AnglesToDirection(Single(std::nearbyint(double(yaw) + 5)), 0, 50));
}

// The points have types 1, 2, 1, 2 and the search walks upwards from the drawn start to the first
// free type-2 point. Starting at 3 it passes the type-1 point and stops at 4. The first draw, 0.9,
// lies above 1 - 0.5 and so asks for type 2; the second is the start, which makes two draws in
// all.
TEST_F(GenerationTest, TheTypeTwoSearchStartsAtARandomPointAndWraps) {
  AddFourJumpPoints(1, 2, 1, 2);
  Wave wave;
  struct Case {
    Integer start;
    Integer found;
  } cases[] = {{1, 2}, {2, 2}, {3, 4}, {4, 4}};
  for (const Case& c : cases) {
    ScriptedDraws draws{0.9f, DrawFor(c.start, 1, 4)};
    D3DVECTOR position;
    Integer jumpPoint = 0, mode = 0;
    ChooseSpawnPoint(wave, 2, 0, 0, 0.5f, position, jumpPoint, mode);
    EXPECT_EQ(jumpPoint, c.found) << c.start;
    EXPECT_EQ(mode, 7);
    ExpectVectorNear(position, Scene.JumpPoints[c.found].Position, 0);
    EXPECT_EQ(draws.drawn, 2);
  }
  // From point 4, taken at this launch time, the search wraps round to point 2.
  WaveGroup taken;
  // A point counts as taken when a group already in the wave has the same JumpPoint and the same
  // LaunchTime, so both fields must match the call below. The search then refuses 4, goes on to 1,
  // which has the wrong type, and ends at 2.
  taken.JumpPoint = 4;
  taken.LaunchTime = 10000;
  wave.Groups.Append(taken);
  ScriptedDraws draws{0.9f, DrawFor(4, 1, 4)};
  D3DVECTOR position;
  Integer jumpPoint = 0, mode = 0;
  ChooseSpawnPoint(wave, 2, 10000, 0, 0.5f, position, jumpPoint, mode);
  EXPECT_EQ(jumpPoint, 2);
}

// The comparison is strict. A draw equal to the threshold stays with the ordinary search, which
// takes type-1 point 1 from start 1; the next Single above it goes to the type-2 search, which
// passes point 1 and takes 2.
TEST_F(GenerationTest, TheTypeTwoTestIsOneMinusTheOddsAsASingleBelowTheDraw) {
  AddFourJumpPoints(1, 2, 1, 2);
  Wave wave;
  const Single threshold = static_cast<Single>(1.0 - 0.35f);
  struct Case {
    Single r;
    Integer found;
  } cases[] = {{threshold, 1}, {std::nextafter(threshold, 1.0f), 2}};
  for (const Case& c : cases) {
    ScriptedDraws draws{c.r, DrawFor(1, 1, 4)};
    D3DVECTOR position;
    Integer jumpPoint = 0, mode = 0;
    ChooseSpawnPoint(wave, 4, 0, 0, 0.35f, position, jumpPoint, mode);
    EXPECT_EQ(jumpPoint, c.found) << c.r;
  }
}

// The wave passed in is the search's memory of what is taken, so the loop has to append each
// chosen group before the next call.
TEST_F(GenerationTest, OrdinaryPointsAreSharedOutPerLaunchTimeThenTheRingTakesOver) {
  AddFourJumpPoints(1, 2, 1, 2);
  Wave wave;
  D3DVECTOR position;
  Integer jumpPoint = 0, mode = 0;
  // Two groups at one launch time get the two type-1 points; a third comes from the ring.
  for (Integer expected : {1, 3, 0}) {
    // The script is long enough for the longest path. The first two groups use just the kind and
    // the start; the third finds 1 and 3 taken and goes on to the ring with three more draws:
    // point 2 at 90 degrees, one step, and the minus side, which gives 85.
    ScriptedDraws draws{0.5f, DrawFor(1, 1, 4), DrawFor(2, 1, 4), DrawFor(1, 1, 9), 0.7f};
    ChooseSpawnPoint(wave, 2, 0, 0, 0, position, jumpPoint, mode);
    EXPECT_EQ(jumpPoint, expected);
    EXPECT_EQ(mode, expected == 0 ? 9 : 7);
    EXPECT_EQ(draws.drawn, expected == 0 ? 5 : 2);
    WaveGroup group;
    group.JumpPoint = jumpPoint;
    group.LaunchTime = 0;
    wave.Groups.Append(group);
  }
  ExpectVectorNear(position, AnglesToDirection(85, 0, 50));
  // Another launch time finds point 1 free again.
  ScriptedDraws draws{0.5f, DrawFor(1, 1, 4)};
  ChooseSpawnPoint(wave, 2, 10000, 0, 0, position, jumpPoint, mode);
  EXPECT_EQ(jumpPoint, 1);
  // Without type-2 points a type-2 group goes through the ordinary search.
  InitTerrain(1);
  // Types 0 and 1 both serve the ordinary search, as point 3 of type 0 shows. Odds of 1 put the
  // threshold at 0, so 0.99 does ask for type 2 first, and the script offers start 3 to either
  // search.
  AddFourJumpPoints(0, 1, 0, 1);
  ScriptedDraws again{0.99f, DrawFor(3, 1, 4), DrawFor(3, 1, 4)};
  ChooseSpawnPoint(Wave{}, 2, 0, 0, 1.0f, position, jumpPoint, mode);
  EXPECT_EQ(jumpPoint, 3);
  EXPECT_EQ(mode, 7);
}

// Ring odds are 0 and the draw of 0.5 is not above 1 - 0.5, so this is the ordinary search falling
// back to the ring. With no bearing to take, it starts from yaw 0: two steps to the plus side give
// 10 degrees.
TEST_F(GenerationTest, ASceneWithoutJumpPointsUsesTheRingAtYawZero) {
  Wave wave;
  ScriptedDraws draws{0.5f, DrawFor(2, 1, 9), 0.2f};
  D3DVECTOR position;
  Integer jumpPoint = -1, mode = 0;
  ChooseSpawnPoint(wave, 2, 0, 0, 0.5f, position, jumpPoint, mode);
  EXPECT_EQ(draws.drawn, 3) << "no draw for a point of an empty list";
  EXPECT_EQ(mode, 9);
  EXPECT_EQ(jumpPoint, 0);
  ExpectVectorNear(position, AnglesToDirection(10, 0, 50));
}

TEST_F(GenerationTest, GroupsLaunchInThreesTenSecondsApartWithTheirShareOfTheBudgets) {
  // Dear designs keep the groups of so late a wave small.
  for (Integer c = 1; c <= 6; ++c) AddFleetDesign(1, c, 1e6f * Single(c));
  AddFourJumpPoints(1, 1, 1, 1);
  // The number of a new wave follows from the length of the list, so 199 empty waves are enough to
  // stand before it.
  Mission.WaveState.Waves.Resize(199);  // the next wave is 200: eight groups
  {
    ScriptedDraws draws;
    GenerateWave(1, 0, false);
  }
  const Wave& wave = Mission.WaveState.Waves[200];
  ASSERT_EQ(wave.Groups.Upper(), 8);
  // Launch time is 10000 ms for each full three groups before this one: groups 1 to 3 at 0, 4 to 6
  // at 10000, and the last two at 20000.
  const Single times[] = {0, 0, 0, 10000, 10000, 10000, 20000, 20000};
  const WaveNumbers n = ComputeWaveNumbers(1, 0, 200);
  for (Long g = 1; g <= 8; ++g) {
    const WaveGroup& group = wave.Groups[g];
    EXPECT_EQ(group.LaunchTime, times[g - 1]) << g;
    EXPECT_TRUE(IsTrue(group.Pending));
    double value = 0;
    for (Long s = 1; s <= group.Ships.Upper(); ++s) value += group.Ships[s].Value;
    // The ships' Values add up to the group's eighth of Resources. The tolerance is relative, one
    // part in 100000, because the shares are Singles and their sum need not be exact.
    EXPECT_NEAR(value, n.Resources / 8, n.Resources / 8 * 1e-5) << g;
  }
}

TEST_F(GenerationTest, TheMenuAlwaysComesFromTheRingAndTheShowcaseFromItsPoint) {
  AddFullFixtureFleet();
  AddFleetDesign(1, 4, 100, 3);  // a second class-4 design of race 1: the showcase takes the first
  AddFourJumpPoints(1, 1, 2, 2);
  Screen = 0;
  {
    ScriptedDraws draws;
    for (int w = 0; w < 5; ++w) GenerateWave(0, 4, false);
  }
  for (Long w = 1; w <= 5; ++w) {
    const Wave& wave = Mission.WaveState.Waves[w];
    for (Long g = 1; g <= wave.Groups.Upper(); ++g) {
      EXPECT_EQ(wave.Groups[g].ArrivalMode, 9);
      EXPECT_EQ(wave.Groups[g].JumpPoint, 0);
      // The position comes from sines and cosines in Singles, so its length is held to a
      // tolerance, while its height must be exactly 0.
      EXPECT_NEAR(Distance(wave.Groups[g].Position, D3DVECTOR{}), 50, 1e-3);
      EXPECT_EQ(wave.Groups[g].Position.y, 0);
    }
  }

  Mission.WaveState.Waves.Clear();
  Screen = 5;
  {
    ScriptedDraws draws{0.3f, 0.7f, 0.2f};
    GenerateWave(0, 4, false);
  }
  const Wave& showcase = Mission.WaveState.Waves[1];
  ASSERT_EQ(showcase.Groups.Upper(), 1);
  const WaveGroup& group = showcase.Groups[1];
  ASSERT_EQ(group.Ships.Upper(), 1);
  // The class-4 design added on top of the fleet also fits race 1, so a search that kept the last
  // match would give another index here.
  EXPECT_EQ(group.Ships[1].Design, 4) << "the first class-4 design of race 1";
  ExpectVectorNear(group.Ships[1].Offset, D3DVECTOR{}, 0);
  ExpectVectorNear(group.Position, AnglesToDirection(75, 0, 10), 0);
  EXPECT_EQ(group.ArrivalMode, 1);
  EXPECT_EQ(group.JumpPoint, 0);
}
