// Vertex records, vertex lists and the quad appenders that everything but the models is drawn
// with (lines, camera-facing quads, outlines, circles, screen quads).
//
// A vertex list is a std::vector whose last element is a spare, all zero: a list of n vertices
// has size n + 1, so its upper bound (size - 1) is the vertex count the draw calls take. A new,
// empty list is NewVertexList() (the spare alone). Every appender grows the list by exactly the
// vertices it writes, writes them from the old upper bound on and leaves a fresh spare at the end.
#pragma once

#include <vector>

#include "core/types.h"

// Model geometry: position, normal, one texture pair (flexible vertex format 0x112).
struct D3DVERTEX {
  Single x = 0, y = 0, z = 0;
  Single nx = 0, ny = 0, nz = 0;
  Single tu = 0, tv = 0;
};
// Pre-lit world vertex (format 0x1E2). Colours are ARGB words.
struct D3DLVERTEX {
  Single x = 0, y = 0, z = 0;
  Long reserved = 0;
  ColorARGBValue color;
  ColorARGBValue specular;
  Single tu = 0, tv = 0;
};
// Screen vertex with rhw (format 0x1C4).
struct D3DTLVERTEX {
  Single sx = 0, sy = 0, sz = 0, rhw = 0;
  ColorARGBValue color;
  ColorARGBValue specular;
  Single tu = 0, tv = 0;
};
static_assert(sizeof(D3DVERTEX) == 32 && sizeof(D3DLVERTEX) == 32 && sizeof(D3DTLVERTEX) == 32,
              "vertex records are handed to GL as they lie in memory");

using VertexList = std::vector<D3DVERTEX>;
using LVertexList = std::vector<D3DLVERTEX>;
using TLVertexList = std::vector<D3DTLVERTEX>;

template <typename V>
std::vector<V> NewVertexList() { return std::vector<V>(1); }
// Empties a list to the spare alone and keeps its capacity: a list rebuilt every frame (the
// effects' sprite batches) allocates nothing once it has grown to its largest.
template <typename V>
void ClearVertexList(std::vector<V>& list) {
  list.resize(1);
  list[0] = V{};
}
// The upper bound of a list: its vertex count under the spare-element convention.
template <typename V>
Long VertexUpper(const std::vector<V>& list) { return static_cast<Long>(list.size()) - 1; }

// Corner tables: one quad corner per row (x, y, z, 0). Filled once by InitQuadCorners.
extern D3DMATRIX QuadCorners;      // unit quad in the XY plane, x slowest
extern D3DMATRIX QuadCornersXZ;    // flat quad in the XZ plane
extern D3DMATRIX QuadCornersYZ;    // quad in the YZ plane (skybox faces)
extern D3DMATRIX QuadCornersUp;    // standing on its base line, y 0 .. 2, x fastest
extern D3DMATRIX QuadCornersDown;  // hanging from its top line, y 0 .. -2, x fastest

void InitQuadCorners();

D3DLVERTEX MakeLVertex(const D3DVECTOR& pos, ColorARGBValue colour, Single tu, Single tv);
D3DTLVERTEX MakeTLVertex(const D3DVECTOR& pos, ColorARGBValue colour, Single tu, Single tv);

void AddLine(LVertexList& verts, const D3DVECTOR& p1, ColorARGBValue c1, const D3DVECTOR& p2, ColorARGBValue c2);
void AddBillboard(LVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos, const D3DVECTOR& size,
                  ColorARGBValue colour, Single tu0, Single tv0, Single tu1, Single tv1);
void AddBillboardOutline(LVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos,
                         const D3DVECTOR& size, ColorARGBValue colour);
void AddCircle(LVertexList& verts, ColorARGBValue colour, Integer segments);  // segments >= 1
void AddScreenQuad(TLVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos, const D3DVECTOR& size,
                   ColorARGBValue colour, Single tu0, Single tv0, Single tu1, Single tv1);
void AddScreenQuadOutline(TLVertexList& verts, const D3DMATRIX& corners, const D3DVECTOR& pos,
                          const D3DVECTOR& size, ColorARGBValue colour);

// A corner table turned to face the eye from point.
D3DMATRIX BuildAimMatrix(const D3DVECTOR& point, const D3DMATRIX& corners, const D3DVECTOR& eye, const D3DVECTOR& up);
// A corner table stretched by length along the unit direction dir and turned toward the eye;
// facing receives |dir . line of sight|. When the direction lies along the line of sight
// (facing >= 1) the quad collapses to a point, so nothing is drawn.
D3DMATRIX BuildStretchMatrix(const D3DVECTOR& point, const D3DVECTOR& dir, const D3DMATRIX& corners,
                             const D3DVECTOR& eye, Single length, Single& facing);
