// The battle and backdrop textures, one painting procedure each (see main.cpp for their files).
#pragma once

#include "paint.h"

Layer StationHull();
Layer StationGlow();
Layer StationWreck();
Layer ModuleHull();
Layer ModuleGlow();
Layer HardpointSheet();
Layer RaceHull(int race);
Layer RaceGlow(int race);
Layer RockTexture(uint32_t seed, Col light, Col dark);
Layer DebrisTexture();
Layer PlanetTexture(int type);
Layer ShieldTexture(int look);

Layer EffectSheet0();
Layer EffectSheet1();
Layer EffectSheet2();

Layer SkyFace(int set, int face);
Layer StarField();
Layer SunSheet();
Layer PlanetGlowSheet();
Layer BlackHoleSheet();
Layer NebulaSheet();
