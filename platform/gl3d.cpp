// The 3D device's GL side: model buffer objects, transforms, lights, material and fog.
#include "platform/gl3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gl_display.h"
#include "platform/gl_internal.h"

namespace {
uint32_t BufferGeneration = 1;  // advanced whenever the context (and its buffers) goes away
void ForgetWireRanges(uint32_t indices);  // of that index buffer; 0 all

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
  for (int axis = 0; axis < 3; ++axis) {
    buffer.low[axis] = HUGE_VALF;
    buffer.high[axis] = -HUGE_VALF;
  }
  for (size_t i = 0; i < count; ++i) {
    float xyz[3];
    std::memcpy(xyz, bytes + i * kWorldVertexBytes, sizeof xyz);
    for (int axis = 0; axis < 3; ++axis) {
      buffer.low[axis] = std::min(buffer.low[axis], xyz[axis]);
      buffer.high[axis] = std::max(buffer.high[axis], xyz[axis]);
    }
  }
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
    FlushModelDraws();  // a held draw may name it
    FlushScreenBatch();
    GLuint ids[2] = {buffer.id, buffer.indices};
    glDeleteBuffers(buffer.indices ? 2 : 1, ids);
    InvalidateDeviceState();  // the bindings may have named these
    ForgetWireRanges(buffer.indices);
    ForgetModelRunParts(buffer.indices);
  }
  buffer = VertexBuffer{};
}

void DropVertexBuffers() {
  ForgetModelDraws();  // the frame goes with the context
  ++BufferGeneration;
  ForgetWireRanges(0);
  ForgetModelRunParts(0);
}

namespace {

// What GL holds of the world state set here, piece by piece, so that a change of pass sets only
// the pieces that differ. A piece that cannot show in the draw is left as GL holds it: the light
// model, the lights and the material while lighting is off; a switched-off light's parameters;
// the material's specular colour and power while no light is on (only lights add a highlight);
// the fog's parameters while fog is off. A pass that switches them off and the next that needs
// them again so leave GL's lighting and material untouched in between.
struct LightSpecification {
  D3DLIGHT7 light;
  D3DMATRIX view;  // GL keeps the light's position and direction as the modelview carried them
};
struct WorldGl {
  Shadowed<D3DVIEWPORT7> viewport;
  Shadowed<D3DMATRIX> projection;
  Shadowed<D3DMATRIX> view, world;  // modelview = world x view
  Shadowed<bool> lighting, normalize, lightModel;
  Shadowed<uint32_t> ambient;
  Shadowed<bool> lightOn[kDeviceLights + 1];
  Shadowed<LightSpecification> light[kDeviceLights + 1];
  Shadowed<D3DCOLORVALUE> materialAmbient, materialDiffuse, materialEmissive, materialSpecular;
  Shadowed<Single> materialPower;
  Shadowed<bool> fog;
  Shadowed<GLint> fogMode;
  Shadowed<Single> fogDensity;
  Shadowed<uint32_t> fogColour;
  Shadowed<bool> fogSource;
};
WorldGl Gl3d;

bool LightShines(const DeviceState& state, int i) {
  return state.LightOn[i] && state.Light[i].Type >= 1 && state.Light[i].Type <= 3;
}
bool AnyLightShines(const DeviceState& state) {
  for (int i = 1; i <= kDeviceLights; ++i)
    if (LightShines(state, i)) return true;
  return false;
}

// modelview = world x view, when either differs from what GL holds.
void LoadModelview(const DeviceState& state) {
  const bool view = Changes(Gl3d.view, state.View);
  const bool world = Changes(Gl3d.world, state.World);
  if (!view && !world) return;
  glLoadMatrixf(&state.View.m[0][0]);
  glMultMatrixf(&state.World.m[0][0]);
}

void SetMaterialColour(Shadowed<D3DCOLORVALUE>& shadow, GLenum which, const D3DCOLORVALUE& c) {
  if (!Changes(shadow, c)) return;
  GLfloat colour[4];
  ToColour(c, colour);
  glMaterialfv(GL_FRONT_AND_BACK, which, colour);
}
}  // namespace

void ForgetWorldGl() { Gl3d = WorldGl{}; }

void ApplyWorldViewport(const DeviceState& state) {
  const D3DVIEWPORT7& v = state.Viewport;
  if (Changes(Gl3d.viewport, v)) {
    glViewport(v.X, kFrameHeight - v.Y - v.Height, v.Width, v.Height);
    glDepthRange(v.MinZ, v.MaxZ);
  }
  if (!Changes(Gl3d.projection, state.Projection)) return;
  // Direct3D's clip depth runs 0..w, GL's -w..w: z' = 2z - w, folded into the projection.
  D3DMATRIX p = state.Projection;
  for (int row = 0; row < 4; ++row)
    p.m[row][2] = static_cast<Single>(2.0 * state.Projection.m[row][2] - state.Projection.m[row][3]);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&p.m[0][0]);
  glMatrixMode(GL_MODELVIEW);
}

void ApplyWorldLightsAndTransform(const DeviceState& state) {
  const bool all = !WorldStateShadowsOn();
  if (Changes(Gl3d.lighting, state.Lighting)) Toggle(GL_LIGHTING, state.Lighting);
  if (Changes(Gl3d.normalize, state.NormalizeNormals)) Toggle(GL_NORMALIZE, state.NormalizeNormals);
  if (!state.Lighting && !all) return LoadModelview(state);
  GLfloat ambient[4];
  ToColour(state.Ambient, ambient);
  if (Changes(Gl3d.ambient, state.Ambient)) glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  if (Changes(Gl3d.lightModel, true)) {
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  }
  // Lights are given under the view alone; the world joins the modelview after them.
  bool viewLoaded = false;
  for (int i = 1; i <= kDeviceLights; ++i) {
    const GLenum light = GL_LIGHT0 + i - 1;
    const bool on = LightShines(state, i);
    if (Changes(Gl3d.lightOn[i], on)) Toggle(light, on);
    if (!on || !Changes(Gl3d.light[i], LightSpecification{state.Light[i], state.View})) continue;
    if (!viewLoaded) glLoadMatrixf(&state.View.m[0][0]);
    viewLoaded = true;
    SpecifyLight(light, state.Light[i]);
  }
  if (viewLoaded) {
    glMultMatrixf(&state.World.m[0][0]);
    Gl3d.view = {state.View, true};
    Gl3d.world = {state.World, true};
    return;
  }
  LoadModelview(state);
}

void ApplyWorldMatrix(const DeviceState& state) { LoadModelview(state); }

void ApplyWorldMaterial(const DeviceState& state) {
  const bool all = !WorldStateShadowsOn();
  if (!state.Lighting && !all) return;
  const D3DMATERIAL7& m = state.Material;
  SetMaterialColour(Gl3d.materialAmbient, GL_AMBIENT, m.ambient);
  SetMaterialColour(Gl3d.materialDiffuse, GL_DIFFUSE, m.diffuse);
  SetMaterialColour(Gl3d.materialEmissive, GL_EMISSION, m.emissive);
  if (!AnyLightShines(state) && !all) return;
  // With specular switched off Direct3D adds no highlight at all.
  SetMaterialColour(Gl3d.materialSpecular, GL_SPECULAR, state.Specular ? m.specular : D3DCOLORVALUE{});
  const Single power = std::clamp(m.power, 0.0f, 128.0f);
  if (Changes(Gl3d.materialPower, power)) glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, power);
}

void ForgetWorldMaterialDiffuse() { Gl3d.materialDiffuse.known = false; }

void ApplyWorldFog(const DeviceState& state) {
  if (Changes(Gl3d.fog, state.Fog)) Toggle(GL_FOG, state.Fog);
  if (!state.Fog) return;
  static const GLint kModes[4] = {GL_EXP, GL_EXP, GL_EXP2, GL_LINEAR};
  const GLint mode = kModes[std::clamp<Long>(state.FogVertexMode, 0, 3)];
  if (Changes(Gl3d.fogMode, mode)) glFogi(GL_FOG_MODE, mode);
  if (Changes(Gl3d.fogDensity, state.FogDensity)) glFogf(GL_FOG_DENSITY, state.FogDensity);
  if (Changes(Gl3d.fogColour, state.FogColour)) {
    GLfloat colour[4];
    ToColour(state.FogColour, colour);
    glFogfv(GL_FOG_COLOR, colour);
  }
  if (Changes(Gl3d.fogSource, true)) glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
}

// Wireframe as lines. GL draws a triangle in line mode as its three sides, (2, 0), (0, 1) and
// (1, 2), after culling it by the sign of its area on the screen (a zero area culled too); a side
// that two kept triangles share is drawn twice, the later drawing over the earlier. Here every
// edge is drawn once, at the place and in the direction of the last kept triangle that has it,
// each triangle's sides in GL's order. The culling is worked out here in double, the rasteriser's
// in float: for a triangle seen edge-on (the radar's flattening view makes many) the sign of a
// near-zero area may come out the other way, which changes which of the lines crossing a pixel is
// drawn last there, never which pixels the wireframe covers.
namespace {

struct WireRange {
  uint32_t indices = 0, generation = 0;  // the buffer's index buffer object, while alive
  int first = 0, count = 0;
  int indexBytes = 2;
  std::vector<float> positions;        // x, y, z of each distinct position
  std::vector<uint32_t> cornerVertex;  // each triangle's corners: the buffer's vertex ...
  std::vector<uint32_t> cornerPosition;  // ... and its position
  std::vector<uint32_t> sideEdge;      // each triangle's sides (2, 0), (0, 1), (1, 2): the edge
  size_t edges = 0;
  // Scratch of each draw, sized when built.
  std::vector<double> screen;    // x, y of each position in normalised device coordinates
  std::vector<double> window;    // ... and in the frame's pixels, with the margin of their error
  std::vector<int32_t> lastKept;  // each edge: the last kept triangle that has it
  std::vector<uint8_t> kept;
  std::vector<uint16_t> lines16;
  std::vector<uint32_t> lines32;
  // The lines last built, and the transform and culling they were built for: the same transform
  // and culling give the same lines (the radar's station stands still while the camera does not
  // turn).
  uint64_t serial = 0;   // names the range's lines in the line index buffer
  bool built = false;
  double matrix[4][4] = {};
  Long cull = 0;
  Long viewport[4] = {};  // x, y, width and height: where the lines land decides which draw nothing
  bool unseenDropped = false;
  bool asLines = false;  // false: the range goes as polygons under that transform
  WireLines lines;       // the count and box of the lines built
};
std::vector<WireRange> WireRanges;
constexpr int kSides[3][2] = {{2, 0}, {0, 1}, {1, 2}};  // a triangle's sides in the order GL draws them
bool WireframeAsLines = true;
bool KeepWireLines = true;  // lines built for a transform serve again under the same transform
bool DropUnseenLines = true;  // lines that the rasteriser's set-up provably culls are left out
GLuint LineIndexBuffer = 0;
uint32_t LineIndexGeneration = 0;
size_t LineIndexCapacity = 0;  // bytes
uint64_t NextWireSerial = 1;
uint64_t LineIndexHolds = 0;  // the serial of the range whose lines the line index buffer holds

// The edges of count corners of the buffer's triangle list from first: read back once.
WireRange* BuildWireRange(const VertexBuffer& buffer, int first, int count) {
  std::vector<uint8_t> indexBytes, vertexBytes;
  BindIndexBuffer(buffer.indices);
  BindArrayBuffer(buffer.id);
  if (!ReadBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBytes) || !ReadBuffer(GL_ARRAY_BUFFER, vertexBytes)) return nullptr;
  const size_t width = static_cast<size_t>(buffer.indexBytes);
  const size_t triangles = static_cast<size_t>(count) / 3;
  if ((static_cast<size_t>(first) + triangles * 3) * width > indexBytes.size()) return nullptr;
  const size_t vertices = vertexBytes.size() / kWorldVertexBytes;
  WireRange r;
  r.indices = buffer.indices;
  r.generation = buffer.generation;
  r.first = first;
  r.count = count;
  r.indexBytes = buffer.indexBytes;
  r.serial = NextWireSerial++;
  // Positions equal to the bit are one: the vertices sorted by their position's bits.
  std::vector<uint32_t> vertexPosition(vertices), order(vertices);
  std::vector<std::array<uint32_t, 3>> bits(vertices);
  for (size_t v = 0; v < vertices; ++v) {
    std::memcpy(bits[v].data(), vertexBytes.data() + v * kWorldVertexBytes, 12);
    order[v] = static_cast<uint32_t>(v);
  }
  std::sort(order.begin(), order.end(), [&bits](uint32_t a, uint32_t b) { return bits[a] < bits[b] || (bits[a] == bits[b] && a < b); });
  for (size_t k = 0; k < vertices; ++k) {
    const uint32_t v = order[k];
    if (k == 0 || bits[v] != bits[order[k - 1]]) {
      float xyz[3];
      std::memcpy(xyz, bits[v].data(), sizeof xyz);
      r.positions.insert(r.positions.end(), xyz, xyz + 3);
    }
    vertexPosition[v] = static_cast<uint32_t>(r.positions.size() / 3 - 1);
  }
  std::unordered_map<uint64_t, uint32_t> edgeOf;  // by its two ends
  r.cornerVertex.resize(triangles * 3);
  r.cornerPosition.resize(triangles * 3);
  r.sideEdge.resize(triangles * 3);
  for (size_t c = 0; c < triangles * 3; ++c) {
    uint32_t index = 0;
    std::memcpy(&index, indexBytes.data() + (static_cast<size_t>(first) + c) * width, width);
    if (index >= vertices) return nullptr;
    r.cornerVertex[c] = index;
    r.cornerPosition[c] = vertexPosition[index];
  }
  for (size_t t = 0; t < triangles; ++t)
    for (int k = 0; k < 3; ++k) {
      uint32_t a = r.cornerPosition[t * 3 + kSides[k][0]], b = r.cornerPosition[t * 3 + kSides[k][1]];
      uint64_t key = (uint64_t{std::min(a, b)} << 32) | std::max(a, b);
      r.sideEdge[t * 3 + k] = edgeOf.emplace(key, static_cast<uint32_t>(edgeOf.size())).first->second;
    }
  r.edges = edgeOf.size();
  r.screen.resize(r.positions.size() / 3 * 2);
  r.lastKept.resize(r.edges);
  r.kept.resize(triangles);
  if (r.indexBytes == 2) r.lines16.reserve(triangles * 6);
  else r.lines32.reserve(triangles * 6);
  WireRanges.push_back(std::move(r));
  return &WireRanges.back();
}

bool BuildWireLines(WireRange& r, const DeviceState& state, const double m[4][4]);
WireLines UploadWireLines(WireRange& r);

void ForgetWireRanges(uint32_t indices) {
  WireRanges.erase(std::remove_if(WireRanges.begin(), WireRanges.end(),
                                  [indices](const WireRange& r) { return indices == 0 || r.indices == indices; }),
                   WireRanges.end());
}

}  // namespace

void SetWireframeLines(bool on) { WireframeAsLines = on; }
void SetWireframeLinesKept(bool on) { KeepWireLines = on; }
void SetUnseenWireLinesDropped(bool on) { DropUnseenLines = on; }

WireLines WireframeLines(const DeviceState& state, const VertexBuffer& buffer, int first, int count) {
  if (!WireframeAsLines || count < 3 || !IsVertexBufferAlive(buffer)) return WireLines{};
  WireRange* range = nullptr;
  for (WireRange& r : WireRanges)
    if (r.indices == buffer.indices && r.generation == buffer.generation && r.first == first && r.count == count)
      range = &r;
  if (!range) range = BuildWireRange(buffer, first, count);
  if (!range) return WireLines{};
  WireRange& r = *range;

  // World x view x projection: only x, y and w decide the culling.
  double m[4][4];
  WorldViewProjection(state, m);
  const D3DVIEWPORT7& v = state.Viewport;
  const Long viewport[4] = {static_cast<Long>(v.X), static_cast<Long>(v.Y), static_cast<Long>(v.Width),
                            static_cast<Long>(v.Height)};
  if (!(KeepWireLines && r.built && r.cull == state.CullMode && std::memcmp(r.matrix, m, sizeof m) == 0 &&
        std::memcmp(r.viewport, viewport, sizeof viewport) == 0 && r.unseenDropped == DropUnseenLines)) {
    r.built = false;  // until built whole
    if (LineIndexHolds == r.serial) LineIndexHolds = 0;  // its old lines
    std::memcpy(r.matrix, m, sizeof m);
    std::memcpy(r.viewport, viewport, sizeof viewport);
    r.cull = state.CullMode;
    r.unseenDropped = DropUnseenLines;
    r.asLines = BuildWireLines(r, state, m);
    r.built = true;
  }
  if (!r.asLines) return WireLines{};
  return UploadWireLines(r);
}

namespace {

// Lines that draw nothing. The radar shrinks the station to a few dozen pixels, and most of its
// edges come out shorter than a pixel there. llvmpipe's line set-up applies GL's diamond-exit rule
// by moving each end of a line along its major axis to the edge of the end's pixel where that end
// must or must not be drawn, snaps both ends to 1/256 pixel, and drops the line before binning
// when the span between them contains no pixel centre (a line takes no pixel then, whatever its
// other planes). That decision is worked out here, step by step as the set-up takes it, on the
// ends' window positions in double. The rasteriser's float positions differ from these by a
// small fraction of a pixel, bounded for each position (its margin): every comparison whose
// outcome such a difference could turn, and every snap it could move, leaves the line in. So a
// line left out is one the rasteriser would have dropped, and the pixels stay the same to the bit.
//
// The bound: the rasteriser's matrix products, its vertex transform, the division by w and the
// viewport's scale and offset round in float, some ten roundings each within 2^-24 of the terms
// they add (taken here at twice that many); the terms' sizes come from the absolute values of the
// matrices.
constexpr double kFloatSlack = 20.0 / 16777216.0;

// |world| x |view| x |projection|: the size of each term the transform adds up, per unit.
void AbsoluteTransform(const DeviceState& state, double out[4][4]) {
  double wv[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += std::abs(double(state.World.m[i][k])) * std::abs(double(state.View.m[k][j]));
      wv[i][j] = sum;
    }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += wv[i][k] * std::abs(double(state.Projection.m[k][j]));
      out[i][j] = sum;
    }
}

// Comparisons that note when the margin leaves their outcome open.
struct Verdict {
  bool open = false;
  // x >= 0, as the set-up's sign test.
  bool NotNegative(double x, double margin) {
    if (std::abs(x) <= margin) open = true;
    return x >= 0;
  }
  bool Below(double x, double limit, double margin) {
    if (std::abs(x - limit) <= margin) open = true;
    return x < limit;
  }
  bool Above(double x, double limit, double margin) {
    if (std::abs(x - limit) <= margin) open = true;
    return x > limit;
  }
  // The whole pixel below x (open within the margin of a pixel edge).
  double Floor(double x, double margin) {
    const double f = std::floor(x);
    if (x - f <= margin || f + 1 - x <= margin) open = true;
    return f;
  }
};

// Whether the set-up certainly drops the line from window position a to b (GL's rows, from the
// frame's bottom; an aliased 1-pixel line, pixel centres at halves: the frame object has no
// multisampling and nothing turns on line smoothing or wide lines, which the set-up treats
// otherwise). Each end along the major axis is
// either its position or, moved, an edge of its pixel; the span's pixel count after snapping
// decides. The set-up's vertical pixel span rounds by a fill-convention adjustment of 0 or 1:
// both must give no pixel.
bool LineTakesNoPixel(const double a[2], const double b[2], double e) {
  Verdict v;
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  const bool xMajor = !v.Below(std::abs(dx), std::abs(dy), 4 * e);
  const double major = xMajor ? dx : dy;
  if (std::abs(major) <= 4 * e) return false;  // too short to judge its direction
  const double slope = xMajor ? dy / dx : dx / dy;
  const double slopeMargin = 4 * e / (std::abs(major) - 2 * e);
  const double fx1 = v.Floor(a[0], e), fy1 = v.Floor(a[1], e), fx2 = v.Floor(b[0], e), fy2 = v.Floor(b[1], e);
  const double x1diff = a[0] - fx1 - 0.5, y1diff = a[1] - fy1 - 0.5;
  const double x2diff = b[0] - fx2 - 0.5, y2diff = b[1] - fy2 - 0.5;
  const double crossMargin = 2 * e + 0.5 * slopeMargin;  // of the intersection tests
  bool drawStart, drawEnd, willDrawStart, willDrawEnd;
  double start, end;  // the ends' positions along the major axis, less the half pixel
  bool startMoved, endMoved;  // to a pixel edge (exactly, in float too)
  if (xMajor) {
    // (The set-up's special case of an end on a row's edge is open: Floor marked it.)
    if (v.Below(std::abs(x1diff) + std::abs(y1diff), 0.5, 2 * e)) drawStart = true;
    else if (v.NotNegative(x1diff, e) == v.NotNegative(-dx, 2 * e)) drawStart = false;
    else if (v.NotNegative(-y1diff, e) != v.NotNegative(dy, 2 * e)) drawStart = true;
    else {
      const double cross = (a[1] - fy1) + x1diff * slope;
      drawStart = v.Below(cross, 1, crossMargin) && v.Above(cross, 0, crossMargin);
    }
    if (v.Below(std::abs(x2diff) + std::abs(y2diff), 0.5, 2 * e)) drawEnd = false;
    else if (v.NotNegative(x2diff, e) != v.NotNegative(-dx, 2 * e)) drawEnd = false;
    else if (v.NotNegative(-y2diff, e) == v.NotNegative(dy, 2 * e)) drawEnd = true;
    else {
      const double cross = (b[1] - fy2) + x2diff * slope;
      drawEnd = v.Below(cross, 1, crossMargin) && v.Above(cross, 0, crossMargin);
    }
    willDrawStart = v.NotNegative(-x1diff, e) != v.NotNegative(dx, 2 * e);
    willDrawEnd = v.NotNegative(x2diff, e) == v.NotNegative(-dx, 2 * e);  // (x2diff 0 is open)
    const bool swapped = !v.NotNegative(dx, 2 * e);  // dx < 0: the ends change places, the edges sides
    startMoved = willDrawStart != drawStart;
    endMoved = willDrawEnd != drawEnd;
    start = startMoved ? (swapped ? fx1 - 0.5 : fx1 + 0.5) : a[0] - 0.5;
    end = endMoved ? (swapped ? fx2 - 0.5 : fx2 + 0.5) : b[0] - 0.5;
  } else {
    if (v.Below(std::abs(x1diff) + std::abs(y1diff), 0.5, 2 * e)) drawStart = true;
    else if (v.NotNegative(-y1diff, e) == v.NotNegative(dy, 2 * e)) drawStart = false;
    else if (v.NotNegative(x1diff, e) != v.NotNegative(-dx, 2 * e)) drawStart = true;
    else {
      const double cross = (a[0] - fx1) + y1diff * slope;
      drawStart = v.Below(cross, 1, crossMargin) && v.Above(cross, 0, crossMargin);
    }
    if (v.Below(std::abs(x2diff) + std::abs(y2diff), 0.5, 2 * e)) drawEnd = false;
    else if (v.NotNegative(-y2diff, e) != v.NotNegative(dy, 2 * e)) drawEnd = false;
    else if (v.NotNegative(x2diff, e) == v.NotNegative(-dx, 2 * e)) drawEnd = true;
    else {
      const double cross = (b[0] - fx2) + y2diff * slope;
      drawEnd = v.Below(cross, 1, crossMargin) && !v.Below(cross, 0, crossMargin);
    }
    willDrawStart = v.NotNegative(y1diff, e) == v.NotNegative(dy, 2 * e);
    willDrawEnd = v.NotNegative(-y2diff, e) == v.NotNegative(dy, 2 * e);  // (y2diff 0 is open)
    const bool swapped = !v.NotNegative(-dy, 2 * e);  // dy > 0: the ends change places, the edges sides
    startMoved = willDrawStart != drawStart;
    endMoved = willDrawEnd != drawEnd;
    start = startMoved ? (swapped ? fy1 + 0.5 : fy1 - 0.5) : a[1] - 0.5;
    end = endMoved ? (swapped ? fy2 + 0.5 : fy2 - 0.5) : b[1] - 0.5;
  }
  if (v.open) return false;
  // Snapped to 1/256 pixel: a moved end exactly (a pixel edge), an unmoved one within the margin.
  const double low = std::min(startMoved ? start : start - e, endMoved ? end : end - e);
  const double high = std::max(startMoved ? start : start + e, endMoved ? end : end + e);
  const int64_t lowFixed = static_cast<int64_t>(std::floor(low * 256));
  const int64_t highFixed = static_cast<int64_t>(std::ceil(high * 256));
  // The set-up's first and last pixel: (f + 255 + adjust) >> 8, less one for the last; none when
  // the first lies past the last.
  for (int64_t adjust = 0; adjust <= (xMajor ? 0 : 1); ++adjust)
    if (((lowFixed + 255 + adjust) >> 8) != ((highFixed + 255 + adjust) >> 8)) return false;
  return true;
}

// The lines of the range under the transform m and the range's culling, in lines16 or lines32,
// with their count and box in r.lines; false when the range must go as polygons.
bool BuildWireLines(WireRange& r, const DeviceState& state, const double m[4][4]) {
  // Every position well inside the view volume, or GL would clip (and cut new sides).
  const size_t positions = r.positions.size() / 3;
  double box[4] = {1, 1, -1, -1};
  for (size_t p = 0; p < positions; ++p) {
    const double x = r.positions[p * 3], y = r.positions[p * 3 + 1], z = r.positions[p * 3 + 2];
    double clip[4];
    for (int j = 0; j < 4; ++j) clip[j] = x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
    const double w = clip[3], inner = w * (1 - 1e-4);
    if (!(w > 0 && std::abs(clip[0]) < inner && std::abs(clip[1]) < inner && clip[2] > w * 1e-4 && clip[2] < inner)) {
      r.lines16.clear();
      r.lines32.clear();
      return false;
    }
    r.screen[p * 2] = clip[0] / w;
    r.screen[p * 2 + 1] = clip[1] / w;
    box[0] = std::min(box[0], r.screen[p * 2]);
    box[1] = std::min(box[1], r.screen[p * 2 + 1]);
    box[2] = std::max(box[2], r.screen[p * 2]);
    box[3] = std::max(box[3], r.screen[p * 2 + 1]);
  }

  // Culling as GL's: by the sign of the area, zero areas culled too.
  const Long cull = r.cull;
  const size_t triangles = r.kept.size();
  std::fill(r.lastKept.begin(), r.lastKept.end(), -1);
  for (size_t t = 0; t < triangles; ++t) {
    bool keep = true;
    if (cull == 2 || cull == 3) {
      const double* v0 = &r.screen[r.cornerPosition[t * 3] * 2];
      const double* v1 = &r.screen[r.cornerPosition[t * 3 + 1] * 2];
      const double* v2 = &r.screen[r.cornerPosition[t * 3 + 2] * 2];
      const double det = (v0[0] - v2[0]) * (v1[1] - v2[1]) - (v0[1] - v2[1]) * (v1[0] - v2[0]);
      // "Cull clockwise" keeps the counter-clockwise triangles (positive area, y up).
      keep = cull == 2 ? det > 0 : det < 0;
    }
    r.kept[t] = keep;
    if (keep)
      for (int k = 0; k < 3; ++k) r.lastKept[r.sideEdge[t * 3 + k]] = static_cast<int32_t>(t);
  }
  // Window positions (GL's viewport: rows from the frame's bottom), each within its margin.
  const D3DVIEWPORT7& viewport = state.Viewport;
  const double left = viewport.X, bottom = static_cast<double>(kFrameHeight) - viewport.Y - viewport.Height;
  const double half[2] = {0.5 * viewport.Width, 0.5 * viewport.Height};
  double size[4][4] = {};
  if (DropUnseenLines) AbsoluteTransform(state, size);
  r.window.resize(positions * 3);
  for (size_t p = 0; p < positions && DropUnseenLines; ++p) {
    double* window = &r.window[p * 3];
    window[0] = r.screen[p * 2] * half[0] + (left + half[0]);
    window[1] = r.screen[p * 2 + 1] * half[1] + (bottom + half[1]);
    const float* at = &r.positions[p * 3];
    double terms[4];
    for (int j = 0; j < 4; ++j)
      terms[j] =
          std::abs(at[0]) * size[0][j] + std::abs(at[1]) * size[1][j] + std::abs(at[2]) * size[2][j] + size[3][j];
    // w is positive, as checked above.
    const double w = double(at[0]) * m[0][3] + double(at[1]) * m[1][3] + double(at[2]) * m[2][3] + m[3][3];
    double margin = 0;
    for (int axis = 0; axis < 2; ++axis) {
      const double ndc = std::abs(r.screen[p * 2 + axis]);
      const double ndcError = kFloatSlack * (terms[axis] + ndc * terms[3]) / w + kFloatSlack * ndc;
      margin = std::max(margin, half[axis] * ndcError + kFloatSlack * (std::abs(window[axis]) + half[axis] * ndc));
    }
    window[2] = margin;
  }
  r.lines16.clear();
  r.lines32.clear();
  for (size_t t = 0; t < triangles; ++t) {
    if (!r.kept[t]) continue;
    for (int k = 0; k < 3; ++k) {
      if (r.lastKept[r.sideEdge[t * 3 + k]] != static_cast<int32_t>(t)) continue;
      const uint32_t a = r.cornerVertex[t * 3 + kSides[k][0]], b = r.cornerVertex[t * 3 + kSides[k][1]];
      if (DropUnseenLines) {
        const double* from = &r.window[r.cornerPosition[t * 3 + kSides[k][0]] * 3];
        const double* to = &r.window[r.cornerPosition[t * 3 + kSides[k][1]] * 3];
        if (LineTakesNoPixel(from, to, std::max(from[2], to[2]))) continue;
      }
      if (r.indexBytes == 2) {
        r.lines16.push_back(static_cast<uint16_t>(a));
        r.lines16.push_back(static_cast<uint16_t>(b));
      } else {
        r.lines32.push_back(a);
        r.lines32.push_back(b);
      }
    }
  }

  const size_t lineCount = r.indexBytes == 2 ? r.lines16.size() : r.lines32.size();
  r.lines = WireLines{0, r.indexBytes, static_cast<int>(lineCount)};
  for (int k = 0; k < 4; ++k) r.lines.box[k] = static_cast<float>(box[k]);
  return true;
}

// The range's lines in the line index buffer (sent again only when it holds another range's or
// older lines).
WireLines UploadWireLines(WireRange& r) {
  const bool fresh = LineIndexBuffer == 0 || LineIndexGeneration != BufferGeneration;
  if (fresh) {
    glGenBuffers(1, &LineIndexBuffer);
    LineIndexGeneration = BufferGeneration;
    LineIndexCapacity = 0;
  }
  if (fresh || !KeepWireLines || LineIndexHolds != r.serial) {
    const size_t bytes = static_cast<size_t>(r.lines.count) * static_cast<size_t>(r.indexBytes);
    const void* data = r.indexBytes == 2 ? static_cast<const void*>(r.lines16.data()) : r.lines32.data();
    BindIndexBuffer(LineIndexBuffer);
    if (bytes > LineIndexCapacity) {
      LineIndexCapacity = std::max(bytes, size_t{4096});
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(LineIndexCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    LineIndexHolds = r.serial;
  }
  WireLines lines = r.lines;
  lines.indices = LineIndexBuffer;
  return lines;
}

}  // namespace

bool ReadBuffer(GLenum target, std::vector<uint8_t>& out) {
  GLint size = 0;
  glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
  if (size <= 0) return false;
  out.resize(static_cast<size_t>(size));
  glGetBufferSubData(target, 0, size, out.data());
  return true;
}
