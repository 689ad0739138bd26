// Models, model files and the generated grid models.
//
// The model buffer `Models` is loaded once at start-up from the model list and kept for the run;
// entry i of the model list lives at index i + 5, indexes 1 and 2 hold the generated grids, 0, 3,
// 4 and 5 stay empty. Models refer to textures by index only, so a display restart leaves them be.
// Two file formats: the compiled record file ".m3d" the game loads, and the text source ".a3d"
// that developer mode (and the build's model compiler) parses and compiles into the ".m3d".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/types.h"
#include "engine/vertices.h"
#include "platform/gl3d.h"  // the device's colour and material records, buffer objects

// One part: a textured triangle list, vertices 0 .. count - 1 all in use.
struct ModelObject {
  Integer TextureIndex = 0;
  VertexList Vertices;
  VertexBuffer Buffer;  // the vertices uploaded at the first draw (models are static)
};

struct ModelLight {  // a muzzle point: the weapons fire from here
  D3DVECTOR Position;
  Integer Kind = 0;
};
struct ModelEngine {  // an engine glow point
  D3DVECTOR Position;
  Single Size = 0;
};
struct DamagePoint {  // a fire and smoke emitter
  D3DVECTOR Position, Direction;
  Integer Kind = 0;     // emitter type 1 .. 5
  Single Size = 0;
  Integer Section = 0;  // 1 .. 4, 0 for none
};
struct ModelPoints {
  List<ModelLight> Lights;
  List<ModelEngine> Engines;
  List<DamagePoint> Damage;
};
// Attachment record of the text source; nothing outside the parser reads it.
struct ModelHardpoint {
  Single A = 0, B = 0, C = 0;  // C is never read from the source
  Integer I1 = 0, I2 = 0, I3 = 0, I4 = 0, I5 = 0;
};
// A box that assigns damage points to a section; exists only while a source is parsed.
struct ModelSection {
  Single CentreX = 0, CentreY = 0, CentreZ = 0, HalfX = 0, HalfY = 0, HalfZ = 0;
};

struct Model {
  Integer ObjectCount = 0;  // equals Objects.Upper()
  D3DMATERIAL7 Material;
  Single ScaleX = 0, ScaleY = 0, ScaleZ = 0;
  D3DVECTOR ShieldExtents;
  D3DVECTOR HullExtents;
  List<ModelObject> Objects;  // 1-based parts
  ModelPoints Points;
  List<ModelHardpoint> Hardpoints;
  std::array<ModelSection, 5> Sections;  // 1 .. 4 used
};

extern List<Model> Models;

// The second model of a Geometry row (a turret's barrel, a module's head); an empty model when the
// row or its model slot does not exist.
const Model& RowSecondModel(Long row);
// The muzzle that fires next, in the model's frame: light point `point`, set back to 1 when out of
// range. A model without light points fires from its origin, its only muzzle.
D3DVECTOR NextMuzzle(const Model& model, Integer& point);
// The following muzzle, back to 1 after the last.
void AdvanceMuzzle(const Model& model, Integer& point);

bool LoadModels();  // writes its lines into "InitLog.txt"; false when a model fails to load

// The model list entry `name` read into Models(index). False on a failure of the step (a name
// that would leave the models folder, a missing, empty or unreadable file, a source that runs
// out, a count out of range); an empty name reads as an empty model.
bool LoadModelBinary(Integer index, const std::string& name);
bool ParseModelText(Integer index, const std::string& name);
bool SaveModelBinary(Integer index, const std::string& name);

// The same on explicit paths, for the model compiler and the tests.
bool ReadModelFile(Model& model, const std::string& path);   // ".m3d"; nothing at path reads as empty
bool WriteModelFile(const Model& model, const std::string& path);
bool ParseModelSource(Model& model, const std::string& path);  // ".a3d"
bool ReadModelBytes(Model& model, const std::string& bytes);     // the file image of a ".m3d"
bool WriteModelBytes(const Model& model, std::string& bytes);
bool ParseModelSourceText(Model& model, const std::string& text);
// What both readers do last: a part's texture slot not negative, a damage point's emitter type
// into 1 .. 5 and its section into 0 .. 4 (0 none), so that a damaged file cannot send a lookup
// outside its table.
void BringModelIntoRange(Model& model);

// Argument order: ambient a, r, g, b; diffuse a, r, g, b; emissive a, r, g, b; specular a, r, g, b; power.
D3DMATERIAL7 MakeMaterial(Single ambA, Single ambR, Single ambG, Single ambB, Single difA, Single difR, Single difG,
                          Single difB, Single emiA, Single emiR, Single emiG, Single emiB, Single speA, Single speR,
                          Single speG, Single speB, Single power);

// Line-list grids lying at y = height, built by the mission start-ups into indexes 1 and 2.
void BuildGridModel(Integer index, Integer n, Single spacing, Single height);
void BuildPolarGridModel(Integer index, Integer sectors, Integer rings, Single spacing, Single inner, Single gap1,
                         Single gap2, Single height);

// Releases the buffer objects a model's parts were uploaded to; the parts keep their vertices.
void ReleaseModelBuffers(Model& model);
// Empties the model buffer (releasing its buffer objects): for tests and shutdown.
void ClearModels();
