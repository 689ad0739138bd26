// The target, selection and shield-arc markers through the 3D draw recorder: their passes and
// states, which ships and slots get rings, the colours of the shield sectors, the draw counts with
// many targets, and nothing made for markers out of view.
#include "tests/station_view/view_support.h"

namespace {

// Checks marker geometry by changing the shared selection, target, shield, cursor and camera state
// and then reading back what the marker functions sent to a Draw3DLog. Marker quads take six
// vertices each, so quad q starts at vertex 6 q and a draw's count divided by six is its number of
// markers. Slots, sectors and the selection focus count from 1, while recorded draws, quads and
// vertices count from 0. Colours are compared at a quad's first vertex, and positions at its
// centre or, for sizes and bar ends, at one corner.
class Markers : public StationViewTest {
 protected:
  void SetUp() override {
    StationViewTest::SetUp();
    MakeRowStation(6);
  }
  static SelectionState& Sel() { return Mission.PointerState.SelectionState; }
  // Replaces the selection with module slots, in the order given. The order matters because
  // SelectionFocus is a place in this list and not a slot number: focus 2 of {2, 3, 4} means slot
  // 3. Kind 1 marks the entries as slots; the ship tests set kind 4 by hand.
  static void Select(std::initializer_list<Integer> slots) {
    ClearSelection(false);
    for (Integer hp : slots) Sel().Selection.Append(hp);
    Sel().SelectionKind = 1;
  }
  // The presence of a button with command 672 is what switches DrawTargetMarkers from the
  // station's target list to the lists of the selected modules.
  static void OfferModuleTargeting() {
    GUIButton button;
    button.Command = 672;
    GUIButtons.Append(button);
  }
  static std::vector<const Draw3DCall*> Quads(const Draw3DLog& rec, Integer texture) { return rec.DrawsOfTexture(texture); }
};

// Blend 1/4 is zero and inverse source colour, so the base ring's grey of 0.5 halves what lies
// behind it. The sector tiles then add their light with blend 2/2, which is why the ring has to
// come first. Depth is tested but not written, so the markers hide behind solid parts without
// hiding one another.
TEST_F(Markers, NothingSelectedNoTargetNoPickDrawsOnlyTheShieldRing) {
  Draw3DLog rec;
  DrawTargetMarkers();
  DrawSelectionMarkers();
  DrawShieldArcs();
  const std::vector<const Draw3DCall*> draws = rec.Draws();
  ASSERT_EQ(draws.size(), 2u);  // the base ring, then the sector tiles (no boundary: all uncovered)
  const Draw3DCall& ring = *draws[0];
  EXPECT_EQ(ring.texture, kNullTexture);
  EXPECT_EQ(ring.count, 36 * 6);
  EXPECT_EQ(ring.state.SrcBlend, 1);
  EXPECT_EQ(ring.state.DestBlend, 4);
  EXPECT_EQ(ring.state.CullMode, 1);
  EXPECT_EQ(ring.state.ZEnable, 1);
  EXPECT_EQ(ring.state.ZWrite, 0);
  EXPECT_FALSE(ring.state.Lighting);
  EXPECT_TRUE(SameMatrix(ring.state.World, Station.World));
  EXPECT_TRUE(SameMatrix(ring.state.View, LastViewMatrix));
  EXPECT_EQ(draws[1]->state.SrcBlend, 2);
  EXPECT_EQ(draws[1]->state.DestBlend, 2);
  EXPECT_EQ(draws[1]->count, 36 * 6);
  EXPECT_EQ(ColourOf(draws[1]->litVertices[0]), ColourOf(ColorARGB(0.025f, 0.025f, 0.025f, 1)));
  EXPECT_EQ(ColourOf(ring.litVertices[0]), ColourOf(ColorARGB(0.5f, 0.5f, 0.5f, 1)));
}

// Ties the drawing to the picking: the sector that AngleToSector finds at a tile's centre must be
// the one the tile stands for. Quad 0 is sector 1 at yaw 10, and quad 35 is sector 36 at yaw 360,
// straight along -z.
TEST_F(Markers, TheRingTilesLieOnTheirSectorsYaw) {
  Draw3DLog rec;
  DrawShieldArcs();
  const LVertexList& tiles = rec.Draws()[1]->litVertices;
  // The walk starts at sector 1; tile k's centre at yaw 10 k on the ring of 6.25.
  for (Long q = 0; q < 36; ++q) {
    const D3DVECTOR c = QuadCentre(tiles, q);
    const Integer k = static_cast<Integer>(q + 1);
    ExpectVector(c, VecRotateY(D3DVECTOR{0, 0, -6.25f}, static_cast<Single>(10 * k)), 1e-4);
    EXPECT_EQ(AngleToSector(c, D3DVECTOR{1, 1, 1}, 36), k);
  }
}

// The selection names slot 3, but the sectors store the generator's index within its family. Slots
// 2 and 3 are generators 1 and 2, so the pale tiles are those holding 2, sectors 19 to 36.
TEST_F(Markers, ASelectedGeneratorBesideAnotherLightsItsSectorsPaleTheOthersBlueWithTwoBoundaries) {
  ApplyTech(2, 760, false, false);
  ApplyTech(3, 760, false, false);
  auto& sector = Station.Shielding.ShieldSector;
  for (Integer k = 1; k <= 36; ++k) sector[k] = k <= 18 ? 1 : 2;
  Station.Shielding.Shields[1].Charge = Station.Shielding.Shields[2].Charge = 10;
  Select({3});  // the generator of family index 2
  Draw3DLog rec;
  DrawShieldArcs();
  const std::vector<const Draw3DCall*> draws = rec.Draws();
  ASSERT_EQ(draws.size(), 3u);
  const LVertexList& tiles = draws[1]->litVertices;
  for (Long q = 0; q < 36; ++q) {
    const Integer k = static_cast<Integer>(q + 1);
    EXPECT_EQ(ColourOf(tiles[static_cast<size_t>(q * 6)]), ColourOf(k <= 18 ? ColorARGB(0.3f, 0.5f, 1, 1) : ColorARGB(0.8f, 0.9f, 1, 1))) << k;
  }
  // Primitive type 2 is a line list, so four vertices make two separate boundary lines, starting
  // at vertices 0 and 2.
  EXPECT_EQ(draws[2]->primitiveType, 2);
  EXPECT_EQ(draws[2]->count, 4);
  // The boundaries lie half way between sectors 18 / 19 and 36 / 1.
  const D3DLVERTEX& a = draws[2]->litVertices[0];
  // Sector centres lie at 10 k degrees, so the line between 36 (yaw 0) and 1 (yaw 10) is at 5, and
  // the line between 18 (180) and 19 (190) is at 185.
  ExpectVector(D3DVECTOR{a.x, a.y, a.z}, VecRotateY(D3DVECTOR{0, 0, -5}, 5), 1e-4);
  const D3DLVERTEX& b = draws[2]->litVertices[2];
  ExpectVector(D3DVECTOR{b.x, b.y, b.z}, VecRotateY(D3DVECTOR{0, 0, -5}, 185), 1e-4);
  EXPECT_EQ(ColourOf(draws[2]->litVertices[1]), ColourOf(RGB24(0.35f, 0.35f, 0.35f)));
}

// A charge of exactly 0 counts as collapsed, just like a negative one. The selected generator of
// slot 2 gets the bright red and the other the dark red.
TEST_F(Markers, CollapsedGeneratorsShowRedOrDarkRed) {
  ApplyTech(2, 760, false, false);
  ApplyTech(3, 760, false, false);
  auto& sector = Station.Shielding.ShieldSector;
  for (Integer k = 1; k <= 36; ++k) sector[k] = k <= 18 ? 1 : 2;
  Station.Shielding.Shields[1].Charge = 0;
  Station.Shielding.Shields[2].Charge = -5;
  Select({2});
  Draw3DLog rec;
  DrawShieldArcs();
  const LVertexList& tiles = rec.Draws()[1]->litVertices;
  EXPECT_EQ(ColourOf(tiles[0]), ColourOf(ColorARGB(0.8f, 0.2f, 0.2f, 1)));
  // Quad 20 is sector 21, which belongs to the second, unselected generator.
  EXPECT_EQ(ColourOf(tiles[20 * 6]), ColourOf(ColorARGB(0.25f, 0.025f, 0.025f, 1)));
}

// While an arc is being placed, its tiles come out in the order of the arc, from its start in its
// direction and across the seam between 36 and 1. The quad index therefore no longer gives the
// sector, and the test recovers it from the tile's position. Equal start and end mean one sector,
// not the full circle.
TEST_F(Markers, AnArcPlacedFromSector34ForwardToSector2) {
  struct Case {
    Integer start, end, direction;
    std::vector<Integer> arc;
  };
  const Case cases[] = {{34, 2, 1, {34, 35, 36, 1, 2}}, {3, 35, -1, {3, 2, 1, 36, 35}}, {7, 7, 1, {7}}};
  CursorMode = 2;
  for (const Case& c : cases) {
    ShieldArcStart = c.start;
    ShieldArcEnd = c.end;
    ShieldArcDirection = c.direction;
    Draw3DLog rec;
    DrawShieldArcs();
    const LVertexList& tiles = rec.Draws()[1]->litVertices;
    std::vector<Integer> arc;
    for (Long q = 0; q < 36; ++q)
      if (ColourOf(tiles[static_cast<size_t>(q * 6)]) == ColourOf(ColorARGB(1, 0.5f, 0.4f, 1)))
        arc.push_back(AngleToSector(QuadCentre(tiles, q), D3DVECTOR{1, 1, 1}, 36));
    EXPECT_EQ(arc, c.arc) << c.start;
  }
  // Not while the arc is no longer being placed.
  CursorMode = 0;
  // The arc globals still hold the last case, so the cursor mode alone must take the arc colour
  // away.
  Draw3DLog rec;
  DrawShieldArcs();
  EXPECT_NE(ColourOf(rec.Draws()[1]->litVertices[0]), ColourOf(ColorARGB(1, 0.5f, 0.4f, 1)));
}

// The focus can outlive a change of the selection, so a value beyond the list must neither index
// past it nor hide the markers. Here focus 4 meets two entries, and the three marker functions
// must agree on the same fallback.
TEST_F(Markers, AFocusPastTheEndReadsAsTheWholeSelection) {
  ApplyTech(2, 760, false, false);
  ApplyTech(3, 720, false, false);
  auto& sector = Station.Shielding.ShieldSector;
  for (Integer k = 1; k <= 36; ++k) sector[k] = 1;
  Station.Shielding.Shields[1].Charge = 10;
  Select({2, 3});
  Sel().SelectionFocus = 4;  // left past the end by someone
  Draw3DLog rec;
  DrawShieldArcs();
  DrawSelectionMarkers();
  const std::vector<const Draw3DCall*> draws = rec.Draws();
  // The shield of Selection(1) lights pale; both rings bright.
  EXPECT_EQ(ColourOf(draws[1]->litVertices[0]), ColourOf(ColorARGB(0.8f, 0.9f, 1, 1)));
  const LVertexList& rings = rec.DrawsOfTexture(kMarkerTexture)[0]->litVertices;
  ASSERT_EQ(Long(rings.size()), 12);
  EXPECT_EQ(ColourOf(rings[0]), ColourOf(ColorARGB(0.7f, 0.7f, 0.7f, 1)));
  EXPECT_EQ(ColourOf(rings[6]), ColourOf(ColorARGB(0.7f, 0.7f, 0.7f, 1)));
  // The targets of both slots, not of a slot past the end.
  OfferModuleTargeting();
  const Integer a = AddShip(D3DVECTOR{0, 0, 3}), b = AddShip(D3DVECTOR{2, 0, 3});
  ToggleModuleTarget(a, 2);
  ToggleModuleTarget(b, 3);
  rec.Clear();
  DrawTargetMarkers();
  ASSERT_EQ(rec.Draws().size(), 1u);
  // Twelve vertices are two rings: ship a from slot 2 and ship b from slot 3.
  EXPECT_EQ(rec.Draws()[0]->count, 12);
}

// The focused entry gets grey 0.7 and the others 0.4. The three rings share one draw in selection
// order, each 0.05 above its slot.
TEST_F(Markers, ThreeSlotsWithFocusOnTheSecondRingItBrighter) {
  Select({2, 3, 4});
  Sel().SelectionFocus = 2;
  SimulationHalted = true;
  Draw3DLog rec;
  DrawSelectionMarkers();
  const std::vector<const Draw3DCall*> draws = rec.Draws();
  ASSERT_EQ(draws.size(), 1u);
  const Draw3DCall& rings = *draws[0];
  EXPECT_EQ(rings.texture, kMarkerTexture);
  EXPECT_EQ(rings.state.SrcBlend, 3);
  EXPECT_EQ(rings.state.DestBlend, 2);
  EXPECT_EQ(rings.state.ZEnable, 1);
  EXPECT_EQ(rings.state.ZWrite, 0);
  EXPECT_EQ(rings.state.CullMode, 3);
  ASSERT_EQ(rings.count, 18);
  const Single grey[] = {0.4f, 0.7f, 0.4f};
  for (int q = 0; q < 3; ++q) {
    EXPECT_EQ(ColourOf(rings.litVertices[q * 6]), ColourOf(ColorARGB(grey[q], grey[q], grey[q], 1)));
    ExpectVector(QuadCentre(rings.litVertices, q),
                 VecAdd(Station.Hardpoints[q + 2].Position, D3DVECTOR{0, 0.05f, 0}), 1e-5);
  }
}

// 400 ms add 0.02, a rate of 0.00005 per ms, so 0.99 runs to 1.01 and wraps to 0.01. The second
// call has the same frame time but is halted, so the pulse must stay.
TEST_F(Markers, TheSelectionPulseRunsWithTheSimulation) {
  Select({2});
  Sel().SelectionPulse = 0.99f;
  FrameMs = 400;  // + 0.02
  DrawSelectionMarkers();
  EXPECT_NEAR(Sel().SelectionPulse, 0.01, 1e-5);
  SimulationHalted = true;
  DrawSelectionMarkers();
  EXPECT_NEAR(Sel().SelectionPulse, 0.01, 1e-5);
}

// The bars take two further draws, the darkening backs before the additive fills, so that the
// fills are not darkened in turn.
TEST_F(Markers, ASelectedShipInTheTacticalViewGetsHullAndShieldBars) {
  const Integer ship = AddShip(D3DVECTOR{0, 0, 3}, 1.5f);
  EnemyShips[ship].HullFraction = 0.25f;
  EnemyShips[ship].ShieldMax = 100;
  EnemyShips[ship].ShieldFraction = 0.5f;
  ClearSelection(false);
  Sel().Selection.Append(ship);
  Sel().SelectionKind = 4;
  {
    Draw3DLog rec;
    DrawSelectionMarkers();
    ASSERT_EQ(rec.Draws().size(), 1u);  // two rings, no bars outside the tactical view
    EXPECT_EQ(rec.Draws()[0]->count, 12);
  }
  TacticalMode = true;
  Draw3DLog rec;
  DrawSelectionMarkers();
  const std::vector<const Draw3DCall*> draws = rec.Draws();
  ASSERT_EQ(draws.size(), 3u);
  const Draw3DCall &backs = *draws[1], &bars = *draws[2];
  EXPECT_EQ(backs.texture, kNullTexture);
  EXPECT_EQ(backs.state.SrcBlend, 1);
  EXPECT_EQ(backs.state.DestBlend, 4);
  EXPECT_EQ(bars.state.SrcBlend, 2);
  EXPECT_EQ(bars.state.DestBlend, 2);
  ASSERT_EQ(bars.count, 12);
  EXPECT_EQ(ColourOf(backs.litVertices[0]), ColourOf(ColorHSV(-1, 1, 0.5f, 1)));
  EXPECT_EQ(ColourOf(bars.litVertices[0]), ColourOf(ColorARGB(1, 0.5f, 0, 1)));
  EXPECT_EQ(ColourOf(bars.litVertices[6]), ColourOf(ColorARGB(0.3f, 0.5f, 1, 1)));
  // The hull bar reaches x = -0.5 of the square of size 0.6 x 3.
  Single d;
  // The bars face the camera, so the corner is taken relative to the ship at z = 3 and turned back
  // by the inverse billboard matrix. Dividing by 1.8 (0.6 x 3) gives bar units from -1 to 1, where
  // a hull of 0.25 ends at 2 x 0.25 - 1 = -0.5.
  const D3DMATRIX undo = InvertMatrix(BillboardMatrix, d);
  const D3DLVERTEX& end = bars.litVertices[2];
  const D3DVECTOR local = VecTransform(D3DVECTOR{end.x, end.y, end.z - 3}, undo);
  EXPECT_NEAR(local.x / 1.8, -0.5, 1e-5);
  EXPECT_NEAR(local.y / 1.8, -0.9, 1e-5);
}

TEST_F(Markers, TargetRingsFollowTheListsAndThePick) {
  const Integer a = AddShip(D3DVECTOR{0, 0, 3}, 2), b = AddShip(D3DVECTOR{3, 0, 3});
  // Without a 672 button: the station's list.
  ToggleStationTarget(b);
  Station.RotationPhase = 0.25f;  // pulse 0.6
  {
    Draw3DLog rec;
    DrawTargetMarkers();
    const std::vector<const Draw3DCall*> draws = rec.Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->count, 6);
    EXPECT_EQ(draws[0]->texture, kMarkerTexture);
    EXPECT_EQ(draws[0]->state.SrcBlend, 3);
    EXPECT_EQ(draws[0]->state.ZWrite, 0);
    EXPECT_EQ(ColourOf(draws[0]->litVertices[0]), ColourOf(ColorHSV(0, 0.7f, 0.6f, 1)));
    ExpectVector(QuadCentre(draws[0]->litVertices, 0), D3DVECTOR{3, -0.25f, 3}, 1e-5);
    EXPECT_EQ(draws[0]->litVertices[0].tu, 0.0f);
    EXPECT_EQ(draws[0]->litVertices[0].tv, 1.0f);
  }
  // With one: the selected modules' own lists, each ship once.
  OfferModuleTargeting();
  Select({2, 3});
  ToggleModuleTarget(a, 2);
  ToggleModuleTarget(a, 3);
  ToggleModuleTarget(b, 3);
  {
    Draw3DLog rec;
    DrawTargetMarkers();
    ASSERT_EQ(rec.Draws().size(), 1u);
    ASSERT_EQ(rec.Draws()[0]->count, 12);
    ExpectVector(QuadCentre(rec.Draws()[0]->litVertices, 0), D3DVECTOR{0, -0.5f, 3}, 1e-5);
    // Focus 1 narrows the lists to slot 2, whose one target is ship a.
    Sel().SelectionFocus = 1;
    rec.Clear();
    DrawTargetMarkers();
    EXPECT_EQ(rec.Draws()[0]->count, 6);
  }
}

TEST_F(Markers, ThePickCursorIsTheLabsSquareOrARingSizedByTheCameraDistance) {
  ApplyTech(4, 780, false, false);
  Mission.PointerState.CursorPoint = D3DVECTOR{1, 0, 2};
  Station.RotationPhase = 0.75f;  // pulse 0.6
  CursorMode = 1;
  Select({4});
  Draw3DLog rec;
  DrawTargetMarkers();
  ASSERT_EQ(rec.Draws().size(), 1u);
  const LVertexList& lab = rec.Draws()[0]->litVertices;
  ASSERT_EQ(Long(lab.size()), 6);
  ExpectVector(QuadCentre(lab, 0), D3DVECTOR{1, 0, 2}, 1e-5);
  EXPECT_NEAR(std::fabs(lab[0].x - 1), 3, 1e-5);
  EXPECT_EQ(lab[1].tu, 0.5f);  // the upper right cell
  EXPECT_EQ(lab[1].tv, 0.0f);
  EXPECT_EQ(ColourOf(lab[0]), ColourOf(ColorHSV(-1, 1, 0.6f, 1)));
  Select({2});
  rec.Clear();
  DrawTargetMarkers();
  const LVertexList& ring = rec.Draws()[0]->litVertices;
  // The distance term is 12 x 0.02 = 0.24, below the minimum, so the ring takes 0.5. Its corner
  // then lies 0.5 x sqrt(2), about 0.707, from the pick point, measured in x and z because the
  // ring lies flat.
  const Single size = 12 * 0.02f < 0.5f ? 0.5f : 12 * 0.02f;
  const Single half = std::hypot(ring[0].x - 1, ring[0].z - 2);
  EXPECT_NEAR(half, size * std::sqrt(2.0f), 1e-5);
  EXPECT_EQ(ring[1].tv, 0.5f);  // the lower left cell
  // Nothing without a pick and without targets.
  CursorMode = 0;
  rec.Clear();
  DrawTargetMarkers();
  EXPECT_TRUE(rec.Draws().empty());
}

TEST_F(Markers, EachOverlayStaysWithinThreeDrawsWith300TargetsAndFiveSlots) {
  MakeRowStation(8);
  LookAt(D3DVECTOR{}, 60, 0, 60);
  ApplyTech(2, 760, false, false);
  // Even sectors belong to generator 1 and odd ones to none, so the owner changes at every step
  // round the ring. This gives the largest number of boundary lines, which still have to fit into
  // one draw.
  for (Integer k = 1; k <= 36; ++k) Station.Shielding.ShieldSector[k] = static_cast<Integer>(k % 2 + 1 == 1 ? 1 : 0);
  Station.Shielding.Shields[1].Charge = 5;
  TacticalMode = true;
  for (int i = 0; i < 300; ++i) ToggleStationTarget(AddShip(D3DVECTOR{Single(i % 20 - 10), 0, Single(i / 20 - 7)}, 0.3f));
  Select({2, 3, 4, 5, 6});
  CursorMode = 1;
  Draw3DLog rec;
  DrawTargetMarkers();
  EXPECT_EQ(rec.Draws().size(), 1u);
  // One quad for each of the 300 targets and one for the pick cursor that CursorMode 1 adds to the
  // same draw.
  EXPECT_EQ(rec.Draws()[0]->count, 301 * 6);
  rec.Clear();
  DrawSelectionMarkers();
  EXPECT_EQ(rec.Draws().size(), 1u);
  rec.Clear();
  DrawShieldArcs();
  EXPECT_EQ(rec.Draws().size(), 3u);
  // A selected ship with bars: three.
  ClearSelection(false);
  Sel().Selection.Append(1);
  Sel().SelectionKind = 4;
  EnemyShips[1].ShieldMax = 1;
  rec.Clear();
  DrawSelectionMarkers();
  EXPECT_EQ(rec.Draws().size(), 3u);
}

TEST_F(Markers, MarkersOutOfViewMakeNoVertices) {
  const Integer ahead = AddShip(D3DVECTOR{0, 0, 3}), behind = AddShip(D3DVECTOR{0, 0, -100});
  ToggleStationTarget(ahead);
  ToggleStationTarget(behind);
  LookAt(D3DVECTOR{}, 0, 0, 10);  // the eye at z = -10 looking along +z
  Draw3DLog rec;
  DrawTargetMarkers();
  ASSERT_EQ(rec.Draws().size(), 1u);
  EXPECT_EQ(rec.Draws()[0]->count, 6);
  // Nothing in view: no vertices and no draw; the shield ring neither.
  LookAt(D3DVECTOR{0, 0, 400}, 0, 0, 10);
  ClearSelection(false);
  Select({2, 3});
  rec.Clear();
  // The ship behind is already in the list. Emptying it first makes the toggle start from nothing
  // and leave that ship as the sole target.
  Station.Targets.Clear();
  ToggleStationTarget(behind);
  DrawTargetMarkers();
  DrawSelectionMarkers();
  // The base ring, which is drawn even with nothing selected, must also be dropped when the
  // station is out of view.
  DrawShieldArcs();
  EXPECT_TRUE(rec.Draws().empty());
}

}  // namespace
