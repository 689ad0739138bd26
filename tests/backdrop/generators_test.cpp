// The backdrop generators under a scripted random sequence: what each one stores and the order in
// which it draws, which decides the layout of every scene.
#include <cmath>

#include "engine/camera.h"
#include "engine/graphics.h"
#include "tests/backdrop/backdrop_test_support.h"
#include "tests/support/scripted_random.h"

namespace {

// This is 1 - 2^-24, the largest float below 1, and so the top of a random draw that never reaches
// 1 itself.
constexpr Single kLargestDraw = 1.0f - 1.0f / 16777216.0f;

using GeneratorTest = BackdropTest;

// The expected colour goes through the same HSVToRGB as the generator, so these checks cover the
// choice of hue, saturation and value, not the conversion.
void ExpectColour(const NebulaColour& c, Integer hue, Single saturation, Single value, const char* what) {
  Single r, g, b;
  HSVToRGB(hue, saturation, value, r, g, b);
  EXPECT_FLOAT_EQ(c.Red, r) << what;
  EXPECT_FLOAT_EQ(c.Green, g) << what;
  EXPECT_FLOAT_EQ(c.Blue, b) << what;
  EXPECT_EQ(c.Unused, 0) << what;
}

// A belt arc of radius 500 and 36 degrees whose density gives count asteroids.
void AddTestBelt(Integer count, Single tiltDeg) {
  // 36 degrees are a tenth of the circle: 500 x 6.2832 x 0.1 = 314.16, and a fifth of that is
  // 62.83.
  const Single arcLength = static_cast<Single>(500 * 6.28318530717958 * 0.1 / 5);
  // Solves count = density x 5.5 x arcLength for the density. Four asteroids need 4 / 345.6, about
  // 0.0116.
  const Single density = static_cast<Single>(count / (5.5 * arcLength));
  AddAsteroidBelt(D3DVECTOR{}, 90, 36, tiltDeg, 500, 2, density, 10);
}

}  // namespace

TEST_F(GeneratorTest, AFarStarLiesOnTheFarSphereAndASunWhereItIsGiven) {
  // The script is handed out in order, one value for each random call, and once it runs out the
  // draws are 0. A generator that drew in another order would store the values in the wrong
  // fields.
  ScriptedDraws draws{0.25f, 0.75f};
  AddStar(D3DVECTOR{3, 4, 0}, 7, 3, kFalse);
  ASSERT_EQ(Scene.Stars.Upper(), 1);
  const Star& star = Scene.Stars[1];
  // For a far star the position serves as a direction only: (3, 4, 0) has length 5, so it becomes
  // (0.6, 0.8, 0) x 46080. The sun added below keeps (3, 4, 0) unchanged.
  EXPECT_FLOAT_EQ(star.Position.x, 27648);
  EXPECT_FLOAT_EQ(star.Position.y, 36864);
  EXPECT_EQ(star.Position.z, 0);
  // The draws: TwinklePhase, then SpinPhase.
  EXPECT_EQ(draws.drawn, 2);
  EXPECT_EQ(star.TwinklePhase, 0.25f);
  EXPECT_EQ(star.SpinPhase, 0.75f);
  EXPECT_EQ(star.Class, 3);
  EXPECT_EQ(star.Reserved, 0);
  EXPECT_EQ(star.Active, kTrue);
  EXPECT_EQ(star.Size, 7);
  EXPECT_EQ(star.IsSun, kFalse);
  EXPECT_EQ(star.SpinSpeed, 0.0002f);
  EXPECT_EQ(star.TwinkleDirection, 1);
  ExpectVector(star.Axis, D3DVECTOR{}, 0);

  AddStar(D3DVECTOR{3, 4, 0}, 7, 3, kTrue);
  ExpectVector(Scene.Stars[2].Position, D3DVECTOR{3, 4, 0}, 0);
  EXPECT_EQ(Scene.Stars[2].IsSun, kTrue);
}

TEST_F(GeneratorTest, APlanetFacesItsSunAndTakesItsTypesColours) {
  ScriptedDraws draws{0.5f};
  AddPlanet(D3DVECTOR{100, 0, 0}, 50, 7, D3DVECTOR{1100, 0, 0}, 0, -1, kTrue, kTrue);
  ASSERT_EQ(Scene.Planets.Upper(), 1);
  const Planet& planet = Scene.Planets[1];
  EXPECT_EQ(draws.drawn, 1);
  EXPECT_EQ(planet.Phase, 0.5f);
  EXPECT_EQ(planet.Type, 7);
  EXPECT_EQ(planet.Active, kTrue);
  // The scale is a fifth of the size given: 50 / 5 = 10.
  EXPECT_FLOAT_EQ(planet.Scale, 10);
  // The sun is 1000 units away along +x and the stored direction has length 1. The world matrix
  // carries the scale too, so the model point one unit forward lands at 100 + 10 = 110.
  ExpectVector(planet.SunDirection, D3DVECTOR{1, 0, 0});
  // The model's forward axis (-z) is turned toward the sun; the translation is the position.
  ExpectVector(VecTransform(D3DVECTOR{0, 0, -1}, planet.World), D3DVECTOR{110, 0, 0}, 1e-3);
  ExpectVector(VecTransform(D3DVECTOR{}, planet.World), D3DVECTOR{100, 0, 0}, 0);
  EXPECT_EQ(planet.Phase2, 0);
  EXPECT_EQ(planet.SpinSpeed, 5e-6f);
  EXPECT_EQ(planet.SpinSign, -1);
  EXPECT_EQ(planet.Flag2, kTrue);
  EXPECT_EQ(planet.HasRings, kTrue);
  EXPECT_EQ(planet.GlowGreen, 0.85f);
  EXPECT_EQ(planet.RingBlue, 0.58f);
  // The colours are kept both as separate shares and packed, and the two forms have to agree.
  EXPECT_EQ(planet.GlowColour.value, RGB24(1.0f, 0.85f, 0.5f).value);
  EXPECT_EQ(planet.RingColour.value, RGB24(0.8f, 0.75f, 0.58f).value);
  // A type outside 1 .. 9 gets black.
  AddPlanet(D3DVECTOR{}, 10, 10, D3DVECTOR{1, 0, 0}, 0, 1, kFalse, kFalse);
  EXPECT_EQ(Scene.Planets[2].GlowColour.value, 0u);
  EXPECT_EQ(Scene.Planets[2].RingRed, 0);
}

TEST_F(GeneratorTest, BlackHolesAndJumpPointsDrawOnePhase) {
  ScriptedDraws draws{0.5f, 0.25f};
  AddBlackHole(D3DVECTOR{0, -50, 900}, 40, 12.5f, -1);
  AddJumpPoint(D3DVECTOR{0, 0, 52.5f}, 2);
  // Each generator takes exactly one value, so the hole gets 0.5 and the jump point 0.25.
  EXPECT_EQ(draws.drawn, 2);
  const BlackHole& hole = Scene.BlackHoles[1];
  EXPECT_EQ(hole.Phase, 0.5f);
  EXPECT_EQ(hole.Size, 40);
  EXPECT_EQ(hole.TiltDeg, 12.5f);
  EXPECT_EQ(hole.SpinSpeed, 4e-5f);
  EXPECT_EQ(hole.SpinSign, -1);
  EXPECT_EQ(hole.Active, kTrue);
  const JumpPoint& point = Scene.JumpPoints[1];
  EXPECT_EQ(point.SpinPhase, 0.25f);
  EXPECT_EQ(point.Type, 2);
  EXPECT_EQ(point.Size, 14);
  // A jump point starts closed and inactive, unlike the black hole, which is active at once.
  EXPECT_EQ(point.Active, kFalse);
  EXPECT_EQ(point.Opening, 0);
  EXPECT_EQ(point.SpinSpeed, 5e-5f);
  EXPECT_EQ(point.OpenDirection, 1);
  ExpectVector(point.Position, D3DVECTOR{0, 0, 52.5f}, 0);
}

TEST_F(GeneratorTest, AnAsteroidDrawsItsDetailClassThenItsAngles) {
  ScriptedDraws draws{0.5f, 0.1f, 0.2f, 0.3f};
  AddAsteroid(D3DVECTOR{1, 2, 3}, 4);
  EXPECT_EQ(draws.drawn, 4);
  const Asteroid& rock = Scene.Asteroids[1];
  // The first draw picks the class, 0.5 giving 2. The next three are shares of a full turn: 0.1 x
  // 360 = 36 degrees, then 72 and 108.
  EXPECT_EQ(rock.DetailClass, 2);
  ExpectVector(rock.Angles, D3DVECTOR{36, 72, 108}, 1e-4);
  EXPECT_FLOAT_EQ(rock.Scale, 0.8f);
  EXPECT_EQ(rock.Active, kFalse);
  EXPECT_EQ(rock.SpinSpeed, 0.0002f);
  EXPECT_EQ(rock.SpinDirection, 1);
}

TEST_F(GeneratorTest, ABeltGetsOneMoreAsteroidWhenItsStepsLandExactlyOnOne) {
  {
    ScriptedDraws draws;
    // A step of 0.25 is exact in binary, so the sum reaches 1 without error and the end of the arc
    // gets an asteroid too.
    AddTestBelt(4, 0);  // t = 0, 0.25, 0.5, 0.75, 1
    EXPECT_EQ(Scene.Asteroids.Upper(), 5);
    // Seven draws for each asteroid: three by the belt for size, yaw and pitch, then the four that
    // AddAsteroid makes.
    EXPECT_EQ(draws.drawn, 5 * 7);
  }
  // Every draw 0: s = 0.1, so the size is MaxSize x Taper and the scale a fifth of it.
  const Single tapers[] = {0.2f, 0.7f, 1.2f, 0.7f, 0.2f};
  // With s = 0.1 the size factor 1.1 - s is 1, so the scale is 10 x taper / 5: 0.4 at both ends of
  // the arc and 2.4 in the middle.
  for (Long i = 1; i <= 5; ++i) EXPECT_NEAR(Scene.Asteroids[i].Scale, 2 * tapers[i - 1], 1e-5) << i;
  // The first asteroid: at 252 degrees on the arc, pushed by its offset along -z.
  const double a = 252 * M_PI / 180;
  // In numbers this is about (-475.5, 0, 154.47). The offset of 0.04 is taper 0.2 x s 0.1 x width
  // 2.
  ExpectVector(Scene.Asteroids[1].Position,
               D3DVECTOR{static_cast<Single>(500 * std::sin(a)), 0, static_cast<Single>(-500 * std::cos(a) - 0.04)},
               1e-2);

  // Empties the scene, so the count below starts from zero again.
  InitTerrain(1);
  {
    ScriptedDraws draws;
    // A step of 0.1 has no exact float. Ten additions give slightly more than 1, so the loop ends
    // one asteroid earlier than in the exact case above.
    AddTestBelt(10, 0);  // the accumulated t passes 1 after 0.9
    EXPECT_EQ(Scene.Asteroids.Upper(), 10);
  }
}

TEST_F(GeneratorTest, ABeltDrawsSizeYawAndPitchBeforeEachAsteroidsOwnDraws) {
  // The belt's three draws come first: 0.5 gives s = 0.1 + 0.9 x 0.5 = 0.55, 0.25 a yaw of 90
  // degrees and 0 a level pitch. Then 0.75 picks detail class 3 and the last three are the angles.
  ScriptedDraws draws{0.5f, 0.25f, 0.0f, 0.75f, 0.1f, 0.2f, 0.3f};
  AddTestBelt(4, 90);
  const Asteroid& rock = Scene.Asteroids[1];
  EXPECT_EQ(rock.DetailClass, 3);
  ExpectVector(rock.Angles, D3DVECTOR{36, 72, 108}, 1e-4);
  // s = 0.55: size (1.1 - 0.55) x 10 x 0.2; the offset of length 0.2 x 0.55 x 2 points along yaw 90.
  EXPECT_NEAR(rock.Scale, 0.2 * 0.55 * 10 * 0.2, 1e-5);
  // The tilt of 90 degrees stands the arc up: its z becomes y.
  const double a = 252 * M_PI / 180;
  ExpectVector(rock.Position,
               D3DVECTOR{static_cast<Single>(500 * std::sin(a) + 0.22), static_cast<Single>(-500 * std::cos(a)), 0},
               1e-2);
}

TEST_F(GeneratorTest, ANebulaHasNineRingsOfCloudsTurnedByTheBillboardMatrix) {
  // AddNebula reads the global BillboardMatrix when it places its clouds, so the matrix must be
  // set before the call. A turn about x makes its effect visible in the position.
  BillboardMatrix = RotateMatrixX(IdentityMatrix(), 90);
  ScriptedDraws draws{0.25f, 0.0f, 0.5f, 0.125f, 0.375f, 0.75f};
  // A ring gets density x 35 clouds, so 1/35 gives exactly one, and cloud n is then the cloud of
  // ring n.
  AddNebula(D3DVECTOR{5, 5, 5}, 100, 1, 1.0f / 35);  // one cloud a ring
  ASSERT_EQ(Scene.NebulaClouds.Upper(), 9);
  EXPECT_EQ(draws.drawn, 9 * 6);
  // Per cloud: yaw and pitch of its place, then DetailClass, BlendPhase, SpinPhase, direction.
  const NebulaCloud& cloud = Scene.NebulaClouds[1];
  EXPECT_EQ(cloud.DetailClass, 2);
  EXPECT_EQ(cloud.BlendPhase, 0.125f);
  EXPECT_EQ(cloud.SpinPhase, 0.375f);
  // The sixth draw decides the direction: 0.75 gives -1. The second cloud finds the script used
  // up, draws 0 and gets 1.
  EXPECT_EQ(cloud.BlendDirection, -1);
  EXPECT_EQ(Scene.NebulaClouds[2].BlendDirection, 1);
  // Yaw 90 at 0.1 x 100 gives (10, 0, 0); 90 degrees about z, (0, -10, 0); the billboard's turn
  // about x, (0, 0, 10).
  ExpectVector(cloud.Position, D3DVECTOR{5, 5, 15}, 1e-4);
  EXPECT_EQ(cloud.Dark, kFalse);
  EXPECT_EQ(cloud.Active, kFalse);
  EXPECT_EQ(cloud.SpinSpeed, 0.0002f);
  // The sizes grow outward, from 11 in ring 1 to 19 in ring 9.
  for (Long ring = 1; ring <= 9; ++ring)
    EXPECT_NEAR(Scene.NebulaClouds[ring].Size, (ring / 10.0 + 1) * 10, 1e-4) << ring;
  // Ring 1 lies at t = 0.1, so its saturation is 0.2 + 0.8 x 0.3003, about 0.44. The two colours
  // differ only in their value.
  ExpectColour(cloud.Colour1, 210, static_cast<Single>(0.2 + 0.8 * 0.1f / 0.333), 0.5f, "blue inner dim");
  ExpectColour(cloud.Colour2, 210, static_cast<Single>(0.2 + 0.8 * 0.1f / 0.333), 1.0f, "blue inner bright");
}

TEST_F(GeneratorTest, AGreyNebulaIsDarkInEveryRing) {
  ScriptedDraws draws;
  AddNebula(D3DVECTOR{}, 50, 0, 2.0f / 35);
  ASSERT_EQ(Scene.NebulaClouds.Upper(), 18);
  for (Long i = 1; i <= 18; ++i) {
    const NebulaCloud& cloud = Scene.NebulaClouds[i];
    EXPECT_EQ(cloud.Dark, kTrue) << i;
    // The grey style does not look at the ring: all 18 clouds, two in each of the nine rings, get
    // the same pair of colours.
    ExpectColour(cloud.Colour1, -1, 1, 0.11f, "grey dim");
    ExpectColour(cloud.Colour2, -1, 1, 0.55f, "grey bright");
  }
}

TEST_F(GeneratorTest, RedNebulaRingsRunFromHue360To260) {
  ScriptedDraws draws;
  AddNebula(D3DVECTOR{}, 50, 2, 1.0f / 35);
  ASSERT_EQ(Scene.NebulaClouds.Upper(), 9);
  struct Case {
    Long ring;
    Integer hue;
  } cases[] = {{4, 340}, {5, 310}, {6, 280}};
  // The middle band starts at t = 0.333 and takes 100 degrees off the hue across its width. Ring
  // 4, at t = 0.4, has gone 0.201 of the way: 360 - 20.1 is 339.9, rounded to 340.
  for (const Case& c : cases) {
    ExpectColour(Scene.NebulaClouds[c.ring].Colour1, c.hue, 1, 0.5f, "red middle dim");
    ExpectColour(Scene.NebulaClouds[c.ring].Colour2, c.hue, 1, 1.0f, "red middle bright");
  }
  // The inner band grows its saturation, the outer one fades.
  ExpectColour(Scene.NebulaClouds[1].Colour2, 0, static_cast<Single>(0.1f / 0.333), 1.0f, "red inner");
  // The ring's t is a running float sum, not ring / 10, so the expected value is built up the same
  // way to carry the same rounding.
  Single t = 0.1f;
  for (int ring = 2; ring <= 9; ++ring) t = t + 0.1f;
  const double u2 = (double(t) - 0.666) / 0.333;
  // With t near 0.9, u2 is about 0.703 and the value about (1.1 - 0.703) x 0.1 = 0.04, so the
  // outermost ring is almost black.
  ExpectColour(Scene.NebulaClouds[9].Colour1, 260, 1, static_cast<Single>((1.1 - u2) * 0.1), "red outer");
}

TEST_F(GeneratorTest, NebulaColoursBetweenTheInnerAndMiddleBandsAreKept) {
  const NebulaColour marker{0.3f, 0.6f, 0.9f, 0};
  // These lie past the inner band but before 0.333, where neither band writes, so the caller's
  // colours come back unchanged. A nebula's rings step over the gap, from 0.3 to 0.4.
  for (Single t : {0.33f, 0.331f, 0.3329f}) {
    NebulaColour c1 = marker, c2 = marker;
    GetNebulaColours(1, c1, c2, t);
    GetNebulaColours(2, c1, c2, t);
    EXPECT_EQ(c1.Green, 0.6f) << t;
    EXPECT_EQ(c2.Blue, 0.9f) << t;
  }
  NebulaColour c1 = marker, c2 = marker;
  GetNebulaColours(3, c1, c2, 0.5f);  // an unknown style
  // Leaving the colours alone for an unknown style is not an error here; the caller has to pass in
  // colours that are already set.
  EXPECT_EQ(c1.Red, 0.3f);
  // Both bands' edges: 0.333 is the middle band, 0.666 too, above it the outer band.
  GetNebulaColours(1, c1, c2, 0.333f);
  ExpectColour(c1, 210, 1, 0.25f, "blue middle start");
  GetNebulaColours(1, c1, c2, 0.666f);
  ExpectColour(c2, 250, 1, 0.75f, "blue middle end");
  GetNebulaColours(1, c1, c2, 0.7f);
  // At 0.7 the outer band has gone about 0.102 of its way, so the value is (1.1 - 0.102) x 0.5,
  // about 0.5.
  ExpectColour(c2, 250, 1, static_cast<Single>((1.1 - (0.7f - 0.666) / 0.333) * 0.5), "blue outer");
}

TEST_F(GeneratorTest, ANebulaOfAnUnknownStyleKeepsTheColoursOfThePreviousCloud) {
  ScriptedDraws draws;
  AddNebula(D3DVECTOR{}, 50, 0, 1.0f / 35);
  // Style 3 sets no colours, so its nine clouds show what the working colours held. They outlast
  // the AddNebula call that set them, which makes the result depend on the nebula generated
  // before.
  AddNebula(D3DVECTOR{}, 50, 3, 1.0f / 35);
  ASSERT_EQ(Scene.NebulaClouds.Upper(), 18);
  ExpectColour(Scene.NebulaClouds[18].Colour2, -1, 1, 0.55f, "kept grey");
  // Only the colours carry over. Dark is worked out from the cloud's own style.
  EXPECT_EQ(Scene.NebulaClouds[18].Dark, kFalse);
}

TEST_F(GeneratorTest, DensityHalfGivesEighteenCloudsARing) {
  ScriptedDraws draws;
  AddNebula(D3DVECTOR{}, 50, 1, 0.5f);  // 17.5 rounds to the even 18
  // That makes 162 clouds; cutting 17.5 down to 17 would give 153.
  EXPECT_EQ(Scene.NebulaClouds.Upper(), 9 * 18);
}

TEST_F(GeneratorTest, ACometDrawsNucleusPhaseDirectionThenAngles) {
  // The first comet uses six values and the second starts at the seventh. The nucleus runs from
  // 1.25 at a draw of 0 up to 2.5 at the largest draw, so the two comets test both ends.
  ScriptedDraws draws{0.0f, 0.75f, 0.25f, 0.1f, 0.2f, 0.3f, kLargestDraw, 0.5f, 0.5f};
  AddComet(D3DVECTOR{1, 2, 3}, D3DVECTOR{3000, 0, 0}, 1, 3, 40, 20, 0.25f, 45, 10);
  EXPECT_EQ(draws.drawn, 6);
  const Comet& comet = Scene.Comets[1];
  EXPECT_EQ(comet.NucleusSize, 1.25f);
  // The phase is not the draw itself: 0.75 is stored as 0.5.
  EXPECT_EQ(comet.Phase, 0.5f);
  EXPECT_EQ(comet.Direction, 1);
  ExpectVector(comet.Angles, D3DVECTOR{36, 72, 108}, 1e-4);
  EXPECT_EQ(comet.Type, 1);
  EXPECT_EQ(comet.Active, kFalse);
  // The position stays zero at creation; the orbit's centre is stored separately, and the comet
  // reaches its place when the orbit is first stepped.
  ExpectVector(comet.Position, D3DVECTOR{}, 0);
  ExpectVector(comet.SunPosition, D3DVECTOR{3000, 0, 0}, 0);
  ExpectVector(comet.OrbitCentre, D3DVECTOR{1, 2, 3}, 0);
  EXPECT_EQ(comet.Holder, 0);
  EXPECT_FLOAT_EQ(comet.Speed, 3e-5f);
  EXPECT_EQ(comet.SemiAxisA, 40);
  EXPECT_EQ(comet.SemiAxisB, 20);
  EXPECT_EQ(comet.FocusOffset, 0.75f);
  EXPECT_EQ(comet.YawDeg, 45);
  EXPECT_EQ(comet.TiltDeg, 10);
  EXPECT_EQ(comet.SpinPhase, 0);
  EXPECT_EQ(comet.SpinSpeed, 0.0002f);
  AddComet(D3DVECTOR{}, D3DVECTOR{}, 0, 1, 1, 1, 0, 0, 0);
  EXPECT_NEAR(Scene.Comets[2].NucleusSize, 2.5f, 1e-6);
  EXPECT_EQ(Scene.Comets[2].Direction, -1);  // a draw of 0.5 turns it the other way
}

TEST_F(GeneratorTest, AChunkIsWorthItsUnscaledSizeAndWreckageTheValueGiven) {
  // Types 0 and 1 are the chunks, worth 500 times their unscaled size: 0.05 gives 25 and 0.15
  // gives 75. Types 2 and 3 are the wreckage, which takes the 40 passed in.
  struct Case {
    Long type;
    Single draw;
    Single size;   // unscaled
    Single value;
  } cases[] = {
      {0, 0.0f, 0.05f, 25},
      {1, kLargestDraw, 0.15f, 75},
      {1, 0.5f, 0.1f, 50},
      {2, 0.5f, 0.15f, 40},
      {3, 0.0f, 0.125f, 40},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps the piece under test at row 1.
    InitTerrain(1);
    ScriptedDraws draws{c.draw, 0.1f, 0.2f, 0.3f};
    AddDebris(D3DVECTOR{1, 2, 3}, D3DVECTOR{0, 0, 3}, c.type, 40, 2);
    ASSERT_EQ(Scene.Debris.Upper(), 1);
    const DebrisPiece& piece = Scene.Debris[1];
    EXPECT_NEAR(piece.Value, c.value, 1e-4) << c.type;
    // The last argument, 2, doubles the size but not the value checked above.
    EXPECT_NEAR(piece.Size, c.size * 2, 1e-6) << c.type;
    EXPECT_FLOAT_EQ(piece.Speed, 0.002f);
    ExpectVector(piece.Direction, D3DVECTOR{0, 0, 3}, 0);  // not normalised
    ExpectVector(piece.Angles, D3DVECTOR{36, 72, 108}, 1e-4);
    EXPECT_EQ(piece.Type, c.type);
    EXPECT_EQ(piece.Holder, 0);
    EXPECT_EQ(piece.Active, kFalse);
    EXPECT_EQ(piece.SpinSpeed, 0.0002f);
    EXPECT_EQ(piece.SpinDirection, 1);
    // One draw for the size and three for the angles, the same number for all four types.
    EXPECT_EQ(draws.drawn, 4);
  }
  // Another type has no size and no value and draws only its angles.
  InitTerrain(1);
  ScriptedDraws draws;
  AddDebris(D3DVECTOR{}, D3DVECTOR{}, 7, 40, 2);
  EXPECT_EQ(Scene.Debris[1].Size, 0);
  EXPECT_EQ(Scene.Debris[1].Value, 0);
  EXPECT_EQ(draws.drawn, 3);
}
