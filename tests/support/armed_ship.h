// The enemy panel's heaviest preview: a ship of the first design with sixteen turrets round its
// hull, shared by the panel's pixel test and the HUD benchmark.
#pragma once

#include "enemies/enemies.h"
#include "engine/math.h"
#include "core/settings.h"

// Spawns the ship 20 units ahead, mounts sixteen copies of its first turret (a small Terran gun
// where the design has none) every 22.5 degrees, sets it burning (hull at 0.3) and returns its
// index.
inline Integer SpawnShipWithSixteenTurrets() {
  SpawnEnemy(D3DVECTOR{0, 0, -20}, D3DVECTOR{}, 1, 1, 10, 1);
  const Integer ship = static_cast<Integer>(EnemyShips.Upper());
  EnemyShip& s = EnemyShips[ship];
  ShipWeapon mount = s.Weapons.Upper() >= 1 ? s.Weapons[1] : ShipWeapon{};
  if (s.Weapons.Upper() < 1) {
    mount.Model = GeomTerranGunx1;
    mount.Scale = 0.3f;
  }
  s.Weapons.Clear();
  for (int k = 0; k < 16; ++k) {
    mount.Position = AnglesToDirection(static_cast<Single>(22.5 * k), 0, 0.5f);
    mount.RestAngles = D3DVECTOR{0, static_cast<Single>(22.5 * k), 0};
    s.Weapons.Append(mount);
  }
  s.HullFraction = 0.3f;
  return ship;
}
