// The design preview: the hull of CurrentDesign lit, then its lights added at a flickering glow
// level, the weapon mounts of the viewed level and the engine flares, drawn in the preview view
// over the GUI. The hull stands unmoved and unturned at the origin, the frame the mounts and the
// weapon placement use. On the Weapons page the placement display follows: the turret about to
// be placed, or the white square around the selected mount, and the manipulator's read-out.
#include "core/format.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "engine/vertices.h"
#include "gui/gui.h"
#include "gui/gui_input.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
constexpr Long kTriangleList = 4;
constexpr Long kLineStrip = 3;
const char kDegreeSign = '\xBA';  // the degree sign of Windows-1252

// The marker's square, rebuilt every frame in the same storage.
LVertexList MarkerVertices = NewVertexList<D3DLVERTEX>();

void DrawHull(ModelObject& part, Integer texture) {
  SetWorldTransform(IdentityMatrix());
  SetDeviceTexture(texture);
  DrawVertices(part, static_cast<Long>(part.Vertices.size()), kTriangleList, 0);
}
}  // namespace

bool MountDrawn(const EnemyTurret& mount, Integer level, Integer page, Single& alpha) {
  const bool carried = level >= mount.LvlMin && (level < mount.LvlMax || mount.LvlMax == -1);
  alpha = carried ? 1.0f : 0.0f;
  return page == 4 || carried;
}

void DrawDesignPreview() {
  const Integer slot = DesignModelSlot();
  if (slot == 0 || Models[slot].Objects.Upper() < 1) return;
  const GeometryRec& row = Geometry[CurrentDesign.Model];
  Model& model = Models[slot];
  ModelObject& hull = model.Objects[1];  // only the first part is drawn
  ClearZBuffer();
  ClearSpriteBatches();

  SetRenderStates(ViewMatrix, 5, 6, true, true, ColorHSV(-1, 1, 0.1f, 1), D3DVECTOR{}, true, true, true, true, 1.0f, 3,
                  3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
  SetMaterial(model.Material);
  DrawHull(hull, row.Texture1);

  const Single glow = RandomSingle(0.8f, 1.0f);  // the lights flicker frame by frame
  SetRenderStates(ViewMatrix, 2, 2, true, false, ColorHSV(-1, 1, glow, 1), D3DVECTOR{}, false, true, false, false, 1.0f,
                  3, 3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
  DrawHull(hull, row.Texture2);

  BeginShipWeapons();
  for (Long i = 1; i <= CurrentDesign.Turrets.Upper(); ++i) {
    const EnemyTurret& mount = CurrentDesign.Turrets[i];
    Single alpha = 0;
    if (!MountDrawn(mount, ViewLevel, SubMode, alpha)) continue;
    // The turret stands at rest on the unmoved hull; ship and weapon 0 store no aim frames.
    const D3DMATRIX mountWorld = BuildObjectMatrix(1, 1, 1, 0, mount.Rotation.y, mount.Rotation.z, mount.Position.x,
                                                   mount.Position.y, mount.Position.z);
    DrawShipWeapon(mount.Model, mountWorld, mount.Rotation, mount.Rotation, mount.Scale, glow, 0, 0,
                   CurrentDesign.Race, alpha);
  }
  EndShipWeapons();
  // The flares go over the hull; their visibility test keeps the backdrop camera's CullMatrix.
  DrawEngineGlow(slot, IdentityMatrix(), D3DVECTOR{0, 0, -1}, 0, 0, 210, 1.0f, 1.0f, true, 0);
  FlushSpriteBatches();
}

void DrawPlacementGhost() {
  const Integer combo = FindComboBoxIndex(400);
  const Integer scale = FindSliderIndex(400);
  if (combo == 0 || scale == 0) return;  // another tab is open
  const Integer item = GUIComboBoxes[combo].SelectedItem;
  const Integer base = MountGroupStart(CurrentDesign.Race);
  if (item < 1 || item > 16 || base == 0) return;
  const D3DMATRIX world =
      BuildWorldMatrix(1, 1, 1, 0, 0, PlacementRoll, PlacementPoint.x, PlacementPoint.y, PlacementPoint.z, 0, 0, 0);
  DrawShipWeapon(static_cast<Integer>(base + item - 1), world, D3DVECTOR{}, D3DVECTOR{}, GUISliders[scale].Value,
                 RandomSingle(0.8f, 1.0f), 0, 0, CurrentDesign.Race, 1.0f);
}

void DrawMountMarker() {
  ClearVertexList(MarkerVertices);
  ClearZBuffer();
  const Integer s = SelectedWeapon();
  if (s == 0) return;
  const EnemyTurret& mount = CurrentDesign.Turrets[s];
  AddBillboardOutline(MarkerVertices, BillboardCorners, mount.Position, D3DVECTOR{mount.Scale, mount.Scale, mount.Scale},
                      ColorHSV(-1, 1, 1, 1));
  SetRenderStates(LastViewMatrix, 2, 1, false, false, ColorARGB(1, 1, 1, 1), D3DVECTOR{}, false, false, false, false,
                  1.0f, 2, 1, false, false, false, 4, false, ColorARGBValue{0}, 0.004f);
  SetDeviceTexture(Geometry.Valid(GeomGUINull) ? Geometry[GeomGUINull].Texture1 : Integer{0});
  DrawLVertices(MarkerVertices, static_cast<Long>(MarkerVertices.size() - 1), kLineStrip, 0);
}

namespace {
// The read-out of the edit: three coordinates when moving, two angles when turning.
std::string ManipulatorReadout() {
  const D3DVECTOR& p = Manipulator.Position;
  const D3DVECTOR& r = Manipulator.Rotation;
  switch (Manipulator.Mode) {
    case 0:
      return "X: " + FormatNumber(p.x, "0.00") + "  Y: " + FormatNumber(p.y, "0.00") + "  Z: " + FormatNumber(p.z, "0.00");
    case 2: return "Rot: " + FormatNumber(r.y, "0.0") + kDegreeSign + "  Roll: " + FormatNumber(r.z, "0.0") + kDegreeSign;
    default: return "";
  }
}
}  // namespace

void DrawManipulatorReadout() {
  const std::string text = ManipulatorReadout();
  if (!text.empty()) DrawText2D(0, 362, 285, text, 0, 10, SurfaceColor{0xFFFFFF}, true);
  // The handles keep their size on the screen when the preview is zoomed.
  Manipulator.DisplayScale = Camera.Distance * 0.1f;
  ManipulatorView = LastViewMatrix;
  ManipulatorProjection = ProjectionMatrix;
  DrawManipulator(Manipulator.DisplayScale, false, false, true);
}
