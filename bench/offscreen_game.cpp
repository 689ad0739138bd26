// The frame benchmarks' set-ups (see offscreen_game.h).
#include "offscreen_game.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/tech.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/vertices.h"
#include "platform/files.h"
#include "platform/gl_display.h"
#include "platform/window.h"
#include "screens/screens.h"

// Brings the game up on a temporary copy of the content. StartBuiltGame resets the global state
// before InitGame loads from the copy, and OffscreenGame adds the window and graphics, setting
// ready only when each checked step has succeeded. OpenBuiltContent is the shorter route: it fills
// the tables and loads settings, tech and models itself. Both routes write the same engine
// globals.
bool StartBuiltGame(TempGameFolder& folder, bool withoutDesigns) {
  ResetAllState();
  folder.CopyBuiltContent();
  DeveloperModeAtStart = false;
  if (!InitGame()) return false;
  if (withoutDesigns)
    for (const std::string& name : ListFiles(DevPath, ".nme"))
      std::filesystem::remove(std::filesystem::path(DevPath) / name);
  return true;
}

OffscreenGame::OffscreenGame(bool withoutDesigns) {
  if (!StartBuiltGame(folder, withoutDesigns)) return;
  CreateGameWindow("Kalvyn", "", true);
  FlipMode = 8;  // present without waiting for a vertical blank
  if (!InitGraphics(true)) return;
  Platform.windowHidden = false;  // counted as shown: a hidden window reads as a lost display
  ready = true;
}

void ShowMenuAtFullBrightness() {
  GameRunning = true;
  ShowMainMenu(true);
  // Target is set along with Current, so no fade is left to run during the measured frames.
  Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
}

bool OpenBuiltContent(BuiltContent& content) {
  if (content.ready) return true;
  content.folder = std::make_unique<TempGameFolder>();
  content.folder->CopyBuiltContent();
  InitTrigTables();
  InitQuadCorners();
  // Stops at the first failure with ready still false, so the next call starts over with a new
  // folder.
  if (!LoadSettingsDat() || !LoadTechDat() || !LoadModels()) return false;
  FrameMs = RawFrameMs = 16;
  CreateGameWindow("Kalvyn", "", true);
  FlipMode = 8;
  FilterMode = 2;
  if (!InitGraphics(true)) return false;
  content.ready = true;
  return true;
}

void ReadOnePixel() {
  std::vector<uint32_t> pixel;
  ReadFramePixels(0, 0, 1, 1, pixel);
}
