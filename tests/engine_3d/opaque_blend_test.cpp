// A world draw from memory blended by the source alpha and its inverse whose fragments all have
// alpha 1 goes unblended. Oracle: lists of quads tilted in depth (so that their colours are
// interpolated with perspective), of alpha 255 throughout or not, untextured, with a plain white
// texture, with a keyed texture whose alpha is read or not, with the key on or off, over a frame
// of many colours, read back whole with the alpha, are the same to the bit as drawn blended.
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

constexpr Integer kWhite = 6, kKeyed = 7;

class OpaqueBlendTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("White", 2, 2, [](int, int) { return Rgb(255, 255, 255); });
    TextureFiles.Append("White");
    Bitmap("Keyed", 4, 4, [](int x, int y) { return (x + y) % 3 == 0 ? Rgb(0, 0, 0) : Rgb(40 * x, 200, 60 * y); });
    TextureFiles.Append("Keyed");
    StartDisplay();
  }
  void TearDown() override {
    SetOpaqueBlendsUnblended(true);
    DisplayTest::TearDown();
  }

  static std::vector<uint32_t> DrawLists() {
    ClearScreen(0, 1, 0);
    SetViewport(0, 0, 1024, 768);
    SetProjection(0.5f, 60, 45, 1.0f, false);
    LVertexList quads = NewVertexList<D3DLVERTEX>();
    // A background of many colours and alphas, unblended.
    SetRenderStates(IdentityMatrix(), 2, 1, false, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false,
                    1, 3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0);
    SetDeviceTexture(0);
    SetWorldTransform(IdentityMatrix());
    for (int q = 0; q < 64; ++q)
      AddBillboard(quads, QuadCorners, D3DVECTOR{1.6f * (q % 8 - 3.5f), 1.2f * (q / 8 - 3.5f), 10},
                   D3DVECTOR{0.8f, 0.6f, 0}, ColorARGB(q % 4 / 3.0f, q % 7 / 6.0f, q % 5 / 4.0f, q % 3 / 2.0f), 0, 0,
                   0, 0);
    DrawLVertices(quads, VertexUpper(quads), 4, 0);
    for (int list = 0; list < 10; ++list) {
      const bool key = list % 5 == 3;
      SetRenderStates(IdentityMatrix(), 5, 6, true, key, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false,
                      1, 3, 1, false, list % 2 == 1, list % 2 == 1, 4, false, ColorARGBValue{0}, 0);
      SetDeviceTexture(list % 3 == 0 ? 0 : list % 3 == 1 ? kWhite : kKeyed);
      SetWorldTransform(BuildWorldMatrix(1, 1, 1, 50.0f + 7 * list, 20.0f * list, 0, 0, 0, 3.0f, 0, 0, 0));
      ClearVertexList(quads);
      const bool opaque = list != 4 && list != 9;  // the rest have one translucent vertex
      for (int q = 0; q < 40; ++q)
        AddBillboard(quads, QuadCorners, D3DVECTOR{0.5f * (q % 8 - 3.5f), 0.7f * (q / 8 - 2), 0.3f * (q % 3)},
                     D3DVECTOR{0.35f, 0.3f, 0},
                     ColorARGB(1 - q / 40.0f, 0.1f * (q % 10), 0.3f + 0.05f * list, opaque || q != 17 ? 1 : 0.6f), 0,
                     0, 1, 1);
      DrawLVertices(quads, VertexUpper(quads), 4, 0);
    }
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

TEST_F(OpaqueBlendTest, OpaqueListsDrawnUnblendedShowTheSamePixelsAsBlended) {
  for (Integer filter : {1, 2}) {
    FilterMode = filter;
    SetOpaqueBlendsUnblended(false);
    const std::vector<uint32_t> blended = DrawLists();
    SetOpaqueBlendsUnblended(true);
    const std::vector<uint32_t> unblended = DrawLists();
    ASSERT_EQ(blended.size(), unblended.size());
    const FrameDifference d = CompareFrames(blended, unblended, 0);
    EXPECT_EQ(d.differing, 0u) << "filter " << filter;
    EXPECT_GT(d.drawn, 100000u) << "the quads show";
  }
}

}  // namespace
