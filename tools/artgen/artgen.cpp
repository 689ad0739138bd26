// Writes every picture of the interface into the game's graphics folder as 24-bit bitmaps.
//
// Usage: kalvyn_artgen <graphics folder> [--contact-sheet <file>]
//   --contact-sheet also writes one image holding every texture, each on a grey checker so the
//   transparent black shows, for reviewing the art as a whole.
#include <cstdio>
#include <string>
#include <vector>

#include "sheets.h"

namespace {

struct Picture {
  const char* name;
  Canvas (*draw)();
};

const std::vector<Picture> kPictures = {
    {"BaseBlack", DrawBaseBlack},     {"Cursors", DrawCursors},         {"GUIMenu", DrawMenuSheet},
    {"GUIFrames", DrawFrameSheet},    {"GUILogo", DrawLogoSheet},       {"GUITitle", DrawTitlePicture},
    {"GUINull", DrawNullTexture},     {"GUIIcons", DrawIconSheet},      {"GUICommands", DrawCommandSheet},
    {"GUIMissions", DrawMissionSheet}, {"GUIEmblems", DrawEmblemSheet}, {"GUIMedals", DrawMedalSheet},
    {"GUIInterface", DrawInterfaceSheet}, {"GUIOverlay", DrawOverlaySheet}, {"Icon", DrawProgramIcon},
    {"Farewell", DrawFarewellPicture},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--contact-sheet")) {
    std::fprintf(stderr, "usage: kalvyn_artgen <graphics folder> [--contact-sheet <file>]\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<Image> images;
  for (const Picture& p : kPictures) {
    images.push_back(Flatten(p.draw()));
    if (argc == 2) {
      const std::string path = folder + "/" + p.name + ".bmp";
      if (!WriteBmp(path, images.back())) {
        std::fprintf(stderr, "kalvyn_artgen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  if (argc == 4 && !WriteBmp(argv[3], ContactSheet(images, 256, 4))) {
    std::fprintf(stderr, "kalvyn_artgen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
