// The effects a powered module shows while the station is drawn: steam from the engineering
// modules' vents and their repair sparks while the hull is damaged, the EMP generator's sparks as it
// charges, the gravity well's spinning vortex and the tesseract field's flickering shell.
//
// Particles and sparks stop while the simulation is halted; the vortex and the field are drawn
// every frame (the vortex takes the first jump point's spin as its clock, and stands still at phase
// 0 in a scene without jump points).
#include <cmath>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/vertices.h"
#include "screens/screens.h"
#include "station/station_internal.h"

namespace {

constexpr Integer kSteamGraphic = 42;
constexpr Integer kSparkGraphics[2] = {7, 23};
constexpr Single kSparkRates[2] = {0.35f, 0.5f};
const D3DVECTOR kUp{0, 1, 0};

// Model1 of the asset row GeomHardpoints + n, 0 when the table has no such row.
Integer HardpointModel(Integer n) {
  const Long row = Long(GeomHardpoints) + n;
  return Geometry.Valid(row) ? Geometry[row].Model1 : Integer{0};
}

const TechCommon& SlotTech(const Hardpoint& slot) {
  Integer familyIndex = 0;
  return GetTechCommon(familyIndex, slot.TechId);
}

// The device's frame: scale 0.2, turned with the aim's yaw, lifted by height, on the module.
D3DMATRIX DeviceFrame(const Hardpoint& slot, Single height, const D3DMATRIX& w) {
  const Single yaw = static_cast<Single>(double(slot.AimAngles.y) - slot.RestAngles.y);
  return MatrixMultiply(BuildWorldMatrix(0.2f, 0.2f, 0.2f, 0, yaw, 0, 0, height, 0, 0, 0, 0), w);
}

void DrawEngineeringEffects(Integer hp, const Hardpoint& slot) {
  const Single rate = static_cast<Single>(4 - EffectsDetail);
  const List<EngineeringModule>& works = Station.Engineering.EngineeringModules;
  const bool mining = works.Valid(slot.FamilyIndex) && IsTrue(works[slot.FamilyIndex].Mining);
  const Integer model = HardpointModel(SlotTech(slot).BaseModel);
  if (!mining && Models.Valid(model)) {
    const List<ModelLight>& vents = Models[model].Points.Lights;
    for (Long j = 1; j <= vents.Upper(); ++j) {
      if (Rnd() >= 0.5f) continue;
      const Single rx = RandomSingle(-0.01f, 0.01f);
      const Single rz = RandomSingle(-0.01f, 0.01f);
      const D3DVECTOR at = VecAdd(ObjectPosition(vents[j].Position, ObjectModule, hp, 0), D3DVECTOR{rx, 0.01f, rz});
      SpawnParticle(kSteamGraphic, -1, 1.0f, 0.35f, 0.15f, at, D3DVECTOR{}, 1.0f, D3DVECTOR{}, 0.001f, kUp, 0,
                    D3DVECTOR{}, rate, 0, ObjectModule, hp, 0);
    }
  }
  if (!(Station.Hull < Station.MaxHull)) return;
  for (int n = 0; n < 2; ++n) {
    if (Rnd() >= 0.05f) continue;
    const Single rx = RandomSingle(-0.5f, 0.5f);
    const Single rz = RandomSingle(-0.5f, 0.5f);
    const D3DVECTOR at = ObjectPosition(D3DVECTOR{rx, 1.0f, rz}, ObjectModule, hp, 0);
    const Single size = RandomSingle(0.05f, 0.1f);
    SpawnParticle(kSparkGraphics[n], 120, 1.0f, 1.0f, size, at, D3DVECTOR{}, 1.0f, D3DVECTOR{}, 0.001f, kUp, 0,
                  D3DVECTOR{}, static_cast<Single>(double(rate) * kSparkRates[n]), 0, ObjectModule, hp, 0);
  }
}

// EffectsDetail + 2 turning quads in the additive effect batch, sized by the device's charge.
void DrawGravityVortex(const D3DMATRIX& w) {
  const D3DVECTOR centre = VecTransform(D3DVECTOR{0, 0.24f, 0}, w);
  const Single s = Scene.JumpPoints.Upper() >= 1 ? Scene.JumpPoints[1].SpinPhase : 0.0f;
  const double t = s < 0.5f ? s / 0.5 : (s - 0.5) / 0.5;
  const double charge = std::fabs(Station.DeviceCharge);
  for (Integer k = 0; k <= EffectsDetail + 1; ++k) {
    double u = t + k / 5.0;
    if (u > 1) u -= 1;
    const D3DMATRIX corners =
        MatrixMultiply(RotateMatrixZ(QuadCorners, static_cast<Single>(u * 360 * (5 - k))), BillboardMatrix);
    const Single size = static_cast<Single>(0.5 * (0.2 * k + 0.2) * charge);
    const ColorARGBValue colour =
        ColorHSV(150, static_cast<Single>(0.15 * k + 0.2), static_cast<Single>(1 - 0.2 * k), 1.0f);
    AddBillboard(SpriteBatch0, corners, centre, D3DVECTOR{size, size, size}, colour, 0.5f, 0.75f, 0.75f, 1.0f);
  }
}

}  // namespace

void DrawModuleEffects(Integer hp, const D3DMATRIX& w) {
  const Hardpoint& slot = Station.Hardpoints[hp];
  switch (slot.Kind) {
    case ModuleEngineering:
      if (!SimulationHalted) DrawEngineeringEffects(hp, slot);
      break;
    case ModuleEmpGenerator:
      if (!SimulationHalted)
        SpawnHullSparks(HardpointModel(SlotTech(slot).AuxModel), Station.DeviceCharge, DeviceFrame(slot, 0.2f, w), kUp,
                        ObjectModuleTurret, hp, false, 0.4f);
      break;
    case ModuleGravityWell:
      DrawGravityVortex(w);
      break;
    case ModuleTesseract: {
      const bool active = IsTrue(Station.TesseractActive);
      if (Rnd() < Station.DeviceCharge || active) {
        const Integer model = HardpointModel(SlotTech(slot).AuxModel);
        const D3DMATRIX frame = DeviceFrame(slot, 0.12f, w);
        DrawTesseractField(model, frame);
        SpawnHullSparks(model, active ? 1.0f : Station.DeviceCharge, frame, kUp, ObjectModuleTurret, hp, false, 0.15f);
      }
      break;
    }
    default:
      break;
  }
}
