// The GL context, the frame buffer object and the present pass with the emulated gamma ramp.
#include "platform/gl_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gl3d.h"
#include "platform/gl_internal.h"
#include "platform/window_internal.h"

namespace {

struct FrameRec {
  SDL_GLContext context = nullptr;
  int bitsPerPixel = 0;
  GLuint colour = 0;
  GLuint object = 0;
  GLuint depth = 0;
  int depthBits = 0;
  GLuint scratch = 0;
  GLuint presentProgram = 0;
  GLuint keyCopyProgram = 0;
  GLuint rampTexture = 0;
  GLuint samplers[3] = {};  // point, linear, anisotropic
  uint8_t ramp[256 * 3] = {};
  bool rampSet = false;
  bool rampIdentity = true;  // the ramp changes nothing: the present is a plain blit
  int swapInterval = -1;  // the interval last asked of the context; -1 none yet
};
FrameRec Frame;

const char* kQuadVertexShader =
    "#version 120\n"
    "varying vec2 uv;\n"
    "void main() { uv = gl_MultiTexCoord0.xy; gl_Position = gl_Vertex; }\n";

// The ramp's levels are 16-bit; the display used their high byte, so the table holds that byte.
const char* kPresentFragmentShader =
    "#version 120\n"
    "uniform sampler2D frame;\n"
    "uniform sampler2D ramp;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "  vec3 c = texture2D(frame, uv).rgb;\n"
    "  vec3 i = (floor(c * 255.0 + 0.5) + 0.5) / 256.0;\n"
    "  gl_FragColor = vec4(texture2D(ramp, vec2(i.r, 0.5)).r, texture2D(ramp, vec2(i.g, 0.5)).g,\n"
    "                      texture2D(ramp, vec2(i.b, 0.5)).b, 1.0);\n"
    "}\n";

const char* kKeyCopyFragmentShader =
    "#version 120\n"
    "uniform sampler2D frame;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "  vec3 c = texture2D(frame, uv).rgb;\n"
    "  gl_FragColor = vec4(c, (c.r + c.g + c.b) > 0.0 ? 1.0 : 0.0);\n"
    "}\n";

GLuint CompileShader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char text[512] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    std::fprintf(stderr, "shader: %s\n", text);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, bool dualSource) {
  GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) {
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  if (dualSource) {
    glBindFragDataLocationIndexed(program, 0, 0, "colour");
    glBindFragDataLocationIndexed(program, 0, 1, "factor");
  }
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "frame"), 0);
  GLint ramp = glGetUniformLocation(program, "ramp");
  if (ramp >= 0) glUniform1i(ramp, 1);
  glUseProgram(0);
  return program;
}

namespace {

void UploadRamp() {
  if (!Frame.rampTexture) return;
  glBindTexture(GL_TEXTURE_2D, Frame.rampTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 256, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, Frame.ramp);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  InvalidateDeviceState();  // the draws' shadow of the bound texture is gone
}

void IdentityRamp() {
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) Frame.ramp[i * 3 + c] = static_cast<uint8_t>(i);
  Frame.rampIdentity = true;
}

// Scales the frame letterboxed into the window's back buffer: a plain blit while the ramp is the
// identity, else a quad through the ramp shader.
void ComposePresent() {
  SDL_Window* window = GameWindowHandle();
  if (!Frame.context || !window) return;
  FlushScreenBatch();
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  double scale = std::min(width / double(kFrameWidth), height / double(kFrameHeight));
  int shownWidth = static_cast<int>(kFrameWidth * scale + 0.5);
  int shownHeight = static_cast<int>(kFrameHeight * scale + 0.5);
  int left = (width - shownWidth) / 2, bottom = (height - shownHeight) / 2;
  bool sameSize = shownWidth == kFrameWidth && shownHeight == kFrameHeight;
  // Into the window's back buffer; the frame stays bound for reading (the blit's source).
  BindFrameObject();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  DisableScissor();
  WriteAllColourChannels();
  if (shownWidth != width || shownHeight != height) {
    glClearColor(0, 0, 0, 1);  // the letterbox
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (Frame.rampIdentity) {
    glBlitFramebuffer(0, 0, kFrameWidth, kFrameHeight, left, bottom, left + shownWidth, bottom + shownHeight,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    InvalidateDeviceState();
    NoteWholeFrameWrites();
    return;
  }
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glViewport(left, bottom, shownWidth, shownHeight);
  glUseProgram(Frame.presentProgram);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, Frame.rampTexture);
  glBindSampler(1, Frame.samplers[0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Frame.colour);
  glBindSampler(0, sameSize ? Frame.samplers[0] : Frame.samplers[1]);
  DrawFrameQuad(-1, -1, 1, 1, 0, 0, 1, 1);
  glUseProgram(0);
  glBindSampler(1, 0);
  InvalidateDeviceState();
  NoteWholeFrameWrites();
}

void ReadRows(int x, int glY, int width, int height, std::vector<uint32_t>& out) {
  std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(x, glY, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
  out.resize(rows.size());
  for (int row = 0; row < height; ++row)
    std::memcpy(&out[static_cast<size_t>(row) * width], &rows[static_cast<size_t>(height - 1 - row) * width],
                sizeof(uint32_t) * width);
}

}  // namespace

GLuint FrameObject() { return Frame.object; }
GLuint FrameColourTexture() { return Frame.colour; }
GLuint ScratchObject() { return Frame.scratch; }
GLuint KeyCopyProgram() { return Frame.keyCopyProgram; }

GLuint SamplerFor(long magFilter, long minFilter) {
  if (magFilter == 5 || minFilter == 3) return Frame.samplers[2];
  if (magFilter == 2 || minFilter == 2) return Frame.samplers[1];
  return Frame.samplers[0];
}

bool CreateDisplayContext() {
  SDL_Window* window = GameWindowHandle();
  if (!window) return false;
  if (Frame.context) DestroyDisplay();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  Frame.context = SDL_GL_CreateContext(window);
  if (!Frame.context) return false;
  if (SDL_GL_MakeCurrent(window, Frame.context) != 0 || !glGetString(GL_VERSION)) {
    DestroyDisplay();
    return false;
  }
  return true;
}

bool DisplayContextExists() { return Frame.context != nullptr; }

bool DisplayHasDevice() {
  if (!Frame.context) return false;
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  return major > 3 || (major == 3 && minor >= 2);
}

bool SelectFrameDepth(int bitsPerPixel) {
  if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  Frame.bitsPerPixel = bitsPerPixel;
  return true;
}

bool CreateFrameColour() {
  if (!Frame.context || !Frame.bitsPerPixel) return false;
  GLenum format = Frame.bitsPerPixel == 16 ? GL_RGB565 : (Frame.bitsPerPixel == 24 ? GL_RGB8 : GL_RGBA8);
  if (Frame.colour) glDeleteTextures(1, &Frame.colour);
  glGenTextures(1, &Frame.colour);
  glBindTexture(GL_TEXTURE_2D, Frame.colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, format, kFrameWidth, kFrameHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return glGetError() == GL_NO_ERROR;
}

bool CreateFrameObject() {
  if (!Frame.colour) return false;
  if (!Frame.object) glGenFramebuffers(1, &Frame.object);
  glBindFramebuffer(GL_FRAMEBUFFER, Frame.object);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, Frame.colour, 0);
  if (!Frame.scratch) glGenFramebuffers(1, &Frame.scratch);
  return glGetError() == GL_NO_ERROR;
}

bool ReadFrameSize(int& width, int& height) {
  if (!Frame.colour) return false;
  glBindTexture(GL_TEXTURE_2D, Frame.colour);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  return width > 0 && height > 0;
}

uint32_t FrameGreenMask() {
  if (!Frame.colour || Frame.bitsPerPixel != 16) return 0;
  GLint red = 0, green = 0, blue = 0;
  glBindTexture(GL_TEXTURE_2D, Frame.colour);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_RED_SIZE, &red);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_GREEN_SIZE, &green);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_BLUE_SIZE, &blue);
  if (red + green + blue > 16 || green <= 0) return 0;
  return ((1u << green) - 1) << blue;
}

std::vector<int> FrameDepthFormats() { return {16, 24}; }

bool CreateFrameDepth(int depthBits) {
  if (!Frame.object) return false;
  GLenum format = 0;
  switch (depthBits) {
    case 16: format = GL_DEPTH_COMPONENT16; break;
    case 24: format = GL_DEPTH24_STENCIL8; break;
    case 32: format = GL_DEPTH_COMPONENT32; break;
    default: return false;
  }
  if (Frame.depth) glDeleteRenderbuffers(1, &Frame.depth);
  glGenRenderbuffers(1, &Frame.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, Frame.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, format, kFrameWidth, kFrameHeight);
  Frame.depthBits = depthBits;
  return glGetError() == GL_NO_ERROR;
}

bool AttachFrameDepth() {
  if (!Frame.object || !Frame.depth) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, Frame.object);
  GLenum attachment = Frame.depthBits == 24 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, Frame.depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool CreateDeviceDefaults() {
  if (!Frame.object) return false;
  Frame.presentProgram = LinkProgram(kQuadVertexShader, kPresentFragmentShader, false);
  Frame.keyCopyProgram = LinkProgram(kQuadVertexShader, kKeyCopyFragmentShader, false);
  if (!Frame.presentProgram || !Frame.keyCopyProgram) return false;
  // A dual-source blend lets opaque and translucent 2D draws share one draw.
  GLint dualSources = 0;
  glGetIntegerv(GL_MAX_DUAL_SOURCE_DRAW_BUFFERS, &dualSources);
  glGetError();  // a context without it keeps them apart
  if (!CreateScreenBatch(dualSources > 0, Frame.bitsPerPixel != 16)) return false;
  glGenSamplers(3, Frame.samplers);
  GLenum filters[3] = {GL_NEAREST, GL_LINEAR, GL_LINEAR};
  for (int i = 0; i < 3; ++i) {
    glSamplerParameteri(Frame.samplers[i], GL_TEXTURE_MIN_FILTER, filters[i]);
    glSamplerParameteri(Frame.samplers[i], GL_TEXTURE_MAG_FILTER, filters[i]);
    glSamplerParameteri(Frame.samplers[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(Frame.samplers[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  GLfloat anisotropy = 1;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
  glGetError();  // a context without anisotropic filtering keeps plain linear filtering
  if (anisotropy > 1) glSamplerParameterf(Frame.samplers[2], GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(anisotropy, 16.0f));
  glGenTextures(1, &Frame.rampTexture);
  glBindTexture(GL_TEXTURE_2D, Frame.rampTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  if (!Frame.rampSet) IdentityRamp();
  UploadRamp();
  glBindFramebuffer(GL_FRAMEBUFFER, Frame.object);
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // flat shading takes the first vertex's colour
  InvalidateDeviceState();
  return glGetError() == GL_NO_ERROR;
}

void DestroyDisplay() {
  if (Frame.context) FlushScreenBatch();
  DestroyScreenBatch();
  ReleaseFrameScratch();
  DropImageTextures();
  DropVertexBuffers();
  DropGlyphAtlases();
  if (Frame.context) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (Frame.object) glDeleteFramebuffers(1, &Frame.object);
    if (Frame.scratch) glDeleteFramebuffers(1, &Frame.scratch);
    if (Frame.colour) glDeleteTextures(1, &Frame.colour);
    if (Frame.rampTexture) glDeleteTextures(1, &Frame.rampTexture);
    if (Frame.depth) glDeleteRenderbuffers(1, &Frame.depth);
    if (Frame.samplers[0]) glDeleteSamplers(3, Frame.samplers);
    if (Frame.presentProgram) glDeleteProgram(Frame.presentProgram);
    if (Frame.keyCopyProgram) glDeleteProgram(Frame.keyCopyProgram);
    SDL_GL_MakeCurrent(GameWindowHandle(), nullptr);
    SDL_GL_DeleteContext(Frame.context);
  }
  uint8_t ramp[sizeof Frame.ramp];
  std::memcpy(ramp, Frame.ramp, sizeof ramp);
  bool rampSet = Frame.rampSet, rampIdentity = Frame.rampIdentity;
  Frame = FrameRec{};
  std::memcpy(Frame.ramp, ramp, sizeof ramp);  // the ramp outlives a display restart
  Frame.rampSet = rampSet;
  Frame.rampIdentity = rampIdentity;
  InvalidateDeviceState();
}

bool SetPresentInterval(bool waitForVerticalBlank) {
  int interval = waitForVerticalBlank ? 1 : 0;
  if (!Frame.context || interval == Frame.swapInterval) return false;
  // Remembered even when the driver refuses it, so that a refusal is not retried at every flip.
  Frame.swapInterval = interval;
  SDL_GL_SetSwapInterval(interval);
  return true;
}

void SetPresentRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue) {
  for (int i = 0; i < 256; ++i) {
    Frame.ramp[i * 3 + 0] = static_cast<uint8_t>(red[i] >> 8);
    Frame.ramp[i * 3 + 1] = static_cast<uint8_t>(green[i] >> 8);
    Frame.ramp[i * 3 + 2] = static_cast<uint8_t>(blue[i] >> 8);
  }
  Frame.rampSet = true;
  Frame.rampIdentity = true;
  for (int i = 0; i < 256 * 3; ++i)
    if (Frame.ramp[i] != i / 3) Frame.rampIdentity = false;
  UploadRamp();
}

void PresentFrame() {
  if (!Frame.context) return;
  ComposePresent();
  SDL_GL_SwapWindow(GameWindowHandle());
  BindFrameObject();
}

// The frame's whole scene is rasterised here, at the read. A glFlush at a pass boundary would let
// llvmpipe's threads rasterise the passes before it while the caller goes on issuing, but every
// flushed scene wakes all of those threads and passes their barriers again: measured on the HUD
// frame with the enemy panel, it was no faster with four threads and slower with eight.
void ReadFramePixels(int x, int y, int width, int height, std::vector<uint32_t>& out) {
  out.clear();
  if (!Frame.object || width <= 0 || height <= 0) return;
  FlushScreenBatch();
  BindFrameObject();
  ReadRows(x, kFrameHeight - y - height, width, height, out);
}

void ReadPresentedPixels(int x, int y, int width, int height, std::vector<uint32_t>& out) {
  out.clear();
  if (!Frame.context || width <= 0 || height <= 0) return;
  ComposePresent();
  int windowWidth = 0, windowHeight = 0;
  SDL_GL_GetDrawableSize(GameWindowHandle(), &windowWidth, &windowHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  ReadRows(x, windowHeight - y - height, width, height, out);
  glBindFramebuffer(GL_FRAMEBUFFER, Frame.object);  // back to the frame, whatever the shadow says
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's leak check at exit walks the dynamic TLS ranges it recorded through
// __tls_get_addr. With the GL driver loaded that record can hold a bogus range, and the check
// then crashes after a run that passed (it depends on the process's memory layout). Without the
// interception the check leaves those ranges out; the leak test's probe runs the same way.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
