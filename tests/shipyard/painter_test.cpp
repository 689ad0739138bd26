// The Shipyard's painter through the 2D recorder: the page dispatch, the common frame, the
// design title and role, the rise forms and the statistics rows, the name check of the form.
#include <algorithm>

#include "gui/gui.h"
#include "shipyard/shipyard_internal.h"
#include "tests/shipyard/shipyard_fixture.h"

namespace {
using ShipyardPainterTest = ShipyardTest;
// The painter is called directly with this surface slot, so each recorded call has to carry it.
constexpr Integer kSlot = 3;

// Texts of the last paint, by position relative to the painted corner (0, 0).
const Draw2DCall* TextAt(const std::vector<Draw2DCall>& calls, Integer x, Integer y) {
  // The last match wins, as a later text at the same place is the one left showing. The pointer
  // leads into calls and must not be used after that vector is cleared or grows.
  const Draw2DCall* found = nullptr;
  for (const Draw2DCall& c : calls)
    if (c.kind == Draw2DCall::Text && c.x1 == x && c.y1 == y) found = &c;
  return found;
}

std::string TextOf(const std::vector<Draw2DCall>& calls, Integer x, Integer y) {
  const Draw2DCall* c = TextAt(calls, x, y);
  return c ? c->text : std::string("<none>");
}
}  // namespace

TEST_F(ShipyardPainterTest, OnlyThePaintedPagesPaint) {
  NewDesign("Wasp", 1, 1);
  // Most of these are close to painted page numbers; for an unpainted page not even the background
  // may be cleared.
  for (Integer page : {0, 1, 50, 99, 102, 201, 404, 601}) {
    calls2D.clear();
    PaintShipyardPage(0, 0, 800, 500, page, kSlot);
    EXPECT_TRUE(calls2D.empty()) << page;
  }
  for (Integer page : {100, 101, 200, 300, 500, 600}) {
    calls2D.clear();
    PaintShipyardPage(0, 0, 800, 500, page, kSlot);
    EXPECT_FALSE(calls2D.empty()) << page;
    for (const Draw2DCall& c : calls2D) EXPECT_EQ(c.surface, kSlot);
  }
}

TEST_F(ShipyardPainterTest, TheCommonFrame) {
  NewDesign("Wasp", 1, 1);
  // A corner away from (0, 0) proves that the offsets are added to it: the title, 32 and 30 from
  // the corner, lands on 42, 50.
  PaintShipyardPage(10, 20, 810, 520, 100, kSlot);
  ASSERT_GE(calls2D.size(), 4u);
  const Draw2DCall& clear = calls2D[0];
  EXPECT_EQ(clear.kind, Draw2DCall::Box);
  EXPECT_EQ(clear.x1, 10);
  EXPECT_EQ(clear.y1, 20);
  EXPECT_EQ(clear.x2, 810);
  EXPECT_EQ(clear.y2, 520);
  EXPECT_EQ(clear.colour.value, 0u);
  const Draw2DCall& title = calls2D[1];
  EXPECT_EQ(title.text, "STARSHIP DESIGN & SHIPYARDS");
  EXPECT_EQ(title.x1, 42);
  EXPECT_EQ(title.y1, 50);
  EXPECT_EQ(title.font, 1);
  EXPECT_EQ(title.size, 12);
  EXPECT_TRUE(title.shadow);
  const Draw2DCall& frame = calls2D[2];
  EXPECT_EQ(frame.kind, Draw2DCall::Box);
  EXPECT_EQ(frame.x1, 111);
  EXPECT_EQ(frame.y1, 80);
  EXPECT_EQ(frame.x2, 780);
  EXPECT_EQ(frame.y2, 480);
  EXPECT_EQ(frame.colour.value, 8930338u);  // frame blue 34, 68, 136
  // The black bar runs from x 105 to 115, across the frame's left edge at 111, so it has to be
  // painted after the frame to cover it.
  const Draw2DCall& bar = calls2D[3];
  EXPECT_EQ(bar.x1, 105);
  EXPECT_EQ(bar.y1, 91);
  EXPECT_EQ(bar.x2, 115);
  EXPECT_EQ(bar.y2, 376);
  EXPECT_EQ(bar.colour.value, 0u);
}

TEST_F(ShipyardPainterTest, TitleRoleAndDeploymentWave) {
  NewDesign("Warden", 2, 4);
  PaintShipyardPage(0, 0, 800, 500, 100, kSlot);
  EXPECT_EQ(TextOf(calls2D, 250, 80), "Velari Warden-Class Cruiser");
  EXPECT_EQ(TextOf(calls2D, 250, 110), "Role: Capital Ship");
  EXPECT_EQ(TextOf(calls2D, 250, 125), "Minimum Deployment: Wave 20");
  EXPECT_EQ(TextAt(calls2D, 250, 125)->size, 8);
  EXPECT_EQ(TextOf(calls2D, 250, 345), "Statistics:");
}

TEST_F(ShipyardPainterTest, RoleTexts) {
  NewDesign("A", 1, 3);
  // Mode 4 depends on more than the mode. Class 3 gives one text with an empty hangar and another
  // with a squadron, while class 2 has its own text even though the hangar still holds that
  // squadron.
  CurrentDesign.AIMode = 4;
  EXPECT_EQ(RoleText(), "Heavy Assault");
  CurrentDesign.Hangar.Append();
  EXPECT_EQ(RoleText(), "Fleet Support Carrier");
  CurrentDesign.Class = 2;
  EXPECT_EQ(RoleText(), "Long Range Assault");
  // The entry for mode 4 only fills its index, as the loop skips it. Modes 0 and 6 have no role
  // and give an empty text.
  const char* const roles[] = {"", "Attack Bomber", "Attack Fighter", "Space Superiority", "", "Capital Ship", ""};
  for (Integer mode : {0, 1, 2, 3, 5, 6}) {
    CurrentDesign.AIMode = mode;
    EXPECT_EQ(RoleText(), roles[mode]) << mode;
  }
}

// A rise below 1 is turned into levels per point: 0.25 becomes 1 / 0.25 = 4. For a rise of 0 the
// long form is empty, while the Level form still says "0/Lv".
TEST_F(ShipyardPainterTest, TheThreeRiseForms) {
  EXPECT_EQ(RiseText(0.25f, RiseForm::Long), "+1 per 4 lvls");
  EXPECT_EQ(RiseText(3, RiseForm::Long), "+3 per lvl");
  EXPECT_EQ(RiseText(0, RiseForm::Long), "");
  EXPECT_EQ(RiseText(0.25f, RiseForm::Short), "+1/4 lvls");
  EXPECT_EQ(RiseText(3, RiseForm::Short), "+3/lvl");
  EXPECT_EQ(RiseText(-1, RiseForm::Short), "");
  EXPECT_EQ(RiseText(0, RiseForm::Level), "0/Lv");
  EXPECT_EQ(RiseText(1 / 3.f, RiseForm::Level), "+1/3 Lv");
  EXPECT_EQ(RiseText(2, RiseForm::Level), "+2/Lv");
}

TEST_F(ShipyardPainterTest, StatisticsAtTheViewedLevel) {
  NewDesign("Wasp", 1, 1);
  CurrentDesign.Hull = 100;
  CurrentDesign.HullLvl = 0.25f;
  // With this rise at 0, the row at y 420 must paint nothing to the right of its own text.
  CurrentDesign.ShldLvl = 0;
  ViewLevel = 1;
  PaintShipyardPage(0, 0, 800, 500, 100, kSlot);
  EXPECT_EQ(TextOf(calls2D, 250, 365), "Value:    $100");
  EXPECT_EQ(TextOf(calls2D, 250, 385), "Hull:     100");
  EXPECT_EQ(TextOf(calls2D, 580 - 8 * 13, 385), "+1 per 4 lvls");
  EXPECT_EQ(TextAt(calls2D, 580 - 8 * 13, 385)->colour.value, 0x00FFFFu);  // yellow
  // No rise text for a rise of 0.
  for (const Draw2DCall& c : calls2D) EXPECT_FALSE(c.y1 == 420 && c.x1 > 250) << c.text;
  calls2D.clear();
  ViewLevel = 11;
  PaintShipyardPage(0, 0, 800, 500, 100, kSlot);
  EXPECT_EQ(TextOf(calls2D, 250, 385), "Hull:     102");  // 2.5 truncated
  EXPECT_EQ(TextOf(calls2D, 250, 365), "Value:    $300");
}

TEST_F(ShipyardPainterTest, ArmourDamageShareAndShieldMitigation) {
  NewDesign("Wasp", 1, 1);
  // Without rises the two texts depend on the base values alone, whatever ViewLevel an earlier
  // paint used.
  CurrentDesign.ArmrLvl = 0;
  CurrentDesign.ShldStrLvl = 0;
  struct Case {
    Integer armour, strength;
    const char *armourText, *strengthText;
  };
  // The damage share is 10 / (10 + armour), so 30 gives 10/40 = 25%. Mitigation is strength / (10
  // + strength), 10/20 = 50% for 10, and is held at 0 for a negative strength. The plus sign is
  // fixed text, hence "+-2".
  for (const Case& c : {Case{0, 0, "Armour:   +0 (Damage 100%)", "Strength: +0 (Mitigation 0%)"},
                        Case{10, -2, "Armour:   +10 (Damage 50%)", "Strength: +-2 (Mitigation 0%)"},
                        Case{30, 10, "Armour:   +30 (Damage 25%)", "Strength: +10 (Mitigation 50%)"}}) {
    CurrentDesign.Armour = c.armour;
    CurrentDesign.ShldStr = c.strength;
    EXPECT_EQ(ArmourText(), c.armourText);
    EXPECT_EQ(StrengthText(), c.strengthText);
  }
}

TEST_F(ShipyardPainterTest, TheFormShowsTheNameCheck) {
  WriteSlot(2, FighterFile("Hornet"));
  // Slot 1 is left empty, so the Shipyard opens on the form for a new design; the design in slot 2
  // is there for its name to collide with.
  InitShipyard();
  ASSERT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2101);
  struct Case {
    const char* typed;
    const char* check;
    uint32_t colour;
  };
  // "HORNET" and "Brace" show that both checks ignore case, and that the second finds the letters
  // inside a word. "Moth" passes, so no message is painted and its colour is not compared.
  for (const Case& c : {Case{"", "Select Class Name", 0xFFFFFF}, Case{"HORNET", "Unique Name Required!", 0x0000FF},
                        Case{"Brace", "Name may not contain RACE", 0x0000FF}, Case{"Moth", "<none>", 0}}) {
    SCOPED_TRACE(c.typed);
    // Lines counts from 1, so one entry has to exist before it is written.
    GUITextBoxes[FindTextBoxIndex(100)].Lines.Resize(1);
    GUITextBoxes[FindTextBoxIndex(100)].Lines[1] = c.typed;
    // TextAt would still find the message of the case before, and "Moth" would fail with it.
    calls2D.clear();
    PaintShipyardPage(0, 0, 800, 500, 101, kSlot);
    EXPECT_EQ(TextOf(calls2D, 425, 105), c.check);
    if (const Draw2DCall* text = TextAt(calls2D, 425, 105)) {
      EXPECT_EQ(text->colour.value, c.colour);
    }
    EXPECT_EQ(TextOf(calls2D, 250, 80), "Create New Design");
    EXPECT_EQ(TextOf(calls2D, 250, 105), "Name:");
    EXPECT_EQ(TextOf(calls2D, 250, 345), "Terran Fighter");
    EXPECT_EQ(TextOf(calls2D, 250, 435), "Strength: +0 (Mitigation 0%)");
  }
}
