// Checks and small fixtures shared by the tests of the battle's drawing: vectors within a
// tolerance, the centre of a quad in a list of six-vertex quads, and a Geometry row.
#pragma once

#include <gtest/gtest.h>

#include "core/settings.h"
#include "engine/vertices.h"
#include "tests/support/vector_checks.h"

inline void ExpectVector(const D3DVECTOR& actual, const D3DVECTOR& expected, double tolerance = 1e-4) {
  ExpectVectorWithin(actual, expected, tolerance);
}

// The centre of quad q of a list of quads (six vertices each; corners 0, 1, 2 and 4).
inline D3DVECTOR QuadCentre(const LVertexList& list, Long q) {
  const D3DLVERTEX* v = &list[static_cast<size_t>(q * 6)];
  const D3DLVERTEX* corners[4] = {&v[0], &v[1], &v[2], &v[4]};
  double x = 0, y = 0, z = 0;
  for (const D3DLVERTEX* c : corners) {
    x += c->x;
    y += c->y;
    z += c->z;
  }
  return D3DVECTOR{Single(x / 4), Single(y / 4), Single(z / 4)};
}

// A Geometry row; returns its index.
inline Integer AddRow(Integer model1, Integer model2, Integer texture1, Integer texture2) {
  GeometryRec row;
  row.Model1 = model1;
  row.Model2 = model2;
  row.Texture1 = texture1;
  row.Texture2 = texture2;
  return static_cast<Integer>(Geometry.Append(row));
}
