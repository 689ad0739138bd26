// The GL side of the 3D passes: buffer objects for the static model geometry, and the parts of
// the world state (viewport and projection, view and lights, material, fog) that the world draw
// of platform/gl_device.cpp applies.
//
// Direct3D's conventions on GL: matrices are row-vector, row-major, so their memory goes to
// glLoadMatrixf as it is; the projection is pre-multiplied by z' = 2z - w (depth 0..1 becomes
// GL's -1..1); the viewport's y is flipped; lights are specified under the view alone and again
// whenever the view changes, because GL carries light positions through the modelview at the time
// they are given.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gl_device.h"

// A model part uploaded: its distinct vertices in one buffer object and, in another, the index
// of each vertex of the part in order, so that drawing indices first .. first + count - 1 draws
// exactly what drawing the part's vertices first .. first + count - 1 would, each distinct vertex
// transformed and lit once. Buffer objects die with the GL context: generation tells whether
// the ids are still alive.
struct VertexBuffer {
  uint32_t id = 0;
  uint32_t indices = 0;     // the index buffer object
  int indexBytes = 0;       // 2 or 4
  uint32_t generation = 0;
  float low[3] = {}, high[3] = {};  // the box of the part's positions
};
bool IsVertexBufferAlive(const VertexBuffer& buffer);
// Uploads count model vertices (32 bytes each: position, normal, texture pair), merging those
// equal to the byte; an empty buffer (id 0) without a context or vertices.
VertexBuffer CreateModelBuffer(const void* vertices, size_t count);
void DeleteVertexBuffer(VertexBuffer& buffer);  // a dead or empty buffer is only forgotten
void DropVertexBuffers();                        // the context is going away: every id dies
// Draws count vertices of the part from index first, as DrawWorldVertices does from memory.
void DrawModelBuffer(const DeviceState& state, const VertexBuffer& buffer, int first, int count, int primitiveType);

// Wireframe triangle lists of a model buffer go as a line list over the buffer's vertices: the
// edges of the triangles that the state's culling keeps, each edge once. The edge list is built
// at the first such draw of a range and kept with the buffer. A line list of indices (2 or 4
// bytes each) in the index buffer object indices, or indices 0 when the draw must go as polygons
// (the switch off, or a vertex outside the view volume, where GL would clip the triangles).
struct WireLines {
  uint32_t indices = 0;
  int indexBytes = 0;
  int count = 0;  // indices, two per line
  float box[4] = {};  // the lines' box in normalised device coordinates: least x, y, greatest x, y
};
WireLines WireframeLines(const DeviceState& state, const VertexBuffer& buffer, int first, int count);
// Draws wireframe as polygons in line mode instead (tests compare the two).
void SetWireframeLines(bool on);
// The lines of a range are kept with the transform and culling they were built for, and serve
// again while those stay the same (sent to GL again only when it holds other lines); off, they
// are built and sent at every draw (tests compare the two).
void SetWireframeLinesKept(bool on);
// Lines that the rasteriser's set-up would drop as taking no pixel (most of a wireframe shrunk
// to a few dozen pixels) are left out of the lines built; off, every line goes (tests compare
// the two).
void SetUnseenWireLinesDropped(bool on);

// Runs of held model draws (gl_device.h) whose states differ only in the world matrix go as one
// draw under the view alone: each part's positions (and, lit, its normals, through the inverse
// transpose) are carried through its world matrix here, in double stored as float, into one kept
// pair of buffer objects. GL would have carried them through world x view in float, so positions
// and lighting round differently (edge pixels may change by a level), for one draw instead of one
// per part; off, every part goes as its own draw (tests compare the two within a tolerance). A
// held draw alone goes carried too, so that a part's passes (a glow testing depth for equal
// against the lit pass) carry its vertices alike however they fall into runs.
void SetModelRunsMerged(bool on);
bool ModelRunsMergedOn();
// A world matrix a part may be merged under: affine, with an invertible 3 x 3.
bool MergeableWorld(const D3DMATRIX& world);
struct ModelRunPart {
  const VertexBuffer* buffer;
  int first, count;  // indices, as DrawModelBuffer's (a triangle list)
  const D3DMATRIX* world;
};
// The parts' triangles in order, as a 4-byte index list of count indices from index first of the
// index buffer indices over the vertex buffer vertices (model vertices); count 0 when they cannot
// go so (a buffer unreadable, a world not invertible). normals: carry the normals too (lit).
struct ModelRun {
  uint32_t vertices = 0, indices = 0;
  int first = 0, count = 0;
};
ModelRun BuildModelRun(const ModelRunPart* parts, int n, bool normals);
// The runs of one flush of held draws start again at the kept buffers' start.
void RestartModelRuns();
// Forgets the kept copies of that index buffer's parts; 0 all, and the kept buffers (the context
// went).
void ForgetModelRunParts(uint32_t indices);

// Sets every piece of the world state at every draw instead of only what differs from what GL
// holds, pieces that cannot show included (tests compare the two).
void SetWorldStateShadows(bool on);

// The world state in pieces, for the world draw. Each sets only what differs from what GL holds
// (as far as shadowed since ForgetWorldGl, which another pass taking GL over calls) and leaves
// alone what cannot show in the draw (lights and material with lighting off, and so on).
void ForgetWorldGl();
void ApplyWorldViewport(const DeviceState& state);  // viewport (y flipped), depth range, projection
// Lighting and every device light (each specified under the view), then modelview = world x view.
// Leaves GL in modelview mode.
void ApplyWorldLightsAndTransform(const DeviceState& state);
void ApplyWorldMatrix(const DeviceState& state);    // modelview = world x view (lights kept)
void ApplyWorldMaterial(const DeviceState& state);  // specular only while the state's specular is on
void ForgetWorldMaterialDiffuse();                  // a colour material overwrote it
void ApplyWorldFog(const DeviceState& state);
