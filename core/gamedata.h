// The file-loaded tables: settings and asset tables, technology tables, high scores and enemy
// designs. Every loader writes its start-up lines into "InitLog.txt" and returns false on a
// failure, with InitStep naming the step that failed.
#pragma once

#include "core/designs.h"
#include "core/highscores.h"
#include "core/settings.h"
#include "core/tech.h"
#include "core/weapon.h"
