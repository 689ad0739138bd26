// The square the 3D tests draw and record: two triangles in the plane z, facing -z, clockwise seen
// from -z, textured corner to corner.
#pragma once

#include "engine/models.h"
#include "engine/vertices.h"

inline VertexList ModelQuad(float half, float z) {
  VertexList quad;
  const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
  for (const auto& c : corners) {
    D3DVERTEX v;
    v.x = c[0] * half;
    v.y = c[1] * half;
    v.z = z;
    v.nz = -1;
    v.tu = (c[0] + 1) / 2;
    v.tv = (1 - c[1]) / 2;
    quad.push_back(v);
  }
  return quad;
}

// The same square as a model part.
inline ModelObject Square(float half, float z) {
  ModelObject part;
  part.Vertices = ModelQuad(half, z);
  return part;
}
