// The device state applied to GL, the screen-vertex and world-vertex draws and clears, with the
// shadows that let a run of draws set only what changes.
#include "platform/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gl3d.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {

// What GL holds for the world draws: the state of the last one, or nothing known after another
// pass (the screen batch, a clear's depth mask aside, the present, a frame copy) took GL over.
DeviceState Applied;
bool AppliedValid = false;

// Stage 0 of a world draw: the GL texture it samples (0 texturing off) and whether the colour
// key's alpha test is on.
struct TextureStage {
  GLuint texture = 0;
  bool keyTest = false;
  bool operator==(const TextureStage& other) const { return texture == other.texture && keyTest == other.keyTest; }
};
TextureStage AppliedStage;  // what the world draws set last
bool WhiteUnsampled = true;

// Shadows of the client arrays, the buffer bindings, the world draws' array pointers (into a
// buffer object; pointers into client memory are never reused) and the current colour and normal.
constexpr unsigned kArraysUnknown = ~0u;
constexpr GLuint kBufferUnknown = ~0u;
unsigned ArraysEnabled = kArraysUnknown;
GLuint ArrayBufferBound = kBufferUnknown, IndexBufferBound = kBufferUnknown;
GLuint PointerBuffer = 0;  // 0: the pointers are not known to lead into a buffer
WorldVertexKind PointerKind = WorldVertexKind::Model;
bool CurrentColourWhite = false, CurrentNormalZero = false;
// Shadows of where fragments go: the frame object bound for drawing and reading, the scissor
// test off, every colour channel written (each only when known).
constexpr GLuint kFrameUnknown = ~0u;
GLuint FrameBound = kFrameUnknown;  // the object bound to both, when known
bool ScissorOff = false, AllColourChannels = false;
std::vector<ScreenVertex> ScreenVertices;  // a screen draw's vertices in the batch's format

constexpr GLenum kBlendFactors[11] = {GL_ONE,       GL_ZERO,      GL_ONE,       GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};

GLenum BlendFactor(Long code) { return code >= 1 && code <= 10 ? kBlendFactors[code] : GL_ONE; }

bool ReadsSourceAlpha(const DeviceState& state) {
  auto reads = [](Long code) { return code == 5 || code == 6; };
  return state.AlphaBlend && (reads(state.SrcBlend) || reads(state.DestBlend));
}

GLenum DepthFunction(const DeviceState& state) {
  return state.ZFunc >= 1 && state.ZFunc <= 8 ? GL_NEVER + state.ZFunc - 1 : GL_LEQUAL;
}
GLenum PolygonMode(const DeviceState& state) {
  static const GLenum kFillModes[3] = {GL_POINT, GL_LINE, GL_FILL};
  return state.FillMode >= 1 && state.FillMode <= 3 ? kFillModes[state.FillMode - 1] : GL_FILL;
}
// Direct3D names the winding it culls; GL names the winding of front faces. 0 culls nothing.
GLenum FrontFace(const DeviceState& state) {
  if (state.CullMode == 2) return GL_CCW;
  if (state.CullMode == 3) return GL_CW;
  return 0;
}

// What GL holds of the world draws' fragment state and texture stage, piece by piece (while
// AppliedValid). The blend factors, depth function, culled winding, stage set-up and alpha
// reference wait, as GL keeps them, while blending, the depth test, culling, texturing or the
// alpha test is off.
struct WorldFragmentGl {
  Shadowed<bool> blend, depthTest, depthMask, cull, cullBack, dither;
  Shadowed<GLenum> srcFactor, dstFactor, depthFunc, frontFace, polygonMode, shadeModel;
  Shadowed<bool> unit0, texturing, combine, alphaTest;
  Shadowed<GLuint> texture, sampler;
  Shadowed<int> alphaSources;  // 1 texture, 2 vertex, 3 both
  Shadowed<Single> alphaRef;
};
WorldFragmentGl Fragment;
bool Shadows = true;

void ApplyPixelPipeline(const DeviceState& state) {
  if (Changes(Fragment.blend, state.AlphaBlend)) Toggle(GL_BLEND, state.AlphaBlend);
  if (state.AlphaBlend) {
    const GLenum src = BlendFactor(state.SrcBlend), dst = BlendFactor(state.DestBlend);
    const bool srcChanges = Changes(Fragment.srcFactor, src), dstChanges = Changes(Fragment.dstFactor, dst);
    if (srcChanges || dstChanges) glBlendFunc(src, dst);
  }
  const bool depthTest = state.ZEnable != 0;
  if (Changes(Fragment.depthTest, depthTest)) Toggle(GL_DEPTH_TEST, depthTest);
  if (depthTest && Changes(Fragment.depthFunc, DepthFunction(state))) glDepthFunc(DepthFunction(state));
  if (Changes(Fragment.depthMask, state.ZWrite != 0)) glDepthMask(state.ZWrite ? GL_TRUE : GL_FALSE);
  const GLenum front = FrontFace(state);
  if (Changes(Fragment.cull, front != 0)) Toggle(GL_CULL_FACE, front != 0);
  if (front) {
    if (Changes(Fragment.cullBack, true)) glCullFace(GL_BACK);
    if (Changes(Fragment.frontFace, front)) glFrontFace(front);
  }
  if (Changes(Fragment.polygonMode, PolygonMode(state))) glPolygonMode(GL_FRONT_AND_BACK, PolygonMode(state));
  const GLenum shade = state.ShadeMode == 1 ? GL_FLAT : GL_SMOOTH;
  if (Changes(Fragment.shadeModel, shade)) glShadeModel(shade);
  if (Changes(Fragment.dither, state.Dither)) Toggle(GL_DITHER, state.Dither);
  WriteAllColourChannels();
  DisableScissor();
}

// Stage 0's alpha: the texture's (ALPHAOP 2), the vertex's, or both; with the colour key on the
// texture's alpha (0 on black texels) always joins, so that the alpha test cuts the key out.
bool TextureAlpha(const DeviceState& state) { return state.AlphaOp == 2 || state.ColorKey; }
bool VertexAlpha(const DeviceState& state) { return state.AlphaOp != 2; }

// The stage for the state's image. An image whose texels are all opaque white is not sampled
// where its alpha is not read alone: texture x vertex colour is then the vertex colour to the
// bit, and so is the alpha (1 x the vertex's). Its colour key's alpha test stays, on the vertex
// alpha it would have tested. The fragments come out the same, at a good part less work per
// pixel for the rasteriser (the radar and the HUD's backgrounds are drawn with such a texture).
TextureStage StageFor(const DeviceState& state) {
  const GLuint texture = ImageTexture(state.Texture);  // a changed image is uploaded first
  TextureStage stage{texture, texture != 0 && state.ColorKey};
  if (texture && WhiteUnsampled && VertexAlpha(state) && ImageTextureIsWhite(state.Texture)) stage.texture = 0;
  return stage;
}

// Stage 0 sampling the stage's texture (0 none): colour = texture x vertex colour; alpha as
// above.
void ApplyTextureStage(const DeviceState& state, const TextureStage& stage) {
  AppliedStage = stage;
  const GLuint texture = stage.texture;
  if (Changes(Fragment.unit0, true)) glActiveTexture(GL_TEXTURE0);
  if (Changes(Fragment.texturing, texture != 0)) Toggle(GL_TEXTURE_2D, texture != 0);
  const bool alphaTest = stage.keyTest;
  if (Changes(Fragment.alphaTest, alphaTest)) Toggle(GL_ALPHA_TEST, alphaTest);
  if (alphaTest && Changes(Fragment.alphaRef, ColourKeyAlphaReference(state)))
    glAlphaFunc(GL_GREATER, ColourKeyAlphaReference(state));
  if (!texture) return;
  if (Changes(Fragment.texture, texture)) glBindTexture(GL_TEXTURE_2D, texture);
  const GLuint sampler = SamplerFor(state.MagFilter, state.MinFilter);
  if (Changes(Fragment.sampler, sampler)) glBindSampler(0, sampler);
  if (Changes(Fragment.combine, true)) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
  }
  const bool textureAlpha = TextureAlpha(state), vertexAlpha = VertexAlpha(state);
  if (Changes(Fragment.alphaSources, (textureAlpha ? 1 : 0) | (vertexAlpha ? 2 : 0))) {
    if (textureAlpha && vertexAlpha) {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
      glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, textureAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR);
    }
  }
}

GLenum PrimitiveMode(int primitiveType) {
  static const GLenum kModes[6] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  return primitiveType >= 1 && primitiveType <= 6 ? kModes[primitiveType - 1] : GL_TRIANGLES;
}

// The states a world draw may change between two draws of a pass: the world matrix, the
// material and the texture (a pass draws many models under one SetRenderStates). Compared byte by
// byte around those three, which lie at the record's start, in its middle and at its end.
bool SameExceptPerObject(const DeviceState& a, const DeviceState& b) {
  static_assert(offsetof(DeviceState, World) == 0 && offsetof(DeviceState, Material) + sizeof(D3DMATERIAL7) ==
                                                          sizeof(DeviceState),
                "the per-object states lie at the ends of the record");
  auto bytes = [](const DeviceState& s) { return reinterpret_cast<const uint8_t*>(&s); };
  const size_t view = offsetof(DeviceState, View), texture = offsetof(DeviceState, Texture);
  const size_t lights = offsetof(DeviceState, LightOn), material = offsetof(DeviceState, Material);
  return std::memcmp(bytes(a) + view, bytes(b) + view, texture - view) == 0 &&
         std::memcmp(bytes(a) + lights, bytes(b) + lights, material - lights) == 0;
}

// Puts GL into the world state for a draw, setting only the pieces of GL state that differ from
// what GL holds: within a pass only the world matrix, material and texture can.
void ApplyWorldState(const DeviceState& state) {
  FlushScreenBatch();
  const TextureStage stage = StageFor(state);
  if (!Shadows) InvalidateWorldState();
  if (!AppliedValid) {
    InvalidateScreenBatchState();
    BindFrameObject();
    glUseProgram(0);
    Fragment = WorldFragmentGl{};
    ForgetWorldGl();
  } else if (SameExceptPerObject(Applied, state)) {
    if (!(stage == AppliedStage)) ApplyTextureStage(state, stage);
    ApplyWorldMaterial(state);
    ApplyWorldMatrix(state);
    Applied.World = state.World;
    Applied.Material = state.Material;
    Applied.Texture = state.Texture;
    return;
  }
  ApplyPixelPipeline(state);
  ApplyTextureStage(state, stage);
  ApplyWorldViewport(state);
  ApplyWorldLightsAndTransform(state);
  ApplyWorldMaterial(state);
  ApplyWorldFog(state);
  std::memcpy(&Applied, &state, sizeof state);  // padding too, so that memcmp can match
  AppliedValid = true;
}

// The arrays of a world vertex record at base (an offset into buffer, or client memory).
void SetWorldPointers(WorldVertexKind kind, GLuint buffer, const uint8_t* base) {
  if (buffer && PointerBuffer == buffer && PointerKind == kind) return;
  ForgetScreenPointers();
  BindArrayBuffer(buffer);
  glVertexPointer(3, GL_FLOAT, kWorldVertexBytes, base);
  if (kind == WorldVertexKind::Model) {
    UseClientArrays(kVertexArray | kNormalArray | kTexCoordArray);
    glNormalPointer(GL_FLOAT, kWorldVertexBytes, base + 12);
  } else {
    UseClientArrays(kVertexArray | kColourArray | kTexCoordArray);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kWorldVertexBytes, base + 16);
  }
  glTexCoordPointer(2, GL_FLOAT, kWorldVertexBytes, base + 24);
  PointerBuffer = buffer;
  PointerKind = kind;
}

// The world draw proper: state, arrays, the draw. indexBytes 0 draws the vertices in order; runs
// (pairs of first and count) draw those ranges of vertices in order instead of first .. count.
void DrawWorld(const DeviceState& state, WorldVertexKind kind, GLuint buffer, const uint8_t* base, GLuint indices,
               int indexBytes, int first, int count, int primitiveType, const std::vector<int>* runs = nullptr) {
  ApplyWorldState(state);
  SetWorldPointers(kind, buffer, base);
  bool colourMaterial = false;
  if (kind == WorldVertexKind::Model) {
    if (!CurrentColourWhite) glColor4f(1, 1, 1, 1);  // without lighting a model vertex is white
    CurrentColourWhite = true;
    CurrentNormalZero = false;  // the normal array leaves the current normal undefined
  } else {
    if (!CurrentNormalZero) glNormal3f(0, 0, 0);
    CurrentNormalZero = true;
    CurrentColourWhite = false;  // so does the colour array the current colour
    // Lit with lighting on, the vertex colour stands in for the material's diffuse colour.
    colourMaterial = state.Lighting;
    if (colourMaterial) {
      glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    }
  }
  GLenum mode = PrimitiveMode(primitiveType);
  if (indexBytes) {
    BindIndexBuffer(indices);
    glDrawElements(mode, count, indexBytes == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * indexBytes));
  } else if (runs) {
    for (size_t r = 0; r + 1 < runs->size(); r += 2) glDrawArrays(mode, (*runs)[r], (*runs)[r + 1]);
  } else {
    glDrawArrays(mode, first, count);
  }
  if (!buffer) PointerBuffer = 0;  // client memory: set anew at the next draw
  if (colourMaterial) {
    glDisable(GL_COLOR_MATERIAL);
    ForgetWorldMaterialDiffuse();
  }
}

// Clip runs. The rasteriser's vertex stage sends a whole draw down its slow per-triangle path
// (clipping, then vertices emitted a few triangles at a time) as soon as one vertex lies outside
// the view volume: a radar of ships whose marks run past its square pays that for every mark.
// A long triangle list from memory therefore goes as runs, in order: the stretches of triangles
// wholly inside the view volume (the fast path), and between them the triangles that cross its
// border (clipped as before). Triangles wholly beyond one of its planes give no fragment and are
// left out where they start or end such a stretch. The pixels stay the same: the same triangles
// reach the rasteriser in the same order, each clipped or not as before; only the draws differ.
// The inside test keeps a margin, so a triangle taken for inside is inside in the rasteriser's
// float arithmetic too (were it not, its run would merely take the slow path).
bool ClipRuns = true;
constexpr int kClipRunMinTriangles = 64;    // shorter lists go whole
constexpr int kClipRunMinInside = 12;       // shorter inside stretches stay with their neighbours
std::vector<uint8_t> TriangleClass;         // per triangle: 0 inside, 1 crossing, 2 beyond a plane
std::vector<int> Runs;                      // first vertex and count of each draw

// Outcode of a vertex: bit 0 inside (with a margin), bits 1.. beyond one plane (with a margin).
unsigned ClipCode(const double m[4][4], const uint8_t* vertex) {
  double c[4];
  const double margin = ToClipSpace(m, vertex, c);
  const double x = c[0], y = c[1], z = c[2], w = c[3];
  unsigned code = InsideViewVolume(c, margin) ? 1 : 0;
  if (x > w + margin) code |= 2;
  if (x < -w - margin) code |= 4;
  if (y > w + margin) code |= 8;
  if (y < -w - margin) code |= 16;
  if (z < -margin) code |= 32;  // Direct3D's depth runs 0 .. w
  if (z > w + margin) code |= 64;
  return code;
}

// The runs of a triangle list of count vertices at base, or false when it goes as one draw.
bool BuildClipRuns(const DeviceState& state, const uint8_t* base, int count) {
  Runs.clear();
  const int triangles = count / 3;
  if (!ClipRuns || triangles < kClipRunMinTriangles) return false;
  double m[4][4];
  WorldViewProjection(state, m);
  TriangleClass.resize(static_cast<size_t>(triangles));
  bool allInside = true;
  for (int t = 0; t < triangles; ++t) {
    const uint8_t* v = base + static_cast<size_t>(t) * 3 * kWorldVertexBytes;
    const unsigned a = ClipCode(m, v), b = ClipCode(m, v + kWorldVertexBytes), c = ClipCode(m, v + 2 * kWorldVertexBytes);
    const uint8_t kind = (a & b & c & 1) ? 0 : ((a & b & c) >> 1) ? 2 : 1;
    TriangleClass[static_cast<size_t>(t)] = kind;
    allInside = allInside && kind == 0;
  }
  if (allInside) return false;
  // Stretches of at least kClipRunMinInside inside triangles go alone; what lies between them
  // goes as one draw, less the triangles beyond a plane at its ends.
  auto addRun = [](int from, int to) {  // triangles from .. to - 1
    if (to > from) {
      Runs.push_back(from * 3);
      Runs.push_back((to - from) * 3);
    }
  };
  auto addBetween = [&addRun](int from, int to) {  // less the triangles beyond a plane at its ends
    while (from < to && TriangleClass[static_cast<size_t>(from)] == 2) ++from;
    while (to > from && TriangleClass[static_cast<size_t>(to - 1)] == 2) --to;
    addRun(from, to);
  };
  int rest = 0;  // the first triangle not yet drawn
  for (int t = 0; t < triangles;) {
    if (TriangleClass[static_cast<size_t>(t)] != 0) {
      ++t;
      continue;
    }
    int end = t;
    while (end < triangles && TriangleClass[static_cast<size_t>(end)] == 0) ++end;
    if (end - t >= kClipRunMinInside || (t == rest && end == triangles)) {
      addBetween(rest, t);
      addRun(t, end);
      rest = end;
    }
    t = end;
  }
  addBetween(rest, triangles);
  // The vertices past the last whole triangle drew nothing and still draw nothing.
  return true;
}

// Opaque source-alpha blends. A blend by the source alpha and its inverse of fragments whose
// alpha is 1 writes the source as it stands, colour and alpha, in the frame's 8 bits per channel;
// unblended the rasteriser reads no frame pixel for them. Vertex colours all of alpha 255, unlit,
// give such fragments where no sampled texture gives the alpha (an unsampled white one gives 1).
bool OpaqueUnblended = true;
DeviceState Unblended;  // the state drawn instead

const DeviceState& UnblendedWhereOpaque(const DeviceState& state, const uint8_t* base, int count) {
  if (!OpaqueUnblended || !state.AlphaBlend || state.SrcBlend != 5 || state.DestBlend != 6 || state.Lighting)
    return state;
  if (TextureAlpha(state) && StageFor(state).texture) return state;
  for (int i = 0; i < count; ++i)
    if (base[static_cast<size_t>(i) * kWorldVertexBytes + 19] != 255) return state;  // B, G, R, A at 16
  std::memcpy(&Unblended, &state, sizeof state);  // padding too, as the shadows compare bytes
  Unblended.AlphaBlend = false;
  return Unblended;
}

// One-colour lists. An unlit list whose vertices all carry the same colour and specular words
// gives every fragment that colour whether it is interpolated or not; drawn flat, the rasteriser
// sets up and steps no colour planes for its triangles and lines. The radar's dial, rings,
// pulses and ship marks are such lists.
bool OneColourFlat = true;
DeviceState Flat;  // the state drawn instead

const DeviceState& FlatWhereOneColour(const DeviceState& state, const uint8_t* base, int count) {
  if (!OneColourFlat || state.Lighting || state.ShadeMode == 1) return state;
  uint64_t first;  // colour and specular, at 16
  std::memcpy(&first, base + 16, sizeof first);
  for (int i = 1; i < count; ++i) {
    uint64_t words;
    std::memcpy(&words, base + static_cast<size_t>(i) * kWorldVertexBytes + 16, sizeof words);
    if (words != first) return state;
  }
  std::memcpy(&Flat, &state, sizeof state);  // padding too, as the shadows compare bytes
  Flat.ShadeMode = 1;
  return Flat;
}

// Opaque model draws. A model's fragments take their alpha from the material's diffuse alpha
// (lit; clamped to 1) or the white current colour (unlit), times, where the stage reads it, the
// texture's: a texture without a black texel has alpha 1 wherever it is sampled (the colour key
// cut nothing out of it, and no filter mixes anything else in). Fragments of alpha 1 all pass the
// key's alpha test, and a blend by the source alpha and its inverse writes them as they stand,
// colour and alpha: such a draw goes without the key and, so blended, unblended. The rasteriser
// then tests no alpha and reads no frame pixel for it. The lit pass of the ships' hulls and turrets
// and the radar's station are such draws.
bool OpaqueUnkeyed = true;
DeviceState Unkeyed;  // the state drawn instead

const DeviceState& UnkeyedWhereOpaque(const DeviceState& state) {
  if (!OpaqueUnkeyed) return state;
  const bool sourceBlend = state.AlphaBlend && state.SrcBlend == 5 && state.DestBlend == 6;
  if (!state.ColorKey && !sourceBlend) return state;
  if (state.Lighting && !(state.Material.diffuse.a >= 1.0f)) return state;
  if (TextureAlpha(state) && ImageTexture(state.Texture) && !ImageTextureIsOpaque(state.Texture)) return state;
  std::memcpy(&Unkeyed, &state, sizeof state);  // padding too, as the shadows compare bytes
  Unkeyed.ColorKey = false;
  if (sourceBlend) Unkeyed.AlphaBlend = false;
  return Unkeyed;
}

// Whether a list drawn in the state gives every fragment its vertex colour as it stands and
// writes it over the frame's pixel: unlit, unfogged, sampling no texture, testing no alpha or
// depth, unblended, culling nothing, filled (see gl_squares.cpp).
bool MaskableState(const DeviceState& state) {
  if (state.Lighting || state.Fog || state.AlphaBlend || state.ZEnable || FrontFace(state) ||
      PolygonMode(state) != GL_FILL)
    return false;
  const TextureStage stage = StageFor(state);
  return stage.texture == 0 && !stage.keyTest;
}

// Deferred depth clears. The rasteriser clears part of the depth buffer as a whole draw, a quad
// written over every pixel of the part. The radar clears its square so that its station, a few
// dozen pixels in the middle, shows over whatever depth the world left there. A depth clear of
// part of the frame is therefore owed instead of done at once: a draw that tests depth first
// clears what it can reach of what is owed (a wireframe drawn as lines the box of its lines with
// a margin, any other world draw its viewport with a margin, a screen draw the whole frame), and
// a clear of the whole depth forgets the debt. Depth is only seen through the depth test (it is
// never read back), so every fragment meets the depth it would have met had the clear been done
// at once: the pixels are the same.
struct OwedDepth {
  int x0, y0, x1, y1;  // frame pixels x0 .. x1 - 1, y0 .. y1 - 1 in GL's rows (from the bottom)
  Single z;
};
bool DeferDepthClears = true;
constexpr size_t kMaxOwedDepth = 32;  // more pieces are cleared at once
constexpr int kReachMargin = 2;       // pixels a draw may reach past its box (line ends, rounding)
std::vector<OwedDepth> Owed, OwedKept;

void ClearDepthPiece(const OwedDepth& r) {
  glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  glClearDepth(r.z);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// Takes the box x0 .. x1, y0 .. y1 out of the owed pieces, clearing what lay inside it when pay.
// Whether GL cleared anything.
bool CutOwedDepth(int x0, int y0, int x1, int y1, bool pay) {
  OwedKept.clear();
  bool cleared = false;
  for (const OwedDepth& r : Owed) {
    const int ix0 = std::max(r.x0, x0), iy0 = std::max(r.y0, y0), ix1 = std::min(r.x1, x1), iy1 = std::min(r.y1, y1);
    if (ix0 >= ix1 || iy0 >= iy1) {
      OwedKept.push_back(r);
      continue;
    }
    if (pay) {
      if (!cleared) {
        BindFrameObject();
        glEnable(GL_SCISSOR_TEST);
        ScissorOff = false;
        glDepthMask(GL_TRUE);
      }
      cleared = true;
      ClearDepthPiece(OwedDepth{ix0, iy0, ix1, iy1, r.z});
    }
    // What is left of the piece: the rows below and above the box, then left and right of it.
    if (iy0 > r.y0) OwedKept.push_back(OwedDepth{r.x0, r.y0, r.x1, iy0, r.z});
    if (r.y1 > iy1) OwedKept.push_back(OwedDepth{r.x0, iy1, r.x1, r.y1, r.z});
    if (ix0 > r.x0) OwedKept.push_back(OwedDepth{r.x0, iy0, ix0, iy1, r.z});
    if (r.x1 > ix1) OwedKept.push_back(OwedDepth{ix1, iy0, r.x1, iy1, r.z});
  }
  Owed.swap(OwedKept);
  return cleared;
}

// GL as the world draws and the screen batch left it after clears of the depth.
void AfterDepthClears() {
  DisableScissor();
  if (Fragment.depthMask.known && !Fragment.depthMask.value) glDepthMask(GL_FALSE);
  InvalidateScreenBatchState();  // its depth mask may have changed
}

// Clears what is owed in the box (frame pixels, GL's rows).
void PayOwedDepth(int x0, int y0, int x1, int y1) {
  if (CutOwedDepth(x0, y0, x1, y1, true)) AfterDepthClears();
}

// Before a world draw: what it can reach of the owed depth, the box of its viewport (D3D's rows)
// or, given, of its primitives in normalised device coordinates.
void PayOwedDepthBefore(const DeviceState& state, const float* ndcBox = nullptr) {
  if (Owed.empty() || !state.ZEnable) return;
  FlushScreenBatch();  // drawn before this draw, it pays first what it reaches
  const D3DVIEWPORT7& v = state.Viewport;
  const int bottom = kFrameHeight - static_cast<int>(v.Y) - static_cast<int>(v.Height);
  double x0 = static_cast<double>(v.X), y0 = static_cast<double>(bottom);
  double x1 = x0 + static_cast<double>(v.Width), y1 = y0 + static_cast<double>(v.Height);
  if (ndcBox) {
    const double left = x0, low = y0;
    x0 = left + (ndcBox[0] + 1.0) * 0.5 * v.Width;
    x1 = left + (ndcBox[2] + 1.0) * 0.5 * v.Width;
    y0 = low + (ndcBox[1] + 1.0) * 0.5 * v.Height;
    y1 = low + (ndcBox[3] + 1.0) * 0.5 * v.Height;
  }
  PayOwedDepth(static_cast<int>(std::floor(x0)) - kReachMargin, static_cast<int>(std::floor(y0)) - kReachMargin,
               static_cast<int>(std::ceil(x1)) + kReachMargin, static_cast<int>(std::ceil(y1)) + kReachMargin);
}

// Held model draws. Between BeginHeldModelDraws and EndHeldModelDraws the solid model draws are
// held and then drawn in an order that changes the fewest fragment states: llvmpipe stores its
// whole fragment state (some 20 KB with every texture slot) into the frame's scene at each draw
// whose fragment state differs from the draw before, so parts drawn in two alternating passes pay
// that at every draw. A draw moves before an earlier one only where their boxes on the screen
// cannot meet: each fragment lands on pixels that the other draw cannot touch, so blending and
// depth come out the same in either order. The box is that of the part's box's eight corners
// through the draw's transforms (all in front of the eye), widened by two pixels against rounding;
// a draw without one meets every other. Anything else that reaches GL draws the held draws first.
bool HoldModelDraws = true;  // the switch (tests compare the two)
bool Holding = false;        // between Begin and End
bool Emitting = false;       // drawing the held draws
constexpr int kMaxHeld = 64;
struct HeldDraw {
  DeviceState state;
  VertexBuffer buffer;
  int first = 0, count = 0, primitiveType = 0;
  bool bounded = false;
  double box[4] = {};  // left, top, right, bottom in frame pixels
  uint64_t after = 0;  // the earlier held draws whose boxes meet this one's
};
HeldDraw Held[kMaxHeld];
int HeldCount = 0;

// The draw's box on the frame through world x view x projection m, or false when it has none (a
// corner at or behind the eye).
bool ScreenBox(const DeviceState& state, const double m[4][4], const VertexBuffer& buffer, double box[4]) {
  const D3DVIEWPORT7& v = state.Viewport;
  box[0] = box[1] = HUGE_VAL;
  box[2] = box[3] = -HUGE_VAL;
  for (int corner = 0; corner < 8; ++corner) {
    const double x = (corner & 1) ? buffer.high[0] : buffer.low[0];
    const double y = (corner & 2) ? buffer.high[1] : buffer.low[1];
    const double z = (corner & 4) ? buffer.high[2] : buffer.low[2];
    double c[4];
    for (int j = 0; j < 4; ++j) c[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
    if (!(c[3] > 1e-6) || !std::isfinite(c[0]) || !std::isfinite(c[1])) return false;
    const double sx = v.X + (c[0] / c[3] + 1) * 0.5 * v.Width, sy = v.Y + (1 - c[1] / c[3]) * 0.5 * v.Height;
    box[0] = std::min(box[0], sx);
    box[1] = std::min(box[1], sy);
    box[2] = std::max(box[2], sx);
    box[3] = std::max(box[3], sy);
  }
  if (!std::isfinite(box[0] + box[1] + box[2] + box[3])) return false;
  box[0] -= 2;
  box[1] -= 2;
  box[2] += 2;
  box[3] += 2;
  return true;
}

// Model draws outside the view volume. Every vertex of a part lies in its buffer's box, and clip
// coordinates are an affine image of the part's own: when the box's eight corners all lie beyond
// one plane of the view volume in clip space, so do all its vertices and every point of its
// primitives, whatever the sign of w, and GL clips them all away. No fragment is drawn and no
// depth written, so the draw is left out; the rasteriser would still shade its vertices and clip
// each triangle (parts that turn off the side of a small viewport pay that at every frame). The
// test keeps a margin, so a corner taken for beyond is beyond in GL's float arithmetic too.
bool SkipOutside = true;

bool OutsideViewVolume(const double m[4][4], const VertexBuffer& buffer) {
  unsigned beyondAll = 0x3F;  // the planes every corner so far lies beyond
  for (int corner = 0; corner < 8 && beyondAll; ++corner) {
    const double x = (corner & 1) ? buffer.high[0] : buffer.low[0];
    const double y = (corner & 2) ? buffer.high[1] : buffer.low[1];
    const double z = (corner & 4) ? buffer.high[2] : buffer.low[2];
    double c[4];
    for (int j = 0; j < 4; ++j) c[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
    const double margin = 1e-4 * (std::abs(c[0]) + std::abs(c[1]) + std::abs(c[2]) + std::abs(c[3]));
    unsigned beyond = 0;  // a NaN lies beyond none
    if (c[0] - c[3] > margin) beyond |= 1;
    if (-c[0] - c[3] > margin) beyond |= 2;
    if (c[1] - c[3] > margin) beyond |= 4;
    if (-c[1] - c[3] > margin) beyond |= 8;
    if (-c[2] > margin) beyond |= 16;  // Direct3D's depth runs 0 .. w
    if (c[2] - c[3] > margin) beyond |= 32;
    beyondAll &= beyond;
  }
  return beyondAll != 0;
}

bool Meet(const HeldDraw& a, const HeldDraw& b) {
  if (!a.bounded || !b.bounded) return true;
  return !(a.box[2] < b.box[0] || b.box[2] < a.box[0] || a.box[3] < b.box[1] || b.box[3] < a.box[1]);
}

// The same fragment state for the rasteriser: the whole state but the world and the material
// (which reach only the vertex stage).
bool SameFragmentState(const DeviceState& a, const DeviceState& b) {
  return a.Texture == b.Texture && SameExceptPerObject(a, b);
}

void DrawModelNow(const DeviceState& state, const VertexBuffer& buffer, int first, int count, int primitiveType);

// Merged runs (gl3d.h): consecutive held draws of triangle lists whose states are the same to the
// byte but for the world matrix go as one draw, their vertices carried through their worlds on
// our side, under the view alone. The draws keep their order and their triangles theirs. A draw
// alone goes so too: a part's glow pass tests depth for equal against its lit pass, so the two
// must carry its vertices alike however the passes fall into runs.
bool Mergeable(const HeldDraw& d) {
  return d.primitiveType == 4 && d.count >= 3 && IsVertexBufferAlive(d.buffer) && MergeableWorld(d.state.World);
}
bool SameButWorld(const DeviceState& a, const DeviceState& b) {
  const size_t view = offsetof(DeviceState, View);
  return std::memcmp(reinterpret_cast<const uint8_t*>(&a) + view, reinterpret_cast<const uint8_t*>(&b) + view,
                     sizeof(DeviceState) - view) == 0;
}
DeviceState Merged;  // the state the run is drawn with

// The held draws picks[0 .. n - 1] as one draw; false (nothing drawn) when they cannot go so.
bool DrawModelRun(const int* picks, int n) {
  ModelRunPart parts[kMaxHeld];
  for (int i = 0; i < n; ++i) {
    const HeldDraw& d = Held[picks[i]];
    parts[i] = ModelRunPart{&d.buffer, d.first, d.count, &d.state.World};
  }
  const DeviceState& first = Held[picks[0]].state;
  const ModelRun run = BuildModelRun(parts, n, first.Lighting);
  if (run.count == 0) return false;
  std::memcpy(&Merged, &first, sizeof first);  // padding too, as the shadows compare bytes
  Merged.World = D3DMATRIX{};
  for (int i = 0; i < 4; ++i) Merged.World.m[i][i] = 1;
  const DeviceState& state = UnkeyedWhereOpaque(Merged);
  PayOwedDepthBefore(state);
  DrawWorld(state, WorldVertexKind::Model, run.vertices, nullptr, run.indices, 4, run.first, run.count, 4);
  return true;
}

}  // namespace

void FlushModelDraws() {
  if (HeldCount == 0 || Emitting) return;
  Emitting = true;
  uint64_t drawn = 0;
  int last = -1;
  int order[kMaxHeld];
  for (int k = 0; k < HeldCount; ++k) {
    // The draw with the last one's fragment state among those free to go, else the first free.
    int pick = -1;
    for (int i = 0; i < HeldCount; ++i) {
      if ((drawn >> i & 1) || (Held[i].after & ~drawn)) continue;
      if (pick < 0) pick = i;
      if (last < 0 || SameFragmentState(Held[last].state, Held[i].state)) {
        pick = i;
        break;
      }
    }
    order[k] = pick;
    drawn |= uint64_t{1} << pick;
    last = pick;
  }
  RestartModelRuns();
  for (int k = 0; k < HeldCount;) {
    int end = k + 1;
    const bool merge = ModelRunsMergedOn() && Mergeable(Held[order[k]]);
    if (merge)
      while (end < HeldCount && Mergeable(Held[order[end]]) && SameButWorld(Held[order[k]].state, Held[order[end]].state))
        ++end;
    if (merge && DrawModelRun(order + k, end - k)) {
      k = end;
      continue;
    }
    for (; k < end; ++k) {
      const HeldDraw& d = Held[order[k]];
      if (IsVertexBufferAlive(d.buffer)) DrawModelNow(d.state, d.buffer, d.first, d.count, d.primitiveType);
    }
  }
  HeldCount = 0;
  Emitting = false;
}

void ForgetModelDraws() { HeldCount = 0; }

void BeginHeldModelDraws() {
  FlushModelDraws();
  Holding = HoldModelDraws;
}

void EndHeldModelDraws() {
  FlushModelDraws();
  Holding = false;
}

void SetModelDrawsHeld(bool on) {
  FlushModelDraws();
  HoldModelDraws = on;
  Holding = false;
}

void SetOutsideModelDrawsSkipped(bool on) { SkipOutside = on; }

void PayOwedDepthEverywhere() {
  if (!Owed.empty()) PayOwedDepth(-1, -1, kFrameWidth + 1, kFrameHeight + 1);
}

void SetDeferredDepthClears(bool on) {
  PayOwedDepthEverywhere();
  DeferDepthClears = on;
}

void WorldViewProjection(const DeviceState& state, double m[4][4]) {
  double wv[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += double(state.World.m[i][k]) * state.View.m[k][j];
      wv[i][j] = sum;
    }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += wv[i][k] * state.Projection.m[k][j];
      m[i][j] = sum;
    }
}

Single ColourKeyAlphaReference(const DeviceState& state) {
  if (!state.ColorKey) return -1;
  // Under linear filtering the key's edge blends into its neighbours; when the blend does not
  // read the alpha, half coverage decides.
  bool linear = state.MagFilter != 1 || state.MinFilter != 1;
  return linear && !ReadsSourceAlpha(state) ? 0.5f : 0.0f;
}

void ResetDeviceState(DeviceState& state) {
  state = DeviceState{};
  for (D3DMATRIX* matrix : {&state.World, &state.View, &state.Projection}) {
    *matrix = D3DMATRIX{};
    for (int i = 0; i < 4; ++i) matrix->m[i][i] = 1;
  }
}

void InvalidateDeviceState() {
  InvalidateWorldState();
  InvalidateScreenBatchState();
  ArraysEnabled = kArraysUnknown;
  ArrayBufferBound = IndexBufferBound = kBufferUnknown;
  FrameBound = kFrameUnknown;
  ScissorOff = AllColourChannels = false;
}

void NoteWholeFrameWrites() { ScissorOff = AllColourChannels = true; }

void BindFrameObject() {
  if (FrameBound == FrameObject()) return;
  FrameBound = FrameObject();
  glBindFramebuffer(GL_FRAMEBUFFER, FrameBound);
}

void DisableScissor() {
  if (ScissorOff) return;
  glDisable(GL_SCISSOR_TEST);
  ScissorOff = true;
}

void WriteAllColourChannels() {
  if (AllColourChannels) return;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  AllColourChannels = true;
}

void SetClipRuns(bool on) { ClipRuns = on; }
void SetWhiteTexturesUnsampled(bool on) {
  WhiteUnsampled = on;
  InvalidateWorldState();
}
void SetOpaqueBlendsUnblended(bool on) { OpaqueUnblended = on; }
void SetOneColourListsFlat(bool on) { OneColourFlat = on; }
void SetOpaqueModelsUnkeyed(bool on) { OpaqueUnkeyed = on; }

bool WorldStateShadowsOn() { return Shadows; }
void SetWorldStateShadows(bool on) {
  Shadows = on;
  InvalidateWorldState();
}

void InvalidateWorldState() {
  AppliedValid = false;
  PointerBuffer = 0;
  CurrentColourWhite = CurrentNormalZero = false;
}

void UseClientArrays(unsigned arrays) {
  static const GLenum kArrays[4] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY, GL_COLOR_ARRAY, GL_TEXTURE_COORD_ARRAY};
  for (int i = 0; i < 4; ++i) {
    unsigned bit = 1u << i;
    bool on = (arrays & bit) != 0;
    if (ArraysEnabled != kArraysUnknown && ((ArraysEnabled & bit) != 0) == on) continue;
    if (on) glEnableClientState(kArrays[i]);
    else glDisableClientState(kArrays[i]);
  }
  ArraysEnabled = arrays;
}

void BindArrayBuffer(GLuint buffer) {
  if (buffer == ArrayBufferBound) return;
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  ArrayBufferBound = buffer;
}

void BindIndexBuffer(GLuint buffer) {
  if (buffer == IndexBufferBound) return;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  IndexBufferBound = buffer;
}

void DrawScreenVertices(const DeviceState& state, const void* verts, int count, int primitiveType) {
  if (!FrameObject() || count <= 0) return;
  FlushModelDraws();
  ScreenRun run;
  run.texture = ImageTexture(state.Texture);
  if (run.texture) {
    run.whiteTexture = ImageTextureIsWhite(state.Texture);
    run.sampler = SamplerFor(state.MagFilter, state.MinFilter);
    run.textureAlpha = TextureAlpha(state);
    run.vertexAlpha = VertexAlpha(state);
    run.alphaRef = ColourKeyAlphaReference(state);  // -1 with the key off
  }
  run.blend = state.AlphaBlend;
  run.srcFactor = BlendFactor(state.SrcBlend);
  run.dstFactor = BlendFactor(state.DestBlend);
  run.depthFunc = state.ZEnable ? DepthFunction(state) : 0;
  run.depthWrite = state.ZWrite != 0;
  run.frontFace = FrontFace(state);
  run.polygonMode = PolygonMode(state);
  run.shadeModel = state.ShadeMode == 1 ? GL_FLAT : GL_SMOOTH;
  run.dither = state.Dither;
  BeginScreenRun(run);
  // Screen vertices carry their final colour: never lit or fogged, their rhw and specular unused.
  ScreenVertices.resize(static_cast<size_t>(count));
  const uint8_t* bytes = static_cast<const uint8_t*>(verts);
  for (int i = 0; i < count; ++i, bytes += kScreenVertexBytes) {
    ScreenVertex& v = ScreenVertices[static_cast<size_t>(i)];
    std::memcpy(&v.x, bytes, 12);
    std::memcpy(&v.colour, bytes + 16, 4);
    std::memcpy(&v.u, bytes + 24, 8);
  }
  AddScreenPrimitives(ScreenVertices.data(), count, primitiveType);
}

void DrawWorldVertices(const DeviceState& requested, WorldVertexKind kind, const void* verts, int first, int count,
                       int primitiveType) {
  if (!FrameObject() || count <= 0 || !verts) return;
  FlushModelDraws();
  const uint8_t* base = static_cast<const uint8_t*>(verts) + static_cast<size_t>(first) * kWorldVertexBytes;
  const DeviceState& state =
      kind == WorldVertexKind::Lit
          ? FlatWhereOneColour(UnblendedWhereOpaque(requested, base, count), base, count)
          : UnkeyedWhereOpaque(requested);
  PayOwedDepthBefore(state);
  if (primitiveType == 4 && kind == WorldVertexKind::Lit && MaskableState(state)) {
    if (const std::vector<uint8_t>* rest = OneColourSquaresAsPoints(state, base, count)) {
      if (rest->empty()) return;
      base = rest->data();
      count = static_cast<int>(rest->size() / kWorldVertexBytes);
    }
  }
  if (primitiveType == 4 && BuildClipRuns(state, base, count)) {
    if (!Runs.empty()) DrawWorld(state, kind, 0, base, 0, 0, 0, count, primitiveType, &Runs);
    return;
  }
  DrawWorld(state, kind, 0, base, 0, 0, 0, count, primitiveType);
}

namespace {
void DrawModelNow(const DeviceState& requested, const VertexBuffer& buffer, int first, int count, int primitiveType) {
  const DeviceState& state = UnkeyedWhereOpaque(requested);
  if (state.FillMode == 2 && primitiveType == 4) {
    const WireLines lines = WireframeLines(state, buffer, first, count);
    if (lines.indices) {
      PayOwedDepthBefore(state, lines.box);
      return DrawWorld(state, WorldVertexKind::Model, buffer.id, nullptr, lines.indices, lines.indexBytes, 0,
                       lines.count, 2);
    }
  }
  PayOwedDepthBefore(state);
  DrawWorld(state, WorldVertexKind::Model, buffer.id, nullptr, buffer.indices, buffer.indexBytes, first, count,
            primitiveType);
}
}  // namespace

void DrawModelBuffer(const DeviceState& state, const VertexBuffer& buffer, int first, int count, int primitiveType) {
  if (!FrameObject() || count <= 0 || !IsVertexBufferAlive(buffer)) return;
  double m[4][4];
  WorldViewProjection(state, m);
  if (SkipOutside && OutsideViewVolume(m, buffer)) return;
  // Only filled triangles are held: their fragments lie inside the box of their corners.
  if (!Holding || state.FillMode != 3 || primitiveType < 4 || primitiveType > 6) {
    FlushModelDraws();
    return DrawModelNow(state, buffer, first, count, primitiveType);
  }
  if (HeldCount == kMaxHeld) FlushModelDraws();
  if (HeldCount == 0) FlushScreenBatch();  // what was drawn before goes first
  HeldDraw& d = Held[HeldCount];
  std::memcpy(&d.state, &state, sizeof state);  // padding too, as the shadows compare bytes
  d.buffer = buffer;
  d.first = first;
  d.count = count;
  d.primitiveType = primitiveType;
  d.bounded = ScreenBox(state, m, buffer, d.box);
  d.after = 0;
  for (int i = 0; i < HeldCount; ++i)
    if (Meet(Held[i], d)) d.after |= uint64_t{1} << i;
  ++HeldCount;
}

void ClearFrame(int x, int y, int width, int height, bool colour, uint32_t argb, bool depth, Single z) {
  if (!FrameObject() || (!colour && !depth)) return;
  FlushModelDraws();
  FlushScreenBatch();
  BindFrameObject();
  // A rectangle that covers the frame clears it whole, without the scissor.
  bool whole = x <= 0 && y <= 0 && x + width >= kFrameWidth && y + height >= kFrameHeight;
  if (depth) {
    // What the clear covers is owed no more.
    const int bottom = kFrameHeight - y - height;
    CutOwedDepth(x, bottom, x + width, bottom + height, false);
    if (!whole && !colour && DeferDepthClears && width > 0 && height > 0) {
      Owed.push_back(OwedDepth{x, bottom, x + width, bottom + height, z});
      if (Owed.size() > kMaxOwedDepth) PayOwedDepthEverywhere();
      return;
    }
  }
  if (whole) {
    DisableScissor();
  } else {
    glEnable(GL_SCISSOR_TEST);
    ScissorOff = false;
    glScissor(x, kFrameHeight - y - height, width, height);
  }
  GLbitfield bits = 0;
  if (colour) {
    WriteAllColourChannels();
    GLfloat rgba[4];
    ToColour(argb, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
    // Nothing uses the stencil that shares the depth buffer's words; clearing it with the depth
    // lets the driver fill whole words instead of keeping the stencil bytes of each.
    if (whole) bits |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(bits);
  DisableScissor();
  // The world draws' depth mask back as they set it.
  if (depth && Fragment.depthMask.known && !Fragment.depthMask.value) glDepthMask(GL_FALSE);
  InvalidateScreenBatchState();  // its depth mask may have changed
}
