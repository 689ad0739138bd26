// Images: CPU copies (SDL surfaces, ARGB8888) with GL textures uploaded when dirty, and the 2D
// drawing of spans and images on the frame.
#include "platform/gl_images.h"

#include <algorithm>
#include <cstring>

#include "platform/gl_display.h"
#include "platform/gl_internal.h"
#include "platform/window_internal.h"

namespace {

struct ImageRec {
  SDL_Surface* cpu = nullptr;
  GLuint texture = 0;
  bool cpuChanged = true;   // the texture must be uploaded before its next use
  bool textureNewer = false;  // a frame copy wrote the texture; the CPU copy is stale
  bool white = false;         // every texel of the texture as uploaded is opaque white
  bool opaque = false;        // every texel of the texture as uploaded has alpha 255 (no black)
};
std::vector<ImageRec> Images(1);  // index = ImageId; 0 stays empty
ImageId FrameScratch = 0;         // holds a frame rectangle while it is copied within the frame
std::vector<uint32_t> Staging;

ImageRec* Find(ImageId image) {
  if (image <= 0 || image >= static_cast<ImageId>(Images.size()) || !Images[image].cpu) return nullptr;
  return &Images[image];
}

ImageId Store(SDL_Surface* cpu) {
  for (size_t i = 1; i < Images.size(); ++i)
    if (!Images[i].cpu) {
      Images[i] = ImageRec{cpu};
      return static_cast<ImageId>(i);
    }
  Images.push_back(ImageRec{cpu});
  return static_cast<ImageId>(Images.size() - 1);
}

SDL_Surface* NewSurface(int width, int height) {
  return SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32, SDL_PIXELFORMAT_ARGB8888);
}

uint32_t* Row(SDL_Surface* surface, int y) {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
}

// Nearest-neighbour scaling, so that black stays exactly black.
SDL_Surface* ScaleNearest(SDL_Surface* source, int width, int height) {
  SDL_Surface* scaled = NewSurface(width, height);
  if (!scaled) return nullptr;
  for (int y = 0; y < height; ++y) {
    const uint32_t* from = Row(source, static_cast<int>(static_cast<int64_t>(y) * source->h / height));
    uint32_t* to = Row(scaled, y);
    for (int x = 0; x < width; ++x) to[x] = from[static_cast<int64_t>(x) * source->w / width];
  }
  return scaled;
}

void ReadBackTexture(ImageRec& image) {
  if (!image.textureNewer || !image.texture) return;
  glBindTexture(GL_TEXTURE_2D, image.texture);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.cpu->pixels);
  image.textureNewer = false;
  InvalidateDeviceState();  // the draws' shadow of the bound texture is gone
}

// The quad of a 2D draw on the frame: no depth, culling or blending; keyed leaves black out.
ScreenRun FrameRun(GLuint texture, bool keyed) {
  ScreenRun run;
  run.texture = texture;
  run.sampler = SamplerFor(1, 1);
  run.textureAlpha = texture != 0;
  run.vertexAlpha = texture == 0;
  run.alphaRef = keyed ? 0.0f : -1.0f;
  return run;
}

bool ClipToSize(int& x0, int& x1, int size) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, size);
  return x0 < x1;
}

}  // namespace

ImageId LoadImageFromBitmap(const std::string& path, int width, int height) {
  SDL_Surface* loaded = LoadBitmapSurface(path);
  if (!loaded) return 0;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!converted) return 0;
  if (width <= 0) width = converted->w;
  if (height <= 0) height = converted->h;
  if (width != converted->w || height != converted->h) {
    SDL_Surface* scaled = ScaleNearest(converted, width, height);
    SDL_FreeSurface(converted);
    if (!scaled) return 0;
    converted = scaled;
  }
  return Store(converted);
}

ImageId CreateImage(int width, int height) {
  SDL_Surface* surface = NewSurface(width, height);
  if (!surface) return 0;
  SDL_FillRect(surface, nullptr, 0);
  return Store(surface);
}

void ReleaseImage(ImageId image) {
  ImageRec* found = Find(image);
  if (!found) return;
  if (found->texture && DisplayContextExists()) {
    FlushScreenBatch();  // a pending draw may still use the texture
    glDeleteTextures(1, &found->texture);
  }
  SDL_FreeSurface(found->cpu);
  *found = ImageRec{};
  InvalidateDeviceState();  // the id may come back for another image with another texture
}

bool ImageSize(ImageId image, int& width, int& height) {
  ImageRec* found = Find(image);
  if (!found) return false;
  width = found->cpu->w;
  height = found->cpu->h;
  return true;
}

SDL_Surface* ImageSurfaceForWriting(ImageId image) {
  ImageRec* found = Find(image);
  if (!found) return nullptr;
  ReadBackTexture(*found);
  found->cpuChanged = true;
  return found->cpu;
}

GLuint ImageTexture(ImageId image) {
  ImageRec* found = Find(image);
  if (!found || !DisplayContextExists()) return 0;
  SDL_Surface* cpu = found->cpu;
  if (!found->texture || found->cpuChanged) FlushScreenBatch();  // pending draws see the textures as they were
  if (!found->texture) {
    glGenTextures(1, &found->texture);
    glBindTexture(GL_TEXTURE_2D, found->texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, cpu->w, cpu->h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    found->cpuChanged = true;
  }
  if (found->cpuChanged) {
    // The colour key: black texels get alpha 0, every other texel alpha 255.
    Staging.resize(static_cast<size_t>(cpu->w) * cpu->h);
    uint32_t all = 0xFFFFFFFFu;  // the texels' bits and-ed together
    for (int y = 0; y < cpu->h; ++y) {
      const uint32_t* from = Row(cpu, y);
      uint32_t* to = &Staging[static_cast<size_t>(y) * cpu->w];
      for (int x = 0; x < cpu->w; ++x) {
        uint32_t rgb = from[x] & 0xFFFFFFu;
        to[x] = rgb ? (rgb | 0xFF000000u) : 0;
        all &= to[x];
      }
    }
    found->white = all == 0xFFFFFFFFu;
    found->opaque = (all >> 24) == 0xFFu;
    glBindTexture(GL_TEXTURE_2D, found->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, cpu->w, cpu->h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Staging.data());
    found->cpuChanged = false;
    // The upload bound the texture (and a new one may reuse a released texture's id).
    InvalidateDeviceState();
  }
  return found->texture;
}

bool ImageTextureIsWhite(ImageId image) {
  const ImageRec* found = Find(image);
  return found && found->texture && !found->cpuChanged && found->white;
}

bool ImageTextureIsOpaque(ImageId image) {
  const ImageRec* found = Find(image);
  return found && found->texture && !found->cpuChanged && found->opaque;
}

void DropImageTextures() {
  FlushScreenBatch();
  for (ImageRec& image : Images) {
    if (!image.cpu) continue;
    if (image.textureNewer && image.texture && DisplayContextExists()) ReadBackTexture(image);
    if (image.texture && DisplayContextExists()) glDeleteTextures(1, &image.texture);
    image.texture = 0;
    image.cpuChanged = true;
    image.textureNewer = false;
    image.white = false;
    image.opaque = false;
  }
}

void FillImageSpans(ImageId image, const std::vector<PixelSpan>& spans, PixelColour colour) {
  SDL_Surface* surface = ImageSurfaceForWriting(image);
  if (!surface) return;
  uint32_t pixel = OpaquePixel(colour);
  for (const PixelSpan& span : spans) {
    int x0 = span.x0, x1 = span.x1;
    if (span.y < 0 || span.y >= surface->h || !ClipToSize(x0, x1, surface->w)) continue;
    std::fill(Row(surface, span.y) + x0, Row(surface, span.y) + x1, pixel);
  }
}

void CopyImageRect(ImageId dest, int x, int y, ImageId source, int sx, int sy, int width, int height, bool keyed) {
  ImageRec* from = Find(source);
  if (!from || width <= 0 || height <= 0) return;
  ReadBackTexture(*from);
  SDL_Surface* to = ImageSurfaceForWriting(dest);
  if (!to) return;
  if (x < 0 || y < 0 || sx < 0 || sy < 0 || x + width > to->w || y + height > to->h || sx + width > from->cpu->w ||
      sy + height > from->cpu->h)
    return;  // callers clip; anything else would read or write out of bounds
  // Rows are copied through a buffer so that a copy within one image may overlap.
  std::vector<uint32_t> buffer(static_cast<size_t>(width));
  bool upward = dest == source && y > sy;
  for (int i = 0; i < height; ++i) {
    int row = upward ? height - 1 - i : i;
    std::memcpy(buffer.data(), Row(from->cpu, sy + row) + sx, sizeof(uint32_t) * width);
    uint32_t* target = Row(to, y + row) + x;
    for (int column = 0; column < width; ++column)
      if (!keyed || (buffer[column] & 0xFFFFFFu)) target[column] = buffer[column];
  }
}

void ReadImagePixels(ImageId image, int x, int y, int width, int height, std::vector<uint32_t>& out) {
  out.clear();
  ImageRec* found = Find(image);
  if (!found) return;
  ReadBackTexture(*found);
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) {
      bool inside = row >= 0 && row < found->cpu->h && column >= 0 && column < found->cpu->w;
      out.push_back(inside ? (Row(found->cpu, row)[column] & 0xFFFFFFu) : 0);
    }
}

void DrawFrameQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
  const float strip[] = {x0, y0, u0, v0, x1, y0, u1, v0, x0, y1, u0, v1, x1, y1, u1, v1};
  BindArrayBuffer(0);
  UseClientArrays(kVertexArray | kTexCoordArray);
  ForgetScreenPointers();
  glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), strip);
  glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), strip + 2);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void FillFrameSpans(const std::vector<PixelSpan>& spans, PixelColour colour) {
  if (!FrameObject() || spans.empty()) return;
  BeginScreenRun(FrameRun(0, false));
  uint32_t pixel = OpaquePixel(colour);
  for (const PixelSpan& span : spans) {
    int x0 = span.x0, x1 = span.x1;
    if (span.y < 0 || span.y >= kFrameHeight || !ClipToSize(x0, x1, kFrameWidth)) continue;
    AddScreenQuad(float(x0), float(span.y), float(x1), float(span.y + 1), 0, 0, 0, 0, pixel);
  }
}

void DrawImageOnFrame(ImageId source, int sx, int sy, int width, int height, int x, int y, bool keyed) {
  int imageWidth = 0, imageHeight = 0;
  if (!FrameObject() || width <= 0 || height <= 0 || !ImageSize(source, imageWidth, imageHeight)) return;
  BeginScreenRun(FrameRun(ImageTexture(source), keyed));
  AddScreenQuad(float(x), float(y), float(x + width), float(y + height), float(sx) / imageWidth,
                float(sy) / imageHeight, float(sx + width) / imageWidth, float(sy + height) / imageHeight, 0xFFFFFFFFu);
}

void CopyFrameToImage(ImageId dest, int x, int y, int sx, int sy, int width, int height, bool keyed) {
  ImageRec* found = Find(dest);
  if (!FrameObject() || !found || width <= 0 || height <= 0) return;
  GLuint texture = ImageTexture(dest);
  FlushScreenBatch();  // the copy reads the frame as drawn so far
  glBindFramebuffer(GL_FRAMEBUFFER, ScratchObject());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glViewport(x, y, width, height);  // texture rows run from the image's top
  glUseProgram(KeyCopyProgram());
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_TEXTURE_2D);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, FrameColourTexture());
  glBindSampler(0, SamplerFor(1, 1));
  if (keyed) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  // The frame's rows run from its bottom: the image's top row comes from frame row sy.
  float u0 = float(sx) / kFrameWidth, u1 = float(sx + width) / kFrameWidth;
  float vTop = float(kFrameHeight - sy) / kFrameHeight, vBottom = float(kFrameHeight - sy - height) / kFrameHeight;
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  DrawFrameQuad(-1, -1, 1, 1, u0, vTop, u1, vBottom);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glUseProgram(0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
  glViewport(0, 0, kFrameWidth, kFrameHeight);
  found->textureNewer = true;
  found->white = false;
  found->opaque = false;
  InvalidateDeviceState();
}

void CopyFrameRect(int x, int y, int sx, int sy, int width, int height, bool keyed) {
  if (!Find(FrameScratch)) FrameScratch = CreateImage(kFrameWidth, kFrameHeight);
  CopyFrameToImage(FrameScratch, sx, sy, sx, sy, width, height, false);
  DrawImageOnFrame(FrameScratch, sx, sy, width, height, x, y, keyed);
}

void ReleaseFrameScratch() {
  ReleaseImage(FrameScratch);
  FrameScratch = 0;
}
