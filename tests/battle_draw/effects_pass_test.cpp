// The effects pass: where and how bright each kind of effect is drawn, the composed graphics, the
// beams' stored direction and half length, the missile smoke trails, and the pass's frame set-up
// and flush.
#include "tests/battle_draw/battle_draw_support.h"

namespace {

// A live effect of a kind and graphic at a point, hue 0, full saturation and value, size 1.
EffectRec MakeEffect(Integer kind, Integer gfx, const D3DVECTOR& pos = D3DVECTOR{}) {
  EffectRec e;
  e.Kind = kind;
  e.Active = kTrue;
  e.Gfx = gfx;
  e.Position = pos;
  e.Saturation = 1;
  e.Value = 1;
  e.Size = 1;
  e.Angle = 1;
  e.AngleAxis = D3DVECTOR{1, 0, 0};
  return e;
}

Integer Append(const EffectRec& e) { return static_cast<Integer>(ActiveEffects.Append(e)); }

}  // namespace

TEST_F(BattleDrawTest, ABoltFadesOverTheLastTenUnitsOfItsRangeUnlessItHasABlastOrIsAMissile) {
  struct Case {
    Integer type;
    Single radius, travelled, brightness;
  } const cases[] = {
      {WeaponEnergyBolt, 0, 95, 0.5f}, {WeaponEnergyBolt, 2, 95, 1}, {WeaponMissile, 0, 95, 1},
      {WeaponSingularity, 0, 99, 0.1f}, {WeaponEnergyBolt, 0, 85, 1}, {WeaponEnergyBolt, 0, 104, 0},
  };
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    ClearSpriteBatches();
    EffectRec e = MakeEffect(EffectProjectile, 12);
    e.Weapon.Type = c.type;
    e.Weapon.Radius = c.radius;
    e.Weapon.Range = 100;
    e.Travelled = c.travelled;
    Append(e);
    DrawEffects(0, 0, 1024, 768);
    ASSERT_EQ(Quads(SpriteBatch0), 2);
    EXPECT_EQ(SpriteBatch0[0].color.value, ColorHSV(0, 1, c.brightness, 1).value)
        << "type " << c.type << ", radius " << c.radius << ", travelled " << c.travelled;
  }
}

TEST_F(BattleDrawTest, ComposedGraphicsAddTheirPartsByDetail) {
  ShowTracks = false;
  struct Case {
    Integer kind, gfx, detail;
    Long glows, solids;  // quads in batches 0 and 2
  } const cases[] = {
      {EffectAnimation, 40, 1, 2, 0}, {EffectAnimation, 40, 2, 4, 0},     // flash, then its streak
      {EffectProjectile, 47, 1, 2, 1}, {EffectProjectile, 50, 2, 4, 1},   // body and exhaust, then the flare
      {EffectBeam, 54, 1, 4, 0},      {EffectBeam, 54, 2, 8, 0},          // beam and glow, then two more
      {EffectBeam, 55, 1, 4, 0},      {EffectBeam, 52, 3, 2, 0},
      {EffectArea, 28, 1, 1, 0},      {EffectParticle, 19, 1, 0, 1},
  };
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    ClearSpriteBatches();
    EffectsDetail = c.detail;
    EffectRec e = MakeEffect(c.kind, c.gfx);
    e.AimPoint = D3DVECTOR{4, 0, 0};
    Append(e);
    DrawEffects(0, 0, 1024, 768);
    EXPECT_EQ(Quads(SpriteBatch0), c.glows) << "graphic " << c.gfx << " at detail " << c.detail;
    EXPECT_EQ(Quads(SpriteBatch2), c.solids) << "graphic " << c.gfx << " at detail " << c.detail;
  }
}

TEST_F(BattleDrawTest, ABeamStoresItsDirectionAndHalfLengthAndIsDrawnFromItsMiddle) {
  EnemyShip ship;
  ship.World = TranslationMatrix(0, 1, 0);
  EnemyShips.Append(ship);
  EffectRec e = MakeEffect(EffectBeam, 52);
  e.OwnerKind = ObjectShip;
  e.OwnerIndex = 1;
  e.OwnerPoint = D3DVECTOR{-2, 0, 0};  // world (-2, 1, 0)
  e.AimPoint = D3DVECTOR{4, 1, 0};
  e.Size = 0.5f;
  const Integer i = Append(e);
  DrawEffects(0, 0, 1024, 768);
  ExpectVector(ActiveEffects[i].AngleAxis, D3DVECTOR{1, 0, 0});
  EXPECT_FLOAT_EQ(ActiveEffects[i].Angle, 3);
  ASSERT_EQ(Quads(SpriteBatch0), 2);
  ExpectVector(QuadCentre(SpriteBatch0, 0), D3DVECTOR{1, 1, 0});
  Single lo = 1e9f, hi = -1e9f;
  for (int v = 0; v < 6; ++v) {
    lo = std::fmin(lo, SpriteBatch0[static_cast<size_t>(v)].x);
    hi = std::fmax(hi, SpriteBatch0[static_cast<size_t>(v)].x);
  }
  EXPECT_NEAR(lo, -2, 1e-4);  // the beam runs from end to end
  EXPECT_NEAR(hi, 4, 1e-4);
}

TEST_F(BattleDrawTest, AnimationsRideOnTheirOwnerAndOtherKindsOrInactiveEffectsDrawNothing) {
  EnemyShip ship;
  ship.World = BuildWorldMatrix(1, 1, 1, 0, 90, 0, 3, 0, 0, 0, 0, 0);
  EnemyShips.Append(ship);
  EffectRec ridden = MakeEffect(EffectAnimation, 12, D3DVECTOR{1, 0, 0});  // turned to (0, 0, 1), then moved
  ridden.OwnerKind = ObjectShip;
  ridden.OwnerIndex = 1;
  Append(ridden);
  EffectRec inactive = MakeEffect(EffectAnimation, 12);
  inactive.Active = kFalse;
  Append(inactive);
  Append(MakeEffect(5, 12));
  Append(MakeEffect(-1, 12));
  DrawEffects(0, 0, 1024, 768);
  ASSERT_EQ(Quads(SpriteBatch0), 2);
  ExpectVector(QuadCentre(SpriteBatch0, 0), D3DVECTOR{3, 0, 1});
}

TEST_F(BattleDrawTest, MissilesLeaveTrailsThinnedBySlowFramesDriftingWhenStillAndDroppedWhenFast) {
  struct Case {
    Double rawMs;
    Single speed;
    Single r1, r2;
    Integer spawned;  // the kind of the trail effect, -1 none
  } const cases[] = {
      {20, 0, 0.64f, 0.9f, EffectParticle},   // factor 1: chance 0.65
      {20, 0, 0.66f, 0.0f, -1},               // a still missile never drops puffs
      {60, 0, 0.32f, 0.9f, EffectParticle},   // factor 0.5
      {60, 0, 0.33f, 0.9f, -1},
      {120, 0, 0.0f, 0.0f, -1},               // factor 0: no trail
      {20, 0.01f, 0.0f, 0.64f, EffectAnimation},  // 65 x 0.01 x 1
      {20, 0.01f, 0.0f, 0.66f, -1},
      {60, 0.01f, 0.9f, 0.32f, EffectAnimation},
      {60, 0.01f, 0.9f, 0.33f, -1},
  };
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    ClearSpriteBatches();
    RawFrameMs = c.rawMs;
    EffectRec missile = MakeEffect(EffectProjectile, 47, D3DVECTOR{0, 0, 5});
    missile.Speed = c.speed;
    missile.Size = 0.5f;
    missile.Value = 0.8f;
    Append(missile);
    // The flare's and the exhaust's numbers, then the trail's (the second only when the first
    // made no particle); a spawn's size factor 2 last.
    ScriptedDraws draws{0, 0, c.r1};
    if (c.spawned != EffectParticle) draws.Add(c.r2);
    draws.Add(0.5f);
    DrawEffects(0, 0, 1024, 768);
    if (c.spawned < 0) {
      EXPECT_EQ(ActiveEffects.Upper(), 1) << c.rawMs << " ms, speed " << c.speed << ", " << c.r1 << " " << c.r2;
      continue;
    }
    ASSERT_EQ(ActiveEffects.Upper(), 2) << c.rawMs << " ms, speed " << c.speed << ", " << c.r1 << " " << c.r2;
    const EffectRec& trail = ActiveEffects[2];
    EXPECT_EQ(trail.Kind, c.spawned);
    EXPECT_EQ(trail.Gfx, 42);
    EXPECT_EQ(trail.OwnerKind, 0);
    ExpectVector(trail.Position, D3DVECTOR{0, 0, 5});
    EXPECT_FLOAT_EQ(trail.Value, 0.35f);  // 0.35 x the brightness, whatever the missile's own value
    EXPECT_FLOAT_EQ(trail.Size, 1.0f);
    // Rate scale 0.1 x (7 - 3) for the drift, 10 x speed x (7 - 3) for a dropped puff.
    EXPECT_NEAR(trail.AgeRate, 0.001 * 0.4, 1e-9);
    if (c.spawned == EffectParticle) {
      EXPECT_FLOAT_EQ(trail.Speed, 0.02f);
      ExpectVector(trail.Direction, D3DVECTOR{-1, 0, 0});
    }
    // The new puff is drawn in the same pass: the missile's flare and exhaust, then its 42.
    EXPECT_EQ(Quads(SpriteBatch0), 5);
  }
}

TEST_F(BattleDrawTest, NoTrailWhileHaltedOrWithoutTracks) {
  for (int k = 0; k < 2; ++k) {
    ActiveEffects.Clear();
    ShowTracks = k == 0;
    SimulationHalted = k == 0;
    Append(MakeEffect(EffectProjectile, 48));
    ScriptedDraws draws;
    DrawEffects(0, 0, 1024, 768);
    EXPECT_EQ(ActiveEffects.Upper(), 1);
    EXPECT_EQ(draws.drawn, 2);  // the flare and the exhaust only
  }
}

TEST_F(BattleDrawTest, ThePassSetsItsViewAndProjectionThenFlushes) {
  Append(MakeEffect(EffectAnimation, 12));
  CullMatrix = IdentityMatrix();
  Draw3DLog rec;
  DrawEffects(10, 20, 500, 400);
  EXPECT_TRUE(SameMatrix(CullMatrix, ViewMatrix));
  EXPECT_EQ(Viewport.X, 10);
  EXPECT_EQ(Viewport.Y, 20);
  EXPECT_EQ(Viewport.Width, 490);
  const auto draws = rec.Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->count, 12);
  EXPECT_EQ(draws[0]->texture, kSheet0);
  EXPECT_EQ(draws[0]->state.Viewport.Height, 380);
}
