// Vector and matrix math, math tables, random numbers, angles and intersection tests.
// (Interface grows with the math module; the start-up needs these two.)
#pragma once

#include <cstdint>

#include "core/types.h"

void InitTrigTables();              // builds the 0.1-degree sine/cosine/tangent and angle tables
void SeedRandom(uint64_t seed);     // seeds the uniform generator (start-up: time of day)
