// The HUD benchmark's frames as a plain program, for profilers: sets the benchmark's scene up (500
// ships, 6 jump points, the centre panel on a turret or on the sixteen-turret enemy ship), draws
// a few frames to load everything, then draws the frames to count inside MeasuredHudFrames, e.g.
//
//   LP_NUM_THREADS=0 valgrind --tool=callgrind --toggle-collect='*MeasuredHudFrames*'
//       build/release/bench/hud_profile enemy 20
//
// (LP_NUM_THREADS=0 keeps llvmpipe's rasterising on the calling thread, so that it is counted.)
//
//   hud_profile [none|text|radar|panel|hud|enemy] [frames]
//
// none: the frame cleared and one pixel read back; text, radar: that pass alone; panel: the
// radar and the centre panel on a turret; hud: texts, radar and panel on a turret; enemy: the
// same with the panel on the enemy ship.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/hud_scene.h"
#include "bench/offscreen_game.h"
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "hud/hud.h"
#include "platform/gl_display.h"
#include "platform/platform.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/armed_ship.h"
#include "tests/support/test_support.h"

namespace {

std::string Pass;

void Frame() {
  ClearScreen(0, 1, 0);
  if (Pass == "text" || Pass == "hud" || Pass == "enemy") DrawHudText();
  if (Pass != "text" && Pass != "none") DrawRadarPanel(35, 563, 205, 733);
  if (Pass == "panel" || Pass == "hud" || Pass == "enemy") DrawHudPanel();
  if (Pass == "hud" || Pass == "enemy") RestoreView(2);
  ReadOnePixel();
}

__attribute__((noinline)) void MeasuredHudFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

}  // namespace

int main(int argc, char** argv) {
  Pass = argc > 1 ? argv[1] : "enemy";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 20;
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  folder.CopyBuiltContent();
  if (!StartHudScene()) return 1;
  if (Pass == "enemy") {
    const Integer ship = SpawnShipWithSixteenTurrets();
    ClearSelection(false);
    ToggleSelection(ship, 4, false);
  }
  for (int i = 0; i < 5; ++i) Frame();
  MeasuredHudFrames(frames);
  std::printf("%s: %d frames\n", Pass.c_str(), frames);
  return 0;
}
