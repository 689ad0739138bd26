// The game window, the event pump and the farewell window. The game window is OpenGL-ready; the
// display module creates its GL context on it. Closing the window (or SIGINT, SIGTERM or SIGHUP,
// which a terminal, a kill or the end of a desktop session send) becomes the game's quit command,
// so the settings are saved as on a normal quit; a minimised or hidden window counts as a lost
// display.
//
// The pump latches every press: a key or mouse button that went down since the last read of its
// device counts as down for that read, even when it came up again before it (a tap shorter than
// a frame); its release shows in the read after.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct PlatformState {
  bool windowOpen = false;
  bool quitRequested = false;   // the window was closed (or SDL_QUIT arrived); cleared by its reader
  // A quit arrived: it stays set whoever read quitRequested, so that no wait outlasts it (the
  // program acts on it by ending).
  bool quitPending = false;
  // SIGTERM or SIGHUP: the session or a service manager ends the game, which then saves as on a
  // quit and ends without the farewell window.
  bool terminateRequested = false;
  bool windowMinimized = false;
  bool windowHidden = false;
  int wheelAccumulated = 0;     // wheel movement in 1/120 notches since the last read
  bool focusLost = false;       // set when the window loses keyboard focus; cleared by its reader
  uint32_t buttonsPressed = 0;  // SDL button mask of presses since the last mouse read
  std::array<uint8_t, 256> keysPressed{};  // by DirectInput key code: went down since the last read
};
extern PlatformState Platform;

// From here to the end of the process SIGINT, SIGTERM and SIGHUP only ask to quit: the next
// event pump turns them into Platform.quitRequested (and SIGTERM or SIGHUP into
// Platform.terminateRequested). Called first thing by Main, so that a signal can never kill the
// game half-way through saving.
void CatchQuitSignals();
// True once SIGTERM or SIGHUP has arrived, also when no event pump has run since.
bool TerminationRequested();

// Starts SDL's video and event subsystems (idempotent).
bool InitPlatform();
// Creates the game window (caption, icon from a BMP file; the icon may be missing), desktop
// full-screen and shown, or hidden for tests.
bool CreateGameWindow(const std::string& caption, const std::string& iconPath, bool hidden);
void ShowGameWindow();
void CloseGameWindow();
// Handles every pending event: quit, window state, wheel, presses. Never blocks.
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
