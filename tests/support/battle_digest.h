// Digests of the running battle for tests that run one battle two ways and compare them frame by
// frame: everything a wave snapshot stores (through the snapshot's own field list), plus what it
// does not store (death steps and phases, the threat lists with later duplicates dropped, the EMP
// counters, the selection, score and kills, and the random generator's state).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mission.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "backdrop/backdrop.h"

struct BattleDigest {
  uint64_t stored = 0;  // through the snapshot's field list
  uint64_t extra = 0;   // the rest
  bool operator==(const BattleDigest& o) const { return stored == o.stored && extra == o.extra; }
  bool operator!=(const BattleDigest& o) const { return !(*this == o); }
};

BattleDigest DigestBattle();

// The values behind a digest, each with a name, for naming the first difference.
std::vector<std::pair<std::string, uint64_t>> DigestValues();
// The first differing values of two DigestValues lists, a line each (at most `limit`).
std::vector<std::string> FirstDifferences(const std::vector<std::pair<std::string, uint64_t>>& a,
                                          const std::vector<std::pair<std::string, uint64_t>>& b, size_t limit);

// A whole copy of the battle's global records and the generator, to run one battle twice.
struct BattleCopy {
  List<EnemyShip> ships;
  List<EffectRec> effects;
  MissionRec mission;
  SceneRec scene;
  uint64_t generator = 0;
};
BattleCopy CopyBattle();
void RestoreBattle(const BattleCopy& copy);
