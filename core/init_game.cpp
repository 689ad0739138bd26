// InitGame: the folder paths, "InitLog.txt" and every data table, in a fixed order.
//
// Each step that has a step text sets InitStep to it before its work and writes the text and
// "OK" after it. Any failure writes InitStep and "FAILED" (the step under way, or the last step
// text a called loader set), shows the one start-up message box and gives up; the closing line
// "Game engine initialized OK" is written only after a complete start-up.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/paths.h"
#include "core/startup.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "platform/system.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"

std::string Version;
bool DeveloperMode = false;
bool DeveloperModeAtStart = kDeveloperBuild;

namespace {
bool FailInitGame() {
  WriteLogLine(InitLog, InitStep + "FAILED");
  CloseStartupLog(InitLog);
  ShowMessageBox(kGameCaption, kInitGameFailedText);
  return false;
}

// One step with a step text: InitStep names it while it runs, its line follows when it is done.
template <typename Work>
bool RunStep(const char* text, Work work) {
  InitStep = text;
  if (!work()) return false;
  WriteLogLine(InitLog, std::string(text) + "OK");
  return true;
}

bool ClearGraphicsConstants() {
  ResetGeometryBase();
  return true;
}

bool ClearBattleLists() {
  ActiveEffects.Clear();
  EnemyShips.Clear();
  ResetBattleIndexes();
  ClearSpriteBatches();
  return true;
}

bool BuildMathTables() {
  InitTrigTables();
  return true;
}

bool LoadSettings() { return DeveloperMode ? Startup.LoadSettingsIni() : Startup.LoadSettingsDat(); }
bool LoadTech() { return DeveloperMode ? Startup.LoadTechIni() : Startup.LoadTechDat(); }

bool StartGUI() {
  InitGUI();
  PaintMenuWindow = PaintMenuPage;  // the game screens paint their window pages
  PaintShipyardWindow = PaintShipyardPage;  // and the Shipyard its pages
  return true;
}

bool DefineGUISurfaces() {
  DefineSurface(1, "BaseBlack", 1024, 768);
  DefineSurface(2, "BaseBlack", 1024, 768);
  DefineSurface(11, "Cursors", 0, 0);
  return true;
}
}  // namespace

bool InitGame() {
  Version = "1.01";
  DeveloperMode = DeveloperModeAtStart;
  BuildGamePaths(GameFolder());
  InitStep.clear();

  // The log cannot carry its own failure: the reason goes to stderr, the box is the usual one.
  std::string logPath = DataPath + "Logs/InitLog.txt";
  if (!OpenStartupLog(InitLog, logPath)) {
    int error = errno;
    std::fprintf(stderr, "Kalvyn: cannot create \"%s\": %s\n", logPath.c_str(), std::strerror(error));
    ShowMessageBox(kGameCaption, kInitGameFailedText);
    return false;
  }

  WriteLogLine(InitLog, "***Initializing Kalvyn v" + Version + "***");
  if (DeveloperMode) WriteLogLine(InitLog, "development mode active...OK");
  if (!RunStep("initializing graphics constants...", ClearGraphicsConstants)) return FailInitGame();
  if (!RunStep("initializing dynamic arrays...", ClearBattleLists)) return FailInitGame();
  if (!RunStep("initializing mathematics engine...", BuildMathTables)) return FailInitGame();

  WriteLogLine(InitLog, "");
  WriteLogLine(InitLog, "***Initializing Game Engine***");
  if (!LoadSettings()) return FailInitGame();  // writes its own lines, the designs' among them

  WriteLogLine(InitLog, "***Initializing Technology Data***");
  if (!RunStep("loading high scores...", [] { return Startup.LoadHighScores(); })) return FailInitGame();
  if (!RunStep("loading technology data...", LoadTech)) return FailInitGame();

  WriteLogLine(InitLog, "");
  WriteLogLine(InitLog, "***Initializing GUI Engine***");
  if (!RunStep("creating graphical user interface...", StartGUI)) return FailInitGame();
  if (!RunStep("loading GUI surfaces...", DefineGUISurfaces)) return FailInitGame();

  WriteLogLine(InitLog, "");
  WriteLogLine(InitLog, "***Initializing 3D Models***");
  if (!Startup.LoadModels()) return FailInitGame();  // writes its own lines

  WriteLogLine(InitLog, "");
  WriteLogLine(InitLog, "Game engine initialized OK");
  CloseStartupLog(InitLog);
  return true;
}
