// Stand-in until the science lab's devices land: the lab does nothing yet.
#include "station/station.h"

void UpdateScienceLab() {}
