// Temporary definitions of the settings values that input, music and sound read, until the
// settings module defines them (and loads them from the settings file). Delete this file then.
#include "engine/input.h"
#include "engine/music.h"
#include "engine/sound.h"

Single MouseSpeed = 1.0f;
Integer DblClickSpd = 0;
Integer MCIVolume = 100;
Integer SFXVolume = 100;
Integer ChannelDir = 1;
