// The compiled model file ".m3d": a record file of 128-byte records, one value per record,
// little-endian, numbered from 1. Records 1 .. 23 are fixed (scales, extents, material, part
// count); from record 24 on the parts, damage, engine and light points follow without gaps. Lists
// are preceded by their upper bound, written as 4 bytes and read back as 2.
//
// One field list (TransferModel) drives both the reader and the writer so they cannot drift apart.
// A record beyond the end of the file reads as zero, so a missing file is an empty model; but a
// count must be one the file can hold (not negative, its elements inside the file), so a corrupt
// file fails instead of making the reader allocate without bound. A Single that is NaN or
// infinite reads as 0.
#include <algorithm>

#include "core/records.h"
#include "engine/models.h"
#include "platform/files.h"

namespace {
constexpr Long kRecordLength = 128;

// One pass over the file image in memory, reading or writing; the values go through the game's
// record-file encoding.
struct RecordIO {
  bool writing = false;
  RecordFile file;  // only its bytes and running record number are used

  RecordIO(bool writingPass, std::string bytes) : writing(writingPass) {
    file.length = kRecordLength;
    file.bytes = std::move(bytes);
  }
  Long RecordsLeft() const { return std::max<Long>(0, RecordCount(file) - file.record); }
};

void Transfer(RecordIO& io, Integer& value) {
  if (io.writing) PutInteger(io.file, ++io.file.record, value);
  else GetInteger(io.file, ++io.file.record, value);
}
void Transfer(RecordIO& io, Single& value) {
  if (io.writing) {
    PutSingle(io.file, ++io.file.record, value);
  } else {
    GetSingle(io.file, ++io.file.record, value);
    value = FiniteOr(value, 0);
  }
}
// A vector is one 12-byte record: x, y, z.
void Transfer(RecordIO& io, D3DVECTOR& value) {
  if (io.writing) {
    PutVector(io.file, ++io.file.record, value);
  } else {
    GetVector(io.file, ++io.file.record, value);
    value = {FiniteOr(value.x, 0), FiniteOr(value.y, 0), FiniteOr(value.z, 0)};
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
    PutLong(io.file, ++io.file.record, upper);
    return true;
  }
  Integer bound = 0;
  GetInteger(io.file, ++io.file.record, bound);
  upper = bound;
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

void BringModelIntoRange(Model& model) {
  for (Long i = 1; i <= model.Objects.Upper(); ++i)
    model.Objects[i].TextureIndex = std::max<Integer>(model.Objects[i].TextureIndex, 0);
  for (Long i = 1; i <= model.Points.Damage.Upper(); ++i) {
    DamagePoint& point = model.Points.Damage[i];
    point.Kind = std::clamp<Integer>(point.Kind, 1, 5);
    if (point.Section < 0 || point.Section > 4) point.Section = 0;
  }
}

bool ReadModelBytes(Model& model, const std::string& bytes) {
  RecordIO io(false, bytes);
  if (!TransferModel(io, model)) return false;
  BringModelIntoRange(model);
  return true;
}

bool WriteModelBytes(const Model& model, std::string& bytes) {
  RecordIO io(true, "");
  Model copy = model;
  if (!TransferModel(io, copy)) return false;
  bytes = std::move(io.file.bytes);
  return true;
}

bool ReadModelFile(Model& model, const std::string& path) {
  std::string bytes;
  if (PathExists(path) && !ReadWholeFile(path, bytes, FileKind::Model)) return false;
  return ReadModelBytes(model, bytes);
}

bool WriteModelFile(const Model& model, const std::string& path) {
  std::string bytes;
  return WriteModelBytes(model, bytes) && WriteFileAtomically(path, bytes);
}
