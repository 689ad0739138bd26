// High scores: one record per campaign sector (1 Gemini, 2 Vela, 3 Orion, 4 Omega), held in
// GameData.HighScores[1..4] and in DataPath "Highscores.dat" (28 records: seven per sector).
// A missing file is a fresh start: every field zero, nothing unlocked.
#pragma once

#include "core/types.h"

struct HighScore {
  Integer BestRank = 0;     // best player rank reached in the sector (0..15)
  Integer TechLevel = 0;    // technology level reached
  Long HighScore = 0;       // best mission score
  Integer FinalWave = 0;    // wave reached
  Long MostKills = 0;       // most kills in one mission
  Integer GamesPlayed = 0;  // missions played in the sector
  bool Unlocked = false;    // the sector's mission was completed: its reward technology is offered
};

// Reads the file (a missing one reads as zeros and is created empty; anything at its name that is
// not a readable file within the table cap fails); in developer mode every sector then reads as
// unlocked, in memory only. BestRank is brought into 0 .. 15, the other counts to 0 or more.
bool LoadHighScores();
// Writes the 28 records through a temporary file and an atomic rename.
bool SaveHighScores();
// Every field of the four records to zero (false).
void ClearHighScores();
