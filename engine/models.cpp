// The model buffer and its start-up load. Entry i of the model list lives at index i + 5;
// developer mode parses each source and rewrites its compiled file, the game reads the compiled
// file. A model name comes from the data files, so one that could leave the models folder is
// refused and fails its step. The build makes a file for every named model: a missing, empty or
// unreadable ".m3d" is a damaged game folder and fails its step too; a row without a name is an
// empty model.
#include "engine/models.h"

#include "core/log.h"
#include "core/paths.h"
#include "core/startup.h"
#include "core/settings.h"
#include "platform/files.h"

List<Model> Models;

namespace {
constexpr Integer kFirstListModel = 5;  // list entry i sits at index i + 5

bool ValidIndex(Integer index) { return index >= 0 && index <= Models.Upper(); }

std::string ModelFilePath(const std::string& name, const char* extension) {
  return JoinPath(ModelsPath, ResolveFileName(ModelsPath, name + extension));
}
}  // namespace

D3DMATERIAL7 MakeMaterial(Single ambA, Single ambR, Single ambG, Single ambB, Single difA, Single difR, Single difG,
                          Single difB, Single emiA, Single emiR, Single emiG, Single emiB, Single speA, Single speR,
                          Single speG, Single speB, Single power) {
  D3DMATERIAL7 m;
  m.ambient = D3DCOLORVALUE{ambR, ambG, ambB, ambA};
  m.diffuse = D3DCOLORVALUE{difR, difG, difB, difA};
  m.emissive = D3DCOLORVALUE{emiR, emiG, emiB, emiA};
  m.specular = D3DCOLORVALUE{speR, speG, speB, speA};
  m.power = power;
  return m;
}

bool LoadModelBinary(Integer index, const std::string& name) {
  if (!ValidIndex(index) || !IsPlainFileName(name)) return false;
  std::string bytes;
  if (!name.empty() && (!ReadWholeFile(ModelFilePath(name, ".m3d"), bytes, FileKind::Model) || bytes.empty()))
    return false;
  return ReadModelBytes(Models[index], bytes);
}

bool ParseModelText(Integer index, const std::string& name) {
  if (!ValidIndex(index) || !IsPlainFileName(name)) return false;
  return ParseModelSource(Models[index], ModelFilePath(name, ".a3d"));
}

bool SaveModelBinary(Integer index, const std::string& name) {
  if (!ValidIndex(index) || !IsPlainFileName(name)) return false;
  return WriteModelFile(Models[index], ModelFilePath(name, ".m3d"));
}

void ReleaseModelBuffers(Model& model) {
  for (Long i = 0; i <= model.Objects.Upper(); ++i) DeleteVertexBuffer(model.Objects[i].Buffer);
}

void ClearModels() {
  for (Long i = 0; i <= Models.Upper(); ++i) ReleaseModelBuffers(Models[i]);
  Models.Clear();
}

bool LoadModels() {
  InitStep = "initializing model buffer...";
  ClearModels();
  if (ModelFiles.Upper() > INT16_MAX - kFirstListModel) return false;  // indexes are 16-bit
  Models.Resize(ModelFiles.Upper() + kFirstListModel);
  WriteLogLine(InitLog, InitStep + "OK");
  for (Long i = 1; i <= ModelFiles.Upper(); ++i) {
    const std::string& name = ModelFiles[i];
    InitStep = "loading model " + name + "...";
    Integer index = static_cast<Integer>(i + kFirstListModel);
    bool ok = DeveloperMode ? ParseModelText(index, name) && SaveModelBinary(index, name)
                            : LoadModelBinary(index, name);
    if (!ok) return false;
    WriteLogLine(InitLog, InitStep + "OK");
  }
  return true;
}

const Model& RowSecondModel(Long row) {
  static const Model kNone;
  if (!Geometry.Valid(row)) return kNone;
  const Integer slot = Geometry[row].Model2;
  return Models.Valid(slot) ? Models[slot] : kNone;
}

D3DVECTOR NextMuzzle(const Model& model, Integer& point) {
  const List<ModelLight>& lights = model.Points.Lights;
  if (!lights.Valid(point)) point = 1;
  return lights.Valid(point) ? lights[point].Position : D3DVECTOR{};
}

void AdvanceMuzzle(const Model& model, Integer& point) {
  ++point;
  if (point > model.Points.Lights.Upper()) point = 1;
}
