// A group's composition: up to three designs picked by a walk over the classes, bought from the
// group's value budget, sorted (higher classes, then dearer designs first), topped up with small
// craft, laid out in formation, and given their share of the salvage budget.
//
// Buying can run long on a huge budget (late waves; prices below the budget's precision leave it
// unchanged), so every buying step stops at kMaxGroupShips ships. A design whose price is not
// above 0 would be bought without the budget falling and never enters a pool (outside the
// showcase, where one ship of the first class-4 design is taken at price 0). A race with no
// fitting design in any class gets an empty group.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/gamedata.h"
#include "core/waves.h"
#include "core/waves_internal.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"

namespace {

constexpr int kMaxPicks = 3;
constexpr int kExtraAttempts = 20;   // pick attempts after the first pick
constexpr int kClassCount = 6;       // empty attempts in a row that have tried every class
constexpr Single kSmallCraftLimit = 100;

// The working state of one composition.
struct Composition {
  Integer Wave = 0;
  Integer Race = 0;
  bool Showcase = false;
  Single Budget = 0;   // B
  Integer Class = 0;   // c, the class of the next attempt
  Integer Direction = 0;
  Long Ships = 0;      // ships bought so far
  List<DesignPick> Picks;
};

bool IsPicked(const Composition& comp, Integer design) {
  for (Long i = 1; i <= comp.Picks.Upper(); ++i)
    if (comp.Picks[i].Design == design) return true;
  return false;
}

// The most ships of this design the first purchase takes: large ships by how long the design has
// been in service (1 .. 5), small craft up to 100.
Single PickLimit(const EnemyDesign& design, Integer wave) {
  if (design.Class <= 2) return kSmallCraftLimit;
  const Long limit = (Long{wave} - design.Wave) / 5 + 1;
  return static_cast<Single>(std::clamp<Long>(limit, 1, 5));
}

void BuyOne(Composition& comp, DesignPick& pick) {
  pick.Count = static_cast<Single>(double(pick.Count) + 1);
  comp.Budget = static_cast<Single>(double(comp.Budget) - pick.Cost);
  ++comp.Ships;
}

// One pick attempt for the current class: true when it added a pick.
bool AttemptPick(Composition& comp) {
  std::vector<Integer> pool;
  for (Long d = 1; d <= EnemyDesigns.Upper(); ++d) {
    const EnemyDesign& design = EnemyDesigns[d];
    if (design.Race != comp.Race || design.Class != comp.Class) continue;
    if (!comp.Showcase && design.Wave > comp.Wave) continue;
    const Single price = comp.Showcase ? 0 : DesignPrice(static_cast<Integer>(d), comp.Wave);
    if (!(price <= comp.Budget)) continue;
    if (!comp.Showcase && !(price > 0)) continue;
    if (IsPicked(comp, static_cast<Integer>(d))) continue;
    pool.push_back(static_cast<Integer>(d));
  }
  if (pool.empty()) {
    comp.Class = static_cast<Integer>(comp.Class + comp.Direction);
    if (comp.Class < 1) comp.Class = kClassCount;
    if (comp.Class > kClassCount) comp.Class = 1;
    return false;
  }

  DesignPick pick;
  pick.Class = comp.Class;
  if (comp.Showcase) {
    pick.Design = pool.front();
    pick.Count = 1;
    ++comp.Ships;
  } else {
    pick.Design = pool[static_cast<size_t>(RandomInteger(1, static_cast<Integer>(pool.size())) - 1)];
    pick.Cost = DesignPrice(pick.Design, comp.Wave);
    const Single limit = PickLimit(EnemyDesigns[pick.Design], comp.Wave);
    // The first purchase spends at most half of the budget left.
    Single half = static_cast<Single>(double(comp.Budget) * 0.5);
    while (half > 0 && pick.Cost <= comp.Budget && pick.Count != limit && comp.Ships < kMaxGroupShips) {
      BuyOne(comp, pick);
      half = static_cast<Single>(double(half) - pick.Cost);
    }
  }
  comp.Picks.Append(pick);
  comp.Class = NextPickClass(comp.Class, comp.Direction);
  return true;
}

// The picks: a first one (stopping after every class came up empty), then up to 20 attempts for
// a second and a third.
void PickDesigns(Composition& comp) {
  for (int empty = 0; comp.Picks.Empty() && empty < kClassCount;)
    if (!AttemptPick(comp)) ++empty;
  if (comp.Picks.Empty() || comp.Showcase) return;
  for (int attempt = 0; attempt < kExtraAttempts && comp.Picks.Upper() < kMaxPicks; ++attempt) AttemptPick(comp);
}

// Buying in turns: one more ship for every pick that still fits the budget, pass after pass.
void BuyInTurns(Composition& comp) {
  bool bought = true;
  while (comp.Budget > 0 && bought && comp.Ships < kMaxGroupShips) {
    bought = false;
    for (Long i = 1; i <= comp.Picks.Upper() && comp.Budget > 0 && comp.Ships < kMaxGroupShips; ++i) {
      DesignPick& pick = comp.Picks[i];
      if (pick.Cost <= comp.Budget) {
        BuyOne(comp, pick);
        bought = true;
      }
    }
  }
}

// Higher classes first, then dearer designs first.
void SortPicks(List<DesignPick>& picks) {
  for (Long i = 1; i < picks.Upper(); ++i)
    for (Long j = i + 1; j <= picks.Upper(); ++j)
      if (picks[i].Class < picks[j].Class || (picks[i].Class == picks[j].Class && picks[i].Cost < picks[j].Cost))
        std::swap(picks[i], picks[j]);
}

// What is left buys small craft, one per pick and pass, even past the end of the budget.
void TopUpSmallCraft(Composition& comp) {
  bool found = true;
  while (comp.Budget > 0 && found && comp.Ships < kMaxGroupShips) {
    found = false;
    for (Long i = 1; i <= comp.Picks.Upper(); ++i) {
      DesignPick& pick = comp.Picks[i];
      if (pick.Class > 2) continue;
      found = true;
      if (comp.Budget > 0 && comp.Ships < kMaxGroupShips) BuyOne(comp, pick);
    }
  }
}

}  // namespace

Single DesignPrice(Integer design, Integer wave) {
  const EnemyDesign& d = EnemyDesigns[design];
  return static_cast<Single>(double(Long{wave} - d.Wave + 1) * d.ValueLvl + d.Value);
}

Single DesignSize(Integer design) {
  const Single size = GeometryModel(EnemyDesigns[design].Model).ScaleZ;
  return std::isfinite(size) && size > 0 ? size : 1.0f;
}

Integer NextPickClass(Integer c, Integer direction) {
  auto up = [c](Integer lo, Integer hi) { return static_cast<Integer>(c + RandomInteger(lo, hi)); };
  auto down = [c](Integer lo, Integer hi) { return static_cast<Integer>(c - RandomInteger(lo, hi)); };
  if (direction > 0) {
    switch (c) {
      case 5: return Rnd() < 0.5f ? 1 : 6;
      case 6: return static_cast<Integer>(RandomInteger(0, 1) + 1);
      default: return up(1, 2);
    }
  }
  switch (c) {
    case 1: return Rnd() < 0.5f ? static_cast<Integer>(6 - RandomInteger(0, 1)) : Integer{1};
    case 2: return 1;
    case 6: return static_cast<Integer>(6 - RandomInteger(1, 3));
    default: return down(1, 2);
  }
}

void ComposeWaveGroup(Integer waveNumber, Wave& wave, Single groupValue, Single groupResources,
                      const D3DVECTOR& position, Integer jumpPoint, Single launchTime, Integer arrivalMode,
                      bool logFlag) {
  Composition comp;
  comp.Wave = waveNumber;
  comp.Race = wave.Race;
  comp.Showcase = Screen == 5;
  comp.Budget = groupValue;
  comp.Class = comp.Showcase ? Integer{4} : RandomInteger(1, 6);
  comp.Direction = Rnd() < 0.5f ? 1 : -1;

  PickDesigns(comp);
  if (!comp.Showcase) BuyInTurns(comp);
  SortPicks(comp.Picks);
  if (!comp.Showcase) TopUpSmallCraft(comp);
  for (Long i = 1; i <= comp.Picks.Upper(); ++i) comp.Picks[i].Cost = DesignSize(comp.Picks[i].Design);

  List<DesignPick> ships;
  PlaceFormations(comp.Picks, ships);

  const Long g = wave.Groups.Append();
  WaveGroup& group = wave.Groups[g];
  group.Pending = kTrue;
  group.LaunchTime = launchTime;
  group.Position = position;
  group.JumpPoint = jumpPoint;
  group.ArrivalMode = arrivalMode;
  Long classSum = 0;
  for (Long s = 1; s <= ships.Upper(); ++s) classSum += ships[s].Class;
  // Salvage in proportion to the class: a cruiser carries twice a gunship's share. Each ship is
  // written once, in full (the largest groups hold thousands).
  group.Ships.items.reserve(static_cast<size_t>(ships.Upper()) + 1);
  for (Long s = 1; s <= ships.Upper(); ++s) {
    WaveShip ship;
    ship.Design = ships[s].Design;
    ship.Offset = ships[s].Offset;
    ship.Value = static_cast<Single>(double(ships[s].Class) / classSum * groupResources);
    group.Ships.items.push_back(ship);
  }

  if (logFlag) WriteWaveLogLine(WaveLogGroupLine(static_cast<Integer>(g), comp.Picks));
}
