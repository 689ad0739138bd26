// The compiled model file ".m3d": a record file of 128-byte records, one value per record,
// little-endian, numbered from 1. Records 1 .. 23 are fixed (scales, extents, material, part
// count); from record 24 on the parts, damage, engine and light points follow without gaps. Lists
// are preceded by their upper bound, written as 4 bytes and read back as 2.
//
// One field list (TransferModel) drives both the reader and the writer so they cannot drift apart.
// A record beyond the end of the file reads as zero, so a missing file is an empty model; but a
// count must be one the file can hold (not negative, its elements inside the file), so a corrupt
// file fails instead of making the reader allocate without bound.
#include <algorithm>
#include <cstring>

#include "engine/models.h"
#include "platform/files.h"

namespace {
constexpr Long kRecordLength = 128;

struct RecordIO {
  bool writing = false;
  std::string bytes;  // the file image
  Long record = 0;    // running record number: increased just before each value
  bool failed = false;

  Long Records() const { return static_cast<Long>((bytes.size() + kRecordLength - 1) / kRecordLength); }
  Long RecordsLeft() const { return std::max<Long>(0, Records() - record); }
};

// The bytes of the current record: grown (zero filled) for writing, zero beyond the end for reading.
void PutBytes(RecordIO& io, const unsigned char* data, size_t size) {
  size_t offset = static_cast<size_t>(io.record - 1) * kRecordLength;
  if (io.bytes.size() < offset + kRecordLength) io.bytes.resize(offset + kRecordLength, '\0');
  std::memcpy(&io.bytes[offset], data, size);
}
void GetBytes(const RecordIO& io, unsigned char* data, size_t size) {
  std::memset(data, 0, size);
  size_t offset = static_cast<size_t>(io.record - 1) * kRecordLength;
  if (offset >= io.bytes.size()) return;
  size_t available = std::min(size, io.bytes.size() - offset);
  std::memcpy(data, io.bytes.data() + offset, available);
}

void TransferUnsigned(RecordIO& io, uint32_t& value, size_t size) {
  ++io.record;
  unsigned char raw[4] = {};
  if (io.writing) {
    for (size_t i = 0; i < size; ++i) raw[i] = static_cast<unsigned char>(value >> (8 * i));
    PutBytes(io, raw, size);
  } else {
    GetBytes(io, raw, size);
    value = 0;
    for (size_t i = 0; i < size; ++i) value |= uint32_t(raw[i]) << (8 * i);
  }
}

void Transfer(RecordIO& io, Integer& value) {
  uint32_t raw = static_cast<uint16_t>(value);
  TransferUnsigned(io, raw, 2);
  value = static_cast<Integer>(static_cast<uint16_t>(raw));
}
void Transfer(RecordIO& io, Single& value) {
  uint32_t raw;
  std::memcpy(&raw, &value, 4);
  TransferUnsigned(io, raw, 4);
  std::memcpy(&value, &raw, 4);
}
// A vector is one 12-byte record: x, y, z.
void Transfer(RecordIO& io, D3DVECTOR& value) {
  ++io.record;
  Single parts[3] = {value.x, value.y, value.z};
  unsigned char raw[12];
  if (io.writing) {
    for (int p = 0; p < 3; ++p) {
      uint32_t bits;
      std::memcpy(&bits, &parts[p], 4);
      for (int i = 0; i < 4; ++i) raw[4 * p + i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    PutBytes(io, raw, 12);
  } else {
    GetBytes(io, raw, 12);
    for (int p = 0; p < 3; ++p) {
      uint32_t bits = 0;
      for (int i = 0; i < 4; ++i) bits |= uint32_t(raw[4 * p + i]) << (8 * i);
      std::memcpy(&parts[p], &bits, 4);
    }
    value = D3DVECTOR{parts[0], parts[1], parts[2]};
  }
}
void Transfer(RecordIO& io, D3DCOLORVALUE& colour) {  // alpha first, as the file stores it
  Transfer(io, colour.a);
  Transfer(io, colour.r);
  Transfer(io, colour.g);
  Transfer(io, colour.b);
}

// A list's upper bound: written as a Long, read back as an Integer. The reader refuses a bound
// below lowest or one whose elements (perElement records each) would lie beyond the file's end.
bool TransferCount(RecordIO& io, Long& upper, Long lowest, Long perElement) {
  if (io.writing) {
    if (upper < lowest || upper > INT16_MAX) return false;  // could not be read back
    uint32_t raw = static_cast<uint32_t>(upper);
    TransferUnsigned(io, raw, 4);
    return true;
  }
  uint32_t raw = 0;
  TransferUnsigned(io, raw, 2);
  upper = static_cast<Integer>(static_cast<uint16_t>(raw));
  if (upper < lowest) return false;
  Long count = upper - lowest;  // the number of elements the bound announces
  return static_cast<int64_t>(count) * perElement <= io.RecordsLeft();
}

bool TransferModel(RecordIO& io, Model& model) {
  Transfer(io, model.ScaleX);
  Transfer(io, model.ScaleY);
  Transfer(io, model.ScaleZ);
  Transfer(io, model.HullExtents);
  Transfer(io, model.ShieldExtents);
  Transfer(io, model.Material.ambient);
  Transfer(io, model.Material.diffuse);
  Transfer(io, model.Material.emissive);
  Transfer(io, model.Material.specular);
  Transfer(io, model.Material.power);

  // Record 23: the part count, a plain Integer. Each part needs at least two records.
  if (io.writing) {
    if (model.Objects.Upper() > INT16_MAX) return false;
    model.ObjectCount = static_cast<Integer>(model.Objects.Upper());
  }
  Transfer(io, model.ObjectCount);
  if (!io.writing) {
    if (model.ObjectCount < 0 || Long(model.ObjectCount) * 2 > io.RecordsLeft()) return false;
    model.Objects.Resize(model.ObjectCount);
  }
  for (Long i = 1; i <= model.ObjectCount; ++i) {
    ModelObject& part = model.Objects[i];
    Transfer(io, part.TextureIndex);
    Long upper = static_cast<Long>(part.Vertices.size()) - 1;  // -1 for a part without vertices
    if (!TransferCount(io, upper, -1, 8)) return false;
    if (!io.writing) part.Vertices.assign(static_cast<size_t>(upper + 1), D3DVERTEX{});
    for (D3DVERTEX& v : part.Vertices) {
      Transfer(io, v.nx);
      Transfer(io, v.ny);
      Transfer(io, v.nz);
      Transfer(io, v.tu);
      Transfer(io, v.tv);
      Transfer(io, v.x);
      Transfer(io, v.y);
      Transfer(io, v.z);
    }
  }

  Long upper = model.Points.Damage.Upper();
  if (!TransferCount(io, upper, 0, 5)) return false;
  if (!io.writing) model.Points.Damage.Resize(upper);
  for (Long i = 1; i <= upper; ++i) {
    DamagePoint& p = model.Points.Damage[i];
    Transfer(io, p.Section);
    Transfer(io, p.Kind);
    Transfer(io, p.Position);
    Transfer(io, p.Direction);
    Transfer(io, p.Size);
  }

  upper = model.Points.Engines.Upper();
  if (!TransferCount(io, upper, 0, 2)) return false;
  if (!io.writing) model.Points.Engines.Resize(upper);
  for (Long i = 1; i <= upper; ++i) {
    Transfer(io, model.Points.Engines[i].Position);
    Transfer(io, model.Points.Engines[i].Size);
  }

  upper = model.Points.Lights.Upper();
  if (!TransferCount(io, upper, 0, 2)) return false;
  if (!io.writing) model.Points.Lights.Resize(upper);
  for (Long i = 1; i <= upper; ++i) {
    Transfer(io, model.Points.Lights[i].Position);
    Transfer(io, model.Points.Lights[i].Kind);
  }
  return true;
}
}  // namespace

bool ReadModelBytes(Model& model, const std::string& bytes) {
  RecordIO io;
  io.bytes = bytes;
  return TransferModel(io, model);
}

bool WriteModelBytes(const Model& model, std::string& bytes) {
  RecordIO io;
  io.writing = true;
  Model copy = model;
  if (!TransferModel(io, copy)) return false;
  bytes = std::move(io.bytes);
  return true;
}

bool ReadModelFile(Model& model, const std::string& path) {
  std::string bytes;
  if (FileExists(path) && !ReadWholeFile(path, bytes)) return false;
  return ReadModelBytes(model, bytes);
}

bool WriteModelFile(const Model& model, const std::string& path) {
  std::string bytes;
  return WriteModelBytes(model, bytes) && WriteFileAtomically(path, bytes);
}
