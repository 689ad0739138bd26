// The player's selection: up to five station slots in the order they were added, or one enemy
// ship. The world clicks, the screens' input, the tutorial, the dismantling of a module and the
// enemy fleet change it only through these procedures, which keep SelectionKind and
// SelectionFocus consistent with the list.
#include <algorithm>

#include "core/mission.h"
#include "engine/sound.h"
#include "hud/hud.h"
#include "station/station_internal.h"

bool SelectionActive = false;

namespace {

constexpr Long kMaxSelection = 5;

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

// Index of the last entry equal to id, 0 when absent.
Long FindLast(const List<Integer>& list, Integer id) {
  for (Long i = list.Upper(); i >= 1; --i)
    if (list[i] == id) return i;
  return 0;
}

}  // namespace

void ToggleSelection(Integer id, Integer kind, bool refresh) {
  SelectionState& s = Selected();
  if (FindLast(s.Selection, id) != 0) {
    Deselect(id, false);
    PlaySound(SoundFail, 0, kFalse);
  } else if (s.Selection.Upper() >= kMaxSelection) {
    PlaySound(SoundFail, 0, kFalse);
  } else {
    s.Selection.Append(id);
    s.SelectionKind = kind;
    PlaySound(SoundBeep, 0, kFalse);
  }
  s.SelectionFocus = 0;
  if (refresh) BuildCommandBar();
}

void Deselect(Integer id, bool refresh) {
  SelectionState& s = Selected();
  Long at = FindLast(s.Selection, id);
  if (at != 0) s.Selection.items.erase(s.Selection.items.begin() + at);
  if (s.Selection.Empty()) s.SelectionKind = 0;
  // The command bar reads Selection(SelectionFocus): a focus past the end would read outside it.
  if (s.SelectionFocus > s.Selection.Upper()) s.SelectionFocus = 0;
  if (refresh) BuildCommandBar();
}

void ClearSelection(bool full) {
  SelectionState& s = Selected();
  s.Selection.Clear();
  s.SelectionFocus = 0;
  s.SelectionKind = 0;
  if (full) {
    s.SelectionPulse = 0;
    BuildCommandBar();
  }
}

Integer FocusedEntry() {
  const SelectionState& s = Selected();
  return s.Selection.Valid(s.SelectionFocus) ? s.SelectionFocus : Integer{0};
}
