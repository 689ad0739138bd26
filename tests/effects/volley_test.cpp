// End to end, headless: the station's volley of homing bolts and one blast missile destroys a
// mixed wave of every class through the fleet's and the effects' own updates. Kills, points and
// rank add up, the wrecks' debris carries their values, the large ships burn through their
// sequences, every ship is removed, and the reference checker holds after every frame.
#include "effects_test_support.h"
#include "tests/support/battle_checker.h"

namespace {

const D3DVECTOR kZero{};
const D3DVECTOR kMuzzle{0, 1, 0};  // in the station's frame

struct VolleyShip {
  Integer shipClass;
  D3DVECTOR at;
  Single value;
};

// A design of a class on a model sized by the class.
Integer AddClassDesign(Integer shipClass) {
  const Single r = 0.3f + 0.25f * shipClass;
  EnemyDesign d;
  d.Class = shipClass;
  d.Race = static_cast<Integer>(1 + shipClass % 3);
  d.AIMode = 4;
  d.Wave = 1;
  d.Name = "Volley";
  d.Model = AddShapeRow(D3DVECTOR{r * 1.4f, r, r * 1.6f}, D3DVECTOR{r, r * 0.6f, r * 1.2f}, r / 2);
  d.Hull = static_cast<Integer>(30 * shipClass);
  d.Armour = 2;
  d.Shield = 20;
  d.ShldStr = 0;
  d.Speed = 0.002f;
  d.RotSpeed = 0.05f;
  return static_cast<Integer>(EnemyDesigns.Append(d));
}

Weapon Bolt() {
  Weapon w = PlainWeapon(WeaponEnergyBolt, 20, 90, 0.05f);
  w.Seek = true;
  w.Arc = 0.5f;
  return w;
}

void FireAt(Integer ship, const Weapon& w, Integer gfx) {
  const D3DVECTOR from = ObjectPosition(kMuzzle, 1, 1, 0);
  Single length;
  const D3DVECTOR dir = VecNormalize(VecSubtract(EnemyShips[ship].Position, from), length);
  SpawnProjectile(gfx, 200, 1, 1, 0.3f, kMuzzle, 1, 1, kZero, 4, ship, dir, w, kZero, 1, 1, true);
}

}  // namespace

TEST_F(EffectsTest, AScriptedVolleyDestroysAMixedWave) {
  SeedRandom(2024);
  EffectsDetail = 2;
  Mission.Difficulty = 2;
  Mission.PointScale = 1;
  for (Integer c = 1; c <= 6; ++c) Mission.KillPoints[c] = 150.0f * c;
  const VolleyShip wave[] = {
      {1, {-3, 0, -22}, 100}, {1, {-1.5f, 0, -22}, 100}, {2, {0, 0, -23}, 600},  {3, {3, 0, -24}, 1200},
      {4, {-8, 0, -28}, 2600}, {5, {8, 0, -28}, 5500},     {6, {0, 0, -34}, 8000},
  };
  double totalValue = 0;
  std::array<Single, 7> expectedKills{};
  Single expectedPoints = 0;
  for (const VolleyShip& w : wave) {
    SpawnEnemy(w.at, kZero, AddClassDesign(w.shipClass), 1, w.value, ArrivalFormation);
    totalValue += w.value;
    expectedKills[w.shipClass] += 1;
    expectedPoints += Mission.KillPoints[w.shipClass];
  }
  ASSERT_EQ(EnemyShips.Upper(), 7);
  ASSERT_TRUE(BattleReferencesHold());

  // The blast missile at the two fighters, then a homing bolt at every live ship every 200 ms.
  Weapon blast = PlainWeapon(WeaponMissile, 40, 90, 0.04f);
  blast.Seek = true;
  blast.Arc = 0.5f;
  blast.Radius = 4;
  blast.UpdateTime = -1;
  FireAt(1, blast, 48);
  FrameMs = 25;
  int frame = 0;
  bool blastWentOff = false;
  for (; frame < 4000 && !EnemyShips.Empty(); ++frame) {
    if (frame % 8 == 4) {
      for (Long s = 1; s <= EnemyShips.Upper(); ++s)
        if (IsTrue(EnemyShips[s].Info.Alive)) FireAt(static_cast<Integer>(s), Bolt(), 31);
    }
    UpdateEnemies();
    UpdateEffects();
    blastWentOff = blastWentOff || CountKind(EffectArea) > 0;
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
  }
  EXPECT_TRUE(EnemyShips.Empty()) << "after " << frame << " frames";
  EXPECT_TRUE(blastWentOff);
  for (Integer c = 1; c <= 6; ++c) EXPECT_FLOAT_EQ(Mission.Kills[c], expectedKills[c]) << "class " << c;
  EXPECT_FLOAT_EQ(Mission.Points, expectedPoints);
  EXPECT_EQ(Mission.PlayerRank, CalcRank(expectedPoints, 2));
  EXPECT_GT(Mission.PlayerRank, 0);
  // The wrecks' debris: 3 + 3 + 2 + 5 + 10 + 20 + 20 pieces, sharing the ships' values.
  EXPECT_EQ(Scene.Debris.Upper(), 3 + 3 + 2 + 5 + 10 + 20 + 20);
  double debrisValue = 0;
  for (Long k = 1; k <= Scene.Debris.Upper(); ++k) debrisValue += Scene.Debris[k].Value;
  EXPECT_NEAR(debrisValue, totalValue, 0.1);
  // The large ships burned for about ten seconds after their kill.
  EXPECT_GT(frame, 49 * 8);
  // The shots, bolts and flashes play out afterwards.
  for (int extra = 0; extra < 400 && !ActiveEffects.Empty(); ++extra) UpdateEffects();
  EXPECT_TRUE(ActiveEffects.Empty());
  EXPECT_TRUE(BattleReferencesHold());
}
