// The end of a mission: the surrender and end-mission questions, the results (the music, the
// sector's reward, the results window and the high-score update) and the rewind to a wave
// snapshot.
//
// None of these waits for a fade. A question halts the battle; its OK gives the results, whose
// window then stays modal over the halted battle until its button leaves the mission screen.
#include "core/highscores.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/snapshots.h"
#include "engine/graphics.h"
#include "engine/music.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Integer kQuestionX = 342, kQuestionY = 329;
constexpr Integer kSurrenderRecord = 9, kEndMissionRecord = 100;
constexpr Integer kResultsSlot = 6, kResultsKind = 1605;
constexpr Integer kTopRank = 15;          // reachable only on Very Hard: the sector's reward
constexpr Single kRewindWindowMs = 5000;  // a rewind this early in a wave replays the one before
constexpr Integer kRefusedSound = 2;

void Ask(Integer record, const char* tooltip) {
  ShowQuestionBox(kQuestionX, kQuestionY, record, kResultsCommand, "Kalvyn.Msg", tooltip, false, -1);
  SimulationHalted = true;
}

// The sector's high-score entry takes this game when its rank is better, or equal with more
// points; the kill total then replaces the most kills only when it is larger.
void UpdateHighScore(HighScore& entry) {
  const MissionRec& m = Mission;
  const bool better = m.PlayerRank > entry.BestRank;
  if (!better && !(m.PlayerRank == entry.BestRank && double(m.Points) > double(entry.HighScore))) return;
  if (better) entry.BestRank = m.PlayerRank;
  entry.TechLevel = m.Station.TechLevel;
  entry.HighScore = RoundLong(m.Points);
  entry.FinalWave = m.WaveState.CurrentWave;
  const Long kills = TotalKills();
  if (kills > entry.MostKills) entry.MostKills = kills;
}

void AddResultsWindow(Integer command) {
  CreateWindow(kResultsSlot, kResultsWindow, 262, 184, 500, 275,
               MakeSprite(static_cast<Integer>(GeomGUIMenu + 1), 1, 0, 0, 1, 0.5f, 0.75f, 0.3f, 0.5f, 0.8f), 10, 10,
               kResultsKind, false, 0, 0, 1.0f, 1.0f, 0);
  // The back arrow's look, but opaque when disabled.
  ButtonLook look = BackButtonLook();
  look.Disabled = MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, 1, 0.5f, 0.5f, 0.5f);
  CreateButton(600, command, kResultsWindow, 393, 230, 80, 35, look.Disabled, look.Normal, look.Hover, look.Pressed,
               look.Icon, 32, 32, 0, 0, 0, "", "Close results window and return to main", true);
}
}  // namespace

MissionResult ResultOfMission() {
  const MissionRec& m = Mission;
  if (m.PlayerRank == m.TargetRank || m.Difficulty == 0) return MissionResult::Complete;
  if (m.PlayerRank > m.StartRank) return MissionResult::Promotion;
  return IsTrue(m.Station.Exists) ? MissionResult::Surrender : MissionResult::Defeat;
}

bool MissionEndedInSuccess() {
  const MissionRec& m = Mission;
  return m.PlayerRank == m.TargetRank || m.PlayerRank > m.StartRank;
}

Long TotalKills() {
  // In 32 bits: a 16-bit total would wrap past 32767 kills.
  double total = 0;
  for (Integer c = 1; c <= 6; ++c) total += Mission.Kills[static_cast<size_t>(c)];
  return RoundLong(total);
}

void AskSurrender(Integer) { Ask(kSurrenderRecord, "Surrender"); }

void AskEndMission(Integer) { Ask(kEndMissionRecord, "End Mission"); }

void ShowResults(Integer) {
  EmblemClock = 0;
  if (GUIButtons.Valid(ButtonEvent)) {
    const Integer window = GUIButtons[ButtonEvent].ParentIndex;
    if (GUIWindows.Valid(window)) CloseWindow(GUIWindows[window].ID);
  }
  // The main menu no longer offers to resume the finished mission.
  DeleteRecoveryPointer();

  const MissionRec& m = Mission;
  const bool campaign = m.Sector >= 1 && m.Sector <= 4;
  Integer next = kMissionSelectCommand;
  const MissionResult result = ResultOfMission();
  if (result == MissionResult::Complete || result == MissionResult::Promotion) {
    PlayMusic("Victory.mp3");
    if (m.PlayerRank == kTopRank && campaign) {
      HighScores[static_cast<size_t>(m.Sector)].Unlocked = true;
      next = kUnlockedCommand;
    }
  } else {
    PlayMusic("Defeat.mp3");
  }
  AddResultsWindow(next);
  if (campaign) UpdateHighScore(HighScores[static_cast<size_t>(m.Sector)]);
  // Always written: it also keeps the games-played count raised at the launch.
  SaveHighScores();
  ModalFloor = static_cast<Integer>(GUIWindows.Upper());
}

void Rewind(Integer) {
  MissionRec& m = Mission;
  if (!IsTrue(m.Station.Exists)) return;
  const WaveState& clock = m.WaveState;
  Integer wave = clock.CurrentWave;
  if (clock.WaveTimer < kRewindWindowMs) wave = static_cast<Integer>(wave - 1);
  if (wave < 0) wave = 0;
  // A missing or damaged snapshot would replace the battle by nothing: refused before the reload
  // is counted.
  if (!CheckWaveSnapshot(wave)) {
    PlaySound(kRefusedSound, 0, kFalse);
    return;
  }
  const Integer reloads = m.Reloads;
  m.Reloads = ClampToInteger(Long{reloads} + 1);
  if (!LoadWaveSnapshot(wave)) {
    m.Reloads = reloads;
    PlaySound(kRefusedSound, 0, kFalse);
    return;
  }
  Gamma.Current.Brightness = 0;
  Gamma.PendingCommand = 0;
  Gamma.Target.Brightness = 1.0f;
}

void ReturnToMissionSelect(Integer) { ShowMissionSelect(true); }
