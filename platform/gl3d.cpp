// The 3D device on the OpenGL compatibility profile.
#define GL_GLEXT_PROTOTYPES 1
#include "platform/gl3d.h"

#include <GL/gl.h>
#include <GL/glext.h>

void DeleteVertexBuffer(uint32_t buffer) {
  GLuint id = buffer;
  glDeleteBuffers(1, &id);
}
