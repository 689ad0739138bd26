// What the tests of the selection and popup panels share: the station view's fixture (asset rows,
// one-triangle models, the station tests' technology tree, a row station), the centre panel's
// window, saved view 3 and the radar's projection as the mission frame leaves them, the popups'
// buttons as the commands lay them, and recorders of the frame's texts and 3D calls.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/panel.h"
#include "hud/panel_parts.h"
#include "tests/station_view/view_support.h"

// Every text drawn while it lives.
struct TextRecording {
  std::vector<Draw2DCall> calls;
  TextRecording() {
    SetDraw2DRecorder([this](const Draw2DCall& call) {
      if (call.kind == Draw2DCall::Text) calls.push_back(call);
    });
  }
  ~TextRecording() { SetDraw2DRecorder(nullptr); }
  TextRecording(const TextRecording&) = delete;
  TextRecording& operator=(const TextRecording&) = delete;
  // The first text equal to text, or nullptr.
  const Draw2DCall* Find(const std::string& text) const {
    for (const Draw2DCall& c : calls)
      if (c.text == text) return &c;
    return nullptr;
  }
  // The first text drawn at (x, y), or nullptr.
  const Draw2DCall* At(Integer x, Integer y) const {
    for (const Draw2DCall& c : calls)
      if (c.x1 == x && c.y1 == y) return &c;
    return nullptr;
  }
  // The text drawn at (x, y), or "" when none is.
  std::string TextAt(Integer x, Integer y) const {
    const Draw2DCall* c = At(x, y);
    return c ? c->text : std::string();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Draw2DCall& c : calls) texts.push_back(c.text);
    return texts;
  }
  void Clear() { calls.clear(); }
};

// Every panel sprite while it lives.
struct SpriteRecording {
  std::vector<PanelSpriteCall> calls;
  SpriteRecording() {
    SetPanelSpriteRecorder([this](const PanelSpriteCall& call) { calls.push_back(call); });
  }
  ~SpriteRecording() { SetPanelSpriteRecorder(nullptr); }
  SpriteRecording(const SpriteRecording&) = delete;
  SpriteRecording& operator=(const SpriteRecording&) = delete;
};

constexpr SurfaceColor kWhiteText{0xFFFFFF};
constexpr SurfaceColor kRedText{0x0000FF};

// A text line as the panels draw them: place, font, size, colour, and always the shadow.
inline void ExpectLine(const Draw2DCall* call, Integer x, Integer y, Integer font, Integer size,
                       SurfaceColor colour = kWhiteText) {
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->x1, x) << call->text;
  EXPECT_EQ(call->y1, y) << call->text;
  EXPECT_EQ(call->font, font) << call->text;
  EXPECT_EQ(call->size, size) << call->text;
  EXPECT_EQ(call->colour.value, colour.value) << call->text;
  EXPECT_TRUE(call->shadow) << call->text;
  EXPECT_EQ(call->surface, 0) << call->text;
}

// A popup button in the centre panel (window 600) where the popup commands lay it.
inline void PopupButton(Integer id, Integer x, Integer y, Integer size, Integer behaviour, bool enabled = true,
                        Integer group = 0) {
  CreateButton(id, id, kCentrePanelWindow, x, y, size, size, StyleNone, StyleNone, StyleNone, StyleNone, StyleNone,
               static_cast<Integer>(size - 10), static_cast<Integer>(size - 10), behaviour, group, 0, "", "", enabled);
}
inline void SetButtonState(Integer id, Integer state) {
  const Integer i = FindButtonIndex(id);
  ASSERT_NE(i, 0) << id;
  GUIButtons[i].State = state;
}

class BranchPanelTest : public ::testing::Test, public ViewFixture {
 protected:
  void SetUp() override {
    ResetAllState();
    Build();
    InitGUI();
    CreateWindow(3, kCentrePanelWindow, 240, 589, 544, 160, StyleFrameWide, 10, 10, 0, false, 0, 0, 1, 1, 0);
    MakeRowStation(8);
    Station.Exists = kTrue;
    Station.Position = D3DVECTOR{};
    SavePanelViews();
  }
  void TearDown() override {
    for (Integer slot = 1; slot < kSurfaceSlots; ++slot) ReleaseSurface(slot);
    ResetAllState();
  }

  // Saved view 3 as the mission set-ups store it, the radar's projection in force, and the battle's
  // camera (looking down at the station) current, with its cull view taken.
  static void SavePanelViews() {
    SetViewport(257, 600, 396, 739);
    SetCameraView(D3DVECTOR{}, D3DVECTOR{25, 200, 0}, D3DVECTOR{}, 5, 0, kFalse);
    SaveView(3);
    SetProjection(0.01f, 51.2f, 45, 1.0f, false);
    LookAt(D3DVECTOR{}, 60, 0, 12);
    CullMatrix = ViewMatrix;
    SetViewport(0, 0, 1024, 768);
  }

  static SelectionState& Selected() { return Mission.PointerState.SelectionState; }
  static void Select(std::initializer_list<Integer> slots, Integer focus = 0) {
    ClearSelection(false);
    for (Integer hp : slots) ToggleSelection(hp, 1, false);
    Selected().SelectionFocus = focus;
  }
  static void Install(Integer hp, std::initializer_list<Integer> ids) {
    for (Integer id : ids) ApplyTech(hp, id, false, false);
  }

  // The targeting popup's toggles 641 .. 651 (all off).
  static void LayTargetingToggles() {
    const Integer places[][2] = {{651, 179}, {650, 224}, {647, 314}, {648, 359}, {649, 404}};
    for (const auto& p : places) PopupButton(p[0], p[1], 42, 42, 3);
    for (Integer k = 1; k <= 6; ++k) PopupButton(static_cast<Integer>(640 + k), static_cast<Integer>(134 + 45 * k), 87, 42, 3);
  }
  // The ordnance and production popups' item buttons 620 + i for the first count types.
  static void LayItems(Integer count) {
    for (Integer i = 1; i <= count; ++i)
      PopupButton(static_cast<Integer>(620 + i), static_cast<Integer>(136 + 35 * i), 115, 32, 1, true, 1);
  }
};
