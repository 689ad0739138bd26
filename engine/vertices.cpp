// Vertex lists and their appenders. The appenders follow the rows of the corner table they are
// given, not its geometry: QuadCorners orders x slowest, the Up and Down tables x fastest, so the
// same appender gives them different triangle and texture layouts.
#include "engine/vertices.h"

#include "engine/math.h"
#include "engine/math_inline.h"

// Builds the vertices of lines, quads, outlines and circles, the quads from five shared corner
// tables. InitQuadCorners must have filled those tables before one is used. A table goes to an
// appender directly, or first through BuildAimMatrix or BuildStretchMatrix, which return a turned
// copy and leave the shared table as it was. The quad appenders pass rows through Corner, which
// scales them by size and moves them to pos, and write the results at the end of the caller's
// list.
D3DMATRIX QuadCorners, QuadCornersXZ, QuadCornersYZ, QuadCornersUp, QuadCornersDown;

namespace {
constexpr uint32_t kWhiteSpecular = 0xFFFFFFFFu;  // -1: every lit and screen vertex has white specular

void SetRows(D3DMATRIX& table, const Single rows[4][3]) {
  table = ZeroMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) table.m[r][c] = rows[r][c];
}

// Corner row r (1-based) placed at pos and scaled by size.
D3DVECTOR Corner(const D3DMATRIX& corners, int row, const D3DVECTOR& pos, const D3DVECTOR& size) {
  const Single* c = corners.m[row - 1];
  // The size works along the world axes, after any turning: on a turned table, unequal components
  // skew the quad instead of just changing its width or height.
  return D3DVECTOR{static_cast<Single>(pos.x + double(size.x) * c[0]), static_cast<Single>(pos.y + double(size.y) * c[1]),
                   static_cast<Single>(pos.z + double(size.z) * c[2])};
}

// Grows the list by k and returns the index of the first new vertex (the old upper bound).
template <typename V>
size_t Grow(std::vector<V>& verts, size_t k) {
  // The old spare is the first slot to fill: a list of 6 vertices (size 7) grown by 2 returns 6,
  // takes vertices at 6 and 7 and ends with its spare at 8. A list without even a spare starts at
  // 0.
  size_t first = verts.empty() ? 0 : verts.size() - 1;
  verts.resize(first + k + 1);
  verts.back() = V{};
  return first;
}
}  // namespace

void InitQuadCorners() {
  const Single xy[4][3] = {{-1, -1, 0}, {-1, 1, 0}, {1, -1, 0}, {1, 1, 0}};
  const Single xz[4][3] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}};
  const Single yz[4][3] = {{0, -1, -1}, {0, -1, 1}, {0, 1, -1}, {0, 1, 1}};
  // In AddBillboard rows 1 and 2 share tu0, so with this table tu runs from the top line down and
  // tv runs across x.
  const Single up[4][3] = {{-1, 2, 0}, {1, 2, 0}, {-1, 0, 0}, {1, 0, 0}};
  const Single down[4][3] = {{-1, 0, 0}, {1, 0, 0}, {-1, -2, 0}, {1, -2, 0}};
  SetRows(QuadCorners, xy);
  SetRows(QuadCornersXZ, xz);
  SetRows(QuadCornersYZ, yz);
  SetRows(QuadCornersUp, up);
  SetRows(QuadCornersDown, down);
}

D3DLVERTEX MakeLVertex(const D3DVECTOR& pos, ColorARGBValue colour, Single tu, Single tv) {
  D3DLVERTEX v;
  v.x = pos.x;
  v.y = pos.y;
  v.z = pos.z;
  v.color = colour;
  v.specular.value = kWhiteSpecular;
  v.tu = tu;
  v.tv = tv;
  return v;
}

D3DTLVERTEX MakeTLVertex(const D3DVECTOR& pos, ColorARGBValue colour, Single tu, Single tv) {
  D3DTLVERTEX v;
  v.sx = pos.x;
  v.sy = pos.y;
  v.sz = pos.z;
  v.rhw = 1.0f;
  v.color = colour;
  v.specular.value = kWhiteSpecular;
  v.tu = tu;
  v.tv = tv;
  return v;
}

void AddLine(LVertexList& verts, const D3DVECTOR& p1, ColorARGBValue c1, const D3DVECTOR& p2, ColorARGBValue c2) {
  size_t n = Grow(verts, 2);
  verts[n] = MakeLVertex(p1, c1, 0, 0);
  verts[n + 1] = MakeLVertex(p2, c2, 0, 0);
}

void AddBillboard(LVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos, const D3DVECTOR& size,
                  ColorARGBValue colour, Single tu0, Single tv0, Single tu1, Single tv1) {
  // Each corner once; the first vertex written over the spare, the rest and a fresh spare
  // appended in one insertion. The effects build tens of thousands of these a frame into lists
  // that keep their capacity.
  const D3DLVERTEX c2 = MakeLVertex(Corner(corners, 2, pos, size), colour, tu0, tv0);
  const D3DLVERTEX c3 = MakeLVertex(Corner(corners, 3, pos, size), colour, tu1, tv1);
  // Two triangles, rows 1-2-3 and 2-4-3, share the diagonal 2-3 and wind the same way.
  const D3DLVERTEX quad[7] = {MakeLVertex(Corner(corners, 1, pos, size), colour, tu0, tv1),
                              c2,
                              c3,
                              c2,
                              MakeLVertex(Corner(corners, 4, pos, size), colour, tu1, tv0),
                              c3,
                              D3DLVERTEX{}};
  if (verts.empty()) {
    verts.assign(quad, quad + 7);
    return;
  }
  // This must come before the insertion, after which back() is the new spare.
  verts.back() = quad[0];
  verts.insert(verts.end(), quad + 1, quad + 7);
}

void AddBillboardOutline(LVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos,
                         const D3DVECTOR& size, ColorARGBValue colour) {
  // Row 4 comes before row 3 to walk around the edge; 1-2-3-4 would cross the quad diagonally.
  const int rows[5] = {1, 2, 4, 3, 1};
  size_t n = Grow(verts, 5);
  for (int i = 0; i < 5; ++i) verts[n + i] = MakeLVertex(Corner(corners, rows[i], pos, size), colour, 0, 0);
}

void AddCircle(LVertexList& verts, ColorARGBValue colour, Integer segments) {
  size_t n = Grow(verts, static_cast<size_t>(segments) + 1);
  Single step = static_cast<Single>(360.0 / segments);
  for (int i = 0; i < segments; ++i) {
    // The table is indexed in tenths of a degree: with 4 segments the step is 90 and the rows are
    // 0, 900, 1800 and 2700, starting at (0, 0, -1).
    const TrigEntry& row = TrigTable[ClampTableRow(double(i) * step * 10.0, kTrigRows)];
    verts[n + i] = MakeLVertex(MakeVector(row.Sin, 0, -row.Cos), colour, 0, 0);
  }
  // Copying the first point closes the ring exactly, with no rounding gap.
  verts[n + segments] = verts[n];
}

void AddScreenQuad(TLVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos, const D3DVECTOR& size,
                   ColorARGBValue colour, Single tu0, Single tv0, Single tu1, Single tv1) {
  struct Entry { int row; Single tu, tv; };
  // Screen y grows downward, so row 1 of QuadCorners is the top left and takes tv0, where
  // AddBillboard gives it tv1.
  const Entry order[6] = {{2, tu0, tv1}, {1, tu0, tv0}, {4, tu1, tv1}, {1, tu0, tv0}, {3, tu1, tv0}, {4, tu1, tv1}};
  size_t n = Grow(verts, 6);
  for (int i = 0; i < 6; ++i)
    verts[n + i] = MakeTLVertex(Corner(corners, order[i].row, pos, size), colour, order[i].tu, order[i].tv);
}

void AddScreenQuadOutline(TLVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos,
                          const D3DVECTOR& size, ColorARGBValue colour) {
  // Each side is its own pair of points, unlike the five-point path of AddBillboardOutline.
  const int rows[8] = {1, 2, 2, 4, 4, 3, 3, 1};
  size_t n = Grow(verts, 8);
  for (int i = 0; i < 8; ++i) verts[n + i] = MakeTLVertex(Corner(corners, rows[i], pos, size), colour, 0, 0);
}

D3DMATRIX BuildAimMatrix(const D3DVECTOR& point, const D3DMATRIX& corners, const D3DVECTOR& eye, const D3DVECTOR& up) {
  Single length;
  D3DVECTOR z = fast::VecNormalize(fast::VecSubtract(point, eye), length);
  // Neither cross product is normalised, so the quad keeps its size only if up has length 1 and is
  // square to the line of sight.
  D3DVECTOR x = fast::VecCross(up, z);
  D3DVECTOR y = fast::VecCross(z, x);
  D3DMATRIX m = fast::Identity();
  const D3DVECTOR axes[3] = {x, y, z};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = axes[r].x;
    m.m[r][1] = axes[r].y;
    m.m[r][2] = axes[r].z;
  }
  return fast::CornerProduct(corners, m);
}

D3DMATRIX BuildStretchMatrix(const D3DVECTOR& point, const D3DVECTOR& dir, const D3DMATRIX& corners,
                             const D3DVECTOR& eye, Single length, Single& facing) {
  Single length_;
  D3DVECTOR sight = fast::VecNormalize(fast::VecSubtract(point, eye), length_);
  facing = std::fabs(fast::VecDot(dir, sight));
  // Written as a negation so that a NaN also ends here. Past this point dir and sight are not
  // parallel, so their cross product has a direction to normalise.
  if (!(facing < 1.0f)) return D3DMATRIX{};
  D3DVECTOR side = fast::VecNormalize(fast::VecCross(dir, sight), length_);
  D3DVECTOR back = fast::VecCross(side, dir);
  // Only the table's y is stretched: with length 3, QuadCorners reaches from -3 to 3 along dir and
  // QuadCornersUp from 0 to 6.
  D3DVECTOR along = fast::VecScale(dir, length);
  D3DMATRIX m;
  const D3DVECTOR rows[3] = {side, along, back};
  for (int r = 0; r < 3; ++r) {
    m.m[r][0] = rows[r].x;
    m.m[r][1] = rows[r].y;
    m.m[r][2] = rows[r].z;
  }
  return fast::CornerProduct(corners, m);
}
