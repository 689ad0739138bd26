// The GL side of the 3D passes: buffer objects for the static model geometry, and the parts of
// the world state (viewport and projection, view and lights, material, fog) that the world draw
// of platform/gl_device.cpp applies.
//
// Direct3D's conventions on GL: matrices are row-vector, row-major, so their memory goes to
// glLoadMatrixf as it is; the projection is pre-multiplied by z' = 2z - w (depth 0..1 becomes
// GL's -1..1); the viewport's y is flipped; lights are re-specified whenever the view is loaded,
// because GL carries light positions through the modelview at the time they are given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gl_device.h"

// A buffer object dies with the GL context: generation tells whether the id is still alive.
struct VertexBuffer {
  uint32_t id = 0;
  uint32_t generation = 0;
};
bool IsVertexBufferAlive(const VertexBuffer& buffer);
// Uploads bytes into a new static buffer object; an empty buffer (id 0) without a context.
VertexBuffer CreateVertexBuffer(const void* data, size_t bytes);
void DeleteVertexBuffer(VertexBuffer& buffer);  // a dead or empty buffer is only forgotten
void DropVertexBuffers();                        // the context is going away: every id dies

// The world state in pieces, for the world draw (which calls them with the modelview set up as
// each says).
void ApplyWorldViewport(const DeviceState& state);  // viewport (y flipped), depth range, projection
// Loads the view, specifies lighting and every device light under it, then multiplies the world.
void ApplyWorldViewAndLights(const DeviceState& state);
void ApplyWorldMatrix(const DeviceState& state);    // modelview = world x view, lights kept
void ApplyWorldMaterial(const DeviceState& state);  // specular only while the state's specular is on
void ApplyWorldFog(const DeviceState& state);
