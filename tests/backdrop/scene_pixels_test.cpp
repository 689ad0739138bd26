// A planet of the built content lit by a sun of the scene, read back offscreen: the render pass
// switches the sun's light on through the scene, and a graphics restart sets it again.
#include <filesystem>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "engine/renderstate.h"
#include "engine/math.h"
#include "tests/engine_graphics/display_fixture.h"

namespace fs = std::filesystem;

namespace {

class ScenePixelTest : public DisplayTest {
 protected:
  Model planet;

  void SetUp() override {
    DisplayTest::SetUp();
    InitTrigTables();
    for (const char* file : {"Kalvyn.dat", "Enemies.dat"})
      fs::copy_file(fs::path(KALVYN_GAME_DIR) / "Data" / file, folder.Path(std::string("Data/") + file));
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    const GeometryRec& row = GameData.Geometry[GeomPlanets + 1];
    ASSERT_GT(row.Model2, 5);
    ASSERT_TRUE(ReadModelFile(planet, std::string(KALVYN_GAME_DIR) + "/Models/" + GameData.ModelFiles[row.Model2 - 5] + ".m3d"));
    ASSERT_GE(planet.Objects.Upper(), 1);
    ASSERT_GT(planet.ScaleX, 0);
    TextureFiles.Clear();  // drawn untextured: only the light shades it
    StartDisplay();
  }

  // The planet as a sphere of radius 1 at the origin, seen from -z, lit only by the scene's lights
  // near the origin; returns the brightness of the pixels over the points (+-0.7, 0, -0.7).
  std::pair<double, double> DrawPlanet() {
    ClearScreen(0, 1, 0);
    SetCameraView(D3DVECTOR{}, D3DVECTOR{}, D3DVECTOR{}, 4, 0, kFalse);
    SetRenderStates(LastViewMatrix, 2, 1, false, false, ColorARGBValue{0}, D3DVECTOR{}, true, true, true, false, 1, 3,
                    3, true, true, true, 4, false, ColorARGBValue{}, 0);
    const Single s = 1 / planet.ScaleX;
    SetWorldTransform(ScaleMatrix(s, s, s));
    D3DMATERIAL7 white;
    white.diffuse = white.ambient = D3DCOLORVALUE{1, 1, 1, 1};
    SetMaterial(white);
    SetDeviceTexture(0);
    DrawVertices(planet.Objects[1], static_cast<Long>(planet.Objects[1].Vertices.size()), 4, 0);
    auto brightness = [](const D3DVECTOR& point) {
      Single viewZ;
      const D3DVECTOR at = WorldToScreen(point, Viewport, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), viewZ);
      const uint32_t p = FramePixel(static_cast<int>(at.x), static_cast<int>(at.y));
      return double((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
    };
    return {brightness(D3DVECTOR{0.7f, 0, -0.7f}), brightness(D3DVECTOR{-0.7f, 0, -0.7f})};
  }
};

}  // namespace

TEST_F(ScenePixelTest, ASunLightsThePlanetFromItsSideBeforeAndAfterARestart) {
  InitTerrain(1);
  SunLightIntensity = 1.0f;
  AddStar(D3DVECTOR{5000, 0, 0}, 10, 4, kTrue);  // lights along -x: the +x side faces it
  auto [sunSide, farSide] = DrawPlanet();
  EXPECT_GT(sunSide, 150);
  EXPECT_LT(farSide, 30);

  // A sun on the other side: the picture follows the light, not the model.
  InitTerrain(1);
  AddStar(D3DVECTOR{-5000, 0, 0}, 10, 4, kTrue);
  auto [plusX, minusX] = DrawPlanet();
  EXPECT_LT(plusX, 30);
  EXPECT_GT(minusX, 150);

  // What a re-created display loses is set again from the scene: give device light 1 the
  // opposite direction, restart, and the scene's sun is back at index 1.
  SetLight(1, D3DVECTOR{5000, 0, 0}, D3DVECTOR{-1, 0, 0}, 3, 1, 1, 1, 10000, 0, 0, 0, 1);
  ASSERT_TRUE(RestartGraphics());
  const SceneLight& sun = Scene.SceneLights[1];
  EXPECT_FLOAT_EQ(Lights[1].Direction.x, 1);
  EXPECT_FLOAT_EQ(Lights[1].Diffuse.r, sun.Intensity * sun.Red);
  EXPECT_FLOAT_EQ(Lights[1].Specular.g, sun.Intensity * sun.Green * sun.Specular);
  auto [afterPlusX, afterMinusX] = DrawPlanet();
  EXPECT_LT(afterPlusX, 30);
  EXPECT_GT(afterMinusX, 150);
}
