// Area effects and beams: the pulse clock, area pulses on ships and missiles, the area effects' own
// age rule, beam ends, point defence and mining.
#include "effects_test_support.h"

#include <map>

namespace {

const D3DVECTOR kZero{};

// A player-side pulse of damage 1 with the given interval and radius at a point.
Integer Pulse(const D3DVECTOR& at, Single radius, Single updateTime, Integer gfx = 26, Integer side = 1) {
  Weapon w = PlainWeapon(WeaponEnergyBolt, 1, 0, 0);
  w.Radius = radius;
  w.UpdateTime = updateTime;
  return SpawnAreaEffect(gfx, 50, 1, 1, radius, at, w, kZero, 1, kZero, 1, -1, side, 0);
}

}  // namespace

TEST_F(EffectsTest, ThePulseClockPulsesNeverOnceOrEveryIntervalFromTheLastPulse) {
  // Shield 100 and strength 0: each pulse costs the shield exactly 1.
  struct Row {
    Single updateTime;
    Single frameMs;
    std::vector<int> pulseFrames;  // frames 1 .. 10 with a pulse
  };
  const Row rows[] = {
      {0, 100, {}},
      {-1, 100, {1}},
      {-3, 100, {}},
      {500, 200, {1, 4, 7, 10}},  // 200, 400, 600 >= 500: every third frame from the last pulse
      {500, 600, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},  // at most once a frame, no overshoot carried
  };
  for (const Row& row : rows) {
    ActiveEffects.Clear();
    EnemyShips.Clear();
    Scene.ProximityGrid = {};
    const Integer ship = AddShip(shipRow, D3DVECTOR{1, 0, 0}, 100, 100);
    Pulse(D3DVECTOR{0, 0, 0}, 1, row.updateTime);
    FrameMs = row.frameMs;
    std::vector<int> pulses;
    for (int frame = 1; frame <= 10; ++frame) {
      const Single before = EnemyShips[ship].Shield;
      UpdateEffects();
      if (EnemyShips[ship].Shield < before) pulses.push_back(frame);
    }
    EXPECT_EQ(pulses, row.pulseFrames) << "interval " << row.updateTime << ", frames of " << row.frameMs;
  }
}

TEST_F(EffectsTest, APlayerBlastWearsDownMissilesByTheirDistance) {
  Weapon missile = PlainWeapon(WeaponMissile, 1, 100, 0);
  missile.HP = 10;
  // The blast square of radius 8 at the origin covers cells -2 .. 2: the missile at 7.6 units
  // lies in cell 2. All stay clear of the station's hull.
  const Integer at4 = Fire(4, D3DVECTOR{4, 0, 0}, D3DVECTOR{0, 0, 1}, missile);
  const Integer at8 = Fire(4, D3DVECTOR{0, 0, 8}, D3DVECTOR{0, 0, 1}, missile);
  const Integer edge = Fire(4, D3DVECTOR{-7.6f, 0, 0}, D3DVECTOR{0, 0, 1}, missile);
  Weapon torpedo = missile;
  torpedo.Type = WeaponTorpedo;
  const Integer notMissile = Fire(4, D3DVECTOR{0, 0, -4}, D3DVECTOR{0, 0, 1}, torpedo);
  Weapon blast = PlainWeapon(WeaponBeam, 8, 8, 0);
  blast.Radius = 8;
  blast.UpdateTime = -1;
  const Integer area = SpawnAreaEffect(26, 50, 1, 1, 8, kZero, blast, kZero, 1, kZero, 2, 0, 1, 0);
  // The shots hardly move: the blast, walked after them, meets them at their spawn positions.
  FrameMs = 0.01;
  UpdateEffects();
  ASSERT_TRUE(IsTrue(ActiveEffects[area].Active));
  EXPECT_NEAR(ActiveEffects[at4].Weapon.HP, 10 - 0.5 * 8, 1e-3) << "half the damage at half the radius";
  EXPECT_NEAR(ActiveEffects[at8].Weapon.HP, 10, 1e-3) << "nothing at the radius";
  EXPECT_NEAR(ActiveEffects[edge].Weapon.HP, 10 - 0.05 * 8, 1e-3) << "cell -2 is looked at";
  EXPECT_FLOAT_EQ(ActiveEffects[notMissile].Weapon.HP, 10) << "only missiles";
  UpdateEffects();
  EXPECT_NEAR(ActiveEffects[at4].Weapon.HP, 10 - 0.5 * 8, 1e-3) << "it pulsed once";

  // Two more blasts finish the nearest one off with a flash.
  const Long before = ActiveEffects.Upper();
  SpawnAreaEffect(26, 50, 1, 1, 8, kZero, blast, kZero, 1, kZero, 2, 0, 1, 0);
  SpawnAreaEffect(26, 50, 1, 1, 8, kZero, blast, kZero, 1, kZero, 2, 0, 1, 0);
  UpdateEffects();
  EXPECT_FALSE(IsTrue(ActiveEffects[at4].Active));
  EXPECT_EQ(ActiveEffects.Upper(), before + 3) << "the two blasts and one flash";
}

TEST_F(EffectsTest, ABlastWithoutARadiusWearsNothingDown) {
  Weapon missile = PlainWeapon(WeaponMissile, 1, 100, 0);
  missile.HP = 10;
  const Integer m = Fire(4, D3DVECTOR{4, 0, 0.1f}, D3DVECTOR{0, 0, 1}, missile);
  Weapon blast = PlainWeapon(WeaponBeam, 8, 8, 0);
  blast.UpdateTime = -1;
  SpawnAreaEffect(26, 50, 1, 1, 0, D3DVECTOR{4, 0, 0}, blast, kZero, 1, kZero, 2, 0, 1, 0);
  FrameMs = 0.01;
  UpdateEffects();
  EXPECT_FLOAT_EQ(ActiveEffects[m].Weapon.HP, 10);
}

TEST_F(EffectsTest, AnEnemyBlastLeavesPlayerShotsAlone) {
  Weapon missile = PlainWeapon(WeaponMissile, 1, 100, 0);
  missile.HP = 10;
  const Integer own = Fire(1, D3DVECTOR{4, 0, 0}, D3DVECTOR{0, 0, 1}, missile);
  Weapon blast = PlainWeapon(WeaponBeam, 8, 8, 0);
  blast.Radius = 8;
  blast.UpdateTime = -1;
  SpawnAreaEffect(26, 50, 1, 1, 8, kZero, blast, kZero, 1, kZero, 2, 0, 4, 0);
  FrameMs = 0.01;
  UpdateEffects();
  EXPECT_FLOAT_EQ(ActiveEffects[own].Weapon.HP, 10);
}

TEST_F(EffectsTest, APulseReachesAHullOnlyThroughItsShieldBubble) {
  // A model whose hull reaches beyond its shield: a blast touching only the hull does nothing.
  const Integer row = AddShapeRow(D3DVECTOR{1, 1, 1}, D3DVECTOR{2, 2, 2});
  const Integer ship = AddShip(row, D3DVECTOR{3.5f, 0, 0}, 0, 100);
  Pulse(D3DVECTOR{0, 0, 0}, 1, -1);
  UpdateEffects();
  EXPECT_FLOAT_EQ(EnemyShips[ship].Hull, 100);
  // Touching the bubble of a ship whose shield is down: on to the hull.
  ActiveEffects.Clear();
  PlaceShip(ship, D3DVECTOR{2, 0, 0});
  Pulse(D3DVECTOR{0, 0, 0}, 1, -1);
  UpdateEffects();
  EXPECT_LT(EnemyShips[ship].Hull, 100);
}

TEST_F(EffectsTest, GraphicTwentyEightHandsOverToTwentyNineAndThirty) {
  // Graphics 28 .. 30 run at 0.001 per ms: one cycle per 1000 ms, four frames of 250 ms.
  Weapon w = PlainWeapon(WeaponBeam, 0, 0, 0);
  SpawnAreaEffect(28, 50, 1, 1, 1, kZero, w, kZero, 1, kZero, 1, 0, 1, 0);
  FrameMs = 250;
  std::map<Integer, int> framesShown;  // by the graphic each frame started with
  int frames = 0;
  while (IsTrue(ActiveEffects[1].Active) && frames < 100) {
    ++framesShown[ActiveEffects[1].Gfx];
    UpdateEffects();
    ++frames;
  }
  EXPECT_EQ(frames, 8 * 4);
  EXPECT_EQ(framesShown, (std::map<Integer, int>{{28, 4}, {29, 6 * 4}, {30, 4}}));
}

TEST_F(EffectsTest, BeamEndsFollowTheirObjectsAndAHarmlessBeamHurtsNothing) {
  const Integer ship = AddShip(shipRow, D3DVECTOR{10, 0, 0}, 100, 100);
  const Integer other = AddShip(shipRow, D3DVECTOR{-10, 0, 0}, 100, 100);
  EnemyShips[other].Weapons.Append(ShipWeapon{});
  ShipWeapon& mount = EnemyShips[other].Weapons[1];
  mount.Scale = 1;
  mount.MountMatrix = mount.InverseMount = mount.AimMatrix = mount.InverseAim = IdentityMatrix();
  Weapon harmless = MakeWeapon(-1, 0, 0, 12.5f, 0, 0, -1, 0, 0, 0, 0, 0, 0, 100);
  const Integer beam = SpawnBeam(53, 0, 1, 1, 1, D3DVECTOR{0, 1, 0}, 6, other, 1, D3DVECTOR{0, 0, 1}, 4, ship, 0,
                                 harmless, 1, -1);
  PlaceShip(ship, D3DVECTOR{12, 0, 2});
  PlaceShip(other, D3DVECTOR{-8, 0, 0});
  UpdateEffects();
  ExpectVector(ActiveEffects[beam].AimPoint, D3DVECTOR{12, 0, 3});
  ExpectVector(ActiveEffects[beam].Position, D3DVECTOR{2, 0.5f, 1.5f});
  EXPECT_FLOAT_EQ(EnemyShips[ship].Shield, 100);
  EXPECT_EQ(CountKind(EffectAnimation), 0);
}

TEST_F(EffectsTest, APointDefenceBeamLetsGoOfTheMissileItKills) {
  Weapon missile = PlainWeapon(WeaponMissile, 1, 100, 0.0001f);
  missile.HP = 3;
  const Integer m = Fire(4, D3DVECTOR{5, 0, 5}, D3DVECTOR{1, 0, 0}, missile);
  Weapon beamWeapon = PlainWeapon(WeaponBeam, 2, 10, 0);
  beamWeapon.UpdateTime = 50;
  const Integer b = SpawnBeam(52, 0, 1, 1, 1, kZero, 1, 1, 0, kZero, 10, m, 0, beamWeapon, 1, -1);
  FrameMs = 50;
  UpdateEffects();
  EXPECT_FLOAT_EQ(ActiveEffects[m].Weapon.HP, 1);
  UpdateEffects();
  EXPECT_FALSE(IsTrue(ActiveEffects[m].Active));
  const EffectRec& beam = ActiveEffects[b];
  EXPECT_EQ(beam.TargetKind, 0);
  EXPECT_EQ(beam.TargetIndex, 0);
  // Two steps of at least 0.01 each.
  EXPECT_NEAR(beam.TargetPoint.x, 5.02f, 1e-4);
  EXPECT_NEAR(beam.TargetPoint.z, 5, 1e-4);
  EXPECT_EQ(CountGfx(1), 1) << "the kill's flash";
  // The missile goes in the next walk; the beam keeps pointing there.
  UpdateEffects();
  EXPECT_EQ(CountKind(EffectProjectile), 0);
  ASSERT_EQ(ActiveEffects[b].Kind, EffectBeam);
  EXPECT_NEAR(ActiveEffects[b].AimPoint.x, 5.02f, 1e-4);
  EXPECT_TRUE(IsTrue(ActiveEffects[b].Active));
}

TEST_F(EffectsTest, AMiningBeamBreaksAChunkOffOnePulseInFive) {
  const Integer cometRow = AddShapeRow(D3DVECTOR{1, 1, 1}, D3DVECTOR{1, 1, 1});
  GeomDebris = cometRow;
  Comet comet;
  comet.Type = 0;
  comet.NucleusSize = 1;
  comet.Position = D3DVECTOR{0, 0, 10};
  Scene.Comets.Append(comet);
  Weapon mining = MakeWeapon(-1, 0, 0, 20, 0, 0, -1, 0, 0, 0, 0, 0, 0, 100);
  const Integer beam = SpawnBeam(54, 0, 1, 1, 1, kZero, 1, 1, 0, kZero, 8, 1, 0, mining, 1, -1);
  EXPECT_EQ(Scene.Comets[1].Holder, beam);

  for (const Integer sector : {1, 0}) {
    Mission.Sector = sector;
    PlayedSounds sounds;
    // Jitter (3 draws), then the chunk chance: 0.1 breaks a chunk off, 0.5 does not.
    const Long debrisBefore = Scene.Debris.Upper();
    {
      ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.1f};
      FrameMs = 100;
      UpdateEffects();
      EXPECT_GE(draws.drawn, 4);
    }
    EXPECT_EQ(Scene.Debris.Upper(), debrisBefore + 1);
    const DebrisPiece& chunk = Scene.Debris[Scene.Debris.Upper()];
    EXPECT_EQ(chunk.Type, 0);
    {
      ScriptedDraws draws{0.5f, 0.5f, 0.5f, 0.5f};
      UpdateEffects();
    }
    EXPECT_EQ(Scene.Debris.Upper(), debrisBefore + 1) << "no chunk";
    if (sector == 0) {
      EXPECT_TRUE(sounds.ids.empty());
    } else {
      EXPECT_EQ(sounds.ids, (std::vector<Integer>{SoundMine, SoundHull, SoundMine}));
    }
    // The beam meets the nucleus (radius 1.35) on its near side.
    EXPECT_NEAR(ActiveEffects[beam].AimPoint.z, 10 - 1.35f, 1e-3);
    // The flashes ride with the comet.
    const EffectRec& flash = ActiveEffects[ActiveEffects.Upper()];
    EXPECT_EQ(flash.OwnerKind, 8);
    EXPECT_EQ(flash.OwnerIndex, 1);
  }
}
