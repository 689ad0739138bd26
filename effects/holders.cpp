// The side indexes of the fast removals: for each effect, the records that aim at it (target kind
// 10: hardpoints, ship weapons and other effects), and for each ship, the effects that name it
// (target kind 4, owner kinds 4 .. 6, contact record). With them RemoveEffect, DestroyEnemy and
// RemoveEnemy visit only the holders of the elements concerned instead of every record.
//
// An index lives for one update (the fleet's or the effects'): it is built on its first use there,
// kept in step with what the update changes, and dropped at its end, so that nothing written
// between updates (targets chosen, battles loaded, lists re-created) can leave it stale. Outside
// an update every use builds it afresh. Entries may go stale inside an update (a target released,
// a record moved): each user checks that the holder still names the element, and every operation
// on a holder is one that a second visit leaves unchanged. New effects are appended at the end
// only, so an index catches up on them by walking the records past the end it last saw.
#include <algorithm>
#include <vector>

#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects_internal.h"
#include "enemies/enemies.h"

namespace {

struct Index {
  bool open = false;            // inside an update
  bool built = false;
  Long seen = 0;                // effects up to here are entered
};

Index aimIndex, shipIndex;
std::vector<std::vector<EffectHolder>> aimedAt;    // by effect index
std::vector<std::vector<Integer>> namingShip;      // by ship index: effects

template <typename T>
std::vector<T>& Slot(std::vector<std::vector<T>>& lists, Long at) {
  if (static_cast<size_t>(at) >= lists.size()) lists.resize(static_cast<size_t>(at) + 1);
  return lists[static_cast<size_t>(at)];
}

void EnterAim(Long effect) {
  const EffectRec& e = ActiveEffects[effect];
  if (e.TargetKind == ObjectEffect && e.TargetIndex > 0 && e.TargetIndex <= ActiveEffects.Upper())
    Slot(aimedAt, e.TargetIndex).push_back(EffectHolder{HolderEffect, static_cast<Integer>(effect), 0});
}

void BuildAimIndex() {
  for (std::vector<EffectHolder>& list : aimedAt) list.clear();
  const Long upper = ActiveEffects.Upper();
  const List<Hardpoint>& slots = Mission.Station.Hardpoints;
  for (Long h = 1; h <= slots.Upper(); ++h) {
    const TargetCandidate& t = slots[h].Target;
    if (t.Kind == ObjectEffect && t.Index > 0 && t.Index <= upper)
      Slot(aimedAt, t.Index).push_back(EffectHolder{HolderHardpoint, static_cast<Integer>(h), 0});
  }
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const List<ShipWeapon>& weapons = EnemyShips[s].Weapons;
    for (Long w = 1; w <= weapons.Upper(); ++w) {
      const TargetCandidate& t = weapons[w].Target;
      if (t.Kind == ObjectEffect && t.Index > 0 && t.Index <= upper)
        Slot(aimedAt, t.Index).push_back(
            EffectHolder{HolderShipWeapon, static_cast<Integer>(s), static_cast<Integer>(w)});
    }
  }
  for (Long e = 1; e <= upper; ++e) EnterAim(e);
  aimIndex.seen = upper;
  aimIndex.built = true;
}

void EnterShipNames(Long effect) {
  const EffectRec& e = ActiveEffects[effect];
  const Integer i = static_cast<Integer>(effect);
  Integer last = 0;  // one entry per ship and effect
  auto enter = [&last, i](Integer ship) {
    if (ship <= 0 || ship == last) return;
    Slot(namingShip, ship).push_back(i);
    last = ship;
  };
  if (e.TargetKind == ObjectShip) enter(e.TargetIndex);
  if (e.OwnerKind == ObjectShip || e.OwnerKind == ObjectShipMount || e.OwnerKind == ObjectShipBarrel) enter(e.OwnerIndex);
  if (e.LastHitKind == ObjectShip) enter(e.LastHitIndex);
}

void BuildShipIndex() {
  for (std::vector<Integer>& list : namingShip) list.clear();
  const Long upper = ActiveEffects.Upper();
  for (Long e = 1; e <= upper; ++e) EnterShipNames(e);
  shipIndex.seen = upper;
  shipIndex.built = true;
}

// Built on first use in an update, afterwards caught up with the effects appended since.
// Every list a caller may ask for exists afterwards, so that no later lookup moves the lists.
void Refresh(Index& index, void (*build)(), void (*enter)(Long)) {
  if (!index.open || !index.built) {
    build();
  } else {
    const Long upper = ActiveEffects.Upper();
    for (Long e = index.seen + 1; e <= upper; ++e) enter(e);
    index.seen = upper;
  }
  Slot(aimedAt, ActiveEffects.Upper());
  Slot(namingShip, EnemyShips.Upper());
}

const std::vector<EffectHolder> kNoHolders;
const std::vector<Integer> kNoEffects;

}  // namespace

void OpenBattleIndexes() {
  aimIndex = Index{};
  shipIndex = Index{};
  aimIndex.open = shipIndex.open = true;
}

void OpenShipIndex() {
  aimIndex = Index{};
  shipIndex = Index{};
  shipIndex.open = true;
}

void CloseBattleIndexes() {
  aimIndex = Index{};
  shipIndex = Index{};
}

void ResetBattleIndexes() {
  CloseBattleIndexes();
  aimedAt.clear();
  aimedAt.shrink_to_fit();
  namingShip.clear();
  namingShip.shrink_to_fit();
}

std::vector<EffectHolder>& HoldersAimingAt(Integer effect) {
  Refresh(aimIndex, BuildAimIndex, EnterAim);
  return Slot(aimedAt, effect);
}

const std::vector<Integer>& EffectsNamingShip(Integer ship) {
  Refresh(shipIndex, BuildShipIndex, EnterShipNames);
  if (ship <= 0) return kNoEffects;
  return Slot(namingShip, ship);
}

void NoteEffectMoved(Integer to) {
  if (aimIndex.built && aimIndex.open) EnterAim(to);
  if (shipIndex.built && shipIndex.open) EnterShipNames(to);
}

void NoteEffectsShrunk() {
  const Long upper = ActiveEffects.Upper();
  if (aimIndex.seen > upper) aimIndex.seen = upper;
  if (shipIndex.seen > upper) shipIndex.seen = upper;
}

void NoteShipContact(Integer effect, Integer ship) {
  if (shipIndex.built && shipIndex.open && ship > 0) Slot(namingShip, ship).push_back(effect);
}

void NoteShipMoved(Integer from, Integer to) {
  aimIndex.built = false;  // its ship-weapon entries name ships by index: built again when next used
  if (!(shipIndex.built && shipIndex.open)) return;
  Slot(namingShip, std::max(from, to));
  std::vector<Integer>& source = namingShip[static_cast<size_t>(from)];
  std::vector<Integer>& target = namingShip[static_cast<size_t>(to)];
  target.swap(source);
  source.clear();
}
