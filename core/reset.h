// One reset of the game's global state, for tests: every module that holds globals restores its
// start values here. Seams that test helpers install and remove themselves (the message-box
// sink of MessageBoxRecorder, the game folder of TempGameFolder) are left to those helpers.
#pragma once

void ResetAllState();
