// Runs of model draws merged into one draw (see gl3d.h): each part's vertices carried through its
// world matrix here, into one kept pair of buffer objects, so that the run goes as one draw under
// the view alone.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gl3d.h"
#include "platform/gl_internal.h"

namespace {

bool MergeRuns = true;

// The vertices a part's range uses, read back from its buffers once: each used distinct vertex
// (position, normal, texture pair) and each corner's index among them.
struct RunPart {
  uint32_t generation = 0;
  std::vector<float> vertices;  // 8 floats each
  std::vector<uint32_t> corners;
};
struct PartKey {
  uint32_t indices;
  int first, count;
  bool operator==(const PartKey& other) const {
    return indices == other.indices && first == other.first && count == other.count;
  }
};
struct PartKeyHash {
  size_t operator()(const PartKey& k) const {
    return (size_t{k.indices} * 1000003u) ^ (size_t(k.first) * 9176u) ^ size_t(k.count);
  }
};
std::unordered_map<PartKey, RunPart, PartKeyHash> Parts;

// The kept buffers the runs are written into, from the start at each flush of held draws.
GLuint RunVertices = 0, RunIndices = 0;  // 0 until made (again after the context went)
size_t VertexCapacity = 0, IndexCapacity = 0;  // in vertices and indices
size_t VerticesUsed = 0, IndicesUsed = 0;
std::vector<float> VertexScratch;
std::vector<uint32_t> IndexScratch;

// The parts carried so far in this flush, where their vertices lie in the kept vertex buffer: the
// glow pass of a run of turret parts draws the same parts under the same worlds as their lit pass.
struct Carried {
  const RunPart* part;
  D3DMATRIX world;
  bool normals;
  uint32_t base;
};
std::vector<Carried> CarriedParts;

const RunPart* PartOf(const VertexBuffer& buffer, int first, int count) {
  const PartKey key{buffer.indices, first, count};
  auto found = Parts.find(key);
  if (found != Parts.end() && found->second.generation == buffer.generation) return &found->second;
  std::vector<uint8_t> indexBytes, vertexBytes;
  BindIndexBuffer(buffer.indices);
  BindArrayBuffer(buffer.id);
  if (!ReadBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBytes) || !ReadBuffer(GL_ARRAY_BUFFER, vertexBytes)) return nullptr;
  const size_t width = static_cast<size_t>(buffer.indexBytes);
  if ((static_cast<size_t>(first) + static_cast<size_t>(count)) * width > indexBytes.size()) return nullptr;
  const size_t distinct = vertexBytes.size() / kWorldVertexBytes;
  RunPart part;
  part.generation = buffer.generation;
  std::vector<uint32_t> local(distinct, ~0u);
  for (int c = 0; c < count; ++c) {
    uint32_t index = 0;
    std::memcpy(&index, indexBytes.data() + (static_cast<size_t>(first) + static_cast<size_t>(c)) * width, width);
    if (index >= distinct) return nullptr;
    if (local[index] == ~0u) {
      local[index] = static_cast<uint32_t>(part.vertices.size() / 8);
      part.vertices.resize(part.vertices.size() + 8);
      std::memcpy(part.vertices.data() + part.vertices.size() - 8, vertexBytes.data() + index * kWorldVertexBytes,
                  kWorldVertexBytes);
    }
    part.corners.push_back(local[index]);
  }
  return &(Parts[key] = std::move(part));
}

// Room for the run in the kept buffers, from what is used so far; new, larger buffers (the old
// contents already drawn, so nothing carried before serves again) when it does not fit.
bool MakeRoom(size_t vertices, size_t indices) {
  if (RunVertices == 0) {
    GLuint ids[2] = {};
    glGenBuffers(2, ids);
    RunVertices = ids[0];
    RunIndices = ids[1];
    VertexCapacity = IndexCapacity = VerticesUsed = IndicesUsed = 0;
  }
  if (VerticesUsed + vertices > VertexCapacity || IndicesUsed + indices > IndexCapacity) {
    VertexCapacity = std::max(VertexCapacity * 2, std::max(vertices * 2, size_t{4096}));
    IndexCapacity = std::max(IndexCapacity * 2, std::max(indices * 2, size_t{8192}));
    BindArrayBuffer(RunVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(VertexCapacity * kWorldVertexBytes), nullptr,
                 GL_STREAM_DRAW);
    BindIndexBuffer(RunIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(IndexCapacity * 4), nullptr, GL_STREAM_DRAW);
    VerticesUsed = IndicesUsed = 0;
    CarriedParts.clear();
  }
  return RunVertices != 0 && RunIndices != 0;
}

// The part's vertices through the world w into out: positions x w, normals (when asked) x the
// inverse transpose of w's 3 x 3. False when that 3 x 3 has no inverse.
bool Carry(const RunPart& part, const D3DMATRIX& w, bool normals, float* out) {
  double m[4][3];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = w.m[i][j];
  // n'_j = sum_i n_i inverse[j][i] (row vector times the inverse's transpose).
  double n[3][3] = {};  // the inverse
  if (normals) {
    const double c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1], c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2],
                 c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const double det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!std::isfinite(det) || det == 0) return false;
    n[0][0] = c00 / det;
    n[1][0] = c01 / det;
    n[2][0] = c02 / det;
    n[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    n[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    n[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    n[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    n[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    n[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  }
  const size_t count = part.vertices.size() / 8;
  const float* in = part.vertices.data();
  for (size_t v = 0; v < count; ++v, in += 8, out += 8) {
    const double x = in[0], y = in[1], z = in[2];
    out[0] = static_cast<float>(x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0]);
    out[1] = static_cast<float>(x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1]);
    out[2] = static_cast<float>(x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]);
    if (normals) {
      const double nx = in[3], ny = in[4], nz = in[5];
      out[3] = static_cast<float>(nx * n[0][0] + ny * n[0][1] + nz * n[0][2]);
      out[4] = static_cast<float>(nx * n[1][0] + ny * n[1][1] + nz * n[1][2]);
      out[5] = static_cast<float>(nx * n[2][0] + ny * n[2][1] + nz * n[2][2]);
    } else {
      out[3] = in[3];
      out[4] = in[4];
      out[5] = in[5];
    }
    out[6] = in[6];
    out[7] = in[7];
  }
  return true;
}

}  // namespace

void SetModelRunsMerged(bool on) { MergeRuns = on; }
bool ModelRunsMergedOn() { return MergeRuns; }

bool MergeableWorld(const D3DMATRIX& w) {
  if (w.m[0][3] != 0 || w.m[1][3] != 0 || w.m[2][3] != 0 || w.m[3][3] != 1) return false;
  const double det = double(w.m[0][0]) * (double(w.m[1][1]) * w.m[2][2] - double(w.m[1][2]) * w.m[2][1]) -
                     double(w.m[0][1]) * (double(w.m[1][0]) * w.m[2][2] - double(w.m[1][2]) * w.m[2][0]) +
                     double(w.m[0][2]) * (double(w.m[1][0]) * w.m[2][1] - double(w.m[1][1]) * w.m[2][0]);
  return std::isfinite(det) && det != 0;
}

ModelRun BuildModelRun(const ModelRunPart* parts, int n, bool normals) {
  const RunPart* found[64];
  if (n > 64) return ModelRun{};
  size_t most = 0, corners = 0;  // vertices were none carried before, and indices
  for (int p = 0; p < n; ++p) {
    // Whole triangles only (the corners past the last drew nothing), so that the next part's
    // triangles start where they did.
    found[p] = PartOf(*parts[p].buffer, parts[p].first, parts[p].count / 3 * 3);
    if (!found[p]) return ModelRun{};
    most += found[p]->vertices.size() / 8;
    corners += found[p]->corners.size();
  }
  if (!MakeRoom(most, corners)) return ModelRun{};
  VertexScratch.resize(most * 8);
  IndexScratch.resize(corners);
  const size_t carriedBefore = CarriedParts.size();
  size_t vertices = 0;
  uint32_t* index = IndexScratch.data();
  for (int p = 0; p < n; ++p) {
    const RunPart& part = *found[p];
    const D3DMATRIX& w = *parts[p].world;
    uint32_t base = ~0u;
    for (size_t c = 0; c < carriedBefore && base == ~0u; ++c) {
      const Carried& k = CarriedParts[c];
      if (k.part == &part && (k.normals || !normals) && std::memcmp(&k.world, &w, sizeof w) == 0) base = k.base;
    }
    if (base == ~0u) {
      if (!Carry(part, w, normals, VertexScratch.data() + vertices * 8)) {
        CarriedParts.resize(carriedBefore);
        return ModelRun{};
      }
      base = static_cast<uint32_t>(VerticesUsed + vertices);
      CarriedParts.push_back(Carried{&part, w, normals, base});
      vertices += part.vertices.size() / 8;
    }
    for (uint32_t corner : part.corners) *index++ = base + corner;
  }
  if (vertices) {
    BindArrayBuffer(RunVertices);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(VerticesUsed * kWorldVertexBytes),
                    static_cast<GLsizeiptr>(vertices * kWorldVertexBytes), VertexScratch.data());
  }
  BindIndexBuffer(RunIndices);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(IndicesUsed * 4),
                  static_cast<GLsizeiptr>(corners * 4), IndexScratch.data());
  const ModelRun run{RunVertices, RunIndices, static_cast<int>(IndicesUsed), static_cast<int>(corners)};
  VerticesUsed += vertices;
  IndicesUsed += corners;
  return run;
}

void RestartModelRuns() {
  VerticesUsed = IndicesUsed = 0;
  CarriedParts.clear();
}

void ForgetModelRunParts(uint32_t indices) {
  CarriedParts.clear();  // they may name a part forgotten here
  if (indices == 0) {
    Parts.clear();
    RunVertices = RunIndices = 0;  // they died with the context
    VertexCapacity = IndexCapacity = VerticesUsed = IndicesUsed = 0;
    return;
  }
  for (auto it = Parts.begin(); it != Parts.end();) {
    if (it->first.indices == indices) it = Parts.erase(it);
    else ++it;
  }
}
