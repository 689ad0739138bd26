// The Weapons page's drawing through the 2D and 3D recorders on the real display offscreen: the
// placement ghost, the mount marker, the manipulator's read-out, and the weapon preview box with
// its clock and sprite list.
#include <cmath>
#include <set>

#include "core/mainloop.h"
#include "effects/effects.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "platform/gl_display.h"
#include "tests/shipyard/weapons_fixture.h"
#include "tests/support/vector_checks.h"

namespace {
// This slot differs from the fixture's kHullSlot (30), so the turret part and the box hull have
// separate models.
constexpr Integer kTurretSlot = 31;

// Runs the weapons fixture on a started display and gives the turret rows a tiny model, so that
// tests can count draw calls and compare their world matrices.
class WeaponsDrawingTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    StartDisplay();
    InitShipyard();  // again with the display up: the graphics start empties the saved views
    NewDesign("Wasp", 1, 1);
    GiveTheTurretsAModel();
  }

  // Every Terran turret row gets a one-triangle base part (its barrel part is left empty), so a
  // turret draws exactly one lit pass with its mount's frame.
  static void GiveTheTurretsAModel() {
    // The slot has to exist before it is indexed, and the array counts from 1, so a size of 31
    // makes slot 31 the last one.
    Models.Resize(kTurretSlot);
    Model& m = Models[kTurretSlot];
    ModelObject& o = m.Objects[m.Objects.Append()];
    o.Vertices.resize(3);
    o.Vertices[1].x = 1;
    o.Vertices[2].y = 1;
    m.ObjectCount = 1;
    // The sixteen rows match the sixteen entries of the model combo box. Texture 9 is the mark by
    // which TurretDraws recognises these draws, so the two must change together.
    for (Integer k = 0; k < 16; ++k) {
      GeometryRec& row = Geometry[GeomTerranGunx1 + k];
      row.Model1 = kTurretSlot;
      row.Model2 = 0;
      row.Texture1 = 9;
      row.Texture2 = 0;
    }
  }

  // Keeps the model draws that carry texture 9, in call order. Clear calls3D before the drawing
  // under test, or earlier draws are counted too.
  std::vector<Draw3DCall> TurretDraws() const {
    std::vector<Draw3DCall> draws;
    for (const Draw3DCall& c : calls3D)
      if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ModelVertex && c.texture == 9) draws.push_back(c);
    return draws;
  }

  // Filters by vertex record alone: lit vertices for the marker's lines, screen vertices for the
  // box's darkening quad.
  std::vector<Draw3DCall> Draws(Draw3DCall::VertexRecord record) const {
    std::vector<Draw3DCall> draws;
    for (const Draw3DCall& c : calls3D)
      if (c.kind == Draw3DCall::Draw && c.record == record) draws.push_back(c);
    return draws;
  }
};

void ExpectMatrixNear(const D3DMATRIX& a, const D3DMATRIX& b) { ExpectMatrixWithin(a, b, 1e-4); }

D3DMATRIX Scaled(Single s) { return BuildWorldMatrix(s, s, s, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
}  // namespace

// ---- Placement display ------------------------------------------------------------------------------

TEST_F(WeaponsDrawingTest, TheGhostStandsAtThePlacementPointRolledAtTheSlidersScale) {
  // With no mounts the page shows its template, so the ghost's model comes from the combo box and
  // its scale from slider 400, not from a stored mount.
  Enter({});
  PickItem(400, 2);
  MoveSlider(400, 0.12f);
  PlacementPoint = D3DVECTOR{0.5f, 1, -0.25f};
  PlacementRoll = 90;
  // The ghost is drawn directly here, outside a page frame, so the test makes the preview's saved
  // view current itself.
  RestoreView(5);
  calls3D.clear();
  DrawPlacementGhost();
  const std::vector<Draw3DCall> draws = TurretDraws();
  ASSERT_EQ(draws.size(), 1u);
  // The scale acts before the roll and the move. In the other order the placement point itself
  // would shrink, for example x from 0.5 to 0.06.
  ExpectMatrixNear(draws[0].state.World,
                   MatrixMultiply(Scaled(0.12f), BuildWorldMatrix(1, 1, 1, 0, 0, 90, 0.5f, 1, -0.25f, 0, 0, 0)));
  // Off the turret tab there is no model box to draw from.
  Enter({Mount("A")});
  RunShipyardCommand(412);
  calls3D.clear();
  DrawPlacementGhost();
  EXPECT_TRUE(TurretDraws().empty());
}

TEST_F(WeaponsDrawingTest, TheMarkerIsAWhiteSquareOfHalfSideTheScaleOverEverything) {
  // This mount is entered second and then selected, so a marker that followed the first mount
  // would fail on its size.
  EnemyTurret w = Mount("A");
  w.Position = D3DVECTOR{0.2f, 0.4f, 0};
  w.Scale = 0.25f;
  Enter({Mount("B"), w});
  Select(2);
  RestoreView(5);
  calls3D.clear();
  DrawMountMarker();
  const std::vector<Draw3DCall> lines = Draws(Draw3DCall::LitVertex);
  ASSERT_EQ(lines.size(), 1u);
  const Draw3DCall& c = lines[0];
  EXPECT_EQ(c.primitiveType, 3);
  // Four corners need five vertices, because the line has to return to its start; the x comparison
  // of vertices 0 and 4 below checks that it closes.
  ASSERT_EQ(c.count, 5);
  // With the depth test off, hull parts in front of the mount cannot hide the marker.
  EXPECT_EQ(c.state.ZEnable, 0);
  EXPECT_EQ(c.state.FillMode, 2);
  EXPECT_FALSE(c.state.Lighting);
  const D3DLVERTEX& a = c.litVertices[0];
  const D3DLVERTEX& b = c.litVertices[1];
  EXPECT_FLOAT_EQ(a.x, c.litVertices[4].x);
  // The half side is the mount's scale of 0.25, so a full side measures 0.5.
  EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), 0.5, 1e-4);
  EXPECT_EQ(a.color.value, 0xFFFFFFFFu);
  // No selection, no marker.
  WeaponList().SelectedItem = 0;
  calls3D.clear();
  DrawMountMarker();
  EXPECT_TRUE(Draws(Draw3DCall::LitVertex).empty());
}

TEST_F(WeaponsDrawingTest, TheManipulatorReadout) {
  Enter({Mount("A")});
  struct Case {
    Integer mode;
    D3DVECTOR position, rotation;
    const char* text;
  };
  // Rot shows the y angle and Roll the z angle; the x angle of 10 appears nowhere. Mode 1 has no
  // read-out, which the null text stands for.
  const Case cases[] = {
      {0, {1.25f, -0.5f, 0}, {}, "X: 1.25  Y: -0.50  Z: 0.00"},
      {2, {}, {10, 90, 45}, "Rot: 90.0\xBA  Roll: 45.0\xBA"},
      {1, {1, 2, 3}, {4, 5, 6}, nullptr},
  };
  RestoreView(5);
  for (const Case& c : cases) {
    Manipulator.Active = kTrue;
    Manipulator.Mode = c.mode;
    Manipulator.Position = c.position;
    Manipulator.Rotation = c.rotation;
    Camera.Distance = 7;
    calls2D.clear();
    DrawManipulatorReadout();
    const std::vector<Draw2DCall> texts = Texts(0);
    if (c.text == nullptr) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u) << c.mode;
      EXPECT_EQ(texts[0].text, c.text);
      EXPECT_EQ(texts[0].x1, 362);
      EXPECT_EQ(texts[0].y1, 285);
      EXPECT_EQ(texts[0].size, 10);
      EXPECT_TRUE(texts[0].shadow);
    }
    // The display scale is a tenth of the camera distance and is set even in mode 1, where no text
    // is drawn. It keeps the manipulator's size in step with the zoom.
    EXPECT_FLOAT_EQ(Manipulator.DisplayScale, 0.7f);
  }
  Camera.Distance = 12;
  DrawManipulatorReadout();
  EXPECT_FLOAT_EQ(Manipulator.DisplayScale, 1.2f);
  // The manipulator is global state, so it is reset here rather than left active for the next
  // test.
  ResetManipulator();
}

// ---- Weapon preview box -------------------------------------------------------------------------------

TEST_F(WeaponsDrawingTest, TheTurretTurnsAFullCircleInTenSeconds) {
  Enter({Mount("A", 6)});
  FrameMs = 50;
  ShipyardTimer = 0;
  calls3D.clear();
  DrawTurretPreviewBox();
  // A frame of 50 ms is 0.005 of ten seconds, and 0.005 x 360 = 1.8 degrees. Drawing the box is
  // what moves the clock.
  EXPECT_NEAR(double(ShipyardTimer) * 360, 1.8, 1e-4);
  ShipyardTimer = 0.999f;
  DrawTurretPreviewBox();
  // 0.999 + 0.005 = 1.004 wraps to 0.004. The remainder is kept, so the turn does not jump at the
  // end of a circle.
  EXPECT_NEAR(ShipyardTimer, 0.004, 1e-5);
}

TEST_F(WeaponsDrawingTest, TheBoxShiftsCannonsAndPodsAndLowersTurrets) {
  struct Case {
    Integer item;
    Single shift, height;
  };
  // The items are the ends of each group: 1 to 3 and 4 to 5 shift along z, 6 to 11 and 12 to 16
  // are lowered.
  const Case cases[] = {{1, 0.75f, 0}, {3, 0.75f, 0},      {4, 0.4f, 0},      {5, 0.4f, 0},
                        {6, 0, -0.25f}, {11, 0, -0.25f},   {12, 0, -0.5f},    {16, 0, -0.5f}};
  FrameMs = 50;
  for (const Case& c : cases) {
    // Enter appends its mounts, so without this the previous case's mount would stay first and be
    // the one drawn.
    CurrentDesign.Turrets.Clear();
    Enter({Mount("A", c.item)});
    ShipyardTimer = 0.25f;
    calls3D.clear();
    DrawTurretPreviewBox();
    const std::vector<Draw3DCall> draws = TurretDraws();
    ASSERT_EQ(draws.size(), 1u) << c.item;
    // The timer is read after the draw because the box advances it before it turns the model: 0.25
    // becomes 0.255, an angle of 91.8 degrees.
    const D3DMATRIX turn = BuildWorldMatrix(1, 1, 1, 0, static_cast<Single>(double(ShipyardTimer) * 360), 0, 0,
                                            c.height, 0, 0, 0, 0);
    // The shift lies inside the turn, so a cannon swings about its shifted centre, while the
    // height is added after it and stays put. Neither is multiplied by the 1.2 scale.
    ExpectMatrixNear(draws[0].state.World,
                     MatrixMultiply(Scaled(1.2f), MatrixMultiply(TranslationMatrix(0, 0, c.shift), turn)));
    EXPECT_EQ(static_cast<long>(draws[0].state.Viewport.X), 362);
    EXPECT_EQ(static_cast<long>(draws[0].state.Viewport.Width), 100);
  }
}

TEST_F(WeaponsDrawingTest, TheBoxIsDarkenedAndFramedAndAnUnknownModelDrawsNoTurret) {
  EnemyTurret w = Mount("A");
  w.Model = GeomTerranGunx1 + 20;  // beyond the race's sixteen rows
  Enter({w});
  // A model outside the race's rows matches no combo entry, so item 0 is selected and the box has
  // nothing to draw.
  EXPECT_EQ(Combo(400).SelectedItem, 0);
  calls3D.clear();
  calls2D.clear();
  DrawTurretPreviewBox();
  EXPECT_TRUE(TurretDraws().empty());
  const std::vector<Draw3DCall> quads = Draws(Draw3DCall::ScreenVertex);
  // The backdrop quad and the frame are still drawn when the turret is missing.
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].state.SrcBlend, 1);
  EXPECT_EQ(quads[0].state.DestBlend, 4);
  EXPECT_EQ(quads[0].screenVertices[0].color.value, ColorHSV(-1, 1, 0.5f, 1).value);
  ASSERT_EQ(calls2D.size(), 1u);
  EXPECT_EQ(calls2D[0].kind, Draw2DCall::Box);
  EXPECT_EQ(calls2D[0].x1, 362);
  EXPECT_EQ(calls2D[0].y2, 582);
  EXPECT_EQ(calls2D[0].colour.value, 0xFFFFFFu);
}

TEST_F(WeaponsDrawingTest, TheSpriteListByGraphic) {
  // The length of drawn is also the expected sprite count, and the other two lists run parallel to
  // it. An empty row means the graphic has no preview.
  struct Row {
    Integer gfx;
    std::vector<Integer> drawn;
    std::vector<D3DVECTOR> sizes;  // in units of the mount's Size
    std::vector<bool> diagonal;
    bool white;
  };
  const Row rows[] = {
      {54, {52, 8}, {{2, 2, 4}, {8, 8, 8}}, {false, false}, false},
      {47, {43, 15, 14}, {{1.5f, 1.5f, 1.5f}, {4.5f, 4.5f, 4.5f}, {4.5f, 4.5f, 6}}, {true, true, true}, false},
      {50, {46, 15, 14}, {{1.5f, 1.5f, 1.5f}, {4.5f, 4.5f, 4.5f}, {4.5f, 4.5f, 6}}, {true, true, true}, false},
      {36, {36}, {{3, 3, 3}}, {false}, false},
      {11, {11}, {{3, 3, 3}}, {false}, false},
      {31, {31}, {{3, 3, 3}}, {true}, false},
      {33, {33}, {{3, 3, 3}}, {true}, false},
      {34, {34}, {{3, 3, 3}}, {true}, false},
      {35, {35}, {{3, 3, 3}}, {true}, false},
      {37, {37}, {{3, 3, 3}}, {false}, true},
      {51, {51}, {{3, 3, 3}}, {true}, true},
      {1, {}, {}, {}, false},
      {52, {}, {}, {}, false},
  };
  for (const Row& r : rows) {
    // The last member is the size, 0.5 here, so a row's 4.5 is expected as 2.25.
    const Graphic g{r.gfx, 120, 0.5f, 0.5f};
    std::array<PreviewSprite, 3> sprites;
    const Integer n = ProjectilePreviewSprites(g, sprites);
    ASSERT_EQ(n, static_cast<Integer>(r.drawn.size())) << r.gfx;
    for (Integer i = 0; i < n; ++i) {
      const PreviewSprite& s = sprites[static_cast<size_t>(i)];
      EXPECT_EQ(s.GFX, r.drawn[static_cast<size_t>(i)]) << r.gfx;
      EXPECT_FLOAT_EQ(s.Size.x, r.sizes[static_cast<size_t>(i)].x * 0.5f) << r.gfx;
      EXPECT_FLOAT_EQ(s.Size.z, r.sizes[static_cast<size_t>(i)].z * 0.5f) << r.gfx;
      // Only a stretch of +0.707 on both axes counts as diagonal. The beam, graphic 54, uses
      // -0.707 and is therefore false in the table; it is checked on its own below.
      EXPECT_EQ(s.Stretch.x == 0.707f && s.Stretch.z == 0.707f, r.diagonal[static_cast<size_t>(i)]) << r.gfx;
      // A white sprite ignores the mount's colour and carries hue -1.
      EXPECT_EQ(s.Hue, r.white ? -1 : 120) << r.gfx;
    }
  }
  // The beam lies along the back diagonal with its glow at the far end.
  std::array<PreviewSprite, 3> beam;
  ProjectilePreviewSprites(Graphic{54, 0, 1, 0.5f}, beam);
  EXPECT_FLOAT_EQ(beam[0].Stretch.x, -0.707f);
  // The beam is 4 x 0.5 = 2 long, and 2 x 0.707 = 1.414 along each axis puts the glow at its end.
  EXPECT_FLOAT_EQ(beam[1].Position.x, -1.414f);
  EXPECT_FLOAT_EQ(beam[1].Position.z, -1.414f);
  // Size 0: every sprite is a point.
  std::array<PreviewSprite, 3> none;
  // Size 0 does not shorten the list: the count stays 3, so the loop below reads only sprites that
  // were filled in.
  ASSERT_EQ(ProjectilePreviewSprites(Graphic{47, 0, 1, 0}, none), 3);
  for (const PreviewSprite& s : none) EXPECT_EQ(s.Size.x + s.Size.y + s.Size.z, 0);
}

TEST_F(WeaponsDrawingTest, TheProjectileClockRunsAtTheGraphicsBattleRate) {
  FrameMs = 50;
  for (Integer gfx : {31, 32, 33, 34, 11, 51, 7}) {
    CurrentDesign.Turrets.Clear();
    EnemyTurret w = Mount("A");
    w.Graphic.GFX = gfx;
    Enter({w});
    RunShipyardCommand(412);
    ShipyardTimer = 0.5f;
    DrawProjectilePreviewBox();
    // The rate is a fraction of the cycle per millisecond, multiplied by the 50 ms frame. Past 1
    // the clock drops by exactly 1.
    double expected = 0.5 + double(GetEffectAnimRate(gfx)) * 50;
    if (expected > 1) expected -= 1;
    EXPECT_NEAR(ShipyardTimer, expected, 1e-6) << gfx;
  }
  EXPECT_FLOAT_EQ(GetEffectAnimRate(31), 0);  // bolts stand still
  EXPECT_GT(GetEffectAnimRate(11), 0);
  // No mount selected: the clock stands and no sprite is drawn.
  WeaponList().SelectedItem = 0;
  ShipyardTimer = 0.5f;
  calls2D.clear();
  DrawProjectilePreviewBox();
  EXPECT_FLOAT_EQ(ShipyardTimer, 0.5f);
  EXPECT_EQ(calls2D.size(), 1u);  // the frame
}

TEST_F(WeaponsDrawingTest, TheClockKeepsItsPhaseAcrossTabsAndStandsOnTheWeaponTab) {
  Enter({Mount("A")});
  FrameMs = 50;
  CurrentDesign.Model = 0;  // no hull: only the box is drawn on the page
  // Changing tabs leaves the clock alone, unlike ShowWeaponsPage, which sets it to 0. On the
  // turret tab one frame then adds 50 / 10000 = 0.005.
  ShipyardTimer = 0.3f;
  RunShipyardCommand(413);
  RenderShipyardFrame();
  EXPECT_FLOAT_EQ(ShipyardTimer, 0.3f);
  RunShipyardCommand(411);
  RenderShipyardFrame();
  EXPECT_NEAR(ShipyardTimer, 0.305, 1e-6);
  RunShipyardCommand(412);  // graphic 31 stands still, from the same phase
  RenderShipyardFrame();
  EXPECT_NEAR(ShipyardTimer, 0.305, 1e-6);
}

// The read-outs' degree sign is the Windows-1252 byte 186: one glyph of one advance, not a
// replacement box or two characters.
TEST_F(WeaponsDrawingTest, TheDegreeSignIsDrawnAsItsGlyph) {
  // Draws the text on a cleared black screen and returns the columns, counted from the text's left
  // edge, that hold a lit pixel.
  auto litColumns = [](const std::string& text) {
    ClearScreen(0, 1, 0);
    DrawText2D(0, 100, 100, text, 0, 10, SurfaceColor{0xFFFFFF}, false);
    std::vector<uint32_t> pixels;
    ReadFramePixels(100, 100, 24, 16, pixels);
    std::set<int> columns;
    // The pixels come row by row, 24 to a row, so the remainder is the column: pixel 50 lies in
    // column 2. The mask drops the top byte, which holds no colour.
    for (size_t i = 0; i < pixels.size(); ++i)
      if ((pixels[i] & 0xFFFFFFu) != 0) columns.insert(static_cast<int>(i % 24));
    return columns;
  };
  const std::set<int> degree = litColumns("\xBA");
  // This must stop the test on an empty set, because rbegin is dereferenced next.
  ASSERT_FALSE(degree.empty());
  EXPECT_LT(*degree.rbegin(), 8);  // within one advance
  EXPECT_NE(litColumns("\xBA"), litColumns("?"));
}
