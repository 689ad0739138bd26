// The alternating runner, the pixel check and the twins' shared GL pieces.
#include "bench/twin_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/gl_counter.h"
#include "core/reset.h"
#include "engine/graphics.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"
#include "platform/window_internal.h"

namespace {
// One measured frame of a variant: its seconds, GL calls and draws. Out of line so that an
// instruction count can be confined to the measured frames:
//   valgrind --tool=callgrind --toggle-collect='*MeasureFrame*' ./kalvyn_bench --benchmark_filter=...
// With KALVYN_GL_TRACE set, each measured frame's GL calls go to stderr after a "FRAME name" line.
[[gnu::noinline]] double MeasureFrame(const FrameVariant& variant, uint64_t& calls, uint64_t& draws) {
  // The trace line and both counter reads stay outside the clock's span, so the seconds cover the
  // draw alone. The counts are added as differences to the caller's running totals.
  GlCounts before = ReadGlCounts();
  if (GlTraceOn()) std::fprintf(stderr, "FRAME %s\n", variant.name.c_str());
  auto start = std::chrono::steady_clock::now();
  variant.draw();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  GlCounts after = ReadGlCounts();
  calls += after.calls - before.calls;
  draws += after.draws - before.draws;
  return seconds;
}
}  // namespace

// The first variant is the reference: its seconds become the iteration's time, so the benchmark
// has to be registered with UseManualTime. The others run in the same iteration and appear only as
// counters.
void RunAlternately(benchmark::State& state, const std::vector<FrameVariant>& variants) {
  struct Totals {
    double seconds = 0;
    uint64_t calls = 0, draws = 0;
  };
  std::vector<Totals> totals(variants.size());
  // One untimed frame of each first: the driver compiles its shaders for each new state at first
  // use, which no later frame pays.
  for (const FrameVariant& variant : variants) {
    // The set-up is optional and runs before the clock starts, here and in the measured loop.
    if (variant.setUp) variant.setUp();
    variant.draw();
    TwinDone();
  }
  for (auto _ : state) {
    double engineSeconds = 0;
    for (size_t i = 0; i < variants.size(); ++i) {
      if (variants[i].setUp) variants[i].setUp();
      double seconds = MeasureFrame(variants[i], totals[i].calls, totals[i].draws);
      totals[i].seconds += seconds;
      if (i == 0) engineSeconds = seconds;
      TwinDone();
    }
    state.SetIterationTime(engineSeconds);
  }
  double frames = static_cast<double>(state.iterations());
  // Without a completed iteration the averages below would divide by zero.
  if (frames == 0) return;
  state.counters["calls"] = static_cast<double>(totals[0].calls) / frames;
  state.counters["draws"] = static_cast<double>(totals[0].draws) / frames;
  for (size_t i = 1; i < variants.size(); ++i) {
    const std::string& name = variants[i].name;
    state.counters[name + "_ms"] = totals[i].seconds * 1000 / frames;
    // The ratio of the summed times, first variant over this one: 30 ms against 20 ms gives 1.5,
    // so a value above 1 means the first is slower.
    state.counters["x_" + name] = totals[0].seconds / totals[i].seconds;
    state.counters[name + "_calls"] = static_cast<double>(totals[i].calls) / frames;
    state.counters[name + "_draws"] = static_cast<double>(totals[i].draws) / frames;
  }
}

// Draws each variant once, untimed, and compares the two frames pixel by pixel. On false the state
// already carries the error, so the caller should just return.
bool CheckTwinFrame(benchmark::State& state, const FrameVariant& engine, const FrameVariant& twin, int tolerance,
                    long maxMismatched, const std::string& label) {
  std::vector<uint32_t> frames[2];
  const FrameVariant* variants[2] = {&engine, &twin};
  for (int i = 0; i < 2; ++i) {
    if (variants[i]->setUp) variants[i]->setUp();
    variants[i]->draw();
    ReadFramePixels(0, 0, kFrameWidth, kFrameHeight, frames[i]);
    TwinDone();
  }
  long mismatched = 0;
  // Compares the three low bytes and ignores the top one. The break counts a pixel once however
  // many channels differ. With a tolerance of 2, 100 against 102 passes and 100 against 103
  // counts.
  for (size_t p = 0; p < frames[0].size() && p < frames[1].size(); ++p)
    for (int shift : {0, 8, 16}) {
      int a = static_cast<int>((frames[0][p] >> shift) & 255), b = static_cast<int>((frames[1][p] >> shift) & 255);
      if (std::abs(a - b) > tolerance) {
        ++mismatched;
        break;
      }
    }
  // An empty or unequal read counts as a whole frame of mismatches, since the loop above would
  // have compared little or nothing.
  if (frames[0].empty() || frames[0].size() != frames[1].size()) mismatched = kFrameWidth * kFrameHeight;
  state.counters[label + "_" + twin.name] = static_cast<double>(mismatched);
  if (mismatched > maxMismatched) {
    std::string message = twin.name + ": " + std::to_string(mismatched) + " pixels differ from the engine's frame";
    state.SkipWithError(message.c_str());
    return false;
  }
  return true;
}

void StartFromScratch() {
  if (DisplayContextExists()) ShutdownGraphics();
  ResetAllState();
}

GLuint TwinFrameObject() { return FrameObject(); }

void TwinPresent() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FrameObject());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test would clip the blit to its rectangle.
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, kFrameWidth, kFrameHeight, 0, 0, kFrameWidth, kFrameHeight, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  SDL_GL_SwapWindow(GameWindowHandle());
  // Binds both targets again, so the read below takes its pixel from the frame object and not from
  // the window. Reading into client memory waits for the queued drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
  uint32_t pixel = 0;
  glReadPixels(0, kFrameHeight - 1, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &pixel);
  benchmark::DoNotOptimize(pixel);
}

// Turns black into fully transparent and makes every other colour opaque: 0xFF000000 becomes 0 and
// 0x00102030 becomes 0xFF102030. The texture stays bound on return, and the caller has to delete
// it.
GLuint TwinKeyedTexture(const std::vector<uint32_t>& pixels, int width, int height, GLenum filter) {
  std::vector<uint32_t> keyed(pixels.size());
  for (size_t i = 0; i < pixels.size(); ++i) keyed[i] = (pixels[i] & 0xFFFFFFu) ? (pixels[i] | 0xFF000000u) : 0;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, keyed.data());
  return texture;
}

// Raw GL calls such as those in TwinPresent change bindings without going through the engine, so
// the runner calls this after every variant's frame, before the next one draws.
void TwinDone() { InvalidateDeviceState(); }
