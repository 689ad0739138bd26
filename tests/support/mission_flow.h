// What the end-to-end runs of a mission share: the menu's way into a Gemini mission at Normal, the
// screen points where a click picks a hardpoint or presses a button, and a script that reacts to
// what it sees: each step's input is queued by the frame that checked the step before it.
#pragma once

#include <cmath>
#include <vector>

#include "core/mission.h"
#include "core/references.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/projection.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "station/station.h"
#include "tests/support/game_driver.h"

namespace mission_flow {

constexpr int kKeyY = 21, kLeftShift = 42;

// The menu's way into a Gemini mission at Normal: "Play Game", skip the tutorial, "Accept Mission".
inline std::vector<ScriptFrame> IntoGeminiAtNormal() {
  return {
      {1, 0, 0, false, false, {}},
      {102, 512, 404, true, false, {}},
      {103, 512, 404, false, false, {}},
      {107, 512, 404, false, false, {kKeyY}},
      {108, 512, 404, false, false, {}},
      {123, 750, 591, true, false, {}},
      {124, 750, 591, false, false, {}},
  };
}

// The screen centre of the button with this ID.
inline ScriptFrame ButtonCentre(Integer id) {
  const GUIButton& b = GUIButtons[FindButtonIndex(id)];
  const GUIWindow& w = GUIWindows[b.ParentIndex];
  ScriptFrame s;
  s.x = w.X + b.X + b.Width / 2;
  s.y = w.Y + b.Y + b.Height / 2;
  return s;
}

// The bar's button carrying command, 0 when there is none.
inline Integer BarButtonId(Integer command) {
  for (Integer id = 601; id <= 616; ++id) {
    const Integer i = FindButtonIndex(id);
    if (i != 0 && GUIButtons[i].Width == 42 && GUIButtons[i].Command == command) return id;
  }
  return 0;
}

inline D3DVECTOR SlotWorld(Integer hp) { return ObjectPosition(Station.Hardpoints[hp].Position, ObjectStation, 1, 0); }

// The first slot a click at (x, y) would pick, as the world input and the station's pick go: the
// lowest index whose sphere the pick ray's line touches.
inline Integer SlotUnder(int x, int y) {
  D3DVECTOR origin, dir;
  if (!GetPickRay(static_cast<Integer>(x), static_cast<Integer>(y), 0, 0, 1024, 768, LastViewMatrix, origin, dir, 1.0f))
    return 0;
  for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) {
    if (!IsTrue(Station.Hardpoints[h].Exists)) continue;
    D3DVECTOR far, nearHit;
    if (RaySphereHit(origin, VecAdd(origin, dir), SlotWorld(static_cast<Integer>(h)), 0.3f, far, nearHit, false) > 0)
      return static_cast<Integer>(h);
  }
  return 0;
}

// The pixel of slot hp's centre from the engine's projection, when it lies in the open world (above
// the HUD panels) and a click there picks that slot.
inline bool SlotPoint(Integer hp, int& x, int& y) {
  D3DVIEWPORT7 full;
  full.Width = 1024;
  full.Height = 768;
  Single viewZ = 0;
  const D3DVECTOR p =
      WorldToScreen(SlotWorld(hp), full, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), viewZ);
  const int px = static_cast<int>(std::lround(p.x)), py = static_cast<int>(std::lround(p.y));
  if (viewZ <= 0 || px < 20 || px > 1004 || py < 20 || py > 520) return false;
  if (SlotUnder(px, py) != hp) return false;
  x = px;
  y = py;
  return true;
}

// The empty slots without work that a click can pick, in slot order.
inline std::vector<Integer> EmptySlotsInView() {
  std::vector<Integer> slots;
  for (Long h = 2; h <= Station.Hardpoints.Upper(); ++h) {
    const Hardpoint& slot = Station.Hardpoints[h];
    int x = 0, y = 0;
    if (IsTrue(slot.Exists) && slot.Kind == ModuleEmpty && slot.PendingTech == 0 &&
        SlotPoint(static_cast<Integer>(h), x, y))
      slots.push_back(static_cast<Integer>(h));
  }
  return slots;
}

struct Flow {
  GameDriver& driver;
  int wait = 0;  // the step runs from this frame on

  void Key(int frame, int key) {
    driver.script.push_back(ScriptFrame{frame + 1, MouseX, MouseY, false, false, {key}});
    driver.script.push_back(ScriptFrame{frame + 2, MouseX, MouseY, false, false, {}});
    wait = frame + 4;
  }
  void Click(int frame, int x, int y) {
    driver.script.push_back(ScriptFrame{frame + 1, x, y, true, false, {}});
    driver.script.push_back(ScriptFrame{frame + 2, x, y, false, false, {}});
    wait = frame + 4;
  }
  // Shift goes down a frame before the button, as a player's hand does.
  void ShiftClick(int frame, int x, int y) {
    driver.script.push_back(ScriptFrame{frame + 1, x, y, false, false, {kLeftShift}});
    driver.script.push_back(ScriptFrame{frame + 2, x, y, true, false, {kLeftShift}});
    driver.script.push_back(ScriptFrame{frame + 3, x, y, false, false, {}});
    wait = frame + 5;
  }
  void ClickButton(int frame, Integer id) {
    const ScriptFrame at = ButtonCentre(id);
    Click(frame, at.x, at.y);
  }
  // The bar's button carrying command; false (and no click) when the bar has none.
  bool ClickBar(int frame, Integer command) {
    const Integer id = BarButtonId(command);
    if (id == 0) return false;
    ClickButton(frame, id);
    return true;
  }
};

}  // namespace mission_flow
