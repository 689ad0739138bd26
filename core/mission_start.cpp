// Mission start: the mission record reset for a new battle, the station built and the opening
// waves generated.
#include <array>

#include "core/gamedata.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/snapshots.h"
#include "core/startup.h"
#include "core/waves.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// Points for a kill of each class at difficulty multiplier 1 (Normal).
constexpr std::array<double, 7> kKillBase = {0, 20, 50, 100, 250, 500, 1000};
constexpr Double kStartingMoney = 3500;
constexpr Single kFirstInterval = 30000;
constexpr int kCampaignWaves = 100, kBackdropWaves = 5, kShowcaseWaves = 1;

}  // namespace

void StartMission(D3DVECTOR position, Integer sector, Integer difficulty, Single rotationDeg) {
  // The tables below have rows for these only.
  if (sector < 0 || sector > 4 || difficulty < 0 || difficulty > 4) return;
  MissionRec& m = Mission;

  PointerState& pointer = m.PointerState;
  pointer.ClickAction = 0;
  pointer.WorldInputEnabled = kTrue;
  pointer.CursorPoint = D3DVECTOR{};
  pointer.PickOrigin = D3DVECTOR{};
  pointer.PickDirection = D3DVECTOR{};
  ClearSelection(false);

  m.PlayerRank = 0;
  if (sector != 0) m.StartRank = HighScores[static_cast<size_t>(sector)].BestRank;
  m.Points = 0;
  m.TotalSalvage = 0;
  m.Reloads = 0;
  m.ReloadPenalty = 0;
  for (size_t c = 1; c <= 6; ++c) m.Kills[c] = 0;

  m.Sector = sector;
  m.Difficulty = difficulty;
  m.Resources = kStartingMoney;
  m.TargetRank = static_cast<Integer>(difficulty * 4 - 1);
  m.PointScale = 1.0f / ParValue;
  m.ScoreMultiplier = static_cast<Single>(difficulty * 0.5);
  for (size_t c = 1; c <= 6; ++c) m.KillPoints[c] = static_cast<Single>(double(m.ScoreMultiplier) * kKillBase[c]);

  CreateStation(position, sector, difficulty, rotationDeg);

  WaveState& clock = m.WaveState;
  clock.CurrentWave = 0;
  clock.WaveTimer = 0;
  clock.WaveInterval = kFirstInterval;
  clock.Waves.Clear();  // element 0 alone, whose Groups and their Ships are element 0 alone

  int waves = kCampaignWaves;
  if (sector == 0) {
    waves = Screen == 5 ? kShowcaseWaves : kBackdropWaves;
    // The showcase's wave starts in the first update.
    if (Screen == 5) clock.WaveTimer = clock.WaveInterval;
  } else if (IsTrue(m.TutorialState.TutorialMode)) {
    return;
  }

  if (DeveloperMode) OpenWaveLog(sector, difficulty);
  for (int w = 0; w < waves; ++w) GenerateWave(sector, difficulty, DeveloperMode);
  // The log is a developer's aid: a folder that cannot take it does not stop the mission.
  CloseWaveLog();
  SaveWaveSnapshot(0);
}
