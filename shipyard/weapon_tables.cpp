// The weapon editor's data: the turret models with their preview heights, and per weapon type
// its sounds and graphics, the projectile sliders it greys and the defaults it loads.
#include "core/settings.h"
#include "shipyard/shipyard.h"
#include "shipyard/weapons_internal.h"

// Both tables are read by position, so row order is part of the data: item n of combo box 400
// shows row n - 1 of the turret models, and a weapon's stored type is its index in kWeaponTypes.
// The two lookups below turn a mount's type and model into those positions. Picking a type copies
// its defaults into the mount, then selects the first sound and graphic, so the first entry of
// each list matters.
const std::array<TurretModelItem, 16> kTurretModels = {{
    {"Single Cannon", 0},       {"Dual Cannon", 0},        {"Autocannon", 0},     {"Missile Pod", 0},
    {"Torpedo Pod", 0},         {"Single Turret", -0.25f}, {"Dual Turret", -0.25f}, {"Triple Turret", -0.25f},
    {"Autoturret", -0.25f},     {"Heavy Turret", -0.25f},  {"Advanced Turret", -0.25f}, {"Beam Turret", -0.5f},
    {"Missile Turret", -0.5f},  {"Heavy Launcher", -0.5f}, {"Torpedo Turret", -0.5f}, {"Rocket Sled", -0.5f},
}};

// Defaults columns: HPLvl, HP, Speed, Arc, Seek, UpdateTime, SetsLook, Penetration, Saturation, Colour.
const std::array<WeaponTypeRow, 6> kWeaponTypes = {{
    {"Beam Weapon",
     {{{"Particle Beam", 1, 14}, {"Energy Beam", 2, 15}, {"Mining Laser", 3, 24}}},
     {{{"Laser Beam", 1, 54}}},
     {410, 411, 412, 413},
     {0, -1, 0, 0, false, 200, false, 0, 0, 0}},
    {"Missile Weapon",
     {{{"Missile Launch", 1, 16}}},
     {{{"Dark Missile", 1, 47}, {"Light Missile", 2, 48}, {"Small Warhead", 3, 49}, {"Large Warhead", 4, 50}}},
     {},
     {0.2f, 1, 0.005f, 0.2f, true, -1, false, 0, 0, 0}},
    {"Torpedo Weapon",
     {{{"Torpedo Launch", 2, 17}}},
     {{{"Torpedo", 1, 36}, {"Energy Ball", 2, 11}}},
     {},
     {0.5f, 5, 0.005f, 0.1f, true, -1, false, 0, 0, 0}},
    {"Energy Bolt",
     {{{"Energy Bolt Lo", 1, 9}, {"Energy Bolt Hi", 2, 10}, {"Ion Weapon", 3, 11}, {"Heavy Bolt", 4, 12}}},
     {{{"Energy Bolt x1", 1, 31},
       {"Energy Bolt x2", 2, 32},
       {"Energy Bolt x3", 3, 33},
       {"Heavy Bolt", 4, 34},
       {"Plasma Bolt", 5, 35}}},
     {411, 412, 413},
     {0, -1, 0.01f, 0, false, -1, false, 0, 0, 0}},
    {"Singularity",
     {{{"Singularity", 5, 13}}},
     {{{"Singularity", 1, 37}}},
     {411, 412, 413, 414, 415},
     {0, -1, 0.01f, 0, false, -1, true, 1, 1, 250}},
    {"Drone Weapon",
     {{{"Drone Launch", 3, 18}}},
     {{{"Drone Weapon", 1, 51}}},
     {414, 415},
     {1, 10, 0.008f, 0.35f, true, -1, true, 1, 1, 50}},
}};

// The range is tested before the cast, since -1 as size_t would be a huge index; the bound 5 must
// follow the table's size.
const WeaponTypeRow* WeaponTypeOf(Integer type) {
  return type >= 0 && type <= 5 ? &kWeaponTypes[static_cast<size_t>(type)] : nullptr;
}

// Inverse of PickTurretModel's base + picked - 1: with a group starting at row 17, model 17 gives
// item 1, 32 gives 16 and 33 gives 0. The turret tab treats 0 like a fixed mount and locks the arc
// slider.
Integer TurretModelItemOf(Integer model, Integer race) {
  const Integer base = MountGroupStart(race);
  if (base == 0) return 0;
  const Long item = Long{model} - base + 1;
  return item >= 1 && item <= 16 ? static_cast<Integer>(item) : 0;
}
