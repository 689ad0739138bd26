// AWAITING the HUD panels (texts, radar, centre panel): stand-ins that draw nothing, so that the mission screen can call them where the game does. Each
// reports its call to the recorder while one is set.
#include <utility>

#include "hud/hud.h"

namespace {
std::function<void(const HudStandInCall&)> StandInRecorder;

void Report(const char* name, Integer a = 0, Integer b = 0, Integer c = 0, Integer d = 0) {
  if (StandInRecorder) StandInRecorder(HudStandInCall{name, {a, b, c, d}});
}
}  // namespace

void SetHudStandInRecorder(std::function<void(const HudStandInCall&)> recorder) { StandInRecorder = std::move(recorder); }

void DrawHudText() { Report("DrawHudText"); }
void DrawRadarPanel(Integer X1, Integer Y1, Integer X2, Integer Y2) { Report("DrawRadarPanel", X1, Y1, X2, Y2); }
void DrawHudPanel() { Report("DrawHudPanel"); }
