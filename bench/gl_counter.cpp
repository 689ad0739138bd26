// The counting wrappers (see gl_counter.h). The list holds every GL function the library and the
// twins call; a function missing from it is simply not counted.
#include "bench/gl_counter.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL.h>
// Must stand before SDL_opengl.h, which then declares the extension functions as ordinary
// prototypes and not just as pointer types. The wrappers below define functions of the same names
// with C linkage, so the compiler holds each row of the list against the header: a row whose
// parameter types differ from the declaration does not compile.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

namespace {
// The running totals shared by all wrappers. Nothing in this file sets them back, so they grow
// from the first GL call to the end of the process, and the cost of a stretch of code is the
// difference between two readings.
GlCounts Counts;

// SDL loads the GL library itself (privately), so its functions are found through SDL first.
void* RealFunction(const char* name) {
  // Each wrapper asks for its function on its own first call, not at program start. That matters
  // because SDL can only answer once it has loaded a GL library, which happens when the window or
  // context is set up. Before that it returns null and the search falls through to the next step.
  void* real = SDL_GL_GetProcAddress(name);
  // RTLD_NEXT searches only the libraries that come after this object in the search order. An
  // ordinary lookup by name could find the wrapper defined below, which carries the same name, and
  // the wrapper would then call itself without end.
  if (!real) real = dlsym(RTLD_NEXT, name);
  // A wrapper has no way to report a failed lookup to its caller: most GL functions return
  // nothing, and the caller expects the real effect. Stopping here, with the name printed, takes
  // the place of a jump through a null pointer later on.
  if (!real) {
    std::fprintf(stderr, "gl_counter: no driver function %s\n", name);
    std::abort();
  }
  // The wrapper keeps this pointer in a static, so the search is paid once per function and not
  // once per call.
  return real;
}

// Decides from the name alone whether a function counts as a draw. Each wrapper asks once and
// keeps the answer. A glBegin stands for its whole glBegin and glEnd block, so the vertices
// between them raise only the call count, and a glMultiDraw call is one draw whatever its
// drawcount. A framebuffer blit counts as a draw, while glClear does not.
bool IsDraw(const char* name) {
  // The lengths 6 and 11 are those of the two prefixes and must change with them. The first takes
  // in glDrawArrays, glDrawElements and glDrawRangeElements; glMultMatrixf differs from the second
  // at its seventh character and is left out. Any name added to the list that starts with glDraw
  // counts as a draw too, even one such as glDrawBuffer that draws nothing.
  return std::strncmp(name, "glDraw", 6) == 0 || std::strncmp(name, "glMultiDraw", 11) == 0 ||
         std::strcmp(name, "glBegin") == 0 || std::strcmp(name, "glBlitFramebuffer") == 0;
}
}  // namespace

// Hands out a copy, so a reading taken before some work keeps its values while the wrappers go on
// counting. With 120 calls before and 150 after, the work made 30.
GlCounts ReadGlCounts() { return Counts; }
// Only the presence of the variable matters, not its value: set to 0 or to nothing, it still turns
// the trace on.
bool GlTraceOn() {
  // The environment is read at the first question and the answer kept, because every wrapper asks
  // on every call. Changing the variable later in the run has no effect.
  static const bool on = std::getenv("KALVYN_GL_TRACE") != nullptr;
  return on;
}

// clang-format off
#define GL_FUNCTIONS \
  X(void, glActiveTexture, (GLenum texture), (texture)) \
  X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref)) \
  X(void, glAttachShader, (GLuint program, GLuint shader), (program, shader)) \
  X(void, glBegin, (GLenum mode), (mode)) \
  X(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer)) \
  X(void, glBindFragDataLocation, (GLuint program, GLuint color, const GLchar *name), (program, color, name)) \
  X(void, glBindFragDataLocationIndexed, (GLuint program, GLuint colorNumber, GLuint index, const GLchar *name), (program, colorNumber, index, name)) \
  X(void, glBindFramebuffer, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
  X(void, glBindRenderbuffer, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
  X(void, glBindSampler, (GLuint unit, GLuint sampler), (unit, sampler)) \
  X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture)) \
  X(void, glBindVertexArray, (GLuint array), (array)) \
  X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor)) \
  X(void, glBlendFuncSeparate, (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha), (sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha)) \
  X(void, glBlitFramebuffer, (GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1, GLint dstY1, GLbitfield mask, GLenum filter), (srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter)) \
  X(void, glBufferData, (GLenum target, GLsizeiptr size, const void *data, GLenum usage), (target, size, data, usage)) \
  X(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void *data), (target, offset, size, data)) \
  X(GLenum, glCheckFramebufferStatus, (GLenum target), (target)) \
  X(void, glClear, (GLbitfield mask), (mask)) \
  X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha), (red, green, blue, alpha)) \
  X(void, glClearDepth, (GLclampd depth), (depth)) \
  X(void, glClientActiveTexture, (GLenum texture), (texture)) \
  X(void, glColor3f, (GLfloat red, GLfloat green, GLfloat blue), (red, green, blue)) \
  X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
  X(void, glColor4fv, (const GLfloat *v), (v)) \
  X(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha)) \
  X(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha)) \
  X(void, glColorMaterial, (GLenum face, GLenum mode), (face, mode)) \
  X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *ptr), (size, type, stride, ptr)) \
  X(void, glCompileShader, (GLuint shader), (shader)) \
  X(GLuint, glCreateProgram, (void), ()) \
  X(GLuint, glCreateShader, (GLenum type), (type)) \
  X(void, glCullFace, (GLenum mode), (mode)) \
  X(void, glDeleteBuffers, (GLsizei n, const GLuint *buffers), (n, buffers)) \
  X(void, glDeleteFramebuffers, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
  X(void, glDeleteProgram, (GLuint program), (program)) \
  X(void, glDeleteRenderbuffers, (GLsizei n, const GLuint *renderbuffers), (n, renderbuffers)) \
  X(void, glDeleteSamplers, (GLsizei count, const GLuint *samplers), (count, samplers)) \
  X(void, glDeleteShader, (GLuint shader), (shader)) \
  X(void, glDeleteTextures, (GLsizei n, const GLuint *textures), (n, textures)) \
  X(void, glDepthFunc, (GLenum func), (func)) \
  X(void, glDepthMask, (GLboolean flag), (flag)) \
  X(void, glDepthRange, (GLclampd near_val, GLclampd far_val), (near_val, far_val)) \
  X(void, glDisable, (GLenum cap), (cap)) \
  X(void, glDisableClientState, (GLenum cap), (cap)) \
  X(void, glDisableVertexAttribArray, (GLuint index), (index)) \
  X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count)) \
  X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid *indices), (mode, count, type, indices)) \
  X(void, glDrawRangeElements, (GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const GLvoid *indices), (mode, start, end, count, type, indices)) \
  X(void, glEnable, (GLenum cap), (cap)) \
  X(void, glEnableClientState, (GLenum cap), (cap)) \
  X(void, glEnableVertexAttribArray, (GLuint index), (index)) \
  X(void, glEnd, (void), ()) \
  X(void, glFinish, (void), ()) \
  X(void, glFlush, (void), ()) \
  X(void, glFogCoordPointer, (GLenum type, GLsizei stride, const void *pointer), (type, stride, pointer)) \
  X(void, glFogf, (GLenum pname, GLfloat param), (pname, param)) \
  X(void, glFogfv, (GLenum pname, const GLfloat *params), (pname, params)) \
  X(void, glFogi, (GLenum pname, GLint param), (pname, param)) \
  X(void, glFramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
  X(void, glFramebufferTexture2D, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
  X(void, glFrontFace, (GLenum mode), (mode)) \
  X(void, glGenBuffers, (GLsizei n, GLuint *buffers), (n, buffers)) \
  X(void, glGenFramebuffers, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
  X(void, glGenRenderbuffers, (GLsizei n, GLuint *renderbuffers), (n, renderbuffers)) \
  X(void, glGenSamplers, (GLsizei count, GLuint *samplers), (count, samplers)) \
  X(void, glGenTextures, (GLsizei n, GLuint *textures), (n, textures)) \
  X(void, glGenVertexArrays, (GLsizei n, GLuint *arrays), (n, arrays)) \
  X(GLenum, glGetError, (void), ()) \
  X(void, glGetFloatv, (GLenum pname, GLfloat *params), (pname, params)) \
  X(void, glGetIntegerv, (GLenum pname, GLint *params), (pname, params)) \
  X(void, glGetProgramiv, (GLuint program, GLenum pname, GLint *params), (program, pname, params)) \
  X(void, glGetShaderInfoLog, (GLuint shader, GLsizei bufSize, GLsizei *length, GLchar *infoLog), (shader, bufSize, length, infoLog)) \
  X(void, glGetShaderiv, (GLuint shader, GLenum pname, GLint *params), (shader, pname, params)) \
  X(const GLubyte *, glGetString, (GLenum name), (name)) \
  X(const GLubyte *, glGetStringi, (GLenum name, GLuint index), (name, index)) \
  X(void, glGetTexImage, (GLenum target, GLint level, GLenum format, GLenum type, GLvoid *pixels), (target, level, format, type, pixels)) \
  X(void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint *params), (target, level, pname, params)) \
  X(GLint, glGetUniformLocation, (GLuint program, const GLchar *name), (program, name)) \
  X(void, glLightModelf, (GLenum pname, GLfloat param), (pname, param)) \
  X(void, glLightModelfv, (GLenum pname, const GLfloat *params), (pname, params)) \
  X(void, glLightModeli, (GLenum pname, GLint param), (pname, param)) \
  X(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param)) \
  X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat *params), (light, pname, params)) \
  X(void, glLinkProgram, (GLuint program), (program)) \
  X(void, glLoadIdentity, (void), ()) \
  X(void, glLoadMatrixd, (const GLdouble *m), (m)) \
  X(void, glLoadMatrixf, (const GLfloat *m), (m)) \
  X(void *, glMapBufferRange, (GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access), (target, offset, length, access)) \
  X(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param)) \
  X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat *params), (face, pname, params)) \
  X(void, glMatrixMode, (GLenum mode), (mode)) \
  X(void, glMultMatrixf, (const GLfloat *m), (m)) \
  X(void, glMultiDrawArrays, (GLenum mode, const GLint *first, const GLsizei *count, GLsizei drawcount), (mode, first, count, drawcount)) \
  X(void, glMultiDrawElements, (GLenum mode, const GLsizei *count, GLenum type, const void *const*indices, GLsizei drawcount), (mode, count, type, indices, drawcount)) \
  X(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz)) \
  X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid *ptr), (type, stride, ptr)) \
  X(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val), (left, right, bottom, top, near_val, far_val)) \
  X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param)) \
  X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode)) \
  X(void, glPopMatrix, (void), ()) \
  X(void, glProvokingVertex, (GLenum mode), (mode)) \
  X(void, glPushMatrix, (void), ()) \
  X(void, glReadBuffer, (GLenum mode), (mode)) \
  X(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid *pixels), (x, y, width, height, format, type, pixels)) \
  X(void, glRenderbufferStorage, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height)) \
  X(void, glSamplerParameterf, (GLuint sampler, GLenum pname, GLfloat param), (sampler, pname, param)) \
  X(void, glSamplerParameteri, (GLuint sampler, GLenum pname, GLint param), (sampler, pname, param)) \
  X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height)) \
  X(void, glSecondaryColorPointer, (GLint size, GLenum type, GLsizei stride, const void *pointer), (size, type, stride, pointer)) \
  X(void, glShadeModel, (GLenum mode), (mode)) \
  X(void, glShaderSource, (GLuint shader, GLsizei count, const GLchar *const*string, const GLint *length), (shader, count, string, length)) \
  X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t)) \
  X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *ptr), (size, type, stride, ptr)) \
  X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, glTexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid *pixels), (target, level, internalFormat, width, height, border, format, type, pixels)) \
  X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
  X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
  X(void, glTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid *pixels), (target, level, xoffset, yoffset, width, height, format, type, pixels)) \
  X(void, glUniform1f, (GLint location, GLfloat v0), (location, v0)) \
  X(void, glUniform1i, (GLint location, GLint v0), (location, v0)) \
  X(void, glUniform4f, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3), (location, v0, v1, v2, v3)) \
  X(GLboolean, glUnmapBuffer, (GLenum target), (target)) \
  X(void, glUseProgram, (GLuint program), (program)) \
  X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y)) \
  X(void, glVertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride, const void *pointer), (index, size, type, normalized, stride, pointer)) \
  X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid *ptr), (size, type, stride, ptr)) \
  X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// clang-format on

#define X(ret, name, params, args)                                                  \
  extern "C" ret name params {                                                      \
    using Function = ret(*) params;                                                 \
    static Function real = reinterpret_cast<Function>(RealFunction(#name));         \
    static const bool draw = IsDraw(#name);                                         \
    ++Counts.calls;                                                                 \
    if (GlTraceOn()) std::fprintf(stderr, "GL %s\n", #name);                        \
    if (draw) ++Counts.draws;                                                       \
    return real args;                                                               \
  }
// Expands the list with the X above, giving one C function per row, so a new row is all that
// another function needs. In a row the parentheses keep the commas of the parameters inside one
// macro argument, and the last column must repeat the parameter names in order, since it becomes
// the argument list of the real call: glEnd with () turns into real (). Counting and tracing come
// before the real call, so the trace shows a call even when the driver never returns from it. The
// trace prints a line per call, which distorts any times taken with it on.
GL_FUNCTIONS
#undef X
