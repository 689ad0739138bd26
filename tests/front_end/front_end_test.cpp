// The game as a player starts it, in-process through the end-to-end driver: the title fades in,
// leaves for the main menu by itself, the menu fades in with its music, logo, lines and buttons,
// a resting pointer brings a tooltip, and Esc (or closing the window) ends the game through the
// normal shutdown with the settings saved.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/mainloop.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/support/game_driver.h"

namespace {
constexpr int kEsc = 1;

ino_t InodeOf(const std::string& path) {
  struct stat info = {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

bool HasText(const FrameCapture& f, const std::string& text, int x = -1, int y = -1) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [&](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Text && c.surface == 0 && c.text == text && (x < 0 || c.x1 == x) && (y < 0 || c.y1 == y);
  });
}

bool HasCursor(const FrameCapture& f) {
  return std::any_of(f.calls2D.begin(), f.calls2D.end(), [](const Draw2DCall& c) {
    return c.kind == Draw2DCall::Blit && c.surface == 0 && c.source == 11;
  });
}

// A GUI sprite drawn at (x, y), w x h.
bool HasSprite(const FrameCapture& f, int x, int y, int w, int h) {
  return std::any_of(f.gui.begin(), f.gui.end(), [&](const GUIDrawRecord& r) {
    return r.op == "Sprite" && r.args[0] == x && r.args[1] == y && r.args[2] == w && r.args[3] == h;
  });
}

long LitPixels(FrameCapture& f, int x0, int y0, int x1, int y1) {
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += f.Pixel(x, y) != 0;
  return n;
}
}  // namespace

TEST(FrontEnd, TitleThenMainMenuThenTooltipThenEscQuits) {
  GameDriver driver;
  const std::string settings = driver.game.Path("Data/Kalvyn.dat");
  const ino_t settingsBefore = InodeOf(settings);
  ASSERT_NE(settingsBefore, 0u);
  driver.script = {{1, 0, 0, false, false, {}},
                   {90, 512, 404, false, false, {}},
                   {140, 512, 404, false, false, {kEsc}},
                   {143, 512, 404, false, false, {}}};
  driver.frameLimit = 300;

  int menuFrame = 0, menuBright = 0, tooltipFrame = 0, quitFrame = 0;
  bool titleChecked = false, menuChecked = false, titleParked = false;
  driver.onFrame = [&](FrameCapture& f) {
    if (f.frame == 1) {
      titleChecked = true;
      EXPECT_EQ(Screen, -1);
      EXPECT_FALSE(HasCursor(f)) << "no cursor on the title";
      EXPECT_GT(LitPixels(f, 256, 128, 768, 640), 512L * 512 / 20) << "the title picture";
      EXPECT_EQ(LitPixels(f, 0, 0, 1024, 128) + LitPixels(f, 0, 640, 1024, 768), 0);
      EXPECT_EQ(LitPixels(f, 0, 128, 256, 640) + LitPixels(f, 768, 128, 1024, 640), 0);
    }
    if (Screen == -1 && Gamma.PendingCommand == kMainMenuCommand) titleParked = true;
    for (const MusicCall& m : f.music)
      if (m.kind == MusicCall::Play && m.file == "Intro.mp3") {
        EXPECT_EQ(menuFrame, 0) << "the menu music starts once";
        menuFrame = f.frame;
      }
    if (menuFrame && !menuBright && Gamma.Current.Brightness == 1.0f) menuBright = f.frame;
    if (menuBright && !menuChecked) {
      menuChecked = true;
      EXPECT_EQ(Screen, 0);
      EXPECT_TRUE(HasCursor(f));
      EXPECT_TRUE(HasText(f, "O R V A N T A   P R E S E N T S ", 384, 225));
      EXPECT_TRUE(HasText(f, kCreditLines[0], -1, 665));
      EXPECT_TRUE(HasText(f, kCreditLines[1], -1, 680));
      EXPECT_TRUE(HasText(f, "Version 1.01", 464, 695));
      for (int row = 0; row < 6; ++row) EXPECT_TRUE(HasSprite(f, 412, 384 + 41 * row, 200, 40)) << "button " << row;
      for (const char* caption : {"Play Game", "Engineering", "Intelligence", "Tutorial", "Options", "Exit Game"})
        EXPECT_TRUE(std::any_of(f.gui.begin(), f.gui.end(),
                                [&](const GUIDrawRecord& r) { return r.op == "Text" && r.text == caption; }))
            << caption;
      int logoDraws = 0;
      for (const Draw3DCall& c : f.calls3D)
        if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ScreenVertex && c.count == 12) ++logoDraws;
      EXPECT_EQ(logoDraws, 2) << "the logo's shadow and the logo";
      EXPECT_GT(LitPixels(f, 30, 200, 945, 370), 1000) << "the logo is on the screen";
    }
    if (!tooltipFrame && HasText(f, "Play Kalvyn")) tooltipFrame = f.frame;
    if (!GameRunning && !quitFrame) quitFrame = f.frame;
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_TRUE(titleChecked);
  EXPECT_TRUE(titleParked);
  // The first frame of a screen runs on the restarted timer's 0.01 ms; then ten frames of fade-in,
  // 40 of the title timer, ten of fade-out, the frame after it, and the menu in the next input.
  EXPECT_EQ(menuFrame, 63);
  EXPECT_EQ(menuBright, menuFrame + 10);
  EXPECT_TRUE(menuChecked);
  EXPECT_GT(tooltipFrame, 90);
  EXPECT_LT(tooltipFrame, 140);
  // Esc at 140 parks the quit and fades out; the quit runs after the fade, well before the limit.
  EXPECT_GT(quitFrame, 150);
  EXPECT_LT(quitFrame, 160);
  EXPECT_EQ(driver.frames, quitFrame);
  EXPECT_EQ(driver.farewells.size(), 1u) << "the normal shutdown";
  EXPECT_NE(InodeOf(settings), settingsBefore) << "the settings were written at exit";
  EXPECT_TRUE(driver.boxes.boxes.empty());
}

// The window closed at frame 20, with the display there or lost (minimised, the close arriving
// while the game waits for it): the quit command runs, the settings are saved, the farewell shows.
static void CloseTheWindowAtFrame20(bool lost) {
  GameDriver driver;
  const std::string settings = driver.game.Path("Data/Kalvyn.dat");
  const ino_t settingsBefore = InodeOf(settings);
  int closedAt = 0;
  driver.onFrame = [&](FrameCapture& f) {
    if (f.frame != 20) return;
    closedAt = f.frame;
    if (!lost) {
      GameDriver::CloseWindow();
      return;
    }
    Platform.windowMinimized = true;
    SDL_AddTimer(150,
                 [](Uint32, void*) -> Uint32 {
                   SDL_Event quit{};
                   quit.type = SDL_QUIT;
                   SDL_PushEvent(&quit);
                   return 0;
                 },
                 nullptr);
  };
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_EQ(closedAt, 20);
  EXPECT_EQ(driver.frames, lost ? 22 : 21) << "the frame of the wait, then the frame of the quit";
  EXPECT_NE(InodeOf(settings), settingsBefore);
  EXPECT_EQ(driver.farewells.size(), 1u);
}

TEST(FrontEnd, ClosingTheWindowQuitsAndSaves) { CloseTheWindowAtFrame20(false); }

TEST(FrontEnd, ClosingTheWindowWhileTheDisplayIsLostQuitsAndSaves) { CloseTheWindowAtFrame20(true); }

// Behind the menu the battle lives: a second later the backdrop's pixels have changed while the
// buttons' captions have not, and once the first backdrop wave has launched its ships are drawn where they
// fly (a model drawn with the ship's position as its world translation).
TEST(FrontEnd, TheMenuBackdropLivesBehindStillButtonsAndDrawsItsShips) {
  GameDriver driver;
  driver.script = {{1, 1000, 20, false, false, {}}};  // the pointer parked far from the buttons
  driver.frameLimit = 400;
  int brightFrame = 0, shipsDrawnFrame = 0;
  std::vector<uint32_t> before;
  bool compared = false;
  driver.onFrame = [&](FrameCapture& f) {
    if (Screen != 0 || Gamma.Current.Brightness != 1.0f) return;
    if (!brightFrame) {
      brightFrame = f.frame;
      before = f.Pixels();
    } else if (f.frame == brightFrame + 20) {
      compared = true;
      const std::vector<uint32_t>& after = f.Pixels();
      long backdropChanged = 0, buttonChanged = 0;
      for (int y = 0; y < 190; ++y)
        for (int x = 100; x < 1024; ++x) backdropChanged += before[y * 1024 + x] != after[y * 1024 + x];
      // The button faces let the battle show through; their captions' white glyph cores stay.
      long captionPixels = 0;
      for (int y = 384; y < 384 + 41 * 6; ++y)
        for (int x = 412; x < 612; ++x)
          if ((before[y * 1024 + x] & 0xFFFFFF) == 0xFFFFFF) {
            ++captionPixels;
            buttonChanged += before[y * 1024 + x] != after[y * 1024 + x];
          }
      EXPECT_GT(backdropChanged, 1000);
      EXPECT_GT(captionPixels, 100);
      EXPECT_EQ(buttonChanged, 0);
    }
    if (shipsDrawnFrame) return;
    for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
      const D3DVECTOR p = EnemyShips[s].Position;
      const bool drawn = std::any_of(f.calls3D.begin(), f.calls3D.end(), [&](const Draw3DCall& c) {
        return c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ModelVertex &&
               std::fabs(c.state.World.m[3][0] - p.x) < 1e-3f && std::fabs(c.state.World.m[3][1] - p.y) < 1e-3f &&
               std::fabs(c.state.World.m[3][2] - p.z) < 1e-3f;
      });
      if (drawn) {
        shipsDrawnFrame = f.frame;
        break;
      }
    }
    if (compared && shipsDrawnFrame) GameDriver::CloseWindow();
  };
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  EXPECT_TRUE(compared);
  EXPECT_GT(shipsDrawnFrame, 0) << "the first backdrop wave's ships are drawn";
}

namespace {
// A ship's shot in flight: a projectile or beam on the enemy side (the ship or one of its weapons).
bool IsShipShot(const EffectRec& e) {
  return IsTrue(e.Active) && (e.Kind == EffectProjectile || e.Kind == EffectBeam) && e.OwnerKind >= 4 &&
         e.OwnerKind <= 6;
}

// Where the frame drew the shot's sprite: a projectile at its point, a beam halfway along it (the
// drawing leaves the beam's direction and half length in AngleAxis and Angle).
D3DVECTOR ShotCentre(const EffectRec& e) {
  if (e.Kind == EffectProjectile) return e.Position;
  return D3DVECTOR{e.AimPoint.x - e.AngleAxis.x * e.Angle, e.AimPoint.y - e.AngleAxis.y * e.Angle,
                   e.AimPoint.z - e.AngleAxis.z * e.Angle};
}

// Some effect quad of the frame (6 lit vertices each) is centred on p; twin and triple bolts
// stand their copies a small side offset away.
bool QuadDrawnAt(const FrameCapture& f, const D3DVECTOR& p) {
  constexpr float kNear = 0.1f;
  for (const Draw3DCall& c : f.calls3D) {
    if (c.kind != Draw3DCall::Draw || c.record != Draw3DCall::LitVertex || c.primitiveType != 4) continue;
    for (size_t q = 0; q + 6 <= c.litVertices.size(); q += 6) {
      D3DVECTOR m{};
      for (size_t k = q; k < q + 6; ++k) {
        m.x += c.litVertices[k].x / 6;
        m.y += c.litVertices[k].y / 6;
        m.z += c.litVertices[k].z / 6;
      }
      if (std::fabs(m.x - p.x) < kNear && std::fabs(m.y - p.y) < kNear && std::fabs(m.z - p.z) < kNear) return true;
    }
  }
  return false;
}
}  // namespace

// The ships fight back behind the menu: after the first backdrop wave has launched, the gunships
// that live to come within their cannons' reach fire on the display station, and their shots are
// drawn. The battle runs undrawn while no ship's shot is in flight and drawn while one is, until
// a drawn frame shows one where it flies (a shot outside the camera's view is culled).
TEST(FrontEnd, ShipShotsBehindTheMenuAreDrawn) {
  GameDriver driver;
  driver.script = {{1, 1000, 20, false, false, {}}};  // the pointer parked far from the buttons
  // Gunships come through about once a wave cycle (300 frames); most of their shots fly outside
  // the camera's view, which turns only in drawn frames.
  driver.frameLimit = 6000;
  int menuFrame = 0, launchedFrame = 0, firstShotFrame = 0, shotDrawnFrame = 0;
  driver.onFrame = [&](FrameCapture& f) {
    if (Screen != 0 || Gamma.Current.Brightness != 1.0f || shotDrawnFrame) return;
    if (!menuFrame) menuFrame = f.frame;
    if (!launchedFrame && EnemyShips.Upper() > 0) launchedFrame = f.frame;
    bool inFlight = false;
    for (Long n = 1; n <= ActiveEffects.Upper(); ++n) {
      const EffectRec& e = ActiveEffects[static_cast<Integer>(n)];
      if (!IsShipShot(e)) continue;
      inFlight = true;
      if (!driver.skipRender && QuadDrawnAt(f, ShotCentre(e))) shotDrawnFrame = f.frame;
    }
    if (inFlight && !firstShotFrame) firstShotFrame = f.frame;
    if (shotDrawnFrame) GameDriver::CloseWindow();
    driver.skipRender = !inFlight;
  };
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  ASSERT_GT(launchedFrame, 0) << "the first backdrop wave launched";
  EXPECT_GT(firstShotFrame, launchedFrame) << "ships fire behind the menu";
  EXPECT_GT(shotDrawnFrame, 0) << "a ship's shot is drawn where it flies";
  std::printf("menu from frame %d, first wave at %d, first ship shot at %d, drawn at %d\n", menuFrame, launchedFrame,
              firstShotFrame, shotDrawnFrame);
}
