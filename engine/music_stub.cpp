// Placeholder until the music module lands: remove when engine/music*.cpp provide these.
#include "engine/music.h"

bool PlayMusic(const std::string&) { return false; }
bool UpdateMusic(Single, Single) { return false; }
void PauseMusic() {}
void ResumeMusic() {}
void CloseMusic() {}
