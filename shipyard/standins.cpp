// Stand-ins for the Shipyard's later pages. AWAITING those pages: each builder removes the
// previous page's controls, sets SubMode and window 100's kind and repaints it (the painter
// paints nothing for these kinds yet). The pages that land replace this file's procedures one by
// one.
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

void ShowDeploymentPage() { ShowStandInPage(true, 2, 2200); }
void ShowDefensesPage() { ShowStandInPage(true, 3, 2300); }
void ShowHangarPage(bool RebuildList) { ShowStandInPage(RebuildList, 5, 2500); }
void ShowPerformancePage() { ShowStandInPage(true, 6, 2600); }
