// DrawSprite read back from the frame: placement, rotation and the six blend presets.
#include <cmath>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

constexpr uint32_t kBackground = 0x3C78B4;  // (60, 120, 180)
constexpr double kTexel[3] = {200, 100, 40};
constexpr double kBack[3] = {60, 120, 180};

// Bounds of the covered pixels, with right and bottom inclusive. The start values are inside out,
// so the first covered pixel replaces all four; an empty area leaves right and bottom at -1.
struct Box {
  int left = 10000, top = 10000, right = -1, bottom = -1;
};

class SpriteTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("Duo", 2, 1, [](int x, int) { return x == 0 ? 0u : Rgb(200, 100, 40); });  // texture 6
    Bitmap("White", 4, 4, [](int, int) { return 0xFFFFFFu; });                         // texture 7
    // The names must be in the list before StartDisplay, because the start-up loads the textures
    // from it.
    TextureFiles.Append("Duo");
    TextureFiles.Append("White");
    StartDisplay();
  }
  void ClearFrame(uint32_t rgb) { ClearScreen(static_cast<Long>(0xFF000000u | rgb), 1, 0); }
  Box Covered(int x, int y, int width, int height) {
    std::vector<uint32_t> pixels;
    // The pixels come back row by row starting at (x, y), so the loop adds x and y again to get
    // frame coordinates.
    ReadFramePixels(x, y, width, height, pixels);
    Box box;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        if (pixels[row * width + column] & 0xFFFFFF) {
          box.left = std::min(box.left, x + column);
          box.right = std::max(box.right, x + column);
          box.top = std::min(box.top, y + row);
          box.bottom = std::max(box.bottom, y + row);
        }
    return box;
  }
  void ExpectPixel(int x, int y, const double (&expected)[3], const std::string& what) {
    uint32_t pixel = FramePixel(x, y);
    double channels[3] = {double((pixel >> 16) & 255), double((pixel >> 8) & 255), double(pixel & 255)};
    // Sums above 255 saturate in the frame, for example additive red 200 + 60 = 260, so the
    // expectation is capped the same way. The tolerance of 2 absorbs rounding in the blend.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(channels[c], std::min(255.0, expected[c]), 2.0) << what << " channel " << c;
  }
};

TEST_F(SpriteTest, FillsItsRectangle) {
  ClearFrame(0);
  DrawSprite(100, 100, 64, 32, 7, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0);
  Box box = Covered(50, 50, 200, 200);
  EXPECT_EQ(box.left, 100);
  // The last covered column is 100 + 64 - 1 = 163.
  EXPECT_EQ(box.right, 163);
  EXPECT_EQ(box.top, 100);
  EXPECT_EQ(box.bottom, 131);
}

TEST_F(SpriteTest, RotationTurnsClockwiseAboutTheCentre) {
  ClearFrame(0);
  DrawSprite(100, 100, 64, 32, 7, 0, 0, 1, 1, 0, 1, 1, 1, 1, 90);
  Box box = Covered(50, 50, 200, 200);
  // The centre is (132, 116) and a quarter turn swaps the sides, so the box reaches 16 to each
  // side of 132 and 32 above and below 116: columns 116 to 147, rows 84 to 147.
  EXPECT_EQ(box.left, 116);
  EXPECT_EQ(box.right, 147);
  EXPECT_EQ(box.top, 84);
  EXPECT_EQ(box.bottom, 147);
  // The texture's right half (coloured; the left half is keyed out) turns to point down.
  ClearFrame(kBackground);
  DrawSprite(300, 300, 64, 64, 6, 0, 0, 1, 1, 0, 1, 1, 1, 1, 90);
  // Both points lie on the column through the centre (332, 332), one below it and one above.
  EXPECT_EQ(FramePixel(332, 350), Rgb(200, 100, 40));
  EXPECT_EQ(FramePixel(332, 310), kBackground);
}

TEST_F(SpriteTest, EachBlendPresetOnAKnownBackground) {
  struct Preset {
    Integer mode;
    Single alpha;
    double right[3];  // over the coloured texel
  };
  auto blend = [](double (*f)(double, double)) {
    return std::array<double, 3>{f(kTexel[0], kBack[0]), f(kTexel[1], kBack[1]), f(kTexel[2], kBack[2])};
  };
  // An alpha of 0.5 counts as 128 of 255. Red becomes 200 * 0.502 + 60 * 0.498, about 130.
  auto translucent = blend([](double s, double d) { return s * (128.0 / 255) + d * (1 - 128.0 / 255); });
  // The source is weighted by itself before it is added: red 200 * 200 / 255 + 60, about 217.
  auto weighted = blend([](double s, double d) { return s * s / 255 + d; });
  auto additive = blend([](double s, double d) { return s + d; });
  // The background is dimmed by the source before the sum: red 200 + 60 * 55 / 255, about 213. The
  // next preset keeps only that dimmed background, about 13.
  auto screen = blend([](double s, double d) { return s + d * (1 - s / 255); });
  auto darken = blend([](double s, double d) { return d * (1 - s / 255); });
  const Preset presets[] = {
      {0, 1, {kTexel[0], kTexel[1], kTexel[2]}},
      {1, 0.5f, {translucent[0], translucent[1], translucent[2]}},
      {2, 1, {weighted[0], weighted[1], weighted[2]}},
      {3, 1, {additive[0], additive[1], additive[2]}},
      {4, 1, {screen[0], screen[1], screen[2]}},
      {5, 1, {darken[0], darken[1], darken[2]}},
  };
  for (const Preset& preset : presets) {
    ClearFrame(kBackground);
    DrawSprite(100, 100, 64, 64, 6, 0, 0, 1, 1, preset.mode, preset.alpha, 1, 1, 1, 0);
    std::string what = "mode " + std::to_string(preset.mode);
    // The two texels meet at column 132. Columns 148 and 116 are the middles of the right and left
    // halves, well away from that seam.
    ExpectPixel(148, 132, preset.right, what);
    ExpectPixel(116, 132, kBack, what + " over the black texel");  // keyed, or adds nothing
  }
}

TEST_F(SpriteTest, OtherModesAndTextureZeroKeepTheLastStates) {
  ClearFrame(kBackground);
  DrawSprite(100, 100, 64, 64, 6, 0, 0, 1, 1, 3, 1, 1, 1, 1, 0);
  // Texture 0 and mode 9 select nothing new, so the states of the draw before stay in force. The
  // order of these two draws is what the test depends on.
  DrawSprite(300, 100, 64, 64, 0, 0, 0, 1, 1, 9, 1, 1, 1, 1, 0);
  EXPECT_EQ(FramePixel(348, 132), FramePixel(148, 132));  // additive again, with the same texture
}

TEST_F(SpriteTest, VertexColourTintsTheTexture) {
  ClearFrame(0);
  DrawSprite(100, 100, 32, 32, 7, 0, 0, 1, 1, 0, 1, 1, 0.5f, 0, 0);
  // White times the vertex colour: 255 * 0.5 = 127.5 rounds to 128 in green, and blue drops out.
  EXPECT_EQ(FramePixel(110, 110), Rgb(255, 128, 0));
}

}  // namespace

namespace {

TEST_F(SpriteTest, AReloadedTextureIsDrawnWithItsNewPixels) {
  ClearFrame(0);
  DrawSprite(100, 100, 32, 32, 6, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0);
  ASSERT_TRUE(LoadTexture(6, "White", 0));
  DrawSprite(100, 100, 32, 32, 6, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0);
  // This point is in the left half, which the old image keys out. It would still be black if the
  // second draw used the old pixels.
  EXPECT_EQ(FramePixel(105, 110), 0xFFFFFFu);
}

}  // namespace
