// Placeholder until the sound module lands: remove when engine/sound*.cpp provide these.
#include "engine/sound.h"

bool InitSound() { return true; }
void ShutdownSound() {}
