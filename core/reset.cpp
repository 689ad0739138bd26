// Each module's globals back to their start values (tests only).
#include "core/reset.h"

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/log.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/snapshots.h"
#include "core/startup.h"
#include "core/waves.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/models.h"
#include "engine/music.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "platform/files.h"
#include "platform/system.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"

namespace {
void ResetPlatform() {
  // Has to be read before the assignment below, which overwrites the whole state including this
  // flag.
  bool windowOpen = Platform.windowOpen;  // the window itself outlives a reset
  Platform = PlatformState{};
  Platform.windowOpen = windowOpen;
  SetClockSeam(nullptr, nullptr);
  SetFarewellWindowSeam(nullptr);
  LastWriteFailure = WriteFailure{};
}

void ResetCore() {
  Version.clear();
  DeveloperMode = false;
  DeveloperModeAtStart = kDeveloperBuild;
  // Puts the real start-up calls back in case a test had replaced them; MainLoopSteps gets the
  // same treatment below.
  Startup = RealStartupCalls();
  DataPath.clear();
  DevPath.clear();
  GraphicsPath.clear();
  MusicPath.clear();
  SoundPath.clear();
  ModelsPath.clear();
  SavesPath.clear();
  CloseStartupLog(InitLog);
  InitStep.clear();
  GameRunning = false;
  TimerFreq = TimerNow = TimerLast = 0;
  // Both frame times start at the minimum frame length, not at 0 like the timer values above.
  FrameMs = RawFrameMs = kMinFrameMs;
  MainLoopSteps = RealFrameSteps();
  FastPaths = FastPathFlags{};
  WorkCounts = BattleWork{};
}

void ResetBattleLists() {
  EnemyShips.Clear();
  ActiveEffects.Clear();
  ResetBattleIndexes();
  ClearSpriteBatches();
  ShieldShimmer = 0;
  // Replaces the whole record, station and hardpoints included, so pointers or references into the
  // old hardpoint list must not be used after this.
  Mission = MissionRec{};
  ResetWaveLog();
  ReleaseSnapshotImageBuffer();
  SelectionActive = false;
  ResetBackdropState();
}

// The display's seams; the display itself outlives a reset like the window.
void ResetDrawing() {
  SetDraw2DRecorder(nullptr);
  ResetRenderState();
}

void ResetScreens() {
  ResetScreenState();
  // A replaceable paint hook: a test may have pointed it elsewhere, so it returns to the normal
  // painter.
  PaintMenuWindow = PaintMenuPage;
  CommandBarBuilds = 0;
}

void ResetShipyard() {
  ResetShipyardState();
  PaintShipyardWindow = PaintShipyardPage;
}
}  // namespace

void ResetAllState() {
  ResetPlatform();
  ResetCore();
  ResetInputState();
  ResetSoundState();
  ResetMusicState();
  ResetCameraState();
  ResetDrawing();
  ClearModels();
  InitGUI();
  // Settings return to the values captured at program start, through the SettingFields table. A
  // new setting missing from that table would keep its changed value across resets.
  ResetGameData();
  ResetBattleLists();
  ResetScreens();
  ResetShipyard();
}
