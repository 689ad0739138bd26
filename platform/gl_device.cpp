// The device state applied to GL, the screen-vertex and world-vertex draws, clears and the 2D
// set-up of the frame.
#include "platform/gl_device.h"

#include <cstring>

#include "platform/gl3d.h"
#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {

// What GL holds at the moment: the state of the last device draw, or nothing known after 2D
// drawing, a clear or the present pass.
DeviceState Applied;
bool AppliedValid = false;
bool AppliedWorld = false;  // Applied was put in place by a world draw (3D transforms, lights, fog)
bool Frame2DActive = false;

constexpr GLenum kBlendFactors[11] = {GL_ONE,       GL_ZERO,      GL_ONE,       GL_SRC_COLOR,
                                      GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                      GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR};

GLenum BlendFactor(Long code) { return code >= 1 && code <= 10 ? kBlendFactors[code] : GL_ONE; }

bool ReadsSourceAlpha(const DeviceState& state) {
  auto reads = [](Long code) { return code == 5 || code == 6; };
  return state.AlphaBlend && (reads(state.SrcBlend) || reads(state.DestBlend));
}

void ApplyPixelPipeline(const DeviceState& state) {
  if (state.AlphaBlend) {
    glEnable(GL_BLEND);
    glBlendFunc(BlendFactor(state.SrcBlend), BlendFactor(state.DestBlend));
  } else {
    glDisable(GL_BLEND);
  }
  if (state.ZEnable) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(state.ZFunc >= 1 && state.ZFunc <= 8 ? GL_NEVER + state.ZFunc - 1 : GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(state.ZWrite ? GL_TRUE : GL_FALSE);
  // Direct3D names the winding it culls; GL names the winding of front faces.
  if (state.CullMode == 2 || state.CullMode == 3) {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(state.CullMode == 3 ? GL_CW : GL_CCW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  static const GLenum kFillModes[3] = {GL_POINT, GL_LINE, GL_FILL};
  glPolygonMode(GL_FRONT_AND_BACK, state.FillMode >= 1 && state.FillMode <= 3 ? kFillModes[state.FillMode - 1] : GL_FILL);
  glShadeModel(state.ShadeMode == 1 ? GL_FLAT : GL_SMOOTH);
  if (state.Dither) glEnable(GL_DITHER); else glDisable(GL_DITHER);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

// Stage 0: colour = texture x vertex colour; alpha as ALPHAOP says. With the colour key on, the
// texture's alpha (0 on black texels) joins the alpha so that the alpha test cuts the key out.
void ApplyTextureStage(const DeviceState& state) {
  GLuint texture = ImageTexture(state.Texture);
  glActiveTexture(GL_TEXTURE0);
  if (!texture) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_ALPHA_TEST);
    return;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindSampler(0, SamplerFor(state.MagFilter, state.MinFilter));
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
  bool textureAlpha = state.AlphaOp == 2;
  bool vertexAlpha = state.AlphaOp != 2;
  if (state.ColorKey) textureAlpha = true;
  if (textureAlpha && vertexAlpha) {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_ALPHA, GL_PRIMARY_COLOR);
  } else {
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, textureAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR);
  }
  if (state.ColorKey) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, ColourKeyAlphaReference(state));
  } else {
    glDisable(GL_ALPHA_TEST);
  }
}

void LoadScreenTransforms() {
  glViewport(0, 0, kFrameWidth, kFrameHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Screen depth 0..1 becomes GL's -1..1.
  glOrtho(0, kFrameWidth, kFrameHeight, 0, 0, -1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

GLenum PrimitiveMode(int primitiveType) {
  static const GLenum kModes[6] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  return primitiveType >= 1 && primitiveType <= 6 ? kModes[primitiveType - 1] : GL_TRIANGLES;
}

}  // namespace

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
  AppliedValid = false;
  Frame2DActive = false;
}

void BeginFrame2D() {
  if (Frame2DActive) return;
  AppliedValid = false;
  glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
  LoadScreenTransforms();
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_FOG);
  glDisable(GL_LIGHTING);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DITHER);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_FLAT);
  Frame2DActive = true;
}

void DrawScreenVertices(const DeviceState& state, const void* verts, int count, int primitiveType) {
  if (!FrameObject() || count <= 0) return;
  // A changed texture may need its upload even when the state record is the same.
  ImageTexture(state.Texture);
  if (!AppliedValid || AppliedWorld || std::memcmp(&Applied, &state, sizeof state) != 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
    glUseProgram(0);
    LoadScreenTransforms();
    glDisable(GL_LIGHTING);  // screen vertices carry their final colour
    glDisable(GL_FOG);
    ApplyPixelPipeline(state);
    ApplyTextureStage(state);
    std::memcpy(&Applied, &state, sizeof state);  // padding too, so that memcmp can match
    AppliedValid = true;
    AppliedWorld = false;
    Frame2DActive = false;
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  const uint8_t* bytes = static_cast<const uint8_t*>(verts);
  glVertexPointer(3, GL_FLOAT, kScreenVertexBytes, bytes);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kScreenVertexBytes, bytes + 16);
  glTexCoordPointer(2, GL_FLOAT, kScreenVertexBytes, bytes + 24);
  glDrawArrays(PrimitiveMode(primitiveType), 0, count);
  // The pointers lead into the caller's memory, which may be gone before the next draw.
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

// The states a world draw may change between two draws without a full apply: the world matrix,
// the material and the texture (a pass draws many models under one SetRenderStates).
bool SameExceptPerObject(const DeviceState& a, const DeviceState& b) {
  DeviceState x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  for (DeviceState* s : {&x, &y}) {
    s->World = D3DMATRIX{};
    s->Material = D3DMATERIAL7{};
    s->Texture = 0;
  }
  return std::memcmp(&x, &y, sizeof x) == 0;
}

void DrawWorldVertices(const DeviceState& state, WorldVertexKind kind, const void* verts, uint32_t buffer, int first,
                       int count, int primitiveType) {
  if (!FrameObject() || count <= 0) return;
  ImageTexture(state.Texture);
  if (!AppliedValid || !AppliedWorld || !SameExceptPerObject(Applied, state)) {
    glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
    glUseProgram(0);
    ApplyPixelPipeline(state);
    ApplyTextureStage(state);
    ApplyWorldViewport(state);
    ApplyWorldViewAndLights(state);
    ApplyWorldMaterial(state);
    ApplyWorldFog(state);
  } else {
    if (Applied.Texture != state.Texture) ApplyTextureStage(state);
    if (std::memcmp(&Applied.Material, &state.Material, sizeof state.Material) != 0) ApplyWorldMaterial(state);
    if (std::memcmp(&Applied.World, &state.World, sizeof state.World) != 0) ApplyWorldMatrix(state);
  }
  std::memcpy(&Applied, &state, sizeof state);
  AppliedValid = true;
  AppliedWorld = true;
  Frame2DActive = false;

  const uint8_t* base = static_cast<const uint8_t*>(verts);
  if (buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    base = nullptr;  // offsets into the buffer
  }
  base += static_cast<size_t>(first) * kWorldVertexBytes;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, kWorldVertexBytes, base);
  bool colourMaterial = false;
  if (kind == WorldVertexKind::Model) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glNormalPointer(GL_FLOAT, kWorldVertexBytes, base + 12);
    glTexCoordPointer(2, GL_FLOAT, kWorldVertexBytes, base + 24);
    glColor4f(1, 1, 1, 1);  // without lighting a model vertex is white
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, kWorldVertexBytes, base + 16);
    glTexCoordPointer(2, GL_FLOAT, kWorldVertexBytes, base + 24);
    glNormal3f(0, 0, 0);
    // Lit with lighting on, the vertex colour stands in for the material's diffuse colour.
    colourMaterial = state.Lighting;
    if (colourMaterial) {
      glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    }
  }
  glDrawArrays(PrimitiveMode(primitiveType), 0, count);
  // No array may keep pointing into the caller's memory, and the screen draws expect no buffer.
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (buffer) glBindBuffer(GL_ARRAY_BUFFER, 0);
  if (colourMaterial) {
    glDisable(GL_COLOR_MATERIAL);
    ApplyWorldMaterial(state);  // the colour material overwrote the diffuse colour
  }
}

void ClearFrame(int x, int y, int width, int height, bool colour, uint32_t argb, bool depth, Single z) {
  if (!FrameObject() || (!colour && !depth)) return;
  glBindFramebuffer(GL_FRAMEBUFFER, FrameObject());
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, kFrameHeight - y - height, width, height);
  GLbitfield bits = 0;
  if (colour) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLfloat rgba[4];
    ToColour(argb, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  glClear(bits);
  glDisable(GL_SCISSOR_TEST);
  if (AppliedValid) glDepthMask(Applied.ZWrite ? GL_TRUE : GL_FALSE);
}
