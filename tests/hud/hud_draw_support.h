// Shared by the HUD drawing tests: the 2D and 3D recorders around one call, and lookups of what
// they caught (texts by their words or place, screen quads by their corners).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/format.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "hud_test_support.h"
#include "tests/support/armed_ship.h"

// Mission 1 at difficulty 2 launched with the screen faded in at once and the mission's own view:
// the frame the HUD's pixel tests read back.
inline void LaunchBrightMission() {
  Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
  LaunchMission(1, 2);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  Gamma.Fading = Gamma.FadeFinished = kFalse;
  RestoreView(2);
}

// The real models of the asset rows given (the fixtures load none).
inline void LoadRowModels(std::initializer_list<Long> rows) {
  if (Models.Upper() < ModelFiles.Upper() + 5) Models.Resize(ModelFiles.Upper() + 5);
  for (Long row : rows)
    for (Integer slot : {Geometry[row].Model1, Geometry[row].Model2})
      if (slot > 5) {
        ASSERT_TRUE(LoadModelBinary(slot, ModelFiles[slot - 5])) << ModelFiles[slot - 5];
      }
}

// A ship with sixteen turrets spawned, its models loaded and the ship selected, so that the
// centre panel describes it.
inline void SelectShipWithSixteenTurrets() {
  const Integer ship = SpawnShipWithSixteenTurrets();
  ASSERT_GE(ship, 1);
  const EnemyShip& s = EnemyShips[ship];
  LoadRowModels({s.Info.Model, s.Weapons[1].Model});
  ClearSelection(false);
  ToggleSelection(ship, 4, false);
}

// What one drawing call left in the recorders.
struct HudDraws {
  std::vector<Draw2DCall> texts;
  std::vector<Draw3DCall> calls;

  // Texts on the back buffer starting with prefix (all of them for "").
  std::vector<Draw2DCall> TextsStarting(const std::string& prefix) const {
    std::vector<Draw2DCall> out;
    for (const Draw2DCall& c : texts)
      if (c.kind == Draw2DCall::Text && c.surface == 0 && c.text.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  // The one text starting with prefix; fails the test (and gives an empty call) unless exactly one.
  Draw2DCall Text(const std::string& prefix) const {
    const std::vector<Draw2DCall> found = TextsStarting(prefix);
    EXPECT_EQ(found.size(), 1u) << "texts starting with \"" << prefix << "\"";
    return found.empty() ? Draw2DCall{} : found.front();
  }
  bool Has(const std::string& prefix) const { return !TextsStarting(prefix).empty(); }
  // Texts at row y.
  std::vector<Draw2DCall> TextsAtY(Integer y) const {
    std::vector<Draw2DCall> out;
    for (const Draw2DCall& c : texts)
      if (c.kind == Draw2DCall::Text && c.surface == 0 && c.y1 == y) out.push_back(c);
    return out;
  }
  std::vector<const Draw3DCall*> Draws() const {
    std::vector<const Draw3DCall*> out;
    for (const Draw3DCall& c : calls)
      if (c.kind == Draw3DCall::Draw) out.push_back(&c);
    return out;
  }
  long Count(Draw3DCall::Kind kind) const {
    return std::count_if(calls.begin(), calls.end(), [kind](const Draw3DCall& c) { return c.kind == kind; });
  }
};

// Runs draw with both recorders set and hands back what they caught.
inline HudDraws Record(const std::function<void()>& draw) {
  HudDraws d;
  SetDraw2DRecorder([&d](const Draw2DCall& c) { d.texts.push_back(c); });
  SetDraw3DRecorder([&d](const Draw3DCall& c) { d.calls.push_back(c); });
  draw();
  SetDraw2DRecorder(nullptr);
  SetDraw3DRecorder(nullptr);
  return d;
}

// The screen rectangle and texture rectangle of the quads of a screen-vertex draw (6 vertices a quad).
struct ScreenQuad {
  Single x0, y0, x1, y1;  // pixels
  Single u0, v0, u1, v1;  // texture
  ColorARGBValue colour;
};
inline std::vector<ScreenQuad> Quads(const Draw3DCall& c) {
  std::vector<ScreenQuad> out;
  for (size_t q = 0; q + 6 <= c.screenVertices.size(); q += 6) {
    ScreenQuad s{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, 1e9f, -1e9f, -1e9f, c.screenVertices[q].color};
    for (size_t k = q; k < q + 6; ++k) {
      const D3DTLVERTEX& v = c.screenVertices[k];
      s.x0 = std::min(s.x0, v.sx), s.y0 = std::min(s.y0, v.sy), s.x1 = std::max(s.x1, v.sx), s.y1 = std::max(s.y1, v.sy);
      s.u0 = std::min(s.u0, v.tu), s.v0 = std::min(s.v0, v.tv), s.u1 = std::max(s.u1, v.tu), s.v1 = std::max(s.v1, v.tv);
    }
    out.push_back(s);
  }
  return out;
}

constexpr uint32_t kWhiteText = 0xFFFFFF, kRedText = 0x0000FF, kYellowText = 0x00FFFF;

// Saved view 3 and the plane matrices as every mission set-up leaves them.
inline void SetUpPanelViews() {
  SetupPlaneMatrices(1.2f);
  SetViewport(257, 600, 396, 739);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{25, 200, 0}, D3DVECTOR{}, 5, 0, kTrue);
  SaveView(3);
  SetViewport(0, 0, 1024, 768);
}

// A small stand-in for model slot `slot` (a tetrahedron-like triangle list of 6 vertices), of
// extent scaleX, so that the passes drawing models have something to draw without loading files.
inline Model& SyntheticModel(Integer slot, Single scaleX) {
  if (Models.Upper() < slot) Models.Resize(slot);
  Model& m = Models[slot];
  m = Model{};
  m.ScaleX = m.ScaleY = m.ScaleZ = scaleX;
  m.Material.diffuse = D3DCOLORVALUE{0.8f, 0.8f, 0.8f, 0.5f};
  m.Material.ambient = D3DCOLORVALUE{0.8f, 0.8f, 0.8f, 0.5f};
  m.Objects.Resize(1);
  m.ObjectCount = 1;
  const Single s = scaleX;
  const D3DVERTEX a{-s, 0, -s, 0, 1, 0, 0, 0}, b{s, 0, -s, 0, 1, 0, 1, 0}, c{0, s, s, 0, 1, 0, 0.5f, 1};
  m.Objects[1].Vertices = {a, b, c, a, c, b};
  return m;
}

// The station's hull row and every module row of the hardpoint sheet get stand-in models (extent
// 10 and 1), where no model was loaded.
inline void SyntheticStationModels() {
  auto fill = [](Integer slot, Single extent) {
    if (slot <= 0) return;
    if (Models.Upper() < slot || Models[slot].Objects.Upper() < 1) SyntheticModel(slot, extent);
  };
  fill(Geometry[GeomStationModel].Model1, 10);
  for (Long row = GeomHardpoints; row <= Geometry.Upper() && row < GeomHardpoints + 40; ++row) {
    fill(Geometry[row].Model1, 1);
    fill(Geometry[row].Model2, 1);
  }
}
