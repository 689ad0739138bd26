// Placeholder until the data-table module lands: remove when core/ provides these.
#include "core/gamedata.h"

#include "core/log.h"

// Reads no settings: each pass only names its step and logs it, as in "loading game
// settings...OK". InitStep is left at "loading geometry data...", so a later failure that sets no
// step text of its own would be logged under that name.
bool LoadSettingsDat() {
  for (const char* step : {"loading game settings...", "loading model settings...", "loading texture settings...",
                           "initializing geometry manager...", "loading geometry data..."}) {
    InitStep = step;
    WriteLogLine(InitLog, InitStep + "OK");
  }
  WriteLogLine(InitLog, "");
  WriteLogLine(InitLog, "***Initializing Enemies***");
  WriteLogLine(InitLog, "");
  return true;
}
bool LoadSettingsIni() { return LoadSettingsDat(); }
// Reports success with nothing written, so true here does not mean a file exists.
bool SaveSettingsDat() { return true; }
bool SaveSettingsIni() { return true; }
bool LoadTechDat() { return true; }
bool LoadTechIni() { return true; }
bool SaveTechDat() { return true; }
bool LoadHighScores() { return true; }
bool SaveHighScores() { return true; }
bool SaveEnemiesDat() { return true; }
