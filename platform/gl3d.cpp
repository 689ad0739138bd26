// The 3D device's GL side: model buffer objects, transforms, lights, material and fog.
#include "platform/gl3d.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {
uint32_t BufferGeneration = 1;  // advanced whenever the context (and its buffers) goes away

void ToColour(const D3DCOLORVALUE& c, GLfloat out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

void SpecifyLight(GLenum light, const D3DLIGHT7& l) {
  GLfloat colour[4];
  ToColour(l.Ambient, colour);
  glLightfv(light, GL_AMBIENT, colour);
  ToColour(l.Diffuse, colour);
  glLightfv(light, GL_DIFFUSE, colour);
  ToColour(l.Specular, colour);
  glLightfv(light, GL_SPECULAR, colour);
  if (l.Type == 3) {
    // Direct3D gives the direction the light travels; GL the direction toward the light.
    GLfloat position[4] = {-l.Direction.x, -l.Direction.y, -l.Direction.z, 0};
    glLightfv(light, GL_POSITION, position);
    glLightf(light, GL_SPOT_CUTOFF, 180);
    return;
  }
  GLfloat position[4] = {l.Position.x, l.Position.y, l.Position.z, 1};
  glLightfv(light, GL_POSITION, position);
  if (l.Type == 2) {
    GLfloat direction[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
    glLightfv(light, GL_SPOT_DIRECTION, direction);
    // Phi is the whole outer cone in radians; GL wants half of it in degrees. GL has no inner
    // cone: the light is full up to the outer edge.
    glLightf(light, GL_SPOT_CUTOFF, std::clamp(l.Phi * 0.5f * 57.29578f, 0.0f, 90.0f));
    glLightf(light, GL_SPOT_EXPONENT, 0);
  } else {
    glLightf(light, GL_SPOT_CUTOFF, 180);
  }
  // Direct3D treats an all-zero attenuation as no attenuation.
  bool none = l.Attenuation0 == 0 && l.Attenuation1 == 0 && l.Attenuation2 == 0;
  glLightf(light, GL_CONSTANT_ATTENUATION, none ? 1.0f : l.Attenuation0);
  glLightf(light, GL_LINEAR_ATTENUATION, none ? 0.0f : l.Attenuation1);
  glLightf(light, GL_QUADRATIC_ATTENUATION, none ? 0.0f : l.Attenuation2);
}
}  // namespace

bool IsVertexBufferAlive(const VertexBuffer& buffer) {
  return buffer.id != 0 && buffer.generation == BufferGeneration;
}

VertexBuffer CreateModelBuffer(const void* vertices, size_t count) {
  if (!DisplayContextExists() || count == 0) return VertexBuffer{};
  // Equal to the byte: position, normal and texture pair alike (no tolerance, so no vertex moves).
  struct Key {
    uint8_t bytes[kWorldVertexBytes];
    bool operator==(const Key& other) const { return std::memcmp(bytes, other.bytes, sizeof bytes) == 0; }
  };
  struct KeyHash {
    size_t operator()(const Key& key) const {
      uint64_t hash = 1469598103934665603ull;
      for (uint8_t b : key.bytes) hash = (hash ^ b) * 1099511628211ull;
      return static_cast<size_t>(hash);
    }
  };
  std::unordered_map<Key, uint32_t, KeyHash> seen;
  std::vector<uint8_t> distinct;
  std::vector<uint32_t> indices(count);
  const uint8_t* bytes = static_cast<const uint8_t*>(vertices);
  for (size_t i = 0; i < count; ++i) {
    Key key;
    std::memcpy(key.bytes, bytes + i * kWorldVertexBytes, kWorldVertexBytes);
    auto found = seen.emplace(key, static_cast<uint32_t>(seen.size()));
    if (found.second) distinct.insert(distinct.end(), key.bytes, key.bytes + kWorldVertexBytes);
    indices[i] = found.first->second;
  }
  VertexBuffer buffer;
  buffer.generation = BufferGeneration;
  GLuint ids[2] = {};
  glGenBuffers(2, ids);
  buffer.id = ids[0];
  buffer.indices = ids[1];
  BindArrayBuffer(buffer.id);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(distinct.size()), distinct.data(), GL_STATIC_DRAW);
  BindIndexBuffer(buffer.indices);
  if (seen.size() <= 65536) {
    std::vector<uint16_t> narrow(indices.begin(), indices.end());
    buffer.indexBytes = 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * 2), narrow.data(), GL_STATIC_DRAW);
  } else {
    buffer.indexBytes = 4;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  }
  return buffer;
}

void DeleteVertexBuffer(VertexBuffer& buffer) {
  if (IsVertexBufferAlive(buffer) && DisplayContextExists()) {
    FlushScreenBatch();
    GLuint ids[2] = {buffer.id, buffer.indices};
    glDeleteBuffers(buffer.indices ? 2 : 1, ids);
    InvalidateDeviceState();  // the bindings may have named these
  }
  buffer = VertexBuffer{};
}

void DropVertexBuffers() { ++BufferGeneration; }

void ApplyWorldViewport(const DeviceState& state) {
  const D3DVIEWPORT7& v = state.Viewport;
  glViewport(v.X, kFrameHeight - v.Y - v.Height, v.Width, v.Height);
  glDepthRange(v.MinZ, v.MaxZ);
  // Direct3D's clip depth runs 0..w, GL's -w..w: z' = 2z - w, folded into the projection.
  D3DMATRIX p = state.Projection;
  for (int row = 0; row < 4; ++row)
    p.m[row][2] = static_cast<Single>(2.0 * state.Projection.m[row][2] - state.Projection.m[row][3]);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&p.m[0][0]);
  glMatrixMode(GL_MODELVIEW);
}

void ApplyWorldViewAndLights(const DeviceState& state) {
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&state.View.m[0][0]);
  if (state.Lighting) glEnable(GL_LIGHTING);
  else glDisable(GL_LIGHTING);
  GLfloat ambient[4];
  ToColour(state.Ambient, ambient);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  if (state.NormalizeNormals) glEnable(GL_NORMALIZE);
  else glDisable(GL_NORMALIZE);
  for (int i = 1; i <= kDeviceLights; ++i) {
    GLenum light = GL_LIGHT0 + i - 1;
    const D3DLIGHT7& l = state.Light[i];
    if (!state.LightOn[i] || l.Type < 1 || l.Type > 3) {
      glDisable(light);
      continue;
    }
    SpecifyLight(light, l);
    glEnable(light);
  }
  glMultMatrixf(&state.World.m[0][0]);
}

void ApplyWorldMatrix(const DeviceState& state) {
  glLoadMatrixf(&state.View.m[0][0]);
  glMultMatrixf(&state.World.m[0][0]);
}

void ApplyWorldMaterial(const DeviceState& state) {
  const D3DMATERIAL7& m = state.Material;
  GLfloat colour[4];
  ToColour(m.ambient, colour);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
  ToColour(m.diffuse, colour);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
  ToColour(m.emissive, colour);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colour);
  // With specular switched off Direct3D adds no highlight at all.
  D3DCOLORVALUE specular = state.Specular ? m.specular : D3DCOLORVALUE{};
  ToColour(specular, colour);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
}

void ApplyWorldMaterialChanges(const DeviceState& was, const DeviceState& state) {
  const D3DMATERIAL7 &a = was.Material, &m = state.Material;
  auto differs = [](const D3DCOLORVALUE& x, const D3DCOLORVALUE& y) { return std::memcmp(&x, &y, sizeof x) != 0; };
  GLfloat colour[4];
  if (differs(a.ambient, m.ambient)) {
    ToColour(m.ambient, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
  }
  if (differs(a.diffuse, m.diffuse)) {
    ToColour(m.diffuse, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
  }
  if (differs(a.emissive, m.emissive)) {
    ToColour(m.emissive, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colour);
  }
  if (state.Specular && differs(a.specular, m.specular)) {
    ToColour(m.specular, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
  }
  if (std::clamp(a.power, 0.0f, 128.0f) != std::clamp(m.power, 0.0f, 128.0f))
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
}

void ApplyWorldFog(const DeviceState& state) {
  if (!state.Fog) {
    glDisable(GL_FOG);
    return;
  }
  glEnable(GL_FOG);
  static const GLint kModes[4] = {GL_EXP, GL_EXP, GL_EXP2, GL_LINEAR};
  glFogi(GL_FOG_MODE, kModes[std::clamp<Long>(state.FogVertexMode, 0, 3)]);
  glFogf(GL_FOG_DENSITY, state.FogDensity);
  GLfloat colour[4];
  ToColour(state.FogColour, colour);
  glFogfv(GL_FOG_COLOR, colour);
  glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
}
