// The scene record and its lights: InitTerrain, AddLight through the suns, the proximity switch
// of the render passes and the engine's light table behind them.
#include <cmath>

#include "engine/graphics.h"
#include "engine/renderstate.h"
#include "tests/backdrop/backdrop_test_support.h"

namespace {

class SceneTest : public BackdropTest {
 protected:
  void SetUp() override {
    BackdropTest::SetUp();
    Lights.Clear();
    RenderState = DeviceState{};
  }
  static bool On(Integer light) { return RenderState.LightOn[light]; }
};

// The engine's start-up light, as the full graphics start-up sets it.
void StartupLight() { SetLight(1, D3DVECTOR{-200, 200, -200}, D3DVECTOR{1, -1, 1}, 1, 1, 1, 1, 6400, 0, 0, 0, 1); }

}  // namespace

TEST_F(SceneTest, InitTerrainEmptiesEveryListAndSwitchesEveryDeviceLightOff) {
  StartupLight();
  SetLight(3, D3DVECTOR{}, D3DVECTOR{0, 0, 1}, 3, 1, 1, 1, 100, 0, 0, 0, 1);
  // A scene in use: lights, objects of every kind and grid entries.
  AddStar(D3DVECTOR{3000, 0, 0}, 10, 1, kTrue);
  AddStar(D3DVECTOR{0, 1, 0}, 1, 2, kFalse);
  AddPlanet(D3DVECTOR{100, 0, 0}, 50, 3, D3DVECTOR{3000, 0, 0}, 10, 1, kFalse, kTrue);
  AddBlackHole(D3DVECTOR{0, 0, 900}, 40, 5, 1);
  AddAsteroid(D3DVECTOR{1, 2, 3}, 2);
  AddNebulaCloud(D3DVECTOR{}, 5, NebulaColour{}, NebulaColour{}, kFalse);
  AddJumpPoint(D3DVECTOR{0, 0, 52}, 1);
  AddComet(D3DVECTOR{}, D3DVECTOR{3000, 0, 0}, 0, 1, 10, 10, 0.5f, 0, 0);
  AddDebris(D3DVECTOR{}, D3DVECTOR{}, 2, 10, 1);
  D3DVECTOR cell;
  Integer slot = 0;
  AddToGrid(&GridCell::EnemyShots, D3DVECTOR{3, 0, -4}, Integer{7}, cell, slot);
  AddToGrid(&GridCell::ShipParts, D3DVECTOR{-10, 0, 10}, GridShipPart{1, 2}, cell, slot = 0);

  InitTerrain(4);

  int cells = 0;
  for (const auto& row : Scene.ProximityGrid)
    for (const GridCell& c : row) {
      ++cells;
      EXPECT_EQ(c.ShipParts.Upper(), 0);
      EXPECT_EQ(c.PlayerShots.Upper(), 0);
      EXPECT_EQ(c.EnemyShots.Upper(), 0);
    }
  EXPECT_EQ(cells, 441);
  EXPECT_EQ(Scene.SceneLights.Upper(), 0);
  EXPECT_EQ(Scene.SkyboxSet, 4);
  for (Long upper : {Scene.Stars.Upper(), Scene.Planets.Upper(), Scene.BlackHoles.Upper(), Scene.NebulaClouds.Upper(),
                     Scene.Asteroids.Upper(), Scene.JumpPoints.Upper(), Scene.Comets.Upper(), Scene.Debris.Upper()})
    EXPECT_EQ(upper, 0);
  // Every light of the engine's table is off, the start-up light and one the scene never set.
  ASSERT_EQ(Lights.Upper(), 3);
  for (Integer i = 1; i <= 3; ++i) EXPECT_FALSE(On(i)) << i;
}

TEST_F(SceneTest, APointLightReachesOnlyPointsStrictlyInsideItsRangeCube) {
  const D3DVECTOR p{10, -4, 6};
  AddLight(p, 1, 5, 1, 1, 1, 1, 1, 0, 0, 1);
  struct Case {
    D3DVECTOR point;
    bool enabled;
  } cases[] = {
      {{15, -4, 6}, false},        // on the face x = P.x + r
      {{5, -4, 6}, false},         // on the face x = P.x - r
      {{10, 1, 6}, false},         // on the face y = P.y + r
      {{10, -4, 1}, false},        // on the face z = P.z - r
      {{14.99f, -8.99f, 10.99f}, true},
      {{10, -4, 6}, true},
      {{100, 0, 0}, false},
  };
  for (const Case& c : cases) {
    DisableAllLights();
    EnableLightsNear(c.point);
    EXPECT_EQ(On(1), c.enabled) << c.point.x << " " << c.point.y << " " << c.point.z;
  }
}

TEST_F(SceneTest, ANearPassNeverSwitchesALightOff) {
  AddLight(D3DVECTOR{0, 0, 0}, 1, 10, 1, 1, 1, 1, 1, 0, 0, 1);
  DisableAllLights();
  EnableLightsNear(D3DVECTOR{1, 1, 1});
  ASSERT_TRUE(On(1));
  EnableLightsNear(D3DVECTOR{500, 0, 0});  // far away: left as it was
  EXPECT_TRUE(On(1));
}

TEST_F(SceneTest, SpotAndDirectionalLightsReachEveryPoint) {
  AddLight(D3DVECTOR{0, 50, 0}, 2, 1, 1, 1, 1, 1, 1, 0, 0, 1);
  AddLight(D3DVECTOR{3000, 0, 0}, 3, 1, 1, 1, 1, 1, 1, 0, 0, 1);
  for (const D3DVECTOR& point : {D3DVECTOR{0, 0, 0}, D3DVECTOR{-9000, 9000, 9000}}) {
    DisableAllLights();
    EnableLightsNear(point);
    EXPECT_TRUE(On(1));
    EXPECT_TRUE(On(2));
  }
}

TEST_F(SceneTest, WithNoLightsTheSwitchesDoNothing) {
  // No scene lights: the engine's own light keeps its state.
  StartupLight();
  EnableDeviceLight(1, false);
  EnableLightsNear(D3DVECTOR{});
  EXPECT_FALSE(On(1));
  // An empty engine table: nothing is switched off, not even a device light the table lost.
  Lights.Clear();
  RenderState.LightOn[1] = true;
  DisableAllLights();
  EXPECT_TRUE(On(1));
}

TEST_F(SceneTest, ALightAtTheOriginHasNoDirection) {
  AddLight(D3DVECTOR{}, 1, 10, 1, 1, 1, 1, 1, 0, 0, 1);
  ExpectVector(Scene.SceneLights[1].Direction, D3DVECTOR{}, 0);
  AddLight(D3DVECTOR{0, 0, -20}, 1, 10, 1, 1, 1, 1, 1, 0, 0, 1);
  ExpectVector(Scene.SceneLights[2].Direction, D3DVECTOR{0, 0, 1});
}

TEST_F(SceneTest, ASunAddsADirectionalLightInItsClassColour) {
  SunLightIntensity = 0.5f;
  AddStar(D3DVECTOR{3000, 4000, 0}, 12, 1, kTrue);
  ASSERT_EQ(Scene.SceneLights.Upper(), 1);
  const SceneLight& light = Scene.SceneLights[1];
  Single r, g, b;
  HSVToRGB(230, 0.2f, 1.0f, r, g, b);
  EXPECT_EQ(light.Type, 3);
  EXPECT_EQ(light.Range, 10000);
  ExpectVector(light.Position, D3DVECTOR{3000, 4000, 0}, 0);
  ExpectVector(light.Direction, D3DVECTOR{-0.6f, -0.8f, 0});
  EXPECT_EQ(light.Red, r);
  EXPECT_EQ(light.Green, g);
  EXPECT_EQ(light.Blue, b);
  EXPECT_EQ(light.Intensity, 0.5f);
  EXPECT_EQ(light.Attenuation0, 1);
  EXPECT_EQ(light.Attenuation1, 5);
  EXPECT_EQ(light.Attenuation2, 10);
  EXPECT_EQ(light.Specular, 1);
  EXPECT_EQ(light.Colour.value, RGB24(r * 0.5f, g * 0.5f, b * 0.5f).value);
  // On the device: light 1, the colour times the intensity, switched on.
  ASSERT_EQ(Lights.Upper(), 1);
  EXPECT_EQ(Lights[1].Type, 3);
  EXPECT_FLOAT_EQ(Lights[1].Diffuse.r, r * 0.5f);
  EXPECT_FLOAT_EQ(Lights[1].Diffuse.b, b * 0.5f);
  EXPECT_TRUE(On(1));
}

TEST_F(SceneTest, SunsAddLightsOnlyWhileFewerThanEightExist) {
  for (int i = 1; i <= 9; ++i) AddStar(D3DVECTOR{100.0f * i, 0, 0}, 10, static_cast<Integer>(i % 7 + 1), kTrue);
  EXPECT_EQ(Scene.Stars.Upper(), 9);
  EXPECT_EQ(Scene.SceneLights.Upper(), 8);
  EXPECT_EQ(Lights.Upper(), 8);
  // A far star adds none.
  InitTerrain(1);
  AddStar(D3DVECTOR{100, 0, 0}, 10, 1, kFalse);
  EXPECT_EQ(Scene.SceneLights.Upper(), 0);
}

TEST_F(SceneTest, ASunOfAnUnknownClassAddsABlackLight) {
  AddStar(D3DVECTOR{0, 500, 0}, 10, 8, kTrue);
  ASSERT_EQ(Scene.SceneLights.Upper(), 1);
  const SceneLight& light = Scene.SceneLights[1];
  EXPECT_EQ(light.Red, 0);
  EXPECT_EQ(light.Green, 0);
  EXPECT_EQ(light.Blue, 0);
  EXPECT_EQ(light.Colour.value, 0u);
}

TEST_F(SceneTest, TheFirstSunReplacesTheEnginesStartupLight) {
  StartupLight();
  InitTerrain(1);
  AddStar(D3DVECTOR{0, 0, 2000}, 10, 4, kTrue);
  ASSERT_EQ(Lights.Upper(), 1);
  EXPECT_EQ(Lights[1].Type, 3);
  ExpectVector(Lights[1].Position, D3DVECTOR{0, 0, 2000}, 0);
  ExpectVector(Lights[1].Direction, D3DVECTOR{0, 0, -1});
  EXPECT_TRUE(On(1));
}

TEST_F(SceneTest, ReapplyingTheSceneLightsSetsEachAtItsIndex) {
  SunLightIntensity = 0.5f;
  AddStar(D3DVECTOR{0, 0, 2000}, 10, 5, kTrue);
  AddLight(D3DVECTOR{5, 0, 0}, 1, 20, 0.2f, 0.4f, 0.6f, 2, 1, 0, 0, 0.25f);
  // What a re-created display would have lost.
  Lights.Clear();
  RenderState = DeviceState{};
  ReapplySceneLights();
  ASSERT_EQ(Lights.Upper(), 2);
  EXPECT_EQ(Lights[1].Type, 3);
  EXPECT_EQ(Lights[2].Type, 1);
  EXPECT_FLOAT_EQ(Lights[2].Diffuse.r, 0.4f);
  EXPECT_FLOAT_EQ(Lights[2].Diffuse.g, 0.8f);
  EXPECT_FLOAT_EQ(Lights[2].Diffuse.b, 1.2f);
  EXPECT_FLOAT_EQ(Lights[2].Specular.g, 0.8f * 0.25f);
  EXPECT_EQ(Lights[2].Range, 20);
  EXPECT_TRUE(On(1));
  EXPECT_TRUE(On(2));
}
