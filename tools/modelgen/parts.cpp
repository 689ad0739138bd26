// Building blocks of the model builders.
#include "parts.h"

#include <algorithm>
#include <cmath>

#include "models.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Mesh CylinderY(double radius, double y0, double y1, int segments, double cx, double cz, bool smooth) {
  Mesh m = Lathe({{0, y0}, {radius, y0}, {radius, y1}, {0, y1}}, segments, false, 180.0 / segments);
  if (smooth) SmoothNormals(m, 0.5);  // the wall turns round, the caps keep their edge
  Translate(m, {cx, 0, cz});
  return m;
}

Mesh CylinderZ(double radius, double z0, double z1, int segments, double cx, double cy, bool smooth) {
  return Loft(RegularPolygon(segments, 1, 180.0 / segments), {{z0, radius, radius, cx, cy}, {z1, radius, radius, cx, cy}},
              smooth);
}

Mesh ConeZ(double r0, double r1, double z0, double z1, int segments, double cx, double cy) {
  return Loft(RegularPolygon(segments, 1, 180.0 / segments), {{z0, r0, r0, cx, cy}, {z1, r1, r1, cx, cy}});
}

Mesh Plate(const std::vector<Point2>& outlineXZ, double y, double thickness) {
  return Prism(outlineXZ, y - thickness / 2, y + thickness / 2);
}

Mesh Fin(const std::vector<Point2>& outlineZY, double x, double thickness) {
  // Build in the xz plane as a plate, then stand it up: plate z -> fin y.
  std::vector<Point2> outline;
  for (const Point2& p : outlineZY) outline.push_back({p.x, p.y});
  Mesh m = Prism(outline, -thickness / 2, thickness / 2);  // (z, y) laid out as (x, z)
  // Map (x, y, z) = (fz, t, fy) to (t + x0, fy, fz).
  for (MeshVertex& v : m.v) {
    Vec3 p = v.p, n = v.n;
    v.p = {p.y + x, p.z, p.x};
    v.n = {n.y, n.z, n.x};
  }
  // (x, y, z) -> (y, z, x) is a cyclic swap of the axes, a rotation: the faces stay outward.
  return m;
}

ModelSource MakeModel(const std::string& name, const std::string& comment, Mesh mesh, const Material& material) {
  ModelSource m;
  m.name = name;
  m.comment = comment;
  m.mesh = std::move(mesh);
  m.material = material;
  Bounds b = MeshBounds(m.mesh);
  m.scale = {std::max(std::fabs(b.min.x), std::fabs(b.max.x)), std::max(std::fabs(b.min.y), std::fabs(b.max.y)),
             std::max(std::fabs(b.min.z), std::fabs(b.max.z))};
  FitExtents(m);
  return m;
}

void FitExtents(ModelSource& m) {
  Bounds b = MeshBounds(m.mesh);
  Vec3 half{std::max(std::fabs(b.min.x), std::fabs(b.max.x)), std::max(std::fabs(b.min.y), std::fabs(b.max.y)),
            std::max(std::fabs(b.min.z), std::fabs(b.max.z))};
  // Thin shapes still get a body to hit: no radius below a fifth of the largest.
  double largest = std::max({half.x, half.y, half.z});
  half = {std::max(half.x, largest * 0.2), std::max(half.y, largest * 0.2), std::max(half.z, largest * 0.2)};
  m.hull = half * 0.78;     // x 1.35 in the game: just past the hull
  m.shield = half * 1.12;   // the bubble (drawn at these radii) clears the hull; x 1.23 for hits
}

std::vector<SectionBox> QuarterSections(const Bounds& b) {
  Vec3 c = (b.min + b.max) * 0.5, h = (b.max - b.min) * 0.5;
  std::vector<SectionBox> s;
  for (int zi = 0; zi < 2; ++zi)
    for (int xi = 0; xi < 2; ++xi)
      s.push_back({{c.x + (xi ? h.x / 2 : -h.x / 2), c.y, c.z + (zi ? h.z / 2 : -h.z / 2)},
                   {h.x / 2, h.y, h.z / 2}});
  return s;
}

Vec3 DirectionAngles(Vec3 d) {
  d = Normalize(d);
  double pitch = std::asin(std::clamp(d.y, -1.0, 1.0)) * 180 / kPi;
  double yaw = std::atan2(d.x, -d.z) * 180 / kPi;
  if (yaw < 0) yaw += 360;
  return {std::nearbyint(pitch), std::nearbyint(yaw), 0};
}

std::vector<DamageEmitter> SpreadDamage(const Mesh& mesh, int count, double size, uint64_t seed) {
  std::vector<DamageEmitter> out;
  Rng rng(seed);
  const int triangles = mesh.Triangles();
  if (triangles == 0) return out;
  // Prefer large, upward or sideways facing triangles: they are seen and they are hull.
  std::vector<double> weight(triangles);
  double total = 0;
  for (int t = 0; t < triangles; ++t) {
    const Vec3 a = mesh.v[3 * t].p, b = mesh.v[3 * t + 1].p, c = mesh.v[3 * t + 2].p;
    Vec3 n = Cross(b - a, c - a);
    double area = Length(n) / 2;
    weight[t] = area * (Normalize(n).y > -0.3 ? 1.0 : 0.2);
    total += weight[t];
  }
  for (int k = 0; k < count; ++k) {
    double pick = rng.Next() * total;
    int t = 0;
    while (t + 1 < triangles && pick > weight[t]) pick -= weight[t++];
    const Vec3 a = mesh.v[3 * t].p, b = mesh.v[3 * t + 1].p, c = mesh.v[3 * t + 2].p;
    double r1 = rng.Next(), r2 = rng.Next();
    if (r1 + r2 > 1) r1 = 1 - r1, r2 = 1 - r2;
    Vec3 p = a + (b - a) * r1 + (c - a) * r2;
    DamageEmitter d;
    d.p = p;
    d.angles = DirectionAngles(Cross(b - a, c - a));
    d.kind = k % 5 + 1;
    d.size = size;
    out.push_back(d);
  }
  return out;
}

bool SurfaceHeight(const Mesh& mesh, double x, double z, bool top, double& y) {
  bool found = false;
  for (size_t i = 0; i + 2 < mesh.v.size(); i += 3) {
    const Vec3 a = mesh.v[i].p, b = mesh.v[i + 1].p, c = mesh.v[i + 2].p;
    // Barycentric coordinates of (x, z) in the triangle's top view.
    double d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
    if (std::fabs(d) < 1e-12) continue;
    double l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
    double l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
    double l3 = 1 - l1 - l2;
    if (l1 < -1e-9 || l2 < -1e-9 || l3 < -1e-9) continue;
    double h = l1 * a.y + l2 * b.y + l3 * c.y;
    if (!found || (top ? h > y : h < y)) y = h;
    found = true;
  }
  return found;
}
