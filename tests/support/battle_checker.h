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
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string> CheckBattleReferences();

// For EXPECT_TRUE / ASSERT_TRUE: the violations, one per line, in the failure message.
::testing::AssertionResult BattleReferencesHold();
