// The Shipyard: the developer's designer of the enemy starships, reached from the main menu in
// developer mode. It runs its own frame loop inside one frame of the main loop.
#pragma once

// Resets the screen without clearing the running battle and builds the Shipyard screen.
void InitShipyard();
// Builds the Shipyard again and runs its own frame loop until the player leaves it; the calling
// frame is suspended meanwhile.
void RunShipyard();
