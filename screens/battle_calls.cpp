// The screens' calls into the battle modules for the menu backdrop: the drawing of the backdrop
// layers, the backdrop battle's start, the display station, and the recovery pointer's check.
#include <array>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/snapshots.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
// The display station behind the menus, group by group.
constexpr StationBuild kDisplayStation[] = {
    {{2, 4, 6}, {750, 751, 752, 751, 752, 751, 752, 751, 752, 751, 752, 754}},  // reactors
    {{3, 5, 7}, {760, 764}},                                                    // shields
    {{8, 9, 10}, {770, 774, 772, 773, 772, 773, 772, 773, 772, 773, 772, 773}},  // engineering
    {{11, 12, 13, 14, 15, 16}, {720, 724}},                                     // turrets
    {{17, 18, 19, 20, 21, 22}, {720, 721}},                                     // turrets
};

// The three shield generators (hardpoints 3, 5, 7) share the circle in thirds.
constexpr Integer kSectorsPerShield = 12;
}  // namespace

// Paints back to front: sky and far terrain first, then the near terrain, station, enemies and
// effects over them. Sprite batches left from earlier drawing are dropped before anything new is
// queued.
void DrawBackdropLayers() {
  ClearSpriteBatches();
  DrawSkybox(0, 0, 1024, 768);
  DrawFarTerrain(0, 0, 1024, 768);
  // Forgets the depth of the sky and far terrain, so that nothing drawn from here on can be hidden
  // behind them, whatever scale they were drawn at.
  ClearZBuffer();
  DrawNearTerrain(0, 0, 1024, 768);
  DrawStation(0, 0, 1024, 768);
  DrawEnemies(0, 0, 1024, 768);
  DrawEffects(0, 0, 1024, 768);
}

void StartBackdropBattle(const D3DVECTOR& stationPos, Integer difficulty, Single rotation) {
  StartMission(stationPos, 0, difficulty, rotation);
}

// Gives each hardpoint the whole technology list, in order, before moving to the next: the shield
// row applies 760 then 764 to hardpoint 3, then both to 5, then to 7. A 0 ends either list early,
// since shorter rows leave the rest of their arrays zero.
void ApplyStationBuild(const StationBuild& build) {
  for (Integer hp : build.Hardpoints) {
    if (hp == 0) break;
    for (Integer tech : build.Techs) {
      if (tech == 0) break;
      ApplyTech(hp, tech, false, false);
    }
  }
}

// SetupMenuBackdrop calls this after StartBackdropBattle, so the modules go onto the station of
// the mission just started.
void BuildDisplayStation() {
  for (const StationBuild& build : kDisplayStation) ApplyStationBuild(build);
  auto& sectors = Mission.Station.Shielding.ShieldSector;
  // Sectors count from 1, hence the shift before the integer division: 1 to 12 give generator 1,
  // 13 gives 12 / 12 + 1 = 2, and 36 gives 35 / 12 + 1 = 3.
  for (Integer sector = 1; sector <= 36; ++sector)
    sectors[static_cast<size_t>(sector)] = static_cast<Integer>((sector - 1) / kSectorsPerShield + 1);
}

// Only the verdict of the read matters here; the three values it fills in are discarded.
bool RecoveryPointerAccepted() {
  Integer sector = 0, difficulty = 0, wave = 0;
  return ReadRecoveryPointer(sector, difficulty, wave);
}

// ---- The databases' previews ---------------------------------------------------------------------

std::vector<ModulePreviewCall> ModulePreviews;
// Grows by one record per DrawPreviewShipWeapon call, which never empties it.
std::vector<ShipWeaponPreviewCall> ShipWeaponPreviews;
std::vector<EngineGlowPreviewCall> EngineGlowPreviews;
Long SpriteBatchFlushes = 0;

void DrawPreviewModule(Integer techId, const D3DMATRIX& world, Single scale, Single glow) {
  ModulePreviews.push_back(ModulePreviewCall{techId, world, scale, glow});
  DrawModule(techId, world, D3DVECTOR{}, D3DVECTOR{}, scale, glow, 0, 0);
}

// The one set of angles serves for both angle arguments of DrawShipWeapon.
void DrawPreviewShipWeapon(Integer model, const D3DMATRIX& matrix, const D3DVECTOR& angles, Single scale, Single glow,
                           Integer race) {
  ShipWeaponPreviews.push_back(ShipWeaponPreviewCall{model, matrix, angles, scale, glow, race});
  DrawShipWeapon(model, matrix, angles, angles, scale, glow, 0, 0, race, 1.0f);
}

void DrawPreviewEngineGlow(Integer modelSlot, const D3DMATRIX& world, const D3DVECTOR& stretch, Single scale) {
  EngineGlowPreviews.push_back(EngineGlowPreviewCall{modelSlot, world, stretch, scale});
  DrawEngineGlow(modelSlot, world, stretch, 0, 0, 210, 1.0f, scale, false, 0);
}

void FlushPreviewSprites() {
  ++SpriteBatchFlushes;
  FlushSpriteBatches();
}
