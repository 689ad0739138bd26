// System services of the platform layer, each behind a seam that tests replace: the
// high-resolution clock, the message box and the game folder; plus the time of day that seeds
// the random numbers and the text of the last platform error.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// High-resolution counter and its frequency (ticks per second).
uint64_t ReadPerformanceCounter();
uint64_t PerformanceFrequency();
// Tests script the clock: both functions then answer from the given callbacks; nullptr restores.
void SetClockSeam(std::function<uint64_t()> counter, std::function<uint64_t()> frequency);

// The time of day in nanoseconds: seeds the random generator once at start-up (no sequence of
// random values is relied on, so it needs no seam).
uint64_t TimeOfDaySeed();

// The platform's description of its last failure (for the error report of a failed call).
std::string PlatformError();

// A message box with an OK button. The game shows SDL's; tests install a recorder because the
// real one would block a headless run.
void ShowMessageBox(const std::string& caption, const std::string& text);
using MessageBoxSink = std::function<void(const std::string& caption, const std::string& text)>;
void SetMessageBoxSink(MessageBoxSink sink);  // nullptr restores the real box

// The folder the executable lies in, without a trailing separator. Tests point it elsewhere.
std::string GameFolder();
void SetGameFolderOverride(const std::string& folder);  // empty restores the real folder
