// The player station. (Stand-in until the station lands; the main loop needs this.)
#pragma once

// Per-frame station update (build timers, power, shields, engineering, devices, weapons).
void UpdateStation();
