// Vertex lists, corner tables and the appenders.
#include <gtest/gtest.h>

#include "engine/vertices.h"

namespace {
// Positions pass within 1e-5, while texture coordinates must be equal exactly.
void ExpectAt(const D3DLVERTEX& v, float x, float y, float z, float tu, float tv) {
  EXPECT_NEAR(v.x, x, 1e-5);
  EXPECT_NEAR(v.y, y, 1e-5);
  EXPECT_NEAR(v.z, z, 1e-5);
  EXPECT_EQ(v.tu, tu);
  EXPECT_EQ(v.tv, tv);
}
const ColorARGBValue kColour{0x80FF4020u};
}  // namespace

// A list ends in one zeroed spare vertex, so VertexUpper is both the index of that spare and the
// count of real vertices: 0 for a new list, 2 after one line, with list[2] still zero.
TEST(VertexLists, AppendersKeepTheSpareAndCountTheVertices) {
  LVertexList list = NewVertexList<D3DLVERTEX>();
  EXPECT_EQ(VertexUpper(list), 0);
  AddLine(list, D3DVECTOR{1, 2, 3}, kColour, D3DVECTOR{4, 5, 6}, ColorARGBValue{7});
  ASSERT_EQ(VertexUpper(list), 2);
  EXPECT_EQ(list[1].z, 6.0f);
  EXPECT_EQ(list[1].color.value, 7u);
  EXPECT_EQ(list[0].specular.value, 0xFFFFFFFFu);
  EXPECT_EQ(list[2].x, 0.0f);
  EXPECT_EQ(list[2].color.value, 0u);

  // The corner tables must be filled before an appender reads them; each test that uses them does
  // so itself and can run alone.
  InitQuadCorners();
  LVertexList quads = NewVertexList<D3DLVERTEX>();
  AddBillboard(quads, QuadCorners, D3DVECTOR{}, D3DVECTOR{1, 1, 1}, kColour, 0, 0, 1, 1);
  AddBillboard(quads, QuadCorners, D3DVECTOR{}, D3DVECTOR{1, 1, 1}, kColour, 0, 0, 1, 1);
  // Six vertices per billboard: the second one starts at index 6, where the first left its spare,
  // and a new spare follows at 12.
  EXPECT_EQ(VertexUpper(quads), 12);
  EXPECT_EQ(quads[12].x, 0.0f);
}

TEST(VertexLists, BillboardVerticesFollowTheCornerRows) {
  InitQuadCorners();
  LVertexList list = NewVertexList<D3DLVERTEX>();
  AddBillboard(list, QuadCorners, D3DVECTOR{10, 0, 0}, D3DVECTOR{2, 3, 1}, kColour, 0, 0, 1, 1);
  ASSERT_EQ(VertexUpper(list), 6);
  // Each vertex is centre plus corner times size, so corner (-1, -1) gives 10 - 2 = 8 and 0 - 3 =
  // -3. The two triangles take rows 1, 2, 3 and 2, 4, 3; tv is 1 at the low y because y points up
  // here.
  ExpectAt(list[0], 8, -3, 0, 0, 1);
  ExpectAt(list[1], 8, 3, 0, 0, 0);
  ExpectAt(list[2], 12, -3, 0, 1, 1);
  ExpectAt(list[3], 8, 3, 0, 0, 0);
  ExpectAt(list[4], 12, 3, 0, 1, 0);
  ExpectAt(list[5], 12, -3, 0, 1, 1);
  EXPECT_EQ(list[4].color.value, kColour.value);
}

TEST(VertexLists, OutlinesAndScreenQuads) {
  InitQuadCorners();
  LVertexList outline = NewVertexList<D3DLVERTEX>();
  // A closed strip of lines: four corners, with the first repeated at the end.
  AddBillboardOutline(outline, QuadCorners, D3DVECTOR{}, D3DVECTOR{1, 1, 1}, kColour);
  ASSERT_EQ(VertexUpper(outline), 5);
  const float rows[5][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};  // rows 1, 2, 4, 3, 1
  for (int i = 0; i < 5; ++i) ExpectAt(outline[i], rows[i][0], rows[i][1], 0, 0, 0);

  TLVertexList screen = NewVertexList<D3DTLVERTEX>();
  AddScreenQuad(screen, QuadCorners, D3DVECTOR{100, 50, 0.5f}, D3DVECTOR{10, 20, 0}, kColour, 0, 0, 1, 1);
  ASSERT_EQ(VertexUpper(screen), 6);
  EXPECT_EQ(screen[1].sx, 90.0f);  // row 1, the top left on screen, gets (tu0, tv0)
  EXPECT_EQ(screen[1].sy, 30.0f);
  EXPECT_EQ(screen[1].tu, 0.0f);
  EXPECT_EQ(screen[1].tv, 0.0f);
  // Screen y grows downwards, so the larger y, 50 + 20 = 70, is the bottom edge and gets tv 1.
  EXPECT_EQ(screen[0].sy, 70.0f);
  EXPECT_EQ(screen[0].tv, 1.0f);
  EXPECT_EQ(screen[0].sz, 0.5f);
  EXPECT_EQ(screen[0].rhw, 1.0f);

  TLVertexList edges = NewVertexList<D3DTLVERTEX>();
  AddScreenQuadOutline(edges, QuadCorners, D3DVECTOR{}, D3DVECTOR{1, 1, 1}, kColour);
  ASSERT_EQ(VertexUpper(edges), 8);
  // Separate lines, two vertices to an edge, so each corner appears twice. The rows count from 1,
  // hence the - 1 below.
  const int pairs[8] = {1, 2, 2, 4, 4, 3, 3, 1};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(edges[i].sx, QuadCorners.m[pairs[i] - 1][0]);
    EXPECT_EQ(edges[i].sy, QuadCorners.m[pairs[i] - 1][1]);
  }
}

TEST(VertexLists, CircleStartsAtMinusZAndCloses) {
  LVertexList list = NewVertexList<D3DLVERTEX>();
  AddCircle(list, kColour, 4);
  // Four segments need five vertices, the last repeating the first. Each step is a quarter turn,
  // from -z through +x, +z and -x.
  ASSERT_EQ(VertexUpper(list), 5);
  const float expected[5][3] = {{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  for (int i = 0; i < 5; ++i) ExpectAt(list[i], expected[i][0], expected[i][1], expected[i][2], 0, 0);
}

TEST(VertexLists, CornerTablesOrderTheirRows) {
  InitQuadCorners();
  EXPECT_EQ(QuadCornersUp.m[0][1], 2.0f);
  EXPECT_EQ(QuadCornersUp.m[1][0], 1.0f);
  EXPECT_EQ(QuadCornersDown.m[3][1], -2.0f);
  EXPECT_EQ(QuadCornersXZ.m[1][2], 1.0f);
  EXPECT_EQ(QuadCornersYZ.m[2][1], 1.0f);
  // A corner takes the first three columns of its row; the fourth stays zero in all five tables.
  for (const D3DMATRIX* t : {&QuadCorners, &QuadCornersXZ, &QuadCornersYZ, &QuadCornersUp, &QuadCornersDown})
    for (int r = 0; r < 4; ++r) EXPECT_EQ(t->m[r][3], 0.0f);
}

TEST(VertexLists, AimAndStretchMatrices) {
  InitQuadCorners();
  // With the eye straight out on -z and y up, the quad already faces it, so aiming must give the
  // table back unchanged.
  D3DMATRIX aimed = BuildAimMatrix(D3DVECTOR{}, QuadCorners, D3DVECTOR{0, 0, -10}, D3DVECTOR{0, 1, 0});
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(aimed.m[r][c], QuadCorners.m[r][c], 1e-6) << r << c;

  // Starts at a value neither call below yields, so a missing write shows.
  Single facing = -1;
  BuildStretchMatrix(D3DVECTOR{}, D3DVECTOR{0, 0, 1}, QuadCorners, D3DVECTOR{0, 0, -10}, 3, facing);
  EXPECT_EQ(facing, 1.0f);  // written also when the strip points at the eye
  D3DMATRIX strip = BuildStretchMatrix(D3DVECTOR{}, D3DVECTOR{1, 0, 0}, QuadCorners, D3DVECTOR{0, 0, -10}, 3, facing);
  // The measure is 1 for a strip along the line of sight and 0 for one square to it.
  EXPECT_EQ(facing, 0.0f);
  // corner (-1, 1, 0): across the line of sight by -1, along the direction by 3
  EXPECT_NEAR(strip.m[1][0], 3.0f, 1e-6);
  // Only the size of the sideways offset is checked; its sign is left open.
  EXPECT_NEAR(std::fabs(strip.m[1][1]), 1.0f, 1e-6);
  EXPECT_NEAR(strip.m[1][2], 0.0f, 1e-6);
}
