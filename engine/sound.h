// The 24 sound effects. (Interface grows with the sound module; the core needs these.)
#pragma once

#include "core/types.h"

bool InitSound();            // writes "DSLog.txt"; false after its failure report
void ShutdownSound();
