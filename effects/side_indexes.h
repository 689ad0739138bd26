// The state of the removals' side indexes (holders.cpp explains them), and the steps every removal
// of an effects update takes on them. A big battle removes about a thousand records a frame, most
// of them explosions and particles that nothing aims at, with the index caught up: for those the
// lookup of the two aim lists and the note of the removal are a few tests, made here in line in
// the removal rather than in two calls of their own. Anything more goes to holders.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/effects_internal.h"
#include "enemies/enemies.h"

struct SideIndex {
  bool open = false;   // inside an update
  bool built = false;
  Long seen = 0;       // effects up to here are entered
};

struct EffectIndexRecord {
  SideIndex Aim, Ship;
  // The aim index's entries for effects aiming at effects, which carry over from update to update.
  bool EffectEntriesValid = false;
  Long EffectEntriesSeen = 0;                     // effects up to here are entered
  std::vector<std::vector<EffectHolder>> AimedAt;  // by effect index
  std::vector<std::vector<Integer>> NamingShip;    // by ship index: effects
  // Bit k is set whenever AimedAt[k] may hold entries; clear, the list holds none. A removal
  // tests the bits of its two records instead of reading their lists, which lie a cache line
  // apart for most removals, in a table the size of the battle's; the bits of a whole battle
  // fill 4 kB.
  uint64_t AimMarks[(kMaxEffects + 64) / 64] = {};
};
extern EffectIndexRecord EffectIndexes;

// AimedAt[k] may hold entries now (k an effect index, 1 .. kMaxEffects; others are not marked).
inline void MarkAimList(Long k) {
  if (k >= 0 && k <= kMaxEffects) EffectIndexes.AimMarks[k >> 6] |= uint64_t{1} << (k & 63);
}
// AimedAt[k] holds no entries now.
inline void UnmarkAimList(Long k) {
  if (k >= 0 && k <= kMaxEffects) EffectIndexes.AimMarks[k >> 6] &= ~(uint64_t{1} << (k & 63));
}
// Whether AimedAt[k] may hold entries: false only for a list that surely holds none.
inline bool MayBeAimedAt(Long k) {
  if (k < 0 || k > kMaxEffects) return true;
  return (EffectIndexes.AimMarks[k >> 6] >> (k & 63) & 1) != 0;
}

// The effect's entries: what it aims at, and the ships it names.
void EnterAim(Long effect);
void EnterShipNames(Long effect);
// HoldersAimingAtRemovedAndLast with the index brought up to date first.
AimLists AimListsAfterUpdate(Integer removed, Integer last);

// The records that aimed at a removal's removed record and at the list's last record (the two
// may be one) when last seen; the references stay valid until the next index call. Most removals
// of an effects update find the index open, built and caught up, and both lists there already:
// bringing it up to date would do nothing and no lookup would grow a list, so the two lists are
// returned at once.
inline AimLists HoldersAimingAtRemovedAndLast(Integer removed, Integer last) {
  const Long upper = ActiveEffects.Upper();
  const EffectIndexRecord& x = EffectIndexes;
  if (x.Aim.open && x.Aim.built && x.EffectEntriesSeen == upper && removed >= 1 && removed <= last &&
      last <= upper && static_cast<size_t>(upper) < x.AimedAt.size() &&
      static_cast<size_t>(EnemyShips.Upper()) < x.NamingShip.size()) [[likely]] {
    std::vector<EffectHolder>* const lists = EffectIndexes.AimedAt.data();
    return AimLists{&lists[removed], &lists[last]};
  }
  return AimListsAfterUpdate(removed, last);
}

// Whether the index, caught up inside an update, marks neither the removed nor the last record as
// aimed at: then neither list holds entries, and a removal need not look them up. False when the
// index would have to be brought up to date first, whose marks are not yet to be trusted.
inline bool SurelyNotAimedAt(Integer removed, Integer last) {
  const EffectIndexRecord& x = EffectIndexes;
  return x.Aim.open && x.Aim.built && x.EffectEntriesSeen == ActiveEffects.Upper() && !MayBeAimedAt(removed) &&
         !MayBeAimedAt(last);
}

// RemoveEffect shrank the list.
inline void NoteEffectsShrunk() {
  const Long upper = ActiveEffects.Upper();
  if (EffectIndexes.EffectEntriesSeen > upper) EffectIndexes.EffectEntriesSeen = upper;
  if (EffectIndexes.Ship.seen > upper) EffectIndexes.Ship.seen = upper;
}

// RemoveEffect through the holders shrank the list and, when `removed` was not the last, moved the
// last record there and renamed what aims at it: the indexes enter it there. The effects' entries
// are kept in step outside an update too, since the next update reuses them.
inline void NoteEffectRemoved(Integer removed, Integer last) {
  NoteEffectsShrunk();
  if (removed >= last) return;
  if (EffectIndexes.EffectEntriesValid && ActiveEffects[removed].TargetKind == ObjectEffect) EnterAim(removed);
  if (EffectIndexes.Ship.built && EffectIndexes.Ship.open) EnterShipNames(removed);
}
