// Content validator, reload figures: the module panel shows a turret's and a launcher's time between
// shots as 10 over its reload terms, and the turrets reload by those terms each frame. Some
// technologies take time off (negative time terms), so every combination the options let the
// player reach, upgrades included, must keep the terms above zero.
#include "battle_tables.h"

#include <set>
#include <string>

#include "core/mission.h"

namespace {

constexpr Integer kSlot = 2;
constexpr int kDepth = 14;  // longer than any chain of module and upgrade technologies

// A reachable state of the slot: its module, its options and the levels it recorded.
std::string StateKey(const Hardpoint& h) {
  std::string key = std::to_string(h.TechId) + "|" + std::to_string(h.UpgradeCount) + "|";
  for (Long i = 1; i <= h.Options.Upper(); ++i) key += std::to_string(h.Options[i]) + ",";
  key += "|";
  for (Long i = 1; i <= h.UpgradeLevels.Upper(); ++i)
    key += std::to_string(h.UpgradeLevels[i].TechId) + ":" + std::to_string(h.UpgradeLevels[i].Level) + ",";
  return key;
}

void CheckReloadTerms(const std::string& path) {
  const Hardpoint& h = Station.Hardpoints[kSlot];
  if (h.Kind == ModuleTurret && Station.Turrets.Valid(h.FamilyIndex)) {
    const TurretModule& t = Station.Turrets[h.FamilyIndex];
    EXPECT_GT(static_cast<double>(t.UpgradeTime) * t.Speed + t.Time + 10, 0) << path;
  }
  if (h.Kind == ModuleLauncher && Station.Launchers.Valid(h.FamilyIndex)) {
    EXPECT_GT(static_cast<double>(Station.Launchers[h.FamilyIndex].Time) + 10, 0) << path;
  }
}

// Every option the slot offers, applied in every order the options allow (a technology at its
// highest level is no longer offered; dismantling leads back to the start).
void Explore(int depth, const std::string& path, std::set<std::string>& seen, int& states) {
  const Hardpoint& h = Station.Hardpoints[kSlot];
  if (!seen.insert(StateKey(h)).second || depth > kDepth) return;
  ++states;
  CheckReloadTerms(path);
  const List<Integer> options = h.Options;
  for (Long i = 1; i <= options.Upper(); ++i) {
    const Integer id = options[i];
    const TechCommon& t = Common(id);
    if (id == 700 || t.ID == 0) continue;
    const Integer found = FindUpgradeLevel(kSlot, id);
    const Integer level = found != 0 ? Station.Hardpoints[kSlot].UpgradeLevels[found].Level : Integer{0};
    if (t.Max != 0 && level >= t.Max) continue;
    const StationRec before = Station;
    ApplyTech(kSlot, id, false, false);
    Explore(depth + 1, path + " " + std::to_string(id), seen, states);
    Station = before;
  }
}

}  // namespace

TEST(Reload, EveryReachableTurretAndLauncherReloadsInPositiveTime) {
  LoadBuiltTables();
  Mission = MissionRec{};
  Station.Exists = kTrue;
  Station.Hardpoints.Resize(kSlot);
  Station.OrdnanceStates.Resize(TechTables.OrdnanceTechs.Upper());
  Hardpoint& slot = Station.Hardpoints[kSlot];
  slot.TechId = 700;
  slot.Exists = kTrue;
  for (Long i = 1; i <= TechTables.EmptyTech.Enables.Upper(); ++i) AddOption(kSlot, TechTables.EmptyTech.Enables[i]);
  SortOptions(kSlot);

  std::set<std::string> seen;
  int states = 0;
  Explore(0, "built:", seen, states);
  EXPECT_GT(states, 20) << "the options reach the module families and their upgrades";
}
