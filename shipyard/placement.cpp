// The Weapons page's own input, run before the GUI's input step: the preview camera under the
// mouse, the pick of a mount by a click in the preview, and with "Add weapon" on the hull pick
// and the placement of a new mount where the click meets the hull.
//
// Rays are cast in the design's own frame: the preview draws the hull unmoved at the origin.
// The hull pick runs every frame while "Add weapon" is on, so it walks the model's static vertex
// lists in place and allocates nothing.
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "gui/gui.h"
#include "gui/gui_input.h"
#include "shipyard/shipyard.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"

namespace {
constexpr Integer kBeep = 1, kRefusal = 2;
constexpr double kNoHit = 10000;

bool LeftPressedNow() { return MouseHeldFrames[1] == 1; }

// The pick ray through the mouse in the preview's viewport; false outside it.
bool PreviewRay(D3DVECTOR& origin, D3DVECTOR& dir) {
  if (SavedViews.size() <= 5) return false;
  const SavedView& v = SavedViews[5];
  return GetPickRay(MouseX, MouseY, v.X1, v.Y1, v.X2, v.Y2, LastViewMatrix, origin, dir, 1.0f);
}

// A click on a mount selects it: of the mounts whose sphere the ray meets, the nearest on the
// screen; of equal depths the earlier.
void PickWeapon() {
  if (!LeftPressedNow()) return;
  D3DVECTOR origin, dir;
  if (!PreviewRay(origin, dir)) return;
  const D3DVECTOR far{static_cast<Single>(origin.x + double(dir.x) * (512 - 0.01)),
                      static_cast<Single>(origin.y + double(dir.y) * (512 - 0.01)),
                      static_cast<Single>(origin.z + double(dir.z) * (512 - 0.01))};
  const D3DMATRIX identity = IdentityMatrix();
  Integer winner = 0;
  double best = kNoHit;
  for (Long i = 1; i <= CurrentDesign.Turrets.Upper(); ++i) {
    const EnemyTurret& w = CurrentDesign.Turrets[i];
    D3DVECTOR hit1, hit2;
    if (RaySphereHit(origin, far, w.Position, w.Scale, hit1, hit2, false) == 0) continue;
    Single viewZ = 0;
    const D3DVECTOR screen = WorldToScreen(w.Position, Viewport, ProjectionMatrix, LastViewMatrix, identity, viewZ);
    if (screen.z < best) {
      best = screen.z;
      winner = static_cast<Integer>(i);
    }
  }
  const Integer list = FindListIndex(kWeaponList);
  if (winner == 0 || list == 0 || GUILists[list].SelectedItem == winner) return;
  GUIPlaySound(kBeep, 0, kFalse);
  GUILists[list].SelectedItem = winner;
  RefreshWeaponEditor(false, false);
}

// The first mount of a design: the turret tab's template and the fixed defaults of a new weapon.
EnemyTurret MountFromTemplate() {
  EnemyTurret w;
  const Integer modelItem = ComboSelection(400);
  w.Model = ClampToInteger(Long{modelItem} + MountGroupStart(CurrentDesign.Race) - 1);
  const Integer box = FindCheckBoxIndex(400);
  w.Defend = box != 0 && GUICheckBoxes[box].State == 2;
  w.Track = w.Defend || modelItem < kFirstTurningModel ? 20 : 5;
  w.Arc = RoundInt(ControlValue(404));
  w.DMGLvl = 0.1f;
  w.HPLvl = 0;
  w.LvlMin = RoundInt(ControlValue(401));
  w.LvlMax = RoundInt(ControlValue(402));
  if (w.LvlMax == 51) w.LvlMax = -1;
  const Integer name = FindTextBoxIndex(400);
  if (name != 0 && GUITextBoxes[name].Lines.Valid(1)) w.Name = GUITextBoxes[name].Lines[1];
  w.Scale = ControlValue(400);
  w.Rate = RoundInt(ControlValue(403));
  w.SFX = 10;
  w.Graphic = Graphic{31, 20, 1.0f, 0.5f};
  w.Weapon.HP = -1;
  w.Weapon.Type = 3;
  w.Weapon.Damage = 1.0f;
  w.Weapon.Speed = 0.01f;
  w.Weapon.Range = 5.0f;
  w.Weapon.UpdateTime = -1;
  return w;
}

void AddWeaponAtPlacement() {
  const Integer copied = SelectedWeapon();
  EnemyTurret w = CurrentDesign.Turrets.Upper() == 0 ? MountFromTemplate()
                  : copied != 0                      ? CurrentDesign.Turrets[copied]
                                                     : CurrentDesign.Turrets[CurrentDesign.Turrets.Upper()];
  w.Position = PlacementPoint;
  w.Rotation = D3DVECTOR{0, 0, PlacementRoll};
  const Long n = CurrentDesign.Turrets.Append(w);
  if (n == 1)
    if (Integer list = FindListIndex(kWeaponList)) GUILists[list].SelectedItem = 1;
  SetButtonState(412, 0);
  SetButtonState(413, 0);
  DesignModified = true;
  RefreshWeaponEditor(false, true);
  ScrollListToItem(kWeaponList, static_cast<Integer>(n), true);
}

// With "Add weapon" on: the hull under the mouse every frame; a click adds a mount there, a click
// beside the hull ends placement.
void PlacementStep() {
  PickHull();
  if (!LeftPressedNow()) return;
  if (!PlacementHit) {
    GUIPlaySound(kRefusal, 0, kFalse);
    SetButtonState(401, 0);
    return;
  }
  GUIPlaySound(kBeep, 0, kFalse);
  AddWeaponAtPlacement();
}
}  // namespace

void PickHull() {
  const Integer slot = DesignModelSlot();
  D3DVECTOR origin, dir;
  if (slot == 0 || !PreviewRay(origin, dir)) return;
  const Model& model = Models[slot];
  const D3DVERTEX* best = nullptr;
  double bestT = kNoHit;
  for (Long part = 1; part <= model.Objects.Upper(); ++part) {
    const VertexList& v = model.Objects[part].Vertices;
    for (size_t j = 0; j + 2 < v.size(); j += 3) {
      const D3DVECTOR p1{v[j].x, v[j].y, v[j].z}, p2{v[j + 1].x, v[j + 1].y, v[j + 1].z},
          p3{v[j + 2].x, v[j + 2].y, v[j + 2].z};
      D3DVECTOR unused;
      Double t = 0;
      if (RayTriangleHit(origin, dir, p1, p2, p3, false, unused, true, t) && t < bestT) {
        bestT = t;
        best = &v[j];
      }
    }
  }
  if (best == nullptr) return;
  Single a = 0, b = 0, c = 0, d = 0;
  PlaneFromTriangle(D3DVECTOR{best[0].x, best[0].y, best[0].z}, D3DVECTOR{best[1].x, best[1].y, best[1].z},
                    D3DVECTOR{best[2].x, best[2].y, best[2].z}, a, b, c, d);
  PlacementPoint = D3DVECTOR{static_cast<Single>(origin.x + double(dir.x) * bestT),
                             static_cast<Single>(origin.y + double(dir.y) * bestT),
                             static_cast<Single>(origin.z + double(dir.z) * bestT)};
  PlacementHit = true;
  // The mount stands on the face: rolled about its Z axis so that its up points along the normal.
  PlacementRoll = AngleFromXY(-a, b, true) - 90;
}

bool WeaponsPageInput() {
  RestoreView(5);
  if (MouseCameraControl()) {
    SaveView(5);
    RestoreView(1);
    return true;
  }
  if (ModalFloor != 0 || IsTrue(Manipulator.Active)) return false;
  const Integer add = FindButtonIndex(401);
  if (add != 0 && GUIButtons[add].State == 2) PlacementStep();
  else PickWeapon();
  return false;
}
