// Wave snapshots: the whole battle saved at mission start and at every campaign wave start, for
// rewind and recovery.
#pragma once

#include "core/types.h"

// Saves the battle as the snapshot of wave `wave` (0: the mission before its first wave). True
// when the snapshot was written or none is due.
bool SaveWaveSnapshot(Integer wave);
// Deletes the recovery pointer ("Recovery" in the saves folder), so that a lost mission leaves
// nothing to recover. True when the file is gone afterwards; a missing file is no error.
bool DeleteRecoveryPointer();
