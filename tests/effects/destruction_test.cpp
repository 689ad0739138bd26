// The destruction sequence of a large ship and of the station, frame by frame at 50 ms.
#include "effects_test_support.h"

#include <map>

#include "tests/station/station_test_support.h"

namespace {

// What one step left behind: the records it spawned and the sounds it played.
struct StepLog {
  std::vector<EffectRec> spawned;
  std::vector<Integer> sounds;
};

// Runs the sequence at 50 ms frames until step 50, clearing the effects each frame, and returns
// what each step did, by step number. Fails if two steps run in one frame.
std::map<Integer, StepLog> RunSequence(Integer index, Integer kind, Integer& step) {
  std::map<Integer, StepLog> steps;
  FrameMs = 50;
  for (int frame = 0; frame < 1000 && step < 50; ++frame) {
    ActiveEffects.Clear();
    const Integer before = step;
    PlayedSounds sounds;
    UpdateDestructionSequence(index, kind);
    EXPECT_LE(step - before, 1) << "frame " << frame;
    if (step == before) {
      EXPECT_EQ(ActiveEffects.Upper(), 0) << "no step, nothing spawned";
      continue;
    }
    StepLog& log = steps[step];
    log.spawned.assign(ActiveEffects.items.begin() + 1, ActiveEffects.items.end());
    log.sounds = sounds.ids;
  }
  return steps;
}

int Count(const StepLog& log, Integer kind, Integer gfx = -1, Single minSize = 0) {
  int n = 0;
  for (const EffectRec& e : log.spawned)
    if (e.Kind == kind && (gfx < 0 || e.Gfx == gfx) && e.Size >= minSize) ++n;
  return n;
}

}  // namespace

TEST_F(EffectsTest, ADyingCruiserBurnsOneStepEvery200Ms) {
  const Integer row = AddShapeRow(D3DVECTOR{3, 3, 6}, D3DVECTOR{2, 2, 4});  // R = 4
  const Integer ship = AddShip(row, D3DVECTOR{10, 0, 10}, 0, 100, 4, 3);
  EnemyShips[ship].Info.Alive = kFalse;
  EnemyShips[ship].DeathStep = 1;
  SeedRandom(11);
  // Four frames of 50 ms make a step: the first step is step 2, after 250 ms.
  std::map<Integer, StepLog> steps = RunSequence(ship, 4, EnemyShips[ship].DeathStep);
  ASSERT_EQ(steps.size(), 49u);
  EXPECT_EQ(steps.begin()->first, 2);
  EXPECT_EQ(EnemyShips[ship].DeathStep, 50);
  int largeFireballs = 0, fireballs = 0;
  for (const auto& [n, log] : steps) {
    SCOPED_TRACE(n);
    const int large = Count(log, EffectAnimation, 4, 5 * 4);
    const int any4 = Count(log, EffectAnimation, 4);
    if (n < 10) {
      EXPECT_EQ(any4, 0) << "no fireball before step 10";
    }
    if (n < 25) {
      EXPECT_EQ(large, 0) << "no large fireball before step 25";
    }
    if (n != 45) largeFireballs += large, fireballs += any4;
    // Everything rides with the ship; Arcalian fire is hue 210.
    for (const EffectRec& e : log.spawned) {
      EXPECT_EQ(e.OwnerKind, 4);
      EXPECT_EQ(e.OwnerIndex, ship);
      if (e.Gfx == 4) {
        EXPECT_EQ(e.Hue, 210);
      }
    }
    // At detail 1: one debris particle a step, one more at the final blast.
    EXPECT_EQ(Count(log, EffectParticle), n == 45 ? 2 : 1);
    if (n == 45) {
      EXPECT_EQ(log.sounds, std::vector<Integer>{SoundExplode04}) << "the blast, and no random sound";
      EXPECT_EQ(Count(log, EffectAnimation, 4, 12 * 4), 1);
    } else {
      EXPECT_LE(log.sounds.size(), 1u);
      for (Integer id : log.sounds) EXPECT_TRUE(id == SoundExplode02 || id == SoundExplode03);
    }
  }
  EXPECT_GT(fireballs, 10);
  EXPECT_GT(largeFireballs, 3);
  // Nothing more once finished.
  ActiveEffects.Clear();
  UpdateDestructionSequence(ship, 4);
  EXPECT_EQ(ActiveEffects.Upper(), 0);
}

TEST_F(EffectsTest, DebrisOfTheSequenceFollowsTheDetailAndTheMenuIsSilent) {
  const Integer row = AddShapeRow(D3DVECTOR{3, 3, 6}, D3DVECTOR{2, 2, 4});
  const Integer ship = AddShip(row, D3DVECTOR{10, 0, 10}, 0, 100, 5, 1);
  EnemyShips[ship].Info.Alive = kFalse;
  EnemyShips[ship].DeathStep = 1;
  EffectsDetail = 3;
  Mission.Sector = 0;
  SeedRandom(5);
  std::map<Integer, StepLog> steps = RunSequence(ship, 4, EnemyShips[ship].DeathStep);
  for (const auto& [n, log] : steps) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(log.sounds.empty());
    // Debris particles (graphics 19 .. 22, value 0.5); sparks are graphic 7.
    int debris = 0;
    for (const EffectRec& e : log.spawned) debris += e.Kind == EffectParticle && e.Gfx >= 19 && e.Gfx <= 22 ? 1 : 0;
    const int large = Count(log, EffectAnimation, 4, 5 * 4) - (n == 45 ? 1 : 0);
    EXPECT_EQ(debris, 1 + 2 * large + (n == 45 ? 3 : 0));
  }
}

TEST_F(EffectsTest, TheStationLosesAModuleOnMostStepsFromTen) {
  // Twelve slots at the station's centre: the command tower and eleven turrets.
  MakeBareStation(12);
  for (Integer h = 2; h <= 12; ++h) ApplyTech(h, 720, false, false);
  ASSERT_EQ(Station.Turrets.Upper(), 11);
  Station.World = Station.InverseWorld = Station.Rotation = IdentityMatrix();
  Station.Exists = kFalse;
  Station.DeathStep = 1;
  SeedRandom(3);
  std::map<Integer, StepLog> steps = RunSequence(1, 1, Station.DeathStep);
  ASSERT_EQ(steps.size(), 49u);
  int removed = 0;
  for (Integer h = 2; h <= 12; ++h) removed += Station.Hardpoints[h].TechId == 700 ? 1 : 0;
  EXPECT_EQ(Station.Hardpoints[1].TechId, 710) << "the command tower stays";
  // About three steps in four from step 10 blow a module off, until none is left.
  EXPECT_EQ(removed, 11);
  EXPECT_TRUE(Station.Turrets.Empty()) << "dismantled through the technology rules";
  // A module blows up at its slot, the station's centre here; hull points lie 1.5 extents out.
  int blasts = 0;
  for (const auto& [n, log] : steps) {
    SCOPED_TRACE(n);
    int atSlot = 0;
    for (const EffectRec& e : log.spawned) {
      EXPECT_EQ(e.OwnerKind, 1);
      if (e.Gfx == 4) {
        EXPECT_EQ(e.Hue, 30);
      }
      if (e.Kind == EffectAnimation && e.Gfx == 1 && VecLength(e.Position) < 1e-4) ++atSlot;
    }
    EXPECT_LE(atSlot, 1);
    if (n < 10) {
      EXPECT_EQ(atSlot, 0);
      EXPECT_EQ(Count(log, EffectAnimation, 4), 0);
    }
    blasts += atSlot;
  }
  EXPECT_EQ(blasts, 11);
}
