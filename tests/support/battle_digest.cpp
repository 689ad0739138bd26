// Battle digests: see battle_digest.h.
#include "tests/support/battle_digest.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "core/snapshots.h"
#include "engine/math.h"
#include "station/station.h"

namespace {

// Reduces the running battle to hashes that can be compared, names the values behind them, and
// copies the battle out and back. HashExtras walks the ships, station, selection, score and
// generator in a fixed order and hands each value to a Hasher. DigestBattle keeps just the
// combined hash, while DigestValues attaches a list to the same walk and gets one named hash per
// value. FirstDifferences pairs two such lists by position.
struct Hasher {
  uint64_t h = 14695981039346656037ULL;
  std::vector<std::pair<std::string, uint64_t>>* named = nullptr;
  void Bytes(const void* data, size_t size, const char* name, Long index) {
    uint64_t v = 14695981039346656037ULL;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // FNV-1a over the value's own bytes. The result is then folded into h as one unit, so the
    // order of calls matters, while the name and index never enter the hash.
    for (size_t k = 0; k < size; ++k) v = (v ^ p[k]) * 1099511628211ULL;
    h = (h ^ v) * 1099511628211ULL;
    if (named != nullptr) named->push_back({std::string(name) + " " + std::to_string(index), v});
  }
  template <typename T>
  void Value(const T& value, const char* name, Long index = 0) {
    // Raw bytes are compared, so T must hold no padding or pointers, and 0.0 and -0.0 count as
    // different.
    Bytes(&value, sizeof value, name, index);
  }
};

// A threat list with its later duplicates dropped: the selection takes the earliest of equal entries.
void HashThreats(Hasher& h, const List<TargetCandidate>& list, const char* name, Long owner) {
  std::vector<std::pair<Integer, Integer>> seen;
  for (Long k = 1; k <= list.Upper(); ++k) {
    const TargetCandidate& t = list[k];
    const std::pair<Integer, Integer> key{t.Kind, t.Index};
    // The entries (8, 3), (4, 2), (8, 3) hash as the first two, followed by the count 2.
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
    seen.push_back(key);
    h.Value(t.Index, name, owner);
    h.Value(t.Kind, name, owner);
    h.Value(t.Distance, name, owner);
    h.Value(t.Score, name, owner);
  }
  // An empty list still adds one value, the count 0.
  h.Value(static_cast<Long>(seen.size()), name, owner);
}

void HashExtras(Hasher& h) {
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& s = EnemyShips[i];
    h.Value(s.DeathStep, "ship DeathStep", i);
    h.Value(s.Phase, "ship Phase", i);
    h.Value(s.WarpPhase, "ship WarpPhase", i);
    h.Value(s.PhaseRate, "ship PhaseRate", i);
    h.Value(s.WarpFacing, "ship WarpFacing", i);
    HashThreats(h, s.Candidates, "ship Candidates", i);
  }
  const StationRec& station = Mission.Station;
  HashThreats(h, station.IncomingThreats, "station IncomingThreats", 1);
  h.Value(station.ShieldsInEmpRange, "station ShieldsInEmpRange");
  h.Value(station.TargetsInEmpRange, "station TargetsInEmpRange");
  const SelectionState& selection = Mission.PointerState.SelectionState;
  h.Value(selection.SelectionKind, "SelectionKind");
  for (Long k = 1; k <= selection.Selection.Upper(); ++k) h.Value(selection.Selection[k], "Selection", k);
  h.Value(Mission.Points, "Points");
  h.Value(Mission.PlayerRank, "PlayerRank");
  for (size_t c = 1; c <= 6; ++c) h.Value(Mission.Kills[c], "Kills", static_cast<Long>(c));
  h.Value(Mission.Resources, "Resources");
  // A run that draws one random number more than the other differs here even while the records
  // still agree.
  const uint64_t generator = RandomGeneratorState();
  h.Value(generator, "random generator");
}

}  // namespace

BattleDigest DigestBattle() {
  BattleDigest d;
  d.stored = DigestRunningBattle();
  Hasher h;
  HashExtras(h);
  d.extra = h.h;
  return d;
}

std::vector<std::pair<std::string, uint64_t>> DigestValues() {
  std::vector<uint64_t> stored;
  DigestRunningBattle(&stored);
  std::vector<std::pair<std::string, uint64_t>> values;
  values.reserve(stored.size());
  // The stored values come first and are numbered from 1; HashExtras then appends to the same
  // vector.
  for (size_t k = 0; k < stored.size(); ++k) values.push_back({"snapshot value " + std::to_string(k + 1), stored[k]});
  Hasher h;
  h.named = &values;
  HashExtras(h);
  return values;
}

std::vector<std::string> FirstDifferences(const std::vector<std::pair<std::string, uint64_t>>& a,
                                          const std::vector<std::pair<std::string, uint64_t>>& b, size_t limit) {
  std::vector<std::string> lines;
  const size_t n = std::min(a.size(), b.size());
  // One extra entry shifts all later pairs, so the first line reported is the one to rely on.
  for (size_t k = 0; k < n && lines.size() < limit; ++k)
    if (a[k].first != b[k].first || a[k].second != b[k].second)
      lines.push_back(a[k].first + " differs (" + b[k].first + ")");
  if (lines.size() < limit && a.size() != b.size())
    lines.push_back("value counts differ: " + std::to_string(a.size()) + " and " + std::to_string(b.size()));
  return lines;
}

BattleCopy CopyBattle() {
  SettleFleetMassing();  // the copy may be restored after the hash its owed counts come from is gone
  BattleCopy c;
  c.ships = EnemyShips;
  c.effects = ActiveEffects;
  c.mission = Mission;
  c.scene = Scene;
  c.generator = RandomGeneratorState();
  return c;
}

// The lists are replaced under any index built from them, so ResetBattleIndexes runs after the
// assignments.
void RestoreBattle(const BattleCopy& c) {
  EnemyShips = c.ships;
  ActiveEffects = c.effects;
  Mission = c.mission;
  Scene = c.scene;
  SeedRandom(c.generator);
  ResetBattleIndexes();
}
