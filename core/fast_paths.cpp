/*
 * Holds the program's single shared switches, starting on, and counters, starting at zero.
 */
#include "core/fast_paths.h"

FastPathFlags FastPaths;
BattleWork WorkCounts;
