// One model as the generator builds it, and its writer in the ".a3d" text-source form that the
// game's model compiler (and developer mode) reads: key lines "KEY: value" and comma-separated
// data blocks, CR LF line ends, numbers in the C locale.
#pragma once

#include <string>
#include <vector>

#include "mesh.h"

struct Material {
  double ambient[4] = {1, 0.4, 0.4, 0.4};   // alpha, red, green, blue
  double diffuse[4] = {1, 0.8, 0.8, 0.8};
  double emissive[4] = {0, 0, 0, 0};
  double specular[4] = {1, 0.4, 0.4, 0.4};
  double power = 20;
};
Material MakeMaterial(Vec3 diffuse, double specular, double power, Vec3 emissive = {});

struct LightPoint {  // a muzzle: weapons fire from here
  Vec3 p;
  int kind = 1;
};
struct EnginePoint {
  Vec3 p;
  double size = 1;
};
struct DamageEmitter {
  Vec3 p;
  Vec3 angles;  // x pitch, y yaw in degrees; the direction fire and smoke leave the hull
  int kind = 1;  // 1 .. 5
  double size = 1;
};
struct SectionBox {
  Vec3 centre, half;
};
struct HardpointRecord {  // the text source's attachment record: two reals and five integers
  double a = 0, b = 0;
  int i[5] = {0, 0, 0, 0, 0};
};

struct ModelSource {
  std::string name;     // file name without extension
  std::string comment;  // first line of the file
  Vec3 scale{1, 1, 1};  // ScaleX, ScaleY, ScaleZ: the size measures the game reads
  Vec3 shield, hull;    // extents (ellipsoid radii before the game's own factors)
  Material material;
  Mesh mesh;            // the one part the game draws
  std::vector<SectionBox> sections;  // exactly four, or none
  std::vector<EnginePoint> engines;
  std::vector<LightPoint> lights;
  std::vector<DamageEmitter> damage;
  std::vector<HardpointRecord> hardpoints;
};

// Writes `model` as `folder`/name.a3d; false on a write failure.
bool WriteA3d(const std::string& folder, const ModelSource& model);
// The text of the source (also what WriteA3d writes).
std::string FormatA3d(const ModelSource& model);
