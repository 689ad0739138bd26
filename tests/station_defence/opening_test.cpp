// The opening a new player can afford, played against the real first waves of sector 1 on Normal:
// two plain turrets, one shield generator over the twelve sectors facing a jump point and one
// engineering module, ordered from the starting money as the command bar orders them and built by
// the station update when their timers run out.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "campaign_test_support.h"
#include "tests/support/battle_checker.h"

namespace {

constexpr Integer kTurret = 720, kGenerator = 760, kEngineering = 770;
constexpr Integer kWavesToHold = 5;

bool Offers(Integer hp, Integer techId) {
  const List<Integer>& options = Station.Hardpoints[hp].Options;
  for (Long k = 1; k <= options.Upper(); ++k)
    if (options[k] == techId) return true;
  return false;
}

// What the command bar charges for the technology on the slot.
Single BarPrice(Integer hp, Integer techId) {
  const Hardpoint& h = Station.Hardpoints[hp];
  Integer unused = 0;
  const TechCommon& t = GetTechCommon(unused, techId);
  const Integer entry = FindUpgradeLevel(hp, techId);
  const Integer level = entry != 0 ? h.UpgradeLevels[entry].Level : Integer{0};
  return TechPrice(t, h.UpgradeCount, static_cast<Integer>(level + 1));
}

// An order as the build command leaves it: paid, its timer set, built by the station update.
void Order(Integer hp, Integer techId) {
  ASSERT_TRUE(Offers(hp, techId)) << "slot " << hp << " offers " << techId;
  const Single price = BarPrice(hp, techId);
  ASSERT_GE(static_cast<Single>(Mission.Resources), price) << techId;
  Mission.Resources -= price;
  Integer unused = 0;
  Hardpoint& h = Station.Hardpoints[hp];
  h.PendingTech = techId;
  h.PendingCost = price;
  h.BuildTimeLeft = GetTechCommon(unused, techId).Time;
}

// The free slots offering the technology, nearest the point (station space) first.
std::vector<Integer> SlotsOffering(Integer techId, const D3DVECTOR& toward) {
  std::vector<Integer> slots;
  for (Long h = 2; h <= Station.Hardpoints.Upper(); ++h)
    if (Station.Hardpoints[h].PendingTech == 0 && Offers(static_cast<Integer>(h), techId))
      slots.push_back(static_cast<Integer>(h));
  auto distance = [&](Integer hp) {
    const D3DVECTOR d = VecSubtract(Station.Hardpoints[hp].Position, toward);
    return d.x * d.x + d.y * d.y + d.z * d.z;
  };
  std::stable_sort(slots.begin(), slots.end(), [&](Integer a, Integer b) { return distance(a) < distance(b); });
  return slots;
}

TEST_F(CampaignDefenceTest, TheAffordableOpeningHoldsTheFirstFiveWaves) {
  const D3DVECTOR jump = Scene.JumpPoints[1].Position;
  const D3DVECTOR local = WorldToObject(jump, ObjectStation, 1, 0);
  const Integer centre = AngleToSector(local, D3DVECTOR{1, 1, 1}, 36);
  const double start = Mission.Resources;
  EXPECT_EQ(start, 3500);

  const std::vector<Integer> turretSlots = SlotsOffering(kTurret, local);
  ASSERT_GE(turretSlots.size(), 2u);
  Order(turretSlots[0], kTurret);
  Order(turretSlots[1], kTurret);
  const std::vector<Integer> generatorSlots = SlotsOffering(kGenerator, D3DVECTOR{});
  ASSERT_FALSE(generatorSlots.empty());
  const Integer generatorHp = generatorSlots[0];
  Order(generatorHp, kGenerator);
  const std::vector<Integer> engineeringSlots = SlotsOffering(kEngineering, D3DVECTOR{});
  ASSERT_FALSE(engineeringSlots.empty());
  Order(engineeringSlots[0], kEngineering);
  ASSERT_FALSE(HasFailure());
  EXPECT_LE(start - Mission.Resources, 3500);
  char line[200];
  std::snprintf(line, sizeof line, "turrets on %d and %d, generator on %d, engineering on %d; %.0f spent\n",
                turretSlots[0], turretSlots[1], generatorHp, engineeringSlots[0], start - Mission.Resources);
  std::string story = line;  // shown when the station falls

  // The generator's arc is set as soon as it stands: twelve sectors centred on the jump point.
  bool arcSet = false;
  long frame = 0;
  Integer lastWave = 0;
  long hitFrames = 0;
  Single shields = Station.Shielding.ShieldTotal, hull = Station.Hull, lowestHull = Station.Hull;
  while (IsTrue(Station.Exists) && Mission.WaveState.CurrentWave <= kWavesToHold) {
    Frame();
    ++frame;
    const Hardpoint& g = Station.Hardpoints[generatorHp];
    if (!arcSet && g.Kind == ModuleShield) {
      for (Integer k = -5; k <= 6; ++k) Station.Shielding.ShieldSector[((centre + k - 1 + 36) % 36) + 1] = g.FamilyIndex;
      UpdateShields(false);
      arcSet = true;
    }
    if (Mission.WaveState.CurrentWave != lastWave) {
      lastWave = Mission.WaveState.CurrentWave;
      std::snprintf(line, sizeof line, "frame %ld: wave %d starts; hull %.0f, shields %.0f, %ld ships, points %.0f\n",
                    frame, lastWave, Station.Hull, Station.Shielding.ShieldTotal,
                    static_cast<long>(EnemyShips.Upper()), Mission.Points);
      story += line;
    }
    hitFrames += Station.Shielding.ShieldTotal < shields || Station.Hull < hull;
    shields = Station.Shielding.ShieldTotal;
    hull = Station.Hull;
    lowestHull = std::min(lowestHull, hull);
    if (frame % 500 == 0) {
      ASSERT_TRUE(BattleReferencesHold()) << "frame " << frame;
    }
    ASSERT_LT(frame, 100000);
  }
  RecordProperty("FramesPlayed", static_cast<int>(frame));
  RecordProperty("LowestHull", static_cast<int>(lowestHull));
  RecordProperty("Points", static_cast<int>(Mission.Points));
  EXPECT_TRUE(arcSet);
  EXPECT_GT(hitFrames, 0) << "the waves fired at the station";
  EXPECT_TRUE(IsTrue(Station.Exists)) << "lost in wave " << Mission.WaveState.CurrentWave << "\n" << story;
  EXPECT_GT(Mission.WaveState.CurrentWave, kWavesToHold) << "the sixth wave arrives with the station standing";
}

}  // namespace
