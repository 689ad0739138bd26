// Backdrop and effect models: the planet spheres (about radius 50), the asteroid, the debris and
// comet chunks, the shield spheres (radius 36, the size the bubble drawing divides by) and the
// manipulator's handles.
#include <cmath>

#include "models.h"
#include "parts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Smooth pseudo-random bumps on the unit sphere, from a few fixed random waves.
double Bumps(Vec3 d, uint64_t seed, int waves, double amplitude) {
  Rng rng(seed);
  double sum = 0;
  for (int k = 0; k < waves; ++k) {
    Vec3 axis = Normalize({rng.Range(-1, 1), rng.Range(-1, 1), rng.Range(-1, 1)});
    double frequency = rng.Range(1.5, 4.5), phase = rng.Range(0, 2 * kPi);
    sum += std::sin(Dot(d, axis) * frequency + phase) / (1 + k * 0.35);
  }
  return amplitude * sum / waves * 2;
}

Mesh Lump(double radius, int segments, int rings, uint64_t seed, double roughness, Vec3 stretch) {
  Mesh m = Sphere(radius, segments, rings);
  Deform(m, [&](Vec3 p) {
    Vec3 d = Normalize(p);
    double r = radius * (1 + Bumps(d, seed, 7, roughness));
    return Mul(d * r, stretch);
  });
  return m;
}

ModelSource Planet(const std::string& name, int segments, int rings, const Material& material) {
  Mesh m = Sphere(50, segments, rings);
  return MakeModel(name, name + " - planet sphere, radius 50", m, material);
}

Mesh Wreckage(uint64_t seed) {
  // A torn scrap of hull: a bent plate with a girder and some ribs.
  Rng rng(seed);
  Mesh m = Loft({{1, -0.12}, {1, 0.12}, {-1, 0.12}, {-1, -0.12}},
                {{-0.9, 0.6, 0.5}, {-0.3, 0.8, 0.6, 0, 0.15}, {0.4, 0.7, 0.6, 0.1, 0.05}, {0.9, 0.35, 0.4, 0.2, -0.2}});
  Append(m, Box({0.3, 0.2, 0}, {0.08, 0.12, 0.85}));
  for (double z : {-0.5, 0.0, 0.5}) Append(m, Box({-0.2, 0.18, z}, {0.55, 0.05, 0.04}));
  Deform(m, [&](Vec3 p) {
    return Vec3{p.x + 0.12 * std::sin(p.z * 3.1 + seed), p.y + 0.15 * std::sin(p.x * 2.3) * std::cos(p.z * 1.7), p.z};
  });
  (void)rng;
  return m;
}

Mesh Girder() {
  Mesh m;
  for (int k = 0; k < 4; ++k) {
    double a = k * kPi / 2;
    Append(m, Box({0.18 * std::cos(a), 0.18 * std::sin(a), 0}, {0.05, 0.05, 0.95}));
  }
  for (double z : {-0.7, -0.2, 0.3, 0.8}) {
    Append(m, Box({0, 0.18, z}, {0.2, 0.03, 0.03}));
    Append(m, Box({0.18, 0, z}, {0.03, 0.2, 0.03}));
  }
  Mesh plate = Box({0.35, 0, -0.2}, {0.12, 0.4, 0.45});
  RotateZ(plate, 25);
  Append(m, plate);
  Deform(m, [](Vec3 p) { return Vec3{p.x + 0.1 * p.z * p.z, p.y, p.z}; });  // bent
  return m;
}

Material Plain(Vec3 colour, double specular = 0.2, double power = 10) { return MakeMaterial(colour, specular, power); }

}  // namespace

std::vector<ModelSource> BackdropModels() {
  std::vector<ModelSource> out;
  // Planets: three surfaces share the nine planet types (rock, ocean and ice, gas).
  out.push_back(Planet("PlanetRockLo", 16, 10, Plain({1, 1, 1}, 0.05, 4)));
  out.push_back(Planet("PlanetRockHi", 28, 16, Plain({1, 1, 1}, 0.05, 4)));
  out.push_back(Planet("PlanetOceanLo", 16, 10, Plain({1, 1, 1}, 0.6, 30)));
  out.push_back(Planet("PlanetOceanHi", 28, 16, Plain({1, 1, 1}, 0.6, 30)));
  out.push_back(Planet("PlanetGasLo", 16, 10, Plain({1, 1, 1}, 0.0, 1)));
  out.push_back(Planet("PlanetGasHi", 28, 16, Plain({1, 1, 1}, 0.0, 1)));

  Mesh rock = Lump(1.0, 14, 9, 11, 0.22, {1, 0.85, 1.1});
  MapBox(rock, 0.8);
  out.push_back(MakeModel("Asteroid", "Asteroid - the rock of every asteroid belt", rock, Plain({0.8, 0.76, 0.7}, 0.05, 4)));

  // Debris types 0 and 1 are comet chunks (and the comet nuclei), 2 and 3 ship wreckage.
  Mesh ice = Lump(1.0, 12, 8, 21, 0.18, {1, 0.9, 1});
  MapBox(ice, 0.7, 0, 0);
  out.push_back(MakeModel("Debris1", "Debris1 - icy comet chunk", ice, Plain({0.85, 0.9, 0.95}, 0.2, 8)));
  Mesh crystal = Lump(1.0, 7, 5, 31, 0.3, {0.9, 1.1, 1});
  MapBox(crystal, 0.7, 0.5, 0);
  out.push_back(MakeModel("Debris2", "Debris2 - crystalline comet chunk", crystal, Plain({0.8, 0.95, 1.0}, 0.9, 40)));
  Mesh plate = Wreckage(41);
  MapBox(plate, 0.7, 0, 0.5);
  out.push_back(MakeModel("Debris3", "Debris3 - hull wreckage", plate, Plain({0.7, 0.68, 0.66}, 0.4, 20)));
  Mesh girder = Girder();
  MapBox(girder, 0.7, 0.5, 0.5);
  out.push_back(MakeModel("Debris4", "Debris4 - girder wreckage", girder, Plain({0.7, 0.66, 0.62}, 0.4, 20)));

  // Shield looks: four plain and four detailed spheres of radius 36; each look scrolls the
  // shimmer texture differently.
  for (int look = 1; look <= 4; ++look)
    for (int detailed = 0; detailed <= 1; ++detailed) {
      Mesh sphere = detailed ? Sphere(36, 24, 14) : Sphere(36, 14, 8);
      for (MeshVertex& v : sphere.v) {
        v.u = v.u * 2 + 0.25 * look;
        v.v = v.v * 2 + 0.17 * look;
      }
      std::string name = std::string(detailed ? "ShieldHi" : "ShieldLo") + std::to_string(look);
      Material material = MakeMaterial({0.4, 0.6, 0.8}, 0, 1);
      material.ambient[1] = material.ambient[2] = material.ambient[3] = 0;
      out.push_back(MakeModel(name, name + " - shield bubble, radius 36", sphere, material));
    }

  // The manipulator's handles, each standing on the y axis: move (an arrow head), scale (a cube,
  // also the centre handle) and rotate (a ring).
  Mesh arrow = Lathe({{0, -0.05}, {0.1, -0.05}, {0, 0.18}}, 12);
  Append(arrow, CylinderY(0.03, -0.2, -0.05, 8));
  out.push_back(MakeModel("HandleMove", "HandleMove - move handle", arrow, Plain({1, 1, 1}, 0.5, 20)));
  out.push_back(MakeModel("HandleScale", "HandleScale - scale handle", Box({0, 0, 0}, {0.09, 0.09, 0.09}),
                          Plain({1, 1, 1}, 0.5, 20)));
  out.push_back(MakeModel("HandleRotate", "HandleRotate - rotate handle", Torus(0.13, 0.03, 16, 6),
                          Plain({1, 1, 1}, 0.5, 20)));
  return out;
}
