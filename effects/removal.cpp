// Effect removal: the last record moves into the hole, and every reference to the removed and the
// moved record is cleared or renamed.
//
// References to an effect: its owner's EffectLink (hardpoints, ship weapons), the Holder of the
// comet or debris piece it holds, the Target of hardpoints and ship weapons shooting at it
// (kind 10), other effects aimed at it (TargetKind 10), and its own entry in a grid shot list.
// Owner and holder links are found from the effect's own references and touched only where they
// name the effect concerned: two live effects may share an owner (a module's flash and its beam).
// The literal removal scans every hardpoint, ship weapon and effect for targets; the fast one
// (FastPaths.Removals) visits only the records the side index lists as aiming at the removed or
// the moved record, in the same order of effects on each record, and so leaves the same state.
#include <algorithm>

#include "backdrop/backdrop.h"
#include "core/fast_paths.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects_internal.h"
#include "effects/side_indexes.h"
#include "enemies/enemies.h"

namespace {

void ReleaseTarget(TargetCandidate& target) {
  target.Index = 0;
  target.Kind = 0;
  target.Point = D3DVECTOR{};
}

// Calls visit for the Target of every hardpoint and every ship weapon.
template <typename Visit>
void ForEachWeaponTarget(Visit visit) {
  List<Hardpoint>& slots = Mission.Station.Hardpoints;
  for (Long h = 1; h <= slots.Upper(); ++h) visit(slots[h].Target);
  WorkCounts.RemovalHolders += slots.Upper();
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    List<ShipWeapon>& weapons = EnemyShips[s].Weapons;
    for (Long w = 1; w <= weapons.Upper(); ++w) visit(weapons[w].Target);
    WorkCounts.RemovalHolders += weapons.Upper();
  }
}

// An effect aimed at a removed effect flies on (or keeps pointing) at its last world aim point.
void ReleaseEffectTarget(EffectRec& effect) {
  effect.TargetIndex = 0;
  effect.TargetSub = 0;
  effect.TargetKind = 0;
  effect.TargetPoint = effect.AimPoint;
}

// The Target a holder entry names when it still exists (hardpoint or ship weapon), else nullptr.
TargetCandidate* HolderTarget(const EffectHolder& h) {
  if (h.Kind == HolderHardpoint) {
    List<Hardpoint>& slots = Mission.Station.Hardpoints;
    return slots.Valid(h.A) ? &slots[h.A].Target : nullptr;
  }
  if (h.Kind == HolderShipWeapon && EnemyShips.Valid(h.A) && EnemyShips[h.A].Weapons.Valid(h.B))
    return &EnemyShips[h.A].Weapons[h.B].Target;
  return nullptr;
}

bool AimsAt(const EffectRec& e, Integer effect) { return e.TargetKind == ObjectEffect && e.TargetIndex == effect; }

// Whether EffectOwnerLink or EffectHolderLink can give a link at all: most removed and moved
// records are explosions and particles with neither, and these inline tests spare them the calls.
bool MayHaveOwnerLink(const EffectRec& e) {
  const Integer k = e.OwnerKind;
  return e.OwnerIndex >= 1 && (k == ObjectModule || k == ObjectModuleTurret || k == ObjectShipMount || k == ObjectShipBarrel);
}
bool MayHaveHolderLink(const EffectRec& e) {
  return e.TargetIndex >= 1 && (e.TargetKind == ObjectComet || e.TargetKind == ObjectDebris);
}

void UnlinkOwnerAndHolder(const EffectRec& removed, Integer i) {
  if (MayHaveOwnerLink(removed))
    if (Long* link = EffectOwnerLink(removed); link != nullptr && *link == i) *link = 0;
  if (MayHaveHolderLink(removed))
    if (Integer* holder = EffectHolderLink(removed); holder != nullptr && *holder == i) *holder = 0;
}

// The moved record (now at i) takes over its owner's and holder's links and its grid entry.
void RelinkMoved(const EffectRec& moved, Integer i, Integer last) {
  if (MayHaveOwnerLink(moved))
    if (Long* link = EffectOwnerLink(moved); link != nullptr && *link == last) *link = i;
  if (MayHaveHolderLink(moved))
    if (Integer* holder = EffectHolderLink(moved); holder != nullptr && *holder == last) *holder = i;
}

void RewriteMovedGridEntry(Integer i) {
  // Rewrite the moved projectile's entry in place; one outside the grid has none to rewrite.
  const EffectRec& moved = ActiveEffects[i];
  if (moved.Kind == EffectProjectile && moved.GridSlot != 0)
    AddEffectToGrid(i, moved.OwnerKind, moved.GridCell, moved.GridSlot);
}

// The fast removal's release of what aims at the removed record. Out of line, like the renaming
// below: most removals find nothing aiming at either record, and without the loops in it the
// removal keeps fewer registers to save and restore.
[[gnu::noinline]] void ReleaseAimsAtRemoved(std::vector<EffectHolder>& atRemoved, Integer i) {
  WorkCounts.RemovalHolders += static_cast<long long>(atRemoved.size());
  for (const EffectHolder& h : atRemoved) {
    if (h.Kind == HolderEffect) {
      if (ActiveEffects.Valid(h.A) && AimsAt(ActiveEffects[h.A], i)) ReleaseEffectTarget(ActiveEffects[h.A]);
    } else if (TargetCandidate* t = HolderTarget(h); t != nullptr && t->Kind == ObjectEffect && t->Index == i) {
      ReleaseTarget(*t);
    }
  }
  atRemoved.clear();
  UnmarkAimList(i);
}

// The fast removal's renaming of what aims at the record moved from last to i; its list becomes
// the (emptied) list of i.
[[gnu::noinline]] void RenameAimsAtLast(std::vector<EffectHolder>& atRemoved, std::vector<EffectHolder>& atLast,
                                        Integer i, Integer last) {
  WorkCounts.RemovalHolders += static_cast<long long>(atLast.size());
  bool weaponEntries = false;
  for (EffectHolder& h : atLast) {
    if (h.Kind == HolderEffect) {
      if (h.A == last) h.A = i;  // the moved record aiming at itself
      if (ActiveEffects.Valid(h.A) && AimsAt(ActiveEffects[h.A], last)) ActiveEffects[h.A].TargetIndex = i;
    } else {
      weaponEntries = true;
      if (TargetCandidate* t = HolderTarget(h); t != nullptr && t->Kind == ObjectEffect && t->Index == last)
        t->Index = i;
    }
  }
  // The effects' entries last from update to update: the stale ones go here, so that a
  // long-lived effect's list does not grow.
  atLast.erase(std::remove_if(atLast.begin(), atLast.end(),
                              [i](const EffectHolder& h) {
                                return h.Kind == HolderEffect &&
                                       !(ActiveEffects.Valid(h.A) && AimsAt(ActiveEffects[h.A], i));
                              }),
               atLast.end());
  atRemoved.swap(atLast);
  if (atRemoved.empty()) UnmarkAimList(i);
  else MarkAimList(i);
  if (atLast.empty()) UnmarkAimList(last);
  else MarkAimList(last);
  if (weaponEntries) NoteWeaponEntriesMoved(i);
}

// The fast removal. Every release and renaming touches only the holder's own target, so the
// holders may be visited in any order and twice; what aims at the removed record is released
// before anything is renamed to its index, as the literal order does. An effect at the last
// index that aims at the removed record is released before it moves, which is what the literal
// walk does to it after the move. Most removals in a big battle are of explosions and particles
// that nothing aims at: the owner, holder and grid steps are tested inline, the index's marks are
// looked at first for both records, and their lists only where the marks say they may hold entries
// (the lists of a big battle's removals lie a cache line apart, each a wait on memory).
[[gnu::noinline]] void RemoveEffectThroughHolders(Integer i) {
  std::vector<EffectRec>& records = ActiveEffects.items;
  const Integer last = static_cast<Integer>(ActiveEffects.Upper());
  {
    const EffectRec& removed = ActiveEffects[i];
    if (MayHaveOwnerLink(removed) || MayHaveHolderLink(removed)) UnlinkOwnerAndHolder(removed, i);
  }
  // Mostly nothing aims at either record, and the index says so at once.
  const bool aimedAt = !SurelyNotAimedAt(i, last);
  const AimLists lists = aimedAt ? HoldersAimingAtRemovedAndLast(i, last) : AimLists{};
  if (aimedAt && MayBeAimedAt(i) && !lists.AtRemoved->empty()) ReleaseAimsAtRemoved(*lists.AtRemoved, i);
  if (records[static_cast<size_t>(i)].Kind == EffectProjectile) {
    const EffectRec& removed = records[static_cast<size_t>(i)];
    RemoveEffectFromGrid(i, removed.OwnerKind, removed.GridCell);
  }
  if (i < last) {
    EffectRec& moved = records[static_cast<size_t>(i)];
    moved = records[static_cast<size_t>(last)];
    if (MayHaveOwnerLink(moved) || MayHaveHolderLink(moved)) RelinkMoved(moved, i, last);
    if (aimedAt && MayBeAimedAt(last) && !lists.AtLast->empty())
      RenameAimsAtLast(*lists.AtRemoved, *lists.AtLast, i, last);
    if (moved.Kind == EffectProjectile && moved.GridSlot != 0) RewriteMovedGridEntry(i);
  }
  records.pop_back();
  NoteEffectRemoved(i, last);
}

// The removal most of a big battle's are: of an explosion or particle that nothing names, with the
// list's last record one too: no owner or holder link, no grid entry, neither aimed at, and nothing
// the indexes would enter for the moved record. RemoveEffectThroughHolders does nothing else to
// them than the move and the shrink; its tests are made here first, on the same fields, and any
// other removal is left to it (false). Without calls, the common removal saves and restores no
// registers.
bool RemoveUnnamedEffect(Integer i) {
  std::vector<EffectRec>& records = ActiveEffects.items;
  const size_t count = records.size();
  if (i < 1 || static_cast<size_t>(i) >= count) return false;
  const Integer last = static_cast<Integer>(count - 1);
  EffectRec* const data = records.data();
  const EffectRec& removed = data[i];
  if (MayHaveOwnerLink(removed) || MayHaveHolderLink(removed) || removed.Kind == EffectProjectile) return false;
  if (!SurelyNotAimedAt(i, last)) return false;
  if (i < last) {
    const EffectRec& moved = data[last];
    if (MayHaveOwnerLink(moved) || MayHaveHolderLink(moved) || moved.Kind == EffectProjectile) return false;
    if (EffectIndexes.EffectEntriesValid && moved.TargetKind == ObjectEffect) return false;
    if (EffectIndexes.Ship.built && EffectIndexes.Ship.open) return false;
    data[i] = moved;
  }
  records.pop_back();
  NoteEffectsShrunk();
  return true;
}

// The literal removal: every hardpoint, ship weapon and effect is looked at. Out of line, so that
// the fast removal beside it in RemoveEffect need not keep the registers of its loops.
[[gnu::noinline]] void RemoveEffectLiterally(Integer index) {
  ForgetEffectEntries();  // this path moves records without the index
  const Integer i = index;
  UnlinkOwnerAndHolder(ActiveEffects[i], i);
  ForEachWeaponTarget([i](TargetCandidate& t) {
    if (t.Kind == ObjectEffect && t.Index == i) ReleaseTarget(t);
  });
  if (ActiveEffects[i].Kind == EffectProjectile) {
    const EffectRec& removed = ActiveEffects[i];
    RemoveEffectFromGrid(i, removed.OwnerKind, removed.GridCell);
  }

  const Integer last = static_cast<Integer>(ActiveEffects.Upper());
  if (i < last) {
    ActiveEffects[i] = ActiveEffects[last];
    RelinkMoved(ActiveEffects[i], i, last);
    ForEachWeaponTarget([i, last](TargetCandidate& t) {
      if (t.Kind == ObjectEffect && t.Index == last) t.Index = i;
    });
    RewriteMovedGridEntry(i);
  }
  ActiveEffects.Resize(last - 1);
  NoteEffectsShrunk();

  WorkCounts.RemovalHolders += ActiveEffects.Upper();
  for (Long e = 1; e <= ActiveEffects.Upper(); ++e) {
    EffectRec& effect = ActiveEffects[e];
    if (effect.TargetKind != ObjectEffect) continue;
    if (effect.TargetIndex == i) {
      ReleaseEffectTarget(effect);
    } else if (effect.TargetIndex == last) {
      effect.TargetIndex = i;
    }
  }
}

}  // namespace

void RemoveEffect(Integer index) {
  if (FastPaths.Removals) {
    if (RemoveUnnamedEffect(index)) return;
    return RemoveEffectThroughHolders(index);
  }
  RemoveEffectLiterally(index);
}
