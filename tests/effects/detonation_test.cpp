// Detonation rows, hit flashes and wreckage.
#include "effects_test_support.h"

namespace {

// The point lies off the origin on each axis, so an effect left at zero fails the position checks.
const D3DVECTOR kAt{3, 1, -2};

}  // namespace

TEST_F(EffectsTest, TheBlastRadiusPicksTheDetonation) {
  struct Row {
    Single radius;
    Integer emp;
    Integer sound;  // 0 none
    Integer areaGfx;  // 0 none
    Integer areaHue;
    Single areaSaturation;
    Integer flashGfx, flashHue;
    Single flashSaturation, flashSize;
    Long records;  // at EffectsDetail 2: the sparks of the middle row
  };
  // The radii sit on both sides of the steps: 2.99 and 3, then 5 and 5.01. Up to 5 the flash is
  // 0.35 x the radius (5 gives 1.75); above it the factor is 3 (5.01 gives 15.03) and the flash
  // takes the hue passed to Detonate, 120. In the last row the EMP outranks the radius: 2 alone
  // would fall in the band of SoundExplode01.
  const Row rows[] = {
      {0, 0, 0, 0, 0, 0, 1, 50, 1, 0.15f, 1},
      {0, 5, 0, 0, 0, 0, 1, 50, 1, 0.15f, 1},  // an EMP without radius is no pulse
      {2.99f, 0, SoundExplode01, 26, 50, 1, 1, 50, 1, 2.99f * 0.35f, 2},
      {3, 0, SoundExplode02, 26, 50, 1, 1, 50, 1, 3 * 0.35f, 12},
      {5, 0, SoundExplode02, 26, 50, 1, 1, 50, 1, 5 * 0.35f, 12},
      {5.01f, 0, SoundExplode03, 26, 50, 0.5f, 4, 120, 0.5f, 5.01f * 3, 2},
      {2, 5, SoundExplode02, 25, -1, 1, 1, 50, 1, 2 * 0.35f, 2},
  };
  EffectsDetail = 2;
  for (const Row& row : rows) {
    ActiveEffects.Clear();
    PlayedSounds sounds;
    // Built afresh for each row, because Detonate overwrites Type and DropOff in the weapon it is
    // given. DropOff starts at 1 so that the change to 5 shows.
    Weapon w = PlainWeapon(WeaponMissile, 9, 7, 0.1f);
    w.Radius = row.radius;
    w.EMP = row.emp;
    w.DropOff = 1;
    Detonate(kAt, 120, w, 4);
    EXPECT_EQ(w.Type, 0) << "the caller's weapon is changed";
    EXPECT_EQ(w.DropOff, 5);
    ASSERT_EQ(ActiveEffects.Upper(), row.records) << "radius " << row.radius;
    if (row.sound == 0) { EXPECT_TRUE(sounds.ids.empty()); }
    else EXPECT_EQ(sounds.ids, std::vector<Integer>{row.sound});
    // The blast area, when there is one, is recorded before the flash, which then moves from index
    // 1 to 2.
    Long flash = 1;
    if (row.areaGfx != 0) {
      const EffectRec& area = ActiveEffects[1];
      EXPECT_EQ(area.Kind, EffectArea);
      EXPECT_EQ(area.Gfx, row.areaGfx);
      EXPECT_EQ(area.Hue, row.areaHue);
      EXPECT_FLOAT_EQ(area.Saturation, row.areaSaturation);
      EXPECT_FLOAT_EQ(area.Size, row.radius);
      EXPECT_EQ(area.OwnerKind, 4);
      EXPECT_EQ(area.OwnerIndex, 0);
      EXPECT_EQ(area.Weapon.Type, 0);
      EXPECT_EQ(area.Weapon.DropOff, 5);
      EXPECT_FLOAT_EQ(area.AgeRate, GetEffectAnimRate(row.areaGfx) * 2);
      ExpectVector(area.Position, kAt);
      flash = 2;
    }
    const EffectRec& e = ActiveEffects[flash];
    EXPECT_EQ(e.Kind, EffectAnimation);
    EXPECT_EQ(e.Gfx, row.flashGfx);
    EXPECT_EQ(e.Hue, row.flashHue);
    EXPECT_FLOAT_EQ(e.Saturation, row.flashSaturation);
    EXPECT_FLOAT_EQ(e.Size, row.flashSize);
    ExpectVector(e.Position, kAt);
  }
  // In the menu backdrop nothing is heard.
  Mission.Sector = 0;
  PlayedSounds silent;
  Weapon w = PlainWeapon(WeaponMissile, 9, 7, 0.1f);
  // With a sector set, a radius above 5 would play SoundExplode03, so the silence comes from
  // sector 0 alone.
  w.Radius = 6;
  Detonate(kAt, 0, w, 1);
  EXPECT_TRUE(silent.ids.empty());
}

TEST_F(EffectsTest, AHitFlashGrowsWithTheDetail) {
  struct Row {
    Integer detail;
    Long records;
  };
  // Sparks and debris and a second flash asked for every time.
  for (const Row row : {Row{0, 0}, Row{1, 1}, Row{2, 16}, Row{3, 32}, Row{4, 0}}) {
    ActiveEffects.Clear();
    EffectsDetail = row.detail;
    SpawnHitFlash(kAt, true, true, true, 0.5f, 0, 0);
    ASSERT_EQ(ActiveEffects.Upper(), row.records) << "detail " << row.detail;
    if (row.records == 0) continue;
    EXPECT_EQ(ActiveEffects[1].Gfx, 1);
    EXPECT_FLOAT_EQ(ActiveEffects[1].Size, 0.5f);
    if (row.detail == 3) {
      // The second flash is the last of the 32 records, after the first flash and thirty others,
      // and is ten times the size asked for.
      const EffectRec& second = ActiveEffects[32];
      EXPECT_EQ(second.Kind, EffectAnimation);
      EXPECT_FLOAT_EQ(second.Size, 5);
      EXPECT_EQ(second.OwnerKind, 0);
    }
  }
  // Without the switches only the flash, at any detail.
  EffectsDetail = 3;
  ActiveEffects.Clear();
  SpawnHitFlash(kAt, false, false, false, 0.25f, 0, 0);
  EXPECT_EQ(ActiveEffects.Upper(), 1);
}

TEST_F(EffectsTest, WreckageSharesTheShipsValue) {
  struct Row {
    Single value;
    Long pieces;
    Single share;
  };
  // Above 500 the count is value / 250 rounded, with halves going to the even number, and at most
  // 20: 625 gives 2.5 and so 2, 626 gives 2.504 and so 3, 9000 gives 36 and so 20. The rows of 500
  // and 0 expect three pieces, a negative value none.
  const Row rows[] = {{500, 3, 500.0f / 3}, {600, 2, 300}, {625, 2, 312.5f}, {626, 3, 626.0f / 3},
                      {5000, 20, 250},     {9000, 20, 450}, {0, 3, 0},          {-1, 0, 0}};
  for (const Row& row : rows) {
    Scene.Debris.Clear();
    SpawnWreckage(kAt, row.value, 0.8f);
    // Stops the test on a wrong count, so the loop below cannot index past the list.
    ASSERT_EQ(Scene.Debris.Upper(), row.pieces) << "value " << row.value;
    for (Long i = 1; i <= row.pieces; ++i) {
      const DebrisPiece& piece = Scene.Debris[i];
      EXPECT_FLOAT_EQ(piece.Value, row.share);
      EXPECT_TRUE(piece.Type == 2 || piece.Type == 3);
      // On the lower half of a sphere of 0.1 .. 0.5 x the size, drifting outward.
      const D3DVECTOR offset = VecSubtract(piece.Position, kAt);
      EXPECT_LE(offset.y, 1e-5);
      // With size 0.8 the distances run from 0.1 x 0.8 = 0.08 to 0.5 x 0.8 = 0.4.
      EXPECT_GE(VecLength(offset), 0.08f - 1e-3);
      EXPECT_LE(VecLength(offset), 0.4f + 1e-3);
      // The result is 1 when Direction is a unit vector pointing straight away from the centre.
      EXPECT_NEAR(VecDot(piece.Direction, offset) / VecLength(offset), 1, 1e-4);
    }
  }
}
