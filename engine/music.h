// MP3 music. (Interface grows with the music module; the core needs these.)
#pragma once

#include <string>

#include "core/types.h"

bool PlayMusic(const std::string& fileName);
bool UpdateMusic(Single restartFraction, Single endFraction);
void PauseMusic();
void ResumeMusic();
void CloseMusic();
