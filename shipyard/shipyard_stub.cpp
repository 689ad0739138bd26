// Stand-in until the Shipyard lands: remove when shipyard/*.cpp provide these. The screen reset
// is already the real one's first step; the loop ends at once, as if the player left at once.
#include "shipyard/shipyard.h"

#include "screens/screens.h"

void InitShipyard() { ResetScreen(false); }

void RunShipyard() {}
