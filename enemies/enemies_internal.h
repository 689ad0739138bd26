// What the enemy fleet's files share and no other module needs.
#pragma once

#include "enemies/enemies.h"

// The arrival action of the ship's attack pattern for its current state (the AI's arrival
// stage); a state the pattern does not list, or a mode outside 1 .. 5, does nothing.
void RunAttackPattern(Integer ship);

// The frame without its translation row: BuildWorldMatrix sets the position last, so this is the
// same matrix built with a zero position, without turning it again.
inline D3DMATRIX WithoutTranslation(D3DMATRIX world) {
  world.m[3][0] = world.m[3][1] = world.m[3][2] = 0;
  return world;
}
