// Meshes of the model generator: triangle lists with flat or smooth normals and texture
// coordinates, built from a few solids (lofts, lathes, boxes, spheres, extrusions) and placed
// with transforms.
//
// Conventions: D3D's left-handed frame (x right, y up, z away from the viewer). A triangle
// (a, b, c) faces outward when cross(b - a, c - a) points outward: seen from outside its corners
// run clockwise, which is the front face under the game's counter-clockwise culling. Ships and
// barrels point their nose along -z (yaw 0), so engines sit at +z.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
double Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
double Length(Vec3 a);
Vec3 Normalize(Vec3 a);

struct MeshVertex {
  Vec3 p, n;
  double u = 0, v = 0;
};

// A triangle list: vertices 3k, 3k + 1, 3k + 2 form triangle k.
struct Mesh {
  std::vector<MeshVertex> v;
  int Triangles() const { return static_cast<int>(v.size() / 3); }
};

// A point of a cross-section or lathe profile.
struct Point2 {
  double x = 0, y = 0;
};

// Deterministic numbers for shapes that need irregularity: one seed, one sequence.
struct Rng {
  uint64_t state;
  explicit Rng(uint64_t seed) : state(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  double Next();                       // [0, 1)
  double Range(double lo, double hi);  // [lo, hi)
};

void Append(Mesh& to, const Mesh& from);
void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c);  // flat normal, texture coordinates 0
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d);  // a b c d around the face, clockwise from outside

// Solids. Every solid comes out with flat normals unless `smooth` says otherwise.
// Loft: the closed profile (counter-clockwise seen from the nose at -z: x right, y up) is placed
// at each station: scaled by (sx, sy), moved by (cx, cy), at depth z; stations run from nose to
// tail (increasing z). The ends are capped.
struct LoftStation {
  double z, sx, sy, cx = 0, cy = 0;
};
Mesh Loft(const std::vector<Point2>& profile, const std::vector<LoftStation>& stations, bool smooth = false,
          bool capStart = true, bool capEnd = true);
// Lathe about the y axis: profile points (radius, height) from bottom to top, `segments` around.
// A closed profile (ending where it starts, traversed counter-clockwise in the radius-height
// plane) makes a ring; pass caps = false for it.
Mesh Lathe(const std::vector<Point2>& profile, int segments, bool smooth = false, double phaseDeg = 0,
           bool caps = true);
// Sweep: the profile (as for Loft) carried along a path; each path point has its own half sizes.
// The profile's y axis stays as close to `up` as the path allows.
struct SweepPoint {
  Vec3 p;
  double sx, sy;
};
Mesh Sweep(const std::vector<Point2>& profile, const std::vector<SweepPoint>& path, Vec3 up, bool smooth = true);
Mesh Box(Vec3 centre, Vec3 half);
Mesh Sphere(double radius, int segments, int rings);  // smooth, spherical texture coordinates
// A prism: the convex polygon (x, z) from y0 to y1.
Mesh Prism(const std::vector<Point2>& polygonXZ, double y0, double y1);
// A ring about the y axis.
Mesh Torus(double major, double minor, int segments, int sides);

// Profiles.
std::vector<Point2> RegularPolygon(int sides, double radius, double phaseDeg = 0);
std::vector<Point2> SuperEllipse(int points, double exponent);  // unit half-sizes, rounded box

// Transforms (applied in place; normals follow).
void Translate(Mesh& m, Vec3 by);
void ScaleMesh(Mesh& m, Vec3 by);
void RotateX(Mesh& m, double deg);
void RotateY(Mesh& m, double deg);
void RotateZ(Mesh& m, double deg);
void MirrorX(Mesh& m);  // reflects through x = 0 and keeps the faces outward
// Reshapes every vertex; normals are recomputed flat afterwards.
void Deform(Mesh& m, const std::function<Vec3(Vec3)>& f);
void FlatNormals(Mesh& m);
// Shares normals between coincident points whose faces meet at less than acos(minDot).
void SmoothNormals(Mesh& m, double minDot);

// Texture coordinates by box projection: each triangle is projected along the axis of its
// dominant normal; one texture tile spans `unitsPerTile`, (u0, v0) is the offset.
void MapBox(Mesh& m, double unitsPerTile, double u0 = 0, double v0 = 0);

struct Bounds {
  Vec3 min, max;
};
Bounds MeshBounds(const Mesh& m);
