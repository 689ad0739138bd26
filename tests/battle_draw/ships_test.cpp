// Drawing the enemy ships: the two pass presets and their order, which ships are drawn, the warp
// flash, running lights and glow flicker, the turrets' frames (stored for the weapons only for a
// live ship), the barrel heights and the skipped glow passes.
#include "backdrop/backdrop.h"
#include "tests/battle_draw/battle_draw_support.h"

namespace {

constexpr Integer kHullTexture = 11, kHullGlow = 12, kTurretTexture = 13, kTurretGlow = 14;

class ShipDrawTest : public BattleDrawTest {
 protected:
  Integer hullSlot = 0, baseSlot = 0, barrelSlot = 0, shipRow = 0;
  D3DMATERIAL7 hullMaterial = MakeMaterial(0.3f, 0.2f, 0.2f, 0.2f, 0.4f, 0.7f, 0.7f, 0.7f, 0, 0, 0, 0, 1, 1, 1, 1, 8);

  void SetUp() override {
    BattleDrawTest::SetUp();
    hullSlot = AddModel(2, hullMaterial);
    baseSlot = AddModel(1, hullMaterial);
    barrelSlot = AddModel(1, hullMaterial);
    Models[baseSlot].Objects[1].Vertices.resize(6);  // told apart by their vertex counts
    Models[barrelSlot].Objects[1].Vertices.resize(9);
    shipRow = AddRow(hullSlot, 0, kHullTexture, kHullGlow);
    // The Terran turret rows: sixteen, all with the same base and barrel.
    for (int k = 0; k < 16; ++k) {
      const Integer row = AddRow(baseSlot, barrelSlot, kTurretTexture, kTurretGlow);
      if (k == 0) GeomTerranGunx1 = row;
    }
  }

  Integer AddShip(int turrets, const D3DVECTOR& position = D3DVECTOR{0, 0, 5}) {
    EnemyShip s;
    s.Info.Alive = kTrue;
    s.Info.Race = 1;
    s.Info.Model = shipRow;
    s.AIState = 2;
    s.HullFraction = 1;
    s.Position = position;
    s.World = TranslationMatrix(position.x, position.y, position.z);
    s.Rotation = IdentityMatrix();
    s.Facing = D3DVECTOR{0, 0, 1};
    for (int k = 0; k < turrets; ++k) {
      ShipWeapon w;
      w.Model = static_cast<Integer>(GeomTerranGunx1 + 2);
      w.Scale = 0.5f;
      w.MountMatrix = TranslationMatrix(static_cast<Single>(k), 1, 0);
      w.RestAngles = D3DVECTOR{0, 0, 0};
      w.AimAngles = D3DVECTOR{-10, 30, 0};
      s.Weapons.Append(w);
    }
    return static_cast<Integer>(EnemyShips.Append(s));
  }
};

bool IsBasePass(const DeviceState& s) {
  return s.SrcBlend == 5 && s.DestBlend == 6 && s.ColorKey && s.Specular &&
         s.Ambient == ColorHSV(-1, 1, 0.05f, 1).value;
}
bool IsGlowPass(const DeviceState& s) { return s.SrcBlend == 2 && s.DestBlend == 2 && !s.ColorKey && !s.Specular; }

}  // namespace

TEST_F(ShipDrawTest, AHullIsDrawnLitThenGlowingAndEachTurretPartTheSame) {
  const Integer ship = AddShip(1);
  ScriptedDraws draws{0.5f};  // the glow's brightness 0.9
  Draw3DLog rec;
  DrawEnemies(0, 0, 1024, 768);
  const auto drawn = rec.Draws();
  ASSERT_EQ(drawn.size(), 6u);
  const EnemyShip& s = EnemyShips[ship];
  const ShipWeapon& w = s.Weapons[1];
  const D3DMATRIX mount = MatrixMultiply(w.MountMatrix, s.World);
  const D3DMATRIX base = MatrixMultiply(BuildWorldMatrix(0.5f, 0.5f, 0.5f, 0, 30, 0, 0, 0, 0, 0, 0, 0), mount);
  const D3DMATRIX barrel = MatrixMultiply(w.AimMatrix, mount);
  const struct {
    bool base;
    Integer texture;
    Long count;
    const D3DMATRIX* world;
  } expected[] = {{true, kHullTexture, 3, &s.World},    {false, kHullGlow, 3, &s.World},
                  {true, kTurretTexture, 6, &base},      {false, kTurretGlow, 6, &base},
                  {true, kTurretTexture, 9, &barrel},    {false, kTurretGlow, 9, &barrel}};
  for (size_t k = 0; k < 6; ++k) {
    const Draw3DCall& d = *drawn[k];
    EXPECT_EQ(expected[k].base ? IsBasePass(d.state) : IsGlowPass(d.state), true) << k;
    EXPECT_EQ(d.texture, expected[k].texture) << k;
    EXPECT_EQ(d.count, expected[k].count) << k;
    EXPECT_EQ(d.primitiveType, 4);
    EXPECT_TRUE(SameMatrix(d.state.World, *expected[k].world)) << k;
    EXPECT_TRUE(SameMatrix(d.state.View, ViewMatrix));
    EXPECT_TRUE(d.state.AlphaBlend);
    EXPECT_TRUE(d.state.Lighting);
    EXPECT_TRUE(d.state.NormalizeNormals);
    EXPECT_EQ(d.state.ZWrite, 1);
    EXPECT_EQ(d.state.CullMode, 3);
    EXPECT_FALSE(d.state.Fog);
    EXPECT_FLOAT_EQ(d.state.Material.diffuse.a, 1);
    EXPECT_FLOAT_EQ(d.state.Material.ambient.a, 1);
    EXPECT_FLOAT_EQ(d.state.Material.diffuse.r, hullMaterial.diffuse.r);
    if (!expected[k].base) {
      for (int light = 1; light <= kDeviceLights; ++light) EXPECT_FALSE(d.state.LightOn[light]);
    }
  }
  EXPECT_EQ(drawn[1]->state.Ambient, ColorHSV(-1, 1, 0.9f, 1).value);  // the hull's flicker
  EXPECT_EQ(drawn[3]->state.Ambient, 0xFFFFFFFFu);  // the turrets' glow: the texture number, clamped
}

TEST_F(ShipDrawTest, TheBaseTurnsOnlyAboutItsMountAndTheBarrelFrameIsStoredForTheWeapon) {
  const Integer ship = AddShip(2);
  DrawEnemies(0, 0, 1024, 768);
  const D3DMATRIX aim = BuildWorldMatrix(0.5f, 0.5f, 0.5f, 10, 30, 0, 0, 0, 0, 0, 0, 0);  // row 2: on the mount
  for (Long w = 1; w <= 2; ++w) {
    const ShipWeapon& weapon = EnemyShips[ship].Weapons[w];
    EXPECT_TRUE(SameMatrix(weapon.AimMatrix, aim)) << w;
    Single determinant;
    EXPECT_TRUE(SameMatrix(weapon.InverseAim, InvertMatrix(aim, determinant))) << w;
  }
}

TEST_F(ShipDrawTest, BarrelsSitAtTheirRowsHeightAndARowOutsideTheRacesSixteenOnItsMount) {
  struct Case {
    Integer offset, race;
    Single height;  // in units of the scale
  } const cases[] = {{2, 1, 0}, {7, 1, 0.5f}, {11, 1, 0.8f}, {13, 1, 0.9f}, {20, 1, 0}, {-3, 1, 0}, {7, 4, 0}};
  const Integer ship = AddShip(1);
  for (const Case& c : cases) {
    const Integer row = static_cast<Integer>(GeomTerranGunx1 + c.offset);
    DrawShipWeapon(row, IdentityMatrix(), D3DVECTOR{}, D3DVECTOR{}, 2, 0, ship, 1, c.race, 1);
    EXPECT_FLOAT_EQ(EnemyShips[ship].Weapons[1].AimMatrix.m[3][1], 2 * c.height) << c.offset << " race " << c.race;
  }
}

TEST_F(ShipDrawTest, APreviewChangesNoRecordAndWithoutGlowDrawsTheBasePassOnly) {
  const Integer ship = AddShip(1);
  const EnemyShip before = EnemyShips[ship];
  Draw3DLog rec;
  DrawShipWeapon(static_cast<Integer>(GeomTerranGunx1 + 7), TranslationMatrix(0, 0, 3), D3DVECTOR{}, D3DVECTOR{5, 5, 0},
                 1, 0, 0, 1, 1, 0.5f);
  DrawShipWeapon(static_cast<Integer>(GeomTerranGunx1 + 7), TranslationMatrix(0, 0, 3), D3DVECTOR{}, D3DVECTOR{5, 5, 0},
                 1, 0, ship, 0, 1, 0.5f);
  EXPECT_TRUE(SameMatrix(EnemyShips[ship].Weapons[1].AimMatrix, before.Weapons[1].AimMatrix));
  EXPECT_TRUE(SameMatrix(EnemyShips[ship].Weapons[1].InverseAim, before.Weapons[1].InverseAim));
  const auto drawn = rec.Draws();
  ASSERT_EQ(drawn.size(), 4u);  // base and barrel, twice, base passes only
  for (const Draw3DCall* d : drawn) {
    EXPECT_TRUE(IsBasePass(d->state));
    EXPECT_FLOAT_EQ(d->state.Material.diffuse.a, 0.5f);
    EXPECT_FLOAT_EQ(d->state.Material.ambient.a, 0.5f);
  }
}

TEST_F(ShipDrawTest, AGlowPassWithoutAGlowTextureIsSkipped) {
  Geometry[shipRow].Texture2 = 0;  // no hull glow, so no turret glow either
  for (Long k = 0; k < 16; ++k) Geometry[GeomTerranGunx1 + k].Texture2 = 0;
  AddShip(1);
  Draw3DLog rec;
  DrawEnemies(0, 0, 1024, 768);
  const auto drawn = rec.Draws();
  ASSERT_EQ(drawn.size(), 3u);
  for (const Draw3DCall* d : drawn) EXPECT_TRUE(IsBasePass(d->state));
  // A glowing ship whose turret row has no glow texture: the turrets' glow passes are skipped.
  Geometry[shipRow].Texture2 = kHullGlow;
  Draw3DLog again;
  DrawEnemies(0, 0, 1024, 768);
  EXPECT_EQ(again.Draws().size(), 4u);
  for (const Draw3DCall* d : again.Draws()) EXPECT_NE(d->texture, 0);
}

TEST_F(ShipDrawTest, ConsecutiveDrawsInOnePresetChangeOnlyWhatDiffers) {
  // Without glow passes each turret's base and barrel follow each other in the base pass at the
  // same light point, with the same texture and (here) the same material: only the world changes.
  Geometry[shipRow].Texture2 = 0;
  AddShip(4);
  AddShip(4, D3DVECTOR{3, 0, 5});
  Draw3DLog rec;
  DrawEnemies(0, 0, 1024, 768);
  const std::vector<Draw3DCall>& calls = rec.calls;
  int pairs = 0;
  for (size_t k = 0; k < calls.size(); ++k) {
    if (calls[k].kind != Draw3DCall::Draw || calls[k].count != 6) continue;  // a turret's base
    size_t next = k + 1;
    while (next < calls.size() && calls[next].kind != Draw3DCall::Draw) ++next;
    ASSERT_LT(next, calls.size());
    ASSERT_EQ(calls[next].count, 9);  // its barrel
    ++pairs;
    ASSERT_EQ(next - k, 2u) << "draws " << k << " and " << next;
    EXPECT_EQ(calls[k + 1].which, RenderStateId::World);
  }
  EXPECT_EQ(pairs, 8);
}

TEST_F(ShipDrawTest, AShipOnItsWarpInRunIsNotDrawnAndItsTurretsKeepTheirFrames) {
  const Integer ship = AddShip(1);
  EnemyShips[ship].AIState = AIStateWarpRun;
  EnemyShips[ship].Weapons[1].AimMatrix = ScaleMatrix(7, 7, 7);
  Draw3DLog rec;
  DrawEnemies(0, 0, 1024, 768);
  EXPECT_TRUE(rec.Draws().empty());
  EXPECT_TRUE(SameMatrix(EnemyShips[ship].Weapons[1].AimMatrix, ScaleMatrix(7, 7, 7)));
  EXPECT_EQ(VertexUpper(SpriteBatch0), 0);
}

TEST_F(ShipDrawTest, WarpingShipsFlashAlongTheirLength) {
  for (Integer state : {AIStateWarpFlash, AIStateExitCharge, AIStateHold}) {
    EnemyShips.Clear();
    ClearSpriteBatches();
    const Integer ship = AddShip(0);
    EnemyShips[ship].AIState = state;
    EnemyShips[ship].WarpPhase = 0.75f;
    EnemyShips[ship].WarpFacing = D3DVECTOR{0, 0, 1};
    DrawEnemies(0, 0, 1024, 768);
    if (state == AIStateHold) {
      EXPECT_EQ(Quads(SpriteBatch0), 0);
      continue;
    }
    // ScaleZ 2: size 10, at (0, 0, 0.5 x 2 x 1.2) in the ship's frame.
    ASSERT_EQ(Quads(SpriteBatch0), 2) << state;
    ExpectVector(QuadCentre(SpriteBatch0, 0), D3DVECTOR{0, 0, 5 + 1.2f});
    EXPECT_GT(SpriteBatch0[4].x - SpriteBatch0[0].x, 10);  // 2 x 10 x at least 0.6 x 0.75
  }
}

TEST_F(ShipDrawTest, RunningLightsStandStillWhileHaltedButTheGlowStillFlickers) {
  const Integer ship = AddShip(0);
  EnemyShips[ship].PhaseRate = 0.01f;
  EnemyShips[ship].Phase = 0.5f;
  FrameMs = 20;
  DrawEnemies(0, 0, 1024, 768);
  EXPECT_FLOAT_EQ(EnemyShips[ship].Phase, 0.7f);
  EnemyShips[ship].Phase = 0.95f;
  DrawEnemies(0, 0, 1024, 768);
  EXPECT_NEAR(EnemyShips[ship].Phase, 1 - 1.15, 1e-6);  // past 1 it turns round as it always has
  SimulationHalted = true;
  EnemyShips[ship].Phase = 0.5f;
  std::vector<uint32_t> ambients;
  for (Single r : {0.1f, 0.9f}) {
    ScriptedDraws draws{r};
    Draw3DLog rec;
    DrawEnemies(0, 0, 1024, 768);
    ASSERT_EQ(rec.Draws().size(), 2u);
    ambients.push_back(rec.Draws()[1]->state.Ambient);
    EXPECT_EQ(draws.drawn, 1);  // the flicker only: no particle or spark while halted
  }
  EXPECT_FLOAT_EQ(EnemyShips[ship].Phase, 0.5f);
  EXPECT_NE(ambients[0], ambients[1]);
}

TEST_F(ShipDrawTest, ADyingShipIsDrawnWithItsFireAndSmoke) {
  DamagePoint point;
  point.Kind = 5;
  point.Size = 1;
  Models[hullSlot].Points.Damage.Append(point);
  ModelEngine engine;
  engine.Size = 1;
  Models[hullSlot].Points.Engines.Append(engine);
  const Integer ship = AddShip(0);
  EnemyShips[ship].Info.Alive = kFalse;
  EnemyShips[ship].HullFraction = 0;
  EnemyShips[ship].DeathStep = 5;
  ScriptedDraws draws{0.5f, 0.99f};  // the glow, then the damage point's number
  Draw3DLog rec;
  DrawEnemies(0, 0, 1024, 768);
  EXPECT_EQ(rec.Draws().size(), 2u);
  EXPECT_EQ(Quads(SpriteBatch1), 1);  // the patch, at full darkness
  EXPECT_EQ(SpriteBatch1[0].color.value, ColorHSV(-1, 1, 1, 1).value);
  // Rising smoke and the large cloud; no engine flare at hull fraction 0 (its throttle).
  EXPECT_EQ(ActiveEffects.Upper(), 2);
  EXPECT_EQ(Quads(SpriteBatch0), 0);
}

TEST_F(ShipDrawTest, IonStruckShipsThrowSparksAndTheirEnginesGlow) {
  ModelEngine engine;
  engine.Size = 1;
  Models[hullSlot].Points.Engines.Append(engine);
  Models[hullSlot].HullExtents = D3DVECTOR{1, 1, 1};
  const Integer ship = AddShip(0);
  EnemyShips[ship].Facing = D3DVECTOR{1, 0, 0};
  EnemyShips[ship].Info.IonTimer = 10;
  EnemyShips[ship].AIState = AIStateHold;  // state 1: the flare without the exhaust streak
  ScriptedDraws draws{0.5f, 0.5f, 0.99f, 0};  // glow, flare, puff chance, then a sure spark burst
  DrawEnemies(0, 0, 1024, 768);
  EXPECT_EQ(Quads(SpriteBatch0), 2);
  ASSERT_EQ(ActiveEffects.Upper(), 1);
  EXPECT_EQ(ActiveEffects[1].Gfx, 24);
  EXPECT_EQ(ActiveEffects[1].OwnerKind, ObjectShip);
  EXPECT_EQ(ActiveEffects[1].OwnerIndex, ship);
}

namespace {

bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Every field of the device's shadow alike (the record has padding, so field by field).
bool SameDeviceState(const DeviceState& a, const DeviceState& b) {
  return SameMatrix(a.World, b.World) && SameMatrix(a.View, b.View) && SameMatrix(a.Projection, b.Projection) &&
         SameBytes(&a.Viewport, &b.Viewport, sizeof a.Viewport) && a.SrcBlend == b.SrcBlend &&
         a.DestBlend == b.DestBlend && a.AlphaBlend == b.AlphaBlend && a.ColorKey == b.ColorKey &&
         a.ZEnable == b.ZEnable && a.ZWrite == b.ZWrite && a.ZFunc == b.ZFunc && a.CullMode == b.CullMode &&
         a.FillMode == b.FillMode && a.ShadeMode == b.ShadeMode && a.Dither == b.Dither && a.Lighting == b.Lighting &&
         a.Specular == b.Specular && a.NormalizeNormals == b.NormalizeNormals && a.ZVisible == b.ZVisible &&
         a.Ambient == b.Ambient && a.Fog == b.Fog && a.FogColour == b.FogColour && a.FogDensity == b.FogDensity &&
         a.FogVertexMode == b.FogVertexMode && a.TextureFactor == b.TextureFactor && a.AlphaOp == b.AlphaOp &&
         a.MagFilter == b.MagFilter && a.MinFilter == b.MinFilter && a.Texture == b.Texture &&
         SameBytes(a.LightOn, b.LightOn, sizeof a.LightOn) && SameBytes(a.Light, b.Light, sizeof a.Light) &&
         SameBytes(&a.Material, &b.Material, sizeof a.Material);
}

}  // namespace

TEST_F(ShipDrawTest, PassSwitchesSetOnlyWhatChangesYetEveryDrawHoldsItsWholePreset) {
  // Two point lights that each reach only some of the places below, and a directional light.
  AddLight(D3DVECTOR{0, 1, 5}, 1, 3, 1, 0.5f, 0.5f, 1, 1, 0, 0, 1);
  AddLight(D3DVECTOR{9, 1, 5}, 1, 3, 0.5f, 1, 0.5f, 1, 1, 0, 0, 1);
  AddLight(D3DVECTOR{0, 50, 0}, 3, 0, 1, 1, 1, 0.5f, 1, 0, 0, 0);
  AddShip(3);
  AddShip(2, D3DVECTOR{9, 0, 5});
  ScriptedDraws draws{0.5f, 0.1f};  // two glow brightnesses
  const DeviceState start = RenderState;
  Draw3DLog rec;
  DrawEnemies(0, 0, 1024, 768);
  // A run of mounts as the design preview draws them, in and out of the lights' reach, at two
  // glow brightnesses. Their barrels sit on their mounts, so each part's world holds its light point.
  BeginShipWeapons();
  for (int k = 0; k < 12; ++k)
    DrawShipWeapon(static_cast<Integer>(GeomTerranGunx1 + 2), TranslationMatrix(static_cast<Single>(k), 1, 5),
                   D3DVECTOR{}, D3DVECTOR{0, Single(30 * k), 0}, 0.5f, k < 6 ? 0.8f : 0.9f, 0, 0, 1, 1.0f);
  EndShipWeapons();
  const std::vector<Draw3DCall> calls = rec.calls;
  SetDraw3DRecorder(nullptr);
  long drawn = 0, states = 0;
  // The whole preset applied over the state of the draw before must give each draw's state.
  DeviceState held = start;
  for (const Draw3DCall& d : calls) {
    states += d.kind == Draw3DCall::State;
    if (d.kind != Draw3DCall::Draw) continue;
    ++drawn;
    RenderState = held;
    const D3DVECTOR point{d.state.World.m[3][0], d.state.World.m[3][1], d.state.World.m[3][2]};
    if (IsGlowPass(d.state))
      SetRenderStates(ViewMatrix, 2, 2, true, false, ColorARGBValue{d.state.Ambient}, point, false, true, false, false,
                      1.0f, 3, 3, true, true, true, 4, false, ColorARGBValue{}, 0.004f);
    else
      SetRenderStates(ViewMatrix, 5, 6, true, true, ColorHSV(-1, 1, 0.05f, 1), point, true, true, true, true, 1.0f, 3, 3,
                      true, true, true, 4, false, ColorARGBValue{}, 0.004f);
    // What each part sets for itself, and the view rectangle the drawing starts with.
    RenderState.World = d.state.World;
    RenderState.Viewport = d.state.Viewport;
    RenderState.Projection = d.state.Projection;
    RenderState.Material = d.state.Material;
    RenderState.Texture = d.state.Texture;
    EXPECT_TRUE(SameDeviceState(RenderState, d.state)) << "draw " << drawn;
    held = d.state;
  }
  // Hulls, turret parts and mounts in both passes; some draws with lights on, some without.
  EXPECT_EQ(drawn, 2 * 2 + 5 * 4 + 12 * 4);
  // A whole preset is 24 states and one per light; a switch sets about a third of them.
  EXPECT_LT(states, 12 * drawn);
}
