// The enemy ship panel through the recorders: the read-out lines with the armour's damage share and
// the shields' mitigation (down, without shields, under an EMP), and the preview: turrets at rest,
// the ship left as it was, no particles, and the battle's sprite batches holding only its sprites.
#include <cstring>

#include "branch_panels_support.h"

namespace {

// Tests the panel that DrawHudPanel draws for a selected enemy ship. The fixture puts one ship in
// EnemyShips with known stats and texture numbers and selects it; a test then alters the ship,
// starts a recorder, draws the panel and looks up what was caught. Text is found by its exact
// words and checked for place and style, while model draws are found by texture and checked for
// world matrix and viewport. The recorder has to exist before DrawHudPanel runs, and the ship has
// to stay selected, or there is nothing to find.
constexpr Integer kShipTexture = 40, kShipGlowTexture = 41;
constexpr Integer kTurretTexture = 42, kBarrelTexture = 43;

class EnemyShipPanel : public BranchPanelTest {
 protected:
  // Index into EnemyShips, valid once SetUp has run; tests reach the ship through Ship().
  Integer ship = 0;
  void SetUp() override {
    BranchPanelTest::SetUp();
    ship = AddShip(D3DVECTOR{8, 0, 3}, 2);
    EnemyShip& s = EnemyShips[ship];
    // Hull and glow get different texture numbers so that DrawsOfTexture can tell the two passes
    // of the same model apart.
    Geometry[s.Info.Model].Texture1 = kShipTexture;
    Geometry[s.Info.Model].Texture2 = kShipGlowTexture;
    s.Info.Name = "Corsair";
    s.Info.Level = 4;
    s.Info.Race = 1;
    s.Hull = 75;
    s.HullMax = 100;
    s.Armour = 10;
    s.Shield = 40;
    s.ShieldMax = 50;
    s.ShieldStrength = 10;
    // Clearing first leaves this ship as the sole selection. Kind 4 makes the index refer to
    // EnemyShips.
    ClearSelection(false);
    ToggleSelection(ship, 4, false);
  }
  EnemyShip& Ship() { return EnemyShips[ship]; }
  // A turret mount at pos turned to yaw at rest and aimed elsewhere, its model a row of a base
  // and a barrel.
  void AddTurret(const D3DVECTOR& pos, Single yaw) {
    ShipWeapon w;
    w.Position = pos;
    w.Scale = 0.5f;
    // Base and barrel share the row's texture, so one turret accounts for two draws of
    // kTurretTexture.
    w.Model = AddRow(AddModel(), AddModel(), kTurretTexture, 0);
    w.RestAngles = D3DVECTOR{0, yaw, 0};
    // The aim yaw is 70 degrees off the rest yaw, so a preview that used the aim would produce a
    // different matrix.
    w.AimAngles = D3DVECTOR{10, yaw + 70, 0};
    // A scale of 7 is a marker that no preview matrix here would equal; if drawing stored a rest
    // matrix into the weapon, the later comparison would fail.
    w.AimMatrix = ScaleMatrix(7, 7, 7);
    w.InverseAim = ScaleMatrix(7, 7, 7);
    Ship().Weapons.Append(w);
  }
};

TEST_F(EnemyShipPanel, TitleLevelAndHull) {
  TextRecording texts;
  DrawHudPanel();
  ExpectLine(texts.Find("Corsair"), 420, 610, 1, 12);
  ExpectLine(texts.Find("Enemy Level:      4"), 420, 635, 0, 10);
  ExpectLine(texts.Find("Hull Strength:    75/100"), 420, 660, 0, 10);
}

TEST_F(EnemyShipPanel, ArmourShowsTheShareOfDamageThatGetsThrough) {
  // The expected shares fit 10 / (10 + armour): 10 / 20 is 50% and 10 / 40 is 25%.
  const std::pair<Integer, const char*> cases[] = {{0, "+0 (Damage 100%)"}, {10, "+10 (Damage 50%)"},
                                                   {30, "+30 (Damage 25%)"}};
  for (const auto& [armour, text] : cases) {
    Ship().Armour = armour;
    TextRecording texts;
    DrawHudPanel();
    ExpectLine(texts.Find(std::string("Armour:           ") + text), 420, 675, 0, 10);
  }
}

struct ShieldCase {
  Integer strength;
  Single emp;
  const char* line;
  bool red;
};

TEST_F(EnemyShipPanel, ShieldStrengthShowsItsMitigationHalvedAndRedUnderAnEmp) {
  // Without an EMP the positive strengths fit strength / (strength + 10): 30 / 40 is 75%. A
  // negative strength is held at 0% but still printed after the fixed plus sign, giving "+-5". A
  // running EmpTimer halves 50% to 25%.
  const ShieldCase cases[] = {
      {10, 0, "Shield Strength:  +10 (Mitigation 50%)", false},
      {30, 0, "Shield Strength:  +30 (Mitigation 75%)", false},
      {0, 0, "Shield Strength:  +0 (Mitigation 0%)", false},
      {-5, 0, "Shield Strength:  +-5 (Mitigation 0%)", false},
      {10, 10, "Shield Strength:  +10 (Mitigation 25%)", true},
  };
  for (const ShieldCase& c : cases) {
    SCOPED_TRACE(c.line);
    Ship().ShieldStrength = c.strength;
    Ship().Info.EmpTimer = c.emp;
    TextRecording texts;
    DrawHudPanel();
    ExpectLine(texts.Find("Shields:          40/50"), 420, 695, 0, 10);
    ExpectLine(texts.Find(c.line), 420, 710, 0, 10, c.red ? kRedText : kWhiteText);
  }
}

TEST_F(EnemyShipPanel, SpentShieldsAreInactiveInRedAndAShipWithoutShieldsShowsNone) {
  Ship().Shield = 0;
  {
    // The inner block ends this recording before the ship is changed, so the lookups further down
    // see the second drawing alone.
    TextRecording texts;
    DrawHudPanel();
    ExpectLine(texts.Find("Shields:          Inactive"), 420, 695, 0, 10, kRedText);
    // ShieldStrength is still 10 here: a spent shield replaces the strength and mitigation text
    // altogether.
    ExpectLine(texts.Find("Shield Strength:  0%"), 420, 710, 0, 10, kRedText);
  }
  // Shield remains 0, so ShieldMax alone now separates a ship without shields from one whose
  // shields are spent.
  Ship().ShieldMax = 0;
  Ship().ShieldStrength = 0;
  TextRecording texts;
  DrawHudPanel();
  ExpectLine(texts.Find("Shields:          0/0"), 420, 695, 0, 10);
  ExpectLine(texts.Find("Shield Strength:  +0 (Mitigation 0%)"), 420, 710, 0, 10);
  EXPECT_EQ(texts.Find("Shields:          Inactive"), nullptr);
}

TEST_F(EnemyShipPanel, AModelOfNoLengthGetsNoPreviewButTheTexts) {
  // The preview scale is 1.8 / ScaleZ, which has no value at 0, so the model must be left out. The
  // turret added next shows that the mounts are left out with it.
  Models[Geometry[Ship().Info.Model].Model1].ScaleZ = 0;
  AddTurret(D3DVECTOR{0, 1, 0}, 0);
  Draw3DLog rec;
  TextRecording texts;
  DrawHudPanel();
  EXPECT_EQ(rec.Draws().size(), 1u) << "the preview square alone";
  // Title, level, hull, armour, shields and shield strength.
  EXPECT_EQ(texts.calls.size(), 6u);
  ExpectLine(texts.Find("Corsair"), 420, 610, 1, 12);
}

TEST_F(EnemyShipPanel, ThePreviewDrawsHullGlowAndTurretsAtRestIntoThePreviewView) {
  AddTurret(D3DVECTOR{0, 1, 0.5f}, 30);
  AddTurret(D3DVECTOR{0, 1, -0.5f}, 200);
  // A quarter of a turn: the expected world matrix below has a yaw of 90 degrees.
  ScreenClock = 0.25f;
  Draw3DLog rec;
  DrawHudPanel();

  const std::vector<const Draw3DCall*> hull = rec.DrawsOfTexture(kShipTexture);
  const std::vector<const Draw3DCall*> glow = rec.DrawsOfTexture(kShipGlowTexture);
  ASSERT_EQ(hull.size(), 1u);
  ASSERT_EQ(glow.size(), 1u);
  const D3DMATRIX world = BuildWorldMatrix(0.9f, 0.9f, 0.9f, 0, 90, 0, 0, 0.25f, 0, 0, 0, 0);  // 1.8 / ScaleZ 2
  EXPECT_TRUE(SameMatrix(hull[0]->state.World, world));
  EXPECT_TRUE(SameMatrix(glow[0]->state.World, world));
  EXPECT_EQ(hull[0]->state.Viewport.X, 257);
  EXPECT_EQ(hull[0]->state.Viewport.Y, 600);
  EXPECT_FLOAT_EQ(hull[0]->state.Material.diffuse.a, 1);
  EXPECT_FLOAT_EQ(hull[0]->state.Material.ambient.a, 1);
  EXPECT_EQ(glow[0]->state.SrcBlend, 2);
  EXPECT_EQ(glow[0]->state.DestBlend, 2);

  // Each turret once (base and barrel), turned to its rest yaw whatever it aims at, and nothing
  // stored into the live weapons.
  const std::vector<const Draw3DCall*> turrets = rec.DrawsOfTexture(kTurretTexture);
  // Two turrets of two parts each. The size is asserted because the loop below indexes into the
  // list.
  ASSERT_EQ(turrets.size(), 4u);
  for (Long w = 1; w <= 2; ++w) {
    const ShipWeapon& weapon = Ship().Weapons[w];
    // A part passes through its own scale, then the mount's rest yaw and position, then the ship's
    // preview world. Scaling first keeps the 0.5 from shrinking the mount's position as well.
    const D3DMATRIX mount =
        MatrixMultiply(BuildObjectMatrix(1, 1, 1, 0, weapon.RestAngles.y, 0, weapon.Position.x, weapon.Position.y,
                                         weapon.Position.z),
                       world);
    const D3DMATRIX base = MatrixMultiply(ScaleMatrix(0.5f, 0.5f, 0.5f), mount);
    // Draws come turret by turret with the base first, so the bases are at 0 and 2 while Weapons
    // counts from 1.
    EXPECT_TRUE(SameMatrix(turrets[static_cast<size_t>(2 * (w - 1))]->state.World, base)) << w;
    EXPECT_TRUE(SameMatrix(weapon.AimMatrix, ScaleMatrix(7, 7, 7))) << w;
  }
}

TEST_F(EnemyShipPanel, APreviewFrameLeavesTheShipAndTheEffectsAsTheyWereAndItsSpritesAlone) {
  // A badly hurt ship with engines and every kind of damage point, turned in the battle.
  Model& m = Models[Geometry[Ship().Info.Model].Model1];
  for (Integer kind = 1; kind <= 5; ++kind) {
    DamagePoint p;
    p.Kind = kind;
    p.Size = 1;
    // Spreads the five points along the hull from z = -0.6 for kind 1 to 0.6 for kind 5.
    p.Position = D3DVECTOR{0, 0, static_cast<Single>(kind - 3) * 0.3f};
    m.Points.Damage.Append(p);
  }
  ModelEngine engine;
  engine.Position = D3DVECTOR{0, 0, -1};
  engine.Size = 1;
  m.Points.Engines.Append(engine);
  Ship().HullFraction = 0.1f;
  Ship().Rotation = BuildWorldMatrix(1, 1, 1, 10, 33.3f, 5, 0, 0, 0, 0, 0, 0);
  // A copy, compared byte by byte after drawing, so even a rounding difference from turning the
  // ship and turning it back would fail.
  const D3DMATRIX rotation = Ship().Rotation;
  ScreenClock = 0.4f;

  // The battle's own sprites, flushed earlier in the frame, are still in the batches.
  ClearSpriteBatches();
  AddBillboard(SpriteBatch0, QuadCorners, D3DVECTOR{99, 99, 99}, D3DVECTOR{1, 1, 1}, ColorHSV(-1, 1, 1, 1), 0, 0, 1,
               1);
  // Taken before drawing, so a particle spawned by the preview would show as a changed upper
  // bound.
  const Long effects = ActiveEffects.Upper();

  Draw3DLog rec;
  DrawHudPanel();

  EXPECT_EQ(std::memcmp(&Ship().Rotation, &rotation, sizeof rotation), 0);
  EXPECT_EQ(ActiveEffects.Upper(), effects);
  Long sprites = 0;
  for (const LVertexList* batch : {&SpriteBatch0, &SpriteBatch1, &SpriteBatch2, &SpriteBatch3}) {
    sprites += VertexUpper(*batch);
    for (Long v = 0; v < VertexUpper(*batch); ++v) EXPECT_NE((*batch)[static_cast<size_t>(v)].x, 99.0f);
  }
  // Without this the loop above would also pass on empty batches, proving nothing about the
  // preview's own sprites.
  EXPECT_GT(sprites, 0) << "the flares and the damage patches";
  // The batches were drawn into the preview.
  const std::vector<const Draw3DCall*> lit = LitDraws(rec);
  ASSERT_FALSE(lit.empty());
  for (const Draw3DCall* d : lit) EXPECT_EQ(d->state.Viewport.X, 257);
}

}  // namespace
