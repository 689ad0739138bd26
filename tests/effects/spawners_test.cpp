// The spawners and MakeWeapon: records, extras by detail, links, the graphic filter, the list
// bound, and the age rule.
#include "effects_test_support.h"

namespace {

const D3DVECTOR kZero{};

// Fixes every value these tests don't vary and passes the spawner's result straight back: the
// record's index in ActiveEffects, counted from 1, or 0 when the spawn is refused.
Integer Explosion(Integer gfx, const D3DVECTOR& at, Integer ownerKind, Integer ownerIndex, Integer ownerSub,
                  bool sparks, bool debris, Integer loops = 0) {
  return SpawnExplosion(gfx, 50, 1, 1, 1, at, kZero, 1, kZero, 1, loops, ownerKind, ownerIndex, ownerSub, sparks,
                        debris);
}

// Both ends sit at the zero vector, so what distinguishes one call from another is the graphic and
// the owner and target it names. Returns the new record's index, or 0 when refused.
Integer Beam(Integer gfx, Integer ownerKind, Integer ownerIndex, Integer targetKind, Integer targetIndex,
             Integer ownerSub = 0) {
  return SpawnBeam(gfx, 210, 1, 1, 1, kZero, ownerKind, ownerIndex, ownerSub, kZero, targetKind, targetIndex, 0,
                   PlainWeapon(0, 1), 1, 0);
}

}  // namespace

TEST_F(EffectsTest, ExplosionExtrasAndLaunchFlashFollowTheDetail) {
  struct Row {
    Integer detail;
    Long records;
    Integer launchGfx;  // 0: none
  };
  // Detail 2 gives 1 explosion + 10 sparks + 5 debris = 16 records, detail 3 gives 1 + 20 + 10 =
  // 31, and detail 1 leaves the explosion alone although both extras are asked for.
  for (const Row row : {Row{1, 1, 0}, Row{2, 16, 39}, Row{3, 31, 40}}) {
    ActiveEffects.Clear();
    EffectsDetail = row.detail;
    EXPECT_EQ(Explosion(1, D3DVECTOR{1, 2, 3}, 0, 0, 0, true, true), 1);
    ASSERT_EQ(ActiveEffects.Upper(), row.records) << "detail " << row.detail;
    // The explosion first, then the sparks (graphic 7), then the debris (19 .. 22).
    EXPECT_EQ(ActiveEffects[1].Kind, EffectAnimation);
    for (Long i = 2; i <= row.records; ++i) {
      const EffectRec& e = ActiveEffects[i];
      EXPECT_EQ(e.Kind, EffectParticle);
      // The last spark index is 1 + 10 * (detail - 1): 11 at detail 2 and 21 at detail 3. Whatever
      // follows must be debris.
      if (i <= 1 + 10 * (row.detail - 1)) { EXPECT_EQ(e.Gfx, 7) << i; }
      else EXPECT_TRUE(e.Gfx >= 19 && e.Gfx <= 22) << i;
    }

    // Emptied again so that the shot takes index 1 and its flash, if there is one, index 2.
    ActiveEffects.Clear();
    const Integer shot = SpawnProjectile(31, 120, 0.5f, 1, 2, D3DVECTOR{0, 0, 1}, 1, 1, kZero, 0, 0,
                                         D3DVECTOR{0, 0, 1}, PlainWeapon(3, 1), kZero, 1, 1, true);
    EXPECT_EQ(shot, 1);
    if (row.launchGfx == 0) {
      EXPECT_EQ(ActiveEffects.Upper(), 1);
    } else {
      ASSERT_EQ(ActiveEffects.Upper(), 2);
      const EffectRec& flash = ActiveEffects[2];
      EXPECT_EQ(flash.Gfx, row.launchGfx);
      EXPECT_EQ(flash.Hue, 120);
      // The flash is 1.65 times the shot's own size of 2, so 3.3.
      EXPECT_FLOAT_EQ(flash.Size, 2 * 1.65f);
      EXPECT_EQ(flash.OwnerKind, 1);
      ExpectVector(flash.AngleAxis, D3DVECTOR{0, 0, 1});
    }
  }
}

TEST_F(EffectsTest, BeamGraphicsGoOnlyToBeams) {
  const Weapon w = PlainWeapon(0, 1);
  // Each of the four other spawners must return 0 for the whole range 52 to 55.
  for (Integer gfx = 52; gfx <= 55; ++gfx) {
    EXPECT_EQ(Explosion(gfx, kZero, 0, 0, 0, true, true), 0);
    EXPECT_EQ(SpawnParticle(gfx, 0, 1, 1, 1, kZero, kZero, 1, kZero, 1, D3DVECTOR{1, 0, 0}, 0, kZero, 1, 0, 0, 0, 0),
              0);
    EXPECT_EQ(SpawnProjectile(gfx, 0, 1, 1, 1, kZero, 1, 1, kZero, 0, 0, D3DVECTOR{1, 0, 0}, w, kZero, 1, 1, true), 0);
    EXPECT_EQ(SpawnAreaEffect(gfx, 0, 1, 1, 1, kZero, w, kZero, 1, kZero, 1, 0, 1, 0), 0);
  }
  // 51 and 56 lie just outside the range on either side, so an off-by-one in the beam filter shows
  // here.
  for (Integer gfx : {0, 1, 51, 56})
    EXPECT_EQ(Beam(gfx, 1, 1, 0, 0), 0) << gfx;
  EXPECT_EQ(ActiveEffects.Upper(), 0);
  // A refused shot must leave nothing in the proximity grid either, not just no record in the
  // list.
  EXPECT_TRUE(Scene.ProximityGrid[10][10].PlayerShots.Empty());
  // An accepted beam gets index 1, which also shows that the refusals above used up no slot.
  EXPECT_EQ(Beam(55, 1, 1, 0, 0), 1);
}

TEST_F(EffectsTest, ADroneLeavesInASpreadAndStartsItsLaunchPhase) {
  const D3DVECTOR dir{0, 0, -1};
  Weapon w = PlainWeapon(WeaponDrone, 1);
  w.UpdateTimer = 0;
  // The draws map to turns of -22.5, 0 and about 22.4955 degrees: both ends of the spread and its
  // middle.
  for (const Single draw : {0.0f, 0.5f, 0.9999f}) {
    // Both draws have the same value, so one turn serves for both axes below; which draw belongs
    // to which axis is not tested.
    ScriptedDraws draws{draw, draw};
    const Integer i = SpawnProjectile(48, 0, 1, 1, 1, kZero, 1, 1, kZero, 0, 0, dir, w, kZero, 1, 1, false);
    EXPECT_EQ(draws.drawn, 2);
    const EffectRec& e = ActiveEffects[i];
    EXPECT_FLOAT_EQ(e.Weapon.UpdateTimer, -2500);
    const Single turn = -22.5f + draw * 45;
    // The turn about Y comes first, then the one about X. Rotations don't commute, so swapping
    // them gives another direction.
    const D3DVECTOR expected = VecRotateX(VecRotateY(dir, turn), turn);
    ExpectVector(e.Direction, expected, 1e-5);
    // The axis must follow the spread direction and not the one passed in. At draw 0.5 the two
    // coincide, so the outer draws are what prove it.
    ExpectVector(e.AngleAxis, e.Direction);
    EXPECT_NEAR(VecLength(e.Direction), 1, 1e-6);
    // Within 22.5 degrees in each turn, so never further off than the two together.
    EXPECT_LE(AngleBetween(e.Direction, dir), 2 * 22.5 + 1e-3);
  }
  // Every other type keeps its direction and its weapon's timer.
  w.Type = WeaponMissile;
  w.UpdateTimer = 7;
  ScriptedDraws none;
  const Integer missile = SpawnProjectile(48, 0, 1, 1, 1, kZero, 1, 1, kZero, 0, 0, dir, w, kZero, 1, 1, false);
  EXPECT_EQ(none.drawn, 0);
  ExpectVector(ActiveEffects[missile].Direction, dir);
  EXPECT_FLOAT_EQ(ActiveEffects[missile].Weapon.UpdateTimer, 7);
}

TEST_F(EffectsTest, OwnersAndHoldersGetTheirLinks) {
  Station.Hardpoints.Append(Hardpoint{});
  Station.Hardpoints[1].World = IdentityMatrix();
  Station.Hardpoints[1].InverseWorld = IdentityMatrix();
  Station.Hardpoints[1].TurretWorld = IdentityMatrix();
  Station.Hardpoints[1].TurretInverse = IdentityMatrix();
  const Integer ship = AddShip(shipRow, D3DVECTOR{10, 0, 0}, 1, 1);
  // Two weapons, so that a link on the second can be told from one on the first.
  EnemyShips[ship].Weapons.Append(ShipWeapon{});
  EnemyShips[ship].Weapons.Append(ShipWeapon{});
  for (int c = 0; c < 4; ++c) Scene.Comets.Append(Comet{});
  Scene.Debris.Append(DebrisPiece{});

  const Integer byModule = Explosion(1, kZero, 2, 1, 0, false, false);
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, byModule) << "a hardpoint's own frame links";
  // Cleared by hand, or the link from the first explosion would hide whether the next one sets its
  // own.
  Station.Hardpoints[1].EffectLink = 0;
  Explosion(1, kZero, 3, 1, 0, false, false);
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, 0) << "an explosion on a turret does not";
  const Integer beam = Beam(52, 3, 1, 4, ship);
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, beam) << "a turret's beam does";
  // For owner kind 6 the index picks the ship and the sub-index picks the weapon, here the second.
  const Integer shipFlash = Explosion(1, kZero, 6, ship, 2, false, false);
  EXPECT_EQ(EnemyShips[ship].Weapons[2].EffectLink, shipFlash);
  EXPECT_EQ(EnemyShips[ship].Weapons[1].EffectLink, 0);

  // Target kind 8 is a comet and kind 9 a piece of debris; the target stores the index of the beam
  // that holds it. Aiming at the last of four comets lets the loop below catch a holder written to
  // the wrong one.
  const Integer mining = Beam(54, 3, 1, 8, 4);
  EXPECT_EQ(Scene.Comets[4].Holder, mining);
  const Integer tractor = Beam(55, 1, 1, 9, 1);
  EXPECT_EQ(Scene.Debris[1].Holder, tractor);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(Scene.Comets[c].Holder, 0);
}

TEST_F(EffectsTest, MakeWeaponSetsEveryFieldFromItsArgument) {
  // Neighbouring arguments differ, so two fields filled in swapped order would fail.
  const Weapon w = MakeWeapon(1, 7, 2.5f, 12.5f, 0.02f, 0.3f, -1, 3, 4, 0.25f, 5, 6, 7, -1);
  EXPECT_EQ(w.Type, 1);
  EXPECT_FLOAT_EQ(w.Damage, 7.0f);
  EXPECT_FLOAT_EQ(w.Radius, 2.5f);
  EXPECT_FLOAT_EQ(w.Range, 12.5f);
  EXPECT_FLOAT_EQ(w.Speed, 0.02f);
  EXPECT_FLOAT_EQ(w.Arc, 0.3f);
  EXPECT_FLOAT_EQ(w.HP, -1);
  EXPECT_TRUE(w.Seek) << "non-zero homes";
  EXPECT_EQ(w.DropOff, 4);
  EXPECT_FLOAT_EQ(w.Penetration, 0.25f);
  EXPECT_EQ(w.EMP, 5);
  EXPECT_EQ(w.ION, 6);
  EXPECT_EQ(w.ArmrDmg, 7);
  // The timer has no argument and starts at 0; the final -1 goes to UpdateTime.
  EXPECT_FLOAT_EQ(w.UpdateTimer, 0);
  EXPECT_FLOAT_EQ(w.UpdateTime, -1);
  EXPECT_FALSE(MakeWeapon(1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0).Seek);
}

TEST_F(EffectsTest, AnEffectPlaysLoopsPlusOneCycles) {
  // Graphic 9 runs at 0.01 per ms: one cycle is 100 ms, four frames of 25 ms.
  FrameMs = 25;
  struct Row {
    Integer loops;
    int frames;  // frames until it ends; -1 never
  };
  // Loops 2 means three cycles of four frames, so 12; loops 0 is a single cycle of 4; -1 repeats
  // without end.
  for (const Row row : {Row{-1, -1}, Row{0, 4}, Row{2, 12}}) {
    ActiveEffects.Clear();
    Explosion(9, kZero, 0, 0, 0, false, false, row.loops);
    int frames = 0;
    // The cap of 1000 frames ends the endless case. Empty() is tested before record 1 is read,
    // since the update may have shortened the list.
    while (frames < 1000 && !ActiveEffects.Empty() && IsTrue(ActiveEffects[1].Active)) {
      UpdateEffects();
      ++frames;
    }
    if (row.frames < 0) { EXPECT_EQ(frames, 1000) << "never ends"; }
    else EXPECT_EQ(frames, row.frames) << "loops " << row.loops;
  }
}

TEST_F(EffectsTest, TheListStaysWithinSixteenBits) {
  // One slot is left below the cosmetic limit. The filler records are marked active so that they
  // count as in use and no spawn can take their place.
  ActiveEffects.Resize(kCosmeticEffectLimit - 1);
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) ActiveEffects[i].Active = kTrue;
  EffectsDetail = 3;
  EXPECT_EQ(Explosion(1, kZero, 0, 0, 0, true, true), kCosmeticEffectLimit) << "the explosion fits, its sparks do not";
  EXPECT_EQ(ActiveEffects.Upper(), kCosmeticEffectLimit);
  EXPECT_EQ(Explosion(1, kZero, 0, 0, 0, false, false), 0);
  EXPECT_EQ(SpawnParticle(7, 0, 1, 1, 1, kZero, kZero, 1, kZero, 1, D3DVECTOR{1, 0, 0}, 0, kZero, 1, 0, 0, 0, 0), 0);

  // Shots, pulses and beams still find room, up to the last 16-bit index, without their flashes.
  const Weapon w = PlainWeapon(WeaponEnergyBolt, 1);
  const Integer shot = SpawnProjectile(31, 0, 1, 1, 1, kZero, 1, 1, kZero, 0, 0, D3DVECTOR{1, 0, 0}, w, kZero, 1, 1,
                                       true);
  EXPECT_EQ(shot, kCosmeticEffectLimit + 1);
  EXPECT_EQ(ActiveEffects.Upper(), kCosmeticEffectLimit + 1) << "no launch flash";
  // Resizing adds fresh records, so all are marked active again before the last free index is
  // tried.
  ActiveEffects.Resize(kMaxEffects - 1);
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) ActiveEffects[i].Active = kTrue;
  Station.Hardpoints.Append(Hardpoint{});
  for (int c = 0; c < 2; ++c) Scene.Comets.Append(Comet{});
  EXPECT_EQ(SpawnBeam(54, 0, 1, 1, 1, kZero, 3, 1, 0, kZero, 8, 2, 0, w, 1, 0), kMaxEffects);
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, kMaxEffects);
  EXPECT_EQ(Scene.Comets[2].Holder, kMaxEffects);
  // Aimed at comet 1 rather than comet 2, so that a holder set by the refused beam would show.
  EXPECT_EQ(SpawnBeam(54, 0, 1, 1, 1, kZero, 3, 1, 0, kZero, 8, 1, 0, w, 1, 0), 0);
  EXPECT_EQ(SpawnAreaEffect(26, 0, 1, 1, 1, kZero, w, kZero, 1, kZero, 1, 0, 1, 0), 0);
  EXPECT_EQ(SpawnProjectile(31, 0, 1, 1, 1, kZero, 1, 1, kZero, 0, 0, D3DVECTOR{1, 0, 0}, w, kZero, 1, 1, true), 0);
  EXPECT_EQ(ActiveEffects.Upper(), kMaxEffects);
  EXPECT_EQ(Station.Hardpoints[1].EffectLink, kMaxEffects) << "a refused beam sets no link";
  EXPECT_EQ(Scene.Comets[1].Holder, 0);

  // The walk over a full list ends.
  FrameMs = 0.01;
  // A 16-bit counter stepped past the last index would wrap and loop forever, so returning at all
  // is part of the check.
  UpdateEffects();
  EXPECT_EQ(ActiveEffects.Upper(), kMaxEffects);
}
