// Weapon placement on a fixture hull (a closed box of twelve front-facing triangles) through
// scripted input frames: the hull pick and its roll by face, adding mounts from the template and
// by copy, the refusal of a click beside the hull, the pick of a mount, and the frames in which
// nothing is picked.
#include <cmath>

#include "engine/camera.h"
#include "tests/support/game_driver.h"
#include "tests/shipyard/weapons_fixture.h"
#include "tests/support/vector_checks.h"

namespace {
class PlacementTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    GiveTheDesignABoxHull();
  }
};

}  // namespace

TEST_F(PlacementTest, TheHullPickFindsTheFacePointAndRollsByTheFace) {
  Enter({});
  AddWeaponOn();
  for (const BoxFace& f : kBoxFaces) {
    const D3DVECTOR point = On(f, 0.3f, -0.4f);
    LookAlong(f.n);
    FrameAt(PixelOf(point), false);
    ASSERT_TRUE(PlacementHit) << f.roll;
    ExpectVectorWithin(PlacementPoint, point, 0.03);
    EXPECT_FLOAT_EQ(PlacementRoll, f.roll);
  }
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 0);  // no click, no mount
  EXPECT_TRUE(guiSounds.empty());
}

TEST_F(PlacementTest, OutsideThePreviewOrBesideTheHullThereIsNoHit) {
  Enter({});
  AddWeaponOn();
  LookAlong(kBoxFaces[0].n);
  InputFrame(380, 215, false);  // in the preview, beside the hull
  EXPECT_FALSE(PlacementHit);
  InputFrame(200, 300, false);  // outside the preview
  EXPECT_FALSE(PlacementHit);
}

TEST_F(PlacementTest, TheFirstMountTakesTheTemplateLaterOnesCopyTheSelected) {
  Enter({});
  // The template as the player set it.
  MoveSlider(403, 5);
  MoveSlider(401, 3);
  PickItem(400, 2);  // Dual Cannon: a fixed mount, arc 30
  CommitName("Bow Gun");
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 0);
  AddWeaponOn();
  const BoxFace& top = kBoxFaces[0];
  LookAlong(top.n);
  ClickAtPixel(PixelOf(On(top, 0.3f, -0.4f)));
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 1);
  const EnemyTurret& first = CurrentDesign.Turrets[1];
  EXPECT_EQ(first.Name, "Bow Gun");
  EXPECT_EQ(first.Model, GeomTerranGunx1 + 1);
  EXPECT_EQ(first.Arc, 30);
  EXPECT_EQ(first.Track, 20);
  EXPECT_FALSE(first.Defend);
  EXPECT_EQ(first.Rate, 5);
  EXPECT_EQ(first.LvlMin, 3);
  EXPECT_EQ(first.LvlMax, -1);  // 51: every higher level
  EXPECT_FLOAT_EQ(first.Scale, 0.1f);
  EXPECT_FLOAT_EQ(first.DMGLvl, 0.1f);
  EXPECT_FLOAT_EQ(first.HPLvl, 0);
  EXPECT_EQ(first.SFX, 10);
  EXPECT_EQ(first.Graphic.GFX, 31);
  EXPECT_EQ(first.Graphic.Colour, 20);
  EXPECT_FLOAT_EQ(first.Graphic.Saturation, 1);
  EXPECT_FLOAT_EQ(first.Graphic.Size, 0.5f);
  EXPECT_EQ(first.Weapon.Type, 3);
  EXPECT_FLOAT_EQ(first.Weapon.HP, -1);
  EXPECT_FLOAT_EQ(first.Weapon.Damage, 1);
  EXPECT_FLOAT_EQ(first.Weapon.Speed, 0.01f);
  EXPECT_FLOAT_EQ(first.Weapon.Range, 5);
  EXPECT_FLOAT_EQ(first.Weapon.UpdateTime, -1);
  EXPECT_FLOAT_EQ(first.Rotation.z, 0);
  ExpectVectorWithin(first.Position, On(top, 0.3f, -0.4f), 0.03);
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(ButtonState(412), 0);
  EXPECT_EQ(ButtonState(413), 0);
  EXPECT_EQ(ButtonState(401), 2);  // placement goes on
  EXPECT_TRUE(DesignModified);
  EXPECT_EQ(guiSounds, std::vector<Integer>{1});
  EXPECT_EQ(WeaponList().Items[1].Text, "01: Bow Gun");

  // The second copies the selected mount, with its own position and roll.
  CurrentDesign.Turrets[1].Weapon.Damage = 4;
  const BoxFace& side = kBoxFaces[2];
  LookAlong(side.n);
  ClickAtPixel(PixelOf(On(side, 0.2f, 0.3f)));
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 2);
  const EnemyTurret& second = CurrentDesign.Turrets[2];
  EXPECT_EQ(second.Name, "Bow Gun");
  EXPECT_FLOAT_EQ(second.Weapon.Damage, 4);
  EXPECT_FLOAT_EQ(second.Rotation.z, 90);
  ExpectVectorWithin(second.Position, On(side, 0.2f, 0.3f), 0.03);
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(WeaponList().Items.Upper(), 2);
}

TEST_F(PlacementTest, AClickBesideTheHullRefusesAndEndsPlacement) {
  Enter({});
  AddWeaponOn();
  LookAlong(kBoxFaces[0].n);
  ClickAt(380, 215);
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 0);
  EXPECT_EQ(guiSounds, std::vector<Integer>{2});
  EXPECT_EQ(ButtonState(401), 0);
}

TEST_F(PlacementTest, AClickOnAControlRefusesThenTheControlReacts) {
  Enter({Mount("A")});
  AddWeaponOn();
  ClickButton(412);
  ASSERT_FALSE(guiSounds.empty());
  EXPECT_EQ(guiSounds[0], 2);
  EXPECT_EQ(ButtonState(401), -1);  // switched off, then the projectile tab disabled it
  EXPECT_EQ(WeaponTab, 2);
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 1);
}

TEST_F(PlacementTest, APickTakesTheNearestMountAndTheEarlierOfEquals) {
  LookAlong(kBoxFaces[0].n);
  RestoreView(5);
  const D3DVECTOR eye = Camera.Eye;
  RestoreView(1);
  const D3DVECTOR far{0.5f, 0, 0};
  const D3DVECTOR near{static_cast<Single>(0.5 + (eye.x - 0.5) * 0.3), static_cast<Single>(eye.y * 0.3),
                       static_cast<Single>(eye.z * 0.3)};
  EnemyTurret a = Mount("Far"), b = Mount("Near"), c = Mount("Twin"), d = Mount("Other");
  a.Position = far, b.Position = near, c.Position = far, d.Position = D3DVECTOR{-0.7f, 0, 0};
  for (EnemyTurret* w : {&a, &b, &c, &d}) w->Scale = 0.15f;
  Enter({a, b, c, d});
  LookAlong(kBoxFaces[0].n);
  ClickAtPixel(PixelOf(far));
  EXPECT_EQ(Selected(), 2);  // the near one hides the far ones
  EXPECT_EQ(guiSounds, std::vector<Integer>{1});
  EXPECT_EQ(TextBoxText(400), "Near");
  // The selected mount again: nothing, not even a sound.
  ClickAtPixel(PixelOf(far));
  EXPECT_EQ(guiSounds.size(), 1u);
  // Without the near one, the first of the two at the same place.
  CurrentDesign.Turrets[2].Position = D3DVECTOR{0, 0, 5};
  Select(4);
  guiSounds.clear();
  ClickAtPixel(PixelOf(far));
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(guiSounds, std::vector<Integer>{1});
}

TEST_F(PlacementTest, AFrameThatMovesTheCameraPicksNothingAndRunsNoControl) {
  EnemyTurret a = Mount("A"), b = Mount("B");
  b.Position = D3DVECTOR{0.5f, 0, 0};
  b.Scale = 0.3f;
  Enter({a, b});
  LookAlong(kBoxFaces[0].n);
  const D3DVECTOR pixel = PixelOf(b.Position);
  const Single yawBefore = SavedViews[5].Angles.y;
  ScriptFrame hold;
  hold.x = static_cast<int>(pixel.x) - 20;
  hold.y = static_cast<int>(pixel.y);
  hold.right = true;
  ScriptInputFrame(hold);
  ShipyardInput();
  hold.x += 20;  // a right drag turns the preview, and view 5 keeps the turn
  ScriptInputFrame(hold);
  ShipyardInput();
  EXPECT_NE(SavedViews[5].Angles.y, yawBefore);
  hold.y += 10;
  hold.left = true;  // a click in a frame that zooms
  ScriptInputFrame(hold);
  ShipyardInput();
  EXPECT_EQ(Selected(), 1);
  EXPECT_TRUE(guiSounds.empty());
  EXPECT_EQ(ButtonEvent, 0);  // the GUI step did not run
}

TEST_F(PlacementTest, WithABoxOpenOrTheManipulatorActiveNothingIsPickedOrPlaced) {
  EnemyTurret a = Mount("A"), b = Mount("B");
  b.Position = D3DVECTOR{0.5f, 0, 0};
  b.Scale = 0.3f;
  Enter({a, b});
  LookAlong(kBoxFaces[0].n);
  const D3DVECTOR mount = PixelOf(b.Position);
  const D3DVECTOR hull = PixelOf(On(kBoxFaces[0], -0.5f, 0.5f));

  Press(403, 2);
  ASSERT_TRUE(IsTrue(Manipulator.Active));
  ClickAtPixel(mount);
  EXPECT_EQ(Selected(), 1);
  ResetManipulator();

  ShowShipyardMessage(kMsgSaved);
  ASSERT_NE(ModalFloor, 0);
  ClickAtPixel(mount);
  EXPECT_EQ(Selected(), 1);
  AddWeaponOn();
  ClickAtPixel(hull);
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 2);
}
