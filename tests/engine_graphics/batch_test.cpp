// The frame's 2D batch read back offscreen: a frame of keyed and blended sprites, shadowed texts,
// boxes, lines and window blits is the same to the bit whether each run is drawn on its own or
// batched, whether runs of one colour are drawn flat or smooth and whether runs of a white
// texture sample it, and the sprites and blits are what the fixed-function stage drew for the same calls
// (replayed here from the draw recorder); draw order holds across every flush; the present's
// plain blit gives the pixels of the ramp shader at a neutral ramp.
#include <algorithm>
#include <cmath>

#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/vertices.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

class ScreenBatchTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Texture 6: a disc with a black (keyed) surround and a shaded rim; texture 7: plain white.
    Bitmap("Disc", 16, 16, [](int x, int y) {
      int d = (x - 8) * (x - 8) + (y - 8) * (y - 8);
      return d < 30 ? Rgb(220, 140, 60) : d < 56 ? Rgb(90, 200, 250) : 0u;
    });
    Bitmap("White", 4, 4, [](int, int) { return 0xFFFFFFu; });
    Bitmap("Window", 8, 8, [](int x, int y) { return x == 0 || y == 0 ? Rgb(136, 68, 34) : 0u; });
    TextureFiles.Append("Disc");
    TextureFiles.Append("White");
    StartDisplay();
    ASSERT_TRUE(LoadSurface(3, "Window", 200, 120));
    DrawBox2D(3, 20, 20, 180, 100, RGB(250, 250, 0), RGB(30, 60, 90), 1, 6);
    DrawText2D(3, 10, 4, "Window text", 0, 10, RGB(255, 255, 255), true);
  }
  void TearDown() override {
    SetScreenBatching(true);
    SetConstantRunsFlat(true);
    SetWhiteRunsUnsampled(true);
    SetDraw3DRecorder(nullptr);
    DisplayTest::TearDown();
  }
  static std::vector<uint32_t> Frame() {
    std::vector<uint32_t> pixels;
    ReadFramePixels(0, 0, kFrameWidth, kFrameHeight, pixels);
    return pixels;
  }
};

// A varied background: boxes of several colours under everything else.
void DrawBackground() {
  ClearScreen(static_cast<Long>(0xFF203040u), 1, 0);
  for (int i = 0; i < 6; ++i)
    DrawBox2D(0, static_cast<Integer>(i * 170), 0, static_cast<Integer>(i * 170 + 170), 768,
              RGB(40 * i, 255 - 40 * i, 120), RGB(40 * i, 255 - 40 * i, 120), 1, 0);
}

void DrawSprites() {
  for (int i = 0; i < 90; ++i) {
    Integer preset = static_cast<Integer>(i % 3 == 2 ? (i / 3) % 6 : i % 2);  // mostly the two keyed presets
    DrawSprite(static_cast<Integer>(20 + (i * 61) % 900), static_cast<Integer>(20 + (i * 37) % 600),
               static_cast<Integer>(24 + 8 * (i % 4)), 28, static_cast<Integer>(i % 5 ? 6 : 7), 0, 0, 1, 1, preset,
               static_cast<Single>(0.4 + 0.1 * (i % 6)), 1, static_cast<Single>(0.5 + 0.1 * (i % 5)), 1,
               static_cast<Single>(i * 13 % 90));
  }
}

void DrawMixedFrame() {
  DrawBackground();
  BlitSurface(0, 50, 40, 3, 0, 0, 200, 120, true);
  BlitSurface(0, 150, 90, 3, 0, 0, 200, 120, false);
  DrawSprites();
  for (int i = 0; i < 24; ++i)
    DrawText2D(0, static_cast<Integer>((i * 131) % 900), static_cast<Integer>((i * 29) % 740), "Hull 1234 / 5678",
               static_cast<Integer>(i % 6), static_cast<Integer>(8 + 2 * (i % 3)), RGB(255, 200 - 5 * i, 100),
               i % 2 == 0);
  DrawLine2D(0, 10, 700, 1000, 650, RGB(255, 0, 255), 2);
  BlitSurface(0, 600, 300, 3, 0, 0, 200, 120, true);
  DrawSprites();
}

// Draws the mixed frame with a switch off and then on; returns how many pixels differ.
long PixelsDifferingBySwitch(void (*setSwitch)(bool)) {
  std::vector<uint32_t> off, on;
  for (std::vector<uint32_t>* frame : {&off, &on}) {
    setSwitch(frame == &on);
    DrawMixedFrame();
    ReadFramePixels(0, 0, kFrameWidth, kFrameHeight, *frame);
  }
  EXPECT_EQ(off.size(), on.size());
  long differing = 0;
  for (size_t i = 0; i < std::min(off.size(), on.size()); ++i) differing += off[i] != on[i];
  return differing;
}

TEST_F(ScreenBatchTest, ABatchedFrameIsTheFrameOfEachRunOnItsOwn) {
  for (Integer filter : {1, 2}) {
    FilterMode = filter;
    EXPECT_EQ(PixelsDifferingBySwitch(SetScreenBatching), 0) << "FilterMode " << filter;
  }
}

// Texts, boxes, lines and blits are runs of one colour: drawn flat they are the same to the bit as
// drawn smooth, batched or each on its own.
TEST_F(ScreenBatchTest, RunsOfOneColourDrawnFlatAreTheSmoothFrame) {
  for (bool batching : {false, true})
    for (Integer filter : {1, 2}) {
      FilterMode = filter;
      SetScreenBatching(batching);
      EXPECT_EQ(PixelsDifferingBySwitch(SetConstantRunsFlat), 0) << "batching " << batching << ", FilterMode "
                                                                 << filter;
    }
}

// Sprites textured with the plain white image, keyed or blended, drawn without sampling it are
// the same to the bit as sampled with any filter, batched or each on its own.
TEST_F(ScreenBatchTest, RunsOfAWhiteTextureDrawnUnsampledAreTheSampledFrame) {
  for (bool batching : {false, true})
    for (Integer filter : {1, 2, 3}) {
      FilterMode = filter;
      SetScreenBatching(batching);
      EXPECT_EQ(PixelsDifferingBySwitch(SetWhiteRunsUnsampled), 0) << "batching " << batching << ", FilterMode "
                                                                   << filter;
    }
}

// The fixed-function stage as the device set it up for a screen draw before the batch.
void ReplayFixedFunction(const Draw3DCall& call) {
  static const GLenum kFactors[11] = {GL_ONE,       GL_ZERO,      GL_ONE,       GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};
  const DeviceState& s = call.state;
  glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
  glUseProgram(0);
  glViewport(0, 0, kFrameWidth, kFrameHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kFrameWidth, kFrameHeight, 0, 0, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DITHER);
  glDisable(GL_SCISSOR_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  if (s.AlphaBlend) {
    glEnable(GL_BLEND);
    glBlendFunc(kFactors[s.SrcBlend], kFactors[s.DestBlend]);
  } else {
    glDisable(GL_BLEND);
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, ImageTexture(s.Texture));
  glBindSampler(0, SamplerFor(s.MagFilter, s.MinFilter));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
  bool textureAlpha = s.AlphaOp == 2 || s.ColorKey, vertexAlpha = s.AlphaOp != 2;
  if (textureAlpha && vertexAlpha) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, textureAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR);
  }
  if (s.ColorKey) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, call.alphaTest);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  BindArrayBuffer(0);
  UseClientArrays(kVertexArray | kColourArray | kTexCoordArray);
  const D3DTLVERTEX* v = call.screenVertices.data();
  glVertexPointer(3, GL_FLOAT, sizeof(D3DTLVERTEX), &v->sx);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(D3DTLVERTEX), &v->color);
  glTexCoordPointer(2, GL_FLOAT, sizeof(D3DTLVERTEX), &v->tu);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(call.screenVertices.size()));
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  InvalidateDeviceState();
}

TEST_F(ScreenBatchTest, SpritesAreWhatTheFixedFunctionStageDrew) {
  for (Integer filter : {1, 2}) {
    FilterMode = filter;
    DrawBackground();
    std::vector<Draw3DCall> sprites;
    SetDraw3DRecorder([&sprites](const Draw3DCall& call) {
      if (call.kind == Draw3DCall::Draw) sprites.push_back(call);
    });
    DrawSprites();
    SetDraw3DRecorder(nullptr);
    std::vector<uint32_t> batched = Frame();
    ASSERT_EQ(sprites.size(), 90u);

    DrawBackground();
    Frame();  // drawn
    for (const Draw3DCall& call : sprites) ReplayFixedFunction(call);
    std::vector<uint32_t> reference = Frame();
    long differing = 0;
    for (size_t i = 0; i < reference.size(); ++i) differing += reference[i] != batched[i];
    EXPECT_EQ(differing, 0) << "FilterMode " << filter;  // colour and alpha alike
  }
}

TEST_F(ScreenBatchTest, WindowBlitsAreWhatTheFixedFunctionStageDrew) {
  DrawBackground();
  BlitSurface(0, 50, 40, 3, 0, 0, 200, 120, true);
  BlitSurface(0, 150, 90, 3, 30, 10, 150, 100, false);
  std::vector<uint32_t> batched = Frame();

  DrawBackground();
  Frame();
  GLuint texture = ImageTexture(Surfaces[3].Surface);
  glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
  glUseProgram(0);
  glViewport(0, 0, kFrameWidth, kFrameHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kFrameWidth, kFrameHeight, 0, 0, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, SamplerFor(1, 1));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glColor4ub(255, 255, 255, 255);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0);
  DrawFrameQuad(50, 40, 250, 160, 0, 0, 1, 1);
  glDisable(GL_ALPHA_TEST);
  DrawFrameQuad(150, 90, 300, 190, 30 / 200.0f, 10 / 120.0f, 180 / 200.0f, 110 / 120.0f);
  glDisable(GL_TEXTURE_2D);
  InvalidateDeviceState();
  std::vector<uint32_t> reference = Frame();
  long differing = 0;
  for (size_t i = 0; i < reference.size(); ++i) differing += reference[i] != batched[i];
  EXPECT_EQ(differing, 0);
}

TEST_F(ScreenBatchTest, DrawOrderHoldsAcrossFlushes) {
  FilterMode = 1;
  ClearScreen(0, 1, 0);
  // Opaque white, then text over it (another texture: a flush), then a keyed disc over the text
  // (back to the first texture's kind), then an additive sprite (another blend: a flush), then a
  // box over part of that, all overlapping at (110, 110).
  DrawSprite(100, 100, 40, 40, 7, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0);
  DrawText2D(0, 95, 104, "MMMM", 1, 12, RGB(255, 0, 0), false);
  DrawSprite(104, 104, 12, 12, 7, 0, 0, 1, 1, 1, 1, 0, 0, 1, 0);  // translucent keyed at alpha 1: blue
  EXPECT_EQ(FramePixel(110, 110), 0x0000FFu);
  DrawSprite(100, 100, 40, 40, 7, 0, 0, 1, 1, 3, 1, 0, 1, 0, 0);  // additive green over everything
  EXPECT_EQ(FramePixel(110, 110), 0x00FFFFu);
  EXPECT_EQ(FramePixel(135, 135), 0xFFFFFFu);
  DrawBox2D(0, 130, 130, 139, 139, RGB(0, 0, 0), RGB(0, 0, 0), 1, 0);
  DrawSprite(132, 132, 4, 4, 7, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0);  // opaque red on the black box
  EXPECT_EQ(FramePixel(131, 131), 0x000000u);
  EXPECT_EQ(FramePixel(133, 133), 0xFF0000u);
  // A text drawn after a sprite covers it even when both could have shared a batch state.
  DrawSprite(300, 300, 60, 20, 7, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0);
  DrawText2D(0, 300, 302, "####", 1, 12, RGB(255, 255, 0), false);
  std::vector<uint32_t> row;
  ReadFramePixels(300, 310, 60, 1, row);
  EXPECT_NE(std::find(row.begin(), row.end(), 0xFFFFFF00u), row.end());
}

TEST_F(ScreenBatchTest, LinesAfterPendingDrawsKeepTheirBlend) {
  FilterMode = 1;
  ClearScreen(0, 1, 0);
  DrawSprite(100, 100, 100, 100, 7, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0);  // opaque white, still in the batch
  TLVertexList lines = NewVertexList<D3DTLVERTEX>();
  AddScreenQuadOutline(lines, QuadCorners, D3DVECTOR{150.5f, 150.5f, 0}, D3DVECTOR{20, 20, 0},
                       ColorARGB(0, 0, 0, 0.5f));
  SetSpriteRenderStates(1);  // translucent: the lines darken the white by half
  SetDeviceTexture(0);
  DrawTLVertices(lines, VertexUpper(lines), 2, 0);
  uint32_t pixel = FramePixel(150, 130);
  EXPECT_NEAR(static_cast<int>(pixel & 255), 128, 1);
  EXPECT_EQ(FramePixel(150, 150), 0xFFFFFFu);
}

class PresentBlitTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    Bitmap("Disc", 16, 16, [](int x, int y) { return (x - 8) * (x - 8) + (y - 8) * (y - 8) < 49 ? Rgb(200, 120, 40) : 0u; });
    TextureFiles.Append("Disc");
    StartDisplay();
  }
};

TEST_F(PresentBlitTest, TheBlitAtANeutralRampGivesTheShadersPixels) {
  ClearScreen(static_cast<Long>(0xFF102030u), 1, 0);
  for (int i = 0; i < 40; ++i)
    DrawSprite(static_cast<Integer>(i * 25), static_cast<Integer>(i * 19), 40, 40, 6, 0, 0, 1, 1,
               static_cast<Integer>(i % 4), 0.7f, 1, 0.9f, 0.8f, static_cast<Single>(i * 9));
  DrawText2D(0, 10, 10, "Present", 1, 12, RGB(250, 250, 250), true);
  // A ramp that is the identity but for one level the frame never holds: the shader runs, and
  // must give the blit's pixels.
  std::vector<uint32_t> frame;
  ReadFramePixels(0, 0, kFrameWidth, kFrameHeight, frame);
  bool held[256] = {};
  for (uint32_t pixel : frame)
    for (int shift : {0, 8, 16}) held[(pixel >> shift) & 255] = true;
  int unused = 255;
  while (unused > 0 && held[unused]) --unused;
  ASSERT_GT(unused, 0);
  uint16_t identity[256], almost[256];
  for (int i = 0; i < 256; ++i) identity[i] = almost[i] = static_cast<uint16_t>(i * 257);
  almost[unused] = static_cast<uint16_t>((unused - 1) * 257);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(SDL_GL_GetCurrentWindow(), &width, &height);
  SetPresentRamp(identity, identity, identity);
  std::vector<uint32_t> blitted, shaded;
  ReadPresentedPixels(0, 0, width, height, blitted);
  SetPresentRamp(almost, almost, almost);
  ReadPresentedPixels(0, 0, width, height, shaded);
  ASSERT_FALSE(blitted.empty());
  long differing = 0;
  for (size_t i = 0; i < blitted.size(); ++i) differing += ((blitted[i] ^ shaded[i]) & 0xFFFFFF) != 0;
  EXPECT_EQ(differing, 0);

  // A ramp that is not neutral still goes through the shader.
  for (int i = 0; i < 256; ++i) almost[i] = static_cast<uint16_t>(i * 128);
  SetPresentRamp(almost, almost, almost);
  ClearScreen(static_cast<Long>(0xFF808080u), 1, 0);
  std::vector<uint32_t> pixel;
  ReadPresentedPixels(width / 2, height / 2, 1, 1, pixel);
  ASSERT_EQ(pixel.size(), 1u);
  EXPECT_EQ(pixel[0] & 0xFFFFFF, 0x404040u);
}

}  // namespace
