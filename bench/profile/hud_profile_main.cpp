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
//
//   hud_profile share [frames] [rounds]
//
// times the wall clock of blocks of frames of none, hud and enemy in turn, round after round, and
// prints each one's spread and the shares of the HUD as the median of the differences within a
// round: on a shared machine whose speed drifts, blocks side by side see nearly the same drift.
//
//   hud_profile parts [frames] [rounds]
//
// times blocks of every pass in turn the same way and splits each frame in two: issuing it (the
// clear and the HUD's draws, up to the read-back) and the read-back, which waits for llvmpipe's
// rasteriser threads. Each half is given as wall time and as the main thread's CPU time; the
// read-back's wall less its CPU is the time the main thread waits for the rasteriser.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>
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

void Issue() {
  ClearScreen(0, 1, 0);
  if (Pass == "text" || Pass == "hud" || Pass == "enemy") DrawHudText();
  if (Pass != "text" && Pass != "none") DrawRadarPanel(35, 563, 205, 733);
  if (Pass == "panel" || Pass == "hud" || Pass == "enemy") DrawHudPanel();
  if (Pass == "hud" || Pass == "enemy") RestoreView(2);
}

void Frame() {
  Issue();
  ReadOnePixel();
}

__attribute__((noinline)) void MeasuredHudFrames(int frames) {
  for (int i = 0; i < frames; ++i) Frame();
}

Integer ArmedShip = 0;

void SelectFor(const std::string& pass) {
  ClearSelection(false);
  if (pass == "enemy") {
    if (ArmedShip == 0) ArmedShip = SpawnShipWithSixteenTurrets();
    ToggleSelection(ArmedShip, 4, false);
  } else {
    ToggleSelection(2, 1, false);  // the turret slot the benchmark's scene selects
  }
}

// Milliseconds per frame of a block of frames of the pass, after one frame to settle.
double TimedBlock(const std::string& pass, int frames) {
  Pass = pass;
  SelectFor(pass);
  Frame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) Frame();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count() / frames;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintSpread(const char* name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%-12s min %.3f  q1 %.3f  median %.3f  q3 %.3f ms\n", name, values.front(), values[values.size() / 4],
              values[values.size() / 2], values[values.size() * 3 / 4]);
}

double ThreadMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Per frame of a block: issue wall, issue CPU, read-back wall, read-back CPU (ms).
struct Split {
  double issueWall = 0, issueCpu = 0, readWall = 0, readCpu = 0;
};

Split TimedSplitBlock(const std::string& pass, int frames) {
  Pass = pass;
  SelectFor(pass);
  Frame();
  Split s;
  for (int i = 0; i < frames; ++i) {
    const double w0 = WallMs(), c0 = ThreadMs();
    Issue();
    const double w1 = WallMs(), c1 = ThreadMs();
    ReadOnePixel();
    const double w2 = WallMs(), c2 = ThreadMs();
    s.issueWall += w1 - w0;
    s.issueCpu += c1 - c0;
    s.readWall += w2 - w1;
    s.readCpu += c2 - c1;
  }
  s.issueWall /= frames;
  s.issueCpu /= frames;
  s.readWall /= frames;
  s.readCpu /= frames;
  return s;
}

int TimeParts(int frames, int rounds) {
  const char* passes[] = {"none", "text", "radar", "panel", "hud", "enemy"};
  constexpr int kPasses = 6;
  for (int i = 0; i < 5; ++i) TimedSplitBlock("enemy", 1);  // loads everything
  std::vector<double> cols[kPasses][5];
  for (int r = 0; r < rounds; ++r)
    for (int p = 0; p < kPasses; ++p) {
      const Split s = TimedSplitBlock(passes[p], frames);
      cols[p][0].push_back(s.issueWall + s.readWall);
      cols[p][1].push_back(s.issueCpu + s.readCpu);
      cols[p][2].push_back(s.issueWall);
      cols[p][3].push_back(s.readWall);
      cols[p][4].push_back(s.readWall - s.readCpu);
    }
  std::printf("%-8s %8s %8s %8s %8s %8s   (medians of %d rounds of %d frames, ms per frame)\n", "pass", "wall",
              "cpu", "issue", "readback", "wait", rounds, frames);
  for (int p = 0; p < kPasses; ++p)
    std::printf("%-8s %8.3f %8.3f %8.3f %8.3f %8.3f\n", passes[p], Median(cols[p][0]), Median(cols[p][1]),
                Median(cols[p][2]), Median(cols[p][3]), Median(cols[p][4]));
  return 0;
}

int TimeShares(int frames, int rounds) {
  for (int i = 0; i < 5; ++i) TimedBlock("enemy", 1);  // loads everything
  std::vector<double> none, hud, enemy, hudShare, enemyShare;
  for (int r = 0; r < rounds; ++r) {
    none.push_back(TimedBlock("none", frames));
    hud.push_back(TimedBlock("hud", frames));
    enemy.push_back(TimedBlock("enemy", frames));
    hudShare.push_back(hud.back() - none.back());
    enemyShare.push_back(enemy.back() - none.back());
  }
  PrintSpread("none", none);
  PrintSpread("hud", hud);
  PrintSpread("enemy", enemy);
  PrintSpread("hud share", hudShare);
  PrintSpread("enemy share", enemyShare);
  std::printf("%d rounds of %d frames; median shares: hud %.3f ms, enemy %.3f ms\n", rounds, frames,
              Median(hudShare), Median(enemyShare));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Pass = argc > 1 ? argv[1] : "enemy";
  const int frames = argc > 2 ? std::atoi(argv[2]) : 20;
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  folder.CopyBuiltContent();
  if (!StartHudScene()) return 1;
  if (Pass == "parts") return TimeParts(argc > 2 ? frames : 30, argc > 3 ? std::max(1, std::atoi(argv[3])) : 20);
  if (Pass == "share") return TimeShares(argc > 2 ? frames : 30, argc > 3 ? std::max(1, std::atoi(argv[3])) : 20);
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
