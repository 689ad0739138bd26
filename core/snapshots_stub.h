// Stand-in for the wave snapshots until they land: SaveWaveSnapshot and DeleteRecoveryPointer only
// record their calls.
// Delete this header with core/snapshots_stub.cpp.
#pragma once

#include <vector>

#include "core/types.h"

struct SaveWaveSnapshotCall {
  Integer Wave = 0;
  Long WavesGenerated = 0;  // the highest index of Mission.WaveState.Waves at the call
};
extern std::vector<SaveWaveSnapshotCall> SaveWaveSnapshotCalls;  // in order; ResetAllState empties it
extern Long DeleteRecoveryPointerCalls;  // ResetAllState sets it to 0
