// The game's models as the generator builds them, by family, and the few facts about them that
// the designs and the content validator need (station slots, ship mounts).
#pragma once

#include <string>
#include <vector>

#include "a3d.h"

// Station: the size measure of the hull; slot positions are the layout table's values times it.
constexpr double kStationScale = 4.5;

// One module slot of the station's layout, in station-model units before the scale.
struct SlotPlace {
  Vec3 p;
  double yaw = 0;  // the slot's base yaw
  int group = 0;   // 1 tower, 2 inner ring, 3 middle ring, 4 spokes, 5 outer ring
};
// The compact (22 slots: menu backdrop and tutorial) or the full (28 slots: campaign) layout.
std::vector<SlotPlace> StationSlots(bool full);

std::vector<ModelSource> StationModels();   // the hull and the module models
std::vector<ModelSource> HullModels();      // per race six hulls in class order
std::vector<ModelSource> TurretModels();    // per race sixteen turrets, each a base and a barrel
std::vector<ModelSource> BackdropModels();  // planets, asteroid, debris, shield spheres, handles

// A weapon mount on a ship hull, in the hull model's frame, with its rest angles (degrees).
struct Mount {
  Vec3 p;
  Vec3 rotation;
};
// The mounts of a hull (race 1 .. 3, class 1 .. 6), from the nose backward.
std::vector<Mount> ShipMounts(int race, int shipClass);

// Sets the shield and hull extents from the mesh bounds: the hull ellipsoid the game tests
// (1.35 x extents) about meets the hull, the shield (1.23 x extents) clears it.
void FitExtents(ModelSource& m);

// Every model, in the order the asset table lists them.
std::vector<ModelSource> AllModels();
