// The two generated grid models.
#include <gtest/gtest.h>

#include "engine/models.h"

namespace {
void ExpectVertex(const D3DVERTEX& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4);
  EXPECT_NEAR(v.y, y, 1e-4);
  EXPECT_NEAR(v.z, z, 1e-4);
}
}  // namespace

TEST(GridModels, SquareGridOfTheProximityGrid) {
  ClearModels();
  BuildGridModel(1, 21, 5, 0);
  ASSERT_EQ(Models.Upper(), 1);  // grown to the index
  const Model& grid = Models[1];
  EXPECT_EQ(grid.ObjectCount, 1);
  EXPECT_EQ(grid.Objects[1].TextureIndex, 1);
  EXPECT_EQ(grid.ScaleX, 1.0f);
  EXPECT_EQ(grid.Material.power, 50.0f);
  EXPECT_EQ(grid.Material.ambient.r, 1.0f);
  EXPECT_EQ(grid.Material.emissive.a, 0.0f);
  const VertexList& v = grid.Objects[1].Vertices;
  ASSERT_EQ(v.size(), 88u);
  ExpectVertex(v[0], -52.5f, 0, 52.5f);
  ExpectVertex(v[1], -52.5f, 0, -52.5f);
  ExpectVertex(v[44], 52.5f, 0, -52.5f);
  ExpectVertex(v[87], -52.5f, 0, 52.5f);
}

TEST(GridModels, EmptySquareGridIsTwoPointLinesAtTheOrigin) {
  ClearModels();
  BuildGridModel(1, 0, 5, 2);
  const VertexList& v = Models[1].Objects[1].Vertices;
  ASSERT_EQ(v.size(), 4u);
  for (const D3DVERTEX& p : v) ExpectVertex(p, 0, 2, 0);
}

TEST(GridModels, PolarGridOfTheMissionScreens) {
  ClearModels();
  BuildPolarGridModel(2, 24, 15, 5, 1.5f, 0.5f, 0.1f, 0);
  ASSERT_EQ(Models.Upper(), 2);
  const VertexList& v = Models[2].Objects[1].Vertices;
  ASSERT_EQ(v.size(), 913u);  // 456 lines and the trailing zero vertex
  ExpectVertex(v[0], 0, 0, -7.5f);
  ExpectVertex(v[1], 0, 0, -82.5f);
  ExpectVertex(v[912], 0, 0, 0);
  // the first chord of the first sector runs at radius 7.5 from 0 to 15 degrees
  ExpectVertex(v[3], 7.5f * std::sin(15 * 0.017453292), 0, -7.5f * std::cos(15 * 0.017453292));
  // the outermost chord of the last sector ends back at angle 0 (table row 3600)
  ExpectVertex(v[911], 0, 0, -85.5f);
}

TEST(GridModels, BuildingAGainKeepsTheOtherModelsAndReplacesTheVertices) {
  ClearModels();
  Models.Resize(7);
  Models[6].ScaleX = 3;
  BuildGridModel(1, 21, 5, 0);
  BuildGridModel(1, 1, 1, 0);
  EXPECT_EQ(Models[1].Objects[1].Vertices.size(), 8u);
  EXPECT_EQ(Models[6].ScaleX, 3.0f);
  EXPECT_EQ(Models.Upper(), 7);
}
