// The icon library: every icon of the GUI sheets drawn as clean vector shapes into one square
// cell, in a shared palette (pale cyan line work, amber highlights, green and red for yes and
// no). Icons are designed at 64 pixels and must read at 32.
#pragma once

#include <string>

#include "canvas.h"

// The palette of the whole interface.
namespace palette {
extern const Colour kLine;     // pale cyan-white line work
extern const Colour kCyan;     // cool accent
extern const Colour kDeep;     // dark blue-grey fills inside icons
extern const Colour kAmber;    // highlights
extern const Colour kGreen;
extern const Colour kRed;
extern const Colour kViolet;
}  // namespace palette

// Draws the named icon into the cell whose top-left pixel is (x, y) and side is size.
// False when there is no icon of that name.
bool DrawIcon(Canvas& c, const std::string& name, float x, float y, float size);
