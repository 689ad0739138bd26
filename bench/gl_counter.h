// Counts the GL calls and draws of everything in this executable: each GL entry point the engine
// or a twin calls is defined here (the executable's own definition wins over the GL library's),
// counts itself and forwards to the driver's own, found through SDL, which loaded the library.
// The benchmarks read the counts before and after a frame.
#pragma once

#include <cstdint>

struct GlCounts {
  uint64_t calls = 0;  // every GL call
  uint64_t draws = 0;  // glDraw*, glBegin and glBlitFramebuffer: each puts pixels into a buffer
};
GlCounts ReadGlCounts();
// With the environment variable KALVYN_GL_TRACE set, every counted call also prints its name to
// stderr (for comparing the call streams of an engine frame and its twin).
bool GlTraceOn();
