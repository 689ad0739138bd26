// The mission backdrop: scene, lights, backdrop objects and their per-frame update.
// (Stand-in until the mission backdrop lands; the main loop needs this.)
#pragma once

// Per-frame backdrop update (comets, debris, salvage); first of the five simulation updates.
void UpdateTerrain();
