// The battle soak: see battle_soak.h.
#include "tests/support/battle_soak.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/references.h"
#include "core/reset.h"
#include "core/settings.h"
#include "core/snapshots.h"
#include "core/tech.h"
#include "core/waves.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "platform/system.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"
#include "tests/support/battle_checker.h"
#include "tests/support/test_support.h"

namespace {

// The strong station of a campaign soak: per group of slots, the technologies applied to each in
// order (modules, then their upgrades). Slots 23 .. 28 stay free for the scripted player.
struct SlotBuild {
  // Each slot receives the whole techs list in order. A number that appears twice, such as 751 for
  // slots 2, 4 and 6, is applied twice.
  std::vector<Integer> slots;
  std::vector<Integer> techs;
};

const std::vector<SlotBuild>& StrongStation() {
  static const std::vector<SlotBuild> build = {
      {{2, 4, 6}, {750, 751, 752, 751, 752, 753, 754}},          // reactors
      {{3, 5, 7}, {760, 761, 762, 764}},                         // shields
      {{8, 9}, {770, 771, 772, 773, 774}},                       // engineering
      {{10, 11, 12}, {720, 724}},                                // point-defence turrets
      {{13, 14}, {720, 721, 722}},                               // turrets
      {{15, 16, 17}, {730, 731}},                                // beams
      {{18, 19, 20}, {740}},                                     // missile launchers
      {{21}, {740, 741}},                                        // a heavier launcher
      {{22}, {780, 784}},                                        // the science lab's EMP device
  };
  return build;
}

// Passed to ApplyTech to take a slot down, and also the TechId by which PlayerActs recognises a
// slot that is free to build on.
constexpr Integer kDismantle = 700;
constexpr Integer kPlayerSlotsFrom = 23;

// Turrets, beams and launchers the scripted player may take down and put up again.
const std::vector<std::vector<Integer>>& RebuildChoices() {
  // Each inner list is one complete choice, applied in order to a single slot.
  static const std::vector<std::vector<Integer>> choices = {{720}, {720, 724}, {730}, {740}, {750}, {760}};
  return choices;
}

// One run's state and steps. LoadContent must succeed before Run, which calls Start and then loops
// until Done or the first failure. The options are held by reference and must outlive the object.
struct Soak {
  const SoakOptions& options;
  SoakReport report;
  std::mt19937_64 player;   // frame lengths and the player's choices; the game has its own generator
  uint64_t clock = 0;       // microseconds
  Integer wavesStarted = 0;
  Integer lastWave = 0;
  long lossFrame = -1;      // the frame at which the station is to be lost
  // The frame of the pending rewind; -1 means none is scheduled.
  long nextRewind = -1;
  std::vector<std::pair<Integer, std::vector<Integer>>> dismantled;  // slot and what stood there

  // The mask gives the player's generator a different seed number from the one Start passes to the
  // game's generator, while both still follow from the one option.
  explicit Soak(const SoakOptions& o) : options(o), player(o.seed ^ 0x9e3779b97f4a7c15ULL) {}

  // Both ends are included.
  long Uniform(long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(player); }

  bool Campaign() const { return options.sector != 0; }

  void Fail(const std::string& invariant, const std::vector<std::string>& records) {
    // The first failure is kept, since later ones may just follow from it; a non-empty failure
    // also ends the loop in Run.
    if (!report.failure.empty()) return;
    std::ostringstream out;
    out << "frame " << report.frames << " (wave " << Mission.WaveState.CurrentWave << ", seed " << options.seed
        << "): " << invariant;
    // With 25 records, 20 are printed and the last line says 5 more.
    const size_t shown = std::min<size_t>(records.size(), 20);
    for (size_t k = 0; k < shown; ++k) out << "\n  " << records[k];
    if (shown < records.size()) out << "\n  ... and " << records.size() - shown << " more";
    report.failure = out.str();
  }

  bool LoadContent() {
    InitTrigTables();
    InitQuadCorners();
    if (!LoadSettingsDat() || !LoadTechDat() || !LoadModels()) {
      Fail("the built content does not load", {InitStep});
      return false;
    }
    // Set after the settings are loaded, so the run does not depend on what the file holds for
    // these four.
    EffectsDetail = 3;
    TerrainDetail = 3;
    ShowDamage = true;
    ShowTracks = true;
    return true;
  }

  void Start() {
    SeedRandom(options.seed);
    // The clock counts microseconds, hence the frequency of 1000000. The lambda captures this
    // object, so the seam must be removed before the object goes away, and it must be in place
    // before the frame timer starts.
    SetClockSeam([this] { return clock; }, [] { return uint64_t{1000000}; });
    InitFrameTimer();
    if (Campaign()) {
      static void (*const kSetups[4])(Integer, Integer) = {SetupMissionGemini, SetupMissionVela, SetupMissionOrion,
                                                           SetupMissionOmega};
      Screen = 6;
      // The sector has to be 1 to 4 here, because it picks one of four setups; 0 took the menu
      // branch.
      kSetups[options.sector - 1](options.sector, options.difficulty);
      BuildSoakStation();
    } else {
      Screen = 0;
      SetupMenuBackdrop();
    }
    WaveState& waves = Mission.WaveState;
    if (options.firstWave > 1 && Campaign()) {
      // The clock is left one wave short: a firstWave of 5 sets CurrentWave to 4 and the interval
      // to 30000 + 200 * 4 = 30800.
      waves.CurrentWave = static_cast<Integer>(options.firstWave - 1);
      waves.WaveInterval = static_cast<Single>(30000 + 200.0 * (options.firstWave - 1));
    }
    waves.WaveTimer = waves.WaveInterval;  // the first frame starts the first wave
    // Run detects a wave start by comparing CurrentWave with this, so it must hold the value from
    // before the first wave.
    lastWave = waves.CurrentWave;
    report.firstWave = static_cast<Integer>(waves.CurrentWave + 1);
  }

  // The frame's length through the clock seam.
  void AdvanceClock() {
    const long ms = Uniform(5, 50);
    // A drawn length of 5 ms advances the clock by 5000 ticks.
    clock += static_cast<uint64_t>(ms) * 1000;
    UpdateFrameTimer();
    report.simulatedMs += FrameMs;
  }

  void Simulate() {
    UpdateTerrain();
    UpdateStation();
    // The ships' shots are appended by their update; the effects update renumbers the list.
    const Long effectsBefore = ActiveEffects.Upper();
    UpdateEnemies();
    report.shipShots += ShipShotsFrom(effectsBefore + 1);
    UpdateEffects();
    UpdateWaves();
  }

  // Picks evenly among the ships still alive. With none it returns 0, the index of the list's
  // empty element, which callers treat as no ship, and takes no draw from the player's generator.
  Integer RandomLiveShip() {
    std::vector<Integer> live;
    for (Long i = 1; i <= EnemyShips.Upper(); ++i)
      if (IsTrue(EnemyShips[i].Info.Alive)) live.push_back(static_cast<Integer>(i));
    return live.empty() ? Integer{0} : live[static_cast<size_t>(Uniform(0, static_cast<long>(live.size()) - 1))];
  }

  Integer RandomSlot() { return static_cast<Integer>(Uniform(1, Station.Hardpoints.Upper())); }

  // One act of the scripted player, through the station's own procedures.
  void PlayerActs() {
    if (!Campaign() || !IsTrue(Station.Exists)) return;
    SelectionState& selection = Mission.PointerState.SelectionState;
    // Eight equally likely acts; 7 falls to the default and clears the selection. An act whose
    // conditions do not hold does nothing.
    switch (Uniform(0, 7)) {
      case 0: {  // select slots
        // Ships and slots share one selection with a single kind, so selected ships are cleared
        // before a slot is added. Slots selected earlier stay, and picking one of them again
        // toggles it.
        if (selection.SelectionKind == ObjectShip) ClearSelection(false);
        ToggleSelection(RandomSlot(), 1, false);
        break;
      }
      case 1: {  // select a ship
        const Integer ship = RandomLiveShip();
        if (ship == 0) break;
        ClearSelection(false);
        ToggleSelection(ship, ObjectShip, false);
        break;
      }
      case 2: {  // order or cancel a station-wide target
        const Integer ship = RandomLiveShip();
        if (ship != 0) ToggleStationTarget(ship);
        break;
      }
      case 3: {  // order or cancel a slot's own target
        const Integer ship = RandomLiveShip();
        if (ship != 0) ToggleModuleTarget(ship, RandomSlot());
        break;
      }
      case 4: {  // dismantle a weapon or a module of the player's slots
        const Integer hp = static_cast<Integer>(Uniform(10, Station.Hardpoints.Upper()));
        const Hardpoint& h = Station.Hardpoints[hp];
        // Passes over slots with nothing to take down, slots with a technology pending, and the
        // science lab's slot.
        if (h.TechId <= kDismantle || h.PendingTech != 0 || hp == Station.ScienceLabHp) break;
        // The list must be gathered before ApplyTech changes the slot, because h refers to the
        // live record. An upgrade at level 2 adds its TechId twice, so the rebuild applies it once
        // per level.
        std::vector<Integer> techs;
        for (Long k = 1; k <= h.UpgradeLevels.Upper(); ++k)
          for (Integer n = 0; n < h.UpgradeLevels[k].Level; ++n) techs.push_back(h.UpgradeLevels[k].TechId);
        ApplyTech(hp, kDismantle, false, false);
        if (!techs.empty()) dismantled.emplace_back(hp, techs);
        break;
      }
      case 5: {  // rebuild what was taken down
        if (dismantled.empty()) break;
        // Copied by value, because the erase on the next line destroys the element. The slot taken
        // down first is rebuilt first.
        const auto [hp, techs] = dismantled.front();
        dismantled.erase(dismantled.begin());
        // Another act may have built on the slot since. The entry has already been removed, so it
        // is dropped and not tried again.
        if (Station.Hardpoints[hp].TechId != kDismantle) break;
        for (Integer tech : techs) ApplyTech(hp, tech, false, false);
        break;
      }
      case 6: {  // build on a free slot
        // Limited to the slots the strong station leaves free, so slots below 23 return through
        // the rebuild act alone.
        const Integer hp = static_cast<Integer>(Uniform(kPlayerSlotsFrom, Station.Hardpoints.Upper()));
        if (Station.Hardpoints[hp].TechId != kDismantle) break;
        const auto& choices = RebuildChoices();
        for (Integer tech : choices[static_cast<size_t>(Uniform(0, static_cast<long>(choices.size()) - 1))])
          ApplyTech(hp, tech, false, false);
        break;
      }
      default:
        ClearSelection(false);
        break;
    }
  }

  // Loads the current wave's snapshot in the middle of that wave; a refused load fails the soak.
  // The dismantled list is emptied because it describes slots as they were before the load. The
  // report's counters are not wound back.
  void Rewind() {
    const Integer wave = Mission.WaveState.CurrentWave;
    if (!LoadWaveSnapshot(wave)) return Fail("the rewind to wave " + std::to_string(wave) + " was refused", {});
    ++report.rewinds;
    dismantled.clear();
  }

  void Count() {
    report.peakShips = std::max(report.peakShips, EnemyShips.Upper());
    report.peakEffects = std::max(report.peakEffects, ActiveEffects.Upper());
    report.peakDebris = std::max(report.peakDebris, Scene.Debris.Upper());
  }

  // Dead ships may still be in the list, so their Alive flags decide and not its length. An empty
  // list counts as gone.
  bool FleetGone() const {
    for (Long i = 1; i <= EnemyShips.Upper(); ++i)
      if (IsTrue(EnemyShips[i].Info.Alive)) return false;
    return true;
  }

  // The ships' new shots and beams since the last frame: effects of the ships' side past the end
  // the list had.
  long ShipShotsFrom(Long first) const {
    long n = 0;
    for (Long i = first; i <= ActiveEffects.Upper(); ++i) {
      const EffectRec& e = ActiveEffects[i];
      n += (e.Kind == EffectProjectile && e.OwnerKind == ObjectShip) ||
           (e.Kind == EffectBeam && e.OwnerKind == ObjectShipBarrel);
    }
    return n;
  }

  void OnWaveStart() {
    ++wavesStarted;
    lastWave = Mission.WaveState.CurrentWave;
    if (options.progress) {
      std::ostringstream line;
      line << "wave " << lastWave << " starts at frame " << report.frames << ": " << EnemyShips.Upper() << " ships, "
           << ActiveEffects.Upper() << " effects";
      options.progress(line.str());
    }
    // The loss is set once, 400 to 900 frames after the last requested wave starts, so that it
    // falls while the battle is under way.
    if (options.loseStation && wavesStarted == options.waves && lossFrame < 0)
      lossFrame = report.frames + Uniform(400, 900);
    // At most one rewind is pending at a time, and a new one is scheduled at a wave start, so two
    // rewinds need at least two wave starts.
    if (report.rewinds < options.rewinds && Campaign() && nextRewind < 0)
      nextRewind = report.frames + Uniform(200, 600);
  }

  bool Done() const {
    if (options.maxFrames > 0 && report.frames >= options.maxFrames) return true;
    // Here the wave count no longer ends the run: the station must be gone, its DeathStep at 50 or
    // more, and no ship alive.
    if (options.loseStation) return !IsTrue(Station.Exists) && Station.DeathStep >= 50 && FleetGone();
    // The comparison is strict so that the last wave runs its course: with waves = 1 the run ends
    // when the second wave starts.
    return wavesStarted > options.waves;
  }

  void Run() {
    Start();
    if (!report.failure.empty()) return;
    while (!Done() && report.failure.empty()) {
      ++report.frames;
      AdvanceClock();
      if (report.frames % 50 == 0) PlayerActs();
      if (report.frames == nextRewind) {
        nextRewind = -1;
        Rewind();
      }
      if (report.frames == lossFrame && IsTrue(Station.Exists)) StationDestroyed();
      // Read after a possible rewind or loss and just before the simulation, so a drop caused by
      // either of those is not counted as a hit.
      const Single hull = Station.Hull, shields = Station.Shielding.ShieldTotal;
      Simulate();
      // Counts frames and not shots: several hits in one frame add 1.
      if (Station.Hull < hull || Station.Shielding.ShieldTotal < shields) ++report.stationHits;
      if (Mission.WaveState.CurrentWave != lastWave) OnWaveStart();
      if (options.draw) DrawBattleFrame();
      Count();
      // The check comes after drawing, which also changes the battle. Without checkEveryFrame it
      // runs on every 100th frame.
      if (options.checkEveryFrame || report.frames % 100 == 0) {
        const std::vector<std::string> broken = CheckBattleReferences();
        if (!broken.empty()) Fail("the battle's references broke", broken);
      }
    }
    report.lastWave = Mission.WaveState.CurrentWave;
    report.stationLost = !IsTrue(Station.Exists);
    for (Long c = 1; c <= 6; ++c) report.kills += Mission.Kills[static_cast<size_t>(c)];
  }
};

}  // namespace

// Expects a running campaign whose layout has slots up to 22, since it applies each group's
// technologies straight to those slot numbers.
void BuildSoakStation() {
  Station.TechLevel = 7;
  for (const SlotBuild& b : StrongStation())
    for (Integer hp : b.slots)
      for (Integer tech : b.techs) ApplyTech(hp, tech, false, false);
  auto& sectors = Station.Shielding.ShieldSector;
  // Splits the 36 sectors into three blocks of twelve by integer division: sectors 1 to 12 get 1,
  // 13 to 24 get 2, and 25 to 36 get 3.
  for (Integer sector = 1; sector <= 36; ++sector)
    sectors[static_cast<size_t>(sector)] = static_cast<Integer>((sector - 1) / 12 + 1);
  // Set last, so the battle starts with this amount whatever the building did to it.
  Mission.Resources = 1e7;
}

void DrawBattleFrame() {
  ClearSpriteBatches();
  RestoreView(1);
  DrawSkybox(0, 0, 1024, 768);
  DrawFarTerrain(0, 0, 1024, 768);
  // Clearing the depth here keeps the far backdrop from hiding anything drawn in the near view.
  ClearZBuffer();
  RestoreView(2);
  DrawNearTerrain(0, 0, 1024, 768);
  DrawStation(0, 0, 1024, 768);
  DrawEnemies(0, 0, 1024, 768);
  DrawEffects(0, 0, 1024, 768);
}

std::string SoakReport::Text() const {
  std::ostringstream out;
  out << "seed " << seed << ": " << frames << " frames (" << simulatedMs / 1000 << " s of battle), waves " << firstWave
      << " to " << lastWave << ", " << kills << " kills, " << shipShots << " ship shots, station hit in "
      << stationHits << " frames" << (stationLost ? ", station lost" : "") << ", " << rewinds << " rewinds\n";
  out << "peaks: " << peakShips << " ships, " << peakEffects << " effects, " << peakDebris << " debris; " << draws
      << " draw calls\n";
  out << "checker: " << (failure.empty() ? "every frame held" : failure) << "\n";
  return out.str();
}

// The reset and the temporary folder's paths come before the content is loaded, so the run starts
// from a known state and reads the copied files. When loading fails, Run is skipped and the report
// carries the failure.
SoakReport RunBattleSoak(const SoakOptions& options) {
  ResetAllState();
  TempGameFolder game;
  game.CopyBuiltContent();
  BuildGamePaths(game.root);
  Soak soak(options);
  soak.report.seed = options.seed;
  long draws = 0;
  SetDraw3DRecorder([&draws](const Draw3DCall& call) { draws += call.kind == Draw3DCall::Draw; }, false);
  if (soak.LoadContent()) soak.Run();
  // The recorder holds a reference to the local draws, so it is removed before the function
  // returns.
  SetDraw3DRecorder(nullptr);
  soak.report.draws = draws;
  SoakReport report = soak.report;
  // The seam's lambda points into soak, which ends with this function.
  SetClockSeam(nullptr, nullptr);
  ResetAllState();
  return report;
}
