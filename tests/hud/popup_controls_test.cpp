// Each popup opened as the player opens it, by a click on its command-bar button through the GUI's
// own input, and every control it lays compared with the popups' table: command, window, place,
// size, frame and icon looks, behaviour, group, hotkey, caption, tooltip and state. Opening one popup
// over another leaves only the new one's controls in the centre panel.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/math.h"
#include "tests/orders/orders_test_support.h"

namespace {

// A popup button as the table gives it.
struct Control {
  // The tables below fill this struct by position, so a field added or moved here has to be moved
  // in each of them. The Id is also the command the button is expected to carry.
  Integer Id;
  Integer X, Y, Size, IconSize;
  Integer IconMode;
  Single IconU, IconV;  // the icon's corner on the basic sheet; an eighth wide and high
  Integer Behaviour, Group, Hotkey;
  std::string Tooltip;
  Integer State;
  bool NormalWhenDisabled = false;  // the production buttons are never disabled: one tint for both
};

// All four button states share one piece of the menu sheet and differ only in tint, with alpha
// given before red, green and blue.
GUISprite Frame(Single a, Single r, Single g, Single b) {
  return MakeSprite(GeomGUIMenu, 1, 0.5f, 0.875f, 0.625f, 1.0f, a, r, g, b);
}

void ExpectControl(const Control& c) {
  SCOPED_TRACE(c.Id);
  // Index 0 means not found, as the GUI lists count from 1. The ASSERT leaves only this function,
  // so the caller's loop goes on to the next control.
  const Integer i = FindButtonIndex(c.Id);
  ASSERT_NE(i, 0) << "missing";
  const GUIButton& b = GUIButtons[i];
  // The numbers are compared as two lists so that one failure prints them all; both lists must
  // keep the same order. Size stands for width and height alike, and IconSize likewise.
  EXPECT_EQ((std::vector<Integer>{b.Command, b.ParentIndex, b.X, b.Y, b.Width, b.Height, b.IconW, b.IconH, b.Behaviour,
                                  b.Group, b.Hotkey, b.State}),
            (std::vector<Integer>{c.Id, FindWindowIndex(kCentrePanelWindow), c.X, c.Y, c.Size, c.Size, c.IconSize,
                                  c.IconSize, c.Behaviour, c.Group, c.Hotkey, c.State}));
  EXPECT_EQ(b.Caption, "");
  EXPECT_EQ(b.Tooltip, c.Tooltip);
  ExpectSpriteEq(b.Icon, MakeSprite(GeomGUIBasic, c.IconMode, c.IconU, c.IconV, c.IconU + 0.125f, c.IconV + 0.125f,
                                    1, 1, 1, 1));
  const GUISprite normal = Frame(1, 0.3f, 0.5f, 0.8f);
  ExpectSpriteEq(b.SpriteNormal, normal);
  ExpectSpriteEq(b.SpriteHover, Frame(1, 0.7f, 0.85f, 1));
  ExpectSpriteEq(b.SpritePressed, Frame(1, 1, 0.7f, 0.7f));
  ExpectSpriteEq(b.SpriteDisabled, c.NormalWhenDisabled ? normal : Frame(0.5f, 0.5f, 0.5f, 0.5f));
}

// Everything laid in the centre panel, by kind and ID, in ID order.
std::vector<std::string> CentrePanelControls() {
  const Integer panel = FindWindowIndex(kCentrePanelWindow);
  std::vector<Integer> buttons;
  for (Long i = 1; i <= GUIButtons.Upper(); ++i)
    if (GUIButtons[i].ParentIndex == panel) buttons.push_back(GUIButtons[i].ID);
  // Sorted so that the order in which a popup lays its buttons does not matter. Sliders and check
  // boxes are appended in list order, which is enough for the one of each that the settings popup
  // has.
  std::sort(buttons.begin(), buttons.end());
  std::vector<std::string> controls;
  for (Integer id : buttons) controls.push_back("button " + std::to_string(id));
  for (Long i = 1; i <= GUISliders.Upper(); ++i)
    if (GUISliders[i].ParentIndex == panel) controls.push_back("slider " + std::to_string(GUISliders[i].ID));
  for (Long i = 1; i <= GUICheckBoxes.Upper(); ++i)
    if (GUICheckBoxes[i].ParentIndex == panel) controls.push_back("check box " + std::to_string(GUICheckBoxes[i].ID));
  return controls;
}

// Builds the same strings as CentrePanelControls, so the two can be compared directly. The list is
// taken by value because it is sorted here; callers may give the IDs in any order.
std::vector<std::string> Buttons(std::vector<Integer> ids) {
  std::sort(ids.begin(), ids.end());
  std::vector<std::string> controls;
  for (Integer id : ids) controls.push_back("button " + std::to_string(id));
  return controls;
}

// Indexed by ship class from 1 to 6; the blank first entry keeps the index equal to the class.
const char* const kClassWords[] = {"", "fighters", "gunships", "destroyers", "cruisers", "carriers", "command ships"};

// Switches shown on: classes 2, 3 and 6, shielded, massed, point defence and automatic targeting.
TargetingPrefs MixedPrefs() {
  TargetingPrefs p;
  // Entry 0 is no class. Some switches are on and some off, so a switch tied to the wrong field is
  // likely to show the wrong state.
  p.TargetClass = {kFalse, kFalse, kTrue, kTrue, kFalse, kFalse, kTrue};
  p.PreferShielded = kTrue;
  p.PreferHeaviest = kFalse;
  p.PreferMassed = kTrue;
  p.PointDefence = kTrue;
  p.AutoTarget = kTrue;
  return p;
}
// 2 is a switch shown pressed and 0 one shown released; the tables use -1 for a disabled control.
Integer Shown(VBool field) { return IsTrue(field) ? Integer{2} : Integer{0}; }

// The ordnance items as both popups lay them: type 1 pressed, a type above the station's level
// disabled with the level it needs.
std::vector<Control> Items() {
  std::vector<Control> items;
  const List<OrdnanceTech>& types = TechTables.OrdnanceTechs;
  // At most nine items, each 35 to the right of the last: type 1 is button 621 at x 171, type 2 is
  // 622 at 206. The list is built from the live tables, so a test must make its changes to them
  // before calling this.
  for (Long i = 1; i <= std::min<Long>(types.Upper(), 9); ++i) {
    // The ninth item is expected only once the matching high-score entry is unlocked.
    if (i >= 9 && !HighScores[4].Unlocked) continue;
    const OrdnanceTech& t = types[i];
    // The station's level counts from 0 and a type's from 1, hence the + 1: a station at TechLevel
    // 0 can use types that ask for 1 but not for 2.
    const bool usable = Station.TechLevel + 1 >= t.Tech;
    // The first type is tested before its level because both popups open with it chosen, so it is
    // pressed in any case; only its tooltip still depends on the level.
    const Integer state = i == 1 ? Integer{2} : usable ? Integer{0} : Integer{-1};
    items.push_back(Control{static_cast<Integer>(620 + i), static_cast<Integer>(136 + 35 * i), 115, 32, 24, 3, t.Icon.U1,
                            t.Icon.V1, 1, 1, 0, usable ? t.Name : "Tech level " + RomanNumeral(t.Tech, kTrue) + " required",
                            state});
  }
  return items;
}

std::vector<Integer> Ids(const std::vector<Control>& controls) {
  std::vector<Integer> ids;
  for (const Control& c : controls) ids.push_back(c.Id);
  return ids;
}

class PopupControlsTest : public OrdersTest {
 protected:
  // The bar's button carrying command, clicked as the player clicks it.
  static void ClickBar(Integer command) {
    // Finds the button by command but clicks it by ID, as the two need not be equal. The ASSERT
    // ends only this helper, so the tests check SubMode or the controls afterwards to see that the
    // click took effect.
    const GUIButton* b = BarButton(command);
    ASSERT_NE(b, nullptr) << "no bar button for " << command;
    ClickButton(b->ID);
  }
};

}  // namespace

TEST_F(PopupControlsTest, TheTargetingPopupsElevenSwitches) {
  StartMission();
  Build(2, {720});
  // The turret's own point defence is set along with the preferences, and all of it before the
  // click, because the expected states are those the popup shows on opening.
  Station.Turrets[Slot(2).FamilyIndex].PointDefence = kTrue;
  Slot(2).Prefs = MixedPrefs();
  SelectSlots({2});
  ClickBar(640);
  ASSERT_EQ(SubMode, 1);
  const TargetingPrefs& p = Slot(2).Prefs;
  std::vector<Control> expected = {
      {651, 179, 42, 42, 32, 1, 0.375f, 0.625f, 3, 0, 0, "Enable auto-targeting", Shown(p.AutoTarget)},
      {650, 224, 42, 42, 32, 1, 0.75f, 0.5f, 3, 0, 0, "Toggle point defense mode", Shown(p.PointDefence)},
      {647, 314, 42, 42, 32, 1, 0.0f, 0.625f, 3, 0, 0, "Priority target shielded", Shown(p.PreferShielded)},
      {648, 359, 42, 42, 32, 1, 0.25f, 0.625f, 3, 0, 0, "Priority target heaviest", Shown(p.PreferHeaviest)},
      {649, 404, 42, 42, 32, 1, 0.125f, 0.625f, 3, 0, 0, "Priority target massed groups", Shown(p.PreferMassed)},
  };
  // The six classes form a second row 45 apart, starting below the first switch: class 1 at 134 +
  // 45 = 179, class 6 at 404. Their icons lie side by side on the sheet, an eighth each.
  for (Integer k = 1; k <= 6; ++k)
    expected.push_back(Control{static_cast<Integer>(640 + k), static_cast<Integer>(134 + 45 * k), 87, 42, 32, 1,
                               (k - 1) * 0.125f, 0.5f, 3, 0, 0, std::string("Target ") + kClassWords[k],
                               Shown(p.TargetClass[static_cast<size_t>(k)])});
  // The whole panel is compared first, which catches a control too many; the loop after it would
  // only notice missing or wrong ones.
  EXPECT_EQ(CentrePanelControls(), Buttons(Ids(expected)));
  for (const Control& c : expected) ExpectControl(c);
  EXPECT_EQ(BarButton(640)->State, 2);
}

TEST_F(PopupControlsTest, TheOrdnancePopupsItemsAndTheFirstTypesSwitches) {
  StartMission();
  ASSERT_GE(TechTables.OrdnanceTechs.Upper(), 5);
  // One more than the station can use: TechLevel + 1 is below TechLevel + 2, so item 625 must be
  // disabled and name the level it needs. It is set before the click so that popup and table see
  // the same value.
  TechTables.OrdnanceTechs[5].Tech = static_cast<Integer>(Station.TechLevel + 2);
  Station.OrdnanceStates[1].Prefs = MixedPrefs();
  ClickBar(620);
  ASSERT_EQ(SubMode, 2);
  EXPECT_EQ(SubSelection, 1);
  const TargetingPrefs& p = Station.OrdnanceStates[1].Prefs;
  std::vector<Control> expected = Items();
  // The same commands as in the targeting popup, but smaller and 35 apart to line up with the
  // items, and without the auto-targeting switch 651.
  const std::vector<Control> switches = {
      {647, 171, 42, 32, 24, 1, 0.0f, 0.625f, 3, 0, 0, "Priority target shielded", Shown(p.PreferShielded)},
      {648, 206, 42, 32, 24, 1, 0.25f, 0.625f, 3, 0, 0, "Priority target heaviest", Shown(p.PreferHeaviest)},
      {649, 241, 42, 32, 24, 1, 0.125f, 0.625f, 3, 0, 0, "Priority target massed groups", Shown(p.PreferMassed)},
      {650, 311, 42, 32, 24, 1, 0.75f, 0.5f, 3, 0, 0, "Toggle point defense mode", Shown(p.PointDefence)},
  };
  expected.insert(expected.end(), switches.begin(), switches.end());
  for (Integer k = 1; k <= 6; ++k)
    expected.push_back(Control{static_cast<Integer>(640 + k), static_cast<Integer>(136 + 35 * k), 77, 32, 24, 1,
                               (k - 1) * 0.125f, 0.5f, 3, 0, 0, std::string("Target ") + kClassWords[k],
                               Shown(p.TargetClass[static_cast<size_t>(k)])});
  EXPECT_EQ(CentrePanelControls(), Buttons(Ids(expected)));
  for (const Control& c : expected) ExpectControl(c);
  EXPECT_EQ(GUIButtons[FindButtonIndex(625)].State, -1) << "the type above the station's level";
}

TEST_F(PopupControlsTest, TheProductionPopupsItemsAndOrderButtons) {
  StartMission();
  Build(2, {770});
  // The test gives the station a production rate and an engineering module before it opens the
  // popup. Paused and an automatic queue of -1 are set as well, so that both toggles have to open
  // pressed.
  Station.Engineering.ProductionRate = 1;
  Station.OrdnanceStates[1].Paused = kTrue;
  Station.OrdnanceStates[1].Queued = -1;
  ClickBar(630);
  ASSERT_EQ(SubMode, 3);
  EXPECT_EQ(SubSelection, 1);
  std::vector<Control> expected = Items();
  // Only the pause and automatic buttons are toggles, with behaviour 3 and state 2; the other
  // three have behaviour 0 and stay released. The last field makes the disabled frame equal the
  // normal one.
  const std::vector<Control> orders = {
      {632, 503, 15, 20, 16, 3, 0.875f, 0.25f, 0, 0, 78, "[+] Increment by 1 [SHIFT] +5", 0, true},
      {631, 503, 35, 20, 16, 3, 0.75f, 0.25f, 0, 0, 12, "[-] Decrement by 1 [SHIFT] -5", 0, true},
      {633, 503, 70, 20, 16, 3, 0.125f, 0.125f, 0, 0, 0, "Cease production", 0, true},
      {634, 503, 90, 20, 16, 3, 0.25f, 0.125f, 3, 0, 41, "[~] Pause production", 2, true},
      {635, 503, 125, 20, 16, 3, 0.625f, 0.125f, 3, 0, 0, "Toggle auto production", 2, true},
  };
  expected.insert(expected.end(), orders.begin(), orders.end());
  EXPECT_EQ(CentrePanelControls(), Buttons(Ids(expected)));
  for (const Control& c : expected) ExpectControl(c);
}

TEST_F(PopupControlsTest, TheDeviceSettingsSliderAndBox) {
  struct Case {
    const char* what;
    Integer device, command;
    bool manual;
    Single max, step, value;
    GUISprite fill;
    GUIColour high;
  };
  // The two devices differ in everything the popup derives from them: the EMP generator's
  // threshold runs to 50 in whole steps, the tesseract's is a fraction up to 1 in steps of 0.05,
  // with a fill and high colour of its own.
  const Case cases[] = {
      {"EMP generator, automatic", 784, 690, false, 50, 1, 12, StyleSliderFill, SliderColourHigh},
      {"tesseract field, manual", 786, 693, true, 1, 0.05f, 0.35f,
       MakeSprite(GeomGUIMenu, 1, 0.5f, 0.625f, 1.0f, 0.75f, 1, 1, 0, 0), MakeColour4(1, 0, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMission();
    Build(5, {780, c.device});
    Station.ManualDischarge = ToVBool(c.manual);
    // Both thresholds are set in both cases, so a slider that read the wrong one would show 12
    // instead of 0.35 or the reverse.
    Station.EmpTargetThreshold = 12;
    Station.TesseractHullThreshold = 0.35f;
    SelectSlots({5});
    ClickBar(c.command);
    ASSERT_EQ(SubMode, 4);
    EXPECT_EQ(CentrePanelControls(), (std::vector<std::string>{"slider 600", "check box 600"}));
    EXPECT_EQ(BarButton(c.command)->State, 2);

    // The slider and the check box share the ID 600, which works because each kind has its own
    // list. The slider carries the command of the bar button that opened the popup, the box
    // carries 600.
    const GUISlider& s = GUISliders[FindSliderIndex(600)];
    EXPECT_EQ((std::vector<Integer>{s.Command, s.ParentIndex, s.X, s.Y, s.Width, s.Height, s.Orientation, s.KnobWidth,
                                    s.KnobHeight, s.State}),
              (std::vector<Integer>{c.command, FindWindowIndex(kCentrePanelWindow), 180, 55, 250, 50, 0, 5, 5,
                                    Integer(c.manual ? -1 : 0)}));
    EXPECT_EQ((std::vector<Single>{s.Min, s.Max, s.Step, s.Value}), (std::vector<Single>{0, c.max, c.step, c.value}));
    ExpectSpriteEq(s.TrackDisabled, StyleSliderDisabled);
    ExpectSpriteEq(s.TrackNormal, StyleSliderNormal);
    ExpectSpriteEq(s.TrackHover, StyleSliderHover);
    ExpectSpriteEq(s.TrackPressed, StyleSliderHover);
    ExpectSpriteEq(s.Fill, c.fill);
    auto colour = [](const GUIColour& k) { return std::vector<Single>{k.A, k.R, k.G, k.B}; };
    EXPECT_EQ(colour(s.FillColourLow), colour(SliderColourLow));
    EXPECT_EQ(colour(s.FillColourHigh), colour(c.high));
    // All knob sprites are the empty style, so the slider's value is seen only through its fill.
    for (const GUISprite* knob : {&s.KnobDisabled, &s.KnobNormal, &s.KnobHover, &s.KnobPressed, &s.KnobMark})
      ExpectSpriteEq(*knob, StyleNone);

    const GUICheckBox& box = GUICheckBoxes[FindCheckBoxIndex(600)];
    // Without an icon size the mark fills the box, as the toolkit lays it.
    EXPECT_EQ((std::vector<Integer>{box.Command, box.ParentIndex, box.X, box.Y, box.Width, box.Height, box.IconW,
                                    box.IconH, box.State}),
              (std::vector<Integer>{600, FindWindowIndex(kCentrePanelWindow), 180, 120, 20, 20, 20, 20,
                                    Integer(c.manual ? 0 : 2)}));
    EXPECT_EQ(box.Caption, "");
    ExpectSpriteEq(box.SpriteDisabled, StyleCheckBoxDisabled);
    ExpectSpriteEq(box.SpriteNormal, StyleCheckBoxNormal);
    ExpectSpriteEq(box.SpriteHover, StyleCheckBoxHover);
    ExpectSpriteEq(box.SpriteChecked, StyleCheckBoxNormal);
    ExpectSpriteEq(box.MarkOff, StyleCheckMarkOff);
    ExpectSpriteEq(box.MarkOn, StyleCheckMarkOn);
  }
}

TEST_F(PopupControlsTest, EachPopupOpenedOverAnotherLeavesOnlyItsOwnControls) {
  StartMission();
  // Each slot offers a different popup: a launcher, an engineering module and a lab with an EMP
  // generator. The orders below need all three in one mission.
  Build(2, {740});
  Build(3, {770});
  Build(5, {780, 784});
  Station.Engineering.ProductionRate = 1;
  std::vector<Integer> targeting = {651, 650, 647, 648, 649};
  for (Integer k = 641; k <= 646; ++k) targeting.push_back(k);
  std::vector<Integer> ordnance = Ids(Items());
  // The ordnance popup has the switches 641 to 650. The targeting popup opened before it also has
  // 651, so a control left behind would show in the comparison.
  for (Integer id = 641; id <= 650; ++id) ordnance.push_back(id);
  std::vector<Integer> production = Ids(Items());
  for (Integer id = 631; id <= 635; ++id) production.push_back(id);
  const std::vector<std::string> settings = {"slider 600", "check box 600"};

  // The launcher's bar offers targeting and ordnance; the selection changes under an open popup as
  // the tests of the bar change it, so the popup stays until the next one opens.
  SelectSlots({2});
  ClickBar(640);
  EXPECT_EQ(CentrePanelControls(), Buttons(targeting));
  ClickBar(620);
  EXPECT_EQ(SubMode, 2);
  EXPECT_EQ(CentrePanelControls(), Buttons(ordnance));
  SelectSlots({3});
  ClickBar(630);
  EXPECT_EQ(SubMode, 3);
  EXPECT_EQ(CentrePanelControls(), Buttons(production));
  SelectSlots({5});
  ClickBar(690);
  EXPECT_EQ(SubMode, 4);
  EXPECT_EQ(CentrePanelControls(), settings);
  SelectSlots({2});
  // Returns from the settings to buttons, which checks that the slider and the check box are
  // removed too, although they live in lists of their own.
  ClickBar(640);
  EXPECT_EQ(SubMode, 1);
  EXPECT_EQ(CentrePanelControls(), Buttons(targeting));
  // The second click on the bar's switch closes it and leaves the panel empty.
  ClickBar(640);
  EXPECT_EQ(SubMode, 0);
  EXPECT_EQ(CentrePanelControls(), std::vector<std::string>{});
  EXPECT_EQ(BarButton(640)->State, 0);
}
