// The Shipyard seen offscreen, over the menu's backdrop battle with the built models: window
// 100's panel on its surface, the banner and its shadow, the hull inside the preview viewport
// over the GUI and under a message box, and a lost display waited out (graphics restarted, the
// page repainted to the same pixels, the frame timer restarted, the music resumed).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/startup.h"
#include "engine/camera.h"
#include "core/settings.h"
#include "engine/math.h"
#include "engine/models.h"
#include "platform/gl_display.h"
#include "platform/gl_images.h"
#include "platform/system.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "shipyard/shipyard_internal.h"
#include "tests/shipyard/shipyard_fixture.h"

namespace {
constexpr uint32_t kFrameBlue = 0x224488;  // 34, 68, 136
constexpr int kX0 = 365, kY0 = 200, kX1 = 695, kY1 = 530;  // the preview viewport

int Brightness(uint32_t p) { return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255); }

std::vector<uint32_t> FramePixels() {
  std::vector<uint32_t> pixels;
  ReadFramePixels(0, 0, 1024, 768, pixels);
  for (uint32_t& p : pixels) p &= 0xFFFFFFu;
  return pixels;
}

uint32_t WindowPixel(int x, int y) {
  std::vector<uint32_t> pixels;
  ReadImagePixels(Surfaces[GUIWindows[FindWindowIndex(kShipyardWindow)].SurfaceSlot].Surface, x, y, 1, 1, pixels);
  return pixels.empty() ? 0xFFFFFFFFu : pixels[0] & 0xFFFFFFu;
}

std::vector<uint32_t> WindowSurface() {
  std::vector<uint32_t> pixels;
  ReadImagePixels(Surfaces[GUIWindows[FindWindowIndex(kShipyardWindow)].SurfaceSlot].Surface, 0, 0, 800, 500, pixels);
  return pixels;
}

// The pixels two frames differ in, as (x, y) pairs.
struct Point {
  int x, y;
};
std::vector<Point> Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  std::vector<Point> points;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      if (a[static_cast<size_t>(y) * 1024 + x] != b[static_cast<size_t>(y) * 1024 + x]) points.push_back({x, y});
  return points;
}
long Inside(const std::vector<Point>& points, int x0, int y0, int x1, int y1) {
  return std::count_if(points.begin(), points.end(),
                       [&](const Point& p) { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; });
}

uint64_t ClockNow = 0;

Uint32 RestoreWindow(Uint32, void*) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_RESTORED;
  SDL_PushEvent(&event);
  return 0;
}

class ShipyardOffscreenTest : public ShipyardTest {
 protected:
  std::vector<MusicCall> music;

  void SetUp() override {
    ShipyardTest::SetUp();
    DeveloperMode = false;  // the built models, as the game loads them
    ASSERT_TRUE(LoadModels());
    DeveloperMode = true;
    StartDisplay();
    FlipMode = 8;
    GameRunning = true;
    ClockNow = 0;
    SetClockSeam([] { return ClockNow; }, [] { return uint64_t{1000000}; });
    // One glow and one flicker in every frame, so that two frames of one state are one picture.
    SetRandomSeam([] { return 0.5f; });
    SetMusicRecorder([this](const MusicCall& call) { music.push_back(call); });
    ShowMainMenu(true);  // the backdrop battle, its scene and its lights
    WriteSlot(1, FighterFile("Gnat"));
    InitShipyard();
    ASSERT_NE(DesignModelSlot(), 0);
    ASSERT_GE(Models[DesignModelSlot()].Objects.Upper(), 1);
  }
  void TearDown() override {
    SetMusicRecorder(nullptr);
    SetRandomSeam(nullptr);
    ShipyardTest::TearDown();
  }

  // A frame of the Shipyard with the backdrop camera standing still, read back.
  std::vector<uint32_t> Frame() {
    FrameMs = 0;
    RenderShipyardFrame();
    return FramePixels();
  }
  // The frame with the design's hull and the same frame without any.
  void FramesWithAndWithoutHull(std::vector<uint32_t>& with, std::vector<uint32_t>& without) {
    const Integer model = CurrentDesign.Model;
    with = Frame();
    CurrentDesign.Model = 0;
    without = Frame();
    CurrentDesign.Model = model;
  }
};
}  // namespace

TEST_F(ShipyardOffscreenTest, TheDesignPagesPanelHasItsLeftEdgeHiddenBesideThePageButtons) {
  ASSERT_EQ(GUIWindows[FindWindowIndex(kShipyardWindow)].Kind, 2100);
  // The frame-blue panel frame from (101, 60) to (770, 460) on the 800 x 500 surface (a box
  // covers its corners' rectangle without its right column and bottom row).
  for (int x = 101; x < 770; x += 11) {
    EXPECT_EQ(WindowPixel(x, 60), kFrameBlue) << x;
    EXPECT_EQ(WindowPixel(x, 459), kFrameBlue) << x;
  }
  for (int y = 60; y < 460; y += 10) EXPECT_EQ(WindowPixel(769, y), kFrameBlue) << y;
  EXPECT_EQ(WindowPixel(770, 300), 0u);
  EXPECT_EQ(WindowPixel(300, 460), 0u);
  // Its left edge shows only above and below the black bar from y 71 to 356.
  for (int y = 60; y < 460; ++y) {
    const bool hidden = y >= 71 && y < 356;
    EXPECT_EQ(WindowPixel(101, y), hidden ? 0u : kFrameBlue) << y;
  }
  // Inside the frame the page is black but for its texts; outside it, too.
  EXPECT_EQ(WindowPixel(400, 300), 0u);
  EXPECT_EQ(WindowPixel(790, 300), 0u);
  // The window shows its surface on the screen at its place: the frame's blue over the backdrop.
  const std::vector<uint32_t> frame = Frame();
  const GUIWindow& w = GUIWindows[FindWindowIndex(kShipyardWindow)];
  for (const auto& [x, y] : {std::pair{769, 300}, std::pair{101, 420}, std::pair{400, 459}}) {
    const uint32_t p = frame[static_cast<size_t>(w.Y + y) * 1024 + (w.X + x)];
    EXPECT_GT(p & 255, 60u) << x << " " << y;
    EXPECT_GT(p & 255, (p >> 8) & 255) << x << " " << y;
    EXPECT_GT((p >> 8) & 255, p >> 16) << x << " " << y;
  }
}

// The banner's picture over a grey screen, and its shadow two pixels to the right and below: the
// two cover 80..520 x 60..140 and 82..522 x 62..142, and nothing else changes.
TEST_F(ShipyardOffscreenTest, TheBannerAndItsShadow) {
  RestoreView(1);
  ClearScreen(0x808080, 1.0f, 0);
  const std::vector<uint32_t> grey = FramePixels();
  DrawMenuTitleOverlay();
  const std::vector<uint32_t> banner = FramePixels();
  const std::vector<Point> changed = Differences(grey, banner);
  ASSERT_GT(changed.size(), 2000u);
  EXPECT_EQ(Inside(changed, 80, 60, 522, 142), static_cast<long>(changed.size())) << "nothing beyond the banner";
  // Only the shadow reaches past the picture's right and lower edges, darkening the grey there:
  // black at 80 per cent leaves a fifth of it.
  long shadow = 0, darker = 0, shadowOnly = 0;
  for (const Point& p : changed) {
    if (p.x < 520 && p.y < 140) continue;
    ++shadow;
    const uint32_t c = banner[static_cast<size_t>(p.y) * 1024 + p.x];
    darker += Brightness(c) < 3 * 128;
    shadowOnly += std::abs(int(c & 255) - 26) <= 2 && std::abs(int(c >> 16) - 26) <= 2;
  }
  EXPECT_GT(shadow, 0);
  EXPECT_EQ(darker, shadow);
  EXPECT_GT(shadowOnly, 3);
  EXPECT_EQ(Inside(changed, 80, 140, 82, 142) + Inside(changed, 520, 60, 522, 62), 0) << "the shadow is offset by 2";
}

TEST_F(ShipyardOffscreenTest, TheHullIsDrawnInsideThePreviewOverTheGUIAndUnderAMessageBox) {
  std::vector<uint32_t> with, without;
  // Two frames of one state are one picture: what differs below is the hull's.
  ASSERT_EQ(Frame(), Frame());
  FramesWithAndWithoutHull(with, without);
  const std::vector<Point> hull = Differences(with, without);
  EXPECT_GT(hull.size(), 1000u) << "the hull is seen";
  EXPECT_EQ(Inside(hull, kX0, kY0, kX1, kY1), static_cast<long>(hull.size())) << "nothing outside the viewport";
  // The viewport lies inside window 100, which the GUI drew first: the hull covers the page.
  const GUIWindow& w = GUIWindows[FindWindowIndex(kShipyardWindow)];
  EXPECT_EQ(Inside(hull, w.X, w.Y, w.X + w.Width, w.Y + w.Height), static_cast<long>(hull.size()));
  // The hull is lit: turning the scene's lights off darkens it.
  long lit = 0, dark = 0;
  for (const Point& p : hull) lit += Brightness(with[static_cast<size_t>(p.y) * 1024 + p.x]);
  const List<SceneLight> lights = Scene.SceneLights;
  for (Long i = 1; i <= Scene.SceneLights.Upper(); ++i) {
    SceneLight& l = Scene.SceneLights[i];
    l.Red = l.Green = l.Blue = l.Intensity = l.Specular = 0;
    l.Colour = ColorARGBValue{0};
  }
  ReapplySceneLights();
  const std::vector<uint32_t> unlit = Frame();
  for (const Point& p : hull) dark += Brightness(unlit[static_cast<size_t>(p.y) * 1024 + p.x]);
  EXPECT_GT(lit, dark + dark / 4) << lit << " " << dark;
  Scene.SceneLights = lights;
  ReapplySceneLights();

  // A message box over the preview: where it stands, the hull does not show.
  ShowShipyardMessage(kMsgSaved);
  const Integer box = FindWindowIndex(20);
  ASSERT_NE(box, 0);
  const GUIWindow b = GUIWindows[box];
  const int bx0 = std::max<int>(b.X, kX0), by0 = std::max<int>(b.Y, kY0);
  const int bx1 = std::min<int>(b.X + b.Width, kX1), by1 = std::min<int>(b.Y + b.Height, kY1);
  ASSERT_LT(bx0, bx1);
  ASSERT_LT(by0, by1);
  ASSERT_GT(Inside(hull, bx0, by0, bx1, by1), 100) << "the hull shows where the box will stand";
  std::vector<uint32_t> boxWith, boxWithout;
  FramesWithAndWithoutHull(boxWith, boxWithout);
  EXPECT_GT(Differences(boxWith, boxWithout).size(), 500u) << "the hull beside the box";
  // The box's text lies over the hull: where the box shows a bright glyph pixel and the hull
  // would show without the box, the pixel is the box's, hull or no hull.
  long glyphs = 0, covered = 0;
  for (int y = by0; y < by1; ++y)
    for (int x = bx0; x < bx1; ++x) {
      const size_t i = static_cast<size_t>(y) * 1024 + x;
      if (Brightness(boxWithout[i]) < 600 || with[i] == without[i]) continue;
      ++glyphs;
      covered += boxWith[i] == boxWithout[i];
    }
  EXPECT_GT(glyphs, 20);
  EXPECT_EQ(covered, glyphs);
}

TEST_F(ShipyardOffscreenTest, ALostDisplayIsWaitedOutAndThePageAndPreviewComeBack) {
  std::vector<uint32_t> before, beforeWithout;
  FramesWithAndWithoutHull(before, beforeWithout);
  const std::vector<Point> hull = Differences(before, beforeWithout);
  ASSERT_GT(hull.size(), 1000u);
  const std::vector<uint32_t> surface = WindowSurface();
  const Single yaw = Camera.Angles.y;
  calls2D.clear();
  music.clear();
  ClockNow = 7000000;
  FrameMs = 37;
  Platform.windowMinimized = true;
  SDL_AddTimer(600, RestoreWindow, nullptr);
  RenderShipyardFrame();

  EXPECT_FALSE(IsTrue(DisplayLost));
  EXPECT_TRUE(IsDisplayOk());
  // The music paused while waiting and played on after; the wait blocks on the events rather than
  // spinning: a few passes in 600 ms.
  ASSERT_GE(music.size(), 2u);
  EXPECT_EQ(music.front().kind, MusicCall::Pause);
  EXPECT_EQ(music.back().kind, MusicCall::Resume);
  const long pauses = std::count_if(music.begin(), music.end(), [](const MusicCall& m) { return m.kind == MusicCall::Pause; });
  EXPECT_LE(pauses, 6) << "the wait spun";
  // The frame timer measures from the recovery.
  EXPECT_EQ(FrameMs, kMinFrameMs);
  EXPECT_EQ(TimerLast, 7000000);
  // Window 100 was painted again through the Shipyard's painter, to the same pixels.
  const Integer slot = GUIWindows[FindWindowIndex(kShipyardWindow)].SurfaceSlot;
  long titles = 0;
  for (const Draw2DCall& c : calls2D)
    titles += c.kind == Draw2DCall::Text && c.surface == slot && c.text == "STARSHIP DESIGN & SHIPYARDS";
  EXPECT_EQ(titles, 1);
  EXPECT_EQ(WindowSurface(), surface) << "the same page again";
  // The next frames, the camera where it stood: the hull drawn again on the new context (its
  // model uploaded anew) in the same pixels.
  Camera.Angles.y = yaw;
  std::vector<uint32_t> after, afterWithout;
  FramesWithAndWithoutHull(after, afterWithout);
  const std::vector<Point> again = Differences(after, afterWithout);
  EXPECT_NEAR(static_cast<double>(again.size()), static_cast<double>(hull.size()), hull.size() / 100.0);
  long same = 0;
  for (const Point& p : hull) same += after[static_cast<size_t>(p.y) * 1024 + p.x] == before[static_cast<size_t>(p.y) * 1024 + p.x];
  EXPECT_GT(same, static_cast<long>(hull.size()) * 99 / 100);
}
