// The screen batch (see gl_internal.h): one growing array of indexed triangles for everything
// drawn on the frame in 2D, drawn with one small program.
//
// The program does per vertex what the fixed-function stage did per draw: texture colour times
// vertex colour, the alpha from the texture, the vertex or both, the colour key's alpha test, so
// that runs differing only there share one draw. An opaque run and a run blended by its source
// alpha share a draw too: the blend takes its factor from the program's second output (a
// dual-source blend), 1 for the opaque vertices, which leaves their colour and alpha exactly as
// an unblended draw writes them. Without dual-source blending they stay separate draws.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {

// Vertex flags (small integers carried as a float).
constexpr int kTextured = 1, kTextureAlpha = 2, kVertexAlpha = 4, kOpaque = 8;

const char* kScreenVertexShader =
    "#version 130\n"
    "out vec2 uv;\n"
    "flat out int flags;\n"
    "flat out float alphaRef;\n"
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  gl_FrontColor = gl_Color;\n"
    "  uv = gl_MultiTexCoord0.xy;\n"
    "  flags = int(gl_MultiTexCoord0.z);\n"
    "  alphaRef = gl_MultiTexCoord0.w;\n"
    "}\n";

// FLAGS and REF, when defined, make a program for a batch whose vertices all have those flags.
// SHARED, OPAQUE_REF and BLENDED_REF make one for a batch of opaque and blended runs whose flags
// differ only in the opaque bit, each kind with one reference: only that bit is read per vertex.
// QUANTIZED compares the alpha with its reference as 8-bit levels, as the fixed-function alpha
// test does on a frame of 8 bits per channel (and Direct3D's did with its 0..255 reference).
const char* kScreenFragmentShader =
    "uniform sampler2D frame;\n"
    "in vec2 uv;\n"
    "#ifdef FLAGS\n"
    "const int flags = FLAGS;\n"
    "const float alphaRef = REF;\n"
    "#define shared flags\n"
    "#elif defined(SHARED)\n"
    "flat in int flags;\n"
    "const int shared = SHARED;\n"
    "#define alphaRef ((flags & 8) != 0 ? OPAQUE_REF : BLENDED_REF)\n"
    "#else\n"
    "flat in int flags;\n"
    "flat in float alphaRef;\n"
    "#define shared flags\n"
    "#endif\n"
    "out vec4 colour;\n"
    "#if DUAL\n"
    "out vec4 factor;\n"
    "#endif\n"
    "#if QUANTIZED\n"
    "float Level(float x) { return roundEven(clamp(x, 0.0, 1.0) * 255.0); }\n"
    "bool Passes(float alpha) { return alphaRef < 0.0 || Level(alpha) > Level(alphaRef); }\n"
    "#else\n"
    "bool Passes(float alpha) { return alpha > alphaRef; }\n"
    "#endif\n"
    "void main() {\n"
    "  vec4 t = texture(frame, uv);\n"
    "  if ((shared & 1) == 0) t = vec4(1.0);\n"
    "  float alpha = 1.0;\n"
    "  if ((shared & 2) != 0) alpha = t.a;\n"
    "  if ((shared & 4) != 0) alpha = alpha * gl_Color.a;\n"
    "  if (!Passes(alpha)) discard;\n"
    "  colour = vec4(t.rgb * gl_Color.rgb, alpha);\n"
    "#if DUAL\n"
    "  factor = vec4((flags & 8) != 0 ? 1.0 : alpha);\n"
    "#endif\n"
    "}\n";

// What one draw of the batch shares.
struct BatchState {
  GLuint texture = 0, sampler = 0;  // 0 while only untextured runs are in
  enum Blend { Off, SourceAlpha, Other } blend = Off;
  GLenum srcFactor = 0, dstFactor = 0;  // Other
  GLenum depthFunc = 0;
  bool depthWrite = false;
  GLenum frontFace = 0, polygonMode = GL_FILL, shadeModel = 0;
  bool dither = false;
};

// A program for the batches whose vertices all share their flags and alpha reference: with
// those as constants it does no more per pixel than the fixed-function stage did. A split
// variant serves a batch of opaque and blended runs (a dual-source blend) that share their flags
// but for the opaque bit: flags are those shared, alphaRef the opaque runs' reference and
// blendedRef the blended runs'.
struct Variant {
  bool split = false;
  float flags = 0, alphaRef = 0, blendedRef = 0;
  GLuint program = 0;
};
constexpr size_t kMaxVariants = 32;

struct Batch {
  GLuint program = 0;  // any flags per vertex
  std::vector<Variant> variants;
  GLuint appliedProgram = 0;
  bool dualSource = false;
  bool quantizedAlpha = true;
  bool batching = true;
  bool constantFlat = true;
  bool whiteUnsampled = true;
  std::vector<ScreenVertex> vertices;  // both keep their capacity from frame to frame
  std::vector<uint32_t> indices;
  BatchState state;
  bool hasOpaque = false, hasBlended = false;  // runs of the SourceAlpha blend
  float flags = 0, alphaRef = -1;              // of the current run
  BatchState::Blend runBlend = BatchState::Off;
  bool sameFlags = true;                       // every run of the batch has the first run's
  float batchFlags = 0, batchAlphaRef = 0;
  // Every run's flags but the opaque bit are splitFlags, and every opaque run's reference is
  // opaqueRef, every blended run's blendedRef (NaN until a run of the kind joins).
  bool splitFlags = true;
  int sharedFlags = 0;
  float opaqueRef = 0, blendedRef = 0;
  bool applied = false;                        // GL holds the batch's program and transforms
  const ScreenVertex* pointers = nullptr;      // the array GL's client pointers point into
  BatchState appliedState;                     // what GL holds of the last drawn batch
  GLenum appliedBlend[2] = {};
  bool appliedBlending = false;
  bool depthMaskKnown = false, appliedDepthMask = false;
};
Batch Screen;

BatchState::Blend BlendOf(const ScreenRun& run) {
  if (!run.blend) return BatchState::Off;
  if (run.srcFactor == GL_SRC_ALPHA && run.dstFactor == GL_ONE_MINUS_SRC_ALPHA) return BatchState::SourceAlpha;
  return BatchState::Other;
}

// Whether the run can join the batch as it stands, and the batch's state with it.
bool Joins(const ScreenRun& run, BatchState& joined) {
  joined = Screen.state;
  if (Screen.vertices.empty()) {
    joined = BatchState{};
    joined.texture = run.texture;
    joined.sampler = run.texture ? run.sampler : 0;
    joined.blend = BlendOf(run);
    if (joined.blend == BatchState::Other) {
      joined.srcFactor = run.srcFactor;
      joined.dstFactor = run.dstFactor;
    }
    joined.depthFunc = run.depthFunc;
    joined.depthWrite = run.depthFunc != 0 && run.depthWrite;
    joined.frontFace = run.frontFace;
    joined.polygonMode = run.polygonMode;
    joined.shadeModel = run.shadeModel;
    joined.dither = run.dither;
    return true;
  }
  if (!Screen.batching) return false;
  if (run.texture) {
    if (joined.texture && (joined.texture != run.texture || joined.sampler != run.sampler)) return false;
    joined.texture = run.texture;
    joined.sampler = run.sampler;
  }
  BatchState::Blend blend = BlendOf(run);
  if (blend == BatchState::Other || joined.blend == BatchState::Other) {
    if (blend != joined.blend || run.srcFactor != joined.srcFactor || run.dstFactor != joined.dstFactor) return false;
  } else if (blend != joined.blend) {
    // An opaque run and a source-alpha run share a draw only through the dual-source blend.
    if (!Screen.dualSource) return false;
    joined.blend = BatchState::SourceAlpha;
  }
  if (run.depthFunc != joined.depthFunc || (run.depthFunc != 0 && run.depthWrite) != joined.depthWrite) return false;
  if (run.frontFace != joined.frontFace || run.polygonMode != joined.polygonMode || run.dither != joined.dither)
    return false;
  if (run.shadeModel) {
    if (joined.shadeModel && joined.shadeModel != run.shadeModel) return false;
    joined.shadeModel = run.shadeModel;
  }
  return true;
}

GLuint CompileVariant(const std::string& defines, bool dualSource) {
  std::string fragment = "#version 130\n#define QUANTIZED " + std::to_string(Screen.quantizedAlpha ? 1 : 0) + "\n" +
                         defines + kScreenFragmentShader;
  return LinkProgram(kScreenVertexShader, fragment.c_str(), dualSource);
}

// The program for the batch: its variant when all its vertices share their flags, or all but the
// opaque bit in a batch of opaque and blended runs.
GLuint ProgramFor() {
  if (Screen.vertices.empty()) return Screen.program;
  Variant wanted;
  if (Screen.sameFlags) {
    wanted.flags = Screen.batchFlags;
    wanted.alphaRef = Screen.batchAlphaRef;
  } else if (Screen.splitFlags && Screen.hasOpaque && Screen.hasBlended && Screen.dualSource) {
    wanted.split = true;
    wanted.flags = static_cast<float>(Screen.sharedFlags);
    wanted.alphaRef = Screen.opaqueRef;
    wanted.blendedRef = Screen.blendedRef;
  } else {
    return Screen.program;
  }
  for (const Variant& variant : Screen.variants)
    if (variant.split == wanted.split && variant.flags == wanted.flags && variant.alphaRef == wanted.alphaRef &&
        variant.blendedRef == wanted.blendedRef)
      return variant.program;
  if (Screen.variants.size() >= kMaxVariants) return Screen.program;
  char defines[160];
  if (wanted.split)
    std::snprintf(defines, sizeof defines,
                  "#define DUAL 1\n#define SHARED %d\n#define OPAQUE_REF float(%.9g)\n#define BLENDED_REF float(%.9g)\n",
                  static_cast<int>(wanted.flags), static_cast<double>(wanted.alphaRef),
                  static_cast<double>(wanted.blendedRef));
  else
    std::snprintf(defines, sizeof defines, "#define DUAL 0\n#define FLAGS %d\n#define REF float(%.9g)\n",
                  static_cast<int>(wanted.flags), static_cast<double>(wanted.alphaRef));
  GLuint program = CompileVariant(defines, wanted.split);
  if (!program) return Screen.program;
  wanted.program = program;
  Screen.variants.push_back(wanted);
  return program;
}

// Puts GL into the batch's state, setting only what differs from the last batch drawn.
void ApplyBatchState() {
  const BatchState& s = Screen.state;
  BatchState& was = Screen.appliedState;
  bool all = !Screen.applied;
  GLuint program = ProgramFor();
  if (all || program != Screen.appliedProgram) glUseProgram(program);
  Screen.appliedProgram = program;
  if (all) {
    BindFrameObject();
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kFrameWidth, kFrameHeight, 0, 0, -1);  // screen depth 0..1 becomes GL's -1..1
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_ALPHA_TEST);  // the program tests the alpha itself
    DisableScissor();
    WriteAllColourChannels();
    glActiveTexture(GL_TEXTURE0);
    InvalidateWorldState();
    was = BatchState{};  // texture and sampler 0: not known
  }
  if (s.texture && s.texture != was.texture) glBindTexture(GL_TEXTURE_2D, s.texture);
  if (s.texture && s.sampler != was.sampler) glBindSampler(0, s.sampler);
  GLuint texture = s.texture ? s.texture : was.texture, sampler = s.texture ? s.sampler : was.sampler;

  bool blending = true;
  GLenum factors[2] = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
  if (s.blend == BatchState::Other) {
    factors[0] = s.srcFactor;
    factors[1] = s.dstFactor;
  } else if (!Screen.hasBlended) {
    blending = false;  // opaque runs only
  } else if (Screen.hasOpaque) {
    factors[0] = GL_SRC1_ALPHA;  // the opaque vertices' factor is 1
    factors[1] = GL_ONE_MINUS_SRC1_ALPHA;
  }
  if (all || blending != Screen.appliedBlending) Toggle(GL_BLEND, blending);
  if (blending && (all || !Screen.appliedBlending || factors[0] != Screen.appliedBlend[0] ||
                   factors[1] != Screen.appliedBlend[1])) {
    glBlendFunc(factors[0], factors[1]);
    Screen.appliedBlend[0] = factors[0];
    Screen.appliedBlend[1] = factors[1];
  }
  Screen.appliedBlending = blending;

  if (all || s.depthFunc != was.depthFunc) {
    Toggle(GL_DEPTH_TEST, s.depthFunc != 0);
    if (s.depthFunc) glDepthFunc(s.depthFunc);
  }
  // Without the depth test GL writes no depth whatever the mask, so the mask waits for a batch
  // that tests depth.
  if (all) Screen.depthMaskKnown = false;
  if (s.depthFunc && (!Screen.depthMaskKnown || s.depthWrite != Screen.appliedDepthMask)) {
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    Screen.depthMaskKnown = true;
    Screen.appliedDepthMask = s.depthWrite;
  }
  if (all || s.frontFace != was.frontFace) {
    Toggle(GL_CULL_FACE, s.frontFace != 0);
    if (s.frontFace) {
      glCullFace(GL_BACK);
      glFrontFace(s.frontFace);
    }
  }
  if (all || s.polygonMode != was.polygonMode) glPolygonMode(GL_FRONT_AND_BACK, s.polygonMode);
  // A batch of runs of one colour each draws flat: a colour equal at every corner interpolates
  // to itself to the bit, and flat spares llvmpipe the colour's planes for each triangle and
  // their interpolation for each pixel. Off, such runs take whichever shading GL has.
  GLenum shade = s.shadeModel ? s.shadeModel : Screen.constantFlat ? GL_FLAT : (all ? GL_SMOOTH : was.shadeModel);
  if (all || shade != was.shadeModel) glShadeModel(shade);
  if (all || s.dither != was.dither) Toggle(GL_DITHER, s.dither);
  was = s;
  was.texture = texture;
  was.sampler = sampler;
  was.shadeModel = shade;
  Screen.applied = true;
}

// The pointers stay set from batch to batch while the array keeps its place (it keeps its
// capacity) and no other draw has set its own.
void SetPointers() {
  BindArrayBuffer(0);
  UseClientArrays(kVertexArray | kColourArray | kTexCoordArray);
  const ScreenVertex* v = Screen.vertices.data();
  if (v == Screen.pointers) return;
  Screen.pointers = v;
  glVertexPointer(3, GL_FLOAT, sizeof(ScreenVertex), &v->x);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(ScreenVertex), &v->colour);
  glTexCoordPointer(4, GL_FLOAT, sizeof(ScreenVertex), &v->u);
}

// Counts the current run in the batch: its blend and whether its flags are the batch's.
void JoinRun() {
  int flags = static_cast<int>(Screen.flags);
  bool opaque = (flags & kOpaque) != 0;
  if (Screen.vertices.empty() && Screen.sameFlags) {
    Screen.batchFlags = Screen.flags;
    Screen.batchAlphaRef = Screen.alphaRef;
    Screen.splitFlags = true;
    Screen.sharedFlags = flags & ~kOpaque;
    Screen.opaqueRef = Screen.blendedRef = std::nanf("");
  } else if (Screen.flags != Screen.batchFlags || Screen.alphaRef != Screen.batchAlphaRef) {
    Screen.sameFlags = false;
  }
  float& kindRef = opaque ? Screen.opaqueRef : Screen.blendedRef;
  if ((flags & ~kOpaque) != Screen.sharedFlags || (!std::isnan(kindRef) && kindRef != Screen.alphaRef))
    Screen.splitFlags = false;
  kindRef = Screen.alphaRef;
  if (Screen.runBlend == BatchState::Off) Screen.hasOpaque = true;
  else if (Screen.runBlend == BatchState::SourceAlpha) Screen.hasBlended = true;
}

void DrawAndEmpty(GLenum mode) {
  if (Screen.vertices.empty()) return;
  if (Screen.state.depthFunc) PayOwedDepthEverywhere();
  ApplyBatchState();
  SetPointers();
  GLsizei count = static_cast<GLsizei>(Screen.vertices.size());
  if (mode == GL_TRIANGLES) {
    BindIndexBuffer(0);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(count - 1), static_cast<GLsizei>(Screen.indices.size()),
                        GL_UNSIGNED_INT, Screen.indices.data());
  } else {
    glDrawArrays(mode, 0, count);
  }
  Screen.vertices.clear();
  Screen.indices.clear();
  Screen.hasOpaque = Screen.hasBlended = false;
  Screen.sameFlags = true;
}

}  // namespace

bool CreateScreenBatch(bool dualSourceBlend, bool quantizedAlphaTest) {
  Screen.dualSource = dualSourceBlend;
  Screen.quantizedAlpha = quantizedAlphaTest;
  std::string fragment = "#version 130\n#define QUANTIZED " + std::to_string(quantizedAlphaTest ? 1 : 0) +
                         "\n#define DUAL " + (dualSourceBlend ? "1\n" : "0\n") + kScreenFragmentShader;
  Screen.program = LinkProgram(kScreenVertexShader, fragment.c_str(), dualSourceBlend);
  Screen.variants.clear();
  Screen.applied = false;
  return Screen.program != 0;
}

void DestroyScreenBatch() {
  if (DisplayContextExists()) {
    if (Screen.program) glDeleteProgram(Screen.program);
    for (const Variant& variant : Screen.variants) glDeleteProgram(variant.program);
  }
  Screen.variants.clear();
  bool batching = Screen.batching;
  Screen.vertices.clear();
  Screen.indices.clear();
  Screen.program = 0;
  Screen.applied = false;
  Screen.pointers = nullptr;
  Screen.hasOpaque = Screen.hasBlended = false;
  Screen.batching = batching;
}

void SetScreenBatching(bool on) {
  FlushScreenBatch();
  Screen.batching = on;
}

void SetConstantRunsFlat(bool on) {
  FlushScreenBatch();
  Screen.constantFlat = on;
}

void SetWhiteRunsUnsampled(bool on) {
  FlushScreenBatch();
  Screen.whiteUnsampled = on;
}

void BeginScreenRun(const ScreenRun& given) {
  // A texture opaque white in every texel samples as 1 in every channel whatever the coordinates
  // and filter: texture x vertex colour is the vertex colour to the bit, the texture's alpha 1.
  // Such a run keeps its flags and alpha test but samples nothing (the program reads 1 for an
  // unsampled texel), which spares the rasteriser the texture's work for each pixel and lets the
  // run join untextured runs. The HUD's darkened backs and bar fills are drawn with one.
  ScreenRun run = given;
  const bool textured = run.texture != 0;
  if (textured && run.whiteTexture && Screen.whiteUnsampled) run.texture = run.sampler = 0;
  BatchState joined;
  if (!Joins(run, joined)) {
    FlushScreenBatch();
    Joins(run, joined);
  }
  Screen.state = joined;
  int flags = (run.texture ? kTextured : 0) | (run.textureAlpha && textured ? kTextureAlpha : 0) |
              (run.vertexAlpha ? kVertexAlpha : 0) | (run.blend ? 0 : kOpaque);
  Screen.flags = static_cast<float>(flags);
  Screen.alphaRef = textured ? run.alphaRef : -1;
  Screen.runBlend = BlendOf(run);
  JoinRun();
}

void AddScreenQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, uint32_t colour) {
  uint32_t n = static_cast<uint32_t>(Screen.vertices.size());
  float f = Screen.flags, ref = Screen.alphaRef;
  Screen.vertices.push_back({x0, y0, 0, colour, u0, v0, f, ref});
  Screen.vertices.push_back({x1, y0, 0, colour, u1, v0, f, ref});
  Screen.vertices.push_back({x1, y1, 0, colour, u1, v1, f, ref});
  Screen.vertices.push_back({x0, y1, 0, colour, u0, v1, f, ref});
  // As GL split the quads these replace: (0, 1, 2) and (0, 2, 3).
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) Screen.indices.push_back(n + i);
}

void AddScreenPrimitives(const ScreenVertex* verts, int count, int primitiveType) {
  static const GLenum kModes[3] = {GL_POINTS, GL_LINES, GL_LINE_STRIP};
  bool triangles = primitiveType >= 4 && primitiveType <= 6;
  if (count <= 0 || (triangles && count < 3)) return;
  if (!triangles && !Screen.vertices.empty()) {
    FlushScreenBatch();  // points and lines draw on their own, in call order
    JoinRun();
  }
  uint32_t n = static_cast<uint32_t>(Screen.vertices.size());
  for (int i = 0; i < count; ++i) {
    ScreenVertex v = verts[i];
    v.flags = Screen.flags;
    v.alphaRef = Screen.alphaRef;
    Screen.vertices.push_back(v);
  }
  if (!triangles) {
    DrawAndEmpty(primitiveType >= 1 && primitiveType <= 3 ? kModes[primitiveType - 1] : GL_POINTS);
    return;
  }
  // Each triangle keeps its winding (for culling) and its first vertex (for flat shading).
  std::vector<uint32_t>& out = Screen.indices;
  if (primitiveType == 4) {
    for (int i = 0; i + 2 < count; i += 3) out.insert(out.end(), {n + i, n + i + 1, n + i + 2});
  } else if (primitiveType == 5) {
    for (int i = 0; i + 2 < count; ++i) {
      uint32_t a = n + i;
      if (i % 2 == 0) out.insert(out.end(), {a, a + 1, a + 2});
      else out.insert(out.end(), {a, a + 2, a + 1});
    }
  } else {
    for (int i = 1; i + 1 < count; ++i) out.insert(out.end(), {n + i, n + i + 1, n});
  }
}

void FlushScreenBatch() {
  FlushModelDraws();  // held before anything now in the batch
  if (Screen.vertices.empty()) return;
  if (!FrameObject()) {
    Screen.vertices.clear();
    Screen.indices.clear();
    Screen.hasOpaque = Screen.hasBlended = false;
    return;
  }
  DrawAndEmpty(GL_TRIANGLES);
}

void InvalidateScreenBatchState() {
  Screen.applied = false;
  Screen.pointers = nullptr;
}

void ForgetScreenPointers() { Screen.pointers = nullptr; }
