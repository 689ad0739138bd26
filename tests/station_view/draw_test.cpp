// DrawStation and DrawModule watched through the 3D draw recorder: the order of the passes and
// their states, the heights of heads and barrels, the glow, the barrel frame a slot keeps, the
// destruction sequence, the overlays and the module effects.
#include "tests/station_view/view_support.h"

namespace {

class StationDraw : public StationViewTest {
 protected:
  void SetUp() override {
    StationViewTest::SetUp();
    MakeRowStation(4);
  }
  // Draws of the module rows' main textures (base, head and barrel), in order.
  static std::vector<const Draw3DCall*> ModuleDraws(const Draw3DLog& rec, Integer row) {
    return rec.DrawsOfTexture(ModuleTexture(row));
  }
};

TEST_F(StationDraw, PassesRunInOrderWithTheirStates) {
  ApplyTech(2, 720, false, false);
  Draw3DLog rec;
  ScriptedDraws random{0.5f};
  DrawStation(0, 0, 1024, 768);
  // Viewport and projection first.
  ASSERT_FALSE(rec.calls.empty());
  EXPECT_EQ(Viewport.Width, 1024);
  EXPECT_EQ(Viewport.Height, 768);
  EXPECT_TRUE(SameMatrix(CullMatrix, ViewMatrix));
  const std::vector<const Draw3DCall*> draws = rec.Draws();
  ASSERT_GE(draws.size(), 4u);
  // The hull, lit: blend 5/6, keyed, lit, specular, material alphas 1.
  const Draw3DCall& hull = *draws[0];
  EXPECT_EQ(hull.texture, kHullTexture);
  EXPECT_EQ(hull.state.SrcBlend, 5);
  EXPECT_EQ(hull.state.DestBlend, 6);
  EXPECT_TRUE(hull.state.ColorKey);
  EXPECT_TRUE(hull.state.Lighting);
  EXPECT_TRUE(hull.state.Specular);
  EXPECT_EQ(hull.state.Material.diffuse.a, 1.0f);
  EXPECT_EQ(hull.state.Material.ambient.a, 1.0f);
  EXPECT_EQ(hull.state.Material.diffuse.r, 0.8f);
  // The projection: 45 degrees, near 0.01, far 512 (the matrix's depth terms).
  const D3DMATRIX drawn = hull.state.Projection;
  SetProjection(0.01f, 512, 45, 1.0f, false);
  EXPECT_TRUE(SameMatrix(drawn, ProjectionMatrix));
  // The windows: additive, unkeyed, ambient of value G = 10 x 0.1 x 0.75.
  const Draw3DCall& windows = *draws[1];
  EXPECT_EQ(windows.texture, kWindowTexture);
  EXPECT_EQ(windows.state.SrcBlend, 2);
  EXPECT_EQ(windows.state.DestBlend, 2);
  EXPECT_FALSE(windows.state.ColorKey);
  EXPECT_EQ(windows.state.Ambient, ColorHSV(220, 0.4f, 0.75f, 1).value);
  // Then the modules slot by slot (the tower's base lit and glowing, the turret's base), then the
  // lists.
  EXPECT_EQ(draws[2]->texture, ModuleTexture(1));
  EXPECT_EQ(draws[3]->texture, ModuleGlowTexture(1));
  EXPECT_EQ(draws[4]->texture, ModuleTexture(2));
  const std::vector<const Draw3DCall*> plates = rec.DrawsOfTexture(kPlateTexture);
  ASSERT_EQ(plates.size(), 2u);  // the plates, then the markers of the two empty slots
  EXPECT_EQ(plates[0]->count, 4 * 6);
  EXPECT_EQ(plates[0]->state.SrcBlend, 5);
  EXPECT_EQ(plates[1]->count, 2 * 6);
  EXPECT_EQ(plates[1]->state.SrcBlend, 2);
  EXPECT_EQ(plates[1]->state.DestBlend, 2);
  EXPECT_GT(plates[0] - draws[0], 0);
}

TEST_F(StationDraw, PlatesMarkersAndOverlaysStayThreeDrawsWhateverTheSlotCount) {
  for (Long count : {4, 28}) {
    MakeRowStation(count);
    Station.TechLevel = 5;  // every module offers an upgrade: a badge per module
    for (Long i = 2; i <= count; i += 2) ApplyTech(static_cast<Integer>(i), 720, false, false);
    Draw3DLog rec;
    DrawStation(0, 0, 1024, 768);
    size_t listDraws = rec.DrawsOfTexture(kPlateTexture).size() + rec.DrawsOfTexture(kBadgeTexture).size();
    EXPECT_EQ(listDraws, 3u) << count << " slots";
    // A badge on every module: the turrets and the command tower.
    EXPECT_EQ(rec.DrawsOfTexture(kBadgeTexture)[0]->count, (count / 2 + 1) * 6);
  }
}

TEST_F(StationDraw, HeadAndBarrelHeightsFollowTheTable) {
  struct Case {
    Integer aux;
    Single head, barrel;
  };
  const Case cases[] = {{5, 2.0f, 1.0f},   {10, 1.15f, 1.65f}, {12, 1.0f, 1.5f}, {17, 1.0f, 1.5f},
                        {18, 0.8f, 1.6f},  {21, 0.8f, 1.6f},   {22, 0.8f, 1.7f}, {23, 0.8f, 1.7f},
                        {24, 0.8f, 1.6f},  {25, 0.8f, 1.7f},   {26, 0.6f, 1.0f}, {29, 0.6f, 1.0f},
                        {7, 1.0f, 1.0f},   {30, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(ModuleHeadHeight(c.aux), c.head) << c.aux;
    EXPECT_EQ(ModuleBarrelHeight(c.aux), c.barrel) << c.aux;
  }
  // As drawn: scale 0.5 at the origin, no turn.
  for (const Case& c : {cases[1], cases[6], cases[0]}) {
    SetModels(720, 2, c.aux);
    Draw3DLog rec;
    DrawModule(720, IdentityMatrix(), D3DVECTOR{}, D3DVECTOR{}, 0.5f, 0, 0, 0);
    const std::vector<const Draw3DCall*> parts = ModuleDraws(rec, c.aux);
    ASSERT_EQ(parts.size(), HasBarrel(c.aux) ? 2u : 1u) << c.aux;
    EXPECT_NEAR(parts[0]->state.World.m[3][1], c.head * 0.5, 1e-6);
    EXPECT_NEAR(parts[0]->state.World.m[0][0], 0.5, 1e-6);
    if (HasBarrel(c.aux)) {
      EXPECT_NEAR(parts[1]->state.World.m[3][1], c.barrel * 0.5, 1e-6);
    }
  }
}

TEST_F(StationDraw, GlowIsRaisedAndTintedByThePowerPriority) {
  struct Case {
    Single glow;
    Long mode;
    Single value;  // of the glow colour; 0 no glow pass
  };
  const Case cases[] = {{0.5f, -1, 0.6f}, {0.5f, 1, 0.6f}, {0.5f, 2, 0.48f}, {0.5f, 3, 0.3f}, {0, 1, 0}, {-0.2f, 1, 0}};
  for (const Case& c : cases) {
    Draw3DLog rec;
    DrawModule(750, IdentityMatrix(), D3DVECTOR{}, D3DVECTOR{}, 0.2f, c.glow, c.mode, 0);
    const std::vector<const Draw3DCall*> glows = rec.DrawsOfTexture(ModuleGlowTexture(6));
    if (c.value == 0) {
      EXPECT_TRUE(glows.empty()) << c.glow;
      continue;
    }
    ASSERT_EQ(glows.size(), 1u);
    EXPECT_EQ(glows[0]->state.Ambient, ColorHSV(220, 0.5f, c.value, 1).value) << c.mode;
    EXPECT_FALSE(glows[0]->state.ColorKey);
  }
}

TEST_F(StationDraw, TheBarrelFrameIsKeptOnlyForANamedSlot) {
  ApplyTech(2, 720, false, false);
  ApplyTech(3, 720, false, false);
  Station.Hardpoints[2].AimAngles = D3DVECTOR{20, 50, 0};
  Station.Hardpoints[2].RestAngles = D3DVECTOR{0, 30, 0};
  const D3DMATRIX before = Station.Hardpoints[3].TurretWorld;
  // Hp 0: no slot moves.
  DrawModule(720, IdentityMatrix(), D3DVECTOR{0, 30, 0}, D3DVECTOR{20, 50, 0}, 0.2f, 0, 0, 0);
  EXPECT_TRUE(SameMatrix(Station.Hardpoints[2].TurretWorld, IdentityMatrix()));
  EXPECT_TRUE(SameMatrix(Station.Hardpoints[3].TurretWorld, before));
  // Hp 2: the barrel frame K and its inverse.
  Draw3DLog rec;
  DrawModule(720, IdentityMatrix(), D3DVECTOR{0, 30, 0}, D3DVECTOR{20, 50, 0}, 0.2f, 0, 0, 2);
  const D3DMATRIX k = BuildWorldMatrix(0.2f, 0.2f, 0.2f, -20, 20, 0, 0, 0.2f * 1.5f, 0, 0, 0, 0);
  EXPECT_TRUE(SameMatrix(Station.Hardpoints[2].TurretWorld, k));
  EXPECT_TRUE(SameMatrix(MatrixMultiply(Station.Hardpoints[2].TurretWorld, Station.Hardpoints[2].TurretInverse),
                         IdentityMatrix(), 1e-4));
  const std::vector<const Draw3DCall*> parts = ModuleDraws(rec, kTurretHead);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(SameMatrix(parts[1]->state.World, k));
  EXPECT_TRUE(SameMatrix(Station.Hardpoints[3].TurretWorld, before));
  // A drawn station keeps every module's frame.
  DrawStation(0, 0, 1024, 768);
  EXPECT_FALSE(SameMatrix(Station.Hardpoints[3].TurretWorld, before));
}

TEST_F(StationDraw, TheDestructionSequence) {
  struct Case {
    Integer step;
    bool windows, markers;
    Single plate;
    Integer hull;
    bool emitters;
  };
  const Case cases[] = {
      {0, true, true, 0.35f, kHullTexture, true},
      {10, true, true, 0.35f, kHullTexture, true},
      {11, false, false, Single(0.15 + 0.2 * 14 / 15.0), kHullTexture, true},
      {18, false, false, Single(0.15 + 0.2 * 7 / 15.0), kHullTexture, true},
      {25, false, false, 0.15f, kHullTexture, true},
      {26, false, false, 0.15f, kHullTexture, true},
      {44, false, false, 0.15f, kHullTexture, true},
      {45, false, false, 0.15f, kBurntTexture, true},
      {46, false, false, 0.15f, kBurntTexture, false},
  };
  // A damage point of kind 1 on the hull: its dark patch shows the emitters running.
  DamagePoint patch;
  patch.Kind = 1;
  patch.Size = 1;
  patch.Direction = D3DVECTOR{0, 1, 0};
  Models[hullModel].Points.Damage.Append(patch);
  Station.HullFraction = 0.2f;
  GeomEffectsSpecial = AddRow(0, 0, 90, 0);
  AddRow(0, 0, 91, 0);
  AddRow(0, 0, 92, 0);
  for (const Case& c : cases) {
    Station.DeathStep = c.step;
    Station.Exists = ToVBool(c.step == 0);
    ClearSpriteBatches();
    Draw3DLog rec;
    DrawStation(0, 0, 1024, 768);
    EXPECT_EQ(rec.DrawsOfTexture(kWindowTexture).size(), c.windows ? 1u : 0u) << c.step;
    const std::vector<const Draw3DCall*> plates = rec.DrawsOfTexture(kPlateTexture);
    ASSERT_EQ(plates.size(), c.markers ? 2u : 1u) << c.step;
    EXPECT_EQ(ColourOf(plates[0]->litVertices[0]), ColourOf(ColorHSV(-1, 1, c.plate, 1))) << c.step;
    EXPECT_EQ(rec.Draws()[0]->texture, c.hull) << c.step;
    const Long batched = VertexUpper(SpriteBatch0) + VertexUpper(SpriteBatch1) + VertexUpper(SpriteBatch2) +
                         VertexUpper(SpriteBatch3);
    EXPECT_EQ(batched > 0, c.emitters) << c.step;
  }
}

TEST_F(StationDraw, TheEmptySlotMarkerCyclesWithTheRotationPhase) {
  SimulationHalted = true;
  struct Case {
    Single phase, tu0, tv0;
  };
  for (const Case& c : {Case{0.1f, 0, 0.5f}, Case{0.5f, 0.5f, 0}, Case{0.9f, 0.5f, 0.5f}}) {
    Station.RotationPhase = c.phase;
    Draw3DLog rec;
    DrawStation(0, 0, 1024, 768);
    const std::vector<const Draw3DCall*> plates = rec.DrawsOfTexture(kPlateTexture);
    ASSERT_EQ(plates.size(), 2u);
    // Corner 2 of a quad carries (tu0, tv0).
    EXPECT_EQ(plates[1]->litVertices[1].tu, c.tu0) << c.phase;
    EXPECT_EQ(plates[1]->litVertices[1].tv, c.tv0) << c.phase;
  }
}

// The overlay list's quads of the frame, read from its draw.
LVertexList OverlayQuads(const Draw3DLog& rec) {
  const std::vector<const Draw3DCall*> overlays = rec.DrawsOfTexture(kBadgeTexture);
  return overlays.empty() ? LVertexList{} : overlays[0]->litVertices;
}

// The right end (x in billboard space) of a bar quad at slot p of size 0.25: corner 3.
Single BarEnd(const LVertexList& quads, Long q, const D3DVECTOR& p) {
  const D3DLVERTEX& v = quads[static_cast<size_t>(q * 6 + 2)];
  const D3DVECTOR local = VecTransform(D3DVECTOR{v.x - p.x, v.y - p.y, v.z - p.z}, [] {
    Single d;
    return InvertMatrix(BillboardMatrix, d);
  }());
  return static_cast<Single>(local.x / 0.25);
}

TEST_F(StationDraw, BuildAndSalvageBars) {
  struct Case {
    Integer tech;
    Single left;   // BuildTimeLeft; the turret's Time is 10
    bool tutorial;
    Rgb8 colour;
    Single end;
  };
  const Rgb8 green{0, 255, 0}, red{255, 0, 0};
  const Case cases[] = {{720, 10, false, green, -1}, {720, 5, false, green, 0},  {720, 0, false, green, 1},
                        {700, 5, false, red, 1},     {700, 2.5f, false, red, 0}, {720, 1, true, green, 0}};
  for (const Case& c : cases) {
    Hardpoint& slot = Station.Hardpoints[2];
    slot.PendingTech = c.tech;
    slot.BuildTimeLeft = c.left;
    Mission.TutorialState.TutorialMode = ToVBool(c.tutorial);
    Draw3DLog rec;
    DrawStation(0, 0, 1024, 768);
    const LVertexList quads = OverlayQuads(rec);
    ASSERT_EQ(Long(quads.size()), 6) << c.tech << " " << c.left;
    EXPECT_EQ(ColourOf(quads[0]), c.colour);
    EXPECT_NEAR(BarEnd(quads, 0, VecTransform(slot.Position, Station.World)), c.end, 1e-4) << c.tech << " " << c.left;
  }
}

}  // namespace
