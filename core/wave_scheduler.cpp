// The wave clock. In a campaign each wave starts WaveInterval ms after the last, the interval
// growing by 200 ms a wave; a campaign that runs past its generated waves generates one more, and
// every campaign wave start saves a snapshot. In sector 0 the clock runs ten times as fast and the
// backdrop's five waves replay for ever; the showcase's single wave is not repeated, but its
// launcher's ninth ordnance stock is refilled.
//
// The frame that starts a wave launches nothing; a group launches in the first later frame in
// which WaveTimer is strictly past its LaunchTime. Groups still pending when the next wave starts
// stay pending.
#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/snapshots.h"
#include "core/waves.h"
#include "enemies/enemies.h"
#include "screens/screens.h"

namespace {

constexpr double kBackdropClockRate = 10;
constexpr double kIntervalGrowth = 200;
constexpr Long kShowcaseStock = 9;     // the ordnance state refilled after the showcase
constexpr Integer kShowcaseRefill = 8;

void StartNextWave() {
  WaveState& clock = Mission.WaveState;
  const bool campaign = Mission.Sector != 0;
  clock.CurrentWave = static_cast<Integer>(clock.CurrentWave + 1);
  clock.WaveTimer = 0;
  if (campaign) clock.WaveInterval = static_cast<Single>(double(clock.WaveInterval) + kIntervalGrowth);

  if (clock.CurrentWave <= clock.Waves.Upper()) {
    if (campaign) SaveWaveSnapshot(clock.CurrentWave);
    return;
  }
  if (campaign) {
    GenerateWave(Mission.Sector, Mission.Difficulty, false);
    SaveWaveSnapshot(clock.CurrentWave);
    return;
  }
  clock.CurrentWave = 1;
  if (Screen == 5) {
    List<OrdnanceState>& stocks = Station.OrdnanceStates;
    if (stocks.Upper() >= kShowcaseStock) stocks[kShowcaseStock].Stock = kShowcaseRefill;
    return;
  }
  for (Long w = 1; w <= clock.Waves.Upper(); ++w)
    for (Long g = 1; g <= clock.Waves[w].Groups.Upper(); ++g) clock.Waves[w].Groups[g].Pending = kTrue;
}

void LaunchDueGroups() {
  const WaveState& clock = Mission.WaveState;
  const Integer current = clock.CurrentWave;
  if (current < 0 || current > clock.Waves.Upper()) return;
  // SpawnEnemy grows EnemyShips only: the wave records stay where they are.
  List<WaveGroup>& groups = Mission.WaveState.Waves[current].Groups;
  for (Long g = 1; g <= groups.Upper(); ++g) {
    WaveGroup& group = groups[g];
    if (!(clock.WaveTimer > group.LaunchTime) || !IsTrue(group.Pending)) continue;
    group.Pending = kFalse;
    if (group.JumpPoint > 0 && Scene.JumpPoints.Valid(group.JumpPoint)) Scene.JumpPoints[group.JumpPoint].Active = kTrue;
    for (Long s = 1; s <= group.Ships.Upper(); ++s) {
      const WaveShip& ship = group.Ships[s];
      SpawnEnemy(group.Position, ship.Offset, ship.Design, current, ship.Value, group.ArrivalMode);
    }
  }
}

}  // namespace

void UpdateWaves() {
  if (!IsTrue(Station.Exists) || IsTrue(Mission.TutorialState.TutorialMode)) return;
  WaveState& clock = Mission.WaveState;
  const double advance = Mission.Sector == 0 ? FrameMs * kBackdropClockRate : FrameMs;
  clock.WaveTimer = static_cast<Single>(double(clock.WaveTimer) + advance);
  if (clock.WaveTimer >= clock.WaveInterval)
    StartNextWave();
  else
    LaunchDueGroups();
}
