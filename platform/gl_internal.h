// Shared between the platform's GL files only (never included by game modules).
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/gl_device.h"
#include "platform/gl_images.h"

// An ARGB word as GL's red, green, blue and alpha, each 0..1.
inline void ToColour(uint32_t argb, GLfloat out[4]) {
  out[0] = ((argb >> 16) & 255) / 255.0f;
  out[1] = ((argb >> 8) & 255) / 255.0f;
  out[2] = (argb & 255) / 255.0f;
  out[3] = ((argb >> 24) & 255) / 255.0f;
}

// The colour as an opaque pixel of the images' CPU copies (ARGB8888).
inline uint32_t OpaquePixel(PixelColour colour) {
  return 0xFF000000u | (uint32_t(colour.r) << 16) | (uint32_t(colour.g) << 8) | colour.b;
}

// The frame buffer object and its colour texture (0 while the display does not exist).
GLuint FrameObject();
GLuint FrameColourTexture();
// A frame buffer object for rendering into image textures.
GLuint ScratchObject();
// Present-pass programs: the key-copy program turns black to alpha 0 while copying the frame.
GLuint KeyCopyProgram();
// Samplers for stage 0: point, linear and anisotropic filtering.
GLuint SamplerFor(long magFilter, long minFilter);

// Marks every shadow of GL state stale (the next draw sets all it needs): after the present pass,
// a copy between frame and image, a new or released texture, or anything else that changes GL
// state behind the draws' back. Nothing pending is drawn: callers flush first.
void InvalidateDeviceState();

// Client arrays and buffer bindings, shadowed so that a run of draws sets them only on change.
// Every draw from arrays goes through these; a pointer into client memory is set anew at each
// draw (the memory may be gone by the next), except the screen batch's own array, which stays in
// place: whoever else sets a pointer tells the batch (ForgetScreenPointers).
enum ClientArrays : unsigned { kVertexArray = 1, kNormalArray = 2, kColourArray = 4, kTexCoordArray = 8 };
void UseClientArrays(unsigned arrays);  // exactly these enabled
void BindArrayBuffer(GLuint buffer);
void BindIndexBuffer(GLuint buffer);
// Marks the world draws' applied state stale (another pass took GL over).
void InvalidateWorldState();
// Draws the held model draws (gl_device.h), as anything else that reaches GL must first; or
// drops them with the context.
void FlushModelDraws();
void ForgetModelDraws();

// A shadow of one piece of GL state: the value GL holds, once known.
template <typename T>
struct Shadowed {
  T value{};
  bool known = false;
};
// Whether GL must be given value (the shadow then holds it): unknown or different to the bit.
template <typename T>
bool Changes(Shadowed<T>& shadow, const T& value) {
  if (shadow.known && std::memcmp(&shadow.value, &value, sizeof value) == 0) return false;
  shadow.value = value;
  shadow.known = true;
  return true;
}
inline void Toggle(GLenum capability, bool on) {
  if (on) glEnable(capability);
  else glDisable(capability);
}
// Whether the world draws set only the GL state that differs (else all of it at every draw).
bool WorldStateShadowsOn();
// Where fragments go, shadowed likewise: the frame object bound for drawing and reading, the
// scissor test off, every colour channel written. A pass that leaves the scissor off and every
// channel written after invalidating says so (NoteWholeFrameWrites).
// One-colour squares (gl_squares.cpp): for a triangle list in a state that gives every fragment
// its vertex colour over the frame's pixel, draws the rectangles it can as points through the
// screen batch and returns the triangles left to draw as before (empty: none), or nullptr when the
// list goes as it is.
const std::vector<uint8_t>* OneColourSquaresAsPoints(const DeviceState& state, const uint8_t* base, int count);
void BindFrameObject();
void DisableScissor();
void WriteAllColourChannels();
void NoteWholeFrameWrites();
// Does every depth clear still owed (before a draw that may test depth anywhere on the frame).
void PayOwedDepthEverywhere();

// The screen batch: everything drawn on the frame in 2D (screen vertices, spans, image blits,
// glyphs) goes into one growing array of indexed triangles, each vertex with its colour and the
// way its fragment is made (texture or not, where its alpha comes from, its alpha-test
// reference, opaque or blended). A run joins the batch while the states a draw shares (texture,
// sampler, blend, depth, culling, fill, shading) agree; otherwise the batch is drawn first, so
// the order of everything drawn stays as it was called. The batch is drawn before anything that
// reads the frame, clears it, draws the world, changes a texture it uses or presents.
struct ScreenRun {
  GLuint texture = 0;            // 0 untextured (white)
  GLuint sampler = 0;
  bool whiteTexture = false;     // every texel of the texture is opaque white
  bool textureAlpha = false;     // alpha from the texture ...
  bool vertexAlpha = true;       // ... and / or from the vertex colour (neither: 1)
  float alphaRef = -1;           // alpha test "greater than"; -1 none
  bool blend = false;            // off: the fragment replaces the frame's
  GLenum srcFactor = GL_SRC_ALPHA, dstFactor = GL_ONE_MINUS_SRC_ALPHA;
  GLenum depthFunc = 0;          // 0 no depth test
  bool depthWrite = false;
  GLenum frontFace = 0;          // 0 no culling (else GL_CW or GL_CCW, the back culled)
  GLenum polygonMode = GL_FILL;
  GLenum shadeModel = 0;         // 0 either (the run's colour is constant)
  bool dither = false;
};
struct ScreenVertex {
  float x, y, z;
  uint32_t colour;  // B, G, R, A in memory
  float u, v;
  float flags, alphaRef;  // set by the batch
};
static_assert(sizeof(ScreenVertex) == 32, "screen vertices are 32 bytes");

// The batch's program (needs the context). quantizedAlphaTest: the alpha test compares 8-bit
// levels, as GL's own does on a frame of 8 bits per channel.
bool CreateScreenBatch(bool dualSourceBlend, bool quantizedAlphaTest);
void DestroyScreenBatch();
// Starts a run of the batch (drawing the batch first when the run cannot join it).
void BeginScreenRun(const ScreenRun& run);
// Appends an axis-aligned quad of the run: (x0, y0)-(x1, y1) textured (u0, v0)-(u1, v1).
void AddScreenQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, uint32_t colour);
// Appends count vertices of primitive type 1..6 (points, lines, line strip, triangles, strip,
// fan); points and lines are drawn at once. The vertices' colour and texture fields are theirs,
// the rest the run's.
void AddScreenPrimitives(const ScreenVertex* verts, int count, int primitiveType);
void FlushScreenBatch();
void InvalidateScreenBatchState();  // GL no longer holds what the batch last set
void ForgetScreenPointers();        // another draw set the client array pointers
// Draws no batch for each run but each call on its own (tests compare the two).
void SetScreenBatching(bool on);
// Batches whose runs are each of one colour draw with flat shading (on), or with whichever
// shading GL has (tests compare the two).
void SetConstantRunsFlat(bool on);
// Runs textured with an all-white texture draw unsampled (on), or sample it (tests compare the
// two).
void SetWhiteRunsUnsampled(bool on);

// The programs' shared compile and link, with samplers "frame" on unit 0 and "ramp" on unit 1;
// dualSource binds the outputs "colour" and "factor" as the two sources of a dual-source blend.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, bool dualSource);

// The image's GL texture, uploaded first when its CPU copy changed.
GLuint ImageTexture(ImageId image);
// Whether the image's GL texture, as ImageTexture last gave it, is opaque white in every texel:
// sampled with any coordinates and filter it gives 1 in every channel.
bool ImageTextureIsWhite(ImageId image);
// Whether every texel of the image's GL texture, as ImageTexture last gave it, has alpha 1 (the
// colour key cut no black texel out): sampled with any coordinates and filter its alpha is 1.
bool ImageTextureIsOpaque(ImageId image);
// The image's CPU copy for writing (read back from its texture first when that is newer); the
// next GPU use uploads it again. nullptr for an unknown image.
SDL_Surface* ImageSurfaceForWriting(ImageId image);
// Drops every GL texture of every image (the context is going away); CPU copies stay.
void DropImageTextures();
void ReleaseFrameScratch();
void DropGlyphAtlases();

// A world vertex's position through m (world x view x projection) into clip space c; gives the
// margin that tests against the view volume keep for the rasteriser's own float transform.
inline double ToClipSpace(const double m[4][4], const uint8_t* vertex, double c[4]) {
  float p[3];
  std::memcpy(p, vertex, sizeof p);
  for (int j = 0; j < 4; ++j) c[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
  return 1e-4 * (std::abs(c[0]) + std::abs(c[1]) + std::abs(c[2]) + std::abs(c[3]));
}
// Whether a clip-space point lies inside the view volume by the margin (Direct3D's depth runs
// 0 .. w).
inline bool InsideViewVolume(const double c[4], double margin) {
  return c[3] > 0 && std::abs(c[0]) < c[3] - margin && std::abs(c[1]) < c[3] - margin && c[2] > margin &&
         c[2] < c[3] - margin;
}

// The whole of the buffer bound to target, read back into out; false when it holds nothing.
bool ReadBuffer(GLenum target, std::vector<uint8_t>& out);

// Draws a triangle strip textured with (u0, v0)-(u1, v1) over (x0, y0)-(x1, y1) in the current
// transforms, from client memory (the present and the frame copies).
void DrawFrameQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1);
