// The painted Deployment, Defenses and Hangar pages through the 2D recorder, row by row, at the
// levels 1 and 11 of the level viewer.
#include "tests/shipyard/pages_fixture.h"

namespace {
using PainterPagesTest = ShipyardPagesTest;

// A text has to start at exactly (x, y); one pixel off counts as missing.
struct Row {
  Integer x, y;
  const char* text;
};

void ExpectRows(const std::vector<Draw2DCall>& calls, std::initializer_list<Row> rows) {
  for (const Row& r : rows) {
    EXPECT_EQ(TextAt(calls, r.x, r.y), r.text) << "at " << r.x << ", " << r.y;
    if (const Draw2DCall* c = TextCallAt(calls, r.x, r.y)) {
      EXPECT_TRUE(c->shadow);
    }
  }
}

// A yellow rise ending at x 580.
void ExpectRise(const std::vector<Draw2DCall>& calls, Integer y, const std::string& rise) {
  const Integer x = static_cast<Integer>(580 - 8 * rise.size());
  EXPECT_EQ(TextAt(calls, x, y), rise) << y;
  if (const Draw2DCall* c = TextCallAt(calls, x, y)) {
    // Colours hold red in the low byte, so this is red plus green.
    EXPECT_EQ(c->colour.value, 0x00FFFFu);
  }
}
}  // namespace

TEST_F(PainterPagesTest, TheDeploymentPageAtLevels1And11) {
  StartWith(1, 1);  // Value 100 rising 20 a level, wave 1, the fighter AI
  ShowDeploymentPage();
  std::vector<Draw2DCall> calls = Repaint();
  EXPECT_EQ(TextAt(calls, 32, 30), "STARSHIP DESIGN & SHIPYARDS");
  ExpectRows(calls, {{250, 80, "Terran Bastion-Class Fighter"},
                     {250, 110, "Role: Attack Fighter"},
                     {250, 125, "Minimum Deployment: Wave 1"},
                     {605, 125, "Select AI mode"},
                     {605, 200, "Deployment"},
                     {605, 240, "Wave: 1"},
                     {605, 290, "Value: $100"},
                     {605, 340, "Level Rise: +20.0%"},
                     {250, 345, "Statistics:"},
                     {250, 365, "Value:    $100"},
                     {250, 400, "View Starship Level"},
                     {510, 420, "Level 1"}});
  ExpectRise(calls, 365, "+20 per lvl");
  EXPECT_EQ(TextCallAt(calls, 250, 80)->font, 1);
  EXPECT_EQ(TextCallAt(calls, 250, 125)->size, 8);
  EXPECT_EQ(TextCallAt(calls, 605, 340)->size, 10);
  // Emptied so that the texts read next come from the repaint the slider step itself causes; the
  // test asks for none.
  calls2D.clear();
  StepSlider(100, 11);
  calls = Texts(3);
  // Level 11 lies ten rises above level 1: 100 + 10 * 20 = 300. The slider's own caption on the
  // right keeps the base value.
  ExpectRows(calls, {{250, 365, "Value:    $300"}, {510, 420, "Level 11"}, {605, 290, "Value: $100"}});
  // The rise as the slider shows it.
  calls2D.clear();
  StepSlider(220, 0.2125f);
  // 0.2125 of 100 is 21.25 a level: the slider's caption keeps one decimal, the statistics row
  // only the whole 21.
  EXPECT_EQ(TextAt(Texts(3), 605, 340), "Level Rise: +21.3%");
  ExpectRise(Texts(3), 365, "+21 per lvl");
}

TEST_F(PainterPagesTest, TheDefensesPageAtLevels1And11) {
  StartWith(1, 1);
  // The rises cover the forms of the caption: a whole 3, none at all, and the fractions 1/3 and
  // 1/10. They are set before the page is shown, so that it is built from them.
  CurrentDesign.HullLvl = 3;
  CurrentDesign.ArmrLvl = 0;
  CurrentDesign.ShldLvl = 1 / 3.f;
  CurrentDesign.ShldStrLvl = 0.1f;
  CurrentDesign.Armour = 10;
  ShowDefensesPage();
  std::vector<Draw2DCall> calls = Repaint();
  ExpectRows(calls, {{250, 80, "Terran Bastion-Class Fighter"},
                     {250, 110, "View Starship Level"},
                     {510, 130, "Level 1"},
                     {605, 85, "Hull: 5"},
                     {605, 150, "Stat Rise: +3/Lv"},
                     {605, 175, "Armour: 10"},
                     {605, 240, "Stat Rise: 0/Lv"},
                     {605, 265, "Shields: 5"},
                     {605, 330, "Stat Rise: +1/3 Lv"},
                     {605, 355, "Shield Strength: 0"},
                     {605, 420, "Stat Rise: +1/10 Lv"},
                     {250, 345, "Statistics:"},
                     {250, 365, "Hull:     5"},
                     {250, 380, "Armour:   +10 (Damage 50%)"},
                     {250, 400, "Shield:   5"},
                     {250, 415, "Strength: +0 (Mitigation 0%)"}});
  EXPECT_EQ(TextCallAt(calls, 605, 150)->colour.value, 0xFFFFFFu) << "the right column's rises are white";
  ExpectRise(calls, 365, "+3 per lvl");
  // The hull and shield rows use the long form of a rise, the strength row below them the short
  // one.
  ExpectRise(calls, 400, "+1 per 3 lvls");
  ExpectRise(calls, 415, "+1/10 lvls");
  // The armour row itself starts at x 250 and is left out by the test on x1; the rest of its line
  // has to stay empty.
  for (const Draw2DCall& c : calls) EXPECT_FALSE(c.y1 == 380 && c.x1 > 250) << "no rise text for 0: " << c.text;
  calls2D.clear();
  StepSlider(100, 11);
  calls = Texts(3);
  // Ten rises on, hull is 5 + 30 = 35, shield 5 + 10/3 = 8.33 shown as 8, and strength 0 + 1 = 1
  // with a mitigation of 1/11, or 9%.
  ExpectRows(calls, {{510, 130, "Level 11"},
                     {250, 365, "Hull:     35"},
                     {250, 380, "Armour:   +10 (Damage 50%)"},
                     {250, 400, "Shield:   8"},
                     {250, 415, "Strength: +1 (Mitigation 9%)"},
                     {605, 85, "Hull: 5"}});
}

TEST_F(PainterPagesTest, TheHangarPage) {
  StartWith(1, 5);
  ShowHangarPage(true);
  std::vector<Draw2DCall> calls = Repaint();
  ExpectRows(calls, {{250, 80, "Terran Bastion-Class Carrier"},
                     {250, 110, "Role: Heavy Assault"},
                     {605, 170, "New Squadron"},
                     {605, 235, "Total Wings: 10"},
                     {605, 300, "Wing Strength: 1"},
                     {605, 317, "Total: Fighters x10"},
                     {605, 352, "Launch Interval"},
                     {605, 393, "Time: 5.00 sec"},
                     {250, 345, "Hangar:"},
                     {250, 360, " No Available Squadrons"}});
  // The craft count is for the whole squadron, so the wings shown are craft / flight: 10 / 2 = 5
  // here and 12 / 4 = 3 for the next. Intervals are in milliseconds.
  AddTestSquadron(1, 2, 10, 3000);
  AddTestSquadron(2, 4, 12, 5000);
  ShowHangarPage(true);
  calls = Repaint();
  // A filled hangar changes the role, and the right column now shows the first squadron instead of
  // the values for a new one.
  ExpectRows(calls, {{250, 110, "Role: Fleet Support Carrier"},
                     {605, 170, "Fighter Squadron"},
                     {605, 235, "Total Wings: 5"},
                     {605, 317, "Total: Fighters x10"},
                     {605, 393, "Time: 3.00 sec"},
                     {250, 360, " Squadron 1: Fighters x10"},
                     {250, 375, " Squadron 2: Gunships x12"},
                     {580 - 8 * 7, 360, "x2/3.00"},
                     {580 - 8 * 7, 375, "x4/5.00"}});
  EXPECT_EQ(TextCallAt(calls, 580 - 56, 375)->colour.value, 0xFFFFFFu);
  calls2D.clear();
  PickListRow(500, 2);
  calls = Texts(3);
  ExpectRows(calls, {{605, 170, "Gunship Squadron"}, {605, 235, "Total Wings: 3"}, {605, 317, "Total: Gunships x12"}});
}
