// Start-up and shutdown: the program's entry and exit. Main seeds the random numbers, loads the
// game data (InitGame, which writes "InitLog.txt" step by step), opens the game window, starts
// sound, input and graphics, runs the main loop, saves at exit and ends with the farewell window.
//
// A start-up failure never leaves through exit(): the failing start-up writes its "FAILED" line,
// shows its one message box and returns false; Main then releases what was started and returns a
// non-zero exit code from main.
#pragma once

#include <string>

extern std::string Version;       // "1.01": the log header and the main menu show it
extern bool DeveloperMode;        // text sources instead of compiled files, Shipyard, wave logs
// The build option KALVYN_DEVELOPER_BUILD, which the build always sets; a build without it is a
// player's build.
#ifndef KALVYN_DEVELOPER_BUILD
#define KALVYN_DEVELOPER_BUILD 0
#endif
constexpr bool kDeveloperBuild = KALVYN_DEVELOPER_BUILD != 0;
// The value InitGame gives DeveloperMode: kDeveloperBuild. Tests set it before calling InitGame
// or Main to run either kind of game.
extern bool DeveloperModeAtStart;

constexpr const char* kGameCaption = "Kalvyn";
constexpr const char* kInitGameFailedText =
    "Unable to initialize game, See InitLog.txt in data folder for more details";
constexpr const char* kFarewellCaption = "Thank you for playing Kalvyn - meet the other commanders in the game's forum";
constexpr const char* kFarewellPicture = "Farewell.bmp";  // in Graphics/
constexpr const char* kIconPicture = "Icon.bmp";          // in Graphics/

// The program: start-up, main loop, shutdown. Returns the process's exit code (0 after a normal
// quit; non-zero after a failed start-up or a failed save at exit). SIGTERM and SIGHUP end it as
// a quit does, but without the farewell window and without waiting on a message box.
int Main();
// Loads everything the game needs and writes "InitLog.txt". False after a failure, which has
// written its "FAILED" line (when the log could be created) and shown the one message box.
bool InitGame();
// Saves at exit (in developer mode also regenerates the compiled files), then closes the music.
// Every save is attempted; false when any of them failed, with one line in failures for each
// (the file and the reason), which Main shows in one message box.
bool SaveOnExit(std::string& failures);

// The calls of the start-up and shutdown into the data tables and the platform start-ups, as
// Main, InitGame and SaveOnExit make them (the screens save the settings through them too). Tests replace entries to make a step fail or to record
// the order of the calls; ResetAllState restores the real ones.
struct StartupCalls {
  bool (*LoadSettingsDat)();
  bool (*LoadSettingsIni)();
  bool (*LoadHighScores)();
  bool (*LoadTechDat)();
  bool (*LoadTechIni)();
  bool (*LoadModels)();
  bool (*SaveSettingsIni)();
  bool (*SaveSettingsDat)();
  bool (*SaveTechDat)();
  bool (*SaveEnemiesDat)();
  void (*CloseMusic)();
  bool (*InitSound)();
  bool (*InitInput)();
  bool (*InitGraphics)(bool fullStartup);
  void (*ShutdownGraphics)();
  void (*ShutdownInput)();
  void (*ShutdownSound)();
};
StartupCalls RealStartupCalls();
extern StartupCalls Startup;
