// The options screen: its window and controls with their looks and starting values, its page,
// and its commands (entering it, leaving it with the settings save, the high-score reset).
#include <string>
#include <variant>
#include <vector>

#include "core/highscores.h"
#include "core/mainloop.h"
#include "core/settings.h"
#include "core/startup.h"
#include "enemies/enemies.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "tests/screens/screens_fixture.h"

namespace {
// Key codes in the form that InputFrame takes and that a button keeps as its Hotkey.
constexpr int kEsc = 1, kY = 21, kN = 49;
constexpr uint32_t kWhite = 0xFFFFFF, kFrameBlue = 0x884422;

// Starts at full brightness, unlike the mission tests. A command that waited for the dark would
// stay in PendingCommand here, which is how the tests below tell an immediate change of screen
// from a faded one.
class OptionsTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    GameRunning = true;
    FrameMs = 50;
    // Gives the brightness slider its enabled state. The test without gamma replaces this value by
    // running CheckGammaSupport with the fault switched on.
    GammaSupported = kTrue;
    Gamma.Current.Brightness = Gamma.Target.Brightness = 1;
  }

  // The page painted afresh: every 2D call of one repaint of window 200.
  std::vector<Draw2DCall> RepaintPage(Integer window = 200) {
    // Drops what building the screen has drawn, so the returned list holds the calls of this one
    // repaint and its first entry is the first thing the page paints.
    calls2D.clear();
    RedrawWindow(window);
    return calls2D;
  }
};

// A template because buttons, sliders, option buttons, drop-downs and check boxes share these
// field names. It also pins the rule that a control on this page sends its own ID as its command.
template <typename T>
void ExpectPlace(const T& c, Integer x, Integer y, Integer w, Integer h, const std::string& what) {
  EXPECT_EQ(c.ParentIndex, FindWindowIndex(200)) << what;
  EXPECT_EQ(c.Command, c.ID) << what;
  EXPECT_EQ(c.X, x) << what;
  EXPECT_EQ(c.Y, y) << what;
  EXPECT_EQ(c.Width, w) << what;
  EXPECT_EQ(c.Height, h) << what;
}

// Looks for an exact text, leading blanks included. A negative x or y leaves that coordinate
// unchecked, so a call without a place finds the text anywhere on the page.
bool HasText(const std::vector<Draw2DCall>& calls, const std::string& text, Integer x = -1, Integer y = -1) {
  for (const Draw2DCall& c : calls)
    if (c.kind == Draw2DCall::Text && c.text == text && (x < 0 || c.x1 == x) && (y < 0 || c.y1 == y)) return true;
  return false;
}

// Keeps the drawing order, which the page test relies on when it compares entry by entry.
std::vector<Draw2DCall> TextsOf(const std::vector<Draw2DCall>& calls) {
  std::vector<Draw2DCall> texts;
  for (const Draw2DCall& c : calls)
    if (c.kind == Draw2DCall::Text) texts.push_back(c);
  return texts;
}

// A known set of values behind the expected tables: 32 bit selects option 232, three buffers
// select item 3, and ShowTracks is the one check box left off. A change here has to be carried
// into those tables.
void SetAllSettings() {
  MouseSpeed = 1.25f;
  MCIVolume = 80;
  SFXVolume = 100;
  BPP = 32;
  Buffers = 3;
  FilterMode = 2;
  GammaRed = GammaGreen = GammaBlue = 0;
  FlipMode = 1;
  DitherEnable = true;
  EffectsDetail = 1;
  TerrainDetail = 3;
  ShowTracks = false;
  TacticalMode = true;
  ShowDamage = true;
}
}  // namespace

TEST_F(OptionsTest, EveryControlHasItsPlaceLookValueAndCommand) {
  SetAllSettings();
  // Replaces the zero from SetAllSettings so that the scale shows: 0.1 has to appear as 10 on the
  // brightness slider, a factor of 100.
  GammaRed = 0.1f;
  ShowOptionsMenu();
  EXPECT_EQ(Screen, 1);

  const Integer w = FindWindowIndex(200);
  ASSERT_NE(w, 0);
  const GUIWindow& window = GUIWindows[w];
  EXPECT_EQ(window.X, 112);
  EXPECT_EQ(window.Y, 134);
  EXPECT_EQ(window.Width, 800);
  EXPECT_EQ(window.Height, 500);
  EXPECT_EQ(window.OuterX1, 102) << "border 10";
  EXPECT_EQ(window.Kind, 1200);
  EXPECT_EQ(window.SurfaceSlot, 3);
  EXPECT_FALSE(IsTrue(window.Draggable));
  EXPECT_EQ(window.ArrivalCommand, 0);
  ExpectSprite(window.Frame, StyleFrameWide, "frame");

  // The totals catch a control too many, which the lookups by ID further down would not notice.
  EXPECT_EQ(GUIButtons.Upper(), 2);
  EXPECT_EQ(GUISliders.Upper(), 6);
  EXPECT_EQ(GUIOptionButtons.Upper(), 3);
  EXPECT_EQ(GUIComboBoxes.Upper(), 2);
  EXPECT_EQ(GUICheckBoxes.Upper(), 5);

  // The back button: the menu sheet's wide cell in the four tints, the back arrow 32 x 32, Esc.
  const GUIButton& back = GUIButtons[FindButtonIndex(200)];
  ExpectPlace(back, 670, 440, 80, 35, "back");
  EXPECT_EQ(back.Hotkey, kEsc);
  EXPECT_EQ(back.Behaviour, 0);
  EXPECT_EQ(back.Group, 0);
  EXPECT_EQ(back.Caption, "");
  EXPECT_EQ(back.Tooltip, "");
  EXPECT_EQ(back.State, 0);
  EXPECT_EQ(back.IconW, 32);
  EXPECT_EQ(back.IconH, 32);
  ExpectSprite(back.SpriteDisabled, MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, 0.5f, 0.5f, 0.5f, 0.5f), "back");
  ExpectSprite(back.SpriteNormal, MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, 1, 0.3f, 0.5f, 0.8f), "back");
  ExpectSprite(back.SpriteHover, MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, 1, 0.7f, 0.85f, 1), "back");
  ExpectSprite(back.SpritePressed, MakeSprite(GeomGUIMenu, 1, 0.5f, 0, 1, 0.125f, 1, 1, 0.7f, 0.7f), "back");
  ExpectSprite(back.Icon, MakeSprite(GeomGUIBasic, 0, 0.125f, 0, 0.25f, 0.125f, 1, 1, 1, 1), "back icon");

  const GUIButton& reset = GUIButtons[FindButtonIndex(201)];
  ExpectPlace(reset, 565, 390, 165, 35, "reset");
  EXPECT_EQ(reset.Caption, "Reset Highscores");
  EXPECT_EQ(reset.Hotkey, 0);
  EXPECT_EQ(reset.Tooltip, "");
  EXPECT_EQ(reset.Behaviour, 0);
  ExpectSprite(reset.SpriteNormal, StyleButtonNormal, "reset");
  ExpectSprite(reset.SpritePressed, StyleButtonPressed, "reset");
  ExpectSprite(reset.Icon, StyleNone, "reset icon");

  // Control IDs count per kind of control: 201 is a button, a slider, a drop-down and a check box
  // on this page. Each kind therefore needs its own Find function.
  struct SliderRow {
    Integer id, x, y, w, h;
    Single min, max, step, value;
    bool knob, enabled;
  } sliders[] = {
      {201, 45, 90, 160, 50, 0.5f, 2.0f, 0.25f, 1.25f, true, true},
      {202, 45, 150, 160, 50, 0, 100, 1, 80, false, true},
      {203, 45, 200, 160, 50, 0, 100, 1, 100, false, true},
      {204, 540, 90, 210, 50, -50, 50, 1, 10, true, true},
      {205, 45, 300, 210, 50, 0, 3, 1, 1, false, true},
      {206, 45, 385, 210, 50, 0, 3, 1, 3, false, true},
  };
  for (const SliderRow& r : sliders) {
    const std::string what = "slider " + std::to_string(r.id);
    const Integer i = FindSliderIndex(r.id);
    // An index of 0 means not found, so the test stops here before a wrong element is compared.
    ASSERT_NE(i, 0) << what;
    const GUISlider& s = GUISliders[i];
    ExpectPlace(s, r.x, r.y, r.w, r.h, what);
    EXPECT_EQ(s.Orientation, 0) << what;
    EXPECT_EQ(s.Min, r.min) << what;
    EXPECT_EQ(s.Max, r.max) << what;
    EXPECT_EQ(s.Step, r.step) << what;
    // The comparison is exact, also for the computed brightness value: 0.1 must come out as 10 and
    // not as a number close to it.
    EXPECT_EQ(s.Value, r.value) << what;
    EXPECT_EQ(s.State, r.enabled ? 0 : -1) << what;
    ExpectSprite(s.TrackDisabled, StyleSliderDisabled, what);
    ExpectSprite(s.TrackNormal, StyleSliderNormal, what);
    ExpectSprite(s.TrackHover, StyleSliderHover, what);
    // The pressed track has no look of its own and is expected to carry the hover sprite.
    ExpectSprite(s.TrackPressed, StyleSliderHover, what);
    EXPECT_EQ(s.FillColourLow.G, SliderColourLow.G) << what;
    EXPECT_EQ(s.FillColourHigh.R, SliderColourHigh.R) << what;
    // Two kinds of slider. Cursor speed and brightness have a 24 x 24 knob and no fill; the other
    // four show their value by the fill, and their knob has no sprites and a size of 5.
    if (r.knob) {
      ExpectSprite(s.Fill, StyleNone, what);
      ExpectSprite(s.KnobDisabled, StyleOptionDisabled, what);
      ExpectSprite(s.KnobNormal, StyleOptionNormal, what);
      ExpectSprite(s.KnobHover, StyleOptionHover, what);
      ExpectSprite(s.KnobPressed, StyleOptionSelected, what);
      ExpectSprite(s.KnobMark, StyleOptionMarkOn, what);
      EXPECT_EQ(s.KnobWidth, 24) << what;
      EXPECT_EQ(s.KnobHeight, 24) << what;
    } else {
      ExpectSprite(s.Fill, StyleSliderFill, what);
      for (const GUISprite* knob : {&s.KnobDisabled, &s.KnobNormal, &s.KnobHover, &s.KnobPressed, &s.KnobMark})
        ExpectSprite(*knob, StyleNone, what);
      EXPECT_EQ(s.KnobWidth, 5) << what;
      EXPECT_EQ(s.KnobHeight, 5) << what;
    }
  }

  // The ID is 200 plus the colour depth: 216, 224 and 232. State 2 marks the chosen one, here 232
  // because BPP is 32.
  struct OptionRow {
    Integer id, x;
    Integer state;
  } options[] = {{216, 300, 0}, {224, 370, 0}, {232, 440, 2}};
  for (const OptionRow& r : options) {
    const std::string what = "option " + std::to_string(r.id);
    const GUIOptionButton& o = GUIOptionButtons[FindOptionButtonIndex(r.id)];
    ExpectPlace(o, r.x, 105, 20, 20, what);
    // All three buttons have the same group number, as they are alternatives for one setting.
    EXPECT_EQ(o.Group, 1) << what;
    EXPECT_EQ(o.State, r.state) << what;
    EXPECT_EQ(o.IconW, 20) << what;
    EXPECT_EQ(o.IconH, 20) << what;
    EXPECT_EQ(o.Caption, "") << what;
    ExpectSprite(o.SpriteDisabled, StyleOptionDisabled, what);
    ExpectSprite(o.SpriteNormal, StyleOptionNormal, what);
    ExpectSprite(o.SpriteHover, StyleOptionHover, what);
    ExpectSprite(o.SpriteSelected, StyleOptionSelected, what);
    ExpectSprite(o.MarkOff, StyleOptionMarkOff, what);
    ExpectSprite(o.MarkOn, StyleOptionMarkOn, what);
  }

  // The selected item counts from 1. Buffers is 3 and selects "Triple Buffering"; FilterMode is 2
  // and selects "Filter Bi-linear".
  struct ComboRow {
    Integer id, y;
    std::vector<std::string> items;
    Integer selected;
  } combos[] = {{201, 160, {"Single Buffering", "Double Buffering", "Triple Buffering"}, 3},
                {202, 210, {"No Filtering", "Filter Bi-linear", "Filter Anisotropic"}, 2}};
  for (const ComboRow& r : combos) {
    const std::string what = "drop-down " + std::to_string(r.id);
    const GUIComboBox& c = GUIComboBoxes[FindComboBoxIndex(r.id)];
    ExpectPlace(c, 300, r.y, 210, 30, what);
    EXPECT_EQ(c.State, 0) << what;
    EXPECT_EQ(c.MaxChars, 22) << what;
    EXPECT_EQ(c.Texture, GeomGUIBasic) << what;
    EXPECT_EQ(c.SelectedItem, r.selected) << what;
    ExpectSprite(c.SpriteNormal, StyleComboNormal, what);
    ExpectSprite(c.RowSprite, StyleComboRow, what);
    ExpectSprite(c.LastRowSprite, StyleComboLastRow, what);
    ExpectSprite(c.HotRowSprite, StyleComboHotRow, what);
    ExpectSprite(c.HotLastRowSprite, StyleComboHotLastRow, what);
    ASSERT_EQ(c.Items.Upper(), 3) << what;
    for (Long n = 1; n <= 3; ++n) {
      const GUIListItem& item = c.Items[n];
      // Items counts from 1 and the expected vector from 0, hence n - 1.
      EXPECT_EQ(item.Text, r.items[static_cast<size_t>(n - 1)]) << what;
      EXPECT_EQ(item.Value, 1) << what;
      // std::get throws when the variant holds another type, so the type is asserted before the
      // value is read.
      ASSERT_TRUE(std::holds_alternative<Double>(item.Data)) << what;
      // Every entry carries its own position as a Double: 1, 2 and 3.
      EXPECT_EQ(std::get<Double>(item.Data), Double(n)) << what;
      EXPECT_EQ(item.Font, 0) << what;
      EXPECT_EQ(item.FontSize, 10) << what;
      EXPECT_EQ(item.Colour, Long(kWhite)) << what;
    }
  }

  // State 2 is ticked and 0 is clear. In order the rows follow FlipMode 1, DitherEnable,
  // ShowTracks (off), TacticalMode and ShowDamage.
  struct CheckRow {
    Integer id, x, y, state;
  } checks[] = {{201, 542, 160, 2}, {202, 542, 190, 2}, {203, 332, 317, 0}, {204, 542, 317, 2}, {205, 332, 402, 2}};
  for (const CheckRow& r : checks) {
    const std::string what = "check box " + std::to_string(r.id);
    const GUICheckBox& c = GUICheckBoxes[FindCheckBoxIndex(r.id)];
    ExpectPlace(c, r.x, r.y, 16, 16, what);
    EXPECT_EQ(c.State, r.state) << what;
    EXPECT_EQ(c.Caption, "") << what;
    ExpectSprite(c.SpriteDisabled, StyleCheckBoxDisabled, what);
    ExpectSprite(c.SpriteNormal, StyleCheckBoxNormal, what);
    ExpectSprite(c.SpriteHover, StyleCheckBoxHover, what);
    // A ticked box keeps the normal sprite; MarkOn and MarkOff make the difference.
    ExpectSprite(c.SpriteChecked, StyleCheckBoxNormal, what);
    ExpectSprite(c.MarkOff, StyleCheckMarkOff, what);
    ExpectSprite(c.MarkOn, StyleCheckMarkOn, what);
  }
}

TEST_F(OptionsTest, TheColourDepthAndTheVerticalSyncShowTheirSetting) {
  // A depth other than 16, 24 or 32 selects no button, as the rows with 20 and 8 show. The
  // vertical sync box is ticked for FlipMode 1 but not for 9, so a test of the lowest bit would be
  // wrong.
  struct Case {
    Long bpp;
    Integer flip;
    Integer s216, s224, s232, vsync;
  } cases[] = {{24, 8, 0, 2, 0, 0}, {20, 1, 0, 0, 0, 2}, {16, 9, 2, 0, 0, 0}, {8, 1, 0, 0, 0, 2}};
  for (const Case& c : cases) {
    BPP = c.bpp;
    FlipMode = c.flip;
    // Each round builds the screen anew, so the controls are looked up by ID again and no index is
    // kept from the round before.
    ShowOptionsMenu();
    EXPECT_EQ(GUIOptionButtons[FindOptionButtonIndex(216)].State, c.s216) << c.bpp;
    EXPECT_EQ(GUIOptionButtons[FindOptionButtonIndex(224)].State, c.s224) << c.bpp;
    EXPECT_EQ(GUIOptionButtons[FindOptionButtonIndex(232)].State, c.s232) << c.bpp;
    EXPECT_EQ(GUICheckBoxes[FindCheckBoxIndex(201)].State, c.vsync) << c.flip;
    EXPECT_EQ(BPP, c.bpp) << "the setting itself is left alone";
  }
}

// The cursor speed slider corrects the setting itself; the other sliders start at their Min
// while their settings keep what the file said.
TEST_F(OptionsTest, SettingsOutOfRangeStartTheirSlidersAtMin) {
  // Values too high and too low are mixed on purpose: 3.0 lies above the cursor speed's maximum of
  // 2.0 and -5 lies below the volume's minimum of 0. Both end at Min, so this is not a clamp to
  // the nearer end.
  MouseSpeed = 3.0f;
  MCIVolume = 150;
  SFXVolume = -5;
  EffectsDetail = 7;
  GammaRed = 0.9f;
  ShowOptionsMenu();
  EXPECT_EQ(MouseSpeed, 0.5f);
  EXPECT_EQ(GUISliders[FindSliderIndex(201)].Value, 0.5f);
  EXPECT_EQ(GUISliders[FindSliderIndex(202)].Value, 0);
  EXPECT_EQ(MCIVolume, 150);
  EXPECT_EQ(GUISliders[FindSliderIndex(203)].Value, 0);
  EXPECT_EQ(SFXVolume, -5);
  EXPECT_EQ(GUISliders[FindSliderIndex(205)].Value, 0);
  EXPECT_EQ(EffectsDetail, 7);
  // 0.9 would be 90 on a scale that ends at 50, and the slider falls back to -50.
  EXPECT_EQ(GUISliders[FindSliderIndex(204)].Value, -50);
  EXPECT_EQ(GammaRed, 0.9f);
  EXPECT_FALSE(HasText(RepaintPage(), " Low")) << "no label for a detail outside 1 .. 3";
}

TEST_F(OptionsTest, WithoutGammaTheBrightnessSliderIsDisabledAndThePageSaysSo) {
  // The fault has to be set before CheckGammaSupport runs, since that call works out the support
  // flag which the screen then uses.
  GraphicsFaults.noGammaSupport = true;
  CheckGammaSupport();
  ShowOptionsMenu();
  EXPECT_EQ(GUISliders[FindSliderIndex(204)].State, -1);
  std::vector<Draw2DCall> page = RepaintPage();
  // The notice stands at 545, 127, the place where the page otherwise prints the gamma correction.
  EXPECT_TRUE(HasText(page, "Gamma Not supported", 545, 127));
  EXPECT_FALSE(HasText(page, "Gamma Correction: +0"));
}

TEST_F(OptionsTest, ThePageHasEveryTextInPlaceWhiteAndShadowed) {
  SetAllSettings();
  ShowOptionsMenu();
  const std::vector<Draw2DCall> page = RepaintPage();
  // Asserted because page[0] is read next.
  ASSERT_FALSE(page.empty());
  EXPECT_EQ(page[0].kind, Draw2DCall::Box) << "the black clear first";
  // The table is in drawing order, so moving a line on the page means moving its row here. The
  // value texts come from SetAllSettings: "1.25x", "80%", "100%", "+0", " Low" for detail 1 and "
  // High" for detail 3.
  struct Line {
    Integer x, y, font, size;
    const char* text;
  } expected[] = {
      {30, 30, 1, 12, "OPTIONS MENU"},
      {30, 60, 1, 10, "Input & Audio Options"},
      {48, 87, 2, 8, "Cursor Speed"},
      {215, 108, 0, 8, "1.25x"},
      {48, 147, 2, 8, "Music Volume"},
      {215, 168, 0, 8, "80%"},
      {48, 197, 2, 8, "Sound Effects Volume"},
      {215, 218, 0, 8, "100%"},
      {285, 60, 1, 10, "Video Options"},
      {303, 87, 2, 8, "Select Display Mode"},
      {323, 108, 0, 8, "16 bit    24 bit    32 bit"},
      {303, 145, 2, 8, "Video Buffering"},
      {303, 195, 2, 8, "Texture Filtering"},
      {567, 161, 0, 8, "Enable Vertical Sync"},
      {567, 191, 0, 8, "Enable dithering of 16-bit"},
      {567, 203, 0, 8, "colour modes"},
      {545, 87, 2, 8, "Brightness Control"},
      {545, 127, 0, 8, "Gamma Correction: +0"},
      {30, 270, 1, 10, "Graphics & Gameplay Options"},
      {48, 297, 2, 8, "Effects Detail"},
      {48, 340, 2, 8, "Sets the detail level for explosions"},
      {48, 355, 2, 8, "weapons fire and debris "},
      {260, 318, 0, 8, " Low"},
      {48, 382, 2, 8, "Terrain Detail"},
      {48, 425, 2, 8, "Sets the amount of visible background"},
      {48, 440, 2, 8, "terrain and its display quality"},
      {260, 403, 0, 8, " High"},
      {357, 318, 0, 8, "Enable Missile Tracks"},
      {357, 340, 2, 8, "Displays smoke trails"},
      {357, 355, 2, 8, "after missles"},
      {567, 318, 0, 8, "Camera Mode: Tactical"},
      {567, 340, 2, 8, "Locks the camera elevation "},
      {567, 355, 2, 8, "and shows tactical overlay"},
      {357, 403, 0, 8, "Show Damage Effects"},
      {357, 425, 2, 8, "Displays flame and smoke"},
      {357, 440, 2, 8, "effects for damaged units"},
  };
  const std::vector<Draw2DCall> texts = TextsOf(page);
  // Equal sizes are asserted first, because the loop uses one index for both lists.
  ASSERT_EQ(texts.size(), std::size(expected));
  for (size_t i = 0; i < texts.size(); ++i) {
    const Draw2DCall& t = texts[i];
    const Line& e = expected[i];
    EXPECT_EQ(t.text, e.text) << i;
    // Slot 3 is the SurfaceSlot of window 200, so the texts land on the window's own surface.
    EXPECT_EQ(t.surface, 3) << e.text;
    EXPECT_EQ(t.x1, e.x) << e.text;
    EXPECT_EQ(t.y1, e.y) << e.text;
    EXPECT_EQ(t.font, e.font) << e.text;
    EXPECT_EQ(t.size, e.size) << e.text;
    EXPECT_EQ(t.colour.value, kWhite) << e.text;
    EXPECT_TRUE(t.shadow) << e.text;
  }

  // The three frames: dark blue outlines.
  std::vector<Draw2DCall> frames;
  // The frames are picked out by colour, which leaves out the clearing box at the start of the
  // page.
  for (const Draw2DCall& c : page)
    if (c.kind == Draw2DCall::Box && c.colour.value == kFrameBlue) frames.push_back(c);
  const GUIWindow& w = GUIWindows[FindWindowIndex(200)];
  // The right and lower edges follow the window size: with 800 x 500 they are 800 - 30 = 770 and
  // 500 - 35 = 465.
  struct Frame {
    Integer x1, y1, x2, y2;
  } expectedFrames[] = {{30, 80, 270, 250}, {285, 80, static_cast<Integer>(w.Width - 30), 250},
                        {30, 290, static_cast<Integer>(w.Width - 30), static_cast<Integer>(w.Height - 35)}};
  ASSERT_EQ(frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(frames[i].surface, 3);
    EXPECT_EQ(frames[i].x1, expectedFrames[i].x1) << i;
    EXPECT_EQ(frames[i].y1, expectedFrames[i].y1) << i;
    EXPECT_EQ(frames[i].x2, expectedFrames[i].x2) << i;
    EXPECT_EQ(frames[i].y2, expectedFrames[i].y2) << i;
  }
}

TEST_F(OptionsTest, TheOtherGammaDetailAndCameraTexts) {
  SetAllSettings();
  // A negative gamma checks the sign: -0.12 gives -12 on the slider and in the text, while zero is
  // printed as +0.
  GammaRed = -0.12f;
  EffectsDetail = 2;
  TerrainDetail = 0;
  TacticalMode = false;
  ShowOptionsMenu();
  EXPECT_EQ(GUISliders[FindSliderIndex(204)].Value, -12);
  const std::vector<Draw2DCall> page = RepaintPage();
  EXPECT_TRUE(HasText(page, "Gamma Correction: -12", 545, 127));
  EXPECT_TRUE(HasText(page, " Medium", 260, 318));
  // Looks at the place of the terrain label and not at a wording, so whatever text is drawn there
  // fails the test.
  for (const Draw2DCall& t : TextsOf(page)) EXPECT_FALSE(t.x1 == 260 && t.y1 == 403) << "no terrain label";
  EXPECT_TRUE(HasText(page, "Camera Mode: Free", 567, 318));
  EXPECT_TRUE(HasText(page, "Free camera movement with", 567, 340));
  EXPECT_TRUE(HasText(page, "no tactical overlay", 567, 355));
  EXPECT_FALSE(HasText(page, "Camera Mode: Tactical"));
}

// Command 104: over the running backdrop battle, no fade, no music change.
TEST_F(OptionsTest, OptionsOpensAtOnceOverTheRunningBattle) {
  ShowMainMenu(false);
  // One more ship marks the running battle. If opening the options rebuilt the scene, the count
  // taken here would hardly survive.
  EnemyShips.Append();
  const Long ships = EnemyShips.Upper();
  // Half brightness is a marker: a fade to black or a fade in would overwrite it with another
  // target.
  Gamma.Target.Brightness = 0.5f;
  // Building the main menu may have recorded music calls; they must not count against the command.
  music.clear();
  RunCommand(104);
  EXPECT_EQ(Screen, 1);
  EXPECT_NE(FindWindowIndex(200), 0);
  EXPECT_EQ(EnemyShips.Upper(), ships);
  EXPECT_FALSE(SimulationHalted);
  EXPECT_EQ(Gamma.Target.Brightness, 0.5f);
  EXPECT_EQ(Gamma.PendingCommand, 0);
  EXPECT_TRUE(music.empty());
}

// Command 200, from options and from mission select: the settings file written (in developer mode
// the text source first), read back by the game's own reader; the menu over the same battle.
std::vector<std::string> SaveOrder;
TEST_F(OptionsTest, BackSavesTheSettingsAndShowsTheMenuWithoutAFade) {
  // The two hooks note the file name and then call the real function, so the order is recorded and
  // the files are still written. SaveOrder lies at file scope, which lets the lambdas do this
  // without a capture.
  Startup.SaveSettingsIni = [] {
    SaveOrder.push_back("Kalvyn.ini");
    return SaveSettingsIni();
  };
  Startup.SaveSettingsDat = [] {
    SaveOrder.push_back("Kalvyn.dat");
    return SaveSettingsDat();
  };
  // Both screens are tried with developer mode off and on. The lambdas capture nothing and so
  // convert to the plain function pointer.
  struct Case {
    bool developer;
    void (*show)();
  } cases[] = {{false, [] { ShowOptionsMenu(); }},
               {true, [] { ShowOptionsMenu(); }},
               {false, [] { ShowMissionSelect(false); }},
               {true, [] { ShowMissionSelect(false); }}};
  Integer volume = 10;
  for (const Case& c : cases) {
    DeveloperMode = c.developer;
    SaveOrder.clear();
    c.show();
    EnemyShips.Append();
    const Long ships = EnemyShips.Upper();
    // The volume differs in every round, 11 to 14, so a file left from the round before cannot
    // pass for a fresh save.
    MCIVolume = ++volume;
    music.clear();
    // Leaves through the Esc hotkey and not by RunCommand, so the back button's key and command
    // are tested on both screens.
    InputFrame(10, 10, false, {kEsc});
    EXPECT_EQ(Screen, 0);
    EXPECT_EQ(EnemyShips.Upper(), ships) << "the battle goes on";
    EXPECT_EQ(Gamma.Target.Brightness, 1.0f) << "no fade";
    EXPECT_EQ(Gamma.PendingCommand, 0);
    EXPECT_TRUE(music.empty());
    const std::vector<std::string> order =
        c.developer ? std::vector<std::string>{"Kalvyn.ini", "Kalvyn.dat"} : std::vector<std::string>{"Kalvyn.dat"};
    EXPECT_EQ(SaveOrder, order);
    // Wiped in memory, so the expected volume can come back from the file alone.
    MCIVolume = 0;
    ASSERT_TRUE(LoadSettingsDat());
    EXPECT_EQ(MCIVolume, volume);
    // A frame without keys separates this press from the Esc of the next round.
    InputFrame(10, 10);  // Esc up
  }
  // The text file is written in the developer rounds; it is searched once at the end for one known
  // setting name.
  EXPECT_NE(ReadTextFile(game.Path("Data/Developer/Kalvyn.ini")).find("MCIVolume"), std::string::npos);
}

TEST_F(OptionsTest, TheResetQuestionTakesYAndNButNotEsc) {
  ShowOptionsMenu();
  ClickAt(ControlCentre(GUIButtons[FindButtonIndex(201)]).x, ControlCentre(GUIButtons[FindButtonIndex(201)]).y);
  const Integer q = FindWindowIndex(20);
  ASSERT_NE(q, 0);
  EXPECT_EQ(GUIWindows[q].X, 342);
  EXPECT_EQ(GUIWindows[q].Y, 359);
  // The modal floor is the index of the question's window. Controls on windows below it get no
  // input, which is why Esc does not reach the back button in the next step.
  EXPECT_EQ(ModalFloor, q);
  EXPECT_EQ(GUITextPanels[GUITextPanels.Upper()].RecordNo, 3);
  const GUIButton& ok = GUIButtons[FindButtonIndex(20)];
  // OK carries 205, the command that does the reset; Cancel carries 50, which closes the box.
  // Command 201 of the page's own button just asks.
  EXPECT_EQ(ok.Command, 205);
  EXPECT_EQ(ok.Tooltip, "Reset Highscores");
  EXPECT_EQ(GUIButtons[FindButtonIndex(25)].Command, 50);

  InputFrame(10, 10, false, {kEsc});
  EXPECT_EQ(Screen, 1) << "the back button lies below the modal floor";
  EXPECT_NE(FindWindowIndex(20), 0);
  // Lets Esc go before the next key is pressed.
  InputFrame(10, 10, false, {});

  // A rank other than zero, so that both outcomes show: it must survive N and be gone after Y.
  HighScores[2].BestRank = 9;
  InputFrame(10, 10, false, {kN});
  EXPECT_EQ(FindWindowIndex(20), 0) << "Cancel closes the question";
  EXPECT_EQ(ModalFloor, 0);
  EXPECT_EQ(HighScores[2].BestRank, 9) << "and changes nothing";

  ClickAt(ControlCentre(GUIButtons[FindButtonIndex(201)]).x, ControlCentre(GUIButtons[FindButtonIndex(201)]).y);
  InputFrame(10, 10, false, {kY});
  EXPECT_EQ(HighScores[2].BestRank, 0) << "Y is OK";
}

TEST_F(OptionsTest, TheResetZeroesAllFourSectorsSavesThemAndShowsTheNotice) {
  // Sectors count from 1, so entry 0 is left alone. Every field gets a value other than its reset
  // state; sector 2, for example, gets rank 5 and score 2000.
  for (size_t s = 1; s <= 4; ++s)
    HighScores[s] = HighScore{Integer(s + 3), 2, Long(1000 * s), 30, 77, 4, true};
  // Puts the filled table into the file first, so zeros read back later prove that the reset has
  // written it again.
  ASSERT_TRUE(SaveHighScores());
  ShowOptionsMenu();
  RunCommand(201);
  // The command is run directly here, so the index of the OK button, which a click would supply,
  // is set by hand before it.
  ButtonEvent = FindButtonIndex(20);
  RunCommand(205);
  for (size_t s = 1; s <= 4; ++s) {
    const HighScore& h = HighScores[s];
    EXPECT_EQ(h.BestRank, 0);
    EXPECT_EQ(h.TechLevel, 0);
    EXPECT_EQ(h.HighScore, 0);
    EXPECT_EQ(h.FinalWave, 0);
    EXPECT_EQ(h.MostKills, 0);
    EXPECT_EQ(h.GamesPlayed, 0);
    EXPECT_FALSE(h.Unlocked);
  }
  // Spoils the value in memory, so the zero checked after the load has to come from the file.
  HighScores[3].BestRank = 5;
  ASSERT_TRUE(LoadHighScores());
  EXPECT_EQ(HighScores[3].BestRank, 0) << "Highscores.dat holds the zeros";
  EXPECT_EQ(HighScores[4].Unlocked, false);

  // The question is gone; the notice stands in its place.
  const Integer notice = FindWindowIndex(20);
  ASSERT_NE(notice, 0);
  EXPECT_EQ(GUIWindows[notice].X, 342);
  EXPECT_EQ(GUIWindows[notice].Y, 359);
  // The notice uses window ID 20 like the question, so finding the window proves nothing by
  // itself. The missing OK button and the single text panel, now with record 4, tell the two
  // apart.
  EXPECT_EQ(FindButtonIndex(20), 0) << "no OK button: the question was closed";
  EXPECT_EQ(GUIButtons[FindButtonIndex(25)].Command, 50);
  EXPECT_EQ(GUITextPanels.Upper(), 1);
  EXPECT_EQ(GUITextPanels[1].RecordNo, 4);
  EXPECT_EQ(ModalFloor, notice);
}

// Command 101 asks first while lessons remain (never in developer mode); 109 skips them.
TEST_F(OptionsTest, PlayGameAsksWhetherToSkipTheTutorialWhileLessonsRemain) {
  // The limit is 8 lessons: with 7 done the question still comes, with 8 it does not. Developer
  // mode goes straight on even with none done.
  struct Case {
    Integer tutorial;
    bool developer, asks;
  } cases[] = {{0, false, true}, {7, false, true}, {8, false, false}, {0, true, false}};
  for (const Case& c : cases) {
    Tutorial = c.tutorial;
    DeveloperMode = c.developer;
    ShowMainMenu(false);
    RunCommand(101);
    if (!c.asks) {
      // Without a question the command leads directly to screen 2, and the rest of the loop body
      // does not apply.
      EXPECT_EQ(Screen, 2) << c.tutorial;
      EXPECT_EQ(FindWindowIndex(20), 0);
      continue;
    }
    EXPECT_EQ(Screen, 0) << c.tutorial;
    const Integer q = FindWindowIndex(20);
    ASSERT_NE(q, 0);
    EXPECT_EQ(GUIWindows[q].X, 342);
    EXPECT_EQ(GUIWindows[q].Y, 309);
    EXPECT_EQ(GUITextPanels[GUITextPanels.Upper()].RecordNo, 109);
    // Here 109 is both the record shown in the panel and the command of the OK button. Cancel
    // sends 108 and not the plain close command 50 of the reset question.
    EXPECT_EQ(GUIButtons[FindButtonIndex(20)].Command, 109);
    EXPECT_EQ(GUIButtons[FindButtonIndex(20)].Tooltip, "Skip Tutorial");
    EXPECT_EQ(GUIButtons[FindButtonIndex(25)].Command, 108);
  }
}

TEST_F(OptionsTest, SkippingTheTutorialMarksTheLessonsDoneInTheFile) {
  Tutorial = 2;
  ShowMainMenu(false);
  RunCommand(101);
  // Y answers the question by its hotkey. That marks all 8 lessons done, closes the box and goes
  // on to screen 2 in the same step.
  InputFrame(10, 10, false, {kY});
  EXPECT_EQ(Tutorial, 8);
  EXPECT_EQ(Screen, 2);
  EXPECT_EQ(FindWindowIndex(20), 0);
  // Set back in memory, so the 8 expected below can come from the saved settings alone.
  Tutorial = 0;
  ASSERT_TRUE(LoadSettingsDat());
  EXPECT_EQ(Tutorial, 8);
}
