// The game window, the event pump and the farewell window. The game window is OpenGL-ready; the
// display module creates its GL context on it. Closing the window (or SIGINT / SIGTERM, which a
// terminal sends for Ctrl+C or a kill) becomes the game's quit command, so the settings are saved
// as on a normal quit; a minimised or hidden window counts as a lost display.
#pragma once

#include <functional>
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

// From here to the end of the process SIGINT and SIGTERM only ask to quit: the next event pump
// turns them into Platform.quitRequested. Called first thing by Main, so that a signal can never
// kill the game half-way through saving.
void CatchQuitSignals();

// Starts SDL's video and event subsystems (idempotent).
bool InitPlatform();
// Creates the game window (caption, icon from a BMP file; the icon may be missing), desktop
// full-screen and shown, or hidden for tests.
bool CreateGameWindow(const std::string& caption, const std::string& iconPath, bool hidden);
void ShowGameWindow();
void CloseGameWindow();
// Handles every pending event: quit, window state, wheel. Never blocks.
void PumpEvents();
// Waits up to timeoutMs for an event and handles it (used while the display is lost).
void WaitForEvents(int timeoutMs);
// Shuts SDL down entirely (after every subsystem has been released).
void ShutdownPlatform();

// The farewell window: shows a 1024 x 768 picture with the caption, raises it to the front and
// blocks until it is clicked or closed (or a quit signal arrives). Returns at once when the
// picture cannot be loaded.
void RunFarewellWindow(const std::string& caption, const std::string& picturePath);
// Tests replace the farewell window, which would block a headless run: with a seam installed
// RunFarewellWindow only calls it (picture present or not). nullptr restores the real window.
using FarewellWindowSeam = std::function<void(const std::string& caption, const std::string& picturePath)>;
void SetFarewellWindowSeam(FarewellWindowSeam seam);
