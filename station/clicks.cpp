// A click in the 3D view: what lies under the mouse's pick ray is selected or, while a target is
// being picked, ordered as a target.
//
// Picking goes by index, not by depth: the first existing slot whose sphere (radius 0.3) the ray's
// line touches, else the first live ship whose sphere (its model's ScaleZ) it touches. The command
// tower, the science lab's slot and empty slots are selected only alone; a ship always alone.
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "enemies/enemies.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "station/station_internal.h"

namespace {

constexpr Single kSlotPickRadius = 0.3f;
constexpr Integer kModuleTargetCommand = 672;
constexpr Integer kCommandTowerSlot = 1;
constexpr Integer kLeftShift = 42, kRightShift = 54;

bool LineTouches(const D3DVECTOR& centre, Single radius) {
  const PointerState& p = Mission.PointerState;
  D3DVECTOR far, nearHit;
  return RaySphereHit(p.PickOrigin, VecAdd(p.PickOrigin, p.PickDirection), centre, radius, far, nearHit, false) > 0;
}

Integer PickSlot() {
  for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) {
    const Hardpoint& slot = Station.Hardpoints[h];
    if (IsTrue(slot.Exists) && LineTouches(ObjectPosition(slot.Position, ObjectStation, 1, 0), kSlotPickRadius))
      return static_cast<Integer>(h);
  }
  return 0;
}

Single ShipRadius(const EnemyShip& ship) {
  const Integer model = Geometry.Valid(ship.Info.Model) ? Geometry[ship.Info.Model].Model1 : Integer{0};
  return Models.Valid(model) ? Models[model].ScaleZ : 0.0f;
}

Integer PickShip() {
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const EnemyShip& ship = EnemyShips[s];
    if (IsTrue(ship.Info.Alive) && LineTouches(ship.Position, ShipRadius(ship))) return static_cast<Integer>(s);
  }
  return 0;
}

bool ShiftHeld() { return KeyHeldFrames[kLeftShift] != 0 || KeyHeldFrames[kRightShift] != 0; }

// The pick of a target pick mode ends.
void EndPick() {
  CursorMode = 0;
  Mission.PointerState.ClickAction = 0;
}

// The ship toggled in slot hp's own list, emptied first unless Shift is held.
void OrderModuleTarget(Integer ship, Integer hp, bool keep) {
  if (!Station.Hardpoints.Valid(hp)) return;
  if (!keep) Station.Hardpoints[hp].Targets.Clear();
  ToggleModuleTarget(ship, hp);
}

void OrderTarget(Integer ship) {
  const SelectionState& s = Mission.PointerState.SelectionState;
  const bool keep = ShiftHeld();
  if (!ModuleTargetingOffered()) {
    if (!keep) Station.Targets.Clear();
    ToggleStationTarget(ship);
    return;
  }
  // Only a slot selection has module lists to order into.
  const bool slots = s.SelectionKind == ObjectStation;
  const Integer focus = FocusedEntry();
  if (focus > 0) {
    if (slots) OrderModuleTarget(ship, s.Selection[focus], keep);
    return;
  }
  if (slots)
    for (Long i = 1; i <= s.Selection.Upper(); ++i) OrderModuleTarget(ship, s.Selection[i], keep);
  // The lab takes one pick. The button may outlive the selection it was built for.
  if (!s.Selection.Empty() && Station.ScienceLabHp != 0 && s.Selection[1] == Station.ScienceLabHp) EndPick();
}

// A slot that may only be selected alone.
bool SelectedAlone(Integer hp) {
  if (hp == kCommandTowerSlot || hp == Station.ScienceLabHp) return true;
  return !Station.Hardpoints.Valid(hp) || Station.Hardpoints[hp].Kind == ModuleEmpty;
}

}  // namespace

bool ModuleTargetingOffered() {
  for (Long i = 1; i <= GUIButtons.Upper(); ++i)
    if (GUIButtons[i].Command == kModuleTargetCommand) return true;
  return false;
}

void HandleWorldClick(Integer action) {
  PointerState& pointer = Mission.PointerState;
  SelectionState& s = pointer.SelectionState;
  Integer picked = PickSlot();
  Integer kind = picked != 0 ? Integer{ObjectStation} : Integer{0};
  if (picked == 0) {
    picked = PickShip();
    if (picked != 0) kind = ObjectShip;
  }
  if (picked == 0) {
    if (action == 0) {
      ClearSelection(true);
    } else if (action == 1) {
      EndPick();
      BuildCommandBar();
    }
    PlaySound(SoundFail, 0, kFalse);
    return;
  }
  if (kind == ObjectShip && action == 1) {
    OrderTarget(picked);
    return;
  }
  if (CursorMode == 1) EndPick();
  const bool adding = ShiftClickPressed(1) && kind == s.SelectionKind && kind != ObjectShip;
  if (!adding) ClearSelection(false);
  if (!s.Selection.Empty() && kind == ObjectStation) {
    if (SelectedAlone(s.Selection[1]) || SelectedAlone(picked)) {
      PlaySound(SoundFail, 0, kFalse);
      return;
    }
    ToggleSelection(picked, ObjectStation, true);
    return;
  }
  ToggleSelection(picked, kind, true);
}
