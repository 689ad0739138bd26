// The HUD's screen batch in a real mission frame, drawn offscreen on the built content and read
// back: the texts, the radar and the centre panel on a sixteen-turret enemy ship are the same to
// the bit whether the batch's runs of a plain white texture (the bar backs and fills, the
// darkened preview square) sample it or not.
#include "core/mainloop.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "hud/panel.h"
#include "hud_draw_support.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/armed_ship.h"
#include "tests/support/scripted_random.h"

namespace {

class HudScreenPixelTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
    StartDisplay();
    LaunchBrightMission();
  }
  void TearDown() override {
    SetWhiteRunsUnsampled(true);
    ScreensTest::TearDown();
  }
  // The HUD frame of the benchmark over a grey picture, the whole frame read back.
  static std::vector<uint32_t> HudFrame() {
    ClearScreen(0x808080, 1, 0);
    DrawHudText();
    DrawRadarPanel(35, 563, 205, 733);
    DrawHudPanel();
    RestoreView(2);
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
  // The frame with a batch switch off and then on: how many pixels differ, and the frame drawn on.
  static size_t PixelsDifferingBySwitch(void (*setSwitch)(bool), std::vector<uint32_t>& shown) {
    setSwitch(false);
    const std::vector<uint32_t> off = HudFrame();
    setSwitch(true);
    shown = HudFrame();
    size_t differing = 0;
    for (size_t i = 0; i < off.size() && i < shown.size(); ++i) differing += off[i] != shown[i];
    return off.size() == shown.size() ? differing : off.size();
  }
};

uint32_t At(const std::vector<uint32_t>& f, int x, int y) { return f[static_cast<size_t>(y) * 1024 + x] & 0xFFFFFF; }

TEST_F(HudScreenPixelTest, WhiteRunsDrawnUnsampledGiveTheSampledHudFrame) {
  ScriptedDraws draws;  // every random draw 0: the miniatures' flicker alike in both frames
  SelectShipWithSixteenTurrets();
  if (HasFatalFailure()) return;
  for (Single turn : {0.0f, 0.31f, 0.77f}) {
    ScreenClock = turn;
    std::vector<uint32_t> shown;
    EXPECT_EQ(PixelsDifferingBySwitch(SetWhiteRunsUnsampled, shown), 0u) << "turn " << turn;
    ASSERT_EQ(shown.size(), 1024u * 768u);
    // The white runs were drawn: the hull bar's back darkens the grey to about half on its
    // bottom row (below the fill), and so does the preview square at its corner.
    EXPECT_NEAR(static_cast<int>(At(shown, 620, 34) & 255), 64, 2);
    EXPECT_NEAR(static_cast<int>(At(shown, 259, 602) & 255), 64, 2);
  }
}

}  // namespace
