// The four sector scenes and the tutorial's field: the backdrop lists, the suns' lights, the
// bodies' sun, the jump points by difficulty, the comets, the station's rotation, the saved views
// and the viewport the set-up leaves, and the camera mode.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
using ScenesTest = ScreensTest;

// The yaw in degrees, 0 .. 360, of a point on the playing plane (AnglesToDirection's convention).
double YawOf(const D3DVECTOR& p) {
  // Yaw 0 lies along -z and grows towards +x: a point at (1, 0, 0) gives 90 and one at (0, 0, 1)
  // gives 180, while (-1, 0, 0) gives -90, which the next step turns into 270.
  double yaw = std::atan2(double(p.x), -double(p.z)) * 180.0 / M_PI;
  // The small margin keeps a point at yaw 0 that rounds to, say, -0.001 next to 0; wrapped to
  // 359.999 it would miss an expected 0 by a full turn.
  if (yaw < -0.01) yaw += 360;
  return yaw;
}

struct SectorCase {
  Integer sector;
  void (*setup)(Integer, Integer);
  size_t suns;
  Single light;
  size_t planets, nebulaClouds, blackHoles, comets;
  bool asteroids;
  Single rotation, cameraYaw, cameraDistance;
  Integer skybox;
};

// Row order matters: the jump yaws are looked up by sector - 1, so a row added here needs its
// entry at that place in kJumpYaws.
const SectorCase kCases[] = {
    {1, SetupMissionGemini, 1, 1.0f, 4, 0, 0, 3, true, 180, 70, 35, 1},
    {2, SetupMissionVela, 1, 1.0f, 6, 0, 0, 2, true, -15, 43, 35, 2},
    {3, SetupMissionOrion, 3, 0.5f, 6, 1, 0, 2, true, 0, 170, 35, 3},
    {4, SetupMissionOmega, 2, 0.5f, 5, 0, 3, 3, false, 105, 190, 50, 1},
};

// The jump points' yaws, in list order, by sector and difficulty 0, 2, 4.
const std::vector<std::vector<double>> kJumpYaws[] = {
    {{90}, {90, 210, 330}, {90, 162, 234, 306, 18}},
    {{135}, {135, 255, 15}, {135, 207, 279, 351, 63}},
    {{30}, {30, 150, 270}, {30, 102, 174, 246, 318}},
    {{315}, {315, 75, 195}, {315, 45, 105, 165, 225}},
};

std::vector<double> JumpYaws() {
  std::vector<double> yaws;
  for (Integer j = 1; j <= Scene.JumpPoints.Upper(); ++j) yaws.push_back(YawOf(Scene.JumpPoints[j].Position));
  return yaws;
}

// ASSERT_EQ leaves only this helper when the counts differ, which keeps the loop inside both
// vectors; the calling test carries on.
void ExpectYaws(const std::vector<double>& got, const std::vector<double>& expected, const std::string& what) {
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 0.01) << what << " point " << i + 1;
}

void ExpectView(Integer slot, Single pitch, Single yaw, Single distance, const std::string& what) {
  const SavedView& v = SavedViews[static_cast<size_t>(slot)];
  EXPECT_EQ(v.Angles.x, pitch) << what << " view " << slot;
  EXPECT_EQ(v.Angles.y, yaw) << what << " view " << slot;
  EXPECT_EQ(v.Angles.z, 0) << what << " view " << slot;
  EXPECT_EQ(v.Distance, distance) << what << " view " << slot;
  EXPECT_EQ(v.Target.x, 0) << what;
  EXPECT_EQ(v.Mode, 3) << what << " orbit camera";
}

// v must not be the zero vector: the division would give NaN, and a comparison with NaN fails. The
// sums run in double and only the result is narrowed to Single.
D3DVECTOR Normalised(const D3DVECTOR& v) {
  const double n = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  return D3DVECTOR{Single(v.x / n), Single(v.y / n), Single(v.z / n)};
}
}  // namespace

// One fixture serves all twelve builds with no reset in between, so the exact counts also show
// that a set-up replaces the previous sector's lists instead of adding to them.
TEST_F(ScenesTest, EverySectorAtThreeDifficultiesBuildsItsTables) {
  for (const SectorCase& c : kCases) {
    for (Integer d : {0, 2, 4}) {
      const std::string what = "sector " + std::to_string(c.sector) + " difficulty " + std::to_string(d);
      SelectedMission = c.sector;
      c.setup(c.sector, d);

      EXPECT_EQ(Scene.SkyboxSet, c.skybox) << what;
      // The suns follow 23 other stars, from entry 24 on, so Gemini's one sun gives 24 entries and
      // Orion's three give 26. A wrong count ends the test here, because the last entry is read as
      // the sun further down.
      ASSERT_EQ(Scene.Stars.Upper(), 23 + Long(c.suns)) << what;
      for (Long s = 24; s <= Scene.Stars.Upper(); ++s) EXPECT_TRUE(IsTrue(Scene.Stars[s].IsSun)) << what;
      // Far star 3 is of class 1, star 4 of class 2, star 1 of class 3.
      const Integer class1 = c.sector == 2 || c.sector == 4 ? 7 : 1;
      const Integer class2 = c.sector == 2 || c.sector == 4 ? 6 : 2;
      const Integer class3 = c.sector == 4 ? 5 : 3;
      EXPECT_EQ(Scene.Stars[3].Class, class1) << what;
      EXPECT_EQ(Scene.Stars[4].Class, class2) << what;
      EXPECT_EQ(Scene.Stars[1].Class, class3) << what;
      EXPECT_EQ(Scene.Stars[2].Class, 4) << what << " class 4 kept everywhere";

      ASSERT_EQ(Scene.SceneLights.Upper(), Long(c.suns)) << what << " one light per sun";
      for (Long l = 1; l <= Scene.SceneLights.Upper(); ++l) EXPECT_EQ(Scene.SceneLights[l].Intensity, c.light) << what;

      EXPECT_EQ(Scene.Planets.Upper(), Long(c.planets)) << what;
      // Only presence is compared here, so nebulaClouds in the table acts as yes or no, unlike the
      // planets, black holes and comets, whose counts must match.
      EXPECT_EQ(Scene.NebulaClouds.Empty(), c.nebulaClouds == 0) << what;
      EXPECT_EQ(Scene.BlackHoles.Upper(), Long(c.blackHoles)) << what;
      EXPECT_EQ(Scene.Asteroids.Empty(), !c.asteroids) << what;
      ASSERT_EQ(Scene.Comets.Upper(), Long(c.comets)) << what;

      // The planets look at the last sun; the comets' tails point away from it, in Omega from the
      // last black hole.
      const D3DVECTOR sun = Scene.Stars[Scene.Stars.Upper()].Position;
      for (Long p = 1; p <= Scene.Planets.Upper(); ++p) {
        const Planet& planet = Scene.Planets[p];
        const D3DVECTOR toSun = Normalised(D3DVECTOR{sun.x - planet.Position.x, sun.y - planet.Position.y,
                                                     sun.z - planet.Position.z});
        EXPECT_NEAR(planet.SunDirection.x, toSun.x, 1e-4) << what << " planet " << p;
        EXPECT_NEAR(planet.SunDirection.z, toSun.z, 1e-4) << what << " planet " << p;
      }
      const D3DVECTOR cometSun = c.sector == 4 ? Scene.BlackHoles[3].Position : sun;
      // A comet stores the position of the body itself, not a direction, so it is compared
      // exactly, while the planets' normalised directions need a tolerance.
      for (Long k = 1; k <= Scene.Comets.Upper(); ++k) {
        EXPECT_EQ(Scene.Comets[k].SunPosition.x, cometSun.x) << what << " comet " << k;
        EXPECT_EQ(Scene.Comets[k].SunPosition.z, cometSun.z) << what << " comet " << k;
      }

      // d / 2 turns difficulties 0, 2 and 4 into columns 0, 1 and 2, which hold one, three and
      // five yaws. The points are spread evenly, 120 or 72 degrees apart, as in Vela's 135, 207,
      // 279, 351, 63. Omega at difficulty 4 is the exception: from 315 it is 90 degrees to 45,
      // then steps of 60 up to 225.
      ExpectYaws(JumpYaws(), kJumpYaws[c.sector - 1][static_cast<size_t>(d / 2)], what);
      // Type 2 belongs to Omega's first jump point alone, at each of the three difficulties.
      for (Long j = 1; j <= Scene.JumpPoints.Upper(); ++j)
        EXPECT_EQ(Scene.JumpPoints[j].Type, c.sector == 4 && j == 1 ? 2 : 1) << what << " point " << j;

      EXPECT_EQ(Mission.Sector, c.sector) << what;
      EXPECT_EQ(Mission.Difficulty, d) << what;
      EXPECT_EQ(Mission.WaveState.Waves.Upper(), 100) << what;
      const D3DMATRIX turned = BuildWorldMatrix(1, 1, 1, 0, c.rotation, 0, 0, 0, 0, 0, 0, 0);
      // memcmp asks for identical bits, where even 0 and -0 differ, so the expected matrix has to
      // come from BuildWorldMatrix too and not from values worked out by hand.
      EXPECT_EQ(std::memcmp(&Station.World, &turned, sizeof turned), 0) << what << " station rotation";
      EXPECT_EQ(Mission.PointerState.ClickAction, 0) << what;

      ExpectView(1, 10, c.cameraYaw, c.cameraDistance, what);
      ExpectView(2, 40, c.cameraYaw, c.cameraDistance, what);
      ExpectView(3, 25, 200, 5, what);
      const SavedView& full = SavedViews[1];
      EXPECT_EQ(full.X1, 0);
      EXPECT_EQ(full.X2, 1024);
      EXPECT_EQ(full.Y2, 768);
      // The preview is 396 - 257 = 139 wide and 739 - 600 = 139 high, the size the live Viewport
      // must show below.
      const SavedView& preview = SavedViews[3];
      EXPECT_EQ(preview.X1, 257) << what;
      EXPECT_EQ(preview.Y1, 600) << what;
      EXPECT_EQ(preview.X2, 396) << what;
      EXPECT_EQ(preview.Y2, 739) << what;
      EXPECT_EQ(Viewport.X, 257) << what << " the preview stays current";
      EXPECT_EQ(Viewport.Y, 600) << what;
      EXPECT_EQ(Viewport.Width, 139) << what;
      EXPECT_EQ(Viewport.Height, 139) << what;
      EXPECT_TRUE(IsTrue(Camera.PitchControl)) << what;
      EXPECT_EQ(Camera.MinDistance, 8);
      EXPECT_EQ(Camera.MaxDistance, 64);
    }
  }
}

// The tutorial's field is Gemini's with four differences: one jump point at 180 degrees, no
// comets, the station turned -30 degrees and a closer camera at yaw -15.
TEST_F(ScenesTest, TheTutorialFieldDiffersFromGeminiInFourValues) {
  // Has to be set before the set-up, which picks the lesson's values while it builds; the same
  // call in an ordinary mission gives yaw 90, three comets and 100 waves.
  Mission.TutorialState.TutorialMode = kTrue;
  SetupMissionGemini(1, 0);
  ExpectYaws(JumpYaws(), {180}, "tutorial");
  EXPECT_TRUE(Scene.Comets.Empty());
  EXPECT_EQ(Scene.Planets.Upper(), 4);
  EXPECT_EQ(Scene.Stars.Upper(), 24);
  const D3DMATRIX turned = BuildWorldMatrix(1, 1, 1, 0, -30, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(std::memcmp(&Station.World, &turned, sizeof turned), 0);
  EXPECT_TRUE(Mission.WaveState.Waves.Empty()) << "no waves in a lesson";
  ExpectView(1, 10, -15, 25, "tutorial");
  ExpectView(2, 40, -15, 25, "tutorial");
  ExpectView(3, 25, 200, 5, "tutorial");
}

// Tactical camera mode holds the pitch for the whole mission: the mouse turns only the yaw.
TEST_F(ScenesTest, TacticalModeSwitchesOffTheMousePitch) {
  TacticalMode = true;
  SetupMissionVela(2, 1);
  EXPECT_FALSE(IsTrue(Camera.PitchControl));
  EXPECT_TRUE(IsTrue(Camera.YawControl));
  EXPECT_TRUE(IsTrue(Camera.UserControl));
  EXPECT_TRUE(IsTrue(Camera.ZoomControl));
}
