// The 3D device on OpenGL: fixed-function state, buffer objects and draws for the engine's
// render states and draw calls. Only the engine's 3D module calls it.
#pragma once

#include <cstdint>

void DeleteVertexBuffer(uint32_t buffer);
