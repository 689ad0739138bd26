// Placeholder until the math module lands: remove when engine/math*.cpp provide these.
#include "engine/math.h"

void InitTrigTables() {}
void SeedRandom(uint64_t) {}
