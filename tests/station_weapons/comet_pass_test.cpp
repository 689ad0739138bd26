// A comet passing the station, end to end headless on the compiled tree and models: made by
// AddComet on an orbit that crosses a mining module's cone, it moves along that orbit, the miner's
// beam takes it while it is in reach and lets it go once it has passed; the chunks the beam breaks
// off drift, are caught by the tractor beam and become money and salvage.
#include "core/log.h"
#include "core/mission.h"
#include "core/paths.h"
#include "screens/screens.h"
#include "weapons_test_support.h"

namespace {

constexpr Integer kMinerSlot = 8;  // outer ring, facing yaw 150

class CometPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    BuildGamePaths(KALVYN_GAME_DIR);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    ASSERT_TRUE(LoadModels()) << InitStep;
    Mission.Sector = 1;
    Mission.Difficulty = 2;
    Mission.ScoreMultiplier = 1;
    Screen = 6;
    FrameMs = 20;
    EffectsDetail = 2;
    InitTerrain(1);
    CreateStation(D3DVECTOR{}, 1, 2, 0);
    ApplyTech(3, 750, false, false);  // a reactor beside the tower
    Station.Power.StoredEnergy = Station.Power.EnergyMax;
    ApplyTech(kMinerSlot, 770, false, false);
    ApplyTech(kMinerSlot, 775, false, false);  // the mining laser
  }
  void TearDown() override { ResetAllState(); }

  static void Step() {
    UpdateTerrain();
    UpdateStation();
    UpdateEffects();
  }
};

double Distance(const D3DVECTOR& a, const D3DVECTOR& b) { return Length(VecSubtract(a, b)); }

}  // namespace

TEST_F(CometPassTest, ACometPassingTheStationIsMinedAndItsChunksBecomeSalvage) {
  const EngineeringModule& miner = Station.Engineering.EngineeringModules[1];
  ASSERT_EQ(miner.Hp, kMinerSlot);
  ASSERT_TRUE(IsTrue(miner.Mining));
  const Hardpoint& slot = Station.Hardpoints[kMinerSlot];
  const D3DVECTOR slotAt = ObjectPosition(D3DVECTOR{}, ObjectModule, kMinerSlot, 0);

  // A long, thin orbit centred 14 units out along the slot's arc axis, crossing it side to side:
  // its long axis lies level and across the axis, so that only the middle of each pass is in reach.
  const D3DVECTOR pass = SlotPoint(kMinerSlot, 0, 14);
  const D3DVECTOR axis = VecSubtract(pass, slotAt);
  Single yaw, pitch;
  DirectionToAngles(yaw, pitch, axis);
  SeedRandom(31);
  AddComet(pass, D3DVECTOR{0, 0, 5000}, 1, 0.5f, 150, 0.5f, 1, yaw + 90, 0);
  ASSERT_EQ(Scene.Comets.Upper(), 1);
  Comet& comet = Scene.Comets[1];
  comet.Phase = 0.3f;  // about 90 units before the pass point, closing in
  comet.Direction = 1;
  UpdateTerrain();
  const D3DVECTOR start = comet.Position;
  ASSERT_GT(Distance(start, slotAt), 60) << "it starts out of reach";

  const D3DVECTOR approach = VecSubtract(start, pass);  // the side it comes from
  const Double resources = Mission.Resources;
  double nearest = 1e9;
  D3DVECTOR releasedAt{};
  Long heldFrames = 0, firstHeld = 0, released = 0;
  Long chunks = 0, collected = 0;
  Long frame = 0;
  bool offOrbit = false;
  for (; frame < 12000; ++frame) {
    const Long debrisBefore = Scene.Debris.Upper();
    const Double salvageBefore = Mission.TotalSalvage;
    Step();
    // Every point of the orbit lies on the level line through the pass point, at most the minor
    // semi-axis off it.
    const D3DVECTOR along = VecSubtract(comet.Position, pass);
    const double across = std::fabs(VecDot(along, VecScale(axis, static_cast<Single>(1 / Length(axis)))));
    if (std::fabs(along.y) > 0.51 || across > 0.51) offOrbit = true;
    nearest = std::min(nearest, Distance(comet.Position, pass));
    if (comet.Holder != 0) {
      ++heldFrames;
      if (firstHeld == 0) firstHeld = frame;
      ASSERT_EQ(comet.Holder, slot.EffectLink) << "frame " << frame;
      ASSERT_EQ(miner.Comet, 1);
      const EffectRec& beam = ActiveEffects[slot.EffectLink];
      ASSERT_EQ(beam.Kind, EffectBeam);
      ASSERT_EQ(beam.TargetKind, ObjectComet);
      ASSERT_LE(Distance(comet.Position, slotAt), 40.01) << "held only within reach";
    } else if (firstHeld != 0 && released == 0) {
      released = frame;
      releasedAt = comet.Position;
      EXPECT_EQ(miner.Comet, 0);
    }
    if (Scene.Debris.Upper() > debrisBefore) {
      chunks += Scene.Debris.Upper() - debrisBefore;
      EXPECT_EQ(Scene.Debris[Scene.Debris.Upper()].Type, comet.Type) << "a chunk of the comet's kind";
    }
    if (Mission.TotalSalvage > salvageBefore) ++collected;
    if (released != 0 && Scene.Debris.Empty()) break;
  }
  EXPECT_FALSE(offOrbit) << "the comet left its orbit";
  EXPECT_LT(nearest, 0.6) << "it passed the pass point";
  EXPECT_GT(firstHeld, 0) << "the miner took the comet";
  EXPECT_GT(heldFrames * FrameMs, 4000) << "held while it passed";
  ASSERT_GT(released, firstHeld) << "let go once it had passed";
  EXPECT_LT(VecDot(VecSubtract(releasedAt, pass), approach), 0) << "let go on the far side of its pass";
  EXPECT_GT(Distance(releasedAt, slotAt), 20) << "let go as it left the cone";
  EXPECT_GT(chunks, 2) << "the beam broke chunks off";
  EXPECT_TRUE(Scene.Debris.Empty()) << "every chunk was caught and collected (after " << frame * FrameMs / 1000 << " s)";
  EXPECT_GE(collected, 1);
  EXPECT_GT(Mission.TotalSalvage, 0);
  EXPECT_DOUBLE_EQ(Mission.Resources - resources, Mission.TotalSalvage) << "salvage is paid as money";
  EXPECT_NEAR(Mission.Points, Mission.TotalSalvage * 0.01, 1e-3);
}
