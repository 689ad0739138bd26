// The main menu's buttons, recover icon, texts and logo, and the menu backdrop scene with its
// display station and camera views.
#include <cmath>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/paths.h"
#include "core/snapshots.h"
#include "core/startup.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "platform/files.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
using MainMenuTest = ScreensTest;

// One row of the expected menu. The id is the lookup key and can differ from the command: Exit
// Game is button 105 but sends command 3. Only y is listed for the geometry because x, width and
// height are the same for the whole column.
struct ExpectedButton {
  Integer id, command, y;
  const char* caption;
  const char* tooltip;
  Integer hotkey;
};

// Compares the live buttons with the table in both directions: the count must equal the table's
// size and each id must be found, so an extra, missing or replaced button fails. Order in
// GUIButtons does not matter. A failed ASSERT leaves only this helper, not the calling test.
void ExpectButtons(const std::vector<ExpectedButton>& expected) {
  ASSERT_EQ(GUIButtons.Upper(), static_cast<Long>(expected.size()));
  for (const ExpectedButton& e : expected) {
    // Button indices start at 1, so 0 means the id was not found. The check has to come before
    // GUIButtons is indexed.
    Integer i = FindButtonIndex(e.id);
    ASSERT_NE(i, 0) << e.id;
    const GUIButton& b = GUIButtons[i];
    EXPECT_EQ(b.Command, e.command) << e.id;
    EXPECT_EQ(b.ParentIndex, 0) << e.id;
    EXPECT_EQ(b.X, 412) << e.id;
    EXPECT_EQ(b.Y, e.y) << e.id;
    EXPECT_EQ(b.Width, 200) << e.id;
    EXPECT_EQ(b.Height, 40) << e.id;
    EXPECT_EQ(b.Caption, e.caption) << e.id;
    EXPECT_EQ(b.Tooltip, e.tooltip) << e.id;
    EXPECT_EQ(b.Hotkey, e.hotkey) << e.id;
    EXPECT_EQ(b.Behaviour, 0) << e.id;
    EXPECT_EQ(b.State, 0) << e.id;
    // An icon mode equal to that of StyleNone means a caption-only button. The two sprite checks
    // below sample one field each to tell which style was applied.
    EXPECT_EQ(b.Icon.Mode, StyleNone.Mode) << e.id;
    EXPECT_EQ(b.SpriteNormal.U0, StyleButtonNormal.U0) << e.id;
    EXPECT_EQ(b.SpriteHover.R, StyleButtonHover.R) << e.id;
  }
}

// Compares axis by axis, so the tolerance spans a box and not a sphere, and a difference equal to
// the tolerance still passes. A NaN in either vector gives false, since comparisons with NaN fail.
bool Near(const D3DVECTOR& a, const D3DVECTOR& b, Single tolerance = 1e-3f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance;
}

// Sums the squares in double to keep precision before narrowing back to Single. The vector must
// not be zero: the division would then give NaN, which Near rejects.
D3DVECTOR Unit(const D3DVECTOR& v) {
  double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z);
  return D3DVECTOR{Single(v.x / length), Single(v.y / length), Single(v.z / length)};
}
}  // namespace

// Rows are 41 pixels apart (384, 425, 466 and so on to 589), which leaves a one-pixel gap between
// buttons 40 high. Only the last row carries hotkey 1.
TEST_F(MainMenuTest, SixButtonsInAColumnWithExitOnEsc) {
  ShowMainMenu(false);
  ExpectButtons({
      {101, 101, 384, "Play Game", "Play Kalvyn", 0},
      {102, 102, 425, "Engineering", "View available starbase components", 0},
      {103, 103, 466, "Intelligence", "Examine enemy intelligence data", 0},
      {108, 108, 507, "Tutorial", "Learn the basics of Kalvyn", 0},
      {104, 104, 548, "Options", "Adjust game options", 0},
      {105, 3, 589, "Exit Game", "Exit Kalvyn", 1},
  });
}

// The flag is set before ShowMainMenu because the buttons are made there. Only the fourth row
// changes, from 108 to 107; it keeps y 507, so the rest of the column stays put.
TEST_F(MainMenuTest, DeveloperModeOffersTheShipyardInThePlaceOfTheTutorial) {
  DeveloperMode = true;
  ShowMainMenu(false);
  ExpectButtons({
      {101, 101, 384, "Play Game", "Play Kalvyn", 0},
      {102, 102, 425, "Engineering", "View available starbase components", 0},
      {103, 103, 466, "Intelligence", "Examine enemy intelligence data", 0},
      {107, 107, 507, "Shipyards", "Design enemy starships", 0},
      {104, 104, 548, "Options", "Adjust game options", 0},
      {105, 3, 589, "Exit Game", "Exit Kalvyn", 1},
  });
}

// Calls AddRecoverIcon directly on a reset screen, with no pointer or snapshot written first, so
// the look of the button is checked apart from the conditions under which the menu offers it.
TEST_F(MainMenuTest, TheRecoverIconIsButton120WithItsSprites) {
  ResetScreen(false);
  AddRecoverIcon();
  Integer i = FindButtonIndex(120);
  ASSERT_NE(i, 0);
  const GUIButton& b = GUIButtons[i];
  EXPECT_EQ(b.Command, 120);
  EXPECT_EQ(b.ParentIndex, 0);
  EXPECT_EQ(b.X, 20);
  // 683 plus the height of 65 gives 748, which leaves 20 pixels below the icon on a 768-pixel
  // screen, the same margin as on its left.
  EXPECT_EQ(b.Y, 683);
  EXPECT_EQ(b.Width, 65);
  EXPECT_EQ(b.Height, 65);
  EXPECT_EQ(b.IconW, 49);
  EXPECT_EQ(b.IconH, 49);
  EXPECT_EQ(b.Hotkey, 0);
  EXPECT_EQ(b.Caption, "");
  EXPECT_EQ(b.Tooltip, "Recover previous game");
  EXPECT_EQ(b.State, 0);
  // The sprites are held by reference into the button, so GUIButtons must not change while the
  // table is in use. The four button states share one texture cell and differ only in tint, and
  // the disabled one is also half transparent. The icon on top comes from another geometry row.
  struct Sprite {
    const GUISprite& s;
    Integer row, mode;
    Single u0, v0, u1, v1, a, r, g, bl;
  } sprites[] = {
      {b.SpriteDisabled, GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 0.5f, 0.5f, 0.5f, 0.5f},
      {b.SpriteNormal, GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 1, 0.3f, 0.5f, 0.8f},
      {b.SpriteHover, GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 1, 0.7f, 0.85f, 1},
      {b.SpritePressed, GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1, 1, 1, 0.7f, 0.7f},
      {b.Icon, GeomGUIBasic, 2, 0.5f, 0.625f, 0.625f, 0.75f, 1, 1, 1, 1},
  };
  // Exact float comparison is sound here because the fields should hold the very constants listed,
  // with no arithmetic in between.
  for (const Sprite& e : sprites) {
    EXPECT_EQ(e.s.GeometryIndex, e.row);
    EXPECT_EQ(e.s.Mode, e.mode);
    EXPECT_EQ(e.s.U0, e.u0);
    EXPECT_EQ(e.s.V0, e.v0);
    EXPECT_EQ(e.s.U1, e.u1);
    EXPECT_EQ(e.s.V1, e.v1);
    EXPECT_EQ(e.s.A, e.a);
    EXPECT_EQ(e.s.R, e.r);
    EXPECT_EQ(e.s.G, e.g);
    EXPECT_EQ(e.s.B, e.bl);
  }
}

// The recover icon stands for a pointer whose snapshot can be restored: a damaged pointer or a
// missing or damaged snapshot would lead into a broken mission, so neither offers it.
TEST_F(MainMenuTest, TheRecoverIconNeedsASoundPointerAndSnapshot) {
  // The terrain and four jump points, at yaw 0, 90, 180 and 270 and distance 52.5, are put in
  // place before the mission is started.
  InitTerrain(1);
  for (Integer i = 0; i < 4; ++i) AddJumpPoint(AnglesToDirection(Single(90 * i), 0, 52.5f), 1);
  Screen = 6;
  StartMission(D3DVECTOR{}, 2, 3, 0);  // a campaign: "Wave 0", then "Recovery" naming it
  ASSERT_TRUE(FileExists(game.Path("Saves/Wave 0")));
  // The good bytes of both files are kept so that each case below can spoil one of the pair and
  // leave the other as the game wrote it.
  const std::string pointer = ReadTextFile(game.Path("Saves/Recovery"));
  const std::string snapshot = ReadTextFile(game.Path("Saves/Wave 0"));
  // With both files intact the icon is the seventh button. Without this check the cases below
  // would also pass if the icon never appeared at all.
  ShowMainMenu(false);
  EXPECT_NE(FindButtonIndex(120), 0);
  EXPECT_EQ(GUIButtons.Upper(), 7);

  // Builds a pointer file of three 128-byte records, each starting with a 16-bit value, low byte
  // first, and padded with zeros. For sector 2, difficulty 3 and wave 0, byte 0 is 2, byte 128 is
  // 3 and byte 256 is 0. A wave of -1 becomes FF FF.
  auto record = [](Integer sector, Integer difficulty, Integer wave) {
    std::string bytes(384, '\0');
    const Integer values[] = {sector, difficulty, wave};
    for (size_t r = 0; r < 3; ++r) {
      bytes[r * 128] = static_cast<char>(values[r] & 0xFF);
      bytes[r * 128 + 1] = static_cast<char>((values[r] >> 8) & 0xFF);
    }
    return bytes;
  };
  // An empty pointer string means that no file is written. The cut at 257 bytes keeps two whole
  // records and a single byte of the third, so the wave is incomplete. Wave 7 is well formed but
  // names a snapshot this test never writes.
  struct Case {
    const char* what;
    std::string pointer, snapshot;
  } cases[] = {
      {"no pointer", "", snapshot},
      {"a zeroed pointer", std::string(384, '\0'), snapshot},
      {"sector 5", record(5, 3, 0), snapshot},
      {"difficulty 5", record(2, 5, 0), snapshot},
      {"a negative wave", record(2, 3, -1), snapshot},
      {"a short pointer", pointer.substr(0, 257), snapshot},
      {"a missing snapshot", record(2, 3, 7), snapshot},
      {"a cut snapshot", pointer, snapshot.substr(0, snapshot.size() / 2)},
  };
  // The pointer is removed and the snapshot rewritten on each pass, so no case inherits the files
  // of the one before. The removal also makes the "no pointer" case real.
  for (const Case& c : cases) {
    RemoveFile(SavesPath, "Recovery");
    if (!c.pointer.empty()) WriteTextFile(game.Path("Saves/Recovery"), c.pointer);
    WriteTextFile(game.Path("Saves/Wave 0"), c.snapshot);
    ShowMainMenu(false);
    EXPECT_EQ(FindButtonIndex(120), 0) << c.what;
    // Six buttons means the normal column is still complete when the icon is withheld.
    EXPECT_EQ(GUIButtons.Upper(), 6) << c.what;
  }
}

TEST_F(MainMenuTest, TheFourTextLinesAreCentredWhiteAndShadowed) {
  for (bool developer : {false, true}) {
    DeveloperMode = developer;
    ShowMainMenu(false);
    // Drops what was recorded while the menu was being set up, so the texts read below come from
    // one drawn frame.
    ClearRecords();
    DrawMainMenuFrame();
    std::vector<Draw2DCall> texts = Texts(0);
    ASSERT_GE(texts.size(), 4u);
    texts.resize(4);  // the GUI's captions follow
    // The trailing space counts towards the centring. At 8 pixels a character, x is 512 - 4 *
    // length: the 36 characters of the developer line give 368, the 32 of the other give 384, and
    // the 12 of the version line give 464.
    const std::string presenter =
        developer ? "D E V E L O P E R'S   E D I T I O N " : "O R V A N T A   P R E S E N T S ";
    struct Line {
      std::string text;
      Integer x, y;
    } lines[] = {
        {presenter, static_cast<Integer>(developer ? 368 : 384), 225},
        {kCreditLines[0], static_cast<Integer>(512 - 4 * std::string(kCreditLines[0]).size()), 665},
        {kCreditLines[1], static_cast<Integer>(512 - 4 * std::string(kCreditLines[1]).size()), 680},
        {"Version 1.01", 464, 695},
    };
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(texts[i].text, lines[i].text);
      EXPECT_EQ(texts[i].x1, lines[i].x) << lines[i].text;
      EXPECT_EQ(texts[i].y1, lines[i].y) << lines[i].text;
      EXPECT_EQ(texts[i].font, 0);
      EXPECT_EQ(texts[i].size, 10);
      EXPECT_EQ(texts[i].colour.value, 0xFFFFFFu);
      EXPECT_TRUE(texts[i].shadow);
    }
  }
  // 120 characters at 8 pixels are 960 wide, so the longest allowed line starts at x 32 and leaves
  // the same margin on the right of a 1024-pixel screen.
  for (const char* line : kCreditLines) EXPECT_LE(std::string(line).size(), 120u) << "fits the screen";
}

// The order of the two draws matters: the shadow goes first, offset by 2 pixels right and down,
// and the opaque pass then covers it except at the edges. Both use the same texture and two-quad
// layout.
TEST_F(MainMenuTest, TheLogoIsAShadowPassAndALogoPassOfTwoHalves) {
  ShowMainMenu(false);
  ClearRecords();
  DrawMainMenuFrame();
  std::vector<Draw3DCall> draws = ScreenDraws();
  ASSERT_GE(draws.size(), 2u);
  struct Pass {
    Single dx, dy;
    uint32_t colour;
    Long src, dest;
    bool alphaBlend;
    uint32_t textureFactor;
  } passes[] = {
      {282, 287, 0xCC000000u, 5, 6, true, 0x1AFFFFFFu},   // black at alpha 0.8, factor alpha 0.1 (26 of 255)
      {280, 285, 0xFFFFFFFFu, 2, 1, false, 0xFFFFFFFFu},
  };
  for (int p = 0; p < 2; ++p) {
    const Draw3DCall& d = draws[static_cast<size_t>(p)];
    const Pass& e = passes[p];
    // Two quads of two triangles, six vertices each. This must be an ASSERT because the loops
    // below index vertices 0 to 11.
    ASSERT_EQ(d.count, 12) << p;
    EXPECT_EQ(d.primitiveType, 4);
    EXPECT_EQ(d.texture, Geometry[GeomGUIMenu + 2].Texture1);
    EXPECT_EQ(d.state.SrcBlend, e.src) << p;
    EXPECT_EQ(d.state.DestBlend, e.dest) << p;
    EXPECT_EQ(d.state.AlphaBlend, e.alphaBlend) << p;
    EXPECT_TRUE(d.state.ColorKey);
    EXPECT_FALSE(d.state.Lighting);
    EXPECT_EQ(d.state.ZEnable, 0);
    EXPECT_EQ(d.state.ZWrite, 0);
    EXPECT_EQ(d.state.CullMode, 1);
    EXPECT_FALSE(d.state.Fog);
    EXPECT_EQ(d.state.TextureFactor, e.textureFactor) << p;
    // Quad 1: the left part (texture v 0 .. 0.5) around (dx, dy); quad 2: the right part
    // (v 0.5 .. 1) 415 pixels to the right; both 500 x 170.
    for (int q = 0; q < 2; ++q) {
      // The limits start outside the possible range so the first vertex replaces them. Comparing
      // the bounding box keeps the test independent of the order in which the quad's vertices are
      // listed.
      Single minX = 9999, maxX = -9999, minY = 9999, maxY = -9999, minV = 9, maxV = -9;
      for (int k = 0; k < 6; ++k) {
        const D3DTLVERTEX& v = d.screenVertices[static_cast<size_t>(q * 6 + k)];
        minX = std::min(minX, v.sx);
        maxX = std::max(maxX, v.sx);
        minY = std::min(minY, v.sy);
        maxY = std::max(maxY, v.sy);
        minV = std::min(minV, v.tv);
        maxV = std::max(maxV, v.tv);
        EXPECT_EQ(v.color.value, e.colour) << p;
      }
      // For the logo pass the left quad spans x 30 to 530 and the right one 445 to 945, so they
      // overlap by 85 pixels. Both run from y 200 to 370.
      EXPECT_EQ(minX, e.dx + 415 * q - 250) << p << q;
      EXPECT_EQ(maxX, e.dx + 415 * q + 250) << p << q;
      EXPECT_EQ(minY, e.dy - 85) << p << q;
      EXPECT_EQ(maxY, e.dy + 85) << p << q;
      EXPECT_EQ(minV, 0.5f * q) << p << q;
      EXPECT_EQ(maxV, 0.5f * q + 0.5f) << p << q;
    }
  }
}

// After a fresh entry, the state is set to values the setup would not produce (brightness 0.6, yaw
// 77, star size 99). Their survival through ShowMainMenu(false) shows that nothing was rebuilt or
// reset.
TEST_F(MainMenuTest, ComingBackKeepsTheBattleTheMusicTheBrightnessAndTheCamera) {
  ShowMainMenu(true);
  Gamma.Current.Brightness = Gamma.Target.Brightness = 0.6f;
  Camera.Angles.y = 77;
  Scene.Stars[3].Size = 99;
  const Long asteroids = Scene.Asteroids.Upper();
  // Clears the music call made by the fresh entry, so an empty list afterwards proves that coming
  // back started nothing.
  ClearRecords();
  ShowMainMenu(false);
  EXPECT_TRUE(music.empty());
  EXPECT_EQ(Scene.Stars[3].Size, 99);
  EXPECT_EQ(Scene.Asteroids.Upper(), asteroids);
  EXPECT_EQ(Gamma.Target.Brightness, 0.6f);
  EXPECT_EQ(Camera.Angles.y, 77);
  // A 50 ms frame turns the camera by 0.1 degrees, from 77 to 77.1, which is 0.002 degrees per
  // millisecond.
  FrameMs = 50;
  DrawMainMenuFrame();
  EXPECT_FLOAT_EQ(Camera.Angles.y, 77.1f) << "the camera turns on from where it was";
}

TEST_F(MainMenuTest, AFreshMenuBuildsTheBackdropPlaysTheMenuMusicAndFadesIn) {
  // Starting from black separates the two brightness values: entry must raise only the target to 1
  // and leave the current value at 0, so the fade is left to later frames.
  Gamma.Current.Brightness = Gamma.Target.Brightness = 0;
  // A recognisable clock value, which the entry must copy to TimerLast so that frame timing starts
  // from the moment the menu is shown.
  TestClockNow = 777;
  ShowMainMenu(true);
  ASSERT_EQ(music.size() >= 1, true);
  EXPECT_EQ(music[0].kind, MusicCall::Play);
  EXPECT_EQ(music[0].file, "Intro.mp3");
  EXPECT_EQ(Gamma.Target.Brightness, 1.0f);
  EXPECT_EQ(Gamma.Current.Brightness, 0);
  EXPECT_EQ(Scene.Stars.Upper(), 24);
  EXPECT_EQ(TimerLast, 777);
}

TEST_F(MainMenuTest, TheBackdropSceneHasItsStarsSunPlanetsBeltAndJumpPoints) {
  SetupMenuBackdrop();
  EXPECT_EQ(Scene.SkyboxSet, 1);
  EXPECT_EQ(SunLightIntensity, 1.0f);
  // Rows follow creation order, so star i is row i - 1. The sun is the last row, which is why it
  // breaks the rising order of yaw.
  const struct {
    Single yaw, pitch;
    Single size;
    Integer starClass;
  } stars[] = {
      {10, -15, 6, 3},   {15, -20, 12, 4}, {35, 2, 10, 1},    {75, -6, 6, 2},    {91, -18, 14, 5},  {98, 0, 12, 2},
      {103, -10, 14, 1}, {107, -8, 6, 1},  {128, -19, 14, 5}, {150, 0, 14, 2},   {165, -20, 10, 2}, {170, -15, 6, 1},
      {195, 0, 6, 3},    {198, -6, 14, 4}, {208, -18, 8, 2},  {245, -10, 14, 5}, {260, -22, 10, 2}, {268, -18, 6, 3},
      {280, -2, 14, 4},  {305, -20, 6, 5}, {310, -25, 14, 4}, {325, -15, 8, 5},  {350, -5, 14, 5},  {120, 1, 12, 5},
  };
  ASSERT_EQ(Scene.Stars.Upper(), 24);
  for (int i = 1; i <= 24; ++i) {
    const Star& s = Scene.Stars[i];
    const auto& e = stars[i - 1];
    EXPECT_EQ(s.Class, e.starClass) << i;
    EXPECT_EQ(IsTrue(s.IsSun), i == 24) << i;
    // Only the direction is compared: both sides have length 1, so the distance at which a star is
    // placed is not fixed by this test.
    EXPECT_TRUE(Near(Unit(s.Position), AnglesToDirection(e.yaw, e.pitch, 1), 1e-4f)) << "star " << i;
  }
  EXPECT_EQ(Scene.SceneLights.Upper(), 1) << "the sun's light";

  // Planets, unlike the stars, are checked by full position, so the distance column matters here.
  const struct {
    Single yaw, pitch, distance;
    Integer type;
    bool rings;
  } planets[] = {{30, -10, 100, 1, false}, {50, -5, 175, 3, false}, {200, 0, 200, 6, false}, {270, 6, 600, 7, true}};
  ASSERT_EQ(Scene.Planets.Upper(), 4);
  const D3DVECTOR sun = Scene.Stars[24].Position;
  for (int i = 1; i <= 4; ++i) {
    const Planet& p = Scene.Planets[i];
    const auto& e = planets[i - 1];
    EXPECT_EQ(p.Type, e.type) << i;
    EXPECT_TRUE(Near(p.Position, AnglesToDirection(e.yaw, e.pitch, e.distance))) << "planet " << i;
    EXPECT_TRUE(IsTrue(p.Flag2)) << i;
    EXPECT_EQ(IsTrue(p.HasRings), e.rings) << i;
    EXPECT_EQ(p.SpinSign, 1) << i;
    // The direction runs from the planet towards the sun (sun minus planet) and is normalised. It
    // depends on both positions, so moving either the sun or a planet changes it.
    EXPECT_TRUE(Near(p.SunDirection, Unit(D3DVECTOR{sun.x - p.Position.x, sun.y - p.Position.y, sun.z - p.Position.z}),
                     1e-3f))
        << "lit from the sun: planet " << i;
  }

  // A full ring around planet 3: its asteroids surround the planet on every side.
  ASSERT_GT(Scene.Asteroids.Upper(), 20);
  // The belt is measured in the horizontal plane from the planet's centre. Its radius is 125 with
  // 40 of play, so each asteroid must lie between 85 and 165.
  const D3DVECTOR centre = Scene.Planets[3].Position;
  double sx = 0, sz = 0;
  bool quadrants[4] = {};
  for (Long i = 1; i <= Scene.Asteroids.Upper(); ++i) {
    const D3DVECTOR& a = Scene.Asteroids[i].Position;
    double dx = a.x - centre.x, dz = a.z - centre.z;
    double r = std::sqrt(dx * dx + dz * dz);
    EXPECT_GT(r, 125 - 40) << i;
    EXPECT_LT(r, 125 + 40) << i;
    // Packs the signs of dx and dz into an index from 0 to 3: dx -3 with dz 5 gives 1, and both
    // negative gives 3. An arc on one side of the planet would leave an entry false.
    quadrants[(dx >= 0 ? 0 : 1) + (dz >= 0 ? 0 : 2)] = true;
    sx += dx;
    sz += dz;
  }
  for (bool q : quadrants) EXPECT_TRUE(q);

  ASSERT_EQ(Scene.JumpPoints.Upper(), 3);
  const Single yaws[] = {90, 160, 310};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Scene.JumpPoints[i].Type, 0);
    EXPECT_TRUE(Near(Scene.JumpPoints[i].Position, AnglesToDirection(yaws[i - 1], 0, 52.5f))) << i;
  }
}

TEST_F(MainMenuTest, TheDisplayStationSharesTheShieldCircleInThirdsAndIgnoresWorldClicks) {
  // An odd frame time is set first so that the reset to 1 checked at the end is visible.
  FrameMs = 37;
  SetupMenuBackdrop();
  const auto& sectors = Mission.Station.Shielding.ShieldSector;
  // Integer division splits the 36 sectors into three runs: 1 to 12 belong to 1, 13 to 24 to 2,
  // and 25 to 36 to 3.
  for (int s = 1; s <= 36; ++s) EXPECT_EQ(sectors[static_cast<size_t>(s)], (s - 1) / 12 + 1) << s;
  EXPECT_EQ(Mission.PointerState.ClickAction, -1);
  EXPECT_EQ(FrameMs, 1.0);
}

TEST_F(MainMenuTest, TheBackdropStartsAVeryHardSectorZeroBattleOfFiveRingWaves) {
  Screen = 0;
  SetupMenuBackdrop();
  EXPECT_EQ(Mission.Sector, 0);
  EXPECT_EQ(Mission.Difficulty, 4);
  EXPECT_EQ(Mission.Resources, 3500);
  EXPECT_TRUE(IsTrue(Mission.Station.Exists));
  EXPECT_TRUE(Near(Mission.Station.Position, D3DVECTOR{0, -1.25f, 0}));
  // The expected matrix comes from the same builder, with a yaw of -30 and a drop of 1.25, so the
  // elements can be compared exactly.
  const D3DMATRIX turned = BuildWorldMatrix(1, 1, 1, 0, -30, 0, 0, -1.25f, 0, 0, 0, 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(Mission.Station.World.m[r][c], turned.m[r][c]) << r << c;
  const WaveState& clock = Mission.WaveState;
  ASSERT_EQ(clock.Waves.Upper(), 5);
  EXPECT_EQ(clock.CurrentWave, 0);
  EXPECT_EQ(clock.WaveTimer, 0);
  for (Long w = 1; w <= 5; ++w) {
    EXPECT_EQ(clock.Waves[w].Race, 2) << w;
    for (Long g = 1; g <= clock.Waves[w].Groups.Upper(); ++g) {
      const WaveGroup& group = clock.Waves[w].Groups[g];
      EXPECT_EQ(group.ArrivalMode, 9) << w << " " << g;
      EXPECT_EQ(group.JumpPoint, 0) << w << " " << g;
      // Groups stand on a circle of radius 50 around the origin, measured in x and z only, and use
      // jump point 0 rather than one of the backdrop's three.
      EXPECT_NEAR(std::sqrt(group.Position.x * group.Position.x + group.Position.z * group.Position.z), 50, 1e-3);
    }
  }
  EXPECT_FALSE(FileExists(game.Path("Saves/Wave 0"))) << "the backdrop writes no snapshot";
  EXPECT_FALSE(FileExists(game.Path("Saves/Recovery")));
  EXPECT_EQ(Mission.PointerState.ClickAction, -1) << "set after the start";
}

TEST_F(MainMenuTest, TheBackdropStoresFourViewsAndRestoresTheFirst) {
  SetViewport(0, 0, 1024, 768);
  SetupMenuBackdrop();
  // The views occupy slots 1 to 4 and slot 0 is not examined, so at least five entries are needed
  // before indexing.
  ASSERT_GE(SavedViews.size(), 5u);
  // x2 and y2 are the right and bottom edges, not sizes. The last two rows are square windows: 540
  // to 780 by 215 to 455 is 240 each way, and 355 to 695 by 160 to 500 is 340.
  struct View {
    Integer x1, y1, x2, y2;
    D3DVECTOR angles;
    Single distance;
  } views[] = {
      {0, 0, 1024, 768, {10, 45, 0}, 12},
      {0, 0, 1024, 768, {10, 45, 0}, 12},
      {540, 215, 780, 455, {15, 200, 0}, 5},
      {355, 160, 695, 500, {15, 200, 0}, 5},
  };
  for (int slot = 1; slot <= 4; ++slot) {
    const SavedView& v = SavedViews[static_cast<size_t>(slot)];
    const View& e = views[slot - 1];
    EXPECT_EQ(v.X1, e.x1) << slot;
    EXPECT_EQ(v.Y1, e.y1) << slot;
    EXPECT_EQ(v.X2, e.x2) << slot;
    EXPECT_EQ(v.Y2, e.y2) << slot;
    EXPECT_TRUE(Near(v.Angles, e.angles)) << slot;
    EXPECT_EQ(v.Distance, e.distance) << slot;
    EXPECT_EQ(v.Mode, 3) << slot;
    EXPECT_TRUE(Near(v.Target, D3DVECTOR{})) << slot;
    EXPECT_TRUE(Near(v.Offset, D3DVECTOR{})) << slot;
  }
  // Storing the other views must not leave the camera on the last one. A distance of 12 and not 5,
  // together with the full-width viewport, shows that slot 1 is active again.
  EXPECT_TRUE(Near(Camera.Angles, D3DVECTOR{10, 45, 0}));
  EXPECT_EQ(Camera.Distance, 12);
  EXPECT_EQ(Viewport.X, 0u);
  EXPECT_EQ(Viewport.Width, 1024u);
  EXPECT_FALSE(IsTrue(Camera.UserControl));
  EXPECT_FALSE(IsTrue(Camera.ZoomControl));
  EXPECT_TRUE(IsTrue(Camera.SkyViewUpdate));
  EXPECT_EQ(Camera.MinDistance, 8);
  EXPECT_EQ(Camera.MaxDistance, 256);
}

TEST_F(MainMenuTest, ASecondFreshEntryBuildsTheSameSceneAndViews) {
  ShowMainMenu(true);
  SceneRec first = Scene;
  std::vector<SavedView> views = SavedViews;
  // Moves the camera off its starting yaw so that the return to 45 at the end proves a reset.
  Camera.Angles.y = 200;
  ShowMainMenu(true);
  // Equal counts show that the second entry replaces the scene; if it added to the old one, the 24
  // stars would become 48. The ASSERT also guards the indexing in the loop.
  ASSERT_EQ(Scene.Stars.Upper(), first.Stars.Upper());
  for (Long i = 1; i <= first.Stars.Upper(); ++i)
    EXPECT_TRUE(Near(Scene.Stars[i].Position, first.Stars[i].Position)) << i;
  ASSERT_EQ(Scene.Planets.Upper(), first.Planets.Upper());
  for (Long i = 1; i <= first.Planets.Upper(); ++i)
    EXPECT_TRUE(Near(Scene.Planets[i].Position, first.Planets[i].Position)) << i;
  EXPECT_EQ(Scene.JumpPoints.Upper(), first.JumpPoints.Upper());
  EXPECT_EQ(Scene.SceneLights.Upper(), first.SceneLights.Upper());
  ASSERT_EQ(SavedViews.size(), views.size());
  for (size_t slot = 1; slot < views.size(); ++slot) {
    EXPECT_TRUE(Near(SavedViews[slot].Angles, views[slot].Angles)) << slot;
    EXPECT_EQ(SavedViews[slot].X1, views[slot].X1) << slot;
  }
  EXPECT_EQ(Camera.Angles.y, 45) << "the camera starts its turn afresh";
}

TEST_F(MainMenuTest, TheBackdropDrawsTheSkyAndFarPassThenClearsOnlyDepthForTheNearPass) {
  SetupMenuBackdrop();
  ClearRecords();
  DrawMenuBackdrop(false);
  // Starts at the number of calls, meaning "not found", so the assertion after the search fails if
  // no such clear was recorded.
  size_t depthClear = calls3D.size();
  for (size_t k = 0; k < calls3D.size(); ++k)
    if (calls3D[k].kind == Draw3DCall::Clear && calls3D[k].clearZ && !calls3D[k].clearColour) {
      depthClear = k;
      break;
    }
  ASSERT_LT(depthClear, calls3D.size()) << "the far bodies must never hide the near ones";
  int farDraws = 0;
  // Adds 1 for each real draw before the depth clear and 0 for other recorded calls, since the
  // comparison converts to an integer.
  for (size_t k = 0; k < depthClear; ++k) farDraws += calls3D[k].kind == Draw3DCall::Draw;
  EXPECT_GE(farDraws, 7) << "six sky faces and the star field at least";
}
