// The targeting and device settings popups' read-outs through the recorders: the targeting
// column says what the toggles show, the picture and the selection line follow the selection
// (down to none, when a salvage ends under the open popup), every module with a head is drawn a
// third smaller; the device panel spells out the EMP or tesseract rule and the mode as they change.
#include "branch_panels_support.h"

namespace {

// Checks what the HUD panel writes and draws while the targeting popup or the device settings
// popup is open. Each fixture sets SubMode to its popup, 1 or 4; the tests then change the
// selection, the toggles' states or the Station fields and call DrawHudPanel. Later draws in a
// test follow such a change directly, so the panel has to read its state afresh. The recorders
// must exist before the draw they observe, and each draw gets new ones, so texts from one pass
// cannot satisfy the next.
class TargetingPopupPanel : public BranchPanelTest {
 protected:
  void SetUp() override {
    BranchPanelTest::SetUp();
    Install(2, {720});
    Install(3, {720, 791});  // level II
    Install(4, {750});
    LayTargetingToggles();
    SubMode = 1;
  }
  // GetTechCommon needs a variable for the family index; nothing here uses the result, so a local
  // takes it.
  static std::string ModuleName(Integer hp) {
    Integer familyIndex = 0;
    return GetTechCommon(familyIndex, Station.Hardpoints[hp].TechId).MdleName;
  }
};

// One line of the read-out: the toggle it follows, its wording for button states 2 and 0, and the
// point where the text is drawn.
struct ColumnCase {
  Integer button;
  const char* on;
  const char* off;
  Integer x, y;
};

TEST_F(TargetingPopupPanel, TheColumnSaysWhatTheTogglesShow) {
  const ColumnCase cases[] = {{651, "Automatic", "Manual", 691, 630},
                              {649, "Massed", "Single", 699, 660},
                              {648, "Heaviest", "Lightest", 699, 670},
                              {647, "Shielded", "No Shield", 699, 680},
                              {650, "Activated", "Stand-by", 699, 710}};
  Select({2});
  for (Integer state : {2, 0}) {
    // All the toggles take the same state, 2 for on or 0 for off, so each pass checks one whole
    // set of words.
    for (const ColumnCase& c : cases) SetButtonState(c.button, state);
    // The preferences record says the opposite: the column reads the buttons.
    Station.Hardpoints[2].Prefs.AutoTarget = ToVBool(state != 2);
    // With state 2 the record holds AutoTarget false, yet 651 must still read Automatic; with
    // state 0 it holds true and the line must read Manual.
    TextRecording texts;
    DrawHudPanel();
    for (const ColumnCase& c : cases) ExpectLine(texts.At(c.x, c.y), c.x, c.y, 0, 8);
    for (const ColumnCase& c : cases) EXPECT_EQ(texts.TextAt(c.x, c.y), state == 2 ? c.on : c.off);
    ExpectLine(texts.Find("Priority:"), 691, 650, 0, 8);
    ExpectLine(texts.Find("Defenses:"), 691, 700, 0, 8);
    ExpectLine(texts.Find("Setup Module Targeting"), 420, 610, 1, 12);
  }
  // A module without point defence has 650 disabled.
  SetButtonState(650, -1);
  TextRecording texts;
  DrawHudPanel();
  // The disabled state -1 reads the same as the off state 0.
  EXPECT_EQ(texts.TextAt(699, 710), "Stand-by");
}

TEST_F(TargetingPopupPanel, SeveralSelectedShowTheStationAndTheCountOrTheFocusedModule) {
  for (Integer focus : {0, 2}) {
    SCOPED_TRACE(focus);
    Select({2, 3, 4}, focus);
    Draw3DLog rec;
    TextRecording texts;
    DrawHudPanel();
    EXPECT_FALSE(rec.DrawsOfTexture(kHullTexture).empty()) << "the station miniature";
    // ModuleTexture takes a base model row, so 2 is the row of technology 720 and not slot 2. A
    // focused module changes the text line but not the picture.
    EXPECT_TRUE(rec.DrawsOfTexture(ModuleTexture(2)).empty()) << "no module";
    // The focus counts places in the selection, not slots: place 2 of {2, 3, 4} is slot 3, the one
    // at level II. Focus 0 names no module, so the count is shown.
    const std::string line = focus == 0 ? "Selected Hardpoints: 3" : "Selected: " + ModuleName(3) + " Lv II";
    ExpectLine(texts.Find(line), 420, 720, 0, 10);
  }
}

TEST_F(TargetingPopupPanel, OneSelectedShowsItsModuleAndTheEmptySelectionTheTitleOnly) {
  Select({2});
  {
    Draw3DLog rec;
    TextRecording texts;
    DrawHudPanel();
    EXPECT_FALSE(rec.DrawsOfTexture(ModuleTexture(2)).empty());
    EXPECT_TRUE(rec.DrawsOfTexture(kHullTexture).empty());
    ExpectLine(texts.Find("Selected: " + ModuleName(2) + " Lv I"), 420, 720, 0, 10);
  }
  // The salvage finished under the open popup deselected the slot.
  ClearSelection(false);
  Draw3DLog rec;
  TextRecording texts;
  DrawHudPanel();
  EXPECT_EQ(rec.Draws().size(), 1u) << "the preview square alone";
  ExpectLine(texts.Find("Setup Module Targeting"), 420, 610, 1, 12);
  // At gives null where no text was drawn, so the selection line must be gone, not merely blank.
  EXPECT_EQ(texts.At(420, 720), nullptr);
}

TEST_F(TargetingPopupPanel, EveryModuleWithAHeadIsDrawnAThirdSmallerTheGravityWellLabToo) {
  const std::pair<Integer, Integer> cases[] = {{720, 2}, {785, 9}};  // technology, base model row
  // Each case gets its own slot, 720 in 5 and 785 in 6, because hp advances when the slot is
  // selected.
  Integer hp = 5;
  for (const auto& [tech, base] : cases) {
    SCOPED_TRACE(tech);
    if (tech == 785) {
      Install(hp, {780, 785});
    } else {
      Install(hp, {tech});
    }
    Models[moduleModel[base]].ScaleX = 2;
    Select({hp++});
    Draw3DLog rec;
    DrawHudPanel();
    const std::vector<const Draw3DCall*> draws = rec.DrawsOfTexture(ModuleTexture(base));
    ASSERT_FALSE(draws.empty());
    // The extent 2 set above grows by 1.5 to 3, so the scale is 1.2 / 3 = 0.4 and the module sits
    // 0.3 * 3 = 0.9 lower. The one-module preview divides 785 by its plain extent 2; this popup
    // treats it like the turret.
    EXPECT_NEAR(draws[0]->state.World.m[0][0], 1.2 / 3, 1e-5);
    EXPECT_NEAR(draws[0]->state.World.m[3][1], -0.9, 1e-5);
    EXPECT_EQ(draws[0]->state.Viewport.X, 257);
  }
}

// Slot 6 serves as the station's lab, and its Kind decides which settings panel is drawn. SetUp
// leaves the Kind to the test, so Device has to come before a draw that expects a panel.
class DeviceSettingsPanel : public BranchPanelTest {
 protected:
  void SetUp() override {
    BranchPanelTest::SetUp();
    Station.ScienceLabHp = 6;
    SubMode = 4;
  }
  static void Device(Integer kind) { Station.Hardpoints[6].Kind = kind; }
};

TEST_F(DeviceSettingsPanel, TheEmpRule) {
  Device(ModuleEmpGenerator);
  Station.EmpTargetThreshold = 10;
  Station.ManualDischarge = kFalse;
  TextRecording texts;
  DrawHudPanel();
  ExpectLine(texts.Find("EMP Settings Menu"), 420, 610, 1, 12);
  ExpectLine(texts.Find("Select EMP weapon trigger conditions"), 420, 640, 0, 10);
  ExpectLine(texts.Find("10+ Targets"), 675, 661, 0, 8);
  // The shield figure is 100 times the target threshold: 10 targets give 1000.
  ExpectLine(texts.Find("Discharge if total targets >10 or shields >1000"), 420, 683, 0, 8);
  ExpectLine(texts.Find("Automatic discharge mode selected"), 450, 711, 0, 10);
  // The total catches a stray sixth line, which the lookups above would miss.
  EXPECT_EQ(texts.calls.size(), 5u);
}

TEST_F(DeviceSettingsPanel, TheTesseractRuleInWholePercent) {
  Device(ModuleTesseract);
  // 0.333 is 33.3 percent and has to appear as 33%, in the short label and in the sentence alike.
  const std::pair<Single, const char*> cases[] = {{0.5f, "50%"}, {0.333f, "33%"}};
  for (const auto& [threshold, percent] : cases) {
    Station.TesseractHullThreshold = threshold;
    TextRecording texts;
    DrawHudPanel();
    ExpectLine(texts.Find("Tesseracts Settings Menu"), 420, 610, 1, 12);
    ExpectLine(texts.Find("Select tesseract field trigger conditions"), 420, 640, 0, 10);
    ExpectLine(texts.Find(std::string("Hull <") + percent), 675, 661, 0, 8);
    ExpectLine(texts.Find(std::string("Discharge when station hull falls below ") + percent), 420, 683, 0, 8);
  }
}

TEST_F(DeviceSettingsPanel, TheModeLineFollowsTheSwitchInTheSameFrame) {
  for (Integer kind : {ModuleEmpGenerator, ModuleTesseract}) {
    Device(kind);
    // Manual, automatic and manual again covers both directions of the switch, with no command or
    // rebuild between the draws.
    for (VBool manual : {kTrue, kFalse, kTrue}) {
      Station.ManualDischarge = manual;
      TextRecording texts;
      DrawHudPanel();
      ExpectLine(texts.At(450, 711), 450, 711, 0, 10);
      EXPECT_EQ(texts.TextAt(450, 711),
                IsTrue(manual) ? "Manual discharge mode selected" : "Automatic discharge mode selected");
    }
  }
}

TEST_F(DeviceSettingsPanel, AnyOtherLabDrawsNothing) {
  for (Integer kind : {ModuleScienceLab, ModuleGravityWell, ModuleEmpty}) {
    Device(kind);
    Draw3DLog rec;
    TextRecording texts;
    DrawHudPanel();
    // A gravity well has no settings panel, so it leaves the same bare picture as a plain lab or
    // an empty slot: no text and a single draw.
    EXPECT_TRUE(texts.calls.empty()) << kind;
    EXPECT_EQ(rec.Draws().size(), 1u) << kind;
  }
  Station.ScienceLabHp = 0;
  TextRecording texts;
  DrawHudPanel();
  EXPECT_TRUE(texts.calls.empty());
}

}  // namespace
