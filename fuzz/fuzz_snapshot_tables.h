// The data tables the snapshot fuzz targets check indexes against: a few asset rows, ordnance
// types and designs, and no technologies (so every technology id in a slot must be 0).
#pragma once

#include "core/gamedata.h"

inline void SetFuzzSnapshotTables() {
  Geometry.Resize(3);
  TechTables.OrdnanceTechs.Resize(2);
  EnemyDesigns.Resize(2);
}
