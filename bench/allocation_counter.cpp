// The benchmarks' one replacement of operator new, so each can read its frames' allocations.
#define KALVYN_DEFINE_ALLOCATION_COUNTER
#include "tests/support/allocation_counter.h"
