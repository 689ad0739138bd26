// The station's weapons end to end, headless, on the compiled technology tree, designs and
// models: a campaign station with the basic turret, beam and launcher and a point-defence turret
// meets wave-1 ships that come through a jump point and fly their own patterns; the fleet's and
// the effects' own updates carry the shots, hits and kills. Then the tuning duels the tree is
// held to: reach against the wave-1 designs, shots per kill, a held beam's damage against a
// turret's, and point defence against an incoming missile.
#include <algorithm>
#include <map>
#include <set>

#include "core/log.h"
#include "core/paths.h"
#include "screens/screens.h"
#include "tests/support/battle_checker.h"
#include "weapons_test_support.h"

namespace {

constexpr Integer kWaveOneFighter[4] = {0, 1, 19, 37};  // by race: Terran, Velari, Arcalian
constexpr Integer kJumpPoint = 1;

class BattleTest : public ::testing::Test {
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
    Screen = 6;
    FrameMs = 20;
    EffectsDetail = 2;
    InitTerrain(1);
    for (const Single yaw : {20.0f, 110.0f, 200.0f, 290.0f}) AddJumpPoint(AnglesToDirection(yaw, 0, 52.5f), 1);
    CreateStation(D3DVECTOR{}, 1, 2, 0);
    ApplyTech(3, 750, false, false);  // a reactor beside the tower
    Station.Power.StoredEnergy = Station.Power.EnergyMax;
  }
  void TearDown() override { ResetAllState(); }

  // Spawns a wave-1 group of designs at the jump point, in a line abreast.
  static void LaunchGroup(const std::vector<Integer>& designs) {
    Scene.JumpPoints[kJumpPoint].Active = kTrue;
    for (size_t k = 0; k < designs.size(); ++k) {
      const D3DVECTOR offset{static_cast<Single>(1.5 * (double(k) - (designs.size() - 1) / 2.0)), 0, 0};
      SpawnEnemy(Scene.JumpPoints[kJumpPoint].Position, offset, designs[k], 1, 60, ArrivalJumpPoint);
    }
  }
  static void Step() {
    UpdateTerrain();
    UpdateStation();
    UpdateEnemies();
    UpdateEffects();
  }
};

// The longest range of a design's turrets that are not defensive.
Single AttackRange(const EnemyDesign& d) {
  Single range = 0;
  for (Long t = 1; t <= d.Turrets.Upper(); ++t)
    if (!d.Turrets[t].Defend) range = std::max(range, d.Turrets[t].Weapon.Range);
  return range;
}

}  // namespace

TEST_F(BattleTest, WaveOneShipsAreEngagedHitAndKilledAndTheLauncherUsesItsStock) {
  ApplyTech(2, 720, false, false);   // yaw 30, toward the jump point at yaw 20
  ApplyTech(12, 730, false, false);
  ApplyTech(13, 740, false, false);
  ApplyTech(26, 720, false, false);
  ApplyTech(26, 724, false, false);  // the point-defence turret
  const Integer launcherStock = Station.OrdnanceStates[1].Stock + Station.OrdnanceStates[2].Stock;
  ASSERT_GT(launcherStock, 0) << "a new launcher comes with some stock";
  std::vector<Integer> group;
  for (int n = 0; n < 3; ++n)
    for (Integer race = 1; race <= 3; ++race) group.push_back(kWaveOneFighter[race]);
  SeedRandom(7);
  LaunchGroup(group);
  const size_t ships = group.size();

  std::set<Integer> engagedBy;   // slots that held a ship as their target
  Long hitsSeen = 0;
  Integer lowestStock = launcherStock;
  Long frame = 0;
  for (; frame < 9000 && Mission.Kills[1] < static_cast<Single>(ships); ++frame) {
    Step();
    ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
    for (Long h = 1; h <= Station.Hardpoints.Upper(); ++h) {
      const TargetCandidate& t = Station.Hardpoints[h].Target;
      if (t.Kind == ObjectShip && t.Index != 0) {
        engagedBy.insert(static_cast<Integer>(h));
      }
    }
    for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
      const EnemyShip& ship = EnemyShips[s];
      if (ship.Shield < ship.ShieldMax || ship.Hull < ship.HullMax) ++hitsSeen;
    }
    lowestStock = std::min<Integer>(lowestStock, Station.OrdnanceStates[1].Stock + Station.OrdnanceStates[2].Stock);
  }
  EXPECT_FLOAT_EQ(Mission.Kills[1], static_cast<Single>(ships)) << "after " << frame * FrameMs / 1000 << " s";
  for (Integer hp : {2, 12, 13, 26}) EXPECT_TRUE(engagedBy.count(hp)) << "slot " << hp << " never engaged";
  EXPECT_GT(hitsSeen, 0);
  EXPECT_LT(lowestStock, launcherStock) << "the launcher used its stock";
  EXPECT_GT(Scene.Debris.Upper(), 0) << "the kills left wreckage";
}

TEST_F(BattleTest, TheBasicWeaponsOutrangeEveryWaveOneAttackerAndTheMissileOutrangesTheTurret) {
  Single longest = 0;
  for (Long d = 1; d <= EnemyDesigns.Upper(); ++d)
    if (EnemyDesigns[d].Wave == 1) longest = std::max(longest, AttackRange(EnemyDesigns[d]));
  ASSERT_GT(longest, 0);
  ApplyTech(2, 720, false, false);
  ApplyTech(12, 730, false, false);
  ApplyTech(13, 740, false, false);
  const Single turret = Station.Turrets[1].Weapon.Range;
  const Single beam = Station.Beams[1].Weapon.Range;
  UpdateStation();
  const Single launcher = Station.PointDefenceRange;  // the point-defence launcher publishes its reach
  EXPECT_GE(turret, longest);
  EXPECT_GE(beam, longest);
  EXPECT_GE(launcher, longest);
  EXPECT_GT(TechTables.OrdnanceTechs[1].Weapon.Range, turret) << "the stocked missile reaches farther";
}

TEST_F(BattleTest, ABasicTurretKillsAWaveOneFighterOfEachRaceWithinAboutTenShots) {
  ApplyTech(2, 720, false, false);
  for (Integer race = 1; race <= 3; ++race) {
    for (const Integer seed : {11, 12, 13}) {
      EnemyShips.Clear();
      ActiveEffects.Clear();
      SeedRandom(static_cast<uint64_t>(seed));
      LaunchGroup({kWaveOneFighter[race]});
      Long shots = 0;
      Single before = Station.Turrets[1].Charge;
      Long frame = 0;
      for (; frame < 6000 && Mission.Kills[1] < 1; ++frame) {
        Step();
        if (Station.Turrets[1].Charge < before) ++shots;
        before = Station.Turrets[1].Charge;
      }
      EXPECT_FLOAT_EQ(Mission.Kills[1], 1) << "race " << race << " seed " << seed;
      EXPECT_LE(shots, 12) << "race " << race << " seed " << seed;
      Mission.Kills[1] = 0;
    }
  }
}

TEST_F(BattleTest, AHeldBeamAtFullChargeOutdamagesATurretOfItsPrice) {
  // A stationary, unshielded wave-1 hull of great strength 6 units out along slot 2's aim.
  auto target = [] {
    EnemyShips.Clear();
    ActiveEffects.Clear();
    const D3DVECTOR at = SlotPoint(2, 0, 6);
    SpawnEnemy(at, D3DVECTOR{}, kWaveOneFighter[1], 1, 0, ArrivalFormation);
    EnemyShip& s = EnemyShips[1];
    s.Shield = s.ShieldMax = 0;
    s.Hull = s.HullMax = 1e6f;
    s.Speed = 0;
    return 1;
  };
  // The beam: damage per ms while it holds the target at MaxCharge (not while a released beam
  // fades with the charge it had).
  auto Held = [] {
    const Long link = Station.Hardpoints[2].EffectLink;
    return Station.Beams[1].Charge >= Station.Beams[1].MaxCharge && ActiveEffects.Valid(link) &&
           ActiveEffects[link].TargetKind == ObjectShip;
  };
  ApplyTech(2, 730, false, false);
  target();
  const double beamPrice = Station.Hardpoints[2].InvestedValue;
  double heldMs = 0, heldDamage = 0;
  for (Long frame = 0; frame < 3000; ++frame) {
    const Single hull = EnemyShips[1].Hull;
    const bool full = Held();
    Step();
    if (full && Held()) {
      heldMs += FrameMs;
      heldDamage += hull - EnemyShips[1].Hull;
    }
  }
  ASSERT_GT(heldMs, 2000);
  const double beamRate = heldDamage / heldMs;
  // The turret priced at least as high: the basic turret with its damage upgrade.
  ApplyTech(2, 700, false, false);
  ApplyTech(2, 720, false, false);
  ApplyTech(2, 792, false, false);
  const double turretPrice = Station.Hardpoints[2].InvestedValue;
  EXPECT_GE(turretPrice, beamPrice);
  target();
  const Single start = EnemyShips[1].Hull;
  const Long frames = 3000;
  for (Long frame = 0; frame < frames; ++frame) Step();
  const double turretRate = (start - EnemyShips[1].Hull) / (frames * FrameMs);
  EXPECT_GT(turretRate, 0);
  EXPECT_GT(beamRate, turretRate) << "beam " << beamRate * 1000 << " per s, turret " << turretRate * 1000 << " per s";
}

namespace {

// The missile of the first wave-1 design that fires missiles, as its level-1 ship fires it.
bool WaveOneMissile(Weapon& weapon, Graphic& graphic) {
  for (Long d = 1; d <= EnemyDesigns.Upper(); ++d) {
    const EnemyDesign& design = EnemyDesigns[d];
    if (design.Wave != 1) continue;
    for (Long t = 1; t <= design.Turrets.Upper(); ++t) {
      if (design.Turrets[t].Weapon.Type != WeaponMissile) continue;
      weapon = design.Turrets[t].Weapon;
      graphic = design.Turrets[t].Graphic;
      return true;
    }
  }
  return false;
}

enum class Outcome { Downed, Reached, Spent };

// Fires the missile at the station from a point `distance` out along a bearing and follows it
// until it is shot down, reaches the shield bubble or ends otherwise.
Outcome FlyMissile(const Weapon& weapon, const Graphic& graphic, Single yaw, Single pitch, Single distance,
                   void (*step)()) {
  const D3DVECTOR from = AnglesToDirection(yaw, pitch, distance);
  Single length;
  const D3DVECTOR dir = VecNormalize(VecScale(from, -1), length);
  SpawnProjectile(graphic.GFX, graphic.Colour, graphic.Saturation, 1, graphic.Size, from, ObjectShip, 0, D3DVECTOR{},
                  ObjectStation, 1, dir, weapon, D3DVECTOR{}, 1, 1, true);
  const D3DVECTOR shield = ShieldRadii(ObjectStation, 1);
  for (int frame = 0; frame < 2000; ++frame) {
    step();
    Integer missile = 0;
    for (Long i = 1; i <= ActiveEffects.Upper(); ++i)
      if (ActiveEffects[i].Kind == EffectProjectile && ActiveEffects[i].OwnerKind == ObjectShip)
        missile = static_cast<Integer>(i);
    if (missile == 0) return Outcome::Spent;
    const EffectRec& e = ActiveEffects[missile];
    Single d;
    if (EllipsoidHit(Station.Position, D3DVECTOR{}, shield, e.Position, 0.2f, d)) return Outcome::Reached;
    if (!IsTrue(e.Active)) return e.Weapon.HP <= 0 ? Outcome::Downed : Outcome::Spent;
  }
  return Outcome::Spent;
}

}  // namespace

TEST_F(BattleTest, PointDefenceShootsDownAnIncomingWaveOneMissileBeforeItReachesTheShield) {
  Weapon missile;
  Graphic look;
  ASSERT_TRUE(WaveOneMissile(missile, look));
  const D3DVECTOR shield = ShieldRadii(ObjectStation, 1);
  ASSERT_GT(shield.x, 0);
  // Fired from within the missile's own range of the shield, so that it cannot run out first.
  const Single distance = std::max(shield.x, shield.z) + missile.Range * 0.8f;
  struct Defender {
    const char* name;
    std::vector<Integer> techs;
  };
  // Undefended, every missile reaches the shield: the trial is a real one.
  for (const Defender& defender :
       {Defender{"undefended", {}}, Defender{"724 turret", {720, 724}}, Defender{"interceptors", {740}}}) {
    int downed = 0, reached = 0;
    for (int trial = 1; trial <= 20; ++trial) {
      EnemyShips.Clear();
      ActiveEffects.Clear();
      CreateStation(D3DVECTOR{}, 1, 2, 0);
      ApplyTech(3, 750, false, false);
      Station.Power.StoredEnergy = Station.Power.EnergyMax;
      for (Integer tech : defender.techs) ApplyTech(2, tech, false, false);
      if (!Station.Launchers.Empty()) {
        Station.OrdnanceStates[1].Stock = 0;
        Station.OrdnanceStates[2].Stock = 20;
      }
      SeedRandom(static_cast<uint64_t>(100 + trial));
      for (int k = 0; k < 60; ++k) Step();  // loaded and at rest
      // A bearing the slot (mounted at yaw 30) covers, at the height the attackers fly.
      const Single yaw = RandomSingle(0, 60);
      const Single pitch = RandomSingle(0, 15);
      const Outcome outcome = FlyMissile(missile, look, yaw, pitch, distance, &BattleTest::Step);
      downed += outcome == Outcome::Downed ? 1 : 0;
      reached += outcome == Outcome::Reached ? 1 : 0;
    }
    if (defender.techs.empty()) {
      EXPECT_EQ(reached, 20) << defender.name;
      continue;
    }
    EXPECT_GE(downed, 15) << defender.name << ": " << downed << " of 20";
  }
}
