// What the frame benchmarks share: each engine frame runs against bare-GL twins that draw the
// same frame with the plainest efficient GL, alternately in one process, so the ratio of their
// times holds on a busy machine. Every frame ends with its present and a one-pixel read, so that
// the GL work is done inside the measured time.
//
// The twins draw into the engine's frame buffer object on the engine's context; after a twin the
// engine's shadow of the GL state is stale, so the runner marks it so.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

struct FrameVariant {
  std::string name;             // "engine" first, then the twins
  std::function<void()> draw;   // one whole frame: clear, draws, present, one-pixel read
  std::function<void()> setUp;  // optional, before each of its frames and not measured
};

// Draws one frame of each variant per iteration, in turn. The benchmark's time is the first
// variant's (manual time); counters give every other variant's milliseconds per frame, the ratio
// first / other, and the GL calls and draws per frame of each.
void RunAlternately(benchmark::State& state, const std::vector<FrameVariant>& variants);

// Draws one frame of the engine and one of a twin (without timing) and compares the frames read
// back: a pixel matches when every colour channel lies within tolerance. The frame's alpha is not
// compared: nothing the game draws reads it and the present ignores it. Reports the pixels that
// do not match as the counter <label>_<twin name>; more than maxMismatched fails the benchmark.
bool CheckTwinFrame(benchmark::State& state, const FrameVariant& engine, const FrameVariant& twin, int tolerance,
                    long maxMismatched, const std::string& label);

// The bare present of a twin: the frame blitted into the window (same size, no ramp), the swap,
// and the one-pixel read that waits for the GL work.
void TwinPresent();
// A GL texture from pixels 0x00RRGGBB: black texels get alpha 0 (the colour key); filter is
// GL_NEAREST or GL_LINEAR, the wrap repeats as the engine's samplers do.
GLuint TwinKeyedTexture(const std::vector<uint32_t>& pixels, int width, int height, GLenum filter);
// Shuts down the display an earlier benchmark left open and resets every global, so that a
// benchmark's set-up starts as in a fresh process (the window stays, as across a reset). Each
// benchmark that opens the display calls it first: the executable runs them all in one process,
// and a set-up built on another's tables, paths or display fails or measures something else.
void StartFromScratch();
// The frame buffer object the engine renders into.
GLuint TwinFrameObject();
// The engine's shadow of GL state goes stale (a twin changed GL behind its back).
void TwinDone();
