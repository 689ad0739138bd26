// The game window and the event pump. The window is created hidden-capable and OpenGL-ready;
// the display module creates its GL context on it. Closing the window becomes the game's quit
// command; a minimised or hidden window counts as a lost display.
#pragma once

#include <string>

struct PlatformState {
  bool windowOpen = false;
  bool quitRequested = false;   // the window was closed (or SDL_QUIT arrived); cleared by its reader
  bool windowMinimized = false;
  bool windowHidden = false;
  int wheelAccumulated = 0;     // wheel movement in 1/120 notches since the last read
  bool focusLost = false;       // set when the window loses keyboard focus; cleared by its reader
};
extern PlatformState Platform;

// Starts SDL's video and event subsystems (idempotent).
bool InitPlatform();
// Creates the game window (caption, icon from a BMP file; the icon may be missing). Hidden
// windows are for tests.
bool CreateGameWindow(const std::string& caption, const std::string& iconPath, bool hidden);
void ShowGameWindow();
void CloseGameWindow();
// Handles every pending event: quit, window state, wheel. Never blocks.
void PumpEvents();
// Waits up to timeoutMs for an event and handles it (used while the display is lost).
void WaitForEvents(int timeoutMs);
// Shuts SDL down entirely (after every subsystem has been released).
void ShutdownPlatform();

// The farewell window: shows a 1024 x 768 picture with the caption and blocks until it is
// clicked or closed. Returns at once when the picture cannot be shown.
void RunFarewellWindow(const std::string& caption, const std::string& picturePath);
