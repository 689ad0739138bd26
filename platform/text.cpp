// Text with SDL2_ttf: fonts opened on first use per face and pixel size, text rendered without
// anti-aliasing onto images, and glyph atlases for text on the frame.
#include "platform/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {

const char* const kFaceFiles[4] = {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf",
                                   "LiberationMono-Italic.ttf", "LiberationMono-BoldItalic.ttf"};

std::string FontFolder;
// Each face's file, read once under the font cap; SDL_ttf reads from it while its fonts are open.
std::string FontFiles[4];
std::map<std::tuple<int, int, bool>, TTF_Font*> OpenFonts;

// One atlas per face and size holding every character 1..255 (Windows-1252), white on alpha 0.
struct GlyphCell {
  int x = 0, y = 0, width = 0;  // the cell's pixels on its sheet
  int offset = 0;               // where the cell's first column lies relative to the pen
  int advance = 0;
  // The box of the cell's set pixels (relative to the cell; width 0 for a blank glyph): the quad
  // drawn covers only it, since every other texel of the cell is keyed out anyway.
  int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
};
struct GlyphAtlas {
  GLuint texture = 0;         // the sheet it lies on
  int width = 0, height = 0;  // the sheet's; the cells' places are the sheet's pixels
  int cellHeight = 0;
  GlyphCell cells[256];
  std::vector<int> underlineRows;  // rows of the cell that an underlined font fills
};
std::map<std::pair<int, int>, GlyphAtlas> Atlases;

// The atlases share sheets, laid on shelves left to right, so that texts of different faces and
// sizes drawn one after another bind one texture and join one batch draw. An atlas larger than
// a sheet gets a sheet of its own.
constexpr int kSheetSize = 1024;
struct GlyphSheet {
  GLuint texture = 0;
  int width = 0, height = 0;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;  // where the next atlas goes
};
std::vector<GlyphSheet> Sheets;

// Makes a sheet of width x height texels, clear (alpha 0).
GlyphSheet& NewSheet(int width, int height) {
  GlyphSheet& sheet = Sheets.emplace_back();
  sheet.width = width;
  sheet.height = height;
  std::vector<uint32_t> clear(static_cast<size_t>(width) * height, 0u);
  glGenTextures(1, &sheet.texture);
  glBindTexture(GL_TEXTURE_2D, sheet.texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, clear.data());
  return sheet;
}

// A place for an atlas of width x height texels: the sheet and the atlas's top-left texel on it.
GlyphSheet& PlaceAtlas(int width, int height, int& x, int& y) {
  if (width > kSheetSize || height > kSheetSize) {
    x = y = 0;
    GlyphSheet& own = NewSheet(width, height);
    own.shelfY = own.height;  // full
    return own;
  }
  for (GlyphSheet& sheet : Sheets) {
    if (sheet.width != kSheetSize || sheet.height != kSheetSize) continue;
    if (sheet.shelfX + width > kSheetSize) {
      sheet.shelfY += sheet.shelfHeight;
      sheet.shelfX = sheet.shelfHeight = 0;
    }
    if (sheet.shelfY + height > kSheetSize) continue;
    x = sheet.shelfX;
    y = sheet.shelfY;
    sheet.shelfX += width;
    sheet.shelfHeight = std::max(sheet.shelfHeight, height);
    return sheet;
  }
  GlyphSheet& sheet = NewSheet(kSheetSize, kSheetSize);
  x = y = 0;
  sheet.shelfX = width;
  sheet.shelfHeight = height;
  return sheet;
}
std::vector<PixelSpan> UnderlineSpans;

// Windows-1252 0x80..0x9F; the five unassigned bytes keep their own code points.
const uint16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t CodePoint(uint8_t c) { return c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c; }

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string ToUtf8(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == 0) break;
    AppendUtf8(out, CodePoint(static_cast<uint8_t>(c)));
  }
  return out;
}

TTF_Font* FontFor(int face, int pixelSize, bool underline) {
  face = std::clamp(face, 0, 3);
  pixelSize = std::max(pixelSize, 1);
  auto key = std::make_tuple(face, pixelSize, underline);
  auto found = OpenFonts.find(key);
  if (found != OpenFonts.end()) return found->second;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  std::string& file = FontFiles[face];
  TTF_Font* font = nullptr;
  if (!file.empty() || ReadWholeFile(FontFolder + kFaceFiles[face], file, FileKind::Font))
    font = TTF_OpenFontRW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, pixelSize);
  else
    TTF_SetError("the font file cannot be read");
  if (font) {
    TTF_SetFontKerning(font, 0);
    if (underline) TTF_SetFontStyle(font, TTF_STYLE_UNDERLINE);
  }
  OpenFonts[key] = font;
  return font;
}

// The rows of a rendered 8-bit surface whose pixels are set.
std::vector<int> SetRows(SDL_Surface* surface) {
  std::vector<int> rows;
  for (int y = 0; y < surface->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    if (std::any_of(row, row + surface->w, [](uint8_t index) { return index != 0; })) rows.push_back(y);
  }
  return rows;
}

GlyphAtlas* AtlasFor(const TextStyle& style) {
  int face = std::clamp(style.face, 0, 3);
  auto key = std::make_pair(face, std::max(style.pixelSize, 1));
  auto found = Atlases.find(key);
  if (found != Atlases.end()) return &found->second;
  TTF_Font* font = FontFor(face, key.second, false);
  if (!font || !DisplayContextExists()) return nullptr;
  GlyphAtlas& atlas = Atlases[key];
  atlas.cellHeight = TTF_FontHeight(font);
  SDL_Surface* rendered[256] = {};
  int cellWidth = 1;
  for (int c = 1; c < 256; ++c) {
    uint32_t cp = CodePoint(static_cast<uint8_t>(c));
    std::string one;
    AppendUtf8(one, cp);
    rendered[c] = TTF_RenderUTF8_Solid(font, one.c_str(), SDL_Color{255, 255, 255, 255});
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) atlas.cells[c].advance = advance;
    atlas.cells[c].offset = std::min(0, minx);
    if (rendered[c]) cellWidth = std::max(cellWidth, rendered[c]->w);
  }
  const int width = cellWidth * 16, height = atlas.cellHeight * 16;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0u);
  for (int c = 1; c < 256; ++c) {
    GlyphCell& cell = atlas.cells[c];
    cell.x = (c % 16) * cellWidth;
    cell.y = (c / 16) * atlas.cellHeight;
    SDL_Surface* glyph = rendered[c];
    if (!glyph) continue;
    cell.width = glyph->w;
    int left = glyph->w, right = -1, top = atlas.cellHeight, bottom = -1;
    for (int y = 0; y < std::min(glyph->h, atlas.cellHeight); ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(glyph->pixels) + static_cast<size_t>(y) * glyph->pitch;
      for (int x = 0; x < glyph->w; ++x)
        if (row[x]) {
          pixels[static_cast<size_t>(cell.y + y) * width + cell.x + x] = 0xFFFFFFFFu;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    }
    if (right >= 0) {
      cell.inkX = left;
      cell.inkY = top;
      cell.inkWidth = right - left + 1;
      cell.inkHeight = bottom - top + 1;
    }
    SDL_FreeSurface(glyph);
  }
  if (TTF_Font* underlined = FontFor(face, key.second, true)) {
    if (SDL_Surface* blank = TTF_RenderUTF8_Solid(underlined, " ", SDL_Color{255, 255, 255, 255})) {
      atlas.underlineRows = SetRows(blank);
      SDL_FreeSurface(blank);
    }
  }
  int left = 0, top = 0;
  const GlyphSheet& sheet = PlaceAtlas(width, height, left, top);
  atlas.texture = sheet.texture;
  atlas.width = sheet.width;
  atlas.height = sheet.height;
  for (GlyphCell& cell : atlas.cells) {
    cell.x += left;
    cell.y += top;
  }
  glBindTexture(GL_TEXTURE_2D, sheet.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  InvalidateDeviceState();  // the draws' shadow of the bound texture is gone
  return &atlas;
}

}  // namespace

bool OpenTextFonts(const std::string& folder) {
  FontFolder = folder;
  if (!FontFolder.empty() && FontFolder.back() != '/') FontFolder += '/';
  CloseTextFonts();
  bool all = true;
  for (int face = 0; face < 4; ++face)
    if (!FontFor(face, 13, false)) {
      std::fprintf(stderr, "font %s%s: %s\n", FontFolder.c_str(), kFaceFiles[face], TTF_GetError());
      all = false;
    }
  return all;
}

void CloseTextFonts() {
  for (auto& entry : OpenFonts)
    if (entry.second) TTF_CloseFont(entry.second);
  OpenFonts.clear();
  for (std::string& file : FontFiles) file.clear();
  if (TTF_WasInit()) TTF_Quit();
}

void DropGlyphAtlases() {
  FlushScreenBatch();
  if (DisplayContextExists())
    for (GlyphSheet& sheet : Sheets) glDeleteTextures(1, &sheet.texture);
  Sheets.clear();
  Atlases.clear();
}

void DrawTextOnImage(ImageId image, int x, int y, const std::string& text, const TextStyle& style, PixelColour colour) {
  TTF_Font* font = FontFor(style.face, style.pixelSize, style.underline);
  std::string utf8 = ToUtf8(text);
  if (!font || utf8.empty()) return;
  SDL_Surface* target = ImageSurfaceForWriting(image);
  if (!target) return;
  SDL_Surface* rendered = TTF_RenderUTF8_Solid(font, utf8.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
  if (!rendered) return;
  uint32_t pixel = OpaquePixel(colour);
  for (int row = std::max(0, -y); row < rendered->h && y + row < target->h; ++row) {
    const uint8_t* from = static_cast<const uint8_t*>(rendered->pixels) + static_cast<size_t>(row) * rendered->pitch;
    uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                               static_cast<size_t>(y + row) * target->pitch);
    for (int column = std::max(0, -x); column < rendered->w && x + column < target->w; ++column)
      if (from[column]) to[x + column] = pixel;
  }
  SDL_FreeSurface(rendered);
}

void DrawTextOnFrame(int x, int y, const std::string& text, const TextStyle& style, PixelColour colour) {
  if (text.empty() || !FrameObject()) return;
  GlyphAtlas* atlas = AtlasFor(style);
  if (!atlas) return;
  // Lay the glyphs out as SDL_ttf lays out a whole string: the string's first column lies at the
  // leftmost pixel of any glyph when that is left of the pen's start.
  int leftmost = 0, pen = 0;
  for (char c : text) {
    if (c == 0) break;
    const GlyphCell& cell = atlas->cells[static_cast<uint8_t>(c)];
    leftmost = std::min(leftmost, pen + cell.offset);
    pen += cell.advance;
  }
  // Glyph texels are white with alpha 1 (alpha 0 around them): texture x colour, keyed.
  ScreenRun run;
  run.texture = atlas->texture;
  run.sampler = SamplerFor(1, 1);
  run.textureAlpha = true;
  run.vertexAlpha = true;
  run.alphaRef = 0;
  BeginScreenRun(run);
  uint32_t pixel = OpaquePixel(colour);
  pen = -leftmost;
  float invWidth = 1.0f / atlas->width, invHeight = 1.0f / atlas->height;
  for (char c : text) {
    if (c == 0) break;
    const GlyphCell& cell = atlas->cells[static_cast<uint8_t>(c)];
    if (cell.inkWidth > 0) {
      // Point-sampled at whole-pixel quads, each pixel takes the texel it took in the whole cell's quad.
      float left = float(x + pen + cell.offset + cell.inkX), top = float(y + cell.inkY);
      float u = float(cell.x + cell.inkX), v = float(cell.y + cell.inkY);
      AddScreenQuad(left, top, left + cell.inkWidth, top + cell.inkHeight, u * invWidth, v * invHeight,
                    (u + cell.inkWidth) * invWidth, (v + cell.inkHeight) * invHeight, pixel);
    }
    pen += cell.advance;
  }
  if (style.underline && !atlas->underlineRows.empty()) {
    UnderlineSpans.clear();
    for (int row : atlas->underlineRows) UnderlineSpans.push_back({x, x + pen + leftmost, y + row});
    FillFrameSpans(UnderlineSpans, colour);
  }
}
