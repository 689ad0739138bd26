// The design model: a fresh design's defaults by class and by race and class, the hull's model
// slot, and the rise positions with which the sliders show a per-level rise.
#include <cmath>

#include "core/settings.h"
#include "engine/models.h"
#include "shipyard/shipyard.h"

namespace {
struct ClassDefaults {
  Integer Wave, AIMode;
  Single Value, ValueLvl, Speed, RotSpeed;
};

// By class 1 Fighter .. 6 Command Ship.
constexpr ClassDefaults kClassDefaults[6] = {
    {1, 2, 100, 20, 0.005f, 0.35f},    {5, 3, 200, 36, 0.003f, 0.2f},     {10, 4, 500, 75, 0.001f, 0.1f},
    {20, 5, 1000, 120, 0.0008f, 0.05f}, {30, 4, 2500, 225, 0.0005f, 0.02f}, {40, 5, 5000, 300, 0.0005f, 0.02f},
};

// A rise is given as numerator and denominator so that a fraction is the quotient stored as a
// Single, as the designer wrote it.
struct Rise {
  double Numerator, Denominator;
  Single Value() const { return static_cast<Single>(Numerator / Denominator); }
};

struct RaceClassDefaults {
  Integer Hull;
  Rise HullLvl;
  Integer Armour;
  Rise ArmrLvl;
  Integer Shield;
  Rise ShldLvl;
  Integer ShldStr;
  Rise ShldStrLvl;
};

// By race 1 .. 3 and class 1 .. 6. The Velari hulls are the Terran ones x 1.5, their shields x 0.5;
// the Arcalian shields x 1.5 and hulls x 0.5 .. 0.75 by class, each rounded half to even.
constexpr RaceClassDefaults kRaceClassDefaults[3][6] = {
    {
        {5, {1, 1}, 0, {1, 10}, 5, {1, 2}, 0, {1, 10}},
        {25, {2, 1}, 2, {1, 7}, 10, {1, 1}, 2, {1, 7}},
        {65, {3, 1}, 3, {1, 5}, 35, {2, 1}, 3, {1, 5}},
        {100, {5, 1}, 5, {1, 3}, 50, {3, 1}, 5, {1, 3}},
        {150, {6, 1}, 6, {1, 2}, 100, {5, 1}, 6, {1, 2}},
        {250, {8, 1}, 8, {1, 1}, 150, {6, 1}, 8, {1, 1}},
    },
    {
        {8, {2, 1}, 0, {1, 7}, 2, {1, 3}, 0, {1, 15}},
        {38, {3, 1}, 3, {1, 5}, 5, {1, 2}, 0, {1, 10}},
        {98, {5, 1}, 5, {1, 3}, 18, {1, 1}, 0, {1, 7}},
        {150, {6, 1}, 8, {1, 2}, 25, {2, 1}, 2, {1, 5}},
        {225, {8, 1}, 10, {1, 1}, 50, {3, 1}, 3, {1, 3}},
        {375, {10, 1}, 15, {2, 1}, 75, {5, 1}, 5, {1, 2}},
    },
    {
        {2, {1, 1}, 0, {1, 15}, 8, {1, 1}, 1, {1, 7}},
        {14, {2, 1}, 1, {1, 10}, 15, {2, 1}, 3, {1, 5}},
        {39, {3, 1}, 2, {1, 7}, 52, {3, 1}, 5, {1, 3}},
        {65, {4, 1}, 3, {1, 5}, 75, {5, 1}, 8, {1, 2}},
        {105, {5, 1}, 5, {1, 3}, 150, {6, 1}, 10, {1, 1}},
        {188, {6, 1}, 6, {1, 2}, 225, {8, 1}, 15, {2, 1}},
    },
};

constexpr Single kNoRisePosition = -14;
}  // namespace

Integer ShipGroupStart(Integer race) {
  switch (race) {
    case 1: return GeomTerranFighter;
    case 2: return GeomVelariFighter;
    case 3: return GeomArcalianFighter;
    default: return 0;
  }
}

Integer MountGroupStart(Integer race) {
  switch (race) {
    case 1: return GeomTerranGunx1;
    case 2: return GeomVelariGunx1;
    case 3: return GeomArcalianGunx1;
    default: return 0;
  }
}

void NewDesign(const std::string& Name, Integer Race, Integer Class) {
  EnemyDesign& d = CurrentDesign;
  d.Turrets.Clear();
  d.Hangar.Clear();
  d.Name = Name;
  d.Race = Race;
  d.Class = Class;
  if (Race >= 1 && Race <= 3) d.Model = ClampToInteger(Long{ShipGroupStart(Race)} + Class - 1);
  if (Class < 1 || Class > 6) return;
  const ClassDefaults& c = kClassDefaults[Class - 1];
  d.Wave = c.Wave;
  d.AIMode = c.AIMode;
  d.Value = c.Value;
  d.ValueLvl = c.ValueLvl;
  d.Speed = c.Speed;
  d.RotSpeed = c.RotSpeed;
  if (Race < 1 || Race > 3) return;
  const RaceClassDefaults& r = kRaceClassDefaults[Race - 1][Class - 1];
  d.Hull = r.Hull;
  d.HullLvl = r.HullLvl.Value();
  d.Armour = r.Armour;
  d.ArmrLvl = r.ArmrLvl.Value();
  d.Shield = r.Shield;
  d.ShldLvl = r.ShldLvl.Value();
  d.ShldStr = r.ShldStr;
  d.ShldStrLvl = r.ShldStrLvl.Value();
}

Integer DesignModelSlot() {
  if (!Geometry.Valid(CurrentDesign.Model)) return 0;
  Integer slot = Geometry[CurrentDesign.Model].Model1;
  return Models.Valid(slot) ? slot : Integer{0};
}

Single DesignModelScale() {
  Integer slot = DesignModelSlot();
  return slot <= Models.Upper() ? Models[slot].ScaleZ : Single{0};
}

Single RiseToRisePosition(Single rise) {
  if (rise >= 1) return rise;
  if (rise == 0) return kNoRisePosition;
  // A rise written as 1 / n is held as a Single a little off the fraction, so 1 / rise may come
  // out just below n: a quotient within a hair of a whole number counts as that number.
  double quotient = 1.0 / static_cast<double>(rise);
  double nearest = std::nearbyint(quotient);
  double whole = std::fabs(quotient - nearest) < 1e-4 * std::fabs(nearest) ? nearest : std::trunc(quotient);
  if (!std::isfinite(whole)) return kNoRisePosition;
  whole = std::fmax(-1e6, std::fmin(whole, 1e6));  // far outside the slider either way
  return static_cast<Single>(2.0 - whole);
}

Single RisePositionToRise(Single position) {
  if (position > 0) return position;
  if (position == kNoRisePosition) return 0;
  return static_cast<Single>(1.0 / (std::fabs(static_cast<double>(position)) + 2.0));
}
