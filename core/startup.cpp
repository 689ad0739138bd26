// Main and SaveOnExit: the order of start-up and shutdown.
#include "core/startup.h"

#include <cstdio>

#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/paths.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/music.h"
#include "engine/sound.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/window.h"

StartupCalls RealStartupCalls() {
  return StartupCalls{::LoadSettingsDat, ::LoadSettingsIni, ::LoadHighScores, ::LoadTechDat, ::LoadTechIni,
                      ::LoadModels,      ::SaveSettingsIni, ::SaveSettingsDat, ::SaveTechDat, ::SaveEnemiesDat,
                      ::CloseMusic,      ::InitSound,       ::InitInput,       ::InitGraphics,
                      ::ShutdownGraphics, ::ShutdownInput,  ::ShutdownSound};
}
StartupCalls Startup = RealStartupCalls();

namespace {
constexpr int kExitFailure = 1;

// The platform start-ups report their own failures; this releases what had been started. The
// failed one is shut down too: it may have done part of its work (the sound device and the
// effects before a damaged one, the fonts and bitmaps before a damaged one).
int AbandonStartup(bool soundTried, bool inputTried, bool graphicsTried) {
  if (graphicsTried) Startup.ShutdownGraphics();
  if (inputTried) Startup.ShutdownInput();
  if (soundTried) Startup.ShutdownSound();
  CloseGameWindow();
  ShutdownPlatform();
  return kExitFailure;
}
}  // namespace

bool SaveOnExit(std::string& failures) {
  failures.clear();
  bool saved = true;
  // Each failed save adds one line: the file it was writing and the system's reason.
  auto attempt = [&](bool (*save)()) {
    LastWriteFailure = WriteFailure{};
    if (save()) return;
    saved = false;
    if (LastWriteFailure.path.empty())
      failures += "Unable to save the game data\n";
    else
      failures += "Unable to save " + LastWriteFailure.path + ": " + LastWriteFailure.reason + "\n";
  };
  if (DeveloperMode) {
    attempt(Startup.SaveSettingsIni);
    attempt(Startup.SaveSettingsDat);
    attempt(Startup.SaveTechDat);
    attempt(Startup.SaveEnemiesDat);
  } else {
    attempt(Startup.SaveSettingsDat);
  }
  Startup.CloseMusic();
  return saved;
}

int Main() {
  CatchQuitSignals();
  SeedRandom(TimeOfDaySeed());
  if (!InitGame()) return kExitFailure;

  if (!CreateGameWindow(kGameCaption, GraphicsPath + kIconPicture, false)) {
    ShowMessageBox(kGameCaption, "Unable to open the game window: " + PlatformError());
    ShutdownPlatform();
    return kExitFailure;
  }
  if (!Startup.InitSound()) return AbandonStartup(true, false, false);
  if (!Startup.InitInput()) return AbandonStartup(true, true, false);
  if (!Startup.InitGraphics(true)) return AbandonStartup(true, true, true);

  MainLoop();

  // Saved before any platform object is released. A failed save does not stop the shutdown.
  std::string failures;
  bool saved = SaveOnExit(failures);
  if (!saved) std::fprintf(stderr, "Kalvyn: the game data could not be saved at exit\n%s", failures.c_str());
  Startup.ShutdownGraphics();
  Startup.ShutdownInput();
  Startup.ShutdownSound();
  CloseGameWindow();
  // A session or service manager that ends the game waits for it: nothing may wait for a click
  // then, neither the report of a failed save nor the farewell window.
  bool terminated = TerminationRequested();
  if (!saved && !terminated) ShowMessageBox(kGameCaption, failures.substr(0, failures.size() - 1));
  if (!DeveloperMode && !terminated) RunFarewellWindow(kFarewellCaption, GraphicsPath + kFarewellPicture);
  ShutdownPlatform();
  return saved ? 0 : kExitFailure;
}
