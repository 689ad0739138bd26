// Small building blocks shared by the station, ship and backdrop builders.
#pragma once

#include <string>

#include "a3d.h"

// A vertical cylinder (y0 .. y1) of `segments` sides around (cx, cz).
Mesh CylinderY(double radius, double y0, double y1, int segments, double cx = 0, double cz = 0, bool smooth = false);
// A cylinder along z (z0 .. z1, z0 < z1) around (cx, cy): barrels, tubes, engines.
Mesh CylinderZ(double radius, double z0, double z1, int segments, double cx = 0, double cy = 0, bool smooth = false);
// A cone along z from radius r0 at z0 to r1 at z1.
Mesh ConeZ(double r0, double r1, double z0, double z1, int segments, double cx = 0, double cy = 0);
// A flat plate in the xz plane (a wing or fin) given by its outline, `thickness` thick at height y.
Mesh Plate(const std::vector<Point2>& outlineXZ, double y, double thickness);
// A vertical fin in the yz plane at x, outline given as (z, y) points.
Mesh Fin(const std::vector<Point2>& outlineZY, double x, double thickness);

// A model of one mesh with its material, the extents fitted to the mesh and the scale set to
// the mesh's half sizes.
ModelSource MakeModel(const std::string& name, const std::string& comment, Mesh mesh, const Material& material);

// Four section boxes that split the bounds into front/back and left/right quarters.
std::vector<SectionBox> QuarterSections(const Bounds& b);

// Damage emitters spread over the mesh: `count` points taken from the mesh's own triangles
// (deterministic by seed), each facing along its triangle's normal, kinds cycling 1 .. 5.
std::vector<DamageEmitter> SpreadDamage(const Mesh& mesh, int count, double size, uint64_t seed);
// The height of the topmost (or, with top false, the lowest) surface of the mesh on the vertical
// line through (x, z); false when the line misses the mesh.
bool SurfaceHeight(const Mesh& mesh, double x, double z, bool top, double& y);
// The (pitch, yaw) in degrees of a direction, as the game's angle convention reads them.
Vec3 DirectionAngles(Vec3 direction);
