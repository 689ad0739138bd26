// Stand-in for the settings module: the settings and the texture list the display reads.
// Delete this file when the data tables define them.
#include "engine/display_needs.h"

Long BPP = 32;
Integer Buffers = 1;
Integer FilterMode = 2;
Integer FlipMode = 1;
VBool DitherEnable = kFalse;
Single GammaRed = 0, GammaGreen = 0, GammaBlue = 0;

List<std::string>& TextureFileNames() {
  static List<std::string> names;
  return names;
}
