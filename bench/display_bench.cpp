// A game-like 2D frame at 1024 x 768 offscreen (8 window surfaces, 500 turned sprites in the two
// keyed blend presets taking turns, 200 shadowed screen texts) and a frame that only clears and
// presents, each against its bare-GL twin. The present also runs through the ramp shader (a
// ramp that is not neutral) to show what the plain blit saves.
#include <SDL_ttf.h>

#include <filesystem>
#include <memory>

#include "bench/twin_support.h"
#include "core/paths.h"
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/vertices.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kSprites = 500;
constexpr int kTexts = 200;
constexpr const char* kText = "Hull 1234 / 5678";

// A 24-bit bitmap with colour(x, y) as 0x00RRGGBB.
void WriteBitmap(const std::string& path, int width, int height, uint32_t (*colour)(int, int)) {
  int rowBytes = (width * 3 + 3) & ~3;
  std::string bytes = "BM";
  auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 255);
  };
  for (uint32_t value : {uint32_t(54 + rowBytes * height), 0u, 54u, 40u, uint32_t(width), uint32_t(height)}) put(value, 4);
  put(1, 2);
  put(24, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) put(colour(x, y), 3);
    bytes.append(static_cast<size_t>(rowBytes - width * 3), '\0');
  }
  WriteTextFile(path, bytes);
}

struct BenchDisplay {
  std::unique_ptr<TempGameFolder> folder;
  BenchDisplay() {
    StartFromScratch();
    folder = std::make_unique<TempGameFolder>();
    folder->CopyBuiltFonts();
    WriteBitmap(folder->Path("Graphics/BaseBlack.bmp"), 16, 16, [](int, int) { return 0u; });
    WriteBitmap(folder->Path("Graphics/Sprite.bmp"), 64, 64,
                [](int x, int y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 900 ? 0xC08040u : 0u; });
    TextureFiles.Append("Sprite");
    CreateGameWindow("Kalvyn", "", true);
    FlipMode = 8;  // present without waiting for a vertical blank
    InitGraphics(true);
    SetGammaRamp(0, 0, 0, 1);
    for (Integer slot = 3; slot <= 10; ++slot) {
      LoadSurface(slot, "BaseBlack", 300, 200);
      DrawBox2D(slot, 0, 0, 300, 200, RGB(136, 68, 34), RGB(0, 0, 0), 1, 0);
      for (int line = 0; line < 10; ++line)
        DrawText2D(slot, 10, static_cast<Integer>(10 + 16 * line), "Window text, painted once", 0, 10,
                   RGB(255, 255, 255), true);
    }
  }
};

BenchDisplay& Display() {
  static std::unique_ptr<BenchDisplay> display = std::make_unique<BenchDisplay>();
  return *display;
}

void FinishFrame() {
  FlipDisplay();
  std::vector<uint32_t> pixel;
  ReadFramePixels(0, 0, 1, 1, pixel);
}

Integer WindowX(Integer slot) { return static_cast<Integer>(40 + 90 * (slot - 3)); }
Integer WindowY(Integer slot) { return static_cast<Integer>(20 + 60 * (slot - 3)); }
Integer SpriteX(int i) { return static_cast<Integer>((i * 37) % 980); }
Integer SpriteY(int i) { return static_cast<Integer>((i * 53) % 720); }
Single SpriteTurn(int i) { return static_cast<Single>(i % 90); }
Integer TextX(int i) { return static_cast<Integer>((i * 131) % 900); }
Integer TextY(int i) { return static_cast<Integer>((i * 17) % 750); }

void EngineGameFrame() {
  ClearScreen(0, 1, 0);
  for (Integer slot = 3; slot <= 10; ++slot) BlitSurface(0, WindowX(slot), WindowY(slot), slot, 0, 0, 300, 200, true);
  for (int i = 0; i < kSprites; ++i)
    DrawSprite(SpriteX(i), SpriteY(i), 32, 32, 6, 0, 0, 1, 1, static_cast<Integer>(i % 2), 0.8f, 1, 1, 1, SpriteTurn(i));
  for (int i = 0; i < kTexts; ++i) DrawText2D(0, TextX(i), TextY(i), kText, 0, 10, RGB(255, 255, 255), true);
  FinishFrame();
}

// The twin: the same windows, sprites and texts from its own textures and glyph atlas, as
// triangles from one vertex array, one draw per state run: a draw per window (each its own
// texture), one for all sprites (both presets as one blended state, the opaque ones with alpha
// 1), one for every glyph with shadows and texts coloured per vertex.
struct Twin2D {
  struct Vertex {
    float x, y, z;
    uint32_t colour;  // B, G, R, A in memory
    float u, v;
  };
  struct Cell {
    int x = 0, width = 0, offset = 0, advance = 0;
  };
  GLuint windows[8] = {}, sprite = 0, atlas = 0;
  Cell cells[256];
  int cellHeight = 0, atlasWidth = 0;
  std::vector<Vertex> verts;

  Twin2D() {
    std::vector<uint32_t> pixels;
    for (Integer slot = 3; slot <= 10; ++slot) {
      ReadImagePixels(Surfaces[slot].Surface, 0, 0, 300, 200, pixels);
      windows[slot - 3] = TwinKeyedTexture(pixels, 300, 200, GL_NEAREST);
    }
    ReadImagePixels(Textures[6].Surface, 0, 0, 64, 64, pixels);
    sprite = TwinKeyedTexture(pixels, 64, 64, GL_LINEAR);
    BuildAtlas();
  }

  // The glyphs of the text, each in its own cell of one row, as SDL_ttf renders them alone.
  void BuildAtlas() {
    TTF_Font* font = TTF_OpenFont((GraphicsPath + "LiberationMono-Regular.ttf").c_str(), 13);
    TTF_SetFontKerning(font, 0);
    cellHeight = TTF_FontHeight(font);
    SDL_Surface* glyphs[256] = {};
    for (const char* c = kText; *c; ++c) {
      uint8_t code = static_cast<uint8_t>(*c);
      if (glyphs[code]) continue;
      char one[2] = {*c, 0};
      glyphs[code] = TTF_RenderUTF8_Solid(font, one, SDL_Color{255, 255, 255, 255});
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      TTF_GlyphMetrics32(font, code, &minx, &maxx, &miny, &maxy, &advance);
      cells[code].advance = advance;
      cells[code].offset = std::min(0, minx);
      cells[code].x = atlasWidth;
      cells[code].width = glyphs[code]->w;
      atlasWidth += glyphs[code]->w;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(atlasWidth) * cellHeight, 0);
    for (int code = 0; code < 256; ++code) {
      SDL_Surface* glyph = glyphs[code];
      if (!glyph) continue;
      for (int y = 0; y < std::min(glyph->h, cellHeight); ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(glyph->pixels) + static_cast<size_t>(y) * glyph->pitch;
        for (int x = 0; x < glyph->w; ++x)
          if (row[x]) pixels[static_cast<size_t>(y) * atlasWidth + cells[code].x + x] = 0xFFFFFFu;
      }
      SDL_FreeSurface(glyph);
    }
    TTF_CloseFont(font);
    atlas = TwinKeyedTexture(pixels, atlasWidth, cellHeight, GL_NEAREST);
  }

  void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, uint32_t colour) {
    Vertex a{x0, y0, 0, colour, u0, v0}, b{x1, y0, 0, colour, u1, v0}, c{x1, y1, 0, colour, u1, v1},
        d{x0, y1, 0, colour, u0, v1};
    verts.insert(verts.end(), {a, b, c, a, c, d});
  }

  void Text(int x, int y, uint32_t colour) {
    int leftmost = 0, pen = 0;
    for (const char* c = kText; *c; ++c) {
      const Cell& cell = cells[static_cast<uint8_t>(*c)];
      leftmost = std::min(leftmost, pen + cell.offset);
      pen += cell.advance;
    }
    pen = -leftmost;
    for (const char* c = kText; *c; ++c) {
      const Cell& cell = cells[static_cast<uint8_t>(*c)];
      if (cell.width > 0) {
        float left = float(x + pen + cell.offset);
        Quad(left, float(y), left + cell.width, float(y + cellHeight), float(cell.x) / atlasWidth, 0,
             float(cell.x + cell.width) / atlasWidth, 1, colour);
      }
      pen += cell.advance;
    }
  }

  void Draw() {
    verts.clear();
    for (int w = 0; w < 8; ++w) {
      float x = WindowX(static_cast<Integer>(w + 3)), y = WindowY(static_cast<Integer>(w + 3));
      Quad(x, y, x + 300, y + 200, 0, 0, 1, 1, 0xFFFFFFFFu);
    }
    uint32_t translucent = ColorARGB(1, 1, 1, 0.8f).value, opaque = translucent | 0xFF000000u;
    for (int i = 0; i < kSprites; ++i) {
      // The engine's sprite corners: the unit quad scaled to half the size and turned.
      D3DMATRIX corners = MatrixMultiply(QuadCorners, ScaleMatrix(16, 16, 1));
      if (SpriteTurn(i) != 0) corners = RotateMatrixZ(corners, -SpriteTurn(i));
      float cx = static_cast<float>(RoundLong(SpriteX(i) + 16.0)), cy = static_cast<float>(RoundLong(SpriteY(i) + 16.0));
      uint32_t colour = i % 2 ? translucent : opaque;
      auto corner = [&](int row, float u, float v) {
        return Vertex{cx + corners.m[row][0], cy + corners.m[row][1], 0, colour, u, v};
      };
      Vertex bl = corner(1, 0, 1), tl = corner(0, 0, 0), br = corner(3, 1, 1), tr = corner(2, 1, 0);
      verts.insert(verts.end(), {bl, tl, br, br, tl, tr});
    }
    for (int i = 0; i < kTexts; ++i) {
      Text(TextX(i) + 1, TextY(i) + 1, 0xFF060606u);
      Text(TextX(i), TextY(i), 0xFFFFFFFFu);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, TwinFrameObject());
    glUseProgram(0);
    glViewport(0, 0, 1024, 768);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 1024, 768, 0, 0, -1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &verts[0].x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &verts[0].colour);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &verts[0].u);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glDisable(GL_BLEND);
    for (int w = 0; w < 8; ++w) {
      glBindTexture(GL_TEXTURE_2D, windows[w]);
      glDrawArrays(GL_TRIANGLES, 6 * w, 6);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, sprite);
    GLint filter = FilterMode == 1 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glDrawArrays(GL_TRIANGLES, 48, 6 * kSprites);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, atlas);
    int first = 48 + 6 * kSprites;
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(verts.size()) - first);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_ALPHA_TEST);
    TwinPresent();
  }
};

void GameLikeFrame(benchmark::State& state) {
  Display();
  static Twin2D twin;
  FrameVariant engine{"engine", EngineGameFrame, {}};
  FrameVariant bare{"twin", [] { twin.Draw(); }, {}};
  // The twin draws both keyed presets as one blended state with the opaque sprites' alpha at 1.
  // Under point filtering that is the same frame to the pixel; under linear filtering (the
  // game's default, measured here) the opaque preset's key edge cuts at half coverage where the
  // twin blends, so the sprites' rims differ.
  FilterMode = 1;
  bool same = CheckTwinFrame(state, engine, bare, 0, 0, "px_off");
  FilterMode = 2;
  if (!same || !CheckTwinFrame(state, engine, bare, 0, 1024 * 768, "px_rims")) return;
  RunAlternately(state, {engine, bare});
}
BENCHMARK(GameLikeFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The bare present: a clear and the frame blitted into the window.
void TwinClearAndPresent() {
  glBindFramebuffer(GL_FRAMEBUFFER, TwinFrameObject());
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  TwinPresent();
}

void ClearAndPresent(benchmark::State& state) {
  Display();
  FrameVariant engine{"engine", [] { ClearScreen(0, 1, 0); FinishFrame(); }, [] { SetGammaRamp(0, 0, 0, 1); }};
  // The same frame with a ramp that is not neutral goes through the ramp shader.
  FrameVariant shader{"shader", [] { ClearScreen(0, 1, 0); FinishFrame(); }, [] { SetGammaRamp(0, 0, 0, 0.999f); }};
  FrameVariant bare{"twin", TwinClearAndPresent, {}};
  RunAlternately(state, {engine, bare, shader});
  SetGammaRamp(0, 0, 0, 1);
}
BENCHMARK(ClearAndPresent)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
