// The Weapons page's editor: what it shows for a design and its mounts, what its sliders, lists,
// check box and name box write, and its commands (remove, the manipulator, the tabs, the sound).
#include <cmath>
#include <set>

#include "engine/camera.h"
#include "engine/sound.h"
#include "screens/screens.h"
#include "tests/shipyard/weapons_fixture.h"

namespace {
using WeaponsPageTest = WeaponsTest;

// Collects the greyed sliders among ids 410 to 416; a slider that is absent from the page is left
// out. Comparing the whole set also catches a slider greyed by mistake.
std::set<Integer> DisabledProjectileSliders() {
  std::set<Integer> ids;
  for (Integer id = 410; id <= 416; ++id)
    if (FindSliderIndex(id) != 0 && GUISliders[FindSliderIndex(id)].State == -1) ids.insert(id);
  return ids;
}
}  // namespace

// ---- Editor states ---------------------------------------------------------------------------------

TEST_F(WeaponsPageTest, ADesignWithoutWeaponsShowsTheTemplate) {
  // The level and the clock start away from their defaults, so the checks for 1 and 0 at the end
  // prove that entering the page resets them.
  ViewLevel = 7;
  ShipyardTimer = 0.4f;
  Enter({});
  const GUIList& list = WeaponList();
  ASSERT_EQ(list.Items.Upper(), 1);
  EXPECT_EQ(list.Items[1].Text, "No Weapons");
  EXPECT_FALSE(IsTrue(list.Selectable));
  // The one line in the list is only a notice. It is not selectable and item 0 stays selected,
  // which the editor takes as having no mount.
  EXPECT_EQ(list.SelectedItem, 0);
  EXPECT_EQ(list.VisibleRows, 5);
  // State -1 is a disabled button. With no mount there is nothing to remove and no projectile or
  // weapon tab to open.
  EXPECT_EQ(ButtonState(402), -1);
  EXPECT_EQ(ButtonState(412), -1);
  EXPECT_EQ(ButtonState(413), -1);
  EXPECT_EQ(ButtonState(401), 0);
  EXPECT_EQ(ButtonState(411), 2);
  EXPECT_EQ(TextBoxText(400), "Laser Turret");
  EXPECT_EQ(GUICheckBoxes[FindCheckBoxIndex(400)].State, 0);
  EXPECT_EQ(Combo(400).SelectedItem, 6);
  ASSERT_EQ(Combo(400).Items.Upper(), 16);
  EXPECT_EQ(Combo(400).Items[6].Text, "Single Turret");
  EXPECT_FLOAT_EQ(Slider(404).Value, 90);
  EXPECT_EQ(Slider(404).State, 0);
  EXPECT_FLOAT_EQ(Slider(403).Value, 0);
  EXPECT_FLOAT_EQ(Slider(401).Value, 1);
  // 51 is the position for no upper level, which a mount stores as -1.
  EXPECT_FLOAT_EQ(Slider(402).Value, 51);
  EXPECT_FLOAT_EQ(Slider(400).Value, 0.1f);
  EXPECT_EQ(WeaponTab, 1);
  EXPECT_EQ(SubMode, 4);
  EXPECT_EQ(ViewLevel, 1);
  EXPECT_EQ(ShipyardTimer, 0);
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2401);
}

TEST_F(WeaponsPageTest, TheListNamesTheMountsAndThePageStartsOnWeaponOneOfTheTurretTab) {
  Enter({Mount("Alpha"), Mount("Beta"), Mount("Gamma")});
  // The third mount, another tab and a running clock are set up first, so the second
  // ShowWeaponsPage has something to reset.
  Select(3);
  RunShipyardCommand(413);
  ShipyardTimer = 0.6f;
  ShowWeaponsPage();
  const GUIList& list = WeaponList();
  ASSERT_EQ(list.Items.Upper(), 3);
  EXPECT_EQ(list.Items[1].Text, "01: Alpha");
  EXPECT_EQ(list.Items[3].Text, "03: Gamma");
  EXPECT_TRUE(IsTrue(list.Selectable));
  EXPECT_EQ(list.SelectedItem, 1);
  EXPECT_EQ(WeaponTab, 1);
  EXPECT_EQ(ShipyardTimer, 0);
  EXPECT_EQ(TextBoxText(400), "Alpha");
  EXPECT_EQ(ButtonState(402), 0);
  EXPECT_EQ(FindSliderIndex(420), 0);  // the weapon tab's controls went with the rebuild
}

TEST_F(WeaponsPageTest, TheTurretTabShowsTheStoredValuesAndAFixedMountsArcAt30) {
  struct Case {
    Integer item, arc, lvlMax;
    Single shownArc;
    Integer arcState;
    Single shownMax;
  };
  // Items 1 to 5 are fixed mounts: their arc slider shows 30 and is disabled whatever is stored,
  // for example 120 for item 5. Turrets from item 6 show their own arc. A maximum level of -1
  // appears as 51.
  const Case cases[] = {
      {1, 90, 10, 30, -1, 10}, {5, 120, -1, 30, -1, 51}, {6, 75, -1, 75, 0, 51}, {16, 45, 20, 45, 0, 20},
  };
  for (const Case& c : cases) {
    CurrentDesign.Turrets.Clear();
    EnemyTurret w = Mount("M", c.item);
    w.Arc = c.arc;
    w.LvlMax = c.lvlMax;
    Enter({w});
    EXPECT_EQ(Combo(400).SelectedItem, c.item);
    EXPECT_FLOAT_EQ(Slider(404).Value, c.shownArc) << c.item;
    EXPECT_EQ(Slider(404).State, c.arcState) << c.item;
    EXPECT_FLOAT_EQ(Slider(402).Value, c.shownMax) << c.item;
    EXPECT_EQ(CurrentDesign.Turrets[1].Arc, c.arc);  // shown, not written
  }
}

TEST_F(WeaponsPageTest, TheProjectileTabShowsSentinelsAndOutOfRangeValuesAtTheirEnds) {
  EnemyTurret w = Mount("M");
  w.Weapon.HP = -1;
  w.HPLvl = 2;  // above the slider's top position 1
  Enter({w});
  RunShipyardCommand(412);
  // Hit points of -1 have their own position, 26, at the end of the slider.
  EXPECT_FLOAT_EQ(Slider(412).Value, 26);
  // A rise of 2 has no position on this slider. The knob stands at -14, the place of a rise of 0,
  // rather than at the top, and the stored 2 must survive being shown.
  EXPECT_FLOAT_EQ(Slider(413).Value, -14);
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[1].HPLvl, 2);
  // Add weapon is disabled here, since placing a mount belongs to the turret tab.
  EXPECT_EQ(ButtonState(401), -1);
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2402);
}

TEST_F(WeaponsPageTest, SoundsAndGraphicsByType) {
  struct Case {
    Integer type, sfx, gfx;
    Integer typeItem, sounds, soundItem, graphics, graphicItem;
    const char* graphicText;
  };
  // The type's item is its value plus 1. A sound or graphic that the type does not offer leaves
  // item 0 selected while the list is still filled. A type outside the range empties the sound and
  // graphic lists, but the type list keeps its six entries.
  const Case cases[] = {
      {2, 17, 11, 3, 1, 1, 2, 2, "Energy Ball"},  // 11 is also Ion Weapon's sound: each box its own Data
      {1, 16, 49, 2, 1, 1, 4, 3, "Small Warhead"},
      {3, 11, 35, 4, 4, 3, 5, 5, "Plasma Bolt"},
      {0, 16, 31, 1, 3, 0, 1, 0, ""},             // a sound and a graphic the beam does not offer
      {5, 18, 51, 6, 1, 1, 1, 1, "Drone Weapon"},
      {6, 18, 51, 0, 0, 0, 0, 0, ""},             // a type outside 0 .. 5 offers nothing
      {-1, 14, 54, 0, 0, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    CurrentDesign.Turrets.Clear();
    EnemyTurret w = Mount("M");
    w.Weapon.Type = c.type;
    w.SFX = c.sfx;
    w.Graphic.GFX = c.gfx;
    Enter({w});
    RunShipyardCommand(412);
    EXPECT_EQ(Combo(410).SelectedItem, c.typeItem) << c.type;
    EXPECT_EQ(Combo(410).Items.Upper(), 6);
    EXPECT_EQ(Combo(411).Items.Upper(), c.sounds) << c.type;
    EXPECT_EQ(Combo(411).SelectedItem, c.soundItem) << c.type;
    EXPECT_EQ(Combo(412).Items.Upper(), c.graphics) << c.type;
    EXPECT_EQ(Combo(412).SelectedItem, c.graphicItem) << c.type;
    // Item 0 means no selection, so there is no text to compare.
    if (c.graphicItem != 0) {
      EXPECT_EQ(Combo(412).Items[c.graphicItem].Text, c.graphicText);
    }
  }
}

TEST_F(WeaponsPageTest, SlidersGreyedByType) {
  // Each type is paired with the full set of sliders it greys. Types 1 and 2 grey none, and type 5
  // greys only the colour and saturation sliders, 414 and 415.
  const std::pair<Integer, std::set<Integer>> cases[] = {
      {0, {410, 411, 412, 413}}, {1, {}}, {2, {}}, {3, {411, 412, 413}}, {4, {411, 412, 413, 414, 415}}, {5, {414, 415}},
  };
  // Each pass starts from a single new mount, so sliders greyed for one type must not stay greyed
  // for the next.
  for (const auto& [type, greyed] : cases) {
    CurrentDesign.Turrets.Clear();
    EnemyTurret w = Mount("M");
    w.Weapon.Type = type;
    Enter({w});
    RunShipyardCommand(412);
    EXPECT_EQ(DisabledProjectileSliders(), greyed) << type;
  }
}

// ---- Events ------------------------------------------------------------------------------------------

TEST_F(WeaponsPageTest, AMissileTurnedDroneLoadsTheDronesDefaultsSoundAndGraphic) {
  EnemyTurret w = Mount("M");
  w.Weapon.Type = 1;
  w.SFX = 16;
  w.Graphic.GFX = 48;
  Enter({w});
  RunShipyardCommand(412);
  // Item 6 is type 5. The change goes through the combo event, which writes the mount and rebuilds
  // the editor.
  PickItem(410, 6);
  const EnemyTurret& d = CurrentDesign.Turrets[1];
  EXPECT_EQ(d.Weapon.Type, 5);
  EXPECT_FLOAT_EQ(d.Weapon.HP, 10);
  EXPECT_FLOAT_EQ(d.HPLvl, 1);
  EXPECT_FLOAT_EQ(d.Weapon.Speed, 0.008f);
  EXPECT_FLOAT_EQ(d.Weapon.Arc, 0.35f);
  EXPECT_TRUE(d.Weapon.Seek);
  EXPECT_FLOAT_EQ(d.Weapon.UpdateTime, -1);
  EXPECT_FLOAT_EQ(d.Weapon.Penetration, 1);
  // The drone also brings its own saturation and colour, where a change to the beam leaves both as
  // they were.
  EXPECT_FLOAT_EQ(d.Graphic.Saturation, 1);
  EXPECT_EQ(d.Graphic.Colour, 50);
  // The missile's sound 16 and graphic 48 are not offered for a drone, so the first entries of the
  // drone's lists replace them.
  EXPECT_EQ(d.SFX, 18);
  EXPECT_EQ(d.Graphic.GFX, 51);
  EXPECT_EQ(Combo(411).SelectedItem, 1);
  EXPECT_EQ(Combo(412).SelectedItem, 1);
  EXPECT_TRUE(DesignModified);
  // The greyed set is the one for type 5, which shows that the editor was rebuilt after the
  // change.
  EXPECT_EQ(DisabledProjectileSliders(), (std::set<Integer>{414, 415}));
}

TEST_F(WeaponsPageTest, ABeamTakesItsPulseTimeAndKeepsPenetrationAndLook) {
  EnemyTurret w = Mount("M");
  // These three values differ from the ones Mount gives, so a change that wrote defaults over them
  // would be noticed.
  w.Weapon.Penetration = 0.3f;
  w.Graphic.Saturation = 0.6f;
  w.Graphic.Colour = 77;
  Enter({w});
  RunShipyardCommand(412);
  PickItem(410, 1);
  const EnemyTurret& d = CurrentDesign.Turrets[1];
  EXPECT_EQ(d.Weapon.Type, 0);
  // The beam gets a real time of 200 here, where the other fields fall back to no hit points (-1)
  // and no seeking.
  EXPECT_FLOAT_EQ(d.Weapon.UpdateTime, 200);
  EXPECT_FLOAT_EQ(d.Weapon.HP, -1);
  EXPECT_FALSE(d.Weapon.Seek);
  EXPECT_FLOAT_EQ(d.Weapon.Penetration, 0.3f);
  EXPECT_FLOAT_EQ(d.Graphic.Saturation, 0.6f);
  EXPECT_EQ(d.Graphic.Colour, 77);
  EXPECT_EQ(d.SFX, 14);
  EXPECT_EQ(d.Graphic.GFX, 54);
}

TEST_F(WeaponsPageTest, ModelPicksSetArcAndTrack) {
  struct Case {
    bool defend;
    Integer item;
    Integer arc, track, model;
  };
  // The stored model is the item's row, item minus 1 after the first. A fixed mount gets arc 30
  // and track 20; a turret keeps its arc and gets track 5, unless it is defensive, which gives 20.
  const Case cases[] = {
      {false, 2, 30, 20, 1},   // Dual Cannon: a fixed mount
      {false, 10, 90, 5, 9},   // Heavy Turret keeps the arc
      {true, 10, 90, 20, 9},   // a defensive weapon turns fast on any mount
  };
  for (const Case& c : cases) {
    CurrentDesign.Turrets.Clear();
    EnemyTurret w = Mount("M");
    w.Defend = c.defend;
    Enter({w});
    // Entering the page comes first, so the flag can only be set by the pick that follows.
    DesignModified = false;
    PickItem(400, c.item);
    const EnemyTurret& d = CurrentDesign.Turrets[1];
    EXPECT_EQ(d.Arc, c.arc) << c.item;
    EXPECT_EQ(d.Track, c.track) << c.item;
    EXPECT_EQ(d.Model, GeomTerranGunx1 + c.model) << c.item;
    EXPECT_TRUE(DesignModified);
  }
}

TEST_F(WeaponsPageTest, TheTemplatesModelGreysOrFreesTheArc) {
  Enter({});
  // Without a mount the pick changes only what the controls show. The arc slider follows the
  // model, but nothing is appended to the design and it is not marked as modified.
  PickItem(400, 3);  // Autocannon
  EXPECT_FLOAT_EQ(Slider(404).Value, 30);
  EXPECT_EQ(Slider(404).State, -1);
  PickItem(400, 12);  // Beam Turret
  EXPECT_EQ(Slider(404).State, 0);
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 0);
  EXPECT_FALSE(DesignModified);
}

TEST_F(WeaponsPageTest, TheDefensiveCheckBox) {
  struct Case {
    Integer item;
    bool ticked;
    Integer track;
  };
  // Ticking gives track 20 on any mount. Clearing the tick returns to the mount's own value: 20
  // for the fixed cannon, item 3, and 5 for the turrets, items 8 and 10.
  const Case cases[] = {{10, true, 20}, {10, false, 5}, {3, false, 20}, {8, false, 5}};
  for (const Case& c : cases) {
    CurrentDesign.Turrets.Clear();
    EnemyTurret w = Mount("M", c.item);
    // The mount starts with the opposite setting, and with a track of 0 that no case expects, so
    // both results must come from the event.
    w.Defend = !c.ticked;
    w.Track = 0;
    Enter({w});
    SetDefensive(c.ticked);
    EXPECT_EQ(CurrentDesign.Turrets[1].Defend, c.ticked);
    EXPECT_EQ(CurrentDesign.Turrets[1].Track, c.track) << c.item;
    EXPECT_EQ(GUICheckBoxes[FindCheckBoxIndex(400)].State, c.ticked ? 2 : 0);
  }
}

TEST_F(WeaponsPageTest, SlidersWriteTheirFieldsWithFloorsAndSentinels) {
  struct Case {
    Integer tab, id;
    Single moved;
    Single knob;  // the slider after the edit (the rebuilt editor shows the stored value)
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    Single (*field)(const EnemyTurret&);
    Single stored;
  };
  // Knob and stored value differ where a position is a code: 402 at 51 stores -1, 412 at 26 stores
  // -1, 413 at -1 stores 1/3, and 422 at 0 stores 0.5. Elsewhere a floor moves the knob itself, as
  // 0.04 becomes 0.05 for the scale.
  const Case cases[] = {
      {1, 400, 0.04f, 0.05f, [](const EnemyTurret& t) { return t.Scale; }, 0.05f},
      {1, 403, -10, -9, [](const EnemyTurret& t) { return Single(t.Rate); }, -9},
      {1, 403, 12.5f, 12, [](const EnemyTurret& t) { return Single(t.Rate); }, 12},
      {1, 404, 61, 61, [](const EnemyTurret& t) { return Single(t.Arc); }, 61},
      {1, 402, 51, 51, [](const EnemyTurret& t) { return Single(t.LvlMax); }, -1},
      {1, 402, 1, 6, [](const EnemyTurret& t) { return Single(t.LvlMax); }, 6},    // onto the minimum 5
      {1, 401, 30, 19, [](const EnemyTurret& t) { return Single(t.LvlMin); }, 19},  // past the maximum 20
      {2, 410, 0.0035f, 0.0035f, [](const EnemyTurret& t) { return t.Weapon.Speed; }, 0.0035f},
      {2, 411, 0.25f, 0.25f, [](const EnemyTurret& t) { return t.Weapon.Arc; }, 0.25f},
      {2, 412, 26, 26, [](const EnemyTurret& t) { return t.Weapon.HP; }, -1},
      {2, 412, 0, 1, [](const EnemyTurret& t) { return t.Weapon.HP; }, 1},
      {2, 413, -1, -1, [](const EnemyTurret& t) { return t.HPLvl; }, 1.0f / 3},
      {2, 413, -14, -14, [](const EnemyTurret& t) { return t.HPLvl; }, 0},
      {2, 414, 120, 120, [](const EnemyTurret& t) { return Single(t.Graphic.Colour); }, 120},
      {2, 415, 0.8f, 0.8f, [](const EnemyTurret& t) { return t.Graphic.Saturation; }, 0.8f},
      {2, 416, 0.25f, 0.25f, [](const EnemyTurret& t) { return t.Graphic.Size; }, 0.25f},
      {3, 425, 0.4f, 0.4f, [](const EnemyTurret& t) { return t.Weapon.Penetration; }, 0.4f},
      {3, 420, 7, 7, [](const EnemyTurret& t) { return Single(t.Weapon.EMP); }, 7},
      {3, 421, 0, 0.5f, [](const EnemyTurret& t) { return t.Weapon.Damage; }, 0.5f},
      {3, 422, 0, 0, [](const EnemyTurret& t) { return t.DMGLvl; }, 0.5f},
      {3, 422, 3, 3, [](const EnemyTurret& t) { return t.DMGLvl; }, 3},
      {3, 423, 2.5f, 3, [](const EnemyTurret& t) { return t.Weapon.Range; }, 3},
      {3, 424, 1.75f, 1.75f, [](const EnemyTurret& t) { return t.Weapon.Radius; }, 1.75f},
  };
  for (const Case& c : cases) {
    CurrentDesign.Turrets.Clear();
    EnemyTurret w = Mount("M");
    // The levels 5 and 20 give the two level sliders something to run into: the maximum stops at 5
    // + 1 = 6 and the minimum at 20 - 1 = 19, so the two never meet.
    w.LvlMin = 5;
    w.LvlMax = 20;
    w.Weapon.HP = 5;
    Enter({w});
    // Tab 1 is already open after Enter; tabs 2 and 3 are opened by commands 412 and 413.
    if (c.tab != 1) RunShipyardCommand(static_cast<Integer>(410 + c.tab));
    DesignModified = false;
    MoveSlider(c.id, c.moved);
    EXPECT_FLOAT_EQ(c.field(CurrentDesign.Turrets[1]), c.stored) << c.id << " at " << c.moved;
    // The slider is looked up by id again, because the edit rebuilt the editor and its controls.
    EXPECT_FLOAT_EQ(Slider(c.id).Value, c.knob) << c.id << " at " << c.moved;
    EXPECT_TRUE(DesignModified) << c.id;
  }
}

TEST_F(WeaponsPageTest, WithNoWeaponSelectedAnEditWritesNothing) {
  Enter({Mount("M")});
  RunShipyardCommand(413);
  // The selection is cleared behind the page's back, so each handler has to check it at the moment
  // of the edit.
  WeaponList().SelectedItem = 0;
  DesignModified = false;
  MoveSlider(421, 9);
  RunShipyardCommand(412);
  PickItem(410, 6);
  PickItem(412, 1);
  EXPECT_FALSE(DesignModified);
  // Element 0 exists below the first mount. An edit made with selection 0 as its index would land
  // there without an error, so its fields are checked as well as the real mount's.
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[0].Weapon.Damage, 0);
  EXPECT_EQ(CurrentDesign.Turrets[0].Weapon.Type, 0);
  EXPECT_EQ(CurrentDesign.Turrets[0].Graphic.GFX, 0);
  EXPECT_EQ(CurrentDesign.Turrets[1].Weapon.Type, 3);
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2402);  // the editor was rebuilt
}

TEST_F(WeaponsPageTest, TheNameBoxRenamesTheMountInTheList) {
  Enter({Mount("Alpha"), Mount("Beta")});
  Select(2);
  // The name goes to the selected mount, and its list line is written anew with the two-digit
  // number in front.
  CommitName("Point Defence");
  EXPECT_EQ(CurrentDesign.Turrets[2].Name, "Point Defence");
  EXPECT_EQ(WeaponList().Items[2].Text, "02: Point Defence");
  EXPECT_TRUE(DesignModified);
}

TEST_F(WeaponsPageTest, ATabButtonClearsTheOldTabFirst) {
  Enter({Mount("M")});
  RunShipyardCommand(412);
  // The Find functions return 0 for a control that is not there. Leftovers of the old tab would
  // stay on the page and keep their ids, so one control of each kind is checked.
  EXPECT_EQ(FindSliderIndex(403), 0);
  EXPECT_EQ(FindTextBoxIndex(400), 0);
  EXPECT_EQ(FindButtonIndex(403), 0);
  EXPECT_NE(FindComboBoxIndex(410), 0);
  RunShipyardCommand(413);
  EXPECT_EQ(FindComboBoxIndex(410), 0);
  EXPECT_EQ(FindSliderIndex(416), 0);
  EXPECT_EQ(FindButtonIndex(415), 0);
  EXPECT_NE(FindSliderIndex(425), 0);
  // The window's kind follows the tab: 2401, 2402 and 2403 for tabs 1, 2 and 3.
  EXPECT_EQ(GUIWindows[FindWindowIndex(100)].Kind, 2403);
  RunShipyardCommand(411);
  EXPECT_EQ(FindSliderIndex(425), 0);
  EXPECT_NE(FindComboBoxIndex(400), 0);
}

// ---- Commands ---------------------------------------------------------------------------------------

TEST_F(WeaponsPageTest, RemovingKeepsTheOrder) {
  Enter({Mount("A"), Mount("B"), Mount("C")});
  Select(1);
  // The mounts after the removed one move down by one, and the selection stays on position 1,
  // which is now B. The list numbers are written again to match.
  RunShipyardCommand(402);
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 2);
  EXPECT_EQ(CurrentDesign.Turrets[1].Name, "B");
  EXPECT_EQ(CurrentDesign.Turrets[2].Name, "C");
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(WeaponList().Items[1].Text, "01: B");
  EXPECT_TRUE(DesignModified);
}

TEST_F(WeaponsPageTest, RemovingTheLastOfThreeSelectsTheSecond) {
  Enter({Mount("A"), Mount("B"), Mount("C")});
  Select(3);
  RunShipyardCommand(402);
  ASSERT_EQ(CurrentDesign.Turrets.Upper(), 2);
  // Position 3 no longer exists after the removal, so the selection drops to the new last mount,
  // and the editor shows that one.
  EXPECT_EQ(Selected(), 2);
  EXPECT_EQ(TextBoxText(400), "B");
}

TEST_F(WeaponsPageTest, RemovingTheOnlyWeaponShowsTheTemplate) {
  Enter({Mount("A")});
  // The removal starts from the projectile tab, which cannot stay open without a mount, so the
  // page has to go back to the turret tab and clear the old controls.
  RunShipyardCommand(412);
  Press(402);
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 0);
  EXPECT_EQ(ButtonState(412), -1);
  EXPECT_EQ(ButtonState(413), -1);
  EXPECT_EQ(WeaponTab, 1);
  EXPECT_EQ(FindComboBoxIndex(410), 0);
  EXPECT_EQ(TextBoxText(400), "Laser Turret");
  EXPECT_EQ(WeaponList().Items[1].Text, "No Weapons");
  EXPECT_EQ(Selected(), 0);
}

TEST_F(WeaponsPageTest, RemovingWithNoneSelectedDoesNothing) {
  Enter({Mount("A"), Mount("B")});
  // With selection 0 there is no mount to remove, and the design must not be marked as modified
  // either.
  WeaponList().SelectedItem = 0;
  RunShipyardCommand(402);
  EXPECT_EQ(CurrentDesign.Turrets.Upper(), 2);
  EXPECT_FALSE(DesignModified);
}

TEST_F(WeaponsPageTest, TheManipulatorButtons) {
  EnemyTurret w = Mount("A");
  w.Position = D3DVECTOR{1.25f, -0.5f, 2};
  w.Rotation = D3DVECTOR{10, 90, 45};
  Enter({w});
  Camera.Distance = 8;
  // The rotate button goes down first, so that the move button pressed next has something to
  // release: only one of the two may stay down.
  Press(404, 2);
  Press(403, 2);
  EXPECT_TRUE(IsTrue(Manipulator.Active));
  EXPECT_EQ(Manipulator.Mode, 0);
  // The event code tells ApplyManipulator which part of the mount to write. Moving reports 403 on
  // the axes checked; rotating reports 404 on y and nothing on x.
  EXPECT_FLOAT_EQ(Manipulator.EventCodes.x, 403);
  EXPECT_FLOAT_EQ(Manipulator.EventCodes.z, 403);
  EXPECT_FLOAT_EQ(Manipulator.Position.x, 1.25f);
  // The mount's y angle is 90, but moving works with the rotation at zero. Only the rotate mode
  // loads the stored angles.
  EXPECT_FLOAT_EQ(Manipulator.Rotation.y, 0);
  EXPECT_FLOAT_EQ(Manipulator.Sensitivity, 0.05f);
  // At the press the scale is a fifth of the camera distance, 8 / 5 = 1.6.
  EXPECT_FLOAT_EQ(Manipulator.DisplayScale, 1.6f);
  EXPECT_EQ(ButtonState(404), 0);
  Press(404, 2);
  EXPECT_EQ(Manipulator.Mode, 2);
  EXPECT_FLOAT_EQ(Manipulator.EventCodes.x, 0);
  EXPECT_FLOAT_EQ(Manipulator.EventCodes.y, 404);
  EXPECT_FLOAT_EQ(Manipulator.Rotation.y, 90);
  EXPECT_FLOAT_EQ(Manipulator.Sensitivity, 0.5f);
  EXPECT_EQ(ButtonState(403), 0);
  EXPECT_EQ(ButtonState(404), 2);
  // "Add weapon" ends the manipulator and releases both buttons.
  Press(401, 2);
  EXPECT_FALSE(IsTrue(Manipulator.Active));
  EXPECT_EQ(ButtonState(403), 0);
  EXPECT_EQ(ButtonState(404), 0);
}

TEST_F(WeaponsPageTest, WithoutAWeaponTheManipulatorButtonsPopBackUp) {
  Enter({});
  // Press leaves the button in state 2, as a click does, so the command itself has to set it back
  // to 0 when there is nothing to manipulate.
  Press(404, 2);
  Press(403, 2);
  EXPECT_FALSE(IsTrue(Manipulator.Active));
  EXPECT_EQ(ButtonState(403), 0);
  EXPECT_EQ(ButtonState(404), 0);
}

TEST_F(WeaponsPageTest, ApplyManipulatorCopiesThePositionOrAllThreeAngles) {
  Enter({Mount("A"), Mount("B")});
  Select(2);
  // Both vectors are filled before each call, so the checks show that code 403 copies the position
  // alone and leaves the mount's angles at 0.
  Manipulator.Position = D3DVECTOR{1, 2, 3};
  Manipulator.Rotation = D3DVECTOR{4, 5, 6};
  ManipulatorEvent = 403;
  ApplyManipulator();
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[2].Position.z, 3);
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[2].Rotation.z, 0);
  EXPECT_TRUE(DesignModified);
  ManipulatorEvent = 404;
  // Code 404 copies x, y and z together, although the rotate handle reports through y.
  ApplyManipulator();
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[2].Rotation.x, 4);
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[2].Rotation.y, 5);
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[2].Rotation.z, 6);
  EXPECT_FLOAT_EQ(CurrentDesign.Turrets[1].Position.z, 0);
  // The event is global and would otherwise still be pending for the next test.
  ManipulatorEvent = 0;
}

TEST_F(WeaponsPageTest, PlaySoundStopsTheBeepAndPlaysTheWeaponsSoundOnce) {
  std::vector<SoundCall> sounds;
  // The recorder holds a reference to the local vector, so it has to be removed before the test
  // returns. That happens ahead of the ASSERT, which can leave early.
  SetSoundRecorder([&](const SoundCall& c) { sounds.push_back(c); });
  EnemyTurret w = Mount("A");
  w.SFX = 12;
  Enter({w});
  RunShipyardCommand(412);
  RunShipyardCommand(415);
  SetSoundRecorder(nullptr);
  ASSERT_EQ(sounds.size(), 2u);
  // The order matters: sound 1 is stopped first, and only then does the mount's sound 12 start.
  EXPECT_EQ(sounds[0].kind, SoundCall::Stop);
  EXPECT_EQ(sounds[0].id, 1);
  EXPECT_EQ(sounds[1].kind, SoundCall::Play);
  EXPECT_EQ(sounds[1].id, 12);
  EXPECT_EQ(sounds[1].pan, 0);
  EXPECT_EQ(sounds[1].looping, kFalse);
}

TEST_F(WeaponsPageTest, LeavingThePageEndsTheManipulator) {
  Enter({Mount("A")});
  Press(403, 2);
  // The manipulator has to be running at this point, or the check after the page change would
  // prove nothing.
  ASSERT_TRUE(IsTrue(Manipulator.Active));
  // Another page's command has to end the manipulator and take the weapon list away, since
  // ApplyManipulator writes to the mount selected in that list.
  RunShipyardCommand(101);
  EXPECT_EQ(SubMode, 1);
  EXPECT_FALSE(IsTrue(Manipulator.Active));
  EXPECT_EQ(FindListIndex(kWeaponList), 0);
}
