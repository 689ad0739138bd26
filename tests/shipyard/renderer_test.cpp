// The Shipyard's renderer and the design preview through the 3D recorder, on the real display
// offscreen: the layer order, the hull's two passes, when there is no preview, and the backdrop
// camera's turn.
#include <algorithm>

#include "core/mainloop.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/models.h"
#include "screens/screens.h"
#include "shipyard/shipyard_internal.h"
#include "tests/shipyard/shipyard_fixture.h"

namespace {
// Adds a hull whose passes can be told apart in the recorded calls, and a filter for the preview's
// draws. The recorder appends from SetUp on, so a test clears calls3D before the frame it
// examines.
class ShipyardRendererTest : public ShipyardTest {
 protected:
  static constexpr Integer kHullSlot = 30;
  // A hull of two parts of one triangle each; only the first part is drawn.
  void GiveTheFighterAHull() {
    Models.Resize(kHullSlot);
    Model& m = Models[kHullSlot];
    m.ScaleZ = 1;
    for (int part = 0; part < 2; ++part) {
      ModelObject& o = m.Objects[m.Objects.Append()];
      // The vertex counts differ so that a draw's count tells the parts apart: 3 for the first, 6
      // for the second.
      o.Vertices.resize(part == 0 ? 3 : 6);
      o.Vertices[1].x = 1;
      o.Vertices[2].y = 1;
    }
    m.ObjectCount = 2;
    GeometryRec& row = Geometry[GeomTerranFighter];
    // The design reaches the model through this row. Textures 7 and 8 mark the two passes in the
    // recording, 7 the lit one and 8 the glowing one.
    row.Model1 = kHullSlot;
    row.Texture1 = 7;
    row.Texture2 = 8;
  }

  // Draws in the preview's viewport.
  std::vector<Draw3DCall> PreviewDraws() const {
    std::vector<Draw3DCall> draws;
    // The preview is recognised by its viewport, the rectangle of saved view 5: x from 365 to 695
    // is 330 wide. Model draws with another viewport are left out.
    for (const Draw3DCall& c : calls3D)
      if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ModelVertex && c.state.Viewport.X == 365 &&
          c.state.Viewport.Y == 200 && c.state.Viewport.Width == 330)
        draws.push_back(c);
    return draws;
  }

  size_t IndexOf(bool (*match)(const Draw3DCall&)) const {
    for (size_t i = 0; i < calls3D.size(); ++i)
      if (match(calls3D[i])) return i;
    return calls3D.size();
  }
};
}  // namespace

TEST_F(ShipyardRendererTest, NothingIsDrawnWithoutGraphics) {
  InitShipyard();
  calls3D.clear();
  calls2D.clear();
  RenderShipyardFrame();
  EXPECT_TRUE(calls3D.empty());
}

TEST_F(ShipyardRendererTest, TheHullIsDrawnLitThenGlowingOverTheGUIAndUnderTheBox) {
  StartDisplay();
  GiveTheFighterAHull();
  WriteSlot(1, FighterFile("Gnat"));
  InitShipyard();
  // FighterFile writes Model 0, yet the loaded design must resolve to this slot through the Terran
  // fighter row.
  ASSERT_EQ(DesignModelSlot(), kHullSlot);
  calls3D.clear();
  RenderShipyardFrame();
  std::vector<Draw3DCall> hull = PreviewDraws();
  ASSERT_EQ(hull.size(), 2u);
  EXPECT_EQ(hull[0].count, 3);  // object 1 only
  EXPECT_EQ(hull[0].texture, 7);
  EXPECT_EQ(hull[0].state.SrcBlend, 5);
  EXPECT_EQ(hull[0].state.DestBlend, 6);
  EXPECT_TRUE(hull[0].state.Lighting);
  EXPECT_TRUE(hull[0].state.Specular);
  EXPECT_EQ(hull[1].count, 3);
  EXPECT_EQ(hull[1].texture, 8);
  EXPECT_EQ(hull[1].state.SrcBlend, 2);
  EXPECT_EQ(hull[1].state.DestBlend, 2);
  EXPECT_FALSE(hull[1].state.Specular);
  // The banner (its texture) and the GUI come before the hull, the flip last.
  const Integer banner = Geometry[GeomGUIMenu + 2].Texture1;
  // The list's size stands for not found, so a missing banner fails the first comparison below and
  // a missing hull the second.
  size_t firstBanner = calls3D.size(), firstHull = calls3D.size(), flip = calls3D.size();
  for (size_t i = 0; i < calls3D.size(); ++i) {
    const Draw3DCall& c = calls3D[i];
    if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ScreenVertex && c.texture == banner && firstBanner == calls3D.size())
      firstBanner = i;
    if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ModelVertex && c.texture == 7 && firstHull == calls3D.size())
      firstHull = i;
    if (c.kind == Draw3DCall::Flip) flip = i;
  }
  EXPECT_LT(firstBanner, firstHull);
  EXPECT_LT(firstHull, flip);
  EXPECT_EQ(flip, calls3D.size() - 1);
  // Counts the screen-space draws after the first draw of the glowing pass. It reads calls3D by
  // reference, so it serves the frame without a box and the later one with it.
  auto screenDrawsAfterHull = [&] {
    size_t n = 0, seen = 0;
    for (const Draw3DCall& c : calls3D) {
      if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ModelVertex && c.texture == 8) seen = 1;
      if (seen && c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ScreenVertex) ++n;
    }
    return n;
  };
  const size_t withoutBox = screenDrawsAfterHull();  // the cursor
  ShowShipyardMessage(kMsgSaved);
  calls3D.clear();
  RenderShipyardFrame();
  EXPECT_GT(screenDrawsAfterHull(), withoutBox);  // the box once more, over the preview
}

TEST_F(ShipyardRendererTest, NoPreviewWithoutAHullOrOnThePerformancePage) {
  StartDisplay();
  GiveTheFighterAHull();
  WriteSlot(1, FighterFile("Gnat"));
  InitShipyard();
  CurrentDesign.Model = 0;
  calls3D.clear();
  RenderShipyardFrame();
  EXPECT_TRUE(PreviewDraws().empty());
  CurrentDesign.Model = static_cast<Integer>(Geometry.Upper() + 5);  // a row the table lacks
  calls3D.clear();
  RenderShipyardFrame();
  EXPECT_TRUE(PreviewDraws().empty());
  CurrentDesign.Model = GeomTerranFighter;
  ShowPerformancePage();
  calls3D.clear();
  RenderShipyardFrame();
  EXPECT_TRUE(PreviewDraws().empty());
  // The preview comes back with the same design, which shows that the page, and not a broken hull,
  // kept the draws away above.
  ShowDeploymentPage();
  calls3D.clear();
  RenderShipyardFrame();
  EXPECT_EQ(PreviewDraws().size(), 2u);
}

TEST_F(ShipyardRendererTest, TheBackdropCameraTurnsUnlessHalted) {
  StartDisplay();
  InitShipyard();
  FrameMs = 50;
  // Each frame starts from saved view 1, which the frame before turned and saved.
  SavedViews[1].Angles.y = 10;
  RenderShipyardFrame();
  // 50 ms turn the view by 0.1 degree, which is 0.002 degree per ms.
  EXPECT_NEAR(Camera.Angles.y, 10.1, 1e-4);
  EXPECT_NEAR(SavedViews[1].Angles.y, 10.1, 1e-4);
  SimulationHalted = true;
  RenderShipyardFrame();
  EXPECT_NEAR(Camera.Angles.y, 10.1, 1e-4);
  // Still halted, so only the wrap of a negative angle shows: -5 + 360 = 355.
  SavedViews[1].Angles.y = -5;
  RenderShipyardFrame();
  EXPECT_NEAR(Camera.Angles.y, 355, 1e-4);
  // 359.95 + 0.1 = 360.05, so this frame carries the angle past the full turn.
  SavedViews[1].Angles.y = 359.95f;
  SimulationHalted = false;
  RenderShipyardFrame();
  EXPECT_GT(Camera.Angles.y, 360);  // not brought back
}

TEST(ShipyardMounts, TheViewedLevelChoosesTheMountsAndTheWeaponsPageShowsAll) {
  EnemyTurret mount;
  mount.LvlMin = 3;
  mount.LvlMax = 5;
  Single alpha = -1;
  for (Integer level = 1; level <= 6; ++level) {
    // The upper level is exclusive: LvlMin 3 and LvlMax 5 carry the mount at levels 3 and 4, but
    // not at 5.
    const bool carried = level == 3 || level == 4;
    EXPECT_EQ(MountDrawn(mount, level, 2, alpha), carried) << level;
    EXPECT_TRUE(MountDrawn(mount, level, 4, alpha)) << level;
    // Read after the page 4 call, where a mount the level does not carry still counts as drawn but
    // gets alpha 0.
    EXPECT_EQ(alpha, carried ? 1.0f : 0.0f) << level;
  }
  // -1 lifts the upper bound only: level 40 is in, level 2 is still below LvlMin.
  mount.LvlMax = -1;
  EXPECT_TRUE(MountDrawn(mount, 40, 2, alpha));
  EXPECT_FALSE(MountDrawn(mount, 2, 2, alpha));
}
