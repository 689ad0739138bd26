// The mesh builders of the model generator (see mesh.h for the conventions).
#include "mesh.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180.0; }

Vec3 FaceNormal(Vec3 a, Vec3 b, Vec3 c) { return Normalize(Cross(b - a, c - a)); }

void PushFlat(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = FaceNormal(a, b, c);
  m.v.push_back({a, n});
  m.v.push_back({b, n});
  m.v.push_back({c, n});
}

void PushSmooth(Mesh& m, Vec3 a, Vec3 na, Vec3 b, Vec3 nb, Vec3 c, Vec3 nc) {
  m.v.push_back({a, na});
  m.v.push_back({b, nb});
  m.v.push_back({c, nc});
}

// Rotates the point and normal of every vertex by the 3 x 3 matrix rows r0, r1, r2.
void RotateRows(Mesh& m, Vec3 r0, Vec3 r1, Vec3 r2) {
  auto apply = [&](Vec3 p) { return Vec3{Dot(p, r0), Dot(p, r1), Dot(p, r2)}; };
  for (MeshVertex& v : m.v) {
    v.p = apply(v.p);
    v.n = apply(v.n);
  }
}

}  // namespace

double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalize(Vec3 a) {
  double l = Length(a);
  return l > 1e-12 ? a * (1.0 / l) : Vec3{0, 1, 0};
}

double Rng::Next() {
  state = state * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<double>(state >> 11) * (1.0 / 9007199254740992.0);
}
double Rng::Range(double lo, double hi) { return lo + Next() * (hi - lo); }

void Append(Mesh& to, const Mesh& from) { to.v.insert(to.v.end(), from.v.begin(), from.v.end()); }
void AddTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c) { PushFlat(m, a, b, c); }
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  PushFlat(m, a, b, c);
  PushFlat(m, a, c, d);
}

Mesh Loft(const std::vector<Point2>& profile, const std::vector<LoftStation>& stations, bool smooth, bool capStart,
          bool capEnd) {
  Mesh m;
  const size_t n = profile.size(), s = stations.size();
  std::vector<std::vector<Vec3>> ring(s, std::vector<Vec3>(n));
  for (size_t i = 0; i < s; ++i)
    for (size_t k = 0; k < n; ++k)
      ring[i][k] = {stations[i].cx + profile[k].x * stations[i].sx, stations[i].cy + profile[k].y * stations[i].sy,
                    stations[i].z};
  // Smooth normals: the average of the four faces around each grid point.
  std::vector<std::vector<Vec3>> normal(s, std::vector<Vec3>(n));
  if (smooth) {
    for (size_t i = 0; i < s; ++i)
      for (size_t k = 0; k < n; ++k) {
        Vec3 sum;
        for (int di = -1; di <= 0; ++di) {
          long i0 = static_cast<long>(i) + di;
          if (i0 < 0 || i0 + 1 >= static_cast<long>(s)) continue;
          for (int dk = -1; dk <= 0; ++dk) {
            size_t k0 = (k + n + dk) % n, k1 = (k0 + 1) % n;
            sum = sum + Cross(ring[i0][k1] - ring[i0][k0], ring[i0 + 1][k0] - ring[i0][k0]);
          }
        }
        normal[i][k] = Normalize(sum);
      }
  }
  for (size_t i = 0; i + 1 < s; ++i)
    for (size_t k = 0; k < n; ++k) {
      size_t k1 = (k + 1) % n;
      Vec3 a = ring[i][k], b = ring[i][k1], c = ring[i + 1][k1], d = ring[i + 1][k];
      // A counter-clockwise profile (seen from -z) with rising z makes (a, b, c) face outward.
      if (smooth) {
        if (Length(b - a) > 1e-9 && Length(c - a) > 1e-9)
          PushSmooth(m, a, normal[i][k], b, normal[i][k1], c, normal[i + 1][k1]);
        if (Length(c - a) > 1e-9 && Length(d - a) > 1e-9)
          PushSmooth(m, a, normal[i][k], c, normal[i + 1][k1], d, normal[i + 1][k]);
      } else {
        if (Length(Cross(b - a, c - a)) > 1e-12) PushFlat(m, a, b, c);
        if (Length(Cross(c - a, d - a)) > 1e-12) PushFlat(m, a, c, d);
      }
    }
  auto cap = [&](size_t i, bool front) {
    Vec3 centre;
    for (const Vec3& p : ring[i]) centre = centre + p;
    centre = centre * (1.0 / static_cast<double>(n));
    for (size_t k = 0; k < n; ++k) {
      size_t k1 = (k + 1) % n;
      if (Length(ring[i][k1] - ring[i][k]) < 1e-9) continue;
      if (front) PushFlat(m, centre, ring[i][k1], ring[i][k]);
      else PushFlat(m, centre, ring[i][k], ring[i][k1]);
    }
  };
  if (capStart && s > 0) cap(0, true);
  if (capEnd && s > 0) cap(s - 1, false);
  return m;
}

Mesh Lathe(const std::vector<Point2>& profile, int segments, bool smooth, double phaseDeg, bool caps) {
  // A lathe is a loft about y: build it along z (z = -height) with the profile's radius as the
  // ring size, then stand it up. The clockwise circle and the falling z make two flips: the faces
  // still point outward.
  std::vector<Point2> circle;
  for (int k = 0; k < segments; ++k) {
    double a = Rad(phaseDeg - 360.0 * k / segments);
    circle.push_back({std::cos(a), std::sin(a)});
  }
  std::vector<LoftStation> stations;
  for (const Point2& p : profile) stations.push_back({-p.y, std::max(p.x, 0.0), std::max(p.x, 0.0)});
  Mesh m = Loft(circle, stations, smooth, caps && profile.front().x > 1e-9, caps && profile.back().x > 1e-9);
  RotateX(m, 90);  // z = -height becomes y = height
  return m;
}

Mesh Sweep(const std::vector<Point2>& profile, const std::vector<SweepPoint>& path, Vec3 up, bool smooth) {
  // Build a straight loft along z, then bend each ring onto its path point: ring i is placed in
  // the frame (side, lift, tangent) of the path at point i.
  const size_t s = path.size(), n = profile.size();
  std::vector<LoftStation> stations;
  for (size_t i = 0; i < s; ++i) stations.push_back({static_cast<double>(i), path[i].sx, path[i].sy});
  Mesh straight = Loft(profile, stations, false, true, true);
  std::vector<Vec3> side(s), lift(s), tangent(s);
  for (size_t i = 0; i < s; ++i) {
    Vec3 t = path[std::min(i + 1, s - 1)].p - path[i > 0 ? i - 1 : 0].p;
    tangent[i] = Normalize(t);
    side[i] = Normalize(Cross(up, tangent[i]));
    lift[i] = Cross(tangent[i], side[i]);
  }
  auto bend = [&](Vec3 q) {
    // q.z is the station number, possibly between stations for cap centres (never, but clamp).
    size_t i = static_cast<size_t>(std::clamp(std::lrint(q.z), 0l, static_cast<long>(s) - 1));
    return path[i].p + side[i] * q.x + lift[i] * q.y;
  };
  Mesh m;
  for (const MeshVertex& v : straight.v) m.v.push_back({bend(v.p), {}});
  FlatNormals(m);
  if (smooth) SmoothNormals(m, 0.3);
  (void)n;
  return m;
}

void SmoothNormals(Mesh& m, double minDot) {
  // Average the normals of coincident points whose faces are not too far apart, so that a skin
  // looks continuous while its sharp creases stay sharp.
  std::vector<Vec3> sum(m.v.size());
  for (size_t i = 0; i < m.v.size(); ++i)
    for (size_t j = 0; j < m.v.size(); ++j)
      if (Length(m.v[j].p - m.v[i].p) < 1e-9 && Dot(m.v[j].n, m.v[i].n) > minDot) sum[i] = sum[i] + m.v[j].n;
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i].n = Normalize(sum[i]);
}

Mesh Box(Vec3 c, Vec3 h) {
  Mesh m;
  Vec3 p[8];
  for (int i = 0; i < 8; ++i)
    p[i] = {c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y), c.z + ((i & 4) ? h.z : -h.z)};
  AddQuad(m, p[0], p[2], p[3], p[1]);  // -z
  AddQuad(m, p[5], p[7], p[6], p[4]);  // +z
  AddQuad(m, p[4], p[6], p[2], p[0]);  // -x
  AddQuad(m, p[1], p[3], p[7], p[5]);  // +x
  AddQuad(m, p[2], p[6], p[7], p[3]);  // +y
  AddQuad(m, p[0], p[1], p[5], p[4]);  // -y
  return m;
}

Mesh Sphere(double radius, int segments, int rings) {
  Mesh m;
  auto at = [&](int ring, int seg) {
    double theta = kPi * ring / rings;  // 0 at the top
    double phi = 2 * kPi * seg / segments;
    Vec3 n{std::sin(theta) * std::sin(phi), std::cos(theta), -std::sin(theta) * std::cos(phi)};
    MeshVertex v{n * radius, n};
    v.u = static_cast<double>(seg) / segments;
    v.v = static_cast<double>(ring) / rings;
    return v;
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      MeshVertex a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      if (r > 0) {
        m.v.push_back(a);
        m.v.push_back(b);
        m.v.push_back(c);
      }
      if (r + 1 < rings) {
        m.v.push_back(a);
        m.v.push_back(c);
        m.v.push_back(d);
      }
    }
  // Winding check: the first triangle must face outward; flip all when it does not.
  if (!m.v.empty() && Dot(Cross(m.v[1].p - m.v[0].p, m.v[2].p - m.v[0].p), m.v[0].p) < 0)
    for (size_t i = 0; i < m.v.size(); i += 3) std::swap(m.v[i + 1], m.v[i + 2]);
  return m;
}

Mesh Prism(const std::vector<Point2>& poly, double y0, double y1) {
  // The polygon is given counter-clockwise seen from above (+y); a loft along y does the sides.
  Mesh m;
  const size_t n = poly.size();
  Point2 c;
  for (const Point2& p : poly) c = {c.x + p.x / n, c.y + p.y / n};
  for (size_t k = 0; k < n; ++k) {
    const Point2 &a = poly[k], &b = poly[(k + 1) % n];
    Vec3 a0{a.x, y0, a.y}, b0{b.x, y0, b.y}, a1{a.x, y1, a.y}, b1{b.x, y1, b.y};
    Vec3 outward = Cross(b0 - a0, Vec3{0, 1, 0});
    Vec3 mid = (a0 + b0) * 0.5 - Vec3{c.x, y0, c.y};
    if (Dot(outward, mid) >= 0) AddQuad(m, a0, a1, b1, b0);
    else AddQuad(m, a0, b0, b1, a1);
    Vec3 top{c.x, y1, c.y}, bottom{c.x, y0, c.y};
    AddTriangle(m, top, b1, a1);
    AddTriangle(m, bottom, a0, b0);
  }
  // Keep every face outward whatever the polygon's orientation.
  Vec3 centre{c.x, (y0 + y1) / 2, c.y};
  for (size_t i = 0; i < m.v.size(); i += 3) {
    Vec3 mid = (m.v[i].p + m.v[i + 1].p + m.v[i + 2].p) * (1.0 / 3) - centre;
    if (Dot(m.v[i].n, mid) < 0) {
      std::swap(m.v[i + 1], m.v[i + 2]);
      for (int k = 0; k < 3; ++k) m.v[i + k].n = m.v[i + k].n * -1;
    }
  }
  return m;
}

Mesh Torus(double major, double minor, int segments, int sides) {
  std::vector<Point2> profile;
  for (int k = 0; k <= sides; ++k) {
    double a = Rad(-90 + 360.0 * k / sides);
    profile.push_back({major + minor * std::cos(a), minor * std::sin(a)});
  }
  // A lathe of a closed circle: every ring is a real surface, no caps.
  std::vector<Point2> circle;
  for (int k = 0; k < segments; ++k) {
    double a = Rad(-360.0 * k / segments);
    circle.push_back({std::cos(a), std::sin(a)});
  }
  std::vector<LoftStation> stations;
  for (const Point2& p : profile) stations.push_back({-p.y, p.x, p.x});
  Mesh m = Loft(circle, stations, true, false, false);
  RotateX(m, 90);
  // The inner half of the tube runs the other way round: fix the winding by the tube centre.
  for (size_t i = 0; i < m.v.size(); i += 3) {
    Vec3 mid = (m.v[i].p + m.v[i + 1].p + m.v[i + 2].p) * (1.0 / 3);
    Vec3 axis = Normalize(Vec3{mid.x, 0, mid.z}) * major;
    Vec3 out = mid - axis;
    Vec3 face = Cross(m.v[i + 1].p - m.v[i].p, m.v[i + 2].p - m.v[i].p);
    if (Dot(face, out) < 0) std::swap(m.v[i + 1], m.v[i + 2]);
  }
  for (MeshVertex& v : m.v) {
    Vec3 axis = Normalize(Vec3{v.p.x, 0, v.p.z}) * major;
    v.n = Normalize(v.p - axis);
  }
  return m;
}

std::vector<Point2> RegularPolygon(int sides, double radius, double phaseDeg) {
  std::vector<Point2> p;
  for (int k = 0; k < sides; ++k) {
    double a = Rad(phaseDeg - 360.0 * k / sides);  // counter-clockwise seen from -z
    p.push_back({radius * std::sin(a), radius * std::cos(a)});
  }
  return p;
}

std::vector<Point2> SuperEllipse(int points, double e) {
  std::vector<Point2> p;
  for (int k = 0; k < points; ++k) {
    double a = Rad(-360.0 * k / points);
    double s = std::sin(a), c = std::cos(a);
    p.push_back({std::copysign(std::pow(std::fabs(s), 2 / e), s), std::copysign(std::pow(std::fabs(c), 2 / e), c)});
  }
  return p;
}

void Translate(Mesh& m, Vec3 by) {
  for (MeshVertex& v : m.v) v.p = v.p + by;
}

void ScaleMesh(Mesh& m, Vec3 by) {
  for (MeshVertex& v : m.v) {
    v.p = Mul(v.p, by);
    v.n = Normalize(Vec3{v.n.x / by.x, v.n.y / by.y, v.n.z / by.z});
  }
  if (by.x * by.y * by.z < 0)
    for (size_t i = 0; i < m.v.size(); i += 3) std::swap(m.v[i + 1], m.v[i + 2]);
}

void RotateX(Mesh& m, double deg) {
  double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  RotateRows(m, {1, 0, 0}, {0, c, -s}, {0, s, c});
}
void RotateY(Mesh& m, double deg) {
  // Positive yaw turns -z toward +x, as the game's yaw does.
  double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  RotateRows(m, {c, 0, -s}, {0, 1, 0}, {s, 0, c});
}
void RotateZ(Mesh& m, double deg) {
  double c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  RotateRows(m, {c, -s, 0}, {s, c, 0}, {0, 0, 1});
}

void MirrorX(Mesh& m) { ScaleMesh(m, {-1, 1, 1}); }

void Deform(Mesh& m, const std::function<Vec3(Vec3)>& f) {
  for (MeshVertex& v : m.v) v.p = f(v.p);
  FlatNormals(m);
}

void FlatNormals(Mesh& m) {
  for (size_t i = 0; i + 2 < m.v.size(); i += 3) {
    Vec3 n = FaceNormal(m.v[i].p, m.v[i + 1].p, m.v[i + 2].p);
    for (int k = 0; k < 3; ++k) m.v[i + k].n = n;
  }
}

void MapBox(Mesh& m, double unitsPerTile, double u0, double v0) {
  for (size_t i = 0; i + 2 < m.v.size(); i += 3) {
    Vec3 n = Cross(m.v[i + 1].p - m.v[i].p, m.v[i + 2].p - m.v[i].p);
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    for (int k = 0; k < 3; ++k) {
      Vec3 p = m.v[i + k].p * (1.0 / unitsPerTile);
      double u, v;
      if (ay >= ax && ay >= az) u = p.x, v = p.z;
      else if (ax >= az) u = p.z, v = -p.y;
      else u = p.x, v = -p.y;
      m.v[i + k].u = u0 + u;
      m.v[i + k].v = v0 + v;
    }
  }
}

Bounds MeshBounds(const Mesh& m) {
  Bounds b{{1e30, 1e30, 1e30}, {-1e30, -1e30, -1e30}};
  for (const MeshVertex& v : m.v) {
    b.min = {std::min(b.min.x, v.p.x), std::min(b.min.y, v.p.y), std::min(b.min.z, v.p.z)};
    b.max = {std::max(b.max.x, v.p.x), std::max(b.max.y, v.p.y), std::max(b.max.z, v.p.z)};
  }
  if (m.v.empty()) b = {};
  return b;
}
