// Station creation: the fresh station record, the slot layouts and the empty slot.
//
// The compact layout (22 slots) serves the menu backdrop, the technology-unlocked showcase and the
// tutorial, whose lesson tables number its slots; campaign missions get the full layout (28).
// Slot 1 is always the command tower's.
#include "core/mission.h"
#include "engine/math.h"
#include "engine/models.h"
#include "core/settings.h"
#include "station/station_internal.h"

namespace {

// Slots in creation order: the tower, the inner ring, the middle ring, the spokes, the outer ring.
// A base yaw of 390 is written as 30.
constexpr SlotPlace kCompactLayout[kCompactSlotCount] = {
    {30, 0, 0.26f, 30},
    {30, 0.18f, 0.174f, 30}, {90, 0.18f, 0.174f, 90}, {150, 0.18f, 0.174f, 150},
    {210, 0.18f, 0.174f, 210}, {270, 0.18f, 0.174f, 270}, {330, 0.18f, 0.174f, 330},
    {150, 0.55f, 0.047f, 150}, {270, 0.55f, 0.047f, 270}, {30, 0.55f, 0.047f, 30},
    {80, 0.562f, 0.023f, 90}, {100, 0.562f, 0.023f, 90}, {200, 0.562f, 0.023f, 210},
    {220, 0.562f, 0.023f, 210}, {320, 0.562f, 0.023f, 330}, {340, 0.562f, 0.023f, 330},
    {142, 0.92f, -0.026f, 150}, {158, 0.92f, -0.026f, 150}, {262, 0.92f, -0.026f, 270},
    {278, 0.92f, -0.026f, 270}, {22, 0.92f, -0.026f, 30}, {38, 0.92f, -0.026f, 30},
};
constexpr SlotPlace kFullLayout[kFullSlotCount] = {
    {30, 0, 0.26f, 30},
    {30, 0.18f, 0.174f, 30}, {90, 0.18f, 0.174f, 90}, {150, 0.18f, 0.174f, 150},
    {210, 0.18f, 0.174f, 210}, {270, 0.18f, 0.174f, 270}, {330, 0.18f, 0.174f, 330},
    {150, 0.5f, 0.047f, 150}, {150, 0.624f, 0.047f, 150}, {270, 0.5f, 0.047f, 270},
    {270, 0.624f, 0.047f, 270}, {30, 0.5f, 0.047f, 30}, {30, 0.624f, 0.047f, 30},
    {80, 0.562f, 0.023f, 90}, {100, 0.562f, 0.023f, 90}, {200, 0.562f, 0.023f, 210},
    {220, 0.562f, 0.023f, 210}, {320, 0.562f, 0.023f, 330}, {340, 0.562f, 0.023f, 330},
    {138, 0.91f, -0.026f, 150}, {150, 0.92f, -0.026f, 150}, {162, 0.91f, -0.026f, 150},
    {258, 0.91f, -0.026f, 270}, {270, 0.92f, -0.026f, 270}, {282, 0.91f, -0.026f, 270},
    {18, 0.91f, -0.026f, 30}, {30, 0.92f, -0.026f, 30}, {42, 0.91f, -0.026f, 30},
};

// Tower levels (technology 711) by difficulty 0 .. 4.
constexpr Integer kTowerLevels[5] = {10, 5, 3, 2, 1};

// ScaleZ of the station model; a missing model reads as zeros, like any missing data.
Single StationModelScale() {
  if (!Geometry.Valid(GeomStationModel)) return 0;
  const Integer slot = Geometry[GeomStationModel].Model1;
  return Models.Valid(slot) ? Models[slot].ScaleZ : 0;
}

}  // namespace

const SlotPlace* StationSlotLayout(bool full) { return full ? kFullLayout : kCompactLayout; }

void SetSlotFrame(Hardpoint& slot) {
  const D3DVECTOR& p = slot.Position;
  slot.World = BuildWorldMatrix(1, 1, 1, 0, slot.RestAngles.y, 0, p.x, p.y, p.z, 0, 0, 0);
  slot.Rotation = BuildWorldMatrix(1, 1, 1, 0, slot.RestAngles.y, 0, 0, 0, 0, 0, 0, 0);
  Single determinant;
  slot.InverseWorld = InvertMatrix(slot.World, determinant);
}

TargetingPrefs DefaultPrefs() {
  TargetingPrefs p;
  p.AutoTarget = kTrue;
  for (Integer c = 1; c <= 6; ++c) p.TargetClass[c] = kTrue;
  return p;
}

void AddHardpoint(D3DVECTOR& position, const D3DVECTOR& angles) {
  position = VecScale(position, StationModelScale());
  Hardpoint slot;
  slot.TechId = 0;
  slot.Exists = kTrue;
  slot.Position = position;
  slot.RestDirection = AnglesToDirection(angles.y, angles.x, 1.0f);
  slot.AimDirection = slot.RestDirection;
  slot.RestAngles = angles;
  slot.AimAngles = angles;
  slot.ArcAxis = AnglesToDirection(0, 30, 1.0f);
  SetSlotFrame(slot);
  slot.TurretWorld = IdentityMatrix();
  slot.TurretInverse = IdentityMatrix();
  slot.PowerLevel = 1.0f;
  slot.UpgradeCount = 1;
  slot.Prefs = DefaultPrefs();
  const Long hp = Station.Hardpoints.Append(slot);
  ApplyTech(static_cast<Integer>(hp), FamilyEmpty, false, false);
}

void CreateStation(const D3DVECTOR& position, Integer sector, Integer difficulty, Single rotationDeg) {
  // The device trigger the player chose carries over to the next station; everything else starts
  // afresh, the family lists and target lists back to their empty element 0.
  const VBool manualDischarge = Station.ManualDischarge;
  Station = StationRec{};
  Station.ManualDischarge = manualDischarge;

  StationRec& s = Station;
  s.Exists = kTrue;
  s.Position = position;
  s.World = BuildWorldMatrix(1, 1, 1, 0, rotationDeg, 0, position.x, position.y, position.z, 0, 0, 0);
  s.Rotation = BuildWorldMatrix(1, 1, 1, 0, rotationDeg, 0, 0, 0, 0, 0, 0, 0);
  Single determinant;
  s.InverseWorld = InvertMatrix(s.World, determinant);
  s.RotationDirection = 1;
  s.RotationSpeed = 0.001f;
  s.HullFraction = 1.0f;
  s.Power.EnergyFraction = 1.0f;
  s.Engineering.SalvageFactor = 1.0f;
  s.Engineering.ProductionCostFactor = 1.0f;
  s.EmpTargetThreshold = 10;
  s.TesseractHullThreshold = 0.5f;

  const bool compact = sector == 0 || IsTrue(Mission.TutorialState.TutorialMode);
  const SlotPlace* layout = StationSlotLayout(!compact);
  const Long count = compact ? kCompactSlotCount : kFullSlotCount;
  for (Long i = 0; i < count; ++i) {
    const SlotPlace& place = layout[i];
    D3DVECTOR at = AnglesToDirection(place.PlaceYaw, 0, place.Radius);
    at.y = place.Height;
    AddHardpoint(at, MakeVector(0, place.Yaw, 0));
  }

  ApplyTech(1, FamilyStation, false, false);
  const Integer levels = difficulty >= 0 && difficulty <= 4 ? kTowerLevels[difficulty] : 0;
  for (Integer n = 0; n < levels; ++n) ApplyTech(1, FamilyStation + 1, false, false);

  s.OrdnanceStates.Resize(TechTables.OrdnanceTechs.Upper());
  for (Long o = 1; o <= s.OrdnanceStates.Upper(); ++o) {
    OrdnanceState& state = s.OrdnanceStates[o];
    state = OrdnanceState{};
    state.Prefs = DefaultPrefs();
    state.Prefs.PointDefence = ToVBool(o == 2);  // the interceptor starts on point defence
  }
}
