// Stand-in until the effects break wrecks into debris: records each call and spawns nothing.
#include "effects/wreckage_standin.h"

#include "effects/effects.h"

std::vector<WreckageCall> WreckageCalls;

void SpawnWreckage(const D3DVECTOR& pos, Single value, Single size) { WreckageCalls.push_back({pos, value, size}); }
