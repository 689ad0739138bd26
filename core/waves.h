// The wave scheduler. (Stand-in until the waves land; the main loop needs this.)
#pragma once

// Per-frame wave clock: starts the next wave when its timer runs out; last simulation update.
void UpdateWaves();
