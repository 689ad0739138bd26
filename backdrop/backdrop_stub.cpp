// Stand-in until the mission backdrop lands: remove when backdrop/*.cpp provide this.
#include "backdrop/backdrop.h"

void UpdateTerrain() {}
