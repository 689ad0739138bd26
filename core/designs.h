// Enemy design tables: every enemy starship the waves can field, held in GameData.EnemyDesigns
// (1-based, element 0 empty), loaded once at start-up from "Enemies.dat" or, in developer mode,
// from the ".nme" design files of the developer folder, and regenerated into "Enemies.dat" at
// exit in developer mode.
//
// Model rows are absolute Geometry rows in memory and in "Enemies.dat"; a design file gives them
// relative to its race's first ship row (GeomTerranFighter ...) or first mount row
// (GeomTerranGunx1 ...).
#pragma once

#include <string>

#include "core/types.h"
#include "core/weapon.h"

// One weapon mount of a design.
struct EnemyTurret {
  std::string Name;
  D3DVECTOR Position;      // in the ship's model space
  Single Scale = 0;        // of the mount's model
  Integer Model = 0;       // Geometry row of the mount's model
  D3DVECTOR Rotation;      // mount angles in degrees
  Integer Arc = 0;         // firing arc in degrees
  bool Defend = false;     // point-defence weapon
  ::Graphic Graphic;       // look of its shots
  Integer Rate = 0;        // firing rate value
  Integer SFX = 0;         // SoundId of its shot
  Integer Track = 0;       // tracking (turn) rate
  Integer LvlMin = 0;      // lowest ship level that carries the weapon
  Integer LvlMax = 0;      // level from which the weapon is no longer carried; -1 none
  ::Weapon Weapon;
  Single HPLvl = 0;        // weapon hit points added per level
  Single DMGLvl = 0;       // weapon damage added per level
};

// One hangar squadron of a carrier.
struct HangarSquadron {
  Integer Type = 0;        // ShipClass of the craft: 1 Fighter, 2 Gunship, 0 neither
  Integer Flight = 0;      // craft launched together
  Integer Squadron = 0;    // craft in the squadron
  Single UpdateTime = 0;   // ms between launches
};

// One enemy starship design. Race 1 Terran, 2 Velari, 3 Arcalian; Class (ShipClass) 1 Fighter,
// 2 Gunship, 3 Destroyer, 4 Cruiser, 5 Carrier, 6 Command Ship; AIMode 1 Bomber, 2 Fighter,
// 3 Lancer, 4 Assault, 5 Broadside.
struct EnemyDesign {
  Integer AIMode = 0;
  Integer Race = 0;
  Integer Class = 0;
  std::string Name;
  Integer Model = 0;       // Geometry row of the ship's model
  Single Value = 0;        // base value
  Single ValueLvl = 0;     // value added per level
  Integer Wave = 0;        // first wave in which the design may appear
  Integer Hull = 0;
  Single HullLvl = 0;
  Integer Armour = 0;
  Single ArmrLvl = 0;
  Integer Shield = 0;
  Single ShldLvl = 0;
  Integer ShldStr = 0;
  Single ShldStrLvl = 0;
  Single Speed = 0;        // world units per ms
  Single RotSpeed = 0;     // turn rate
  List<EnemyTurret> Turrets;
  List<HangarSquadron> Hangar;
};

// Fills GameData.EnemyDesigns from DataPath "Enemies.dat", one start-up log line per design.
// False (InitStep naming the failed step) when the file is missing, empty, shorter than its
// structure or otherwise unreadable.
bool LoadEnemiesDat();
// Reads DevPath + fileName into GameData.EnemyDesigns[index], which the caller has appended.
// A file that ends inside a block simply ends the read. False when the file cannot be read, a
// strict number is not a number, a value is out of its type's range, or a key line ends at "=".
bool LoadNmeFile(const std::string& fileName, Long index);
// Writes GameData.EnemyDesigns to DataPath "Enemies.dat" (temporary file, atomic rename).
bool SaveEnemiesDat();
