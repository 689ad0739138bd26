// The model emitters: damage patches and the particles of a hurt hull, engine flares, exhaust and
// puffs, hull spark bursts and the tesseract shell, with the order and number of their random
// draws (the simulation shares the generator).
#include "tests/battle_draw/battle_draw_support.h"

namespace {

// Fixture with one owner ship, at index 1, and builders for models that carry damage points or
// engines. The tests script the random numbers, call an emitter, then read the sprite batches for
// what was drawn at once and ActiveEffects for what was spawned.
class EmitterTest : public BattleDrawTest {
 protected:
  void SetUp() override {
    BattleDrawTest::SetUp();
    EnemyShip ship;  // the owner: at the origin, unturned
    // With all three matrices at identity, the owner's space and the world's coincide, so the
    // positions and directions expected below need no conversion.
    ship.World = ship.InverseWorld = ship.Rotation = IdentityMatrix();
    EnemyShips.Append(ship);
  }

  // A model of ScaleZ 4 with damage points of the given kinds, each of size 2 at the origin.
  static Integer DamagedModel(std::initializer_list<Integer> kinds) {
    // The ScaleZ of 4 and the point size of 2 both enter the expected sizes, as the factor 2 x 4.
    const Integer slot = AddModel(4);
    for (Integer kind : kinds) {
      DamagePoint point;
      point.Kind = kind;
      point.Size = 2;
      Models[slot].Points.Damage.Append(point);
    }
    return slot;
  }

  // Engine k sits at x = k, so a puff's position tells which engine it came from. ScaleZ is 2 and
  // each engine's size is 1.
  static Integer EngineModel(int engines) {
    const Integer slot = AddModel(2);
    for (int k = 0; k < engines; ++k) {
      ModelEngine engine;
      engine.Position = D3DVECTOR{static_cast<Single>(k), 0, 0};
      engine.Size = 1;
      Models[slot].Points.Engines.Append(engine);
    }
    return slot;
  }

  // Lists the graphics in slot order, so a comparison checks the order of spawning as well as the
  // set. With nothing spawned Upper() is 0 and the result is empty.
  static std::vector<Integer> SpawnedGraphics() {
    std::vector<Integer> gfx;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) gfx.push_back(ActiveEffects[i].Gfx);
    return gfx;
  }
};

}  // namespace

TEST_F(EmitterTest, DamagePatchesGrowAndDarkenAsTheHullFalls) {
  const Integer model = DamagedModel({1});
  const D3DMATRIX world = TranslationMatrix(1, 2, 3);
  struct Case {
    // The size runs from 0.0125 at full hull to 0.025 at none, times point size, ScaleZ and the
    // 1.5 passed in: 0.15 and 0.3. The value is the lost part of the hull times the 0.8 passed in,
    // so an undamaged hull still queues its patch, at value 0.
    Single hull, size, value;
  } const cases[] = {{1, 0.0125f * 2 * 4 * 1.5f, 0}, {0, 0.025f * 2 * 4 * 1.5f, 0.8f}};
  for (const Case& c : cases) {
    ClearSpriteBatches();
    DrawModelEmitters(model, c.hull, world, 0, 0, 30, 190, 50, 0.8f, 0, 1.5f, false);
    ASSERT_EQ(Quads(SpriteBatch1), 1);
    // The first corner lies one size left of and below the centre (1, 2, 3), so the size is half
    // the quad's side: at full hull the corner is (0.85, 1.85, 3).
    ExpectVector(VertexAt(SpriteBatch1[0]), D3DVECTOR{1 - c.size, 2 - c.size, 3}, 1e-5);
    EXPECT_EQ(SpriteBatch1[0].color.value, ColorHSV(-1, 1, c.value, 1).value) << c.hull;
    EXPECT_FLOAT_EQ(SpriteBatch1[1].tu, 0.5f);  // graphic 17
  }
}

TEST_F(EmitterTest, EveryDamagePointDrawsItsNumberAndKindsOutsideOneToFiveAreSkipped) {
  const Integer model = DamagedModel({0, 6, 2});
  ScriptedDraws draws;
  DrawModelEmitters(model, 0, IdentityMatrix(), ObjectShip, 1, 30, 190, 50, 1, 0, 1, false);
  // The number is taken before the kind is looked at, so how far the random sequence moves depends
  // on the count of points and not on their kinds.
  EXPECT_EQ(draws.drawn, 3);
  EXPECT_EQ(Quads(SpriteBatch1), 1);
  EXPECT_FLOAT_EQ(SpriteBatch1[1].tu, 0.75f);  // graphic 18
  EXPECT_EQ(ActiveEffects.Upper(), 0);
}

TEST_F(EmitterTest, SmallSmokeComesInBurstsOnlyBelowHalfHullAndAboveDetailOne) {
  const Integer model = DamagedModel({3});
  // A burst needs a hull below 0.5 and a number above 1 - 0.05 x h x (detail - 1), where h is the
  // lost part of the hull. At detail 1 that bound is 1, which 0.999 does not pass.
  struct Case {
    Single hull;
    Integer detail, ownerKind;
    Single r0;
    int particles;
  } const cases[] = {
      {0.6f, 3, ObjectShip, 0.999f, 0},  // h 0.4: never
      {0.4f, 3, ObjectShip, 0.95f, 2},   // h 0.6: above 1 - 0.05 x 0.6 x 2 = 0.94
      {0.4f, 3, ObjectShip, 0.93f, 0},
      {0.4f, 1, ObjectShip, 0.999f, 0},  // no bursts at detail 1
      {0.4f, 3, ObjectStation, 0.95f, 0},  // 0.5 x 1 rounds to 0 particles
  };
  Station.World = Station.InverseWorld = Station.Rotation = IdentityMatrix();
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    EffectsDetail = c.detail;
    ScriptedDraws draws{c.r0, 0.5f};  // the point's number, then the burst's size
    DrawModelEmitters(model, c.hull, IdentityMatrix(), c.ownerKind, 1, 30, 190, 50, 0.9f, 0, 1, false);
    ASSERT_EQ(ActiveEffects.Upper(), c.particles) << c.hull << " " << c.detail << " " << c.r0;
    // A burst takes its size number even when the size rounds to 0. The station's case is that
    // one: no particles, yet 2 numbers drawn. A ship's burst of 2 draws 1 + 1 + 5 x 2 = 12.
    const int burstDraws = c.particles == 0 && !(c.hull < 0.5f && c.r0 > 1 - 0.05 * 0.6 * (c.detail - 1)) ? 0 : 1;
    EXPECT_EQ(draws.drawn, 1 + burstDraws + 5 * c.particles);
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
      const EffectRec& e = ActiveEffects[i];
      EXPECT_EQ(e.Kind, EffectParticle);
      EXPECT_EQ(e.Gfx, 9);
      EXPECT_EQ(e.Hue, 190);
      EXPECT_FLOAT_EQ(e.Saturation, 0.7f);
      EXPECT_FLOAT_EQ(e.Value, 0.9f);
      // Point size 2 x ScaleZ 4 x 0.005 = 0.04, which makes the particle's size 0.026 and its
      // speed 0.00032.
      const double s = 2 * 4 * 0.005;
      EXPECT_NEAR(e.Size, 0.65 * s, 1e-7);
      EXPECT_NEAR(e.Speed, 0.008 * s, 1e-9);
      EXPECT_EQ(e.Loops, 5);
      EXPECT_EQ(e.OwnerKind, ObjectShip);
    }
  }
}

TEST_F(EmitterTest, PuffsCloudsAndRisingSmokeOnlyOnABadlyHurtHull) {
  // The point's number stays at 0.9, so only hull and detail decide. For that number graphic 6
  // starts between hull 0.32 and 0.3, and graphic 5 between 0.19 and 0.18. Graphic 16 is left out
  // at detail 1, while graphic 5 still comes.
  struct Case {
    Integer kind;
    Single hull;
    Integer detail;
    std::vector<Integer> spawned;
  } const cases[] = {
      {4, 0.32f, 3, {}},       {4, 0.3f, 3, {6}},       {5, 0.32f, 3, {}},
      {5, 0.19f, 3, {16}},     {5, 0.18f, 3, {16, 5}},  {5, 0.18f, 1, {5}},
  };
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    EffectsDetail = c.detail;
    const Integer model = DamagedModel({c.kind});
    ScriptedDraws draws{0.9f};
    // The three hues go to different graphics: 30 to the cloud (5), 190 to the small smoke (9) and
    // 50 to the puff (6). The 15 is the roll that ends up in the cloud's Axis.z.
    DrawModelEmitters(model, c.hull, IdentityMatrix(), ObjectShip, 1, 30, 190, 50, 1, 15, 1, false);
    EXPECT_EQ(SpawnedGraphics(), c.spawned) << "kind " << c.kind << " at hull " << c.hull;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
      const EffectRec& e = ActiveEffects[i];
      if (e.Gfx == 5) {
        EXPECT_EQ(e.Hue, 30);
        EXPECT_FLOAT_EQ(e.Axis.z, 15);  // the cloud's roll
      }
      if (e.Gfx == 6) {
        EXPECT_EQ(e.Hue, 50);
      }
    }
  }
}

TEST_F(EmitterTest, NoParticlesWhenSuppressedWithoutShowDamageOrWhileHalted) {
  const Integer model = DamagedModel({5, 3, 4});
  // Each round closes one gate: the suppress argument, then ShowDamage, then the halt. Hull 0 and
  // numbers of 0.99 would otherwise let particles through; small smoke, for one, needs only 0.9 at
  // detail 3.
  for (int k = 0; k < 3; ++k) {
    ActiveEffects.Clear();
    ClearSpriteBatches();
    ShowDamage = k != 1;
    SimulationHalted = k == 2;
    ScriptedDraws draws{0.99f, 0.99f, 0.99f, 0.99f};
    DrawModelEmitters(model, 0, IdentityMatrix(), ObjectShip, 1, 30, 190, 50, 1, 0, 1, k == 0);
    EXPECT_EQ(ActiveEffects.Upper(), 0) << k;
    EXPECT_EQ(Quads(SpriteBatch1), 3) << k;  // the patches are drawn all the same
    // One number per point is still taken, so hiding the particles does not shift the random
    // sequence for whatever draws next.
    EXPECT_EQ(draws.drawn, 3) << k;
  }
}

TEST_F(EmitterTest, EnginesFlareAndStreakAndIdleEnginesPuff) {
  const Integer model = EngineModel(2);
  {
    // At throttle 0 the engines are skipped before any number is taken.
    ScriptedDraws draws;
    DrawEngineGlow(model, IdentityMatrix(), D3DVECTOR{0, 0, -1}, ObjectShip, 1, 210, 0, 1, false, 5);
    EXPECT_EQ(Quads(SpriteBatch0), 0);
    EXPECT_EQ(draws.drawn, 0);
  }
  // Each engine gives 2 quads for its flare and 2 for its streak, and takes a number for each. Its
  // own number follows only above detail 1 and while running, hence 4 draws instead of 6 in the
  // last two cases. The puff's chance is (1 - throttle) x (detail - 1) x 0.025.
  struct Case {
    Single throttle;
    Integer detail, singleFlare;
    bool halted;
    Single r;
    Long quads;
    int draws, puffs;
  } const cases[] = {
      {1, 3, 5, false, 0.9999f, 8, 6, 0},  // full throttle: the chance is 0
      {1, 3, 1, false, 0.9999f, 4, 4, 0},  // a single flare: no streak
      {0.5f, 3, 5, false, 0.98f, 8, 6 + 6, 2},  // chance 0.5 x 2 x 0.025: above q 0.975
      {0.5f, 3, 5, false, 0.97f, 8, 6, 0},
      {0.5f, 1, 5, false, 0.99f, 8, 4, 0},  // never at detail 1
      {0.5f, 3, 5, true, 0.99f, 8, 4, 0},   // nor while halted
  };
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    ClearSpriteBatches();
    EffectsDetail = c.detail;
    SimulationHalted = c.halted;
    // Flare, streak, then the engine's own number; a puff's three jitters sit in the middle.
    ScriptedDraws draws{0, 0, c.r, 0.5f, 0.5f, 0.5f, 0, 0, c.r, 0.5f, 0.5f, 0.5f};
    // Without a streak an engine takes only two numbers, so the script must drop the streak's
    // entry or the puff test would read the wrong one.
    if (c.singleFlare == 1) draws.values = {0, c.r, 0, c.r};
    DrawEngineGlow(model, IdentityMatrix(), D3DVECTOR{0, 0, -1}, ObjectShip, 1, 210, c.throttle, 1, false,
                   c.singleFlare);
    EXPECT_EQ(Quads(SpriteBatch0), c.quads) << c.throttle << " " << c.detail << " " << c.r;
    EXPECT_EQ(draws.drawn, c.draws) << c.throttle << " " << c.detail << " " << c.r;
    ASSERT_EQ(ActiveEffects.Upper(), c.puffs) << c.throttle << " " << c.detail << " " << c.r;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
      const EffectRec& e = ActiveEffects[i];
      EXPECT_EQ(e.Gfx, 6);
      EXPECT_EQ(e.Hue, 210);
      // Engine size 1 x 0.18 x ScaleZ 2 = 0.36, so a puff's size is 0.072. It leaves against the
      // direction passed in, (0, 0, -1).
      const double s = 1 * 0.18 * 2;
      EXPECT_NEAR(e.Size, 2 * 0.1 * s, 1e-7);
      EXPECT_NEAR(e.Speed, 0.00125 * 2, 1e-9);
      ExpectVector(e.Direction, D3DVECTOR{0, 0, 1});
      ExpectVector(e.Position, D3DVECTOR{static_cast<Single>(i - 1), 0, 0});  // a jitter of 0
    }
  }
}

TEST_F(EmitterTest, HullSparksBurstNowAndThenOnAnIonStruckHull) {
  const Integer model = AddModel();
  Models[model].HullExtents = D3DVECTOR{2, 1, 4};
  const D3DMATRIX world = TranslationMatrix(0, 0, 5);
  // Damage 0, a hull seen end on, or a halted simulation: nothing, not even a number.
  for (int k = 0; k < 3; ++k) {
    SimulationHalted = k == 2;
    ScriptedDraws draws;
    SpawnHullSparks(model, k == 0 ? 0.0f : 0.4f, world, k == 1 ? D3DVECTOR{0, 0, 1} : D3DVECTOR{1, 0, 0}, 0, 0, false,
                    1.25f);
    EXPECT_EQ(draws.drawn, 0) << k;
  }
  SimulationHalted = false;
  // Here a number below the chance fires, the reverse of the smoke and the puffs, which need one
  // above 1 minus their chance. So 0.18 bursts against 0.1875 and 0.19 does not.
  struct Case {
    bool flag;
    D3DVECTOR facing;
    Single r, r1;
    bool burst;
    D3DVECTOR at;
  } const cases[] = {
      // Seen side on: chance 0.05 x 3 x 0.5 x (1 + 1.5) = 0.1875; yaw 90 puts the spark at 0.75 x 2.
      {false, D3DVECTOR{1, 0, 0}, 0.18f, 0.25f, true, D3DVECTOR{1.5f, 0, 5}},
      {false, D3DVECTOR{1, 0, 0}, 0.19f, 0.25f, false, D3DVECTOR{}},
      // The flag's weighting 0.65 x 1: chance 0.16125; a flatter shell: z at 0.75 x 4.
      {true, D3DVECTOR{0, 0, 1}, 0.16f, 0, true, D3DVECTOR{0, 0, 2}},
  };
  for (const Case& c : cases) {
    ActiveEffects.Clear();
    ScriptedDraws draws{c.r, c.r1, 0, 0.5f};
    // The flag decides whether an end-on hull can spark: facing (0, 0, 1) gave nothing above
    // without it, but bursts here with it. Yaw 0 lies on the -z side, so the spark is at 5 - 0.75
    // x 4 = 2.
    SpawnHullSparks(model, 0.4f, world, c.facing, 0, 0, c.flag, 1.25f);
    ASSERT_EQ(ActiveEffects.Upper(), c.burst ? 1 : 0) << c.r;
    // A miss costs just the chance's number; a burst takes three more.
    EXPECT_EQ(draws.drawn, c.burst ? 4 : 1);
    if (!c.burst) continue;
    const EffectRec& e = ActiveEffects[1];
    EXPECT_EQ(e.Gfx, 24);
    EXPECT_EQ(e.Kind, EffectAnimation);
    ExpectVector(e.Position, c.at);
    EXPECT_NEAR(e.Size, 0.5 * 0.5 * 2 * 1.25, 1e-6);
  }
}

TEST_F(EmitterTest, TheTesseractShellJumpsSwellsAndShiftsItsTintEveryCall) {
  const Integer model = AddModel(2, MakeMaterial(1, 0.1f, 0.2f, 0.3f, 1, 0.4f, 0.5f, 0.6f, 0.9f, 0.3f, 0, 0, 1, 1, 1,
                                                 1, 5));
  // The shell's texture comes from this row, not from the model, so the row must exist before the
  // draw.
  GeomGUINull = AddRow(0, 0, 30, 0);
  ScriptedDraws draws{0.75f, 0.75f, 0.75f, 0.5f, 0.5f, 0.5f, 0.5f};
  Draw3DLog rec;
  DrawTesseractField(model, TranslationMatrix(1, 2, 3));
  EXPECT_EQ(draws.drawn, 7);
  const auto drawn = rec.Draws();
  ASSERT_EQ(drawn.size(), 1u);
  const Draw3DCall& d = *drawn[0];
  EXPECT_EQ(d.texture, 30);
  EXPECT_EQ(d.count, 3);
  const DeviceState& s = d.state;
  EXPECT_EQ(s.SrcBlend, 2);
  EXPECT_EQ(s.DestBlend, 4);
  EXPECT_TRUE(s.AlphaBlend);
  EXPECT_FALSE(s.ColorKey);
  EXPECT_TRUE(s.Lighting);
  for (int light = 1; light <= kDeviceLights; ++light) EXPECT_FALSE(s.LightOn[light]);
  EXPECT_EQ(s.Ambient, 0u);
  EXPECT_EQ(s.ZWrite, 0);
  EXPECT_EQ(s.CullMode, 3);
  EXPECT_TRUE(SameMatrix(s.View, ViewMatrix));
  // Moved by 0.0125 x ScaleX 2 on each axis, swollen by 1.1.
  const D3DMATRIX expected = MatrixMultiply(ScaleMatrix(1.1f, 1.1f, 1.1f), TranslationMatrix(1.025f, 2.025f, 3.025f));
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(s.World.m[r][k], expected.m[r][k], 1e-6);
  // Only green and blue are replaced, from 0 in the model's material; red 0.3 and alpha 0.9 are
  // the model's own.
  EXPECT_FLOAT_EQ(s.Material.emissive.g, 0.0625f);
  EXPECT_FLOAT_EQ(s.Material.emissive.b, 0.1875f);
  EXPECT_FLOAT_EQ(s.Material.emissive.r, 0.3f);
  EXPECT_FLOAT_EQ(s.Material.emissive.a, 0.9f);
}
