// A model draw whose fragments all have alpha 1 goes without the colour key and, blended by the
// source alpha and its inverse, unblended. Oracle: squares turned every way through the passes
// that matter (lit, keyed and blended with the highlight; keyed alone; keyed and additive; unlit;
// wireframe as lines; the texture's alpha alone), with a texture without a black texel, a keyed
// one or none, under materials of diffuse alpha 1 or less, over a frame of many colours and
// alphas, read back whole with the alpha, are the same to the bit as drawn as the state says.
#include <cstdint>
#include <vector>

#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "platform/gl_device.h"
#include "platform/gl_display.h"
#include "tests/engine_3d/model_quad.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

constexpr Integer kOpaque = 6, kKeyed = 7;

enum class Pass { Lit, KeyedOnly, KeyedAdditive, Unlit, Wireframe, TextureAlpha };
constexpr int kPasses = 6;

void SetPass(Pass pass) {
  const ColorARGBValue none{};
  switch (pass) {
    case Pass::Lit:  // keyed, blended, lit by the scene lights, with specular
      SetRenderStates(LastViewMatrix, 5, 6, true, true, ColorARGB(0.05f, 0.3f, 0.05f, 1), D3DVECTOR{}, false, true,
                      true, true, 1, 3, 1, true, true, true, 4, false, none, 0.004f);
      break;
    case Pass::KeyedOnly:  // the key's alpha test, unblended
      SetRenderStates(LastViewMatrix, 2, 1, false, true, ColorARGB(0.3f, 0.3f, 0.3f, 1), D3DVECTOR{}, false, true,
                      true, false, 1, 3, 1, false, true, true, 4, false, none, 0);
      break;
    case Pass::KeyedAdditive:  // the key's test, and an alpha added to the frame's
      SetRenderStates(LastViewMatrix, 2, 2, true, true, ColorARGB(0.5f, 0.6f, 0.7f, 1), D3DVECTOR{}, false, true,
                      false, false, 1, 3, 1, false, true, true, 4, false, none, 0);
      break;
    case Pass::Unlit:  // white vertices, keyed and blended
      SetRenderStates(LastViewMatrix, 5, 6, true, true, none, D3DVECTOR{}, false, false, false, false, 1, 3, 1, false,
                      false, false, 4, false, none, 0);
      break;
    case Pass::Wireframe:
      SetRenderStates(LastViewMatrix, 5, 6, true, true, ColorHSV(120, 1, 1, 1), D3DVECTOR{}, false, true, true, true,
                      1, 2, 1, true, true, true, 4, false, none, 0);
      break;
    case Pass::TextureAlpha:  // the texture's alpha alone, blended
      SetRenderStates(LastViewMatrix, 5, 6, true, false, none, D3DVECTOR{}, false, false, false, false, 1, 3, 1, false,
                      false, false, 4, false, none, 0);
      SetRenderState(RenderStateId::AlphaOp, 2);
      break;
  }
}

class OpaqueModelTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("Opaque", 4, 4, [](int x, int y) { return Rgb(40 * x + 10, 250 - 50 * y, 60 * (x ^ y) + 5); });
    TextureFiles.Append("Opaque");
    Bitmap("Keyed", 4, 4, [](int x, int y) { return (x + y) % 3 == 0 ? Rgb(0, 0, 0) : Rgb(40 * x, 200, 60 * y); });
    TextureFiles.Append("Keyed");
    StartDisplay();
    SetCameraView(D3DVECTOR{}, D3DVECTOR{20, 30, 0}, D3DVECTOR{}, 12, 0, kFalse);
    Lights.Clear();
    SetLight(1, D3DVECTOR{}, D3DVECTOR{0.3f, -0.5f, 0.8f}, 3, 1, 0.9f, 0.8f, 100, 0, 0, 0, 1);
  }
  void TearDown() override {
    SetOpaqueModelsUnkeyed(true);
    DisplayTest::TearDown();
  }

  // A background of many colours and alphas, then sixty model draws of every pass, texture and
  // diffuse alpha, turned every way.
  static std::vector<uint32_t> DrawRun() {
    ClearScreen(0x808080, 1, 0);
    LVertexList quads = NewVertexList<D3DLVERTEX>();
    SetRenderStates(LastViewMatrix, 2, 1, false, false, ColorARGBValue{0}, D3DVECTOR{}, false, false, false, false, 1,
                    3, 1, false, false, false, 4, false, ColorARGBValue{0}, 0);
    SetDeviceTexture(0);
    for (int q = 0; q < 64; ++q)
      AddBillboard(quads, QuadCorners, D3DVECTOR{1.6f * (q % 8 - 3.5f), 1.2f * (q / 8 - 3.5f), 2},
                   D3DVECTOR{0.8f, 0.6f, 0}, ColorARGB(q % 4 / 3.0f, q % 7 / 6.0f, q % 5 / 4.0f, q % 3 / 2.0f), 0, 0,
                   0, 0);
    DrawLVertices(quads, VertexUpper(quads), 4, 0);
    ModelObject square = Square(1.5f, 0);
    for (int k = 0; k < 60; ++k) {
      SetPass(static_cast<Pass>(k % kPasses));
      const Single at = static_cast<Single>(k % 8 - 3.5), up = static_cast<Single>(k / 8 - 3);
      SetWorldTransform(BuildWorldMatrix(1, 1, 1, 15.0f * k, 40.0f * k, 7.0f * k, at, up, 0.3f * (k % 3), 0, 0, 0));
      const Single a = 0.1f * (k % 7), b = 0.05f * (k % 5);
      const Single diffuseAlpha = k % 4 == 3 ? 0.5f : k % 8 == 1 ? 1.5f : 1.0f;
      SetMaterial(MakeMaterial(1, 0.3f + a, 0.4f, 0.5f - b, diffuseAlpha, 0.9f - a, 0.6f + b, 0.4f, 0, b, 0, a, 1, 1,
                               0.5f + b, 0.2f, 10 + k % 4 * 15));
      SetDeviceTexture(k % 7 == 5 ? kKeyed : k % 11 == 10 ? 0 : kOpaque);
      DrawVertices(square, static_cast<Long>(square.Vertices.size()), 4, 0);
    }
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

TEST_F(OpaqueModelTest, OpaqueModelsDrawnUnkeyedShowTheSamePixelsAsKeyed) {
  for (Integer filter : {1, 2, 3}) {
    FilterMode = filter;
    SetOpaqueModelsUnkeyed(false);
    const std::vector<uint32_t> keyed = DrawRun();
    SetOpaqueModelsUnkeyed(true);
    const std::vector<uint32_t> unkeyed = DrawRun();
    ASSERT_EQ(keyed.size(), unkeyed.size());
    const FrameDifference d = CompareFrames(keyed, unkeyed, 0x808080);
    EXPECT_EQ(d.differing, 0u) << "filter " << filter;
    EXPECT_GT(d.drawn, 100000u) << "the squares show";
  }
}

}  // namespace
