// The GUI toolkit. (Interface grows with the GUI module; the start-up needs these.)
#pragma once

void InitGUI();               // empties every element list, builds the standard sprite styles
void RestoreWindowSurfaces(); // re-creates and repaints the window surfaces after a display restart
