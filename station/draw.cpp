// Drawing the station: the hull with its window glow, then slot by slot the plate, the empty-slot
// marker, the mission overlays (build progress, upgrade badge, charge bar, shield warning) and the
// module, then the module effects; the hull's fire, smoke and sparks come last.
//
// The plates, the markers and the overlays of every slot are collected in three lists of lit
// vertices and drawn with one call each after the last slot, so the number of draw calls for them
// does not grow with the slots. The lists keep their storage from frame to frame.
//
// The destruction sequence shows here: the windows and the empty-slot markers go dark at step 11,
// the plates dim from step 11 to 26, the hull turns burnt at step 45 and its fire stops at 46.
#include <cmath>
#include <string>

#include "core/mainloop.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "engine/renderstate.h"
#include "screens/screens.h"
#include "station/station_internal.h"

namespace {

constexpr Single kSlotQuad = 0.25f;
constexpr Integer kDismantle = 700;
constexpr Integer kTowerLevels = 711;  // bought with the difficulty; no upgrade of the module
constexpr Integer kMissionScreen = 6;
constexpr Integer kShowcaseScreen = 5;

LVertexList PlateList = NewVertexList<D3DLVERTEX>();
LVertexList MarkerList = NewVertexList<D3DLVERTEX>();
LVertexList OverlayList = NewVertexList<D3DLVERTEX>();

bool InTacticalView() { return TacticalMode || IsTrue(Mission.TutorialState.TutorialMode); }

// Four corner rows (x, y) in billboard space: x slowest, as QuadCorners.
D3DMATRIX BillboardRows(Single x0, Single y0, Single x1, Single y1) {
  D3DMATRIX rows;
  const Single xy[4][2] = {{x0, y0}, {x0, y1}, {x1, y0}, {x1, y1}};
  for (int r = 0; r < 4; ++r) {
    rows.m[r][0] = xy[r][0];
    rows.m[r][1] = xy[r][1];
  }
  return MatrixMultiply(rows, BillboardMatrix);
}

Single PlateValue(Integer step) {
  if (step < 11) return 0.35f;
  if (step <= 25) return static_cast<Single>(0.15 + 0.2 * (15.0 - (step - 10)) / 15.0);
  return 0.15f;
}

// The charge a slot's bar shows, 0 for a module without one.
Single ChargeOf(const Hardpoint& slot) {
  const Integer f = slot.FamilyIndex;
  switch (slot.Kind) {
    case ModuleTurret: return Station.Turrets.Valid(f) ? Station.Turrets[f].Charge : 0.0f;
    case ModuleBeam: return Station.Beams.Valid(f) ? Station.Beams[f].Burst : 0.0f;
    case ModuleLauncher: return Station.Launchers.Valid(f) ? Station.Launchers[f].Charge : 0.0f;
    case ModuleShield: {
      const List<ShieldModule>& shields = Station.Shielding.Shields;
      return shields.Valid(f) ? static_cast<Single>(double(shields[f].Charge) / shields[f].Capacity) : 0.0f;
    }
    case ModuleEmpGenerator:
    case ModuleGravityWell:
    case ModuleTesseract: return std::fabs(Station.DeviceCharge);
    default: return 0.0f;
  }
}

bool UpgradeAvailable(const Hardpoint& slot) {
  if (!IsTrue(Station.Exists) || slot.Kind == ModuleEmpty || slot.PendingTech != 0 || slot.Options.Empty())
    return false;
  Long levels = 0;
  for (Long u = 1; u <= slot.UpgradeLevels.Upper(); ++u)
    if (slot.UpgradeLevels[u].TechId != kTowerLevels) levels += slot.UpgradeLevels[u].Level;
  return levels < Station.TechLevel;
}

// The overlays of one slot at P (mission screen only).
void AddOverlays(const Hardpoint& slot, const D3DVECTOR& p) {
  const D3DVECTOR size{kSlotQuad, kSlotQuad, kSlotQuad};
  if (slot.PendingTech != 0) {
    Integer familyIndex = 0;
    const double time =
        IsTrue(Mission.TutorialState.TutorialMode) ? 2.0 : GetTechCommon(familyIndex, slot.PendingTech).Time;
    const double f = slot.BuildTimeLeft / time;
    const bool dismantle = slot.PendingTech == kDismantle;
    const Single b = static_cast<Single>(dismantle ? 2 * f - 1 : 2 * (1 - f) - 1);
    AddBillboard(OverlayList, BillboardRows(-1, -0.9f, b, -0.7f), p, size,
                 ColorHSV(dismantle ? 0 : 120, 1, 1, 1), 0.25f, 0.75f, 0.25f, 0.75f);
  }
  if (UpgradeAvailable(slot))
    AddBillboard(OverlayList, BillboardRows(-1.05f, -0.9f, -0.65f, -0.5f), p, size, ColorHSV(-1, 1, 0.7f, 1), 0, 0,
                 0.5f, 0.5f);
  if (InTacticalView() && slot.PowerPriority > 0) {
    const Single b = static_cast<Single>(2.0 * ChargeOf(slot) - 1);
    if (b > -1)
      AddBillboard(OverlayList, BillboardRows(-1, -1.2f, b, -1.0f), p, size, ColorARGB(1.0f, 0.8f, 0.3f, 1.0f), 0.25f,
                   0.75f, 0.25f, 0.75f);
  }
  const List<ShieldModule>& shields = Station.Shielding.Shields;
  if (slot.Kind == ModuleShield && IsTrue(Station.Exists) && slot.PendingTech != kDismantle &&
      shields.Valid(slot.FamilyIndex) && shields[slot.FamilyIndex].Sectors == 0) {
    const Single s = 0.125f;
    AddBillboard(OverlayList, BillboardCorners, D3DVECTOR{p.x, static_cast<Single>(double(p.y) + s + 0.05), p.z},
                 D3DVECTOR{s, s, s}, ColorHSV(-1, 1, 1, 1), 0.5f, 0.5f, 1.0f, 1.0f);
  }
}

// The slot's plate and, on an empty slot of a standing station, its blinking marker.
void AddPlate(const Hardpoint& slot, const D3DVECTOR& p) {
  const D3DMATRIX corners = MatrixMultiply(QuadCornersXZ, MatrixMultiply(slot.Rotation, Station.Rotation));
  const D3DVECTOR size{kSlotQuad, kSlotQuad, kSlotQuad};
  const Integer step = Station.DeathStep;
  AddBillboard(PlateList, corners, p, size, ColorHSV(-1, 1, PlateValue(step), 1), 0, 0, 0.5f, 0.5f);
  if (slot.Kind != ModuleEmpty || !IsTrue(slot.Exists) || step >= 11) return;
  const ColorARGBValue colour = ColorHSV(-1, 1, static_cast<Single>(0.05 * (10 - step)), 1);
  const Single phase = Station.RotationPhase;
  if (phase < 0.333f)
    AddBillboard(MarkerList, corners, p, size, colour, 0, 0.5f, 0.5f, 1.0f);
  else if (phase <= 0.666f)
    AddBillboard(MarkerList, corners, p, size, colour, 0.5f, 0, 1.0f, 0.5f);
  else
    AddBillboard(MarkerList, corners, p, size, colour, 0.5f, 0.5f, 1.0f, 1.0f);
}

void DrawSlotLists() {
  const Integer plates = Geometry.Valid(GeomHardpoints) ? Geometry[GeomHardpoints].Texture1 : Integer{0};
  SetStationPass(PassPlates, ColorARGBValue{});
  SetWorldTransform(IdentityMatrix());
  SetDeviceTexture(plates);
  DrawLVertices(PlateList, VertexUpper(PlateList), 4, 0);
  if (VertexUpper(MarkerList) > 0) {
    SetRenderState(RenderStateId::SrcBlend, 2);
    SetRenderState(RenderStateId::DestBlend, 2);
    DrawLVertices(MarkerList, VertexUpper(MarkerList), 4, 0);
  }
  if (VertexUpper(OverlayList) > 0) {
    const Long badges = Long(GeomGUIInterface) + 1;
    SetStationPass(PassOverlay, ColorARGBValue{});
    SetWorldTransform(IdentityMatrix());
    SetDeviceTexture(Geometry.Valid(badges) ? Geometry[badges].Texture1 : Integer{0});
    DrawLVertices(OverlayList, VertexUpper(OverlayList), 4, 0);
  }
}

void DrawControlGroups() {
  if (!InTacticalView()) return;
  const D3DVECTOR offset = VecTransform(D3DVECTOR{0.28f, -0.1f, 0}, BillboardMatrix);
  const D3DMATRIX identity = IdentityMatrix();
  for (Long i = 1; i <= Station.Hardpoints.Upper(); ++i) {
    const Hardpoint& slot = Station.Hardpoints[i];
    if (slot.ControlGroup <= 0) continue;
    const std::string text(1, static_cast<char>('0' + slot.ControlGroup % 10));
    const D3DVECTOR anchor = VecAdd(VecTransform(slot.Position, Station.World), offset);
    Single viewZ;
    const D3DVECTOR at = WorldToScreen(anchor, Viewport, ProjectionMatrix, ViewMatrix, identity, viewZ);
    const double half = 4.0 * static_cast<double>(text.size());
    if (at.x + half > 0 && at.x - half < 1024 && at.y + 6 > 0 && at.y - 6 < 1024)
      DrawText2D(0, RoundInt(at.x - half), RoundInt(at.y - 6.0), text, 0, 8, SurfaceColor{16777215}, true);
  }
}

void DrawStationModules(Single glow) {
  ClearVertexList(PlateList);
  ClearVertexList(MarkerList);
  ClearVertexList(OverlayList);
  for (Long i = 1; i <= Station.Hardpoints.Upper(); ++i) {
    const Integer hp = static_cast<Integer>(i);
    // Drawing spawns effects but never slots, so the reference holds throughout.
    Hardpoint& slot = Station.Hardpoints[i];
    const D3DVECTOR p = VecTransform(slot.Position, Station.World);
    AddPlate(slot, p);
    if (Screen == kMissionScreen) AddOverlays(slot, p);
    if (slot.Kind == ModuleEmpty) continue;
    Single g = glow;
    if (Screen != kShowcaseScreen) {
      g = static_cast<Single>(double(g) * slot.PowerLevel);
      if (slot.PowerPriority <= -1) g = 0;
    }
    const D3DMATRIX w = MatrixMultiply(slot.World, Station.World);
    DrawModule(slot.TechId, w, slot.RestAngles, slot.AimAngles, 0.2f, g, slot.PowerPriority, hp);
    if (slot.PowerPriority > -1 && slot.PowerLevel > 0) DrawModuleEffects(hp, w);
  }
  DrawSlotLists();
  DrawControlGroups();
}

}  // namespace

void DrawStation(Integer x1, Integer y1, Integer x2, Integer y2) {
  CullMatrix = ViewMatrix;
  SetViewport(x1, y1, x2, y2);
  SetProjection(0.01f, 512, 45, 1.0f, false);

  const Long r = GeomStationModel;
  const GeometryRec row = Geometry.Valid(r) ? Geometry[r] : GeometryRec{};
  const Integer model = row.Model1;
  Integer hullTexture = row.Texture1;
  if (Station.DeathStep >= 45) hullTexture = Geometry.Valid(r + 1) ? Geometry[r + 1].Texture1 : Integer{0};

  if (!SimulationHalted) {
    Station.RotationPhase = static_cast<Single>(Station.RotationPhase + double(Station.RotationSpeed) * FrameMs);
    if (Station.RotationPhase > 1) Station.RotationPhase = 1 - Station.RotationPhase;
  }

  ModelObject* mesh = nullptr;
  if (Models.Valid(model) && Models[model].Objects.Upper() >= 1 && !Models[model].Objects[1].Vertices.empty())
    mesh = &Models[model].Objects[1];
  if (mesh != nullptr) {
    const Long count = static_cast<Long>(mesh->Vertices.size());
    SetStationPass(PassLit, ColorARGBValue{});
    SetWorldTransform(Station.World);
    D3DMATERIAL7 material = Models[model].Material;
    material.diffuse.a = 1.0f;
    material.ambient.a = 1.0f;
    SetMaterial(material);
    SetDeviceTexture(hullTexture);
    DrawVertices(*mesh, count, 4, 0);
  }
  Single glow = 0;
  if (Station.DeathStep < 11) {
    glow = static_cast<Single>((10 - Station.DeathStep) * 0.1 * RandomSingle(0.65f, 0.85f));
    // Without a window texture the pass would light the whole hull.
    if (mesh != nullptr && row.Texture2 != 0) {
      SetStationPass(PassGlow, ColorHSV(220, 0.4f, glow, 1.0f));
      SetWorldTransform(Station.World);
      SetDeviceTexture(row.Texture2);
      DrawVertices(*mesh, static_cast<Long>(mesh->Vertices.size()), 4, 0);
    }
  }

  DrawStationModules(glow);

  if (Station.DeathStep < 46)
    DrawModelEmitters(model, Station.HullFraction, Station.World, ObjectStation, 0, 30, 190, 50, 1.0f, 0, 1.0f, false);
  if (IsTrue(Station.Exists)) {
    SpawnHullSparks(model, 0, Station.World, D3DVECTOR{0, 1, 0}, ObjectStation, 0, false, 1.0f);
    if (IsTrue(Station.TesseractActive)) DrawTesseractField(model, Station.World);
  }
}
