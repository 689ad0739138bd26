// The enemy fleet: the live enemy ships and their per-frame update.
// (Stand-in until the enemy fleet lands; the start-up and the main loop need these.)
#pragma once

#include "core/types.h"

// One live enemy ship. (Its fields arrive with the enemy fleet.)
struct EnemyShip {
  D3DVECTOR Position;
};

// The live enemy ships, used from index 1; removal moves the last ship into the hole.
extern List<EnemyShip> EnemyShips;

// Per-frame update of every enemy ship; the main loop calls it while the simulation runs.
void UpdateEnemies();
