// What the effects' .cpp files share and nothing else needs.
#pragma once

#include "core/mainloop.h"
#include "effects/effects.h"
#include "enemies/enemies.h"  // GeometryModel
#include "engine/models.h"

// The age rule of animations, particles, beams and projectiles: Age grows by AgeRate x FrameMs; a
// finished cycle starts the next (Loops -1 endless, n > 0 n more) or ends the effect (Loops 0).
// Inline: the effects walk runs it for every record every frame, with FrameMs read once. The
// walk also passes the cycle's length, 1, as a value it keeps in a register. FinishAgeCycle is the
// rule's end, for an Age that reached the cycle's length.
inline void FinishAgeCycle(EffectRec& e, Single one) {
  if (e.Loops == 0) {
    e.Active = kFalse;
  } else if (e.Loops > 0) {
    e.Age -= one;
    --e.Loops;
  } else if (e.Loops == -1) {
    e.Age -= one;
  }
}
inline void AgeEffect(EffectRec& e, double ms, Single one) {
  e.Age = static_cast<Single>(e.Age + double(e.AgeRate) * ms);
  if (e.Age < one) return;
  FinishAgeCycle(e, one);
}
inline void AgeEffect(EffectRec& e, double ms = FrameMs) { AgeEffect(e, ms, 1.0f); }
// The EffectLink of the hardpoint (owner kinds 2, 3) or ship weapon (5, 6) that owns the effect,
// and the Holder of the comet (target kind 8) or debris piece (9) it holds; nullptr for none.
Long* EffectOwnerLink(const EffectRec& effect);
Integer* EffectHolderLink(const EffectRec& effect);
// A sound of the battle: once and centred, and only in a mission (never in the menu backdrop).
void PlayBattleSound(Integer sound);

// A record aiming at an effect: a hardpoint's Target (a = hardpoint), a ship weapon's (a = ship,
// b = weapon) or another effect's target (a = effect).
enum HolderKind : Integer { HolderHardpoint = 0, HolderShipWeapon = 1, HolderEffect = 2 };
struct EffectHolder {
  Integer Kind = 0;
  Integer A = 0;
  Integer B = 0;
};
// The records that aimed at a removal's removed record and at the list's last record
// (HoldersAimingAtRemovedAndLast, effects/side_indexes.h).
struct AimLists {
  std::vector<EffectHolder>* AtRemoved = nullptr;
  std::vector<EffectHolder>* AtLast = nullptr;
};
// RemoveEffect moved a list holding weapon entries to slot `to`.
void NoteWeaponEntriesMoved(Integer to);
// Records were moved without the index (the literal RemoveEffect): the effects' entries are built
// afresh when next used.
void ForgetEffectEntries();
