// The three passes over a scene with every kind of object: a halted simulation draws everything
// and moves nothing, and the passes' draws come in their fixed order at every detail.
#include <algorithm>
#include <vector>

#include "effects/effects.h"
#include "tests/backdrop/draw_test_support.h"

namespace {

using PassesDrawTest = BackdropDrawTest;

// Every phase the drawing advances, and the jump points' cycle.
std::vector<double> Phases() {
  std::vector<double> p;
  for (Long i = 1; i <= Scene.Stars.Upper(); ++i) {
    p.push_back(Scene.Stars[i].TwinklePhase);
    p.push_back(Scene.Stars[i].TwinkleDirection);
    p.push_back(Scene.Stars[i].SpinPhase);
  }
  for (Long i = 1; i <= Scene.Planets.Upper(); ++i) p.push_back(Scene.Planets[i].Phase);
  for (Long i = 1; i <= Scene.BlackHoles.Upper(); ++i) p.push_back(Scene.BlackHoles[i].Phase);
  for (Long i = 1; i <= Scene.Asteroids.Upper(); ++i) p.push_back(Scene.Asteroids[i].Phase);
  for (Long i = 1; i <= Scene.NebulaClouds.Upper(); ++i) {
    p.push_back(Scene.NebulaClouds[i].BlendPhase);
    p.push_back(Scene.NebulaClouds[i].BlendDirection);
    p.push_back(Scene.NebulaClouds[i].SpinPhase);
  }
  for (Long i = 1; i <= Scene.JumpPoints.Upper(); ++i) {
    p.push_back(Scene.JumpPoints[i].SpinPhase);
    p.push_back(Scene.JumpPoints[i].Opening);
    p.push_back(Scene.JumpPoints[i].OpenDirection);
    p.push_back(Scene.JumpPoints[i].Active);
  }
  for (Long i = 1; i <= Scene.Comets.Upper(); ++i) p.push_back(Scene.Comets[i].SpinPhase);
  for (Long i = 1; i <= Scene.Debris.Upper(); ++i) p.push_back(Scene.Debris[i].SpinPhase);
  return p;
}

// The draws of one frame of the three passes: their vertex records and counts.
std::vector<std::pair<int, Long>> FrameDraws() {
  Draw3DLog log;
  BackdropDrawTest::DrawBackdrop();
  std::vector<std::pair<int, Long>> draws;
  for (const Draw3DCall& d : DrawCopies(log)) draws.emplace_back(d.record, d.count);
  return draws;
}

}  // namespace

TEST_F(PassesDrawTest, AHaltedSimulationDrawsEverythingAndMovesNothing) {
  BuildSampleScene();
  ASSERT_GE(Scene.Asteroids.Upper(), 20);
  ASSERT_GE(Scene.NebulaClouds.Upper(), 20);
  FrameMs = 1;
  const std::vector<double> before = Phases();
  SimulationHalted = true;
  const std::vector<std::pair<int, Long>> halted = FrameDraws();
  EXPECT_EQ(Phases(), before);
  EXPECT_EQ(FrameDraws(), halted);
  EXPECT_EQ(Phases(), before);
  EXPECT_EQ(ActiveEffects.Upper(), 0);  // no tail particle

  // Running, the same frame draws the same, moves every phase and sheds tail particles.
  SimulationHalted = false;
  EXPECT_EQ(FrameDraws(), halted);
  const std::vector<double> after = Phases();
  ASSERT_EQ(after.size(), before.size());
  size_t moved = 0;
  for (size_t k = 0; k < after.size(); ++k) moved += after[k] != before[k];
  EXPECT_GT(moved, before.size() / 2);
  for (int frame = 0; frame < 20; ++frame) DrawNearTerrain(0, 0, 1024, 768);
  EXPECT_GT(ActiveEffects.Upper(), 0);
}

TEST_F(PassesDrawTest, TheSampleSceneDrawsEveryKindInThePassesOrder) {
  BuildSampleScene();
  SimulationHalted = true;
  for (const Integer detail : {1, 2, 3}) {
    SCOPED_TRACE(detail);
    TerrainDetail = detail;
    Draw3DLog log;
    DrawBackdrop();
    std::vector<Integer> textures;
    Long clears = 0;
    for (const Draw3DCall& call : log.calls) {
      if (call.kind == Draw3DCall::Clear) {
        ++clears;
        textures.push_back(-1);
      }
      if (call.kind == Draw3DCall::Draw && (textures.empty() || textures.back() != call.texture))
        textures.push_back(call.texture);
    }
    EXPECT_EQ(clears, 1);
    // The order of the textures: sky faces, star field; planets, asteroids, nebulae, black
    // holes, stars; the depth clear; jump points, nuclei and debris.
    auto row = [](Long r) { return Geometry[r].Texture1; };
    std::vector<Integer> expected;
    for (Integer k : {1, 3, 2, 4, 5, 6}) expected.push_back(row(GeomStars + k));
    expected.push_back(row(GeomStars));
    for (Long p = 1; p <= 2; ++p) {
      if (detail >= 2) expected.push_back(row(GeomPlanets));
      expected.push_back(row(GeomPlanets + Scene.Planets[p].Type));
      if (IsTrue(Scene.Planets[p].HasRings)) expected.push_back(row(GeomPlanets));
    }
    for (Long r : {GeomAsteroid, GeomNebulae, GeomBlackHole, GeomSuns}) expected.push_back(row(r));
    expected.push_back(-1);
    for (Long r : {GeomBlackHole, GeomDebris}) expected.push_back(row(r));
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());  // runs of one texture
    EXPECT_EQ(textures, expected);
  }
}
