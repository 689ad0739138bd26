// The Weapons page's tests: a Terran fighter on the Weapons page, mounts made to measure, the
// page's controls driven through their event slots, and the GUI's sounds recorded.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/projection.h"
#include "gui/gui_input.h"
#include "screens/screens.h"
#include "shipyard/shipyard_internal.h"
#include "shipyard/weapons_internal.h"
#include "tests/shipyard/shipyard_fixture.h"

// ---- A box hull for picking --------------------------------------------------------------------------

struct BoxFace {
  D3DVECTOR n, u, v;  // outward normal and two axes with u x v = n
  Single roll;        // the roll a mount placed on the face gets
};
inline const BoxFace kBoxFaces[] = {
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0},     {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, 180},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90},    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, -91},   {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, -91},
};

// The point (a, b) of a face of the cube of half side 1 about the origin.
inline D3DVECTOR On(const BoxFace& f, Single a, Single b) {
  return D3DVECTOR{f.n.x + f.u.x * a + f.v.x * b, f.n.y + f.u.y * a + f.v.y * b, f.n.z + f.u.z * a + f.v.z * b};
}

class WeaponsTest : public ShipyardTest {
 protected:
  static inline std::vector<Integer> guiSounds;
  GUISoundPlayer savedPlayer = nullptr;

  void SetUp() override {
    ShipyardTest::SetUp();
    guiSounds.clear();
    savedPlayer = GUIPlaySound;
    GUIPlaySound = [](Integer wave, Long, VBool) { guiSounds.push_back(wave); };
    InitShipyard();
    NewDesign("Wasp", 1, 1);
  }
  void TearDown() override {
    GUIPlaySound = savedPlayer;
    ShipyardTest::TearDown();
  }

  // An energy-bolt mount on a Single Turret (item 6), carried at every level from 1.
  static EnemyTurret Mount(const std::string& name, Integer modelItem = 6) {
    EnemyTurret w;
    w.Name = name;
    w.Model = static_cast<Integer>(GeomTerranGunx1 + modelItem - 1);
    w.Scale = 0.1f;
    w.Arc = 90;
    w.Track = 5;
    w.LvlMin = 1;
    w.LvlMax = -1;
    w.SFX = 10;
    w.Graphic = Graphic{31, 20, 1.0f, 0.5f};
    w.Weapon.HP = -1;
    w.Weapon.Type = 3;
    w.Weapon.Damage = 1;
    w.Weapon.Speed = 0.01f;
    w.Weapon.Range = 5;
    w.Weapon.UpdateTime = -1;
    w.DMGLvl = 0.1f;
    return w;
  }
  static void AddMount(const EnemyTurret& w) { CurrentDesign.Turrets.Append(w); }
  // The page entered with these mounts.
  void Enter(const std::vector<EnemyTurret>& mounts) {
    for (const EnemyTurret& w : mounts) AddMount(w);
    ShowWeaponsPage();
  }

  static GUIList& WeaponList() { return GUILists[FindListIndex(kWeaponList)]; }
  static Integer Selected() { return WeaponList().SelectedItem; }
  static void Select(Integer n) {
    WeaponList().SelectedItem = n;
    ListEvent = FindListIndex(kWeaponList);
    ShipyardListSelected();
    ListEvent = 0;
  }
  static GUISlider& Slider(Integer id) { return GUISliders[FindSliderIndex(id)]; }
  static GUIComboBox& Combo(Integer id) { return GUIComboBoxes[FindComboBoxIndex(id)]; }
  static void MoveSlider(Integer id, Single value) {
    const Integer i = FindSliderIndex(id);
    ASSERT_NE(i, 0) << id;
    GUISliders[i].Value = value;
    SliderEvent = i;
    ShipyardSliderStepped();
    SliderEvent = 0;
  }
  static void PickItem(Integer id, Integer item) {
    const Integer i = FindComboBoxIndex(id);
    ASSERT_NE(i, 0) << id;
    GUIComboBoxes[i].SelectedItem = item;
    ComboBoxEvent = i;
    ShipyardComboChanged();
    ComboBoxEvent = 0;
  }
  static void SetDefensive(bool ticked) {
    const Integer i = FindCheckBoxIndex(400);
    ASSERT_NE(i, 0);
    GUICheckBoxes[i].State = ticked ? 2 : 0;
    CheckBoxEvent = i;
    ShipyardCheckBoxChanged();
    CheckBoxEvent = 0;
  }
  static void CommitName(const std::string& text) {
    const Integer i = FindTextBoxIndex(400);
    ASSERT_NE(i, 0);
    GUITextBoxes[i].Lines.Resize(1);
    GUITextBoxes[i].Lines[1] = text;
    TextBoxEvent = i;
    ShipyardTextChanged();
    TextBoxEvent = 0;
  }
  // A button pressed as the toolkit leaves it (a toggle on), then its command.
  static void Press(Integer id, Integer stateAfterClick = 0) {
    if (Integer b = FindButtonIndex(id)) GUIButtons[b].State = stateAfterClick;
    RunShipyardCommand(id);
  }
  static constexpr Integer kHullSlot = 30;

  // The cube as the hull of the design's model row, each face two triangles wound to face out.
  static void GiveTheDesignABoxHull() {
    Models.Resize(kHullSlot);
    Model& m = Models[kHullSlot];
    m.Objects.Clear();
    m.ScaleZ = 1;
    ModelObject& o = m.Objects[m.Objects.Append()];
    for (const BoxFace& f : kBoxFaces)
      for (const D3DVECTOR& p : {On(f, -1, -1), On(f, 1, -1), On(f, 1, 1), On(f, -1, -1), On(f, 1, 1), On(f, -1, 1)}) {
        D3DVERTEX v;
        v.x = p.x, v.y = p.y, v.z = p.z;
        o.Vertices.push_back(v);
      }
    m.ObjectCount = 1;
    Geometry[CurrentDesign.Model].Model1 = kHullSlot;
  }

  // The preview camera looking at the origin from the side of normal n.
  static void LookAlong(const D3DVECTOR& n, Single distance = 6) {
    SetCameraMode(0, 0, 3);  // an orbit about the target
    Single bestPitch = 0, bestYaw = 0;
    double best = -10;
    for (Single pitch : {-70.0f, -35.0f, 0.0f, 35.0f, 70.0f})
      for (Single yaw = 0; yaw < 360; yaw += 45) {
        SetCameraView(D3DVECTOR{}, D3DVECTOR{pitch, yaw, 0}, D3DVECTOR{}, distance, 0, kTrue);
        const double along =
            (double(Camera.Eye.x) * n.x + double(Camera.Eye.y) * n.y + double(Camera.Eye.z) * n.z) / distance;
        if (along > best + 1e-6) best = along, bestPitch = pitch, bestYaw = yaw;
      }
    SetViewport(365, 200, 695, 530);
    SetCameraView(D3DVECTOR{}, D3DVECTOR{bestPitch, bestYaw, 0}, D3DVECTOR{}, distance, 0, kTrue);
    SaveView(5);
    RestoreView(1);
  }

  // The screen pixel of a design point in the preview.
  static D3DVECTOR PixelOf(const D3DVECTOR& p) {
    RestoreView(5);
    SetProjection(0.01f, 512, 45, 1.0f, false);
    Single viewZ = 0;
    const D3DVECTOR s = WorldToScreen(p, Viewport, ProjectionMatrix, LastViewMatrix, IdentityMatrix(), viewZ);
    RestoreView(1);
    return D3DVECTOR{std::nearbyint(s.x), std::nearbyint(s.y), s.z};
  }

  void FrameAt(const D3DVECTOR& pixel, bool left) { InputFrame(static_cast<int>(pixel.x), static_cast<int>(pixel.y), left); }
  void ClickAtPixel(const D3DVECTOR& pixel) {
    FrameAt(pixel, true);
    FrameAt(pixel, false);
  }
  static void AddWeaponOn() { SetButtonState(401, 2); }

  static std::string TextBoxText(Integer id) {
    const Integer i = FindTextBoxIndex(id);
    return i != 0 && GUITextBoxes[i].Lines.Valid(1) ? GUITextBoxes[i].Lines[1] : std::string("<none>");
  }
};
