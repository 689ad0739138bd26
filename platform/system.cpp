/*
 * Answers requests for the clock, the message box and the game folder from a replacement when one
 * is installed, and from SDL otherwise. The replacements live in four variables private to this
 * code; each setter overwrites its own, and an empty function or string brings the default back.
 * The time of day and the error text have no replacement.
 */
#include "platform/system.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>

namespace {
std::function<uint64_t()> counterSeam;
std::function<uint64_t()> frequencySeam;
MessageBoxSink messageBoxSink;
std::string gameFolderOverride;
}  // namespace

uint64_t ReadPerformanceCounter() {
  return counterSeam ? counterSeam() : SDL_GetPerformanceCounter();
}

uint64_t PerformanceFrequency() {
  return frequencySeam ? frequencySeam() : SDL_GetPerformanceFrequency();
}

void SetClockSeam(std::function<uint64_t()> counter, std::function<uint64_t()> frequency) {
  counterSeam = std::move(counter);
  frequencySeam = std::move(frequency);
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
  if (messageBoxSink) {
    messageBoxSink(caption, text);
    return;
  }
  // Written before the box opens, since the box blocks until it is dismissed.
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

void SetMessageBoxSink(MessageBoxSink sink) { messageBoxSink = std::move(sink); }

std::string GameFolder() {
  if (!gameFolderOverride.empty()) return gameFolderOverride;
  char* base = SDL_GetBasePath();
  // Without a base path the loop below trims "./" to "."; a root folder "/" keeps its only
  // character.
  std::string folder = base ? base : "./";
  SDL_free(base);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void SetGameFolderOverride(const std::string& folder) { gameFolderOverride = folder; }

uint64_t TimeOfDaySeed() {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

std::string PlatformError() { return SDL_GetError(); }
