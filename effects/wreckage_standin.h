// Stand-in for the wreckage until the effects provide it: SpawnWreckage only records its calls.
// Delete this header with effects/wreckage_standin.cpp.
#pragma once

#include <vector>

#include "core/types.h"

struct WreckageCall {
  D3DVECTOR Position;
  Single Value = 0;
  Single Size = 0;
};
extern std::vector<WreckageCall> WreckageCalls;  // every call in order; ResetAllState empties it
