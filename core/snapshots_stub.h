// Stand-in for the wave snapshots until they land: SaveWaveSnapshot only records its calls.
// Delete this header with core/snapshots_stub.cpp.
#pragma once

#include <vector>

#include "core/types.h"

struct SaveWaveSnapshotCall {
  Integer Wave = 0;
  Long WavesGenerated = 0;  // the highest index of Mission.WaveState.Waves at the call
};
extern std::vector<SaveWaveSnapshotCall> SaveWaveSnapshotCalls;  // in order; ResetAllState empties it
