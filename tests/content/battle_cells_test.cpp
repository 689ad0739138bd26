// Content validator, battle textures: every texture is a 24-bit bitmap with power-of-two sides,
// every rectangle the effect, sky and station drawing reads holds a picture, hull pictures never
// use the transparent black, and every technology and ordnance icon cell is drawn.
#include "battle_tables.h"

#include "core/log.h"
#include "platform/files.h"

// Measures how much of a texture rectangle is painted, so that an empty cell in a sheet fails a
// test. LoadBattlePicture turns a bitmap file into top-down RGB pixels, or returns an empty
// picture when the file can't be used. CoveredShare gives the part of a rectangle that is not pure
// black, and ExpectDrawn joins the two and compares the result with a floor. The tests load the
// tables, find texture names through geometry rows and pass rectangles as fractions of the sheet,
// so they hold at any picture size.
BattlePicture LoadBattlePicture(const std::string& name) {
  BattlePicture p;
  std::string s;
  // 54 bytes are the 14-byte file header plus the 40-byte info header; the fixed offsets read
  // below all lie inside them.
  if (!ReadWholeFile(GameFile("Graphics/" + name + ".bmp"), s, FileKind::Image) || s.size() < 54 || s[0] != 'B' || s[1] != 'M') return p;
  // Bitmap numbers are little-endian. Each char is made unsigned first, or a byte of 128 and up
  // could spread its sign over the higher bits. The bytes 0, 1, 0, 0 give 256.
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 |
                                 static_cast<uint8_t>(s[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24);
  };
  p.width = static_cast<int>(u32(18));
  p.height = static_cast<int>(u32(22));
  p.bits = static_cast<uint8_t>(s[28]);
  // Stored rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes and occupy 12, while
  // 256 pixels take 768 and need no padding.
  const size_t offset = u32(10), row = (static_cast<size_t>(p.width) * 3 + 3) & ~size_t{3};
  // A negative height, which marks a top-down bitmap, is refused, as is a file too short for its
  // pixels. The fresh BattlePicture drops the sizes already read into p.
  if (p.bits != 24 || p.width <= 0 || p.height <= 0 || offset + row * p.height > s.size()) return BattlePicture{};
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Rows are stored bottom up, so in a picture 4 pixels high the top row, y = 0, comes from
      // stored row 3.
      const size_t at = offset + static_cast<size_t>(p.height - 1 - y) * row + static_cast<size_t>(x) * 3;
      uint8_t* d = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      // The file holds blue, green, red; the picture keeps red, green, blue.
      d[0] = static_cast<uint8_t>(s[at + 2]), d[1] = static_cast<uint8_t>(s[at + 1]), d[2] = static_cast<uint8_t>(s[at]);
    }
  return p;
}

// Edges are cut down to whole pixels and the far edge is left out, so neighbouring cells share no
// pixel: at 256 wide, 0 to 0.0625 is columns 0 to 15. A rectangle smaller than a pixel can hold
// none and yields 0. Nothing is clipped here, so fractions must stay within 0 to 1.
double CoveredShare(const BattlePicture& p, double u0, double v0, double u1, double v1) {
  const int x0 = static_cast<int>(u0 * p.width), x1 = static_cast<int>(u1 * p.width);
  const int y0 = static_cast<int>(v0 * p.height), y1 = static_cast<int>(v1 * p.height);
  long covered = 0, total = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++total) {
      const uint8_t* c = p.At(x, y);
      covered += (c[0] || c[1] || c[2]);
    }
  return total ? static_cast<double>(covered) / total : 0;
}

namespace {

struct Rect {
  double u0, v0, u1, v1;
};

// An unreadable texture ends this call alone, and the test continues. The share must be exceeded,
// not just met, so a floor of 1 could never pass.
void ExpectDrawn(const std::string& texture, const std::vector<Rect>& rects, double share = 0.05) {
  const BattlePicture p = LoadBattlePicture(texture);
  ASSERT_GT(p.width, 0) << texture;
  for (const Rect& r : rects)
    EXPECT_GT(CoveredShare(p, r.u0, r.v0, r.u1, r.v1), share)
        << texture << " (" << r.u0 << ", " << r.v0 << ")-(" << r.u1 << ", " << r.v1 << ") is empty";
}

// The sixteen cells of a 4 x 4 animation block, each of which must hold a frame.
std::vector<Rect> Block(double u, double v, double cell, int frames = 16) {
  std::vector<Rect> r;
  // Frames run left to right, then down. With a cell of 0.0625, frame 6 is column 2, row 1: u +
  // 0.125 to u + 0.1875, v + 0.0625 to v + 0.125. Eight frames fill the top two rows.
  for (int k = 0; k < frames; ++k)
    r.push_back({u + (k % 4) * cell, v + (k / 4) * cell, u + (k % 4 + 1) * cell, v + (k / 4 + 1) * cell});
  return r;
}

}  // namespace

TEST(BattleCells, EveryTextureIsA24BitPictureWithPowerOfTwoSides) {
  LoadBuiltTables();
  for (Long i = 1; i <= GameData.TextureFiles.Upper(); ++i) {
    const BattlePicture p = LoadBattlePicture(GameData.TextureFiles[i]);
    ASSERT_GT(p.width, 0) << GameData.TextureFiles[i];
    // A power of two shares no bit with the number below it: 256 & 255 is 0, but 384 & 383 is 256.
    // Zero would pass too, but the loader refuses it.
    EXPECT_TRUE((p.width & (p.width - 1)) == 0 && (p.height & (p.height - 1)) == 0) << GameData.TextureFiles[i];
  }
}

TEST(BattleCells, TheEffectSheetsHoldEveryCellTheGraphicsRead) {
  LoadBuiltTables();
  // Texture1 less 5 is the place in the 1-based name list.
  const std::string s0 = GameData.TextureFiles[Row(GeomEffectsSpecial).Texture1 - 5];
  const std::string s1 = GameData.TextureFiles[Row(GeomEffectsSpecial + 1).Texture1 - 5];
  const std::string s2 = GameData.TextureFiles[Row(GeomEffectsSpecial + 2).Texture1 - 5];
  ExpectDrawn(s0, Block(0, 0, 0.0625));
  ExpectDrawn(s0, Block(0.25, 0, 0.0625));
  ExpectDrawn(s0, Block(0, 0.25, 0.0625, 8));  // sparks read their first eight frames
  ExpectDrawn(s0, Block(0.25, 0.25, 0.0625));
  ExpectDrawn(s0, Block(0.5, 0, 0.125));
  ExpectDrawn(s0, {{0, 0.375, 0.125, 0.5},     {0.125, 0.375, 0.25, 0.5},   {0, 0.5, 0.25, 0.75},
                   {0.25, 0.5, 0.375, 0.625},  {0.375, 0.5, 0.4375, 0.5625}, {0.375, 0.5625, 0.4375, 0.625},
                   {0.4375, 0.5, 0.5, 0.5625}, {0.4375, 0.5625, 0.5, 0.625}, {0.25, 0.625, 0.375, 0.75},
                   {0.375, 0.625, 0.5, 0.75},  {0.5, 0.5, 0.625, 0.625},    {0.625, 0.5, 0.75, 0.625},
                   {0.75, 0.5, 0.875, 0.625},  {0.875, 0.5, 1, 0.625},      {0.5, 0.625, 0.625, 0.75},
                   {0.625, 0.625, 0.75, 0.75}, {0.75, 0.625, 0.875, 0.75},  {0.875, 0.625, 1, 0.75},
                   {0.75, 0.75, 1, 0.875},     {0.75, 0.875, 1, 1},         {0, 0.765, 0.25, 1},
                   {0.25, 0.75, 0.5, 1},       {0.5, 0.75, 0.745, 1}});
  ExpectDrawn(s1, Block(0, 0, 0.125));
  ExpectDrawn(s1, {{0.5, 0, 0.75, 0.25}, {0.75, 0, 1, 0.25}, {0.5, 0.25, 0.75, 0.5}, {0.75, 0.25, 1, 0.5}});
  // Two rows of four cells fill the lower half; with the block and the four cells above, the whole
  // sheet is covered.
  for (int c = 0; c < 4; ++c) ExpectDrawn(s1, {{0.25 * c, 0.5, 0.25 * c + 0.25, 0.75}, {0.25 * c, 0.75, 0.25 * c + 0.25, 1}});
  ExpectDrawn(s2, {{0, 0, 0.5, 0.5}, {0.5, 0, 1, 0.5}, {0, 0.5, 0.5, 1}, {0.5, 0.5, 1, 1}});
}

TEST(BattleCells, TheSkySunsPlanetsBlackHoleAndNebulaSheetsHoldTheirCells) {
  LoadBuiltTables();
  auto texture = [](Long row) { return GameData.TextureFiles[Row(row).Texture1 - 5]; };
  // The star field is mostly black, so half a percent is enough; the skybox faces must be filled
  // almost completely.
  for (int k = 0; k <= 18; ++k) ExpectDrawn(texture(GeomStars + k), {{0, 0, 1, 1}}, k == 0 ? 0.005 : 0.99);
  ExpectDrawn(texture(GeomSuns), {{0, 0, 0.5, 0.5},   {0.5, 0, 0.75, 0.25}, {0.75, 0, 1, 0.25}, {0.5, 0.25, 0.75, 0.5},
                                  {0.75, 0.25, 1, 0.5}, {0, 0.5, 0.5, 1},   {0.5, 0.5, 1, 1}});
  ExpectDrawn(texture(GeomPlanets), {{0, 0, 0.5, 0.5}, {0.5, 0, 1, 0.5}, {0.5, 0.5, 1, 1}});
  for (int type = 1; type <= 9; ++type) ExpectDrawn(texture(GeomPlanets + type), {{0, 0, 1, 1}}, 0.99);
  ExpectDrawn(texture(GeomBlackHole), Block(0, 0, 0.125));
  ExpectDrawn(texture(GeomBlackHole), {{0, 0.5, 0.25, 0.75},     {0.5, 0, 0.75, 0.25},     {0.875, 0, 1, 0.125},
                                       {0.75, 0.25, 1, 0.5},     {0.5, 0.25, 0.75, 0.5},   {0.75, 0.125, 0.875, 0.25},
                                       {0.875, 0.125, 1, 0.25}});
  ExpectDrawn(texture(GeomNebulae), {{0, 0, 0.5, 0.5}});
  ExpectDrawn(texture(GeomHardpoints), {{0, 0, 0.5, 0.5}, {0, 0.5, 0.5, 1}, {0.5, 0, 1, 0.5}, {0.5, 0.5, 1, 1}});
}

TEST(BattleCells, HullPicturesNeverUseTheTransparentBlack) {
  LoadBuiltTables();
  std::vector<Long> rows = {GeomStationModel, GeomStationModel + 1, GeomAsteroid, GeomDebris};
  // The walk stops at the first row of another group, so the hardpoint rows must stay together.
  // The base row itself is left out.
  for (Long row = GeomHardpoints + 1; Row(row).Group == "Hardpoints"; ++row) rows.push_back(row);
  // 22 is 6 hulls plus 16 turrets, read as one run from the fighter row, so each race's turrets
  // must directly follow its hulls.
  for (Integer first : {GeomTerranFighter, GeomVelariFighter, GeomArcalianFighter})
    for (int k = 0; k < 22; ++k) rows.push_back(first + k);
  // At 512 x 512 a single black pixel is enough to fail: 262143 / 262144 is about 0.999996.
  for (Long row : rows) ExpectDrawn(GameData.TextureFiles[Row(row).Texture1 - 5], {{0, 0, 1, 1}}, 0.999999);
}

TEST(BattleCells, EveryTechnologyAndOrdnanceIconIsDrawn) {
  LoadBuiltTables();
  const std::string commands = GameData.TextureFiles[Row(GeomGUIBasic + 1).Texture1 - 5];
  const std::string icons = GameData.TextureFiles[Row(GeomGUIBasic).Texture1 - 5];
  auto cell = [](const IconRect& r) { return Rect{r.U1, r.V1, r.U2, r.V2}; };
  const TechCatalog& t = TechTables;
  // The empty technology's icon is put in by hand, because add passes over entries with ID 0.
  std::vector<Rect> used = {cell(t.EmptyTech.Icon)};
  auto add = [&](const auto& list) {
    for (const auto& x : list.items)
      if (x.Common.ID) used.push_back(cell(x.Common.Icon));
  };
  add(t.StationTechs), add(t.TurretTechs), add(t.BeamTechs), add(t.LauncherTechs), add(t.ReactorTechs);
  add(t.ShieldTechs), add(t.EngineeringTechs), add(t.ScienceTechs), add(t.UpgradeTechs);
  ExpectDrawn(commands, used, 0.04);
  std::vector<Rect> ordnance;
  // Ordnance entries hold their icon directly rather than in Common, and each one is checked, with
  // no test of an ID.
  for (Long i = 1; i <= t.OrdnanceTechs.Upper(); ++i) ordnance.push_back(cell(t.OrdnanceTechs[i].Icon));
  ExpectDrawn(icons, ordnance, 0.04);
}
