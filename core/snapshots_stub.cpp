// Stand-in until the wave snapshots land: records each call, saves nothing.
#include "core/snapshots.h"
#include "core/snapshots_stub.h"

#include "core/mission.h"

std::vector<SaveWaveSnapshotCall> SaveWaveSnapshotCalls;
Long DeleteRecoveryPointerCalls = 0;

bool SaveWaveSnapshot(Integer wave) {
  SaveWaveSnapshotCalls.push_back({wave, Mission.WaveState.Waves.Upper()});
  return true;
}

bool DeleteRecoveryPointer() {
  ++DeleteRecoveryPointerCalls;
  return true;
}
