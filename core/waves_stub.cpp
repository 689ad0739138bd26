// Stand-in until the wave scheduler lands: remove when core/waves*.cpp provide this.
#include "core/waves.h"

void UpdateWaves() {}
