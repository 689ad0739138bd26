// The ship weapons in a real battle on the built content, headless and drawn: ships of every
// attacking weapon kind fly in and wear down a station's shields and then its hull, and the
// station's point defence and the ships' defensive turrets shoot each other's missiles down.
#include <algorithm>
#include <vector>

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/log.h"
#include "engine/vertices.h"
#include "screens/screens_internal.h"
#include "ship_weapons_test_support.h"
#include "tests/support/battle_digest.h"
#include "tests/support/battle_soak.h"

namespace {

class BattleTest : public ::testing::Test {
 protected:
  TempGameFolder game;

  void SetUp() override {
    ResetAllState();
    InitTrigTables();
    InitQuadCorners();
    game.CopyBuiltContent();
    BuildGamePaths(game.root);
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    ASSERT_TRUE(LoadModels()) << InitStep;
    EffectsDetail = 2;
    Screen = 6;
    SeedRandom(11);
    SetupMissionGemini(1, 2);  // no wave comes: the scheduler is not run
    FrameMs = RawFrameMs = 20;
  }
  void TearDown() override { ResetAllState(); }

  static void Frame() {
    UpdateTerrain();
    UpdateStation();
    UpdateEnemies();
    UpdateEffects();
    DrawBattleFrame();
  }

  static void Build(std::initializer_list<Integer> slots, std::initializer_list<Integer> techs) {
    for (Integer hp : slots)
      for (Integer tech : techs) ApplyTech(hp, tech, false, false);
  }

  // Reactors and three shield generators sharing the circle.
  static void BuildShieldedStation() {
    Build({2, 4, 6}, {750, 751, 752});
    Build({3, 5, 7}, {760, 761, 762});
    for (Integer sector = 1; sector <= 36; ++sector)
      Station.Shielding.ShieldSector[static_cast<size_t>(sector)] = static_cast<Integer>((sector - 1) / 12 + 1);
    Station.Power.StoredEnergy = Station.Power.EnergyMax;
    for (Long g = 1; g <= Station.Shielding.Shields.Upper(); ++g)
      Station.Shielding.Shields[g].Charge = Station.Shielding.Shields[g].Capacity;
    UpdateShields(false);
  }

  // A design of the fleet with an attacking turret of the type, stripped to those turrets and
  // flying the assault pattern; appended to the designs, its index returned (0: none has one).
  // The fleet's drones slip under every shield (Penetration 1): with meetShields their
  // penetration is taken away, so that the shield's hit rules stop them.
  static Integer DesignFiring(Integer type, bool meetShields = false) {
    for (Long d = 1; d <= EnemyDesigns.Upper(); ++d) {
      EnemyDesign design = EnemyDesigns[d];
      List<EnemyTurret> kept;
      for (Long t = 1; t <= design.Turrets.Upper(); ++t)
        if (design.Turrets[t].Weapon.Type == type && !design.Turrets[t].Defend) kept.Append(design.Turrets[t]);
      if (kept.Empty()) continue;
      if (meetShields)
        for (Long t = 1; t <= kept.Upper(); ++t) kept[t].Weapon.Penetration = 0;
      design.Turrets = kept;
      design.Hangar.Clear();
      design.AIMode = AIModeAssault;
      return static_cast<Integer>(EnemyDesigns.Append(design));
    }
    return 0;
  }

  // Ships of the design holding within reach of the station's centre, facing it.
  static void SpawnInReach(Integer design, int count) {
    Single reach = 1e9f;
    for (Long t = 1; t <= EnemyDesigns[design].Turrets.Upper(); ++t)
      reach = std::min(reach, EnemyDesigns[design].Turrets[t].Weapon.Range);
    for (int k = 0; k < count; ++k) {
      const Single bearing = Single(360.0 * k / count + 15);
      SpawnEnemy(AnglesToDirection(bearing, 0, reach - 1), D3DVECTOR{}, design,
                 static_cast<Integer>(EnemyDesigns[design].Wave + 5), 100, ArrivalFormation);
      EnemyShip& s = EnemyShips[EnemyShips.Upper()];
      const Single yaw = bearing + 180;
      s.Facing = s.Heading = AnglesToDirection(yaw, 0, 1);
      s.Angles = D3DVECTOR{0, yaw, 0};
      s.World = BuildWorldMatrix(1, 1, 1, 0, yaw, 0, s.Position.x, s.Position.y, s.Position.z, 0, 0, 0);
      s.Rotation = BuildWorldMatrix(1, 1, 1, 0, yaw, 0, 0, 0, 0, 0, 0, 0);
      Single determinant;
      s.InverseWorld = InvertMatrix(s.World, determinant);
    }
  }

  static void SpawnAround(Integer design, int count, Single distance) {
    for (int k = 0; k < count; ++k)
      SpawnEnemy(AnglesToDirection(Single(360.0 * k / count + 15), 0, distance), D3DVECTOR{}, design,
                 static_cast<Integer>(EnemyDesigns[design].Wave + 5), 100, 0);
  }

  // The station's point defence and missile launchers against four ships of the first design with
  // attacking missiles and a defensive missile turret; false when no design has both.
  static bool BuildMissileDuel() {
    BuildShieldedStation();
    Build({10, 11, 12}, {720, 724});  // point-defence turrets
    Build({18, 19, 20, 21}, {740});   // missile launchers, point defence on
    Build({8, 9}, {770, 771});
    for (Long o = 1; o <= Station.OrdnanceStates.Upper(); ++o) Station.OrdnanceStates[o].Stock = 50;
    Integer design = 0;
    for (Long d = EnemyDesigns.Upper(); d >= 1; --d) {
      bool attacks = false, defends = false;
      for (Long t = 1; t <= EnemyDesigns[d].Turrets.Upper(); ++t) {
        const EnemyTurret& turret = EnemyDesigns[d].Turrets[t];
        attacks = attacks || (turret.Weapon.Type == WeaponMissile && !turret.Defend);
        defends = defends || (turret.Weapon.Type == WeaponMissile && turret.Defend);
      }
      if (attacks && defends) design = static_cast<Integer>(d);
    }
    if (design == 0) return false;
    SpawnAround(design, 4, 30);
    return true;
  }
};

class AttackTest : public BattleTest, public ::testing::WithParamInterface<Integer> {};

TEST_P(AttackTest, ShipsWearDownTheShieldsThenTheHull) {
  const Integer type = GetParam();
  BuildShieldedStation();
  const Integer design = DesignFiring(type, true);
  ASSERT_NE(design, 0) << "the fleet fires type " << type;
  SpawnInReach(design, 3);
  const Single shields = Station.Shielding.ShieldTotal;
  ASSERT_GT(shields, 0);
  long frame = 0;
  while (Station.Shielding.ShieldTotal >= shields && frame < 4000) {
    Frame();
    ++frame;
  }
  EXPECT_LT(Station.Shielding.ShieldTotal, shields) << "after " << frame << " frames";
  ASSERT_TRUE(BattleReferencesHold());

  // With the generators gone the hull takes it.
  Build({3, 5, 7}, {700});
  const Single hull = Station.Hull;
  while (Station.Hull >= hull && frame < 8000) {
    Frame();
    ++frame;
  }
  EXPECT_LT(Station.Hull, hull) << "after " << frame << " frames";
  EXPECT_TRUE(BattleReferencesHold());
}

INSTANTIATE_TEST_SUITE_P(Weapons, AttackTest,
                         ::testing::Values(WeaponEnergyBolt, WeaponMissile, WeaponDrone, WeaponBeam),
                         [](const ::testing::TestParamInfo<Integer>& info) {
                           switch (info.param) {
                             case WeaponEnergyBolt: return std::string("Bolts");
                             case WeaponMissile: return std::string("Missiles");
                             case WeaponDrone: return std::string("Drones");
                             default: return std::string("Beams");
                           }
                         });

// The fleet's drones as they are: each meets the shield, passes it (Penetration 1) and strikes the
// hull, which falls while the shields hold; the drone flies on, turned away for another run.
TEST_F(BattleTest, DronesSlipUnderTheShieldsAndStrikeTheHull) {
  BuildShieldedStation();
  const Integer design = DesignFiring(WeaponDrone);
  ASSERT_NE(design, 0);
  for (Long t = 1; t <= EnemyDesigns[design].Turrets.Upper(); ++t)
    ASSERT_GE(EnemyDesigns[design].Turrets[t].Weapon.Penetration, 1);
  SpawnInReach(design, 3);
  const Single shields = Station.Shielding.ShieldTotal;
  const Single hull = Station.Hull;
  long frame = 0, shieldMet = 0, turnedAway = 0;
  while ((turnedAway == 0 || Station.Hull >= hull) && frame < 4000) {
    Frame();
    ++frame;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
      const EffectRec& e = ActiveEffects[i];
      if (e.Kind != EffectProjectile || e.OwnerKind != ObjectShip || e.Weapon.Type != WeaponDrone) continue;
      if (e.LastHitKind == ObjectStation && IsTrue(e.ShieldPassed)) ++shieldMet;
      if (IsTrue(e.Active) && IsTrue(e.HullPassed) && e.Weapon.UpdateTimer > 0) ++turnedAway;
    }
  }
  EXPECT_GT(shieldMet, 0) << "the drones met the shield";
  EXPECT_GT(turnedAway, 0) << "a drone struck the hull and flew on, turned away";
  EXPECT_LT(Station.Hull, hull) << "after " << frame << " frames";
  EXPECT_EQ(Station.Shielding.ShieldTotal, shields) << "no drone was stopped by the shield";
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(BattleTest, PointDefenceAndDefensiveTurretsShootEachOthersMissilesDown) {
  ASSERT_TRUE(BuildMissileDuel());

  long stationDowned = 0, shipsDowned = 0, frame = 0;
  bool shipDefends = false, stationDefends = false;
  while ((stationDowned == 0 || shipsDowned == 0) && frame < 6000) {
    Frame();
    ++frame;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
      const EffectRec& e = ActiveEffects[i];
      if (e.Kind != EffectProjectile || IsTrue(e.Active) || !(e.Weapon.HP <= 0)) continue;
      if (e.OwnerKind == ObjectShip && e.Weapon.Type == WeaponMissile) ++stationDowned;
      if (e.OwnerKind == ObjectStation) ++shipsDowned;
    }
    for (Long s = 1; s <= EnemyShips.Upper(); ++s)
      for (Long w = 1; w <= EnemyShips[s].Weapons.Upper(); ++w)
        shipDefends = shipDefends || EnemyShips[s].Weapons[w].Target.Kind == ObjectEffect;
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h)
      stationDefends = stationDefends || Station.Hardpoints[h].Target.Kind == ObjectEffect;
    if (frame % 50 == 0) {
      ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
    }
  }
  EXPECT_TRUE(stationDefends);
  EXPECT_TRUE(shipDefends);
  EXPECT_GT(stationDowned, 0) << "the station shot the ships' missiles down";
  EXPECT_GT(shipsDowned, 0) << "the ships shot the station's missiles down";
  EXPECT_TRUE(BattleReferencesHold());
}

// The removals' aim index takes its ship-weapon entries from the list of the turrets that chose an
// effect (FastPaths.WeaponAimList) or from a walk of every turret: in the missile duel, where the
// turrets of both sides choose missiles that are shot down and removed, both play the battle the
// literal removals play, frame by frame.
TEST_F(BattleTest, TheListOfTurretsAimingAtEffectsPlaysAsTheWalkOfEveryTurret) {
  constexpr int kFrames = 400;
  auto play = [this](FastPathFlags flags, long& aiming) {
    SetUp();
    std::vector<BattleDigest> digests;
    if (!BuildMissileDuel()) return digests;
    FastPaths = flags;
    for (int frame = 0; frame < kFrames; ++frame) {
      Frame();
      digests.push_back(DigestBattle());
      for (Long s = 1; s <= EnemyShips.Upper(); ++s)
        for (Long w = 1; w <= EnemyShips[s].Weapons.Upper(); ++w) aiming += EnemyShips[s].Weapons[w].Target.Kind == ObjectEffect;
    }
    FastPaths = FastPathFlags{};
    return digests;
  };
  FastPathFlags walk;
  walk.WeaponAimList = false;
  long aiming = 0, unused = 0;
  const std::vector<BattleDigest> literal = play(LiteralPaths(), unused);
  ASSERT_EQ(literal.size(), static_cast<size_t>(kFrames));
  for (const FastPathFlags& flags : {walk, FastPathFlags{}}) {
    const std::vector<BattleDigest> fast = play(flags, flags.WeaponAimList ? aiming : unused);
    ASSERT_EQ(fast.size(), literal.size());
    for (size_t f = 0; f < fast.size(); ++f)
      ASSERT_TRUE(fast[f] == literal[f]) << (flags.WeaponAimList ? "listed" : "walked") << ", frame " << f + 1;
  }
  EXPECT_GT(aiming, 100) << "turret frames aiming at a missile";
}

}  // namespace
