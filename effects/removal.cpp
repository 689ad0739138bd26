// Effect removal: the last record moves into the hole, and every reference to the removed and the
// moved record is cleared or renamed.
//
// References to an effect: its owner's EffectLink (hardpoints, ship weapons), the Holder of the
// comet or debris piece it holds, the Target of hardpoints and ship weapons shooting at it
// (kind 10), other effects aimed at it (TargetKind 10), and its own entry in a grid shot list.
// Owner and holder links are found from the effect's own references and touched only where they
// name the effect concerned: two live effects may share an owner (a module's flash and its beam).
// Every removal scans every hardpoint, ship weapon and effect.
#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects_internal.h"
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
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    List<ShipWeapon>& weapons = EnemyShips[s].Weapons;
    for (Long w = 1; w <= weapons.Upper(); ++w) visit(weapons[w].Target);
  }
}

}  // namespace

void RemoveEffect(Integer index) {
  const Integer i = index;
  {
    const EffectRec& removed = ActiveEffects[i];
    if (Long* link = EffectOwnerLink(removed); link != nullptr && *link == i) *link = 0;
    if (Integer* holder = EffectHolderLink(removed); holder != nullptr && *holder == i) *holder = 0;
  }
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
    const EffectRec& moved = ActiveEffects[i];
    if (Long* link = EffectOwnerLink(moved); link != nullptr && *link == last) *link = i;
    if (Integer* holder = EffectHolderLink(moved); holder != nullptr && *holder == last) *holder = i;
    ForEachWeaponTarget([i, last](TargetCandidate& t) {
      if (t.Kind == ObjectEffect && t.Index == last) t.Index = i;
    });
    // Rewrite the moved projectile's entry in place; one outside the grid has none to rewrite.
    if (moved.Kind == EffectProjectile && moved.GridSlot != 0)
      AddEffectToGrid(i, moved.OwnerKind, moved.GridCell, moved.GridSlot);
  }
  ActiveEffects.Resize(last - 1);

  for (Long e = 1; e <= ActiveEffects.Upper(); ++e) {
    EffectRec& effect = ActiveEffects[e];
    if (effect.TargetKind != ObjectEffect) continue;
    if (effect.TargetIndex == i) {
      // Aimed at the removed effect: fly on (or keep pointing) at the last world aim point.
      effect.TargetIndex = 0;
      effect.TargetSub = 0;
      effect.TargetKind = 0;
      effect.TargetPoint = effect.AimPoint;
    } else if (effect.TargetIndex == last) {
      effect.TargetIndex = i;
    }
  }
}
