// The station's overlays (upgrade badge, charge bars, shield warning, control groups), the module
// glow by screen and power, the rotation phase, and the module effects with the random seam
// scripted.
#include "tests/station_view/view_support.h"

namespace {

// Draws whole station frames and checks which overlay quads, texts, glows and effects the state of
// the slots brings out. The tests change slots, power, charges and the view flags between frames
// and compare the results, so one frame's state carries over into the next. Many checks count
// quads and not their kind, so they first clear the slots' upgrade options to keep badges out of
// the count. ModuleEffects below adds an engineering module and scripts the random numbers, which
// must be listed in the order the frame draws them.
class StationOverlays : public StationViewTest {
 protected:
  void SetUp() override {
    StationViewTest::SetUp();
    MakeRowStation(4);
  }
  // Draws a full frame and returns the number of quads in the first draw with the overlay texture,
  // or 0 if there is none. The frame is a real one: unless the simulation is halted, it also moves
  // the rotation phase on.
  static Long OverlayQuadCount() {
    Draw3DLog rec;
    DrawStation(0, 0, 1024, 768);
    const std::vector<const Draw3DCall*> overlays = rec.DrawsOfTexture(kBadgeTexture);
    return overlays.empty() ? 0 : overlays[0]->count / 6;
  }
};

// A badge needs fewer counted levels than TechLevel: at 2, none or one level shows it and two hide
// it. Renaming the second level to 711 takes it out of the count, which brings the badge back.
TEST_F(StationOverlays, TheUpgradeBadgeNeedsAStandingStationAModuleNoOrderAndLevelsBelowTechLevel) {
  ApplyTech(2, 720, false, false);
  Hardpoint& tower = Station.Hardpoints[1];
  tower.Options.Clear();  // the tower offers nothing: only the turret may show a badge
  Hardpoint& slot = Station.Hardpoints[2];
  Station.TechLevel = 2;
  EXPECT_EQ(OverlayQuadCount(), 1);
  slot.UpgradeLevels.Append(UpgradeLevel{791, 1});
  EXPECT_EQ(OverlayQuadCount(), 1);
  slot.UpgradeLevels.Append(UpgradeLevel{792, 1});
  EXPECT_EQ(OverlayQuadCount(), 0);  // two levels at tech level 2
  slot.UpgradeLevels[2].TechId = 711;  // the tower levels do not count
  EXPECT_EQ(OverlayQuadCount(), 1);
  slot.PendingTech = 791;
  slot.BuildTimeLeft = 10;
  // A badge beside the build bar would make two quads, so a count of 1 shows that the order hides
  // the badge.
  EXPECT_EQ(OverlayQuadCount(), 1);  // the build bar alone
  slot.PendingTech = 0;
  Station.Exists = kFalse;
  EXPECT_EQ(OverlayQuadCount(), 0);
  Station.Exists = kTrue;
  slot.Options.Clear();
  EXPECT_EQ(OverlayQuadCount(), 0);
}

// Bars run from -1 to 1 as 2 x fraction - 1. The beam's empty burst gives -1, a bar of no length,
// and is left out, so three powered modules show two bars. A priority of 0 then removes the
// shield's bar as well.
TEST_F(StationOverlays, ChargeBarsByKindOnlyInTheTacticalViewForPoweredPriorities) {
  ApplyTech(2, 720, false, false);
  ApplyTech(3, 760, false, false);
  ApplyTech(4, 730, false, false);
  for (Long i = 1; i <= 4; ++i) Station.Hardpoints[i].Options.Clear();
  for (Long i = 2; i <= 4; ++i) Station.Hardpoints[i].PowerPriority = 1;
  Station.Turrets[1].Charge = 0.5f;
  Station.Beams[1].Burst = 0;  // b = -1: not drawn
  ShieldModule& shield = Station.Shielding.Shields[1];
  shield.Sectors = 3;
  shield.Capacity = 200;
  shield.Charge = 150;
  EXPECT_EQ(OverlayQuadCount(), 0);  // not in the tactical view
  TacticalMode = true;
  EXPECT_EQ(OverlayQuadCount(), 2);
  Station.Hardpoints[3].PowerPriority = 0;
  EXPECT_EQ(OverlayQuadCount(), 1);
  TacticalMode = false;
  // Tutorial mode shows the charge bars outside the tactical view too.
  Mission.TutorialState.TutorialMode = kTrue;
  Draw3DLog rec;
  DrawStation(0, 0, 1024, 768);
  const LVertexList quads = rec.DrawsOfTexture(kBadgeTexture)[0]->litVertices;
  EXPECT_EQ(ColourOf(quads[0]), ColourOf(ColorARGB(1, 0.8f, 0.3f, 1)));
  // The turret's bar reaches x = 2 x 0.5 - 1 = 0 of the quad: corner 3 lies over the slot's centre
  // in billboard x.
  const D3DVECTOR p = Station.Hardpoints[2].Position;
  Single d;
  const D3DVECTOR local = VecTransform(D3DVECTOR{quads[2].x - p.x, quads[2].y - p.y, quads[2].z - p.z},
                                       InvertMatrix(BillboardMatrix, d));
  EXPECT_NEAR(local.x, 0, 1e-5);
  // The bar lies 1.2 half sizes below the slot's centre, the half size being 0.25.
  EXPECT_NEAR(local.y, -1.2 * 0.25, 1e-5);
}

TEST_F(StationOverlays, TheDeviceBarShowsTheAbsoluteCharge) {
  ApplyTech(2, 780, false, false);
  ApplyTech(2, 784, false, false);
  ASSERT_EQ(Station.Hardpoints[2].Kind, ModuleEmpGenerator);
  for (Long i = 1; i <= 4; ++i) Station.Hardpoints[i].Options.Clear();
  Station.Hardpoints[2].PowerPriority = 2;
  TacticalMode = true;
  Station.DeviceCharge = -0.25f;
  EXPECT_EQ(OverlayQuadCount(), 1);
  Station.DeviceCharge = 0;
  EXPECT_EQ(OverlayQuadCount(), 0);
}

// The view is not tactical here, so no charge bar can add to the count. A pending order replaces
// the warning in the same way as it replaces the badge.
TEST_F(StationOverlays, AShieldWithoutSectorsShowsItsWarningUntilOneIsAssigned) {
  ApplyTech(3, 760, false, false);
  for (Long i = 1; i <= 4; ++i) Station.Hardpoints[i].Options.Clear();
  ShieldModule& shield = Station.Shielding.Shields[1];
  shield.Sectors = 0;
  EXPECT_EQ(OverlayQuadCount(), 1);
  shield.Sectors = 1;
  EXPECT_EQ(OverlayQuadCount(), 0);
  shield.Sectors = 0;
  Station.Hardpoints[3].PendingTech = 700;
  Station.Hardpoints[3].BuildTimeLeft = 5;
  EXPECT_EQ(OverlayQuadCount(), 1);  // the salvage bar alone
}

TEST_F(StationOverlays, NoOverlaysOffTheMissionScreen) {
  ApplyTech(3, 760, false, false);
  Station.Shielding.Shields[1].Sectors = 0;
  Station.Hardpoints[2].PendingTech = 720;
  Station.Hardpoints[2].BuildTimeLeft = 3;
  TacticalMode = true;
  Station.Hardpoints[1].ControlGroup = 3;
  // Shows that this setup does produce overlays, without which the zero counts below would prove
  // nothing.
  EXPECT_GT(OverlayQuadCount(), 0);
  for (Integer screen : {5, 0}) {
    Screen = screen;
    EXPECT_EQ(OverlayQuadCount(), 0) << screen;
  }
}

TEST_F(StationOverlays, ModuleGlowBySwitchAndScreen) {
  ApplyTech(2, 750, false, false);
  Hardpoint& slot = Station.Hardpoints[2];
  // Returns the ambient colour of the glow pass, or 0 if the pass is missing. The scripted 0.5
  // fixes the flickering window glow at 0.75, so the expected values are exact.
  auto glowValue = [] {
    ScriptedDraws random{0.5f};  // window glow G = 0.75
    Draw3DLog rec;
    DrawStation(0, 0, 1024, 768);
    const std::vector<const Draw3DCall*> glows = rec.DrawsOfTexture(ModuleGlowTexture(6));
    return glows.empty() ? uint32_t{0} : glows[0]->state.Ambient;
  };
  slot.PowerLevel = 0.5f;
  slot.PowerPriority = 1;
  // The window glow times the power level, raised by 0.1: 0.75 x 0.5 + 0.1 = 0.475.
  EXPECT_EQ(glowValue(), ColorHSV(220, 0.5f, 0.75f * 0.5f + 0.1f, 1).value);
  slot.PowerPriority = -1;
  EXPECT_EQ(glowValue(), 0u);
  Screen = 5;  // the showcase: full station glow, switched off or not
  // Neither the power level of 0.5 nor the priority of -1 counts here: 0.75 + 0.1 = 0.85.
  EXPECT_EQ(glowValue(), ColorHSV(220, 0.5f, 0.85f, 1).value);
}

// Group 10 is written as the single digit 0. Slot 4 also has a group, but its place far to the
// side keeps it out, so two texts remain.
TEST_F(StationOverlays, ControlGroupNumbersInTheTacticalView) {
  Station.Hardpoints[2].ControlGroup = 10;
  Station.Hardpoints[3].ControlGroup = 4;
  Station.Hardpoints[4].ControlGroup = 2;
  Station.Hardpoints[4].Position = D3DVECTOR{60, 0, 0};  // far off to the side: culled
  LookAt(D3DVECTOR{}, 0, 0, 5);
  std::vector<Draw2DCall> texts;
  SetDraw2DRecorder([&](const Draw2DCall& call) { texts.push_back(call); });
  DrawStation(0, 0, 1024, 768);
  EXPECT_TRUE(texts.empty());
  TacticalMode = true;
  DrawStation(0, 0, 1024, 768);
  // The recorder writes into the local list, so it is removed before the first assertion that
  // could leave the test early.
  SetDraw2DRecorder(nullptr);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "0");
  EXPECT_EQ(texts[1].text, "4");
  EXPECT_EQ(texts[0].size, 8);
  EXPECT_TRUE(texts[0].shadow);
  EXPECT_EQ(texts[0].colour.value, 16777215u);
  // Anchored at the slot's position plus (0.28, -0.1, 0) in billboard space, less 4 and 6 pixels.
  const D3DVECTOR anchor = VecAdd(Station.Hardpoints[3].Position, VecTransform(D3DVECTOR{0.28f, -0.1f, 0}, BillboardMatrix));
  Single viewZ;
  // Uses the viewport and matrices as the last DrawStation left them, so no other frame may be
  // drawn in between.
  const D3DVECTOR at = WorldToScreen(anchor, Viewport, ProjectionMatrix, ViewMatrix, IdentityMatrix(), viewZ);
  EXPECT_EQ(texts[1].x1, RoundInt(at.x - 4));
  EXPECT_EQ(texts[1].y1, RoundInt(at.y - 6));
}

// A frame adds speed x time, 0.001 x 100 = 0.1. Past one the phase p becomes 1 - p, so 0.95 goes
// to 1.05 and then to -0.05: it continues below zero, and its readers must accept negative values.
TEST_F(StationOverlays, TheRotationPhaseRunsWithTheSimulationAndTurnsRoundPastOne) {
  Station.RotationSpeed = 0.001f;
  Station.RotationPhase = 0.5f;
  FrameMs = 100;
  DrawStation(0, 0, 1024, 768);
  EXPECT_FLOAT_EQ(Station.RotationPhase, 0.6f);
  Station.RotationPhase = 0.95f;
  DrawStation(0, 0, 1024, 768);
  EXPECT_NEAR(Station.RotationPhase, 1 - 1.05, 1e-6);
  SimulationHalted = true;
  DrawStation(0, 0, 1024, 768);
  EXPECT_NEAR(Station.RotationPhase, 1 - 1.05, 1e-6);
}

class ModuleEffects : public StationOverlays {
 protected:
  void SetUp() override {
    StationOverlays::SetUp();
    // The index of the first row alone is kept, so the three rows have to be added together and in
    // this order.
    GeomEffectsSpecial = AddRow(0, 0, 90, 0);
    AddRow(0, 0, 91, 0);
    AddRow(0, 0, 92, 0);
    // Two vents on the engineering base.
    for (Single x : {-0.5f, 0.5f}) Models[moduleModel[8]].Points.Lights.Append(ModelLight{D3DVECTOR{x, 1, 0}, 0});
    ApplyTech(2, 770, false, false);
    Station.Hardpoints[2].PowerPriority = 1;
    Station.Hardpoints[2].PowerLevel = 1;
  }
  // The pointers lead into ActiveEffects itself, so they must be read before the list is cleared
  // or another frame is drawn.
  static std::vector<const EffectRec*> Particles() {
    std::vector<const EffectRec*> found;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) found.push_back(&ActiveEffects[i]);
    return found;
  }
};

TEST_F(ModuleEffects, SteamRisesFromEachVentByChanceAndNotWhileMining) {
  // Window glow, then per vent: the chance, and two offsets for the one that passes.
  {
    // 0.5 sets the window glow. The first vent passes with 0.4 and uses the next two numbers as
    // offsets, where 0.5 means no shift; the second vent fails with 0.6.
    ScriptedDraws random{0.5f, 0.4f, 0.5f, 0.5f, 0.6f};
    DrawStation(0, 0, 1024, 768);
  }
  std::vector<const EffectRec*> steam = Particles();
  ASSERT_EQ(steam.size(), 1u);
  EXPECT_EQ(steam[0]->Gfx, 42);
  EXPECT_EQ(steam[0]->OwnerKind, ObjectModule);
  EXPECT_EQ(steam[0]->OwnerIndex, 2);
  const D3DVECTOR world = ObjectPosition(steam[0]->Position, ObjectModule, 2, 0);
  ExpectVector(world, VecAdd(ObjectPosition(D3DVECTOR{-0.5f, 1, 0}, ObjectModule, 2, 0), D3DVECTOR{0, 0.01f, 0}), 1e-5);
  ActiveEffects.Clear();
  Station.Engineering.EngineeringModules[1].Mining = kTrue;
  {
    // Zeros would pass any chance, so the absence of steam is due to mining alone.
    ScriptedDraws random{0.5f, 0, 0, 0, 0, 0, 0};
    DrawStation(0, 0, 1024, 768);
  }
  EXPECT_TRUE(Particles().empty());
  // Halted: none and no draws for them.
  Station.Engineering.EngineeringModules[1].Mining = kFalse;
  SimulationHalted = true;
  ScriptedDraws random{0.5f};
  DrawStation(0, 0, 1024, 768);
  EXPECT_TRUE(Particles().empty());
  // The single number drawn is the window glow's, so a halted frame does not use up random numbers
  // for the vents.
  EXPECT_EQ(random.drawn, 1);
}

// Mining suppresses the steam, so that the numbers after the window glow go to the sparks and not
// to the vents.
TEST_F(ModuleEffects, RepairSparksOnlyWhileTheHullIsDamaged) {
  Station.Engineering.EngineeringModules[1].Mining = kTrue;  // no steam
  {
    ScriptedDraws random{0.5f, 0.01f, 0.01f};
    DrawStation(0, 0, 1024, 768);
    EXPECT_EQ(random.drawn, 1);  // a whole hull: no chance drawn
  }
  EXPECT_TRUE(Particles().empty());
  Station.Hull = 500;
  {
    // The first spark passes (size 0.05 + 0.5 x 0.05), the second does not.
    ScriptedDraws random{0.5f, 0.01f, 0.5f, 0.5f, 0.5f, 0.9f};
    DrawStation(0, 0, 1024, 768);
  }
  std::vector<const EffectRec*> sparks = Particles();
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_EQ(sparks[0]->Gfx, 7);
  EXPECT_EQ(sparks[0]->Hue, 120);
  ExpectVector(ObjectPosition(sparks[0]->Position, ObjectModule, 2, 0),
               ObjectPosition(D3DVECTOR{0, 1, 0}, ObjectModule, 2, 0), 1e-5);
}

TEST_F(ModuleEffects, TheGravityWellsVortexGoesIntoTheGlowBatchEvenWhenHalted) {
  ApplyTech(3, 780, false, false);
  ApplyTech(3, 785, false, false);
  ASSERT_EQ(Station.Hardpoints[3].Kind, ModuleGravityWell);
  Station.Hardpoints[3].PowerPriority = 1;
  Station.Hardpoints[3].PowerLevel = 1;
  Station.DeviceCharge = -0.5f;
  SimulationHalted = true;  // no jump points either: phase 0
  for (Integer detail : {1, 3}) {
    EffectsDetail = detail;
    // The batch keeps its vertices between frames, so without this the second pass would count the
    // first one's quads too. Detail 1 gives 3 quads and detail 3 gives 5.
    ClearSpriteBatches();
    DrawStation(0, 0, 1024, 768);
    ASSERT_EQ(VertexUpper(SpriteBatch0), (detail + 2) * 6) << detail;
    // Quad k: size 0.5 x (0.2k + 0.2) x 0.5 about (0, 0.24, 0) of the module.
    const D3DVECTOR centre = VecTransform(D3DVECTOR{0, 0.24f, 0}, MatrixMultiply(Station.Hardpoints[3].World, Station.World));
    ExpectVector(QuadCentre(SpriteBatch0, 0), centre, 1e-5);
    const D3DLVERTEX& corner = SpriteBatch0[0];
    const Single half = std::hypot(corner.x - centre.x, corner.y - centre.y, corner.z - centre.z);
    // Quad 0 has a half side of 0.5 x 0.2 x 0.5 = 0.05, so its corner is about 0.0707 from the
    // centre.
    EXPECT_NEAR(half, 0.5 * 0.2 * 0.5 * std::sqrt(2.0), 1e-5);
    EXPECT_EQ(SpriteBatch0[0].tu, 0.5f);
  }
}

TEST_F(ModuleEffects, TheTesseractFieldIsDrawnOnTheChargeDrawAndAlwaysWhileActive) {
  Hardpoint& slot = Station.Hardpoints[3];
  ApplyTech(3, 780, false, false);
  ApplyTech(3, 784, false, false);  // a device with a head model for the field's shape
  // Set after ApplyTech, which gives the slot the kind of the applied device and would overwrite
  // this one.
  slot.Kind = ModuleTesseract;
  slot.PowerPriority = 1;
  slot.PowerLevel = 1;
  Station.DeviceCharge = 0.3f;
  Station.Exists = kFalse;  // keeps the station's own field out of the count
  Station.Hardpoints[2].PowerPriority = -1;  // the engineering module draws nothing
  auto fieldDraws = [](std::initializer_list<Single> script) {
    ScriptedDraws random(script);
    Draw3DLog rec;
    DrawStation(0, 0, 1024, 768);
    return rec.DrawsOfTexture(kNullTexture).size();
  };
  // The field appears when the number drawn is below the charge of 0.3: 0.2 shows it and 0.4 does
  // not. While the tesseract is active even 0.9 shows it.
  EXPECT_EQ(fieldDraws({0.5f, 0.2f}), 1u);
  EXPECT_EQ(fieldDraws({0.5f, 0.4f}), 0u);
  Station.TesseractActive = kTrue;
  EXPECT_EQ(fieldDraws({0.5f, 0.9f}), 1u);
  Station.Exists = kTrue;
  EXPECT_EQ(fieldDraws({0.5f, 0.9f}), 2u);  // and the station's own
}

}  // namespace
