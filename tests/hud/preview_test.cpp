// The one-module panel's preview through the 3D recorder: the size and lift of a module by its
// base model's extent, the empty slot's marker with its three light frames, the depth cleared and
// saved view 3 restored first; and the station miniature's passes.
#include "hud/panel.h"
#include "hud_draw_support.h"
#include "tests/support/vector_checks.h"

namespace {

// Draws the HUD panel with one slot selected, or none, and compares the recorded 3D calls with
// matrices, textures and render states worked out here. The fixture starts a mission on synthetic
// models with this slot selected and the clock fixed; a test then alters the slot, the station or
// the clock and takes a fresh recording through Draw. The recordings list the panel's square
// first, so the preview itself starts at the second draw.
constexpr Integer kSlot = 2;

// Slot 2 is selected but not built, so a test that wants a module calls BuildModule first; without
// it the preview shows the empty slot's marker.
class PreviewTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    InitQuadCorners();
    InitTrigTables();
    SelectedMission = 1;
    StartMission(2);
    SetUpPanelViews();
    SyntheticStationModels();
    SelectSlots({kSlot});
    ScreenClock = 0.125f;  // 45 degrees
  }
  static HudDraws Draw() { return Record([] { DrawHudPanel(); }); }
  static const TechCommon& Tech(Integer id) {
    Integer family = 0;
    return GetTechCommon(family, id);
  }
  // Slot 2 as a built module of technology id whose base model has extent scaleX.
  static void BuildModule(Integer id, Integer kind, Single scaleX) {
    // The slot's fields are written directly, without applying a technology, so only what the
    // preview needs is set up.
    Hardpoint& h = Station.Hardpoints[kSlot];
    h.TechId = id;
    h.Kind = kind;
    h.FamilyIndex = 0;
    h.PowerPriority = 0;
    // The extent belongs to the shared model, reached through the geometry row of the technology's
    // base model. It outlasts the call, which is why each case sets it again.
    Models[Geometry[GeomHardpoints + Tech(id).BaseModel].Model1].ScaleX = scaleX;
  }
  // The module shrinks to 1.2 / s and is lowered by 0.3 * s: s = 2 gives a scale of 0.6 and a drop
  // of 0.6, s = 3 gives 0.4 and 0.9. The 45 degrees are written in, so this matches only while
  // ScreenClock stays at the fixture's 0.125.
  static D3DMATRIX ExpectedWorld(Single s) {
    return MatrixMultiply(ScaleMatrix(static_cast<Single>(1.2 / s), static_cast<Single>(1.2 / s),
                                      static_cast<Single>(1.2 / s)),
                          BuildWorldMatrix(1, 1, 1, 0, 45, 0, 0, static_cast<Single>(-0.3 * s), 0, 0, 0, 0));
  }
  // Passes over draws with other vertex kinds, such as the square behind the preview, and gives
  // null if no model was drawn. The pointer is for use while the recording is alive.
  static const Draw3DCall* FirstModelDraw(const HudDraws& d) {
    for (const Draw3DCall* c : d.Draws())
      if (c->record == Draw3DCall::ModelVertex) return c;
    return nullptr;
  }
};

void ExpectMatrix(const D3DMATRIX& a, const D3DMATRIX& b, const std::string& what) {
  ExpectMatrixWithin(a, b, 1e-5, what);
}

}  // namespace

TEST_F(PreviewTest, AModuleIsSizedAndLoweredByItsExtent) {
  // The cases rest on these technologies: 720 and 785 have an auxiliary model and 750 has none. If
  // the tables changed, the comparison of a turret part with a lab device would prove nothing.
  ASSERT_GT(Tech(720).AuxModel, 0);
  ASSERT_EQ(Tech(750).AuxModel, 0);
  ASSERT_GT(Tech(785).AuxModel, 0);
  struct Case {
    Integer id, kind;
    Single extent, s;  // s: the extent the preview divides by
    const char* what;
  };
  // Only the turret's auxiliary model adds the factor 1.5: extent 2 becomes 3 for 720 but stays 2
  // for 785. A zero extent is replaced by 1 before that factor, which also avoids a division by
  // zero.
  const Case cases[] = {
      {720, ModuleTurret, 2, 3, "a turret part: shrunk by a further 1.5"},
      {750, ModuleReactor, 2, 2, "no turret part"},
      {785, ModuleGravityWell, 2, 2, "a lab device's auxiliary model is no turret part"},
      {750, ModuleReactor, 0, 1, "a zero extent counts as 1"},
      {720, ModuleTurret, 0, 1.5f, "a zero extent counts as 1, then the turret part"},
  };
  for (const Case& c : cases) {
    BuildModule(c.id, c.kind, c.extent);
    const HudDraws d = Draw();
    const Draw3DCall* base = FirstModelDraw(d);
    ASSERT_NE(base, nullptr) << c.what;
    ExpectMatrix(base->state.World, ExpectedWorld(c.s), c.what);
    EXPECT_EQ(base->state.Viewport.X, 257) << c.what;
    EXPECT_EQ(base->state.Viewport.Y, 600) << c.what;
    EXPECT_EQ(base->state.Viewport.Width, 139) << c.what;
    EXPECT_EQ(d.Count(Draw3DCall::Clear), 1) << "the depth cleared before the preview";
  }
}

TEST_F(PreviewTest, TheEmptySlotMarkerAndItsLightFrame) {
  struct Case {
    Single phase;
    Single u0, v0;
  };
  // The phases lie on both sides of each change of frame, between 0.332 and 0.333 and between
  // 0.666 and 0.667.
  for (const Case& c : {Case{0.332f, 0, 0.5f}, Case{0.333f, 0.5f, 0}, Case{0.666f, 0.5f, 0}, Case{0.667f, 0.5f, 0.5f}}) {
    Station.RotationPhase = c.phase;
    const HudDraws d = Draw();
    const std::vector<const Draw3DCall*> draws = d.Draws();
    ASSERT_EQ(draws.size(), 3u) << "the square, the marker, its light";
    const Draw3DCall& marker = *draws[1];
    const Draw3DCall& light = *draws[2];
    EXPECT_EQ(marker.record, Draw3DCall::LitVertex);
    EXPECT_EQ(marker.count, 6);
    EXPECT_EQ(marker.texture, Geometry[GeomHardpoints].Texture1);
    EXPECT_EQ(marker.state.SrcBlend, 5);
    EXPECT_EQ(marker.state.DestBlend, 6);
    EXPECT_EQ(marker.litVertices[0].color.value, ColorHSV(-1, 1, 0.35f, 1).value);
    // The smallest texture coordinates over the vertices give the corner where the picture starts.
    // The marker uses the quarter at (0, 0), and the light's three frames use the other quarters.
    Single mu = 1, mv = 1;
    for (const D3DLVERTEX& v : marker.litVertices) mu = std::min(mu, v.tu), mv = std::min(mv, v.tv);
    EXPECT_EQ(mu, 0);
    EXPECT_EQ(mv, 0);
    Single u = 1, v = 1;
    for (const D3DLVERTEX& p : light.litVertices) u = std::min(u, p.tu), v = std::min(v, p.tv);
    EXPECT_EQ(u, c.u0) << c.phase;
    EXPECT_EQ(v, c.v0) << c.phase;
    EXPECT_EQ(light.state.SrcBlend, 2) << "the light is added";
    EXPECT_EQ(light.state.DestBlend, 2);
    EXPECT_EQ(light.litVertices[0].color.value, ColorHSV(-1, 1, 0.5f, 1).value);
    EXPECT_EQ(light.state.Viewport.X, 257);
    // With the depth test off, depth already written at the marker's place cannot hide the light.
    EXPECT_FALSE(light.state.ZEnable);
  }
}

TEST_F(PreviewTest, TheMarkerTurnsLikeAModule) {
  // The phase stays fixed, so the clock is the only thing that differs between the two draws.
  Station.RotationPhase = 0.1f;
  ScreenClock = 0;
  // The vertex is copied out because the recording is a temporary that ends with this statement.
  const D3DLVERTEX still = Draw().Draws()[1]->litVertices[0];
  ScreenClock = 0.25f;  // a quarter turn
  const D3DLVERTEX turned = Draw().Draws()[1]->litVertices[0];
  // A turn about the Y axis leaves the height alone, so only x and z are compared.
  EXPECT_NEAR(turned.x, VecRotateY(D3DVECTOR{still.x, 0, still.z}, 90).x, 1e-5);
  EXPECT_NEAR(turned.z, VecRotateY(D3DVECTOR{still.x, 0, still.z}, 90).z, 1e-5);
}

TEST_F(PreviewTest, TheStationMiniatureHullThenGlowAndTheWreckFromStep25) {
  // With nothing selected the panel shows the station miniature in place of a slot.
  ClearSelection(false);
  const GeometryRec& row = Geometry[GeomStationModel];
  struct Case {
    Integer deathStep;
    bool exists;
    Integer texture;
    size_t draws;  // model draws
  };
  // Step 24 still shows the intact hull and step 25 the next geometry row. The glow pass depends
  // on Exists and not on the step, so the wreck at 25 keeps it and the lost station at 30 has one
  // draw.
  const Case cases[] = {
      {0, true, row.Texture1, 2},
      {24, true, row.Texture1, 2},
      {25, true, Geometry[GeomStationModel + 1].Texture1, 2},
      {30, false, Geometry[GeomStationModel + 1].Texture1, 1},
  };
  for (const Case& c : cases) {
    Station.DeathStep = c.deathStep;
    Station.Exists = ToVBool(c.exists);
    const HudDraws d = Draw();
    std::vector<const Draw3DCall*> model;
    for (const Draw3DCall* x : d.Draws())
      if (x->record == Draw3DCall::ModelVertex) model.push_back(x);
    ASSERT_EQ(model.size(), c.draws) << c.deathStep;
    EXPECT_EQ(model[0]->texture, c.texture) << c.deathStep;
    EXPECT_EQ(model[0]->state.SrcBlend, 5);
    EXPECT_EQ(model[0]->state.DestBlend, 6);
    EXPECT_EQ(model[0]->state.Material.diffuse.a, 1.0f);
    EXPECT_EQ(model[0]->state.Material.ambient.a, 1.0f);
    ExpectMatrix(model[0]->state.World, BuildWorldMatrix(0.35f, 0.35f, 0.35f, 0, 45, 0, 0, 0.25f, 0, 0, 0, 0),
                 "the miniature");
    if (c.draws == 2) {
      // The glow takes its texture from the intact station's row even over the wreck, and it
      // shares the hull's matrix so that both passes cover the same surface.
      EXPECT_EQ(model[1]->texture, row.Texture2);
      EXPECT_EQ(model[1]->state.SrcBlend, 2);
      EXPECT_EQ(model[1]->state.DestBlend, 2);
      EXPECT_TRUE(model[1]->state.Lighting);
      ExpectMatrix(model[1]->state.World, model[0]->state.World, "the glow pass");
    }
  }
}
