// A world draw whose texture is opaque white in every texel samples no texture where the
// texture's alpha is not read alone; its colour key's alpha test stays. Oracle: runs of draws
// through the passes that matter (lit, keyed and with the highlight; additive; translucent vertex
// colours under the key; fogged; wireframe as lines; the texture's alpha alone; lit vertex
// colours), switching between the white texture, a keyed one and none, read back whole with the
// alpha, are the same to the bit as with the white texture sampled.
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

constexpr Integer kWhite = 6, kKeyed = 7;

enum class Pass { Lit, Additive, KeyedVertices, Fogged, Wireframe, TextureAlpha, LitVertices };

void SetPass(Pass pass, int k) {
  const ColorARGBValue none{};
  switch (pass) {
    case Pass::Lit:  // keyed, blended, lit by the scene lights, with specular
      SetRenderStates(LastViewMatrix, 5, 6, true, true, ColorARGB(0.05f, 0.3f, 0.05f, 1), D3DVECTOR{}, false, true,
                      true, true, 1, 3, 1, true, true, true, 4, false, none, 0.004f);
      break;
    case Pass::Additive:
      SetRenderStates(LastViewMatrix, 2, 2, true, false, ColorARGB(0.5f, 1, 1, 1), D3DVECTOR{}, false, false, false,
                      false, 1, 3, 1, false, false, false, 4, false, none, 0);
      break;
    case Pass::KeyedVertices:  // the key's test on the vertex alpha: below the reference cut
      SetRenderStates(LastViewMatrix, k % 2 ? 1 : 5, k % 2 ? 4 : 6, true, true, none, D3DVECTOR{}, false, false,
                      false, false, 1, 3, 1, false, false, false, 4, false, none, 0);
      break;
    case Pass::Fogged:
      SetRenderStates(LastViewMatrix, 2, 1, false, false, ColorARGBValue{0xFFFFFFFFu}, D3DVECTOR{}, false, false,
                      false, false, 1, 3, 1, false, true, true, 4, true, ColorARGB(1, 0.2f, 0.3f, 0.4f), 0.03f);
      break;
    case Pass::Wireframe:
      SetRenderStates(LastViewMatrix, 5, 6, true, true, ColorHSV(120, 1, 1, 1), D3DVECTOR{}, false, true, true, true,
                      1, 2, 1, true, true, true, 4, false, none, 0);
      break;
    case Pass::TextureAlpha:  // the texture's alpha alone: sampled whatever its texels
      SetRenderStates(LastViewMatrix, 5, 6, true, false, none, D3DVECTOR{}, false, false, false, false, 1, 3, 1, false,
                      false, false, 4, false, none, 0);
      SetRenderState(RenderStateId::AlphaOp, 2);
      break;
    case Pass::LitVertices:  // the vertex colour stands in for the material's diffuse colour
      SetRenderStates(LastViewMatrix, 5, 6, true, true, ColorARGB(0.2f, 0.2f, 0.2f, 1), D3DVECTOR{}, false, true,
                      true, true, 1, 3, 1, false, false, false, 4, false, none, 0);
      break;
  }
}

class WhiteTextureTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("White", 4, 4, [](int, int) { return Rgb(255, 255, 255); });
    TextureFiles.Append("White");
    Bitmap("Keyed", 4, 4, [](int x, int y) { return (x + y) % 3 == 0 ? Rgb(0, 0, 0) : Rgb(40 * x, 200, 60 * y); });
    TextureFiles.Append("Keyed");
    StartDisplay();
    SetCameraView(D3DVECTOR{}, D3DVECTOR{20, 30, 0}, D3DVECTOR{}, 12, 0, kFalse);
    Lights.Clear();
    SetLight(1, D3DVECTOR{}, D3DVECTOR{0.3f, -0.5f, 0.8f}, 3, 1, 0.9f, 0.8f, 100, 0, 0, 0, 1);
  }
  void TearDown() override {
    SetWhiteTexturesUnsampled(true);
    DisplayTest::TearDown();
  }

  // Forty-two draws of squares and billboards of every alpha, turned every way, over a grey frame.
  static std::vector<uint32_t> DrawRun() {
    ModelObject square = Square(1.5f, 0);
    LVertexList billboard = NewVertexList<D3DLVERTEX>();
    ClearScreen(0x808080, 1, 0);
    for (int k = 0; k < 42; ++k) {
      const Pass pass = static_cast<Pass>(k % 7);
      SetPass(pass, k);
      const Single at = static_cast<Single>(k % 8 - 3.5), up = static_cast<Single>(k / 8 - 2);
      SetWorldTransform(BuildWorldMatrix(1, 1, 1, 15.0f * k, 40.0f * k, 7.0f * k, at, up, 0.3f * (k % 3), 0, 0, 0));
      const Single a = 0.1f * (k % 7), b = 0.05f * (k % 5);
      SetMaterial(MakeMaterial(1, 0.3f + a, 0.4f, 0.5f - b, 1, 0.9f - a, 0.6f + b, 0.4f, 0, b, 0, a, 1, 1, 0.5f + b,
                               0.2f, 10 + k % 4 * 15));
      SetDeviceTexture(k % 5 == 4 ? kKeyed : k % 11 == 10 ? 0 : kWhite);
      if (pass == Pass::KeyedVertices || pass == Pass::LitVertices || pass == Pass::Additive ||
          pass == Pass::TextureAlpha) {
        ClearVertexList(billboard);
        for (int q = 0; q < 4; ++q)
          AddBillboard(billboard, QuadCorners, D3DVECTOR{0.6f * (q - 1.5f), 0.4f * (q % 2), 0},
                       D3DVECTOR{0.7f, 0.7f, 1}, ColorARGB(0.2f * q + 0.1f, 0.9f - 0.1f * (k % 5), 0.4f, 0.15f + 0.25f * q),
                       0, 0, 1, 1);
        DrawLVertices(billboard, VertexUpper(billboard), 4, 0);
      } else {
        DrawVertices(square, static_cast<Long>(square.Vertices.size()), 4, 0);
      }
    }
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, 1024, 768, pixels);
    return pixels;
  }
};

TEST_F(WhiteTextureTest, DrawsWithAWhiteTextureUnsampledShowTheSamePixelsAsSampled) {
  for (Integer filter : {1, 2}) {
    FilterMode = filter;
    SetWhiteTexturesUnsampled(false);
    const std::vector<uint32_t> sampled = DrawRun();
    SetWhiteTexturesUnsampled(true);
    const std::vector<uint32_t> unsampled = DrawRun();
    ASSERT_EQ(sampled.size(), unsampled.size());
    const FrameDifference d = CompareFrames(sampled, unsampled, 0x808080);
    EXPECT_EQ(d.differing, 0u) << "filter " << filter;
    EXPECT_GT(d.drawn, 20000u) << "the draws show";
  }
}

}  // namespace
