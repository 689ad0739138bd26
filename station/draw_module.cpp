// One module drawn from its technology's models: the base, the turret head turned to the aim's yaw
// and the barrel pitched to the aim, each in a lit pass and, with a glow, an additive glow pass
// tinted by the module's power priority. Also the four render passes of the station's drawing.
//
// The barrel's frame drawn here (in slot space) is the frame the station's weapons fire from: a
// slot's TurretWorld and TurretInverse are written only when a slot is named (hp above 0), so the
// single-module views of the databases and the HUD never move a weapon's muzzle.
#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "station/station_internal.h"

namespace {

// The SetRenderStates arguments of a pass that do not vary.
struct PassPreset {
  Long srcBlend, destBlend;
  bool colourKey, sceneLights, lighting, lightsOn, specular, normalize, zEnable, zWrite;
  bool fixedAmbient;  // the preset's own ambient (value 0.05 or white), not the caller's
  Single ambientValue;
};

constexpr PassPreset kPasses[] = {
    // In field order: blends, colour key, scene lights, lighting, lights on, specular, normalise,
    // depth test, depth write, own ambient and its value.
    {5, 6, true, true, true, true, true, true, true, true, true, 0.05f},       // PassLit
    {2, 2, false, false, true, false, false, true, true, true, false, 0},      // PassGlow
    {5, 6, true, false, false, false, false, false, true, true, true, 1.0f},   // PassPlates
    {2, 2, true, false, false, false, false, false, false, false, true, 1.0f},  // PassOverlay
};

// Head and barrel heights by AuxModel; rows are inclusive ranges.
struct HeightRow {
  Integer first, last;
  Single height;
};
constexpr HeightRow kHeadHeights[] = {{5, 5, 2.0f}, {10, 10, 1.15f}, {12, 17, 1.0f}, {18, 25, 0.8f}, {26, 29, 0.6f}};
constexpr HeightRow kBarrelHeights[] = {{10, 10, 1.65f}, {12, 17, 1.5f}, {18, 21, 1.6f}, {24, 24, 1.6f},
                                        {22, 23, 1.7f},  {25, 25, 1.7f}};

template <size_t N>
Single HeightFor(const HeightRow (&table)[N], Integer auxModel) {
  for (const HeightRow& row : table)
    if (auxModel >= row.first && auxModel <= row.last) return row.height;
  return 1.0f;
}

const GeometryRec* Row(Long index) { return Geometry.Valid(index) ? &Geometry[index] : nullptr; }

// Object 1 of model slot, or nullptr when the slot holds no mesh.
ModelObject* Mesh(Integer slot) {
  if (!Models.Valid(slot) || Models[slot].Objects.Upper() < 1) return nullptr;
  ModelObject& mesh = Models[slot].Objects[1];
  return mesh.Vertices.empty() ? nullptr : &mesh;
}

// One part in the lit pass and, with a glow, once more in the glow pass with the base's glow
// texture. A base without a glow texture gets no glow pass: it would paint the part white.
void DrawPart(Integer slot, const D3DMATRIX& matrix, Integer texture, Single glow, ColorARGBValue glowColour,
              Integer glowTexture) {
  ModelObject* mesh = Mesh(slot);
  if (mesh == nullptr) return;
  const Long count = static_cast<Long>(mesh->Vertices.size());
  SetStationPass(PassLit, ColorARGBValue{});
  SetWorldTransform(matrix);
  SetMaterial(Models[slot].Material);
  SetDeviceTexture(texture);
  DrawVertices(*mesh, count, 4, 0);
  if (glow <= 0 || glowTexture == 0) return;
  SetStationPass(PassGlow, glowColour);
  SetWorldTransform(matrix);
  SetDeviceTexture(glowTexture);
  DrawVertices(*mesh, count, 4, 0);
}

}  // namespace

void SetStationPass(StationPass pass, ColorARGBValue ambient) {
  const PassPreset& p = kPasses[pass];
  const ColorARGBValue a = p.fixedAmbient ? ColorHSV(-1, 1.0f, p.ambientValue, 1.0f) : ambient;
  SetRenderStates(ViewMatrix, p.srcBlend, p.destBlend, true, p.colourKey, a, Station.Position, p.sceneLights,
                  p.lighting, p.lightsOn, p.specular, 1.0f, 3, 3, p.normalize, p.zEnable, p.zWrite, 4, false,
                  ColorARGBValue{}, 0.004f);
}

Single ModuleHeadHeight(Integer auxModel) { return HeightFor(kHeadHeights, auxModel); }
Single ModuleBarrelHeight(Integer auxModel) { return HeightFor(kBarrelHeights, auxModel); }

void DrawModule(Integer techId, const D3DMATRIX& world, const D3DVECTOR& baseAngles, const D3DVECTOR& aimAngles,
                Single scale, Single glow, Long mode, Integer hp) {
  Integer familyIndex = 0;
  const TechCommon& t = GetTechCommon(familyIndex, techId);
  if (glow > 0) glow = static_cast<Single>(double(glow) + 0.1);
  const Single tint = mode == 2 ? 0.8f : mode == 3 ? 0.5f : 1.0f;
  const ColorARGBValue glowColour = ColorHSV(220, 0.5f, static_cast<Single>(double(glow) * tint), 1.0f);

  const GeometryRec* base = Row(Long(GeomHardpoints) + t.BaseModel);
  const Integer glowTexture = base ? base->Texture2 : Integer{0};
  if (base != nullptr)
    DrawPart(base->Model1, MatrixMultiply(ScaleMatrix(scale, scale, scale), world), base->Texture1, glow, glowColour,
             glowTexture);

  if (t.AuxModel == 0) return;
  const GeometryRec* head = Row(Long(GeomHardpoints) + t.AuxModel);
  if (head == nullptr) return;
  const Single yaw = static_cast<Single>(double(aimAngles.y) - baseAngles.y);
  const Single lift = static_cast<Single>(double(ModuleHeadHeight(t.AuxModel)) * scale);
  const D3DMATRIX headFrame = BuildWorldMatrix(scale, scale, scale, 0, yaw, 0, 0, lift, 0, 0, 0, 0);
  DrawPart(head->Model1, MatrixMultiply(headFrame, world), head->Texture1, glow, glowColour, glowTexture);

  if (head->Model2 <= 0) return;
  const Single pitch = static_cast<Single>(-(double(aimAngles.x) - baseAngles.x));
  const Single barrelLift = static_cast<Single>(double(ModuleBarrelHeight(t.AuxModel)) * scale);
  const D3DMATRIX k = BuildWorldMatrix(scale, scale, scale, pitch, yaw, aimAngles.z, 0, barrelLift, 0, 0, 0, 0);
  if (hp > 0 && Station.Hardpoints.Valid(hp)) {
    Hardpoint& slot = Station.Hardpoints[hp];
    Single determinant;
    slot.TurretWorld = k;
    slot.TurretInverse = InvertMatrix(k, determinant);
  }
  DrawPart(head->Model2, MatrixMultiply(k, world), head->Texture1, glow, glowColour, glowTexture);
}
