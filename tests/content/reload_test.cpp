// Content validator, reload figures: the module panel shows a turret's and a launcher's time between
// shots as 10 over its reload terms, and the turrets reload by those terms each frame. Some
// technologies take time off (negative time terms), so every module the options let the player
// reach, with the upgrades that lower the terms most, must keep the terms above zero.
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

// The reload terms of the slot's turret or launcher, or a large number when it holds neither.
double ReloadTerms() {
  const Hardpoint& h = Station.Hardpoints[kSlot];
  if (h.Kind == ModuleTurret && Station.Turrets.Valid(h.FamilyIndex)) {
    const TurretModule& t = Station.Turrets[h.FamilyIndex];
    return static_cast<double>(t.UpgradeTime) * t.Speed + t.Time + 10;
  }
  if (h.Kind == ModuleLauncher && Station.Launchers.Valid(h.FamilyIndex))
    return static_cast<double>(Station.Launchers[h.FamilyIndex].Time) + 10;
  return 1e9;
}

// Whether the slot offers id now: a defined technology below its highest level.
bool Offered(Integer id) {
  const TechCommon& t = Common(id);
  if (id == 700 || t.ID == 0) return false;
  const Integer found = FindUpgradeLevel(kSlot, id);
  const Integer level = found != 0 ? Station.Hardpoints[kSlot].UpgradeLevels[found].Level : Integer{0};
  return t.Max == 0 || level < t.Max;
}

// The upgrades add their terms, so the lowest terms a module reaches come from taking each
// upgrade that lowers them as often as it is offered (at most kDepth times) and no other.
void CheckWorstUpgrades(const std::string& path) {
  const StationRec before = Station;
  std::string taken;
  for (bool changed = true; changed;) {
    changed = false;
    const List<Integer> options = Station.Hardpoints[kSlot].Options;
    for (Long i = 1; i <= options.Upper(); ++i) {
      const Integer id = options[i];
      if (id < 790 || !Offered(id)) continue;
      for (int n = 0; n < kDepth && Offered(id); ++n) {
        const StationRec kept = Station;
        const double terms = ReloadTerms();
        ApplyTech(kSlot, id, false, false);
        if (ReloadTerms() >= terms) {
          Station = kept;
          break;
        }
        taken += " " + std::to_string(id);
        changed = true;
      }
    }
  }
  EXPECT_GT(ReloadTerms(), 0) << path << " with" << taken;
  Station = before;
}

// Every module technology the options offer, in every order (a technology at its highest level is
// no longer offered; dismantling leads back to the start), each state with its worst upgrades.
void Explore(int depth, const std::string& path, std::set<std::string>& seen, int& states) {
  const Hardpoint& h = Station.Hardpoints[kSlot];
  if (!seen.insert(StateKey(h)).second || depth > kDepth) return;
  ++states;
  EXPECT_GT(ReloadTerms(), 0) << path;
  CheckWorstUpgrades(path);
  const List<Integer> options = h.Options;
  for (Long i = 1; i <= options.Upper(); ++i) {
    const Integer id = options[i];
    if (id >= 790 || !Offered(id)) continue;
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
  EXPECT_GT(states, 10) << "the options reach the module families";
}
