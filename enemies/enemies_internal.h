// What the enemy fleet's files share and no other module needs.
#pragma once

#include "enemies/enemies.h"

// The arrival action of the ship's attack pattern for its current state (the AI's arrival
// stage); a state the pattern does not list, or a mode outside 1 .. 5, does nothing.
void RunAttackPattern(Integer ship);
