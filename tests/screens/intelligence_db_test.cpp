// The intelligence database: its controls and record list, the class, race and wave filter, the
// page's levelled figures, armaments and squadrons through the 2D recorder, and the preview's
// passes, mounts and flares.
#include <algorithm>
#include <string>
#include <vector>

#include "core/mainloop.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "engine/models.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
const SurfaceColor kYellow = RGB(255, 255, 0);

// Tests either work the database's buttons and list with real clicks, or skip the list: Shown adds
// a design and makes it current, and Repaint paints the page for it. The preview is separate from
// the page; DrawIntelligenceFrame draws it and fills calls3D, ShipWeaponPreviews and
// EngineGlowPreviews, which are cleared by hand where a test draws again.
class IntelligenceTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    FrameMs = 50;
  }
  GUIList& Records() { return GUILists[FindListIndex(500)]; }
  // Row 1 is the heading, so the designs begin at row 2. A list without designs has its notice
  // there, and the result would hold that row's value.
  std::vector<Long> Listed() {
    std::vector<Long> designs;
    for (Long r = 2; r <= Records().Items.Upper(); ++r) designs.push_back(Records().Items[r].Value);
    return designs;
  }
  // Works out the filter a second time from the design table: race and class must be equal, the
  // wave at most the given one, in table order. The tests compare the list with this instead of
  // with fixed numbers, so the tables can grow.
  std::vector<Long> Expected(Integer race, Integer cls, Integer wave) const {
    std::vector<Long> designs;
    for (Long i = 1; i <= EnemyDesigns.Upper(); ++i)
      if (EnemyDesigns[i].Race == race && EnemyDesigns[i].Class == cls && EnemyDesigns[i].Wave <= wave)
        designs.push_back(i);
    return designs;
  }
  // Writes the slider's value without input and rebuilds at once, since the rebuild reads the
  // filter from the slider.
  void SetWaveFilter(Single wave) {
    GUISliders[FindSliderIndex(510)].Value = wave;
    BuildEnemyRecordList();
  }
  // A design of our own, shown at level.
  EnemyDesign& Shown(Integer level) {
    // Each call appends one more design and leaves the list alone; the page finds the design
    // through IntelRecord only. The fields set here give a fighter with a role, so a test changes
    // just what it examines.
    EnemyDesigns.Append(EnemyDesign{});
    EnemyDesign& d = EnemyDesigns[EnemyDesigns.Upper()];
    d.Name = "Terran Test-Class Destroyer";
    d.AIMode = 2;
    d.Class = 1;
    d.Race = 1;
    IntelRecord = static_cast<Integer>(EnemyDesigns.Upper());
    IntelLevel = level;
    return d;
  }
  // A mount is fitted from level lvlMin on and is gone again at lvlMax; -1 means no upper limit.
  // dmgLvl is added to the damage for each level above the first.
  static EnemyTurret Mount(const std::string& name, Integer lvlMin, Integer lvlMax, Single damage, Single dmgLvl) {
    EnemyTurret t;
    t.Name = name;
    t.LvlMin = lvlMin;
    t.LvlMax = lvlMax;
    t.Weapon.Damage = damage;
    t.DMGLvl = dmgLvl;
    return t;
  }
  void Repaint() {
    calls2D.clear();
    RedrawWindow(500);
    page = Texts(3);
  }
  std::string At(Integer x, Integer y) const {
    for (const Draw2DCall& t : page)
      if (t.x1 == x && t.y1 == y) return t.text;
    return "(none)";
  }
  // Takes the row first and the column second, the reverse of At, because nearly all lines of the
  // page start at 250.
  std::string AtLine(Integer y, Integer x = 250) const { return At(x, y); }
  // The text on row y that ends at right (8 pixels a character).
  std::string EndingAt(Integer right, Integer y) const {
    // Right-aligned texts are found by where they end. "Enemy Level: 1" has 14 characters, 112
    // pixels, so to end at 242 it must start at 130.
    for (const Draw2DCall& t : page)
      if (t.y1 == y && t.x1 + 8 * static_cast<int>(t.text.size()) == right) return t.text;
    return "(none)";
  }
  void ClickButton(Integer id) {
    const ScreenPoint p = ControlCentre(GUIButtons[FindButtonIndex(id)]);
    ClickAt(p.x, p.y);
  }
  std::vector<Draw2DCall> page;
};

TEST_F(IntelligenceTest, EnteringListsTheTerranFightersAndShowsTheFirst) {
  // A leftover from an earlier visit; entering must bring the level back to 1.
  IntelLevel = 9;
  RunCommand(kIntelligenceCommand);
  EXPECT_EQ(Screen, 4);
  EXPECT_EQ(IntelRace, 1);
  EXPECT_EQ(IntelClass, 1);
  EXPECT_EQ(IntelLevel, 1);
  const Integer w = FindWindowIndex(500);
  ASSERT_NE(w, 0);
  EXPECT_EQ(GUIWindows[w].Kind, 1500);
  EXPECT_EQ(GUIWindows[w].SurfaceSlot, 3);
  // State 2 is the pressed button. The first class (501) and the first race (511) are pressed, and
  // the remaining class and race buttons must be up, as each group has one choice.
  EXPECT_EQ(GUIButtons[FindButtonIndex(501)].State, 2);
  EXPECT_EQ(GUIButtons[FindButtonIndex(511)].State, 2);
  for (Integer id : {502, 503, 504, 505, 506, 512, 513}) EXPECT_EQ(GUIButtons[FindButtonIndex(id)].State, 0) << id;
  const GUIButton& back = GUIButtons[FindButtonIndex(200)];
  EXPECT_EQ(back.Command, 200);
  EXPECT_EQ(back.Hotkey, 1);
  EXPECT_EQ(GUIButtons[FindButtonIndex(506)].Caption, "Command Ships");
  EXPECT_EQ(GUIButtons[FindButtonIndex(506)].Y, 275);
  EXPECT_EQ(GUIButtons[FindButtonIndex(512)].Tooltip, "Velari Empire");
  EXPECT_EQ(GUIButtons[FindButtonIndex(512)].X, 97);
  EXPECT_EQ(GUIButtons[FindButtonIndex(512)].IconW, 54);
  ExpectSprite(GUIButtons[FindButtonIndex(513)].Icon, MakeSprite(GeomGUIBasic, 2, 0.25f, 0.25f, 0.375f, 0.375f, 1, 1, 1, 1),
               "Arcalian");
  const GUISlider& level = GUISliders[FindSliderIndex(500)];
  EXPECT_EQ(level.X, 109);
  EXPECT_EQ(level.Value, 1);
  EXPECT_EQ(level.Max, 50);
  const GUISlider& waves = GUISliders[FindSliderIndex(510)];
  EXPECT_EQ(waves.X, 600);
  EXPECT_EQ(waves.Value, 50);

  GUIList& list = Records();
  EXPECT_EQ(list.X, 600);
  EXPECT_EQ(list.Y, 70);
  EXPECT_EQ(list.MaxChars, 21);
  EXPECT_EQ(list.VisibleRows, 20);
  EXPECT_EQ(list.RowHeight, 16);
  // Makes sure there is a design under the heading before row 2 is used.
  ASSERT_GE(list.Items.Upper(), 2);
  EXPECT_EQ(list.Items[1].Text, "TERRAN FIGHTERS");
  EXPECT_EQ(std::get<Double>(list.Items[1].Data), 0.0);
  EXPECT_EQ(list.Items[1].FontSize, 8);
  EXPECT_EQ(Listed(), Expected(1, 1, 50));
  // The data tells the kinds of row apart: 1.0 for a design, 0.0 for the heading. The row's value
  // is the design's number, the text its shortened name.
  for (Long r = 2; r <= list.Items.Upper(); ++r) {
    EXPECT_EQ(std::get<Double>(list.Items[r].Data), 1.0);
    EXPECT_EQ(list.Items[r].Text, ShortDesignName(EnemyDesigns[list.Items[r].Value].Name));
  }
  EXPECT_TRUE(IsTrue(list.Selectable));
  EXPECT_EQ(list.SelectedItem, 2);
  EXPECT_EQ(IntelRecord, Expected(1, 1, 50)[0]);

  Repaint();
  EXPECT_EQ(AtLine(80), EnemyDesigns[IntelRecord].Name);
  EXPECT_EQ(AtLine(100), "Level 1");
  EXPECT_EQ(EndingAt(242, 428), "Enemy Level: 1");
  EXPECT_EQ(At(602, 395), "Filter by minimum wave");
  EXPECT_EQ(At(745, 413), "50");
}

TEST_F(IntelligenceTest, TheWaveFilterListsADesignFromItsWave) {
  ShowIntelligenceDatabase();
  const Long first = Expected(1, 1, 50)[0];
  // The limit is inclusive: a design of wave 50 is listed with the filter at 50 and missing at 49,
  // and one of wave 51 is missing at 50.
  EnemyDesigns[first].Wave = 50;
  SetWaveFilter(50);
  EXPECT_NE(std::find(Listed().begin(), Listed().end(), first), Listed().end());
  SetWaveFilter(49);
  const std::vector<Long> listed = Listed();
  EXPECT_EQ(std::find(listed.begin(), listed.end(), first), listed.end());
  EnemyDesigns[first].Wave = 51;
  SetWaveFilter(50);
  const std::vector<Long> at50 = Listed();
  EXPECT_EQ(std::find(at50.begin(), at50.end(), first), at50.end());
}

TEST_F(IntelligenceTest, AClassOrRaceChangeKeepsTheLevelAndSelectsTheFirst) {
  ShowIntelligenceDatabase();
  // Neither 1 nor a default, so a change of class or race that reset the level would show.
  IntelLevel = 7;
  // Button 503 chooses class 3 and button 513 race 3. The second click keeps the class of the
  // first, so the list ends with race 3 and class 3.
  ClickButton(503);
  EXPECT_EQ(IntelClass, 3);
  EXPECT_EQ(Records().Items[1].Text, "TERRAN DESTROYERS");
  EXPECT_EQ(IntelRecord, Expected(1, 3, 50)[0]);
  EXPECT_EQ(IntelLevel, 7);
  ClickButton(513);
  EXPECT_EQ(Records().Items[1].Text, "ARCALIAN DESTROYERS");
  EXPECT_EQ(IntelRecord, Expected(3, 3, 50)[0]);
  EXPECT_EQ(Records().SelectedItem, 2);
  EXPECT_EQ(IntelLevel, 7);
  EXPECT_EQ(GUIButtons[FindButtonIndex(511)].State, 0);
  // The pressed button again: no command, the list stays as it is.
  Records().Items[2].Text = "kept";
  // A rebuild would write the design's name over the marker text.
  ClickButton(513);
  EXPECT_EQ(Records().Items[2].Text, "kept");
}

TEST_F(IntelligenceTest, AnEmptyListShowsTheNoticeAndNoPreview) {
  ShowIntelligenceDatabase();
  // Wave 60 lies above the filter's highest value of 50, so no design can pass at any setting.
  for (Long i = 1; i <= EnemyDesigns.Upper(); ++i) EnemyDesigns[i].Wave = 60;
  SetWaveFilter(50);
  GUIList& list = Records();
  ASSERT_EQ(list.Items.Upper(), 2);
  EXPECT_EQ(list.Items[1].Text, "TERRAN FIGHTERS");
  EXPECT_EQ(list.Items[2].Text, "No available records");
  EXPECT_EQ(std::get<Double>(list.Items[2].Data), 0.0);
  // With nothing to choose, the list is not selectable and both the selection and IntelRecord are
  // 0. The page and the preview frame must cope with that 0 and not look up a design.
  EXPECT_FALSE(IsTrue(list.Selectable));
  EXPECT_EQ(list.SelectedItem, 0);
  EXPECT_EQ(IntelRecord, 0);
  Repaint();
  // Centred on 412 at 8 pixels a character: half of 14 characters is 56, so the text starts at
  // 356.
  EXPECT_EQ(At(412 - 4 * 14, 200), "ERROR 10A-2Fx5");
  EXPECT_EQ(At(412 - 4 * 17, 225), "INTELLIGENCE DATA");
  EXPECT_EQ(At(412 - 4 * 13, 240), "NOT AVAILABLE");
  EXPECT_EQ(AtLine(80), "(none)");
  calls3D.clear();
  DrawIntelligenceFrame();
  EXPECT_TRUE(ShipWeaponPreviews.empty());
  EXPECT_EQ(SpriteBatchFlushes, 0);
}

TEST_F(IntelligenceTest, AClickOnTheHeaderPicksTheFirstDesign) {
  ShowIntelligenceDatabase();
  ASSERT_GE(Records().Items.Upper(), 3);
  // Moves the selection to the second design first, so the return to row 2 is the work of the
  // click.
  Records().SelectedItem = 3;
  IntelRecord = static_cast<Integer>(Records().Items[3].Value);
  const ScreenPoint p = ControlPoint(Records(), 20, 8);
  ClickAt(p.x, p.y);
  EXPECT_EQ(Records().SelectedItem, 2);
  EXPECT_EQ(IntelRecord, Records().Items[2].Value);
}

// A name needs at least three words, since only then is there a word between the race and the
// type. The result keeps the space that follows the word.
TEST(IntelligenceNames, TheShortNameIsTheSecondOfThreeOrMoreWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"A", ""}, {"A B", ""}, {"A B C", "B "}, {"A B C D", "B "}, {"Terran Hornet-Class Fighter", "Hornet-Class "}};
  for (const auto& [name, shown] : cases) EXPECT_EQ(ShortDesignName(name), shown) << name;
}

TEST(IntelligenceNames, GrowthNotesInTheirThreeWordings) {
  struct Case {
    Single Growth;
    const char *A, *B, *C;
  };
  // Growth below 1 is turned round into levels per point: 1 / 0.3 is 3.33, shown as 3. Zero and
  // negative growth give no note. The second argument picks the wording, from the longest to the
  // shortest.
  const Case cases[] = {
      {0.3f, "+1 per 3 lvls", "+1/3 lvls", "+1/3 Lv"},
      {2, "+2 per lvl", "+2/lvl", "+2/Lv"},
      {0, "", "", ""},
      {-1, "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GrowthNote(c.Growth, 1), c.A) << c.Growth;
    EXPECT_EQ(GrowthNote(c.Growth, 2), c.B) << c.Growth;
    EXPECT_EQ(GrowthNote(c.Growth, 3), c.C) << c.Growth;
  }
}

TEST_F(IntelligenceTest, TheHullLevelledAsTheFleetLevelsIt) {
  ShowIntelligenceDatabase();
  struct Case {
    Single Growth;
    Integer Level;
    const char* Hull;
  };
  // Growth counts from level 2 on and only whole points are shown: 100 + 12.5 x 2 = 125 at level
  // 3; 0.3 x 3 = 0.9 still leaves 100 at level 4, and 0.3 x 4 = 1.2 gives 101 at level 5.
  const Case cases[] = {{12.5f, 1, "Hull:     100"}, {12.5f, 3, "Hull:     125"}, {0.3f, 4, "Hull:     100"},
                        {0.3f, 5, "Hull:     101"}};
  for (const Case& c : cases) {
    EnemyDesign& d = Shown(c.Level);
    d.Hull = 100;
    d.HullLvl = c.Growth;
    Repaint();
    EXPECT_EQ(AtLine(270), c.Hull) << c.Growth << " " << c.Level;
  }
  // Its growth, right-aligned at 580 in yellow.
  EXPECT_EQ(EndingAt(580, 270), "+1 per 3 lvls");
}

TEST_F(IntelligenceTest, ArmourDamageAndShieldMitigation) {
  ShowIntelligenceDatabase();
  struct Case {
    Integer Armour, Strength;
    const char *ArmourLine, *StrengthLine;
  };
  // The percentages fit 10 / (10 + armour) for damage, 100% at 0 and 50% at 10, and the remainder
  // for mitigation. At -10 that divisor is zero, so from there down the armour row has no
  // percentage; a negative strength counts as no mitigation.
  const Case cases[] = {
      {0, 0, "Armour:   +0 (Damage 100%)", "Strength: +0 (Mitigation 0%)"},
      {10, 10, "Armour:   +10 (Damage 50%)", "Strength: +10 (Mitigation 50%)"},
      {-10, -3, "Armour:   +-10", "Strength: +-3 (Mitigation 0%)"},  // damaged data: no division by zero
      {-12, 0, "Armour:   +-12", "Strength: +0 (Mitigation 0%)"},
  };
  for (const Case& c : cases) {
    EnemyDesign& d = Shown(1);
    d.Armour = c.Armour;
    d.ShldStr = c.Strength;
    Repaint();
    EXPECT_EQ(AtLine(285), c.ArmourLine);
    EXPECT_EQ(AtLine(320), c.StrengthLine);
  }
}

TEST_F(IntelligenceTest, RolesByBehaviourClassAndSquadrons) {
  ShowIntelligenceDatabase();
  struct Case {
    Integer AIMode, Class, Squadrons;
    const char* Role;
  };
  // Behaviour 4 has three names: long range assault for class 2, heavy assault for class 3, and
  // fleet support carrier for class 5 with a squadron. Behaviours 0 and 9 have no role, and the
  // row keeps its label with nothing after it.
  const Case cases[] = {
      {1, 1, 0, "Attack Bomber"},         {2, 1, 0, "Attack Fighter"},      {3, 2, 0, "Space Superiority"},
      {4, 2, 0, "Long Range Assault"},    {4, 3, 0, "Heavy Assault"},       {4, 5, 1, "Fleet Support Carrier"},
      {5, 6, 0, "Capital Ship"},          {0, 3, 0, ""},                    {9, 3, 0, ""},
  };
  for (const Case& c : cases) {
    EnemyDesign& d = Shown(1);
    d.AIMode = c.AIMode;
    d.Class = c.Class;
    for (int s = 0; s < c.Squadrons; ++s) d.Hangar.Append(HangarSquadron{1, 2, 6, 1000});
    Repaint();
    EXPECT_EQ(AtLine(250), std::string("Role:     ") + c.Role) << c.AIMode << " " << c.Class;
  }
}

TEST_F(IntelligenceTest, ArmamentsGroupedByNameAtTheLevel) {
  ShowIntelligenceDatabase();
  EnemyDesign& d = Shown(9);
  // At level 9 this laser does 2 + 0.5 x 8 = 6.0. The second laser starts at level 10 and is not
  // counted yet.
  d.Turrets.Append(Mount("Laser", 1, -1, 2, 0.5f));
  d.Turrets.Append(Mount("Flak", 1, 10, 1, 0));
  d.Turrets.Append(Mount("Laser", 10, -1, 7, 1));
  Repaint();
  EXPECT_EQ(AtLine(355), " Laser x1: 6.0 DMG");
  EXPECT_EQ(EndingAt(580, 355), "+1/2 Lv");
  EXPECT_EQ(AtLine(370), " Flak x1: 1.0 DMG");
  IntelLevel = 10;
  Repaint();
  // 2 + 0.5 x 9 = 6.5. The second laser raises the count to two, but its own damage of 7 appears
  // nowhere.
  EXPECT_EQ(AtLine(355), " Laser x2: 6.5 DMG") << "the first of the name gives the damage";
  EXPECT_EQ(AtLine(370), "(none)") << "the flak is gone at its LvlMax";
}

TEST_F(IntelligenceTest, SquadronsFollowTheArmamentsAfterAnEmptyRow) {
  ShowIntelligenceDatabase();
  EnemyDesign& d = Shown(1);
  d.Hangar.Append(HangarSquadron{1, 2, 6, 1000});
  d.Hangar.Append(HangarSquadron{2, 1, 3, 1000});
  // 7 is no known class, so the squadron keeps its number and row but has neither a name nor a
  // count.
  d.Hangar.Append(HangarSquadron{7, 1, 3, 1000});
  Repaint();
  EXPECT_EQ(AtLine(355), " None");
  // Rows are 15 apart: " None" at 355, an empty row at 370, the first squadron at 385. Three
  // mounts fill 355 to 385, the empty row is 400, and the first squadron moves to 415.
  EXPECT_EQ(AtLine(385), "Squadron 1: Fighters x6");
  EXPECT_EQ(AtLine(400), "Squadron 2: Gunships x3");
  EXPECT_EQ(AtLine(415), "Squadron 3: ");
  for (const char* name : {"A", "B", "C"}) d.Turrets.Append(Mount(name, 1, -1, 1, 0));
  Repaint();
  EXPECT_EQ(AtLine(415), "Squadron 1: Fighters x6");
}

// Fabricates the hull model of design d: an asset row with both textures and a model of one object.
void GiveHull(EnemyDesign& d, Single scaleZ, bool withObject) {
  if (Models.Upper() < 10) Models.Resize(10);
  // Slot 9 is emptied on each call, so objects from an earlier hull in the same test do not add
  // up.
  Models[9] = Model{};
  Models[9].ScaleZ = scaleZ;
  Models[9].Material.power = 7;
  if (withObject) {
    ModelObject part;
    part.Vertices.resize(3);
    Models[9].Objects.Append(part);
  }
  GeometryRec row;
  row.Model1 = 9;
  row.Texture1 = 41;
  row.Texture2 = 42;
  Geometry.Append(row);
  // The design points to the asset row, and only that row's Model1 leads to slot 9. Textures 41
  // and 42 and power 7 are marks that the tests look for in the recorded draws.
  d.Model = static_cast<Integer>(Geometry.Upper());
}

TEST_F(IntelligenceTest, ThePreviewsPassesMountsAndFlares) {
  ShowIntelligenceDatabase();
  EnemyDesign& d = Shown(5);
  GiveHull(d, 2, true);
  d.Turrets.Append(Mount("Lance", 5, 10, 1, 0));
  d.Turrets.Append(Mount("Gun", 3, -1, 1, 0));
  // The turret array counts from 1, so this marks the "Lance"; 77 identifies it among the recorded
  // mounts.
  d.Turrets[1].Model = 77;
  d.Turrets[1].Scale = 0.1f;
  d.Turrets[1].Position = D3DVECTOR{1, 0, 0};
  FrameMs = 50;  // the builder restarted the frame timer
  ScreenClock = 0.25f - 0.0025f;  // a quarter turn after this frame's step
  calls3D.clear();
  DrawIntelligenceFrame();

  // The hull pass and the lights pass draw the one object of the hull, three vertices each.
  std::vector<Draw3DCall> draws;
  for (const Draw3DCall& c : calls3D)
    if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ModelVertex) draws.push_back(c);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].count, 3);
  EXPECT_EQ(draws[0].primitiveType, 4);
  EXPECT_EQ(draws[0].texture, 41);
  EXPECT_EQ(draws[1].texture, 42);
  // 1.8 / ScaleZ with ScaleZ 2. After the quarter turn the model's x axis points along z, so the
  // scale is found in column 2 of the first matrix row.
  const Single s = 0.9f;
  EXPECT_NEAR(draws[0].state.World.m[3][1], 0.25, 1e-6);
  EXPECT_NEAR(draws[0].state.World.m[0][2], s, 1e-5) << "scaled 1.8 / ScaleZ and a quarter turn";
  EXPECT_EQ(draws[0].state.Material.power, 7);

  // The "Lance" starts at exactly level 5 and the "Gun" at 3, so level 5 also tests that LvlMin is
  // inclusive.
  ASSERT_EQ(ShipWeaponPreviews.size(), 2u) << "both fitted at level 5";
  EXPECT_EQ(ShipWeaponPreviews[0].Model, 77);
  EXPECT_FLOAT_EQ(ShipWeaponPreviews[0].Scale, 0.1f);
  EXPECT_EQ(ShipWeaponPreviews[0].Race, 1);
  EXPECT_GE(ShipWeaponPreviews[0].Glow, 0.8f);
  EXPECT_LE(ShipWeaponPreviews[0].Glow, 1.0f);
  // The mount's place goes through the hull's matrix: (1, 0, 0) lands at the turned, scaled x.
  EXPECT_NEAR(ShipWeaponPreviews[0].Matrix.m[3][2], s, 1e-5);
  ASSERT_EQ(EngineGlowPreviews.size(), 1u);
  EXPECT_EQ(EngineGlowPreviews[0].ModelSlot, 9);
  EXPECT_FLOAT_EQ(EngineGlowPreviews[0].Scale, s);
  EXPECT_EQ(SpriteBatchFlushes, 1);

  // A mount from 5 up to 10 shows at 5 .. 9; one without an upper limit from its LvlMin on.
  for (Integer level : {4, 5, 9, 10, 50}) {
    ShipWeaponPreviews.clear();
    IntelLevel = level;
    DrawIntelligenceFrame();
    const bool lance = std::any_of(ShipWeaponPreviews.begin(), ShipWeaponPreviews.end(),
                                   [](const ShipWeaponPreviewCall& c) { return c.Model == 77; });
    EXPECT_EQ(lance, level >= 5 && level <= 9) << level;
    // The "Gun" is fitted from level 3 and is there at all five levels; taking the "Lance" away
    // when present must leave exactly one mount.
    EXPECT_EQ(ShipWeaponPreviews.size() - (lance ? 1 : 0), 1u) << level;
  }
}

TEST_F(IntelligenceTest, TheHullAndLightsPassesRenderStates) {
  ShowIntelligenceDatabase();
  GiveHull(Shown(1), 2, true);
  calls3D.clear();
  DrawIntelligenceFrame();
  std::vector<Draw3DCall> draws;
  for (const Draw3DCall& c : calls3D)
    if (c.kind == Draw3DCall::Draw && c.record == Draw3DCall::ModelVertex) draws.push_back(c);
  ASSERT_EQ(draws.size(), 2u);
  // Each recorded draw carries the device state of its moment, so the two passes can be compared
  // after the frame. The lights pass needs its own blend factors, no colour key and no specular,
  // and states left over from the hull would spoil it.
  const DeviceState& hull = draws[0].state;
  const DeviceState& lights = draws[1].state;
  EXPECT_EQ(hull.SrcBlend, 5);
  EXPECT_EQ(hull.DestBlend, 6);
  EXPECT_EQ(lights.SrcBlend, 2);
  EXPECT_EQ(lights.DestBlend, 2);
  EXPECT_TRUE(hull.ColorKey);
  EXPECT_FALSE(lights.ColorKey);
  EXPECT_TRUE(hull.Lighting && lights.Lighting);
  EXPECT_TRUE(hull.Specular);
  EXPECT_FALSE(lights.Specular);
  EXPECT_EQ(hull.CullMode, 3);
  EXPECT_EQ(hull.ZFunc, 4);
  EXPECT_EQ(hull.Ambient, ColorHSV(-1, 1, 0.05f, 1).value);
}

TEST_F(IntelligenceTest, ADesignThatCannotBePreviewedShowsNone) {
  ShowIntelligenceDatabase();
  struct Case {
    Single ScaleZ;
    bool Object;
  };
  // ScaleZ is a divisor, so 0 cannot be used and a negative value would turn the hull inside out;
  // the third case has a good scale but no object to draw.
  for (const Case& c : {Case{0, true}, Case{-2, true}, Case{2, false}}) {
    EnemyDesign& d = Shown(1);
    GiveHull(d, c.ScaleZ, c.Object);
    // A mount fitted at this level, so an empty preview list means that the hull was rejected, not
    // that there was nothing to mount.
    d.Turrets.Append(Mount("Gun", 1, -1, 1, 0));
    calls3D.clear();
    ShipWeaponPreviews.clear();
    DrawIntelligenceFrame();
    EXPECT_TRUE(ShipWeaponPreviews.empty()) << c.ScaleZ << " " << c.Object;
    for (const Draw3DCall& call : calls3D) EXPECT_FALSE(call.kind == Draw3DCall::Draw && call.record == Draw3DCall::ModelVertex);
  }
  // 0, a negative number and a number far past the end must be caught before the asset table is
  // read.
  for (Integer row : {0, -1, 30000}) {
    EnemyDesign& d = Shown(1);
    d.Model = row;
    ShipWeaponPreviews.clear();
    DrawIntelligenceFrame();
    EXPECT_TRUE(ShipWeaponPreviews.empty()) << row;
  }
}
}  // namespace
