// Content validator, sheet cells: every cell the game's sprite tables read holds a picture, and
// the plain textures are white where the game samples them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content_files.h"
#include "platform/files.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // top row first
  const uint8_t* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture LoadPicture(const std::string& name) {
  Picture p;
  std::string s;
  if (!ReadWholeFile(GameFile("Graphics/" + name + ".bmp"), s, FileKind::Image) || s.size() < 54) return p;
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
                                 static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint8_t>(s[at + 3]) << 24);
  };
  p.width = static_cast<int>(u32(18));
  p.height = static_cast<int>(u32(22));
  const size_t offset = u32(10), row = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const size_t at = offset + static_cast<size_t>(p.height - 1 - y) * row + static_cast<size_t>(x) * 3;
      uint8_t* d = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      d[0] = static_cast<uint8_t>(s[at + 2]);
      d[1] = static_cast<uint8_t>(s[at + 1]);
      d[2] = static_cast<uint8_t>(s[at]);
    }
  return p;
}

// Share of the pixels of the texture rectangle (u0, v0)-(u1, v1) that are not the key colour.
double Coverage(const Picture& p, double u0, double v0, double u1, double v1) {
  const int x0 = static_cast<int>(u0 * p.width), x1 = static_cast<int>(u1 * p.width);
  const int y0 = static_cast<int>(v0 * p.height), y1 = static_cast<int>(v1 * p.height);
  long covered = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total) {
      const uint8_t* c = p.At(x, y);
      if (c[0] || c[1] || c[2]) ++covered;
    }
  return total ? static_cast<double>(covered) / total : 0;
}

struct Cell {
  int u, v;  // in eighths
};

void ExpectEighthCells(const std::string& sheet, const std::vector<Cell>& cells) {
  const Picture p = LoadPicture(sheet);
  ASSERT_GT(p.width, 0) << sheet;
  for (const Cell& c : cells)
    EXPECT_GT(Coverage(p, c.u / 8.0, c.v / 8.0, (c.u + 1) / 8.0, (c.v + 1) / 8.0), 0.04)
        << sheet << " cell (" << c.u << ", " << c.v << ") is empty";
}

}  // namespace

TEST(ContentCells, BasicIconCellsTheInterfaceDrawsHoldIcons) {
  // Check marks, file list, options, production controls, play / next (the tutorial's next
  // button, the Shipyard's sound preview), option mark, races, rewind, remove upgrade, minus and
  // plus, damage, weapon properties, ship classes, point defence, targeting priorities, exit,
  // hull, turret and projectile properties, the ordnance row.
  ExpectEighthCells("GUIIcons", {{0, 0}, {1, 0}, {4, 0}, {5, 0}, {0, 1}, {1, 1}, {2, 1}, {4, 1}, {5, 1}, {7, 1}, {0, 2},
                                 {1, 2}, {2, 2}, {3, 2}, {4, 2}, {6, 2}, {7, 2}, {1, 3}, {4, 3}, {0, 4}, {1, 4},
                                 {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5},
                                 {5, 5}, {6, 5}, {7, 5}, {0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}});
}

TEST(ContentCells, CommandIconCellsTheCommandBarDrawsHoldIcons) {
  ExpectEighthCells("GUICommands", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {0, 1}, {1, 1}, {4, 1},
                                    {5, 1}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {5, 6}, {6, 6}, {7, 6}});
}

TEST(ContentCells, MenuSheetCellsHoldTheirControls) {
  const Picture menu = LoadPicture("GUIMenu");
  EXPECT_GT(Coverage(menu, 0, 0, 0.5, 1), 0.9);              // tall frame
  EXPECT_GT(Coverage(menu, 0.5, 0, 1, 0.125), 0.8);          // button
  EXPECT_GT(Coverage(menu, 0.5, 0.875, 0.625, 1), 0.8);      // square button and check box
  EXPECT_GT(Coverage(menu, 0.625, 0.875, 0.75, 1), 0.5);     // option ring
  EXPECT_GT(Coverage(menu, 0.5, 0.5, 1, 0.625), 0.2);        // slider track
  EXPECT_GT(Coverage(menu, 0.5, 0.625, 1, 0.75), 0.2);       // slider fill
  EXPECT_GT(Coverage(menu, 0.6, 0.1, 0.9, 0.115), 0.9);      // command-bar placeholder strip
  const Picture frames = LoadPicture("GUIFrames");
  EXPECT_GT(Coverage(frames, 0, 0, 1, 0.5), 0.9);            // wide frame
  for (double u : {0.0, 0.5})
    for (double v : {0.5, 0.5625, 0.625}) EXPECT_GT(Coverage(frames, u, v, u + 0.5, v + 0.125), 0.9) << u << " " << v;
  for (double v : {0.75, 0.8125, 0.875}) EXPECT_GT(Coverage(frames, 0.5, v, 1, v + 0.125), 0.7) << v;  // hot rows
  EXPECT_GT(Coverage(frames, 0, 0.875, 0.5, 1), 0.8);        // closed combo box
}

TEST(ContentCells, PicturesFillTheCellsTheScreensDraw) {
  const Picture logo = LoadPicture("GUILogo");
  EXPECT_GT(Coverage(logo, 0, 0, 1, 0.5), 0.1);
  EXPECT_GT(Coverage(logo, 0, 0.5, 1, 1), 0.1);
  const Picture missions = LoadPicture("GUIMissions");
  for (double u : {0.1, 0.5})
    for (double v : {0.005, 0.505}) EXPECT_GT(Coverage(missions, u, v, u + 0.4, v + 0.49), 0.98) << u << " " << v;
  const Picture emblems = LoadPicture("GUIEmblems");
  for (double u : {0.0, 0.5})
    for (double v : {0.0, 0.5}) EXPECT_GT(Coverage(emblems, u, v, u + 0.5, v + 0.5), 0.05) << u << " " << v;
  const Picture medals = LoadPicture("GUIMedals");
  for (int rank = 0; rank < 16; ++rank)
    EXPECT_GT(Coverage(medals, (rank % 4) * 0.25, (rank / 4) * 0.25, (rank % 4 + 1) * 0.25, (rank / 4 + 1) * 0.25), 0.3) << rank;
  const Picture markers = LoadPicture("GUIInterface");
  for (double u : {0.0, 0.5}) EXPECT_GT(Coverage(markers, u, 0, u + 0.5, 0.5), 0.05) << u;
  EXPECT_GT(Coverage(markers, 0, 0.5, 0.5, 1), 0.05);
  for (double u : {0.5, 0.75})
    for (double v : {0.5, 0.75}) EXPECT_GT(Coverage(markers, u, v, u + 0.25, v + 0.25), 0.1) << u << " " << v;
  EXPECT_GT(Coverage(LoadPicture("GUITitle"), 0, 0, 1, 1), 0.5);
}

TEST(ContentCells, PlainTexturesAreWhiteWhereTheGameSamplesThem) {
  const Picture null = LoadPicture("GUINull");
  for (int y = 0; y < null.height; ++y)
    for (int x = 0; x < null.width; ++x) ASSERT_EQ(null.At(x, y)[0] + null.At(x, y)[1] + null.At(x, y)[2], 765);
  // The progress and charge bars sample the single point (0.25, 0.75) of the overlay sheet.
  const Picture overlay = LoadPicture("GUIOverlay");
  const uint8_t* bar = overlay.At(overlay.width / 4, overlay.height * 3 / 4);
  EXPECT_EQ(bar[0] + bar[1] + bar[2], 765);
  EXPECT_GT(Coverage(overlay, 0, 0, 0.5, 0.5), 0.3);    // upgrade badge
  EXPECT_GT(Coverage(overlay, 0.5, 0.5, 1, 1), 0.2);    // missing-arc warning
}

TEST(ContentCells, TheCursorSheetHasThePointerCentredInCellOne) {
  const Picture cursors = LoadPicture("Cursors");
  ASSERT_EQ(cursors.height, 38);
  EXPECT_EQ(Coverage(cursors, 0, 0, 38.0 / cursors.width, 1), 0.0);  // cell 0 is the game's scratch
  const uint8_t* tip = cursors.At(38 + 19, 19);                        // the hot spot is drawn
  EXPECT_GT(tip[0] + tip[1] + tip[2], 0);
  EXPECT_GT(Coverage(cursors, 38.0 / cursors.width, 0, 76.0 / cursors.width, 1), 0.05);
}
