// Asking for a cache line ahead of its use: the one way the simulation's walks do it.
#pragma once

// What the line is asked for: to be read, or to be written as well (where the processor can
// fetch a line for writing, it then need not ask for it again when the line is written).
enum class LineUse { Read, Write };

// Asks for the cache line holding p; changes no result and never faults, whatever p is. GCC
// takes a procedure whose only work is __builtin_prefetch for one without effects and drops its
// calls (and a loop of nothing else whole, with -ffinite-loops): the empty volatile asm beside it
// is an effect it must keep, and writes out no instruction. Unlike a prefetch written as an asm of
// its own, the builtin leaves the compiler free to place it and to keep the address in any form.
inline void PrefetchLine(const void* p, LineUse use = LineUse::Read) {
  if (use == LineUse::Write) __builtin_prefetch(p, 1);
  else __builtin_prefetch(p);
  asm volatile("");
}
