// Stand-in until the command bar and the popups land: the bar only counts its rebuilds.
#include "hud/hud.h"
#include "screens/screens.h"

Long CommandBarBuilds = 0;

void BuildCommandBar() { ++CommandBarBuilds; }

void ClosePopups(bool rebuildBar) {
  SubMode = 0;
  if (rebuildBar) BuildCommandBar();
}
