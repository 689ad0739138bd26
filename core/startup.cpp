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

bool SaveOnExit() {
  bool saved = true;
  if (DeveloperMode) {
    saved = Startup.SaveSettingsIni() && saved;
    saved = Startup.SaveSettingsDat() && saved;
    saved = Startup.SaveTechDat() && saved;
    saved = Startup.SaveEnemiesDat() && saved;
  } else {
    saved = Startup.SaveSettingsDat();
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
  bool saved = SaveOnExit();
  if (!saved) std::fprintf(stderr, "Kalvyn: the game data could not be saved at exit\n");
  Startup.ShutdownGraphics();
  Startup.ShutdownInput();
  Startup.ShutdownSound();
  CloseGameWindow();
  if (!DeveloperMode) RunFarewellWindow(kFarewellCaption, GraphicsPath + kFarewellPicture);
  ShutdownPlatform();
  return saved ? 0 : kExitFailure;
}
