// The sixteen ship turrets of each race: a base (the row's first model) and a barrel (its
// second model, whose light points are the muzzles).
//
// Items 1 - 5 are fixed mounts whose barrels sit on the mount itself; items 6 - 11 carry their
// barrel 0.5 model units up, items 12 and 15 at 0.8, items 13, 14 and 16 at 0.9 (the heights the
// ship drawing uses by row). Barrels point along -z from their pivot. Model units are scaled by
// the mount's Scale (about 0.1), so a base of radius 0.6 is 0.06 world units across.
//
// Race styles: Terran square-section guns on boxy bases; Velari round guns on smooth domes;
// Arcalian hexagonal guns on hexagonal blocks with prongs.
#include <cmath>

#include "models.h"
#include "parts.h"

namespace {

struct Style {
  int gunSides;
  double gunPhase;
  int baseSides;
  bool smooth;
};
const Style kStyles[3] = {{4, 45, 4, false}, {8, 0, 10, true}, {6, 30, 6, false}};

const char* kRaceNames[3] = {"Terran", "Velari", "Arcalian"};
const char* kItemNames[16] = {"Single Cannon", "Dual Cannon",    "Autocannon",     "Missile Pod",
                              "Torpedo Pod",   "Single Turret",  "Dual Turret",    "Triple Turret",
                              "Autoturret",    "Heavy Turret",   "Advanced Turret", "Beam Turret",
                              "Missile Turret", "Heavy Launcher", "Torpedo Turret", "Rocket Sled"};

// The barrel height of item k (1 .. 16), as the ship drawing places the barrel.
double BarrelHeight(int item) {
  int n = item - 1;
  if (n <= 4) return 0;
  if (n <= 10) return 0.5;
  if (n == 11 || n == 14) return 0.8;
  return 0.9;
}

Mesh Gun(const Style& s, double radius, double length, double x, double y) {
  Mesh m = Loft(RegularPolygon(s.gunSides, 1, s.gunPhase), {{-length, radius, radius, x, y}, {0.2, radius, radius, x, y}},
                s.smooth);
  Append(m, Loft(RegularPolygon(s.gunSides, 1, s.gunPhase),
                 {{-length - 0.06, radius * 1.4, radius * 1.4, x, y}, {-length + 0.1, radius * 1.4, radius * 1.4, x, y}}));
  return m;
}

Mesh Housing(const Style& /*s*/, int race, double halfWidth, double halfHeight, double halfDepth) {
  if (race == 2)
    return Loft(SuperEllipse(10, 2.5), {{-halfDepth, halfWidth * 0.6, halfHeight * 0.6}, {-halfDepth * 0.6, halfWidth, halfHeight},
                                        {halfDepth, halfWidth, halfHeight}, {halfDepth * 1.2, halfWidth * 0.6, halfHeight * 0.6}},
                true);
  if (race == 3)
    return Loft(RegularPolygon(6, 1, 30), {{-halfDepth, halfWidth, halfHeight}, {halfDepth, halfWidth, halfHeight}});
  return Box({0, 0, 0}, {halfWidth, halfHeight, halfDepth});
}

// Guns at the given side offsets, a breech housing behind them, muzzles as light points.
Mesh GunSet(const Style& s, int race, const std::vector<Point2>& at, double radius, double length,
            std::vector<LightPoint>& lights) {
  Mesh m;
  double w = 0, h = 0;
  for (const Point2& p : at) {
    Append(m, Gun(s, radius, length, p.x, p.y));
    lights.push_back({{p.x, p.y, -length - 0.08}, 1});
    w = std::max(w, std::fabs(p.x));
    h = std::max(h, std::fabs(p.y));
  }
  Mesh breech = Housing(s, race, w + radius * 2.5, h + radius * 2.2, 0.28);
  Translate(breech, {0, 0, 0.12});
  Append(m, breech);
  return m;
}

// A block of launch tubes (columns x rows), muzzles as light points.
Mesh TubeBlock(const Style& s, int race, int columns, int rows, double tube, double depth,
               std::vector<LightPoint>& lights) {
  Mesh m;
  const double step = tube * 2.6;
  Mesh block = Housing(s, race, columns * step / 2 + tube * 0.3, rows * step / 2 + tube * 0.3, depth / 2);
  Translate(block, {0, 0, -depth / 2 + 0.1});
  Append(m, block);
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      double x = (c - (columns - 1) / 2.0) * step, y = (r - (rows - 1) / 2.0) * step;
      Append(m, Loft(RegularPolygon(s.gunSides + 4, 1, 0), {{-depth - 0.04, tube, tube, x, y}, {-depth + 0.2, tube, tube, x, y}}));
      lights.push_back({{x, y, -depth - 0.06}, 1});
    }
  return m;
}

Mesh Base(const Style& s, int race, int item) {
  const double top = BarrelHeight(item);
  if (top == 0) {
    // A fixed mount: a low bracket the barrel sits on.
    Mesh m = Lathe({{0, -0.05}, {0.42, -0.05}, {0.36, 0.04}, {0, 0.06}}, s.baseSides, s.smooth, 180.0 / s.baseSides);
    if (race == 3) {
      Mesh prong = Loft(RegularPolygon(4, 1, 45), {{-0.75, 0.01, 0.01, 0.3, 0}, {-0.2, 0.06, 0.06, 0.3, 0}});
      Append(m, prong);
      MirrorX(prong);
      Append(m, prong);
    }
    return m;
  }
  double radius = item == 10 || item == 14 ? 0.7 : 0.58;
  Mesh m = Lathe({{0, 0}, {radius, 0}, {radius * 0.95, top * 0.35}, {radius * 0.7, top * 0.75}, {radius * 0.55, top - 0.04}, {0, top - 0.04}},
                 s.baseSides, s.smooth, 180.0 / s.baseSides);
  if (race == 1) Append(m, Box({0, top * 0.4, 0.35}, {radius * 0.4, top * 0.3, 0.15}));  // an ammunition box
  if (race == 3)
    for (int k = 0; k < 3; ++k) {
      Mesh spike = Lathe({{0, 0}, {0.08, 0}, {0, top * 0.8}}, 6);
      Translate(spike, {radius * 0.8, 0, 0});
      RotateY(spike, 120.0 * k);
      Append(m, spike);
    }
  return m;
}

Mesh Barrel(const Style& s, int race, int item, std::vector<LightPoint>& lights) {
  switch (item) {
    case 1: return GunSet(s, race, {{0, 0}}, 0.08, 0.9, lights);
    case 2: return GunSet(s, race, {{-0.14, 0}, {0.14, 0}}, 0.07, 0.85, lights);
    case 3: return GunSet(s, race, {{-0.12, -0.07}, {0.12, -0.07}, {0, 0.12}}, 0.05, 0.8, lights);
    case 4: return TubeBlock(s, race, 2, 2, 0.08, 0.6, lights);
    case 5: return TubeBlock(s, race, 2, 1, 0.13, 0.8, lights);
    case 6: return GunSet(s, race, {{0, 0}}, 0.09, 1.0, lights);
    case 7: return GunSet(s, race, {{-0.15, 0}, {0.15, 0}}, 0.08, 1.0, lights);
    case 8: return GunSet(s, race, {{-0.2, 0}, {0, 0}, {0.2, 0}}, 0.07, 1.0, lights);
    case 9: return GunSet(s, race, {{-0.1, -0.1}, {0.1, -0.1}, {-0.1, 0.1}, {0.1, 0.1}}, 0.045, 0.85, lights);
    case 10: return GunSet(s, race, {{-0.2, 0}, {0.2, 0}}, 0.12, 1.3, lights);
    case 11: {
      Mesh m = GunSet(s, race, {{-0.18, -0.04}, {0.18, -0.04}, {0, 0.14}}, 0.08, 1.15, lights);
      Append(m, Box({0.32, 0.18, 0.1}, {0.05, 0.1, 0.12}));  // a sensor
      return m;
    }
    case 12: {  // beam emitter: one lens
      Mesh m = Housing(s, race, 0.2, 0.2, 0.45);
      Translate(m, {0, 0, -0.15});
      Append(m, Loft(RegularPolygon(12, 1, 0), {{-1.05, 0.1, 0.1}, {-0.85, 0.24, 0.24}, {-0.5, 0.16, 0.16}}));
      lights.push_back({{0, 0, -1.08}, 1});
      return m;
    }
    case 13: return TubeBlock(s, race, 2, 2, 0.09, 0.75, lights);
    case 14: return TubeBlock(s, race, 3, 2, 0.09, 0.85, lights);
    case 15: return TubeBlock(s, race, 2, 1, 0.15, 1.0, lights);
    default: {  // 16: rocket sled, a rail with a rack of small rockets
      Mesh m = TubeBlock(s, race, 4, 2, 0.055, 0.7, lights);
      Append(m, Box({0, -0.22, -0.3}, {0.05, 0.04, 0.6}));
      return m;
    }
  }
}

Material TurretMaterial(int race) {
  if (race == 1) return MakeMaterial({0.72, 0.74, 0.78}, 0.5, 24);
  if (race == 2) return MakeMaterial({0.8, 0.78, 0.88}, 0.8, 40);
  return MakeMaterial({0.8, 0.7, 0.58}, 0.3, 12);
}

}  // namespace

std::vector<ModelSource> TurretModels() {
  std::vector<ModelSource> out;
  for (int race = 1; race <= 3; ++race)
    for (int item = 1; item <= 16; ++item) {
      const Style& s = kStyles[race - 1];
      char number[8];
      std::snprintf(number, sizeof number, "%02d", item);
      std::string stem = std::string(kRaceNames[race - 1]) + "Gun" + number;
      std::string what = std::string(kRaceNames[race - 1]) + " " + kItemNames[item - 1];
      Mesh base = Base(s, race, item);
      MapBox(base, 0.5, 0.07 * item, 0.5);
      out.push_back(MakeModel(stem + "Base", stem + "Base - " + what + ", base", base, TurretMaterial(race)));
      std::vector<LightPoint> lights;
      Mesh barrel = Barrel(s, race, item, lights);
      MapBox(barrel, 0.5, 0.07 * item, 0.25);
      ModelSource b = MakeModel(stem + "Barrel", stem + "Barrel - " + what + ", barrel; muzzles", barrel,
                                TurretMaterial(race));
      b.lights = lights;
      out.push_back(b);
    }
  return out;
}
