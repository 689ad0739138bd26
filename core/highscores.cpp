// "Highscores.dat": for sector s = 1..4 the seven fields of its record in records
// 7 (s - 1) + 1 .. 7 s. No count: a short or missing file reads as zeros, a fresh start.
// Something at the file's name that is not a readable file fails the load, so that the player's
// record is never taken for a fresh start and overwritten.
#include <algorithm>

#include "core/gamedata.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/startup.h"

namespace {
template <typename IO>
void TransferHighScores(IO& io) {
  for (int s = 1; s <= 4; ++s) {
    HighScore& h = GameData.HighScores[static_cast<size_t>(s)];
    io.Value(h.BestRank);
    io.Value(h.TechLevel);
    io.Value(h.HighScore);
    io.Value(h.FinalWave);
    io.Value(h.MostKills);
    io.Value(h.GamesPlayed);
    io.Value(h.Unlocked);
  }
}

// The best rank indexes the rank titles and medals; the counts must not run backwards.
void BringHighScoresIntoRange() {
  for (int s = 1; s <= 4; ++s) {
    HighScore& h = GameData.HighScores[static_cast<size_t>(s)];
    h.BestRank = std::clamp<Integer>(h.BestRank, 0, 15);
    h.TechLevel = std::max<Integer>(h.TechLevel, 0);
    h.FinalWave = std::max<Integer>(h.FinalWave, 0);
    h.MostKills = std::max<Long>(h.MostKills, 0);
    h.GamesPlayed = std::max<Integer>(h.GamesPlayed, 0);
  }
}
}  // namespace

bool LoadHighScores() {
  RecordFile file;
  if (!OpenRecordFile(file, DataPath + "Highscores.dat", 128)) return false;
  RecordReader io{file};
  TransferHighScores(io);
  BringHighScoresIntoRange();
  bool ok = CloseRecordFile(file);
  if (DeveloperMode)
    for (int s = 1; s <= 4; ++s) GameData.HighScores[static_cast<size_t>(s)].Unlocked = true;
  return ok;
}

bool SaveHighScores() {
  RecordFile file;
  CreateRecordFile(file, DataPath + "Highscores.dat", 128);
  RecordWriter io{file};
  TransferHighScores(io);
  return CloseRecordFile(file);
}

void ClearHighScores() {
  for (HighScore& h : GameData.HighScores) h = HighScore{};
}
