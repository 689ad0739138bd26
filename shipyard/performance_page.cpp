// The Performance page (page 6): three toggles choose which statistics (hull, shields, damage)
// the performance chart of the painter charts against the design's value. Every build turns all
// three on; the page keeps the level viewer's level and the preview's camera as they are.
#include "gui/gui.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"

namespace {
struct ChartToggle {
  Integer ID, IconU, IconV;
  const char* Tooltip;
};
constexpr ChartToggle kChartToggles[3] = {
    {601, 5, 5, "Hull strength vs value"},
    {602, 0, 5, "Shield strength vs value"},
    {603, 1, 3, "Damage potential vs value"},
};
}  // namespace

void ShowPerformancePage() {
  ClearPageControls(true);
  SubMode = 6;
  for (const ChartToggle& t : kChartToggles)
    CreateIconButton(t.ID, static_cast<Integer>(35 * (t.ID - 600) + 213), 415, t.IconU, t.IconV, 3, 0, t.Tooltip, true);
  for (const ChartToggle& t : kChartToggles) SetButtonState(t.ID, 2);
  if (Integer w = FindWindowIndex(kShipyardWindow)) GUIWindows[w].Kind = 2600;
  RedrawWindow(kShipyardWindow);
}

void ToggleChartStatistic(Integer) { RedrawWindow(kShipyardWindow); }
