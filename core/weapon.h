// The weapon and projectile-look blocks shared by the technology tables, the enemy designs, the
// Shipyard, the station's modules, the enemy ships and the effects.
#pragma once

#include "core/types.h"

// WeaponType codes.
enum WeaponType : Integer {
  WeaponBeamNoDamage = -1,
  WeaponBeam = 0,
  WeaponMissile = 1,
  WeaponTorpedo = 2,
  WeaponEnergyBolt = 3,
  WeaponSingularity = 4,
  WeaponDrone = 5,
  WeaponGravityWell = 6,
};

// The look of a shot.
struct Graphic {
  Integer GFX = 0;         // graphic number
  Integer Colour = 0;      // hue in degrees, -1 white
  Single Saturation = 0;
  Single Size = 0;
};

// The numbers of a weapon.
struct Weapon {
  Single HP = 0;           // hit points of the shot itself, -1 cannot be shot down
  Integer Type = 0;        // a WeaponType
  Single Damage = 0;
  Single Radius = 0;       // blast radius, 0 none
  Integer DropOff = 0;     // damage fall-off with distance travelled
  bool Seek = false;       // homing
  Single Arc = 0;          // turn rate of a homing shot
  Single Speed = 0;        // units per ms
  Single Range = 0;        // world units
  Single Penetration = 0;  // chance to pass a shield
  Integer EMP = 0;
  Integer ION = 0;
  Integer ArmrDmg = 0;     // armour piercing
  Single UpdateTimer = 0;  // run-time state, 0 in the tables
  Single UpdateTime = 0;   // ms between two applications of an area effect, -1 once
};

// The blocks a text source starts from before reading its "[GRAPHIC]" / "[WEAPON]" lines.
inline Graphic TextSourceGraphic() {
  Graphic g;
  g.Colour = -1;
  g.Saturation = 1.0f;
  g.Size = 1.0f;
  return g;
}
inline Weapon TextSourceWeapon() {
  Weapon w;
  w.HP = -1;
  w.Type = -1;
  w.UpdateTime = -1;
  return w;
}
