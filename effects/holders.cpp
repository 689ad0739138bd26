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
// The one exception (FastPaths.LastingAimIndex): the aim index's entries for effects aiming at
// effects carry over from update to update, see below.
#include <algorithm>
#include <iterator>
#include <vector>

#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects_internal.h"
#include "effects/side_indexes.h"
#include "enemies/enemies.h"
#include "engine/prefetch.h"

EffectIndexRecord EffectIndexes;

namespace {

// The aim index in two parts. The effects' entries outlive the update: an effect takes another as
// its target only when it is spawned (appended) and afterwards only lets go of it or is renamed
// by RemoveEffect, which keeps the entries in step; so they stay complete from one update to the
// next, and each update only enters the effects appended since. The weapons' entries (hardpoints,
// ship weapons) are entered afresh in every update, since their targets are chosen between
// updates; the slots holding them are remembered so that the next update can take them out
// without clearing every list.
std::vector<Integer> weaponSlots;  // slots of EffectIndexes.AimedAt that may hold weapon entries

// Every aim list emptied: no list is marked.
void ForgetAimMarks() { std::fill(std::begin(EffectIndexes.AimMarks), std::end(EffectIndexes.AimMarks), 0); }

// The ship weapons that may aim at an effect (FastPaths.WeaponAimList): every ship weapon whose
// target names an effect, and some that no longer do. A ship weapon takes an effect as its target
// only when its own update chooses one (NoteShipWeaponAimsAtEffect); a walk of the whole fleet
// finds all those aiming already and starts the list afresh, and a ship's move in the list takes
// its entries along. So each update's weapon entries come from a few listed weapons instead of a
// walk that reads every weapon of a big fleet, scattered over large records. Sorted, the listed
// weapons are entered in the walk's order.
struct WeaponRef {
  Integer ship = 0, weapon = 0;
  bool operator<(const WeaponRef& o) const { return ship != o.ship ? ship < o.ship : weapon < o.weapon; }
  bool operator==(const WeaponRef& o) const = default;
};
std::vector<WeaponRef> effectAimers;
bool effectAimersValid = false;
// Ships' turrets that choose effects between two effect updates: past this many entries the list
// is given up and the next update walks the fleet (an effect update prunes it).
constexpr size_t kMostEffectAimers = 4096;

template <typename T>
[[gnu::noinline]] void GrowLists(std::vector<std::vector<T>>& lists, Long at) {
  lists.resize(static_cast<size_t>(at) + 1);
}

// Every removal asks for two lists that mostly exist: the test is inline, the growth a call.
template <typename T>
inline std::vector<T>& Slot(std::vector<std::vector<T>>& lists, Long at) {
  if (static_cast<size_t>(at) >= lists.size()) [[unlikely]] GrowLists(lists, at);
  return lists[static_cast<size_t>(at)];
}

}  // namespace

// A target beyond the list is entered too: an effect appended there later finds its holders.
void EnterAim(Long effect) {
  const EffectRec& e = ActiveEffects[effect];
  if (e.TargetKind == ObjectEffect && e.TargetIndex > 0) {
    Slot(EffectIndexes.AimedAt, e.TargetIndex).push_back(EffectHolder{HolderEffect, static_cast<Integer>(effect), 0});
    MarkAimList(e.TargetIndex);
  }
}

namespace {

void EnterWeaponAim(Integer target, const EffectHolder& holder) {
  Slot(EffectIndexes.AimedAt, target).push_back(holder);
  MarkAimList(target);
  weaponSlots.push_back(target);
}

void EnterHardpointAims() {
  const List<Hardpoint>& slots = Mission.Station.Hardpoints;
  for (Long h = 1; h <= slots.Upper(); ++h) {
    const TargetCandidate& t = slots[h].Target;
    if (t.Kind == ObjectEffect && t.Index > 0)
      EnterWeaponAim(t.Index, EffectHolder{HolderHardpoint, static_cast<Integer>(h), 0});
  }
}

// The literal walk of every ship weapon; it lists those it finds aiming at an effect afresh.
void EnterShipWeaponAimsByWalk() {
  effectAimers.clear();
  // Every update reads one target from each weapon of a big fleet, scattered over records much
  // larger than a target, so the walk waits on memory: it asks for a ship's list some ships
  // ahead, and for its weapons' targets when that list has arrived. Nothing here changes a list,
  // so the records are reached through plain pointers, with the lengths read once.
  constexpr Long kListsAhead = 8, kTargetsAhead = 4;
  const Long ships = EnemyShips.Upper();
  const EnemyShip* const fleet = EnemyShips.items.data();
  for (Long s = 1; s <= ships; ++s) {
    if (s + kListsAhead <= ships) PrefetchLine(&fleet[s + kListsAhead].Weapons);
    if (s + kTargetsAhead <= ships)
      for (const ShipWeapon& w : fleet[s + kTargetsAhead].Weapons.items) PrefetchLine(&w.Target);
    const std::vector<ShipWeapon>& weapons = fleet[s].Weapons.items;
    const ShipWeapon* const first = weapons.data();
    const size_t count = weapons.size();
    for (size_t w = 1; w < count; ++w) {
      const TargetCandidate& t = first[w].Target;
      if (t.Kind == ObjectEffect && t.Index > 0) [[unlikely]] {
        const WeaponRef at{static_cast<Integer>(s), static_cast<Integer>(w)};
        EnterWeaponAim(t.Index, EffectHolder{HolderShipWeapon, at.ship, at.weapon});
        effectAimers.push_back(at);
      }
    }
  }
  effectAimersValid = true;
}

// The listed weapons that still aim at an effect, in the walk's order; the others leave the list.
void EnterShipWeaponAimsFromList() {
  std::sort(effectAimers.begin(), effectAimers.end());
  effectAimers.erase(std::unique(effectAimers.begin(), effectAimers.end()), effectAimers.end());
  size_t kept = 0;
  for (const WeaponRef at : effectAimers) {
    if (!EnemyShips.Valid(at.ship) || !EnemyShips[at.ship].Weapons.Valid(at.weapon)) continue;
    const TargetCandidate& t = EnemyShips[at.ship].Weapons[at.weapon].Target;
    if (!(t.Kind == ObjectEffect && t.Index > 0)) continue;
    EnterWeaponAim(t.Index, EffectHolder{HolderShipWeapon, at.ship, at.weapon});
    effectAimers[kept++] = at;
  }
  effectAimers.resize(kept);
}

// The weapon entries: the literal form walks every ship weapon.
void EnterWeaponAims(bool mayUseList) {
  EnterHardpointAims();
  if (mayUseList && effectAimersValid && FastPaths.WeaponAimList) EnterShipWeaponAimsFromList();
  else EnterShipWeaponAimsByWalk();
}

// Literal form: every list cleared, then the weapons and every effect entered.
void BuildAimIndex() {
  for (std::vector<EffectHolder>& list : EffectIndexes.AimedAt) list.clear();
  ForgetAimMarks();
  weaponSlots.clear();
  EnterWeaponAims(false);
  const Long upper = ActiveEffects.Upper();
  for (Long e = 1; e <= upper; ++e) EnterAim(e);
  EffectIndexes.EffectEntriesSeen = upper;
  EffectIndexes.Aim.built = true;
  EffectIndexes.EffectEntriesValid = true;
}

// Most removals in an effects update find a few effects appended since the last (explosions,
// flashes), nearly none of them aiming at an effect: the test is made on the records directly,
// and only an effect that aims is entered through EnterAim.
void CatchUpAimIndex() {
  const Long upper = ActiveEffects.Upper();
  const EffectRec* const records = ActiveEffects.items.data();
  for (Long e = EffectIndexes.EffectEntriesSeen + 1; e <= upper; ++e)
    if (records[e].TargetKind == ObjectEffect) [[unlikely]] EnterAim(e);
  EffectIndexes.EffectEntriesSeen = upper;
}

// Inside an update, when the effects' entries carried over: the last update's weapon entries
// taken out, this update's entered, and the effects appended since entered.
void RefreshAimIndex() {
  for (Integer slot : weaponSlots) {
    if (static_cast<size_t>(slot) >= EffectIndexes.AimedAt.size()) continue;
    std::vector<EffectHolder>& list = EffectIndexes.AimedAt[static_cast<size_t>(slot)];
    list.erase(std::remove_if(list.begin(), list.end(), [](const EffectHolder& h) { return h.Kind != HolderEffect; }),
               list.end());
    if (list.empty()) UnmarkAimList(slot);
  }
  weaponSlots.clear();
  EnterWeaponAims(true);
  CatchUpAimIndex();
  EffectIndexes.Aim.built = true;
}

}  // namespace

void EnterShipNames(Long effect) {
  const EffectRec& e = ActiveEffects[effect];
  const Integer i = static_cast<Integer>(effect);
  Integer last = 0;  // one entry per ship and effect
  auto enter = [&last, i](Integer ship) {
    if (ship <= 0 || ship == last) return;
    Slot(EffectIndexes.NamingShip, ship).push_back(i);
    last = ship;
  };
  if (e.TargetKind == ObjectShip) enter(e.TargetIndex);
  if (e.OwnerKind == ObjectShip || e.OwnerKind == ObjectShipMount || e.OwnerKind == ObjectShipBarrel) enter(e.OwnerIndex);
  if (e.LastHitKind == ObjectShip) enter(e.LastHitIndex);
}

namespace {

void BuildShipIndex() {
  for (std::vector<Integer>& list : EffectIndexes.NamingShip) list.clear();
  const Long upper = ActiveEffects.Upper();
  for (Long e = 1; e <= upper; ++e) EnterShipNames(e);
  EffectIndexes.Ship.seen = upper;
  EffectIndexes.Ship.built = true;
}

// Built on first use in an update, afterwards caught up with the effects appended since.
// Every list a caller may ask for exists afterwards, so that no later lookup moves the lists.
void Refresh(SideIndex& index, void (*build)(), void (*enter)(Long)) {
  if (!index.open || !index.built) {
    build();
  } else {
    const Long upper = ActiveEffects.Upper();
    for (Long e = index.seen + 1; e <= upper; ++e) enter(e);
    index.seen = upper;
  }
  Slot(EffectIndexes.AimedAt, ActiveEffects.Upper());
  Slot(EffectIndexes.NamingShip, EnemyShips.Upper());
}

// Outside an update the index is built afresh at every use, inside one on its first use (or, on
// the lasting path, only its weapon entries are), then caught up with the effects appended since.
// Every list a caller may ask for exists afterwards, so that no later lookup moves the lists.
void BringAimIndexUpToDate() {
  if (!EffectIndexes.Aim.open) BuildAimIndex();
  else if (EffectIndexes.Aim.built) { if (EffectIndexes.EffectEntriesSeen != ActiveEffects.Upper()) CatchUpAimIndex(); }
  else if (EffectIndexes.EffectEntriesValid && FastPaths.LastingAimIndex) RefreshAimIndex();
  else BuildAimIndex();
  Slot(EffectIndexes.AimedAt, ActiveEffects.Upper());
  Slot(EffectIndexes.NamingShip, EnemyShips.Upper());
}

const std::vector<Integer> kNoEffects;

}  // namespace

void OpenBattleIndexes() {
  EffectIndexes.Aim = SideIndex{};
  EffectIndexes.Ship = SideIndex{};
  EffectIndexes.Aim.open = EffectIndexes.Ship.open = true;
}

void OpenShipIndex() {
  EffectIndexes.Aim = SideIndex{};
  EffectIndexes.Ship = SideIndex{};
  EffectIndexes.Ship.open = true;
}

void CloseBattleIndexes() {
  EffectIndexes.Aim = SideIndex{};
  EffectIndexes.Ship = SideIndex{};
}

void ResetBattleIndexes() {
  CloseBattleIndexes();
  ResetWaypointGrid();
  ForgetMountFrames();
  EffectIndexes.EffectEntriesValid = false;
  EffectIndexes.EffectEntriesSeen = 0;
  weaponSlots.clear();
  effectAimers.clear();
  effectAimersValid = false;
  EffectIndexes.AimedAt.clear();
  EffectIndexes.AimedAt.shrink_to_fit();
  ForgetAimMarks();
  EffectIndexes.NamingShip.clear();
  EffectIndexes.NamingShip.shrink_to_fit();
}

// HoldersAimingAtRemovedAndLast in full. The last record's list exists once the index is up to
// date, so its lookup grows nothing and the removed record's list (looked up first) stays where it
// is.
AimLists AimListsAfterUpdate(Integer removed, Integer last) {
  BringAimIndexUpToDate();
  // Both are effects of the list, whose lists exist now: no lookup grows the lists.
  if (removed < 1 || last > ActiveEffects.Upper() || removed > last) [[unlikely]] {
    std::vector<EffectHolder>& atRemoved = Slot(EffectIndexes.AimedAt, removed);
    return AimLists{&atRemoved, &Slot(EffectIndexes.AimedAt, last)};
  }
  std::vector<EffectHolder>* const lists = EffectIndexes.AimedAt.data();
  return AimLists{&lists[removed], &lists[last]};
}

void NoteWeaponEntriesMoved(Integer to) { weaponSlots.push_back(to); }

void ForgetEffectEntries() {
  EffectIndexes.EffectEntriesValid = false;
  effectAimersValid = false;  // the literal removal runs without ship moves noted
}

void NoteShipWeaponAimsAtEffect(Integer ship, Integer weapon) {
  if (!effectAimersValid) return;  // the next walk of the fleet finds it
  if (effectAimers.size() >= kMostEffectAimers) {
    effectAimers.clear();
    effectAimersValid = false;
    return;
  }
  effectAimers.push_back(WeaponRef{ship, weapon});
}

const std::vector<Integer>& EffectsNamingShip(Integer ship) {
  Refresh(EffectIndexes.Ship, BuildShipIndex, EnterShipNames);
  if (ship <= 0) return kNoEffects;
  return Slot(EffectIndexes.NamingShip, ship);
}

void NoteShipContact(Integer effect, Integer ship) {
  if (EffectIndexes.Ship.built && EffectIndexes.Ship.open && ship > 0)
    Slot(EffectIndexes.NamingShip, ship).push_back(effect);
}

void NoteShipMoved(Integer from, Integer to) {
  EffectIndexes.Aim.built = false;  // its ship-weapon entries name ships by index: entered again when next used
  for (WeaponRef& at : effectAimers)
    if (at.ship == from) at.ship = to;
  if (!(EffectIndexes.Ship.built && EffectIndexes.Ship.open)) return;
  Slot(EffectIndexes.NamingShip, std::max(from, to));
  std::vector<Integer>& source = EffectIndexes.NamingShip[static_cast<size_t>(from)];
  std::vector<Integer>& target = EffectIndexes.NamingShip[static_cast<size_t>(to)];
  target.swap(source);
  source.clear();
}
