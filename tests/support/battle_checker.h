// The battle reference checker: the invariants that tie the battle's lists to each other, checked
// after any step of a battle test or soak. Each broken invariant gives one line naming the
// record, so a failure says what went wrong where.
//
// Ship side: element 0 of EnemyShips is empty and the list holds at most 32767 ships; every grid
// entry names a live ship whose GridSlots / GridCells for that part point back at it, and every
// entered part is found there; a part that is not entered has slot 0 and cell (0, 0, 0); a dying
// ship has no entries; every part of a live ship lies in the cell its position gives it (once its
// registration has run), and is missing only outside the grid or in the centre-cell case (a part
// never entered whose cell is (0, 0)); the selection, the hardpoints' ship targets and the
// station's target lists name live ships.
//
// Effect side: element 0 of ActiveEffects is empty and the list holds at most 32767 effects; every
// PlayerShots / EnemyShots entry names an existing projectile of that side registered at that
// slot, and every registered projectile is found there; owners of animations, particles and beams
// are existing objects of their kind, enemy projectiles and area effects have owner index 0 or an
// existing ship; targets of kind 4 are live ships, of kinds 8 and 9 existing comets and debris, of
// kind 10 existing projectiles; every EffectLink and Holder names an effect that names it back,
// and weapons aiming at effects name existing ones; contact records name existing ships.
//
// Ships and weapons: a ship is alive exactly while its DeathStep is 0; a ship weapon aims at the
// station (index 1), at an existing player projectile or at nothing; a beam owned by a ship
// weapon is the effect that weapon links, and a live ship's link names a beam. Slots in the
// selection and the other targets of hardpoints exist. No position, hull, shield, charge or timer
// of ships, effects, the station or the backdrop is NaN or infinite.
//
// Not checked: EnemyShip.Candidates and Station.IncomingThreats, which removals leave as they are
// and whose readers check each entry.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string> CheckBattleReferences();

// For EXPECT_TRUE / ASSERT_TRUE: the violations, one per line, in the failure message.
::testing::AssertionResult BattleReferencesHold();
