// Stand-ins for the Shipyard's later pages and the Weapons page's editor, placement and preview
// boxes. AWAITING those pages: each builder removes the previous page's controls, sets SubMode and
// window 100's kind and repaints it (the painter paints nothing for these kinds yet); the rest do
// nothing. The pages that land replace this file's procedures one by one.
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
void ShowStandInPage(bool removeSlotList, Integer page, Integer kind) {
  ClearPageControls(removeSlotList);
  SubMode = page;
  if (Integer w = FindWindowIndex(kShipyardWindow)) GUIWindows[w].Kind = kind;
  RedrawWindow(kShipyardWindow);
}
}  // namespace

void ShowWeaponsPage() { ShowStandInPage(true, 4, static_cast<Integer>(2400 + WeaponTab)); }

void RefreshWeaponEditor(bool, bool) {}
void ClearWeaponTabControls() {}
void ApplyManipulator() {}
bool WeaponsPageInput() { return false; }

void DrawPlacementGhost() {}
void DrawMountMarker() {}
void DrawManipulatorReadout() {}
void DrawTurretPreviewBox() {}
void DrawProjectilePreviewBox() {}
