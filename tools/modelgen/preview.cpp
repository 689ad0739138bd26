// A contact sheet of every model, for looking at the generator's work: each model drawn from
// above and in front, flat shaded, in a grid of cells. Faces seen from behind show in magenta,
// so a face wound the wrong way (or an open mesh) stands out.
#include <algorithm>
#include <cmath>
#include <fstream>

#include "models.h"

namespace {

struct Image {
  int w, h;
  std::vector<unsigned char> rgb;
  std::vector<double> depth;
};

void DrawModel(Image& img, const ModelSource& m, int cx, int cy, int size, double yawDeg, double pitchDeg) {
  const double yaw = yawDeg * M_PI / 180, pitch = pitchDeg * M_PI / 180;
  Bounds b = MeshBounds(m.mesh);
  Vec3 centre = (b.min + b.max) * 0.5;
  double radius = Length(b.max - b.min) * 0.5;
  if (radius <= 0) return;
  auto view = [&](Vec3 p) {
    p = p - centre;
    // Turn the model, then look along +z (x right, y up).
    double x = p.x * std::cos(yaw) - p.z * std::sin(yaw), z = p.x * std::sin(yaw) + p.z * std::cos(yaw);
    // Looking down by `pitch`: far points rise on the screen.
    double y = p.y * std::cos(pitch) + z * std::sin(pitch);
    double z2 = -p.y * std::sin(pitch) + z * std::cos(pitch);
    return Vec3{x, y, z2};
  };
  const double scale = size * 0.46 / radius;
  Vec3 light = Normalize({-0.4, 0.8, -0.5});
  for (size_t i = 0; i + 2 < m.mesh.v.size(); i += 3) {
    Vec3 v[3], s[3];
    for (int k = 0; k < 3; ++k) {
      v[k] = view(m.mesh.v[i + k].p);
      s[k] = {cx + v[k].x * scale, cy - v[k].y * scale, v[k].z};
    }
    // Screen y grows downward here, so a clockwise face (front) has a positive area.
    double area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    bool front = area > 0;
    Vec3 n = Normalize(Cross(v[1] - v[0], v[2] - v[0]));
    double shade = std::clamp(0.25 + 0.75 * std::max(0.0, Dot(n, light)), 0.0, 1.0);
    unsigned char r = front ? static_cast<unsigned char>(200 * shade + 40) : 255;
    unsigned char g = front ? static_cast<unsigned char>(205 * shade + 40) : 0;
    unsigned char bl = front ? static_cast<unsigned char>(215 * shade + 40) : 255;
    int x0 = std::max(cx - size / 2, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    int x1 = std::min(cx + size / 2 - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    int y0 = std::max(cy - size / 2, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    int y1 = std::min(cy + size / 2 - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    if (std::fabs(area) < 1e-12) continue;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        double px = x + 0.5, py = y + 0.5;
        double w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
        double w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
        double w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        double z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
        size_t at = static_cast<size_t>(y) * img.w + x;
        if (z >= img.depth[at]) continue;
        img.depth[at] = z;
        img.rgb[at * 3] = r, img.rgb[at * 3 + 1] = g, img.rgb[at * 3 + 2] = bl;
      }
  }
  // Light points (muzzles) in yellow, engine points in cyan.
  auto dot = [&](Vec3 p, unsigned char r, unsigned char g, unsigned char bl) {
    Vec3 q = view(p);
    int x = static_cast<int>(cx + q.x * scale), y = static_cast<int>(cy - q.y * scale);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int xx = x + dx, yy = y + dy;
        if (xx < 0 || yy < 0 || xx >= img.w || yy >= img.h) continue;
        size_t at = static_cast<size_t>(yy) * img.w + xx;
        img.rgb[at * 3] = r, img.rgb[at * 3 + 1] = g, img.rgb[at * 3 + 2] = bl;
      }
  };
  for (const LightPoint& l : m.lights) dot(l.p, 255, 230, 0);
  for (const EnginePoint& e : m.engines) dot(e.p, 0, 230, 255);
  for (const DamageEmitter& d : m.damage) dot(d.p, 255, 80, 0);
}

}  // namespace

bool WritePreview(const std::string& path, const std::vector<ModelSource>& models, int cell, double yaw, double pitch) {
  const int columns = 12;
  const int rows = (static_cast<int>(models.size()) + columns - 1) / columns;
  Image img{columns * cell, rows * cell, {}, {}};
  img.rgb.assign(static_cast<size_t>(img.w) * img.h * 3, 24);
  img.depth.assign(static_cast<size_t>(img.w) * img.h, 1e30);
  for (size_t i = 0; i < models.size(); ++i)
    DrawModel(img, models[i], static_cast<int>(i % columns) * cell + cell / 2, static_cast<int>(i / columns) * cell + cell / 2,
              cell, yaw, pitch);
  std::ofstream f(path, std::ios::binary);
  f << "P6\n" << img.w << " " << img.h << "\n255\n";
  f.write(reinterpret_cast<const char*>(img.rgb.data()), static_cast<std::streamsize>(img.rgb.size()));
  return static_cast<bool>(f);
}
