// A long triangle list from memory that reaches past the view volume goes as runs of draws: the
// stretches wholly inside apart from the triangles that cross the border, the triangles wholly
// beyond one plane left out at the ends of a stretch. Oracle: the same lists drawn as one draw
// each, read back whole, are the same to the bit.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/settings.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

constexpr Integer kChecker = 6;

// A fixed sequence of numbers in 0 .. 1.
struct Numbers {
  uint32_t state;
  Single Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<Single>((state >> 8) / 16777216.0);
  }
};

class ClipRunsTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("Checker", 2, 2, [](int x, int y) { return x == y ? Rgb(255, 255, 255) : Rgb(100, 160, 40); });
    TextureFiles.Append("Checker");
    StartDisplay();
    Lights.Clear();
    SetLight(1, D3DVECTOR{}, D3DVECTOR{0.3f, -0.5f, 0.8f}, 3, 1, 0.9f, 0.8f, 100, 0, 0, 0, 1);
  }
  void TearDown() override {
    SetClipRuns(true);
    DisplayTest::TearDown();
  }

  // Overlapping quads of many colours, some translucent, spread from well inside the view to
  // across its borders, beyond each plane (behind the eye and past the far plane too), in runs
  // of each kind; drawn in a few passes and viewports, as lit and as model vertices.
  static std::vector<uint32_t> DrawLists() {
    ClearScreen(0x203040, 1, 0);
    Numbers n{7};
    LVertexList lit = NewVertexList<D3DLVERTEX>();
    std::vector<D3DVERTEX> model;
    for (int list = 0; list < 6; ++list) {
      if (list % 3 == 0) SetViewport(0, 0, 1024, 768);
      if (list % 3 == 1) SetViewport(35, 563, 170, 170);
      if (list % 3 == 2) SetViewport(300, 200, 400, 250);
      SetProjection(0.5f, 60, 45, 1.0f, false);
      const bool blend = list % 2 == 0, depth = list != 3;
      SetRenderStates(IdentityMatrix(), blend ? 5 : 2, blend ? 6 : 1, blend, false, ColorARGB(0.3f, 0.3f, 0.3f, 1),
                      D3DVECTOR{}, false, list == 4, true, false, 1, 3, 1, false, depth, depth, 4, false,
                      ColorARGBValue{0}, 0);
      SetWorldTransform(BuildWorldMatrix(1, 1, 1, 0, 10.0f * list, 0, 0, 0, 0, 0, 0, 0));
      SetDeviceTexture(list % 2 ? kChecker : 0);
      ClearVertexList(lit);
      for (int q = 0; q < 240; ++q) {
        // Stretches of quads well inside, then near the borders, then beyond them.
        const int stretch = (q / 20 + list) % 4;
        const Single z = stretch == 3 && q % 5 == 0 ? -2 - 5 * n.Next() : q % 7 == 0 && stretch == 3 ? 70 : 2 + 40 * n.Next();
        const Single reach = stretch == 0 ? 0.6f : stretch == 1 ? 1.0f : 2.5f;
        const Single x = (n.Next() * 2 - 1) * reach * z * 0.42f, y = (n.Next() * 2 - 1) * reach * z * 0.42f;
        const Single size = (0.02f + 0.2f * n.Next()) * std::abs(z);
        AddBillboard(lit, QuadCorners, D3DVECTOR{x, y, z}, D3DVECTOR{size, size, 0},
                     ColorARGB(n.Next(), n.Next(), n.Next(), blend ? 0.3f + 0.7f * n.Next() : 1), 0, 0, 1, 1);
      }
      if (list < 4) {
        DrawLVertices(lit, VertexUpper(lit), 4, 0);
      } else {
        model.clear();
        for (const D3DLVERTEX& v : lit) model.push_back(D3DVERTEX{v.x, v.y, v.z, 0, 0, -1, v.tu, v.tv});
        SetMaterial(MakeMaterial(1, 0.8f, 0.5f, 0.3f, 1, 0.6f, 0.6f, 0.6f, 0, 0, 0, 0, 1, 1, 1, 1, 20));
        DrawVertices(model, static_cast<Long>(model.size()) - 1, 4, 0);  // less the spare
      }
    }
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

TEST_F(ClipRunsTest, ListsGoneAsRunsDrawTheSamePixelsAsOneDrawEach) {
  SetClipRuns(false);
  const std::vector<uint32_t> whole = DrawLists();
  SetClipRuns(true);
  const std::vector<uint32_t> runs = DrawLists();
  ASSERT_EQ(whole.size(), runs.size());
  const FrameDifference d = CompareFrames(whole, runs, 0x203040);
  EXPECT_EQ(d.differing, 0u);
  EXPECT_GT(d.drawn, 100000u) << "the quads show";
}

// The runs leave out only triangles wholly beyond a plane: a list entirely behind the eye draws
// nothing, one entirely inside draws as it did.
TEST_F(ClipRunsTest, AListBehindTheEyeDrawsNothingAndOneInsideDrawsWhole) {
  for (Single z : {-3.0f, 5.0f}) {
    std::vector<uint32_t> frames[2];
    for (int on = 0; on < 2; ++on) {
      SetClipRuns(on == 1);
      ClearScreen(0, 1, 0);
      SetViewport(0, 0, 1024, 768);
      SetProjection(0.5f, 60, 45, 1.0f, false);
      SetRenderStates(IdentityMatrix(), 2, 1, false, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false,
                      1, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0);
      SetWorldTransform(IdentityMatrix());
      SetDeviceTexture(0);
      LVertexList lit = NewVertexList<D3DLVERTEX>();
      for (int q = 0; q < 100; ++q)
        AddBillboard(lit, QuadCorners, D3DVECTOR{0.02f * (q % 10 - 5) * std::abs(z), 0.02f * (q / 10 - 5) * std::abs(z), z},
                     D3DVECTOR{0.1f, 0.1f, 0}, ColorARGB(1, 0.1f * (q % 10), 0.5f, 1), 0, 0, 0, 0);
      DrawLVertices(lit, VertexUpper(lit), 4, 0);
      ReadFramePixels(0, 0, 1024, 768, frames[on]);
    }
    size_t differing = 0, drawn = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
      differing += frames[0][i] != frames[1][i];
      drawn += (frames[1][i] & 0xFFFFFF) != 0;
    }
    EXPECT_EQ(differing, 0u) << "at depth " << z;
    if (z < 0) { EXPECT_EQ(drawn, 0u); }
    else EXPECT_GT(drawn, 1000u);
  }
}

}  // namespace
