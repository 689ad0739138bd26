// The file-loaded tables: settings and asset table, technology tables, high scores and enemy
// designs. Every loader writes its start-up lines into "InitLog.txt" and returns false on a
// failure, with InitStep naming the step that failed.
// (Interface grows with the data-table module; the start-up needs these.)
#pragma once

bool LoadSettingsDat();
bool LoadSettingsIni();
bool SaveSettingsDat();
bool SaveSettingsIni();
bool LoadTechDat();
bool LoadTechIni();
bool SaveTechDat();
bool LoadHighScores();
bool SaveHighScores();
bool SaveEnemiesDat();
