// The two models built in code instead of loaded: a square grid and a polar grid (spokes and
// rings) lying in a horizontal plane, as line lists of two vertices per line. Only the positions
// are set; the polar grid's vertex list keeps one trailing all-zero vertex after its lines.
#include "engine/models.h"
#include "engine/math.h"

namespace {
// One part, unit scale, a white material; the other fields stay as they were.
Model& PrepareGridModel(Integer index) {
  if (index > Models.Upper()) Models.Resize(index);
  Model& model = Models[index];
  ReleaseModelBuffers(model);
  model.ObjectCount = 1;
  model.Objects.Clear();
  model.Objects.Resize(1);
  model.Objects[1].TextureIndex = 1;
  model.ScaleX = model.ScaleY = model.ScaleZ = 1.0f;
  model.Material = MakeMaterial(1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 50);
  return model;
}

D3DVERTEX Position(double x, double y, double z) {
  D3DVERTEX v;
  v.x = static_cast<Single>(x);
  v.y = static_cast<Single>(y);
  v.z = static_cast<Single>(z);
  return v;
}

// The point at table angle row a and radius r: angle 0 along -z, 90 degrees along +x.
D3DVERTEX PolarPoint(double a, Single r, Single height) {
  const TrigEntry& row = TrigTable[ClampTableRow(a, kTrigRows)];
  return Position(double(r) * row.Sin, height, -double(r) * row.Cos);
}
}  // namespace

void BuildGridModel(Integer index, Integer n, Single spacing, Single height) {
  if (index < 0 || n < 0) return;
  Model& model = PrepareGridModel(index);
  VertexList& verts = model.Objects[1].Vertices;
  verts.assign(static_cast<size_t>(4 * Long(n) + 4), D3DVERTEX{});
  Single h = static_cast<Single>(n * 0.5);
  Single e = static_cast<Single>(double(h) * spacing);
  for (Long k = 0; k <= n; ++k) {
    Single x = static_cast<Single>((k - double(h)) * spacing);
    verts[2 * k] = Position(x, height, e);
    verts[2 * k + 1] = Position(x, height, -double(e));
    verts[2 * n + 2 + 2 * k] = Position(e, height, x);
    verts[2 * n + 3 + 2 * k] = Position(-double(e), height, x);
  }
}

void BuildPolarGridModel(Integer index, Integer sectors, Integer rings, Single spacing, Single inner, Single gap1,
                         Single gap2, Single height) {
  if (index < 0 || sectors < 1 || rings < 0) return;
  Model& model = PrepareGridModel(index);
  VertexList& verts = model.Objects[1].Vertices;
  verts.assign(1, D3DVERTEX{});
  verts.reserve(static_cast<size_t>(sectors) * (rings + 4) * 2 + 1);
  auto addLine = [&verts](const D3DVERTEX& a, const D3DVERTEX& b) {
    size_t c = verts.size() - 1;
    verts.resize(c + 3);
    verts[c] = a;
    verts[c + 1] = b;
  };
  auto radius = [spacing](double rings) { return static_cast<Single>(rings * spacing); };
  Single step = static_cast<Single>(360.0 / sectors);
  for (Long s = 0; s < sectors; ++s) {
    double a1 = double(step) * s * 10;  // table rows, rounded half to even by the lookup
    double a2 = double(step) * (s + 1) * 10;
    addLine(PolarPoint(a1, radius(inner), height), PolarPoint(a1, radius(double(rings) + inner), height));
    for (Long k = 0; k <= rings; ++k) {
      Single r = radius(double(k) + inner);
      addLine(PolarPoint(a1, r, height), PolarPoint(a2, r, height));
    }
    Single r1 = radius(double(rings) + inner + gap1);
    addLine(PolarPoint(a1, r1, height), PolarPoint(a2, r1, height));
    Single r2 = radius(double(rings) + inner + gap1 + gap2);
    addLine(PolarPoint(a1, r2, height), PolarPoint(a2, r2, height));
  }
}
