/*
 * Runs the loaders and writers of the settings, name lists, geometry table and enemy designs
 * against files in a temporary game folder. Text built here or taken from the content is loaded
 * into global tables, written to the compiled files and loaded back, and mostly the same
 * expectations are applied on both sides. Because the tables, the setting variables and InitStep
 * are global, the helpers reset the game data before a load, or a loader that read nothing could
 * still pass. The later tests pin down the start-up log, the step a damaged file stops at, and the
 * replacement of files through temporary ones.
 */
#include <cmath>
#include <functional>

#include "tests/datatables/fixtures.h"

namespace {
// The order of these 21 lines matters, because the loader takes settings by position and not by
// key. The values lie within the accepted ranges, so they load unchanged. Some tests search for
// exact pieces of this text, tabs and line ends included, so a change of spacing here must be
// repeated there.
const char* kSettings =
    "[SETTINGS]\r\nMouseSpeed\t= 1.25\r\nDblClickSpd\t= 250\r\nMenuScroll\t= 0.5\r\nMCIVolume\t= 30\r\n"
    "SFXVolume\t= 70\r\nChannelDir\t= -1\r\nBPP\t\t= 24\r\nBuffers\t\t= 3\r\nFilterMode\t= 1\r\nFlipMode\t= 8\r\n"
    "DitherEnable\t= True\r\nGammaRed\t= -0.12\r\nGammaGreen\t= 0.25\r\nGammaBlue\t= 0\r\nShowDamage\t= False\r\n"
    "TacticalMode\t= True\r\nTerrainDetail \t= 3\r\nEffectsDetail \t= 1\r\nShowTracks\t= False\r\n"
    "ParValue\t= 2.5\r\nTutorial\t= 4\r\n";

// Adding 100 and dropping the first digit pads the index to two digits: for i = 7, "107" becomes
// "07", and the prefix "Texture 0" makes it "Texture 007". This holds up to 99 entries; entry 100
// would come out as "00".
std::string NameList(const char* section, const char* prefix, int count) {
  std::string text = std::string("\r\n") + section + "\r\nTotal\t\t= " + std::to_string(count) + "\r\n";
  for (int i = 1; i <= count; ++i) text += prefix + std::to_string(100 + i).substr(1) + "\t= file" + std::to_string(i) + "\r\n";
  return text;
}

// A "Kalvyn.ini" with the given geometry rows (Category,Group,Name,flags...,slots as fields).
std::string SettingsIni(const std::vector<std::string>& rows, int models = 5, int textures = 3) {
  // The sections follow the order settings, models, textures, geometry. The lists must come before
  // the geometry, whose slot fields are positions in them; a [GEOMETRY] section placed first fails
  // the load.
  std::string text = kSettings;
  text += NameList("[MODELS]", "3DModel 0", models);
  text += NameList("[TEXTURES]", "Texture 0", textures);
  text += "\r\n[GEOMETRY]\r\nTotal\t\t= " + std::to_string(rows.size()) + "\r\n";
  int n = 0;
  for (const std::string& row : rows) text += std::to_string(++n) + "," + row + "\r\n";
  return text;
}

// The reset between writing and loading makes sure that what a test sees afterwards came from this
// text. A failed ASSERT leaves only this helper, so the calling test is marked as failed but runs
// on.
void LoadIni(const TempGameFolder& game, const std::string& text) {
  WriteTextFile(game.Path("Data/Developer/Kalvyn.ini"), text);
  ResetGameData();
  ASSERT_TRUE(LoadSettingsIni()) << InitStep;
}

// Writes the loaded tables to "Kalvyn.dat" (with an empty "Enemies.dat") and loads them back.
void ReloadThroughDat() {
  // Both files are needed, because LoadSettingsDat goes on to the enemy designs and fails without
  // "Enemies.dat". The reset has to wait until both are written, since the writers take their data
  // from the tables it clears.
  ASSERT_TRUE(SaveSettingsDat());
  ASSERT_TRUE(SaveEnemiesDat());
  ResetGameData();
  ASSERT_TRUE(LoadSettingsDat()) << InitStep;
}
}  // namespace

TEST(Settings, TextRoundTripsThroughTheCompiledFile) {
  TempGameFolder game;
  InstallContentSources(game);
  ASSERT_TRUE(LoadSettingsIni()) << InitStep;
  ASSERT_TRUE(SaveSettingsIni());
  // The saved text becomes the baseline: it must equal the content byte for byte here, and the
  // text saved again after the trip through the compiled files must equal it too.
  std::string first = ReadTextFile(game.Path("Data/Developer/Kalvyn.ini"));
  EXPECT_EQ(first, ContentFile("data/Kalvyn.ini"));  // the content is written as the game writes it
  EXPECT_FALSE(FileExists(game.Path("Data/Developer/KalvynTemp.ini")));

  ReloadThroughDat();
  ASSERT_TRUE(SaveSettingsIni());
  EXPECT_EQ(ReadTextFile(game.Path("Data/Developer/Kalvyn.ini")), first);
}

TEST(Settings, EverySettingSurvivesBothFiles) {
  TempGameFolder game;
  LoadIni(game, SettingsIni({}));
  // Kept as a lambda so that exactly the same expectations run after the text load and again after
  // the compiled load.
  auto check = [] {
    EXPECT_EQ(MouseSpeed, 1.25f);
    EXPECT_EQ(DblClickSpd, 250);
    EXPECT_EQ(MenuScroll, 0.5f);
    EXPECT_EQ(MCIVolume, 30);
    EXPECT_EQ(SFXVolume, 70);
    EXPECT_EQ(ChannelDir, -1);
    EXPECT_EQ(BPP, 24);
    EXPECT_EQ(Buffers, 3);
    EXPECT_EQ(FilterMode, 1);
    EXPECT_EQ(FlipMode, 8);
    EXPECT_TRUE(DitherEnable);
    // Unlike 1.25 or 0.5, -0.12 has no exact binary form, so this holds only if the parser rounds
    // to the same float as the compiler does for the literal.
    EXPECT_EQ(GammaRed, -0.12f);
    EXPECT_EQ(GammaGreen, 0.25f);
    EXPECT_EQ(GammaBlue, 0.0f);
    EXPECT_FALSE(ShowDamage);
    EXPECT_TRUE(TacticalMode);
    EXPECT_EQ(TerrainDetail, 3);
    EXPECT_EQ(EffectsDetail, 1);
    EXPECT_FALSE(ShowTracks);
    EXPECT_EQ(ParValue, 2.5f);
    EXPECT_EQ(Tutorial, 4);
  };
  check();
  ReloadThroughDat();
  check();
  ASSERT_TRUE(SaveSettingsIni());
  std::string text = ReadTextFile(game.Path("Data/Developer/Kalvyn.ini"));
  // The Part's forms: FormatIniNumber for the gamma offsets, the plain form (" .5" style) for
  // the others, two TABs after BPP and Buffers.
  EXPECT_NE(text.find("GammaRed\t= -0.12\r\n"), std::string::npos);
  EXPECT_NE(text.find("MenuScroll\t= 0.5\r\n"), std::string::npos);
  EXPECT_NE(text.find("ParValue\t= 2.5\r\n"), std::string::npos);
  EXPECT_NE(text.find("BPP\t\t= 24\r\nBuffers\t\t= 3\r\n"), std::string::npos);
  EXPECT_NE(text.find("TerrainDetail \t= 3\r\n"), std::string::npos);
  EXPECT_NE(text.find("DitherEnable\t= True\r\n"), std::string::npos);
}

TEST(Settings, SettingLinesAreTakenByPosition) {
  TempGameFolder game;
  std::string text = SettingsIni({});
  // Swaps the two volume lines, names included, so the first of the two positions now reads
  // "SFXVolume = 70". The loader stores 70 in MCIVolume all the same. Both lines are 16 characters
  // long, so neither replacement moves the rest of the text.
  size_t music = text.find("MCIVolume\t= 30\r\n");
  size_t sound = text.find("SFXVolume\t= 70\r\n");
  ASSERT_NE(music, std::string::npos);
  text.replace(sound, 16, "MCIVolume\t= 30\r\n");
  text.replace(music, 16, "SFXVolume\t= 70\r\n");
  LoadIni(game, text);
  EXPECT_EQ(MCIVolume, 70);
  EXPECT_EQ(SFXVolume, 30);
}

TEST(Settings, OutOfRangeSettingsAreBroughtIntoRangeWhenLoaded) {
  // The first twelve fields are put into the variables, the last twelve are expected after a save
  // and a load. Most values go to the nearest limit, such as music 150 to 100 or mouse speed 5 to
  // 2. BPP moves to a supported depth: 8 gives 16, 20 gives 24, 64 gives 32. A flip mode of 0 or 3
  // becomes 8, and a ParValue of 0, -2 or NAN becomes 1 rather than a limit. The last row is valid
  // and must stay as it is.
  struct Case {
    Single mouse; Integer music, sound, channel; Long bpp; Integer buffers, filter, flip;
    Single gamma; Integer detail; Single par; Integer tutorial;
    Single mouseOut; Integer musicOut, soundOut, channelOut; Long bppOut; Integer buffersOut, filterOut, flipOut;
    Single gammaOut; Integer detailOut; Single parOut; Integer tutorialOut;
  } cases[] = {
      {0, 150, -5, -3, 8, 0, 0, 0, 0.9f, 0, 0, 12, 0.5f, 100, 0, -1, 16, 1, 1, 8, 0.5f, 1, 1, 8},
      {5, 100, 0, 7, 20, 9, 7, 1, -2, 4, -2, -1, 2, 100, 0, 1, 24, 3, 3, 1, -0.5f, 3, 1, 0},
      {NAN, 50, 50, 0, 64, 2, 2, 3, NAN, 2, NAN, 3, 1.0f, 50, 50, 0, 32, 2, 2, 8, 0, 2, 1, 3},
      {1.75f, 0, 100, 1, 32, 1, 3, 1, 0.1f, 3, 0.25f, 8, 1.75f, 0, 100, 1, 32, 1, 3, 1, 0.1f, 3, 0.25f, 8},
  };
  TempGameFolder game;
  for (const auto& c : cases) {
    // The values are set straight in the variables, since the text loader is not the one under
    // test here. The second reset, after the save, removes them again so that only the file can
    // supply the results.
    ResetGameData();
    MouseSpeed = c.mouse;
    MCIVolume = c.music;
    SFXVolume = c.sound;
    ChannelDir = c.channel;
    BPP = c.bpp;
    Buffers = c.buffers;
    FilterMode = c.filter;
    FlipMode = c.flip;
    GammaRed = GammaGreen = GammaBlue = c.gamma;
    TerrainDetail = EffectsDetail = c.detail;
    ParValue = c.par;
    Tutorial = c.tutorial;
    ASSERT_TRUE(SaveSettingsDat());
    ASSERT_TRUE(SaveEnemiesDat());
    ResetGameData();
    ASSERT_TRUE(LoadSettingsDat());
    // NAN compares unequal to everything, itself included, so a NAN that slipped through the load
    // would fail here.
    EXPECT_EQ(MouseSpeed, c.mouseOut) << c.mouse;
    EXPECT_EQ(MCIVolume, c.musicOut);
    EXPECT_EQ(SFXVolume, c.soundOut);
    EXPECT_EQ(ChannelDir, c.channelOut);
    EXPECT_EQ(BPP, c.bppOut);
    EXPECT_EQ(Buffers, c.buffersOut);
    EXPECT_EQ(FilterMode, c.filterOut);
    EXPECT_EQ(FlipMode, c.flipOut);
    EXPECT_EQ(GammaRed, c.gammaOut);
    EXPECT_EQ(GammaBlue, c.gammaOut);
    EXPECT_EQ(TerrainDetail, c.detailOut);
    EXPECT_EQ(EffectsDetail, c.detailOut);
    EXPECT_EQ(ParValue, c.parOut);
    EXPECT_EQ(Tutorial, c.tutorialOut);
  }
}

TEST(Settings, GeometryBaseIsTheFirstExactMatchOfEachPattern) {
  // Sixty filler rows match no pattern; single rows are then overwritten with near misses and real
  // matches. Where two rows could serve, the lower one must win: "Suns" stands in rows 40 and 52,
  // and GeomSuns must be 40.
  std::vector<std::string> rows(60, "Filler,Filler,Filler,False,False,False,False,0,0,0,0");
  // Rows count from 1 as in the loaded table, while the vector counts from 0, hence the
  // subtraction.
  auto set = [&](int row, const std::string& texts) { rows[static_cast<size_t>(row - 1)] = texts + ",False,False,False,False,0,0,0,0"; };
  set(1, "gui,Menu,Menu");                 // lower-case category: no match
  set(2, "GUI,Menu,Menu");
  set(3, "GUI,Sprites,Basic");
  set(4, "GUI,Basic,Other");              // Basic is matched on the name, not the group
  set(5, "Enemy,Fighter,Terran");         // group and name swapped: no match
  set(6, "Enemy,Terran,Gunship");
  set(7, "Enemy,Velari,Fighter");
  set(8, "Enemy,Terran,Fighter");
  set(9, "Enemy,Terran,Gunx1");
  set(10, "Enemy,Arcalian,Gunx1");
  set(11, "Station,Hardpoints,Marker");
  set(12, "Station,Model,Station");
  set(40, "Terrain,Star,Suns");
  set(52, "Terrain,Other,Suns");
  set(53, "Terrain,Planets,Planet01");
  set(54, "Terrain,Planets,Planet02");
  set(55, "Terrain,Black Holes,Black Hole");
  set(56, "Terrain,Black Holes,black hole");
  set(57, "Background,Stars,Sky");
  set(58, "Debris,Objects,Debris");
  set(59, "Effects,Special,Sprites");
  set(60, "Effects,Shield,Shield");
  // Holding pointers to the variables lets one table be checked twice, since each loop reads their
  // current values. An expected row of 0 means that no row matched the pattern.
  struct Expected { const Integer* base; Integer row; } expected[] = {
      {&GeomGUIMenu, 2},        {&GeomGUIBasic, 3},      {&GeomGUINull, 0},        {&GeomTerranFighter, 8},
      {&GeomVelariFighter, 7},  {&GeomTerranGunx1, 9},   {&GeomArcalianGunx1, 10}, {&GeomArcalianFighter, 0},
      {&GeomVelariGunx1, 0},    {&GeomHardpoints, 11},   {&GeomStationModel, 12},  {&GeomSuns, 40},
      {&GeomPlanets, 53},       {&GeomBlackHole, 55},    {&GeomStars, 57},         {&GeomDebris, 58},
      {&GeomEffectsSpecial, 59}, {&GeomEffectsShield, 60}, {&GeomAsteroid, 0},     {&GeomBuiltin, 0}};
  TempGameFolder game;
  LoadIni(game, SettingsIni(rows));
  for (const auto& e : expected) EXPECT_EQ(*e.base, e.row) << "row " << e.row;
  ReloadThroughDat();
  for (const auto& e : expected) EXPECT_EQ(*e.base, e.row) << "row " << e.row << " (compiled)";
  // After the checks the bases still hold row numbers, so a zero here can only come from this
  // call.
  ResetGeometryBase();
  EXPECT_EQ(GeomSuns, 0);
}

TEST(Settings, SlotPositionsBeyondTheirListBecomeItsFirstEntry) {
  // Five models and three textures: position p > 0 is slot p + 5, a position beyond the list is
  // position 1 (slot 6), 0 stays, and a negative position is no slot (0).
  struct Case { const char* slots; Integer text[4]; Integer compiled[4]; } cases[] = {
      {"7,0,3,0", {6, 0, 8, 0}, {6, 0, 8, 0}},
      {"5,1,4,1", {10, 6, 6, 6}, {10, 6, 6, 6}},
      {"-2,6,-1,9", {0, 6, 0, 6}, {0, 6, 0, 6}},
      {"0,0,0,0", {0, 0, 0, 0}, {0, 0, 0, 0}}};
  std::vector<std::string> rows;
  // The flags alternate between True and False, so reading them one field too early or too late
  // would show up as a wrong flag.
  for (const auto& c : cases) rows.push_back(std::string("Row,Row,Row,True,False,True,False,") + c.slots);
  TempGameFolder game;
  LoadIni(game, SettingsIni(rows));
  auto check = [&](bool compiled) {
    // Stops the lambda before the loop can index rows that were not loaded. The table counts from
    // 1 and the cases from 0, hence cases[i - 1] below.
    ASSERT_EQ(GameData.Geometry.Upper(), 4);
    for (Long i = 1; i <= 4; ++i) {
      const auto& c = cases[i - 1];
      const Integer* expected = compiled ? c.compiled : c.text;
      const GeometryRec& row = GameData.Geometry[i];
      const Integer actual[4] = {row.Model1, row.Model2, row.Texture1, row.Texture2};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(actual[k], expected[k]) << c.slots << " slot " << k << (compiled ? " compiled" : "");
      EXPECT_TRUE(row.Flag1);
      EXPECT_FALSE(row.Flag2);
      EXPECT_TRUE(row.Flag3);
      EXPECT_FALSE(row.Flag4);
    }
  };
  check(false);
  ReloadThroughDat();
  check(true);
}

namespace {
// The table steps, then one line per design of the content's 54 (the first ones given), then the
// closing empty line.
void ExpectDesignLog(const std::vector<std::string>& lines, const std::vector<std::string>& firstDesigns) {
  const std::vector<std::string> steps = {"loading game settings...OK",        "loading model settings...OK",
                                          "loading texture settings...OK",     "initializing geometry manager...OK",
                                          "loading geometry data...OK",        "",
                                          "***Initializing Enemies***"};
  // Seven step lines, 54 designs and one closing line make 62. The exact count is asserted first
  // because the loops below index the lines without checking; adding a design to the content means
  // changing 54 here.
  ASSERT_EQ(lines.size(), steps.size() + 54 + 1);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(lines[i], steps[i]);
  for (size_t i = 0; i < firstDesigns.size(); ++i) EXPECT_EQ(lines[steps.size() + i], firstDesigns[i]);
  // Only the first designs are compared in full; for all 54 the 14 characters of "loading enemy "
  // are enough to show that no other line got in between.
  for (size_t i = steps.size(); i < steps.size() + 54; ++i)
    EXPECT_EQ(lines[i].substr(0, 14), "loading enemy ") << lines[i];
  EXPECT_EQ(lines.back(), "");
}
}  // namespace

TEST(Settings, ANormalStartLogsTheStepsAndOneLinePerDesign) {
  TempGameFolder game;
  game.CopyBuiltContent();
  // The log is opened before the load so that it holds the very first step line too.
  OpenTestLog(game);
  ASSERT_TRUE(LoadSettingsDat()) << InitStep;
  ExpectDesignLog(LogLines(game), {"loading enemy 001... Terran Hornet-Class Fighter OK",
                                   "loading enemy 002... Terran Falcon-Class Fighter OK",
                                   "loading enemy 003... Terran Harrier-Class Fighter OK"});
}

TEST(Settings, ADeveloperStartLogsTheDesignFilesByName) {
  TempGameFolder game;
  InstallContentSources(game);
  OpenTestLog(game);
  // The text load reads one .nme file per design and logs its file name, where the compiled load
  // logs just the number. The table steps before them read the same in both.
  ASSERT_TRUE(LoadSettingsIni()) << InitStep;
  ExpectDesignLog(LogLines(game), {"loading enemy 001.nme... Terran Hornet-Class Fighter OK",
                                   "loading enemy 002.nme... Terran Falcon-Class Fighter OK",
                                   "loading enemy 003.nme... Terran Harrier-Class Fighter OK"});
}

TEST(Settings, FailuresEndTheirOwnStep) {
  struct Case {
    const char* name;
    // A std::function is needed because some preparations capture the helper lambdas below, which
    // a plain function pointer cannot do.
    std::function<void(const TempGameFolder&)> prepare;
    bool (*loader)();
    const char* lastLine;
  };
  // Cuts a compiled file after a whole number of 128-byte records: 21 records keep the first 2688
  // bytes, which is exactly the settings.
  auto truncate = [](const TempGameFolder& game, const char* file, size_t records) {
    std::string bytes = ReadTextFile(game.Path(file));
    WriteTextFile(game.Path(file), bytes.substr(0, records * 128));
  };
  // Makes a preparation that replaces the first occurrence of one piece of the content's text. The
  // strings are captured by value because the returned lambda outlives this call. The model count
  // case puts 2200 in front of the real digits, so a count of 5 would become 22005, far more than
  // the lines that follow.
  auto iniWith = [](const std::string& from, const std::string& to) {
    return [from, to](const TempGameFolder& game) {
      std::string text = ContentFile("data/Kalvyn.ini");
      size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
      WriteTextFile(game.Path("Data/Developer/Kalvyn.ini"), text);
    };
  };
  Case cases[] = {
      {"missing Kalvyn.dat", [](const TempGameFolder& g) { std::remove(g.Path("Data/Kalvyn.dat").c_str()); },
       LoadSettingsDat, "loading game settings...FAILED"},
      {"empty Kalvyn.dat", [](const TempGameFolder& g) { WriteTextFile(g.Path("Data/Kalvyn.dat"), ""); },
       LoadSettingsDat, "loading game settings...FAILED"},
      {"Kalvyn.dat ends after the settings", [&](const TempGameFolder& g) { truncate(g, "Data/Kalvyn.dat", 21); },
       LoadSettingsDat, "loading model settings...FAILED"},
      {"Kalvyn.dat ends inside the geometry",
       [&](const TempGameFolder& g) {
         // Five rows after the 21 settings and the two name lists with their counts.
         ASSERT_TRUE(LoadSettingsDat());
         // With 5 models and 3 textures this is 21 + 1 + 5 + 1 + 3 + 1 = 32 records. A geometry
         // row takes 11: three texts, four flags and four slots. The cut thus falls cleanly
         // between rows, yet the load must fail, and already in the step before the rows are
         // loaded.
         size_t rows = 21 + 1 + GameData.ModelFiles.Upper() + 1 + GameData.TextureFiles.Upper() + 1;
         truncate(g, "Data/Kalvyn.dat", rows + 5 * 11);
       },
       LoadSettingsDat, "initializing geometry manager...FAILED"},
      {"a geometry text longer than its record",
       [](const TempGameFolder& g) {
         // The first row's Category follows the 21 settings and the two name lists with their counts.
         ASSERT_TRUE(LoadSettingsDat());
         // The last 1 steps from the geometry count to the record after it, so this is a record
         // number counted from 1. With 5 models and 3 textures it is 33, which starts at byte 32 *
         // 128 = 4096.
         size_t record = 21 + 1 + GameData.ModelFiles.Upper() + 1 + GameData.TextureFiles.Upper() + 1 + 1;
         std::string bytes = ReadTextFile(g.Path("Data/Kalvyn.dat"));
         // The first byte of a text record gives the length of the text, and 200 cannot fit into
         // 128 bytes. The file keeps its full size, so the fault surfaces only when the row itself
         // is read.
         bytes[(record - 1) * 128] = static_cast<char>(200);
         WriteTextFile(g.Path("Data/Kalvyn.dat"), bytes);
       },
       LoadSettingsDat, "loading geometry data...FAILED"},
      {"missing Enemies.dat", [](const TempGameFolder& g) { std::remove(g.Path("Data/Enemies.dat").c_str()); },
       LoadSettingsDat, "loading enemy designs...FAILED"},
      {"Enemies.dat ends inside design 20",
       [&](const TempGameFolder& g) {
         // Design 20 starts after the count and the records of designs 1 to 19 (18 values, the
         // turret count and 33 per turret, the squadron count and 4 per squadron).
         ASSERT_TRUE(LoadSettingsDat());
         // Starts at 1 for the design count. The fixed 20 are the 18 values plus the two counts,
         // so a design with 2 turrets and 1 squadron takes 20 + 66 + 4 = 90 records. The 10 added
         // at the cut end the file among the values of design 20.
         size_t records = 1;
         for (Long i = 1; i < 20; ++i)
           records += 20 + 33 * GameData.EnemyDesigns[i].Turrets.Upper() + 4 * GameData.EnemyDesigns[i].Hangar.Upper();
         truncate(g, "Data/Enemies.dat", records + 10);
       },
       LoadSettingsDat, "loading enemy 020...FAILED"},
      {"missing Kalvyn.ini", [](const TempGameFolder& g) { std::remove(g.Path("Data/Developer/Kalvyn.ini").c_str()); },
       LoadSettingsIni, "initializing mathematics engine...FAILED"},
      {"settings out of range", iniWith("MCIVolume\t= 80", "MCIVolume\t= 70000"), LoadSettingsIni,
       "loading game settings...FAILED"},
      {"settings cut short",
       [](const TempGameFolder& g) {
         // Keeps the text up to the FlipMode line, so the file ends inside the settings and none
         // of the sections after them exist.
         std::string text = ContentFile("data/Kalvyn.ini");
         WriteTextFile(g.Path("Data/Developer/Kalvyn.ini"), text.substr(0, text.find("FlipMode")));
       },
       LoadSettingsIni, "loading game settings...FAILED"},
      {"too few model lines", iniWith("[MODELS]\r\nTotal\t\t= ", "[MODELS]\r\nTotal\t\t= 2200"), LoadSettingsIni,
       "loading model settings...FAILED"},
      {"geometry before the lists", iniWith("[SETTINGS]", "[GEOMETRY]\r\nTotal\t\t= 0\r\n[SETTINGS]"), LoadSettingsIni,
       "loading geometry data...FAILED"},
      {"key line ending at =", iniWith("Texture 002\t= ", "Texture 002\t=\r\n"), LoadSettingsIni,
       "loading texture settings...FAILED"},
  };
  for (const Case& c : cases) {
    TempGameFolder game;
    game.CopyBuiltContent();
    InstallContentSources(game);
    c.prepare(game);
    // Some preparations load the tables to work out where to cut. The reset clears what they left,
    // and the log is opened only afterwards so that it holds just the run under test.
    ResetGameData();
    OpenTestLog(game);
    // Stands for the step before the loader. A missing "Kalvyn.ini" fails before the loader names
    // a step of its own, so this text is the one logged as FAILED.
    InitStep = "initializing mathematics engine...";
    bool ok = RunStartupStep("", c.loader);
    std::vector<std::string> lines = LogLines(game);
    EXPECT_FALSE(ok) << c.name;
    ASSERT_FALSE(lines.empty()) << c.name;
    // The failed step must be the last line: nothing may be logged after it, and earlier steps may
    // stand above it.
    EXPECT_EQ(lines.back(), c.lastLine) << c.name;
    EXPECT_FALSE(FileExists(game.Path("Data/KalvynTemp.dat"))) << c.name;
  }
}

// Opening a file in a mode that creates it would leave an empty one behind, so after each failed
// load the folder must still be without it.
TEST(Settings, AMissingCompiledFileIsNotCreatedByTheLoad) {
  TempGameFolder game;
  EXPECT_FALSE(LoadSettingsDat());
  EXPECT_FALSE(FileExists(game.Path("Data/Kalvyn.dat")));
  EXPECT_FALSE(LoadTechDat());
  EXPECT_FALSE(FileExists(game.Path("Data/KalvynTech.dat")));
  EXPECT_FALSE(LoadEnemiesDat());
  EXPECT_FALSE(FileExists(game.Path("Data/Enemies.dat")));
}

TEST(Settings, WritersReplaceTheirFilesAtomically) {
  // Each writer is paired with the temporary name it uses, in the same folder as the final file. A
  // writer that changes its temporary name must be changed here too, or the blocked save below
  // would no longer be blocked.
  struct Case { const char* file; const char* temporary; bool (*save)(); } cases[] = {
      {"Data/Kalvyn.dat", "Data/KalvynTemp.dat", SaveSettingsDat},
      {"Data/Developer/Kalvyn.ini", "Data/Developer/KalvynTemp.ini", SaveSettingsIni},
      {"Data/KalvynTech.dat", "Data/KalvynTechTemp.dat", SaveTechDat},
      {"Data/Developer/KalvynTech.ini", "Data/Developer/KalvynTechTemp.ini", SaveTechIni},
      {"Data/Enemies.dat", "Data/EnemiesTemp.dat", SaveEnemiesDat},
      {"Data/Highscores.dat", "Data/HighscoresTemp.dat", SaveHighScores},
  };
  for (const auto& c : cases) {
    TempGameFolder game;
    WriteTextFile(game.Path(c.file), "old content");
    ASSERT_TRUE(c.save()) << c.file;
    EXPECT_NE(ReadTextFile(game.Path(c.file)), "old content") << c.file;
    EXPECT_FALSE(FileExists(game.Path(c.temporary))) << c.file;

    WriteTextFile(game.Path(c.file), "old content");
    // A directory of that name keeps the writer from creating its temporary file. The save must
    // then report failure and leave the old file as it was, which would not hold if it opened the
    // real file first.
    std::filesystem::create_directory(game.Path(c.temporary));  // the temporary file cannot be made
    EXPECT_FALSE(c.save()) << c.file;
    EXPECT_EQ(ReadTextFile(game.Path(c.file)), "old content") << c.file;
  }
}
