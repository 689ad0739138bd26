// The HUD benchmark's scene, shared by the benchmark and its plain profile program: a mission on
// the built content (in the caller's temporary game folder) with 500 ships over the radar, 6 jump
// points, a module on hardpoint 2 and the centre panel on it.
#pragma once

// False when there is no display or the game does not start.
bool StartHudScene();
