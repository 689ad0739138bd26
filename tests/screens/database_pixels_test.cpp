// The databases' previews seen offscreen over the menu's backdrop battle, with the built models:
// the sample module and the enemy design each appear inside their preview viewport and nowhere
// else, lit by the scene's lights, and change as they turn and as the entry shown changes.
//
// A preview's pixels are those in which a frame differs from the same frame without it; the
// backdrop camera stands still (no time passes) and the random numbers are fixed, so that two
// frames of one state are one picture.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/settings.h"
#include "engine/math.h"
#include "engine/models.h"
#include "platform/gl_display.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/screens/screens_fixture.h"

namespace {
struct Rect {
  int x0, y0, x1, y1;
};
constexpr Rect kModuleView = {540, 215, 780, 455};  // saved view 3
constexpr Rect kDesignView = {355, 160, 695, 500};  // saved view 4

int Brightness(uint32_t p) { return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255); }

std::vector<uint32_t> FramePixels() {
  std::vector<uint32_t> pixels;
  ReadFramePixels(0, 0, 1024, 768, pixels);
  for (uint32_t& p : pixels) p &= 0xFFFFFFu;
  return pixels;
}

// A preview as seen: the frame with it, and the pixels (indexes) it changed.
struct Preview {
  std::vector<uint32_t> frame;
  std::vector<size_t> pixels;
  long Inside(const Rect& r) const {
    return std::count_if(pixels.begin(), pixels.end(), [&](size_t i) {
      const int x = static_cast<int>(i % 1024), y = static_cast<int>(i / 1024);
      return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
    });
  }
  long Light() const {
    long sum = 0;
    for (size_t i : pixels) sum += Brightness(frame[i]);
    return sum;
  }
};

// The pixels two previews show differently.
long Changed(const Preview& a, const Preview& b) {
  long n = 0;
  for (size_t i = 0; i < a.frame.size(); ++i) n += a.frame[i] != b.frame[i];
  return n;
}

class DatabasePixelsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    ASSERT_TRUE(LoadModels());  // the built models, which the fixture leaves out
    StartDisplay();
    FlipMode = 8;
    GameRunning = true;
    SetRandomSeam([] { return 0.5f; });
    ShowMainMenu(true);  // the backdrop battle, its scene lights and the preview views
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  }
  void TearDown() override {
    SetRandomSeam(nullptr);
    ScreensTest::TearDown();
  }

  std::vector<uint32_t> Frame() {
    FrameMs = 0;
    RenderFrame();
    return FramePixels();
  }
  // The frame, and the same frame with the preview left out by hide() and brought back by show().
  template <typename Hide, typename Show>
  Preview See(Hide hide, Show show) {
    Preview p;
    p.frame = Frame();
    hide();
    const std::vector<uint32_t> without = Frame();
    show();
    for (size_t i = 0; i < without.size(); ++i)
      if (p.frame[i] != without[i]) p.pixels.push_back(i);
    return p;
  }

  // The sample module (hardpoint 1's tower in the first category, else the sample hardpoint's):
  // the width of its base model is taken away for the frame without it, which the preview's guard
  // leaves undrawn while the backdrop station still draws the module.
  Preview SeeModule() {
    const Integer hp = SubMode == 1 ? Integer{1} : static_cast<Integer>(Station.Hardpoints.Upper());
    Integer index = 0;
    const Long row = Long{GeomHardpoints} + GetTechCommon(index, Station.Hardpoints[hp].TechId).BaseModel;
    EXPECT_TRUE(Geometry.Valid(row) && Models.Valid(Geometry[row].Model1));
    Model& model = Models[Geometry[row].Model1];
    const Single width = model.ScaleX;
    return See([&] { model.ScaleX = 0; }, [&] { model.ScaleX = width; });
  }
  Preview SeeDesign() {
    const Integer record = IntelRecord;
    return See([&] { IntelRecord = 0; }, [&] { IntelRecord = record; });
  }

  // The scene's lights switched off (and back on).
  void SwitchSceneLights(bool on) {
    static List<SceneLight> kept;
    if (!on) {
      kept = Scene.SceneLights;
      for (Long i = 1; i <= Scene.SceneLights.Upper(); ++i) {
        SceneLight& l = Scene.SceneLights[i];
        l.Red = l.Green = l.Blue = l.Intensity = l.Specular = 0;
        l.Colour = ColorARGBValue{0};
      }
    } else {
      Scene.SceneLights = kept;
    }
    ReapplySceneLights();
  }
  // The light the preview's own pixels give with the scene's lights off.
  long LightUnlit(const Preview& p) {
    SwitchSceneLights(false);
    const std::vector<uint32_t> dark = Frame();
    SwitchSceneLights(true);
    long sum = 0;
    for (size_t i : p.pixels) sum += Brightness(dark[i]);
    return sum;
  }
};

TEST_F(DatabasePixelsTest, TheSampleModuleTurnsLitInsideItsViewportAndFollowsTheCategory) {
  ShowEngineeringDatabase();
  ScreenClock = 0;
  ASSERT_EQ(Frame(), Frame()) << "two frames of one state are one picture";
  const Preview tower = SeeModule();
  ASSERT_GT(tower.pixels.size(), 1500u) << "the tower is seen";
  EXPECT_EQ(tower.Inside(kModuleView), static_cast<long>(tower.pixels.size())) << "nothing outside the viewport";
  // A quarter of the viewport at least: the module stands whole, not cut by the backdrop's depth.
  EXPECT_GT(tower.Inside(kModuleView), 240 * 240 / 12);
  EXPECT_GT(tower.Light(), LightUnlit(tower) * 5 / 4) << "lit by the scene";

  // An eighth of a turn later the picture inside the viewport has changed, outside it not.
  ScreenClock = 0.125f;
  const Preview turned = SeeModule();
  EXPECT_EQ(turned.Inside(kModuleView), static_cast<long>(turned.pixels.size()));
  EXPECT_GT(Changed(tower, turned), 500);

  // Other categories show other modules in the same place.
  ScreenClock = 0;
  std::vector<Preview> seen = {tower};
  for (Integer category : {402, 403, 405, 408}) {
    RunCommand(category);
    ASSERT_EQ(SubMode, category - 400);
    const Preview module = SeeModule();
    EXPECT_GT(module.pixels.size(), 300u) << category;
    EXPECT_EQ(module.Inside(kModuleView), static_cast<long>(module.pixels.size())) << category;
    for (const Preview& other : seen) {
      long differs = 0;
      for (size_t i : module.pixels) differs += std::find(other.pixels.begin(), other.pixels.end(), i) == other.pixels.end() ||
                                                module.frame[i] != other.frame[i];
      EXPECT_GT(differs, static_cast<long>(module.pixels.size()) / 10) << category;
    }
    seen.push_back(module);
  }
}

TEST_F(DatabasePixelsTest, TheDesignTurnsLitInsideItsViewportWithTheMountsOfItsLevel) {
  ShowIntelligenceDatabase();
  ASSERT_NE(IntelRecord, 0);
  ScreenClock = 0;
  ASSERT_EQ(Frame(), Frame()) << "two frames of one state are one picture";
  const Preview first = SeeDesign();
  ASSERT_GT(first.pixels.size(), 1000u) << "the hull is seen";
  EXPECT_EQ(first.Inside(kDesignView), static_cast<long>(first.pixels.size())) << "nothing outside the viewport";
  EXPECT_GT(first.Light(), LightUnlit(first) * 5 / 4) << "lit by the scene";

  ScreenClock = 0.125f;
  const Preview turned = SeeDesign();
  EXPECT_EQ(turned.Inside(kDesignView), static_cast<long>(turned.pixels.size()));
  EXPECT_GT(Changed(first, turned), 500);
  ScreenClock = 0;

  // A Velari design: its own picture, in the same place.
  RunCommand(512);
  ASSERT_NE(IntelRecord, 0);
  const Preview velari = SeeDesign();
  EXPECT_GT(velari.pixels.size(), 1000u);
  EXPECT_EQ(velari.Inside(kDesignView), static_cast<long>(velari.pixels.size()));
  EXPECT_GT(Changed(first, velari), 500);

  // A mount that the design carries from level 5 on shows from level 5 on, inside the viewport.
  // A mount of a design of the same race, set on top of this hull.
  EnemyDesign d = EnemyDesigns[IntelRecord];
  EnemyTurret mount;
  for (Long i = 1; i <= EnemyDesigns.Upper() && mount.Model == 0; ++i)
    for (Long k = 1; k <= EnemyDesigns[i].Turrets.Upper(); ++k)
      if (EnemyDesigns[i].Race == d.Race && EnemyDesigns[i].Turrets[k].Model > 0 && EnemyDesigns[i].Turrets[k].Scale > 0)
        mount = EnemyDesigns[i].Turrets[k];
  ASSERT_GT(mount.Model, 0);
  const Model& hull = Models[Geometry[d.Model].Model1];
  mount.Position = D3DVECTOR{0, hull.ScaleY, 0};
  mount.Rotation = D3DVECTOR{};
  mount.LvlMin = 5;
  mount.LvlMax = -1;
  d.Turrets.Clear();
  d.Turrets.Append(mount);
  EnemyDesigns.Append(d);
  IntelRecord = static_cast<Integer>(EnemyDesigns.Upper());
  IntelLevel = 4;
  const Preview bare = SeeDesign();
  IntelLevel = 5;
  const Preview armed = SeeDesign();
  EXPECT_EQ(armed.Inside(kDesignView), static_cast<long>(armed.pixels.size()));
  EXPECT_GT(Changed(bare, armed), 50) << "the mount shows at level 5";
  IntelLevel = 50;
  EXPECT_EQ(Changed(armed, SeeDesign()), 0) << "and at every level after";
}
}  // namespace
