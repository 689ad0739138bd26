// A late-wave battle: see late_wave_battle.h.
#include "tests/support/late_wave_battle.h"


#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/tech.h"
#include "core/waves.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "platform/gl_display.h"
#include "platform/system.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/support/battle_soak.h"
#include "tests/support/test_support.h"

namespace {

double Now(const LateWaveOptions& options) { return options.seconds != nullptr ? options.seconds() : 0; }

void RefillStation() {
  if (!IsTrue(Station.Exists)) return;
  Station.Hull = Station.MaxHull;
  for (Long k = 1; k <= Station.Shielding.Shields.Upper(); ++k)
    Station.Shielding.Shields[k].Charge = Station.Shielding.Shields[k].Capacity;
}

// The wave cut to its first `ships` ships, in group order.
void TrimWave(Integer wave, Long ships) {
  // A count of 0 or less leaves the wave whole. With three groups of 60 and ships = 100, group 1
  // stays whole, group 2 shrinks to 40 and group 3 is dropped.
  if (ships <= 0 || !Mission.WaveState.Waves.Valid(wave)) return;
  List<WaveGroup>& groups = Mission.WaveState.Waves[wave].Groups;
  Long kept = 0;
  for (Long g = 1; g <= groups.Upper(); ++g) {
    List<WaveShip>& list = groups[g].Ships;
    if (kept >= ships) {
      groups.Resize(g - 1);
      break;
    }
    if (kept + list.Upper() > ships) list.Resize(ships - kept);
    kept += list.Upper();
  }
}

// The wave runs on: the clock stays a second short of the next wave.
void HoldWaveClock() {
  WaveState& waves = Mission.WaveState;
  // For wave 100 the interval is 49800, so the timer is held at 48800 at most, short of the full
  // interval that starts a wave.
  if (waves.WaveTimer > waves.WaveInterval - 1000) waves.WaveTimer = waves.WaveInterval - 1000;
}

}  // namespace

std::unique_ptr<LateWaveBattle> StartLateWaveBattle(const LateWaveOptions& options, double& missionStartSeconds) {
  // A display left open by an earlier run in this process would send every recorded frame on to the
  // rasteriser as well: the battle runs headless.
  if (DisplayContextExists()) ShutdownGraphics();
  ResetAllState();
  auto battle = std::make_unique<LateWaveBattle>();
  battle->options = options;
  battle->game.CopyBuiltContent();
  BuildGamePaths(battle->game.root);
  InitTrigTables();
  InitQuadCorners();
  missionStartSeconds = 0;
  // A failed load returns null, with missionStartSeconds left at 0.
  if (!LoadSettingsDat() || !LoadTechDat() || !LoadModels()) return nullptr;
  EffectsDetail = 3;
  TerrainDetail = 3;
  ShowDamage = true;
  ShowTracks = true;
  SeedRandom(options.seed);
  // A raw pointer, since battle itself is moved out to the caller. The object keeps its address,
  // so the seam can go on reading its clock until EndLateWaveBattle drops it.
  LateWaveBattle* run = battle.get();
  SetClockSeam([run] { return run->clock; }, [] { return uint64_t{1000000}; });
  InitFrameTimer();
  static void (*const kSetups[4])(Integer, Integer) = {SetupMissionGemini, SetupMissionVela, SetupMissionOrion,
                                                       SetupMissionOmega};
  Screen = 6;
  const double start = Now(options);
  // Sectors 1 to 4 select entries 0 to 3; options.sector must lie in that range.
  kSetups[options.sector - 1](options.sector, options.difficulty);
  missionStartSeconds = Now(options) - start;
  BuildSoakStation();
  WaveState& waves = Mission.WaveState;
  // One short of the wanted wave, with a full timer, so that the first UpdateWaves moves on to it.
  // Wave 100 starts from 99 with an interval of 30000 + 200 * 99 = 49800.
  waves.CurrentWave = static_cast<Integer>(options.wave - 1);
  waves.WaveInterval = static_cast<Single>(30000 + 200.0 * (options.wave - 1));
  waves.WaveTimer = waves.WaveInterval;  // the first frame starts the wave
  TrimWave(options.wave, options.waveShips);
  SetDraw3DRecorder([](const Draw3DCall&) {}, false);
  return battle;
}

FrameTimes StepLateWaveBattle(LateWaveBattle& battle) {
  // Cut to whole microseconds: the default frame of 1000 / 60 ms becomes 16666. The clock must
  // move before UpdateFrameTimer runs, or the frame would see no time pass.
  battle.clock += static_cast<uint64_t>(battle.options.frameMs * 1000);
  UpdateFrameTimer();
  RefillStation();
  const LateWaveOptions& o = battle.options;
  FrameTimes t;
  // a and b take turns, so each reading ends one update and begins the next: six readings time
  // five updates.
  double a = Now(o);
  UpdateTerrain();
  double b = Now(o);
  t.terrain = b - a;
  UpdateStation();
  a = Now(o);
  t.station = a - b;
  UpdateEnemies();
  b = Now(o);
  t.enemies = b - a;
  UpdateEffects();
  a = Now(o);
  t.effects = a - b;
  UpdateWaves();
  b = Now(o);
  t.waves = b - a;
  // Must follow UpdateWaves. Held before it, the full timer set at the start would be cut by 1000
  // and the first frame would not start the wave.
  HoldWaveClock();
  if (battle.options.draw) DrawBattleFrame();
  return t;
}

void RelaunchCurrentWave() {
  WaveState& waves = Mission.WaveState;
  if (!waves.Waves.Valid(waves.CurrentWave)) return;
  List<WaveGroup>& groups = waves.Waves[waves.CurrentWave].Groups;
  // Only the flags are set here; ships already alive are left as they are.
  for (Long g = 1; g <= groups.Upper(); ++g) groups[g].Pending = kTrue;
}

namespace {

// Whether a group of the current wave still waits for the scheduler.
bool WaveStillLaunching() {
  const WaveState& waves = Mission.WaveState;
  if (!waves.Waves.Valid(waves.CurrentWave)) return false;
  const List<WaveGroup>& groups = waves.Waves[waves.CurrentWave].Groups;
  for (Long g = 1; g <= groups.Upper(); ++g)
    if (IsTrue(groups[g].Pending)) return true;
  return false;
}

}  // namespace

int BuildUpLateWaveBattle(LateWaveBattle& battle) {
  constexpr Long kShipsWanted = 500;
  constexpr Long kEffectsWanted = 20000;
  constexpr int kRelaunchEvery = 120;
  // Counts from 1 because the wave-start frame has already been run by the caller. The size is
  // checked before each step, so a battle already large enough returns 1.
  int frame = 1;
  for (; frame < kBuildUpLimit; ++frame) {
    const Long ships = LiveShipCount();
    if (ships >= kShipsWanted && ActiveEffects.Upper() >= kEffectsWanted) break;
    if (frame % kRelaunchEvery == 0 && ships < kShipsWanted && !WaveStillLaunching()) RelaunchCurrentWave();
    StepLateWaveBattle(battle);
  }
  return frame;
}

Long LiveShipCount() {
  Long n = 0;
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) n += IsTrue(EnemyShips[i].Info.Alive);
  return n;
}

void EndLateWaveBattle(std::unique_ptr<LateWaveBattle>& battle) {
  SetDraw3DRecorder(nullptr);
  // The clock seam holds a pointer to the battle, so it is released before the battle is
  // destroyed.
  SetClockSeam(nullptr, nullptr);
  ResetAllState();
  battle.reset();
}

// The mission's start time is dropped, and null comes back when the content fails to load.
std::unique_ptr<LateWaveBattle> StartOracleBattle(uint64_t seed, Long waveShips) {
  LateWaveOptions options;  // sector 4, Very Hard, wave 100
  options.seed = seed;
  options.waveShips = waveShips;
  options.draw = false;
  double missionStart = 0;
  return StartLateWaveBattle(options, missionStart);
}
