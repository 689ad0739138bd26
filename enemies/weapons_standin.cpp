// Stand-in until the ship weapons land: records each call, fires nothing.
#include "enemies/weapons_standin.h"

#include "enemies/enemies.h"

std::vector<ShipWeaponCall> ShipWeaponCalls;

void UpdateShipBoltWeapon(Integer ship, Integer weapon) {
  ShipWeaponCalls.push_back({ShipWeaponCall::Bolt, ship, weapon});
}
void UpdateShipBeamWeapon(Integer ship, Integer weapon) {
  ShipWeaponCalls.push_back({ShipWeaponCall::Beam, ship, weapon});
}
void UpdateShipLauncher(Integer ship, Integer weapon) {
  ShipWeaponCalls.push_back({ShipWeaponCall::Launcher, ship, weapon});
}
