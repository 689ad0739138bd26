// The set-ups the frame benchmarks start from, on a temporary copy of the built content with the
// window open offscreen at 1024 x 768 (hidden, but counted as shown) and presenting without
// waiting for a vertical blank. Each benchmark file keeps its own instance, made on first use, so
// that no file sees the state another left behind.
#pragma once

#include <memory>

#include "tests/support/test_support.h"

constexpr bool kWithDesigns = false, kWithoutDesigns = true;
constexpr const char* kGameDidNotOpen = "the built game folder or the display did not open";

// The game started on folder's copy of the built content as the executable starts it (all state
// reset, developer mode off, InitGame), with no display. withoutDesigns: the developer folder's
// design files are removed, so the Shipyard's slots are empty. False when InitGame fails.
bool StartBuiltGame(TempGameFolder& folder, bool withoutDesigns);

// The same game with its window and the full graphics start-up, message boxes recorded. ready is
// false when the content or the display did not load.
struct OffscreenGame {
  TempGameFolder folder;
  MessageBoxRecorder boxes;
  bool ready = false;
  explicit OffscreenGame(bool withoutDesigns);
  OffscreenGame(const OffscreenGame&) = delete;
  OffscreenGame& operator=(const OffscreenGame&) = delete;
};

// The game's main loop running on the main menu over its backdrop battle, at full brightness.
void ShowMenuAtFullBrightness();

// Only the compiled tables and the models loaded, without InitGame, then the window and the full
// graphics start-up with linear filtering, at 16 ms a frame: for benchmarks of one drawing step.
struct BuiltContent {
  std::unique_ptr<TempGameFolder> folder;
  bool ready = false;
};
// Opens content once; true when it is ready. Tried again on the next call after a failure.
bool OpenBuiltContent(BuiltContent& content);

// Waits for the GL work of the frame: a one-pixel read of the frame buffer.
void ReadOnePixel();
