// Stand-in for the ship weapons until they land: the three weapon procedures only record their
// calls. Delete this header with enemies/weapons_standin.cpp.
#pragma once

#include <vector>

#include "core/types.h"

struct ShipWeaponCall {
  enum Procedure { Bolt, Beam, Launcher } procedure = Bolt;
  Integer Ship = 0;
  Integer Weapon = 0;
};
extern std::vector<ShipWeaponCall> ShipWeaponCalls;  // every call in order; ResetAllState empties it
