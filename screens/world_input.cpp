// The mission screen's own input: before the GUI's step the command bar's affordability, the
// selection strip of the centre panel and the camera; after it, with what the GUI did not use, the
// pick ray and the playing plane under the cursor, selection and target clicks, the shield-arc
// placement, the pause window, Tab (the selection focus) and the control groups.
//
// None of it runs while a modal window is open or the simulation is halted. Sounds play centred
// and once: 1 Beep, 2 Fail. Digit keys are DirectInput codes: the main-row digit g is key g + 1
// (0 is 11, group 10).
#include <array>

#include "core/mission.h"
#include "core/references.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/projection.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "gui/gui_input.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

Integer ShieldArcPhase = 0;
Integer ShieldArcDirection = 0;
Integer ShieldArcStart = 0;
Integer ShieldArcEnd = 0;

namespace {
constexpr Integer kPauseKey = 197, kTabKey = 15;
constexpr Integer kBackdropPitchDrop = 30;  // the backdrop's view lies this many degrees below the world's
constexpr Integer kShieldSectors = 36;
constexpr Integer kPauseWindow = 20, kUnpauseButton = 25;

// The strip cell of selection entry i, bounds included.
constexpr Integer StripLeft(Integer i) { return static_cast<Integer>(67 * i + 354); }
constexpr Integer StripRight(Integer i) { return static_cast<Integer>(67 * i + 412); }
constexpr Integer kStripTop = 641, kStripBottom = 699;

// The control-group keys: the main-row digit and the keypad digit of groups 1 .. 10.
struct GroupKeys {
  Integer Main, Keypad;
};
constexpr std::array<GroupKeys, 11> kGroupKeys = {{
    {0, 0}, {2, 79}, {3, 80}, {4, 81}, {5, 75}, {6, 76}, {7, 77}, {8, 71}, {9, 72}, {10, 73}, {11, 82},
}};

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

bool Pressed(Integer button) { return MouseHeldFrames[static_cast<size_t>(button)] == 1; }

void Beep() { PlaySound(SoundBeep, 0, kFalse); }
void Fail() { PlaySound(SoundFail, 0, kFalse); }

// A press in strip cell i focuses entry i alone, or the whole selection again when it already was.
void HandleSelectionStrip() {
  if (!Pressed(1) || SubMode != 0 || !IsTrue(Station.Exists)) return;
  GUIHandled = kFalse;
  BeginWindowDrag(FindWindowIndex(kCentrePanelWindow));
  if (!IsTrue(GUIHandled)) return;  // no centre panel shown
  SelectionState& sel = Selected();
  for (Integer i = 1; i <= sel.Selection.Upper(); ++i) {
    const bool inside = MouseX >= StripLeft(i) && MouseX <= StripRight(i) && MouseY >= kStripTop && MouseY <= kStripBottom;
    if (!inside) continue;
    sel.SelectionFocus = sel.SelectionFocus == i ? Integer{0} : i;
    Beep();
    CursorMode = 0;
    BuildCommandBar();
  }
}

// ---- Shield arc --------------------------------------------------------------------------------

// The station sector (1 .. 36) under the cursor.
Integer CursorSector() {
  const D3DVECTOR local = WorldToObject(Mission.PointerState.CursorPoint, ObjectStation, 1, 0);
  return AngleToSector(local, D3DVECTOR{1, 1, 1}, kShieldSectors);
}

void DecideArcDirection() {
  if (ShieldArcDirection != 0) return;
  if (ShieldArcStart == 1 && ShieldArcEnd == kShieldSectors) ShieldArcDirection = -1;
  else if (ShieldArcStart == kShieldSectors && ShieldArcEnd == 1) ShieldArcDirection = 1;
  else if (ShieldArcStart < ShieldArcEnd) ShieldArcDirection = 1;
  else if (ShieldArcStart > ShieldArcEnd) ShieldArcDirection = -1;
}

// The hardpoint an order touches: the focused entry, else the first of the selection; 0 none.
Integer OrderedHardpoint() {
  const SelectionState& sel = Selected();
  if (sel.SelectionKind != 1) return 0;
  const Integer entry = sel.SelectionFocus > 0 ? sel.SelectionFocus : Integer{1};
  return sel.Selection.Valid(entry) ? sel.Selection[entry] : Integer{0};
}

// The shield generator's index among the shield modules, 0 when the ordered hardpoint is no longer
// a standing shield generator (the selection changed or the generator was salvaged meanwhile).
Integer ArcGenerator() {
  const Integer hp = OrderedHardpoint();
  if (!Station.Hardpoints.Valid(hp)) return 0;
  const Hardpoint& h = Station.Hardpoints[hp];
  if (h.Kind != ModuleShield || !Station.Shielding.Shields.Valid(h.FamilyIndex)) return 0;
  return h.FamilyIndex;
}

void ApplyShieldArc(Integer generator) {
  auto& sectors = Station.Shielding.ShieldSector;
  for (Integer k = 1; k <= kShieldSectors; ++k)
    if (sectors[static_cast<size_t>(k)] == generator) sectors[static_cast<size_t>(k)] = 0;
  Integer k = ShieldArcStart;
  for (Integer step = 1; step <= kShieldSectors; ++step) {
    if (k < 1 || k > kShieldSectors) break;  // a start never placed
    sectors[static_cast<size_t>(k)] = generator;
    if (k == ShieldArcEnd || ShieldArcDirection == 0) break;
    k = static_cast<Integer>(k + ShieldArcDirection);
    if (k > kShieldSectors) k = 1;
    if (k < 1) k = kShieldSectors;
  }
  UpdateShields(false);
}

void EndArcPlacement() {
  Fail();
  CursorMode = 0;
  BuildCommandBar();
}

void PlaceShieldArc() {
  const Integer sector = CursorSector();
  if (ShieldArcPhase == 0) {
    ShieldArcStart = ShieldArcEnd = sector;
  } else {
    ShieldArcEnd = sector;
    DecideArcDirection();
  }
  if (Pressed(1)) {
    if (ShieldArcPhase == 0) {
      ShieldArcPhase = 1;
      Beep();
    } else {
      const Integer generator = ArcGenerator();
      if (generator == 0) {
        EndArcPlacement();
      } else {
        Beep();
        CursorMode = 0;
        ApplyShieldArc(generator);
        BuildCommandBar();
      }
    }
  }
  if (Pressed(2)) {
    if (ShieldArcPhase == 0) {
      EndArcPlacement();
    } else {
      Fail();
      ShieldArcEnd = ShieldArcStart;
      ShieldArcPhase = 0;
      ShieldArcDirection = 0;
    }
  }
}

// ---- Pause, focus, control groups -----------------------------------------------------------------

void OpenPauseWindow() {
  CreateWindow(10, kPauseWindow, 450, 350, 124, 68,
               MakeSprite(static_cast<Integer>(GeomGUIMenu + 1), 1, 0, 0, 1, 0.5f, 0.6f, 0.3f, 0.5f, 0.8f), 10, 10,
               1610, false, 0, 0, 1.0f, 1.0f, 0);
  auto look = [](Single a, Single r, Single g, Single b) {
    return MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, a, r, g, b);
  };
  CreateButton(kUnpauseButton, kUnpauseCommand, kPauseWindow, 30, 35, 64, 32, look(0.5f, 0.5f, 0.5f, 0.5f),
               look(0.75f, 0.3f, 0.5f, 0.8f), look(0.75f, 0.7f, 0.85f, 1.0f), look(0.75f, 1.0f, 0.7f, 0.7f),
               MakeSprite(GeomGUIBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1), 32, 32, 0, 0, kPauseKey, "",
               "Unpause", true);
  SimulationHalted = true;
  AnyKeyDown = kFalse;
  Beep();
  ModalFloor = static_cast<Integer>(GUIWindows.Upper());
}

void StepSelectionFocus() {
  SelectionState& sel = Selected();
  if (SubMode != 0 || !IsTrue(Station.Exists) || sel.Selection.Empty() || sel.SelectionKind != 1) return;
  sel.SelectionFocus = static_cast<Integer>(sel.SelectionFocus + 1);
  if (sel.SelectionFocus > sel.Selection.Upper()) sel.SelectionFocus = 0;
  AnyKeyDown = kFalse;
  Beep();
  CursorMode = 0;
  BuildCommandBar();
}

void StoreControlGroup() {
  const SelectionState& sel = Selected();
  if (sel.SelectionKind != 1) return;
  // A single empty slot makes no group.
  if (sel.Selection.Upper() == 1 && Station.Hardpoints.Valid(sel.Selection[1]) &&
      Station.Hardpoints[sel.Selection[1]].Kind == ModuleEmpty)
    return;
  Integer group = 0;
  for (Integer g = 1; g <= 10 && group == 0; ++g) {
    const GroupKeys& keys = kGroupKeys[static_cast<size_t>(g)];
    if (CtrlKeyPressed(keys.Main) || CtrlKeyPressed(keys.Keypad)) group = g;
  }
  if (group == 0) return;
  for (Integer hp = 1; hp <= Station.Hardpoints.Upper(); ++hp)
    if (Station.Hardpoints[hp].ControlGroup == group) Station.Hardpoints[hp].ControlGroup = 0;
  for (Integer i = 1; i <= sel.Selection.Upper(); ++i)
    if (Station.Hardpoints.Valid(sel.Selection[i])) Station.Hardpoints[sel.Selection[i]].ControlGroup = group;
  AnyKeyDown = kFalse;
  Beep();
}

bool GroupHeld(Integer group) {
  for (Integer hp = 1; hp <= Station.Hardpoints.Upper(); ++hp)
    if (Station.Hardpoints[hp].ControlGroup == group) return true;
  return false;
}

// Ctrl is not tested: a Ctrl+digit that stored a group has already cleared AnyKeyDown.
void RecallControlGroup() {
  Integer group = 0;
  for (Integer g = 1; g <= 10 && group == 0; ++g)
    if (KeyHeldFrames[static_cast<size_t>(kGroupKeys[static_cast<size_t>(g)].Main)] == 1 && GroupHeld(g)) group = g;
  if (group == 0) return;
  AnyKeyDown = kFalse;
  ClearSelection(false);
  ClosePopups(true);
  for (Integer hp = 1; hp <= Station.Hardpoints.Upper(); ++hp)
    if (Station.Hardpoints[hp].ControlGroup == group) ToggleSelection(hp, 1, true);
}

// A click in the world: every select or target click closes the popups before it is handled.
void WorldClick(Integer action) {
  ClosePopups(true);
  HandleWorldClick(action);
}
}  // namespace

bool HandleMissionStripAndCamera() {
  UpdateCommandAffordability();
  HandleSelectionStrip();
  if (!MouseCameraControl()) return false;
  SaveView(2);
  SaveView(1);
  SavedViews[1].Angles.x = static_cast<Single>(SavedViews[1].Angles.x - kBackdropPitchDrop);
  return true;
}

void HandleWorldInput() {
  PointerState& pointer = Mission.PointerState;
  if (Screen != 6 || !IsTrue(pointer.WorldInputEnabled)) return;
  bool onPlane = false;
  if (GetPickRay(MouseX, MouseY, 0, 0, 1024, 768, LastViewMatrix, pointer.PickOrigin, pointer.PickDirection, 1.0f)) {
    Double t = 0;
    onPlane = RayPlaneHit(pointer.PickOrigin, pointer.PickDirection, D3DVECTOR{0, 1, 0}, 0, true, pointer.CursorPoint, t);
  }
  if (onPlane && IsTrue(Station.Exists)) {
    if (CursorMode == 0 || CursorMode == 1) {
      if (Pressed(1) && MouseHeldFrames[2] == 0) {
        WorldClick(pointer.ClickAction);
        return;
      }
      if (Pressed(2)) {
        WorldClick(1);
        return;
      }
    } else if (CursorMode == 2) {
      PlaceShieldArc();
    }
  }
  if (KeyHeldFrames[kPauseKey] == 1) OpenPauseWindow();
  if (KeyHeldFrames[kTabKey] == 1) StepSelectionFocus();
  if (!IsTrue(Station.Exists)) return;
  if (IsTrue(AnyKeyDown)) StoreControlGroup();
  if (IsTrue(AnyKeyDown)) RecallControlGroup();
}
