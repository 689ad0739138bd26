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

Image ContactSheet(const std::vector<Image>& images) {
  // Each picture scaled to fit a 256 x 256 tile (larger ones shrunk by whole factors), on a
  // checker of two greys so black (transparent) is visible, four tiles to a row.
  const int tile = 264, perRow = 4;
  const int rows = static_cast<int>((images.size() + perRow - 1) / perRow);
  Image sheet = MakeImage(tile * perRow, tile * rows);
  for (size_t i = 0; i < images.size(); ++i) {
    const Image& img = images[i];
    int step = 1;
    while (img.width / step > 256 || img.height / step > 256) ++step;
    const int ox = static_cast<int>(i % perRow) * tile + 4, oy = static_cast<int>(i / perRow) * tile + 4;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const bool light = ((x / 8) + (y / 8)) % 2 == 0;
        Rgb p = light ? Rgb{90, 90, 90} : Rgb{60, 60, 60};
        const int sx = x * step, sy = y * step;
        if (sx < img.width && sy < img.height) {
          const Rgb& q = PixelAt(img, sx, sy);
          if (q.r || q.g || q.b) p = q;
        }
        PixelAt(sheet, ox + x, oy + y) = p;
      }
  }
  return sheet;
}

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
  if (argc == 4 && !WriteBmp(argv[3], ContactSheet(images))) {
    std::fprintf(stderr, "kalvyn_artgen: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
