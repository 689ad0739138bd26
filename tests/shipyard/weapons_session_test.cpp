// A designer's session on the Weapons page through scripted input frames: three mounts clicked
// onto a fixture hull, the second edited on each tab by dragging sliders and picking list items,
// moved by dragging a manipulator handle where the frame drew it, the first removed; the slot
// saved, and the file read back by the Shipyard and by the game's loader.
#include "core/designs.h"
#include "core/gamedata.h"
#include "tests/shipyard/weapons_fixture.h"

namespace {
class WeaponsSessionTest : public WeaponsTest {
 protected:
  // A control's rectangle on the screen.
  template <typename T>
  static void ScreenRect(const T& c, int& x, int& y, int& w, int& h) {
    const GUIWindow& win = GUIWindows[c.ParentIndex];
    x = win.X + c.X, y = win.Y + c.Y, w = c.Width, h = c.Height;
  }

  // Presses the slider, drags its knob to the value and lets go.
  void DragSlider(Integer id, Single value) {
    const Integer i = FindSliderIndex(id);
    ASSERT_NE(i, 0) << id;
    int x, y, w, h;
    ScreenRect(GUISliders[i], x, y, w, h);
    const GUISlider& s = GUISliders[i];
    const double f = (double(value) - s.Min) / (double(s.Max) - s.Min);
    const int kw = s.KnobWidth;
    const int target = static_cast<int>(std::lround(x + kw * 0.5 + (w - kw) * f));
    InputFrame(x + w / 2, y + h / 2, true);
    InputFrame(target, y + h / 2, true);
    EXPECT_NE(DragSliderIndex, 0) << id << ": the drag goes on while the editor is rebuilt";
    InputFrame(target, y + h / 2, false);
  }

  // Opens the combo box, drags down to item k and lets go.
  void PickFromCombo(Integer id, Integer k) {
    const Integer i = FindComboBoxIndex(id);
    ASSERT_NE(i, 0) << id;
    int x, y, w, h;
    ScreenRect(GUIComboBoxes[i], x, y, w, h);
    InputFrame(x + w / 2, y + h / 2, true);
    InputFrame(x + w / 2, y + k * h + h / 2, true);
    InputFrame(x + w / 2, y + k * h + h / 2, false);
  }

  void ClickListRow(Integer id, Integer row) {
    const GUIList& l = GUILists[FindListIndex(id)];
    const GUIWindow& win = GUIWindows[l.ParentIndex];
    ClickAt(win.X + l.X + 40, win.Y + l.Y + (row - static_cast<int>(l.ScrollPos)) * l.RowHeight + l.RowHeight / 2);
  }

  void CloseTheBox() {
    for (Long i = GUIButtons.Upper(); i >= 1; --i)
      if (GUIButtons[i].Command == 50) {
        ClickButton(GUIButtons[i].ID);
        return;
      }
  }

  // The manipulator's handles as the frame draws them: the engine's device, with each handle's
  // world matrix, colour and viewport noted on the way.
  struct DrawnHandle {
    D3DMATRIX world;
    Single r, g, b;
    D3DVIEWPORT7 viewport;
  };
  static inline std::vector<DrawnHandle> drawnHandles;
  static inline ManipulatorDrawDevice engineDevice;

  void NoteTheHandles() {
    engineDevice = ManipulatorDraw;
    ManipulatorDraw.DrawHandle = [](Integer row, const D3DMATRIX& world, Single r, Single g, Single b, bool ghost) {
      drawnHandles.push_back(DrawnHandle{world, r, g, b, Viewport});
      engineDevice.DrawHandle(row, world, r, g, b, ghost);
    };
  }
  void TearDown() override {
    UseEngineManipulatorDevice();
    WeaponsTest::TearDown();
  }

  // One frame of the loop: the input, then the frame drawn.
  void LoopFrame(int x, int y, bool left) {
    InputFrame(x, y, left);
    drawnHandles.clear();
    RenderShipyardFrame();
  }

  // The screen pixel of the last frame's handle in this colour (the y handle is green).
  static D3DVECTOR HandlePixel(Single r, Single g, Single b) {
    for (const DrawnHandle& h : drawnHandles)
      if (h.r == r && h.g == g && h.b == b) {
        Single viewZ = 0;
        const D3DVECTOR at{h.world.m[3][0], h.world.m[3][1], h.world.m[3][2]};
        const D3DVECTOR s = WorldToScreen(at, h.viewport, ManipulatorProjection, ManipulatorView, IdentityMatrix(), viewZ);
        return D3DVECTOR{std::nearbyint(s.x), std::nearbyint(s.y), s.z};
      }
    ADD_FAILURE() << "no handle drawn in that colour";
    return D3DVECTOR{};
  }
};
}  // namespace

TEST_F(WeaponsSessionTest, PlaceEditMoveRemoveSaveAndReload) {
  WriteSlot(1, FighterFile("Gnat"));
  StartDisplay();
  InitShipyard();
  ASSERT_EQ(CurrentDesign.Name, "Gnat");
  GiveTheDesignABoxHull();
  ClickButton(104);
  ASSERT_EQ(SubMode, 4);
  LookAlong(kBoxFaces[0].n);

  ClickButton(401);
  ASSERT_EQ(ButtonState(401), 2);
  const D3DVECTOR points[3] = {On(kBoxFaces[0], -0.5f, -0.5f), On(kBoxFaces[0], 0.2f, 0.3f), On(kBoxFaces[0], 0.6f, -0.6f)};
  for (const D3DVECTOR& p : points) ClickAtPixel(PixelOf(p));
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 3);
  ClickAtPixel(PixelOf(D3DVECTOR{3, 0, 3}));  // beside the hull: placement ends
  EXPECT_EQ(ButtonState(401), 0);

  ClickAtPixel(PixelOf(CurrentDesign.Turrets[2].Position));
  ASSERT_EQ(Selected(), 2);

  // Turret tab: a faster rate on a Heavy Turret.
  DragSlider(403, 20);
  EXPECT_EQ(CurrentDesign.Turrets[2].Rate, 20);
  PickFromCombo(400, 10);
  // Projectile tab: a missile with its defaults, a blue-green hue and the light missile.
  ClickButton(412);
  ASSERT_EQ(WeaponTab, 2);
  PickFromCombo(410, 2);
  DragSlider(414, 180);
  PickFromCombo(412, 2);
  // Weapon tab: more damage and range.
  ClickButton(413);
  ASSERT_EQ(WeaponTab, 3);
  DragSlider(421, 6);
  DragSlider(423, 6);

  // The manipulator moves it: its y handle, pressed where the frame drew it, dragged up 2 pixels
  // a frame over four frames and let go. Each frame's step moves the mount 2 x 2 x MenuScroll x
  // the tool's sensitivity of 0.05 along y, and the handle follows it on the screen.
  ClickButton(411);
  ClickButton(403);
  ASSERT_TRUE(IsTrue(Manipulator.Active));
  NoteTheHandles();
  const D3DVECTOR start = CurrentDesign.Turrets[2].Position;
  DesignModified = false;
  const D3DVECTOR grip = PixelOf(start);
  LoopFrame(static_cast<int>(grip.x), static_cast<int>(grip.y), false);
  const D3DVECTOR handle = HandlePixel(0, 0.3f, 0);
  ASSERT_LT(handle.y, grip.y) << "the y handle stands above the mount";
  const int hx = static_cast<int>(handle.x), hy = static_cast<int>(handle.y);
  LoopFrame(hx, hy, true);
  ASSERT_EQ(ManipulatorDragMode, 2) << "the press takes the y handle";
  const double step = 2.0 * 2 * static_cast<Single>(MenuScroll * 0.05f);
  for (int frame = 1; frame <= 4; ++frame) {
    LoopFrame(hx, hy - 2 * frame, true);
    EXPECT_NEAR(CurrentDesign.Turrets[2].Position.y, start.y + step * frame, 1e-4) << frame;
  }
  EXPECT_LT(HandlePixel(0, 0.3f, 0).y, hy - 20) << "the handle is drawn where the mount went";
  LoopFrame(hx, hy - 8, false);
  EXPECT_EQ(ManipulatorDragMode, 0);
  EXPECT_TRUE(DesignModified);
  const D3DVECTOR moved = CurrentDesign.Turrets[2].Position;
  EXPECT_NEAR(moved.y, start.y + 4 * step, 1e-4);
  EXPECT_FLOAT_EQ(moved.x, start.x);
  EXPECT_FLOAT_EQ(moved.z, start.z);

  // The first mount goes; the edited one is first now.
  ClickListRow(400, 1);
  EXPECT_FALSE(IsTrue(Manipulator.Active));
  ClickButton(402);
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 2);

  ClickButton(107);
  EXPECT_EQ(ShownMessage(), kMsgSaved);
  CloseTheBox();
  EXPECT_FALSE(DesignModified);

  const EnemyTurret edited = CurrentDesign.Turrets[1];
  EXPECT_EQ(edited.Rate, 20);
  EXPECT_EQ(edited.Model, GeomTerranGunx1 + 9);
  EXPECT_EQ(edited.Weapon.Type, 1);
  EXPECT_FLOAT_EQ(edited.Weapon.Speed, 0.005f);
  EXPECT_EQ(edited.Graphic.Colour, 180);
  EXPECT_EQ(edited.Graphic.GFX, 48);
  EXPECT_EQ(edited.SFX, 16);
  EXPECT_FLOAT_EQ(edited.Weapon.Damage, 6);
  EXPECT_FLOAT_EQ(edited.Weapon.Range, 6);
  EXPECT_FLOAT_EQ(edited.Position.y, moved.y);
  const EnemyTurret third = CurrentDesign.Turrets[2];

  // The slot read back by the Shipyard.
  CurrentDesign = EnemyDesign{};
  ASSERT_TRUE(LoadDesign(DesignFileName(1)));
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 2);
  const EnemyTurret& a = CurrentDesign.Turrets[1];
  EXPECT_EQ(a.Rate, 20);
  EXPECT_EQ(a.Model, edited.Model);
  EXPECT_EQ(a.Weapon.Type, 1);
  EXPECT_FLOAT_EQ(a.HPLvl, 0.2f);
  EXPECT_TRUE(a.Weapon.Seek);
  EXPECT_EQ(a.Graphic.Colour, 180);
  EXPECT_EQ(a.Graphic.GFX, 48);
  EXPECT_FLOAT_EQ(a.Weapon.Damage, 6);
  EXPECT_FLOAT_EQ(a.Weapon.Range, 6);
  EXPECT_NEAR(a.Position.x, moved.x, 1e-5);
  EXPECT_NEAR(a.Position.y, moved.y, 1e-5);
  EXPECT_NEAR(a.Position.z, moved.z, 1e-5);
  EXPECT_NEAR(CurrentDesign.Turrets[2].Position.x, third.Position.x, 1e-5);

  // And by the game's loader (its name composed, its range in world units).
  EnemyDesigns.Clear();
  const Long index = EnemyDesigns.Append();
  ASSERT_TRUE(LoadNmeFile(DesignFileName(1), index));
  const EnemyDesign& loaded = EnemyDesigns[index];
  ASSERT_EQ(loaded.Turrets.Upper(), 2);
  EXPECT_EQ(loaded.Turrets[1].Rate, 20);
  EXPECT_EQ(loaded.Turrets[1].Graphic.GFX, 48);
  EXPECT_FLOAT_EQ(loaded.Turrets[1].Weapon.Damage, 6);
  EXPECT_FLOAT_EQ(loaded.Turrets[1].Weapon.Range, 30);
  EXPECT_NEAR(loaded.Turrets[1].Position.y, moved.y, 1e-5);
}
