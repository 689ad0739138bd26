// The options screen: one window over the running backdrop battle with a control per setting,
// its static page, and its commands (back with the settings save, the high-score reset question
// and the reset itself).
//
// Every control carries its own ID as its command; the settings change handlers act on that
// command the moment a control changes. The page shows the sliders' values as they were when it
// was last painted: the handlers repaint it after every change they make.
#include <array>
#include <string>

#include "core/highscores.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/startup.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
constexpr Integer kOptionsWindow = 200;
constexpr Integer kWindowSlot = 3, kWindowKind = 1200;
constexpr Integer kDepthGroup = 1;
constexpr Integer kMessageBoxX = 342, kResetBoxY = 359;
// Records in kMessageFile: the first asks before the reset, the second reports it afterwards.
constexpr Integer kResetQuestionRecord = 3, kResetNoticeRecord = 4;
constexpr const char* kMessageFile = "Kalvyn.Msg";

// The colour depths, by option button: ID = command = 200 + bits.
constexpr std::array<Integer, 3> kDepthButtons = {216, 224, 232};

// The buttons share one group and are created unselected; ShowOptionsMenu marks the one that
// matches the current depth afterwards.
void AddDepthButton(Integer id, Integer x) {
  CreateOptionButton(id, id, kOptionsWindow, x, 105, 20, 20, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover,
                     StyleOptionSelected, StyleOptionMarkOff, StyleOptionMarkOn, 20, 20, "", kDepthGroup, false,
                     true);
}

// A drop-down of three items; item n (its Data) stands for the setting's value n.
void AddDropDown(Integer id, Integer y, const std::array<const char*, 3>& items, Integer selected) {
  CreateComboBox(id, id, kOptionsWindow, 300, y, 210, 30, StyleComboDisabled, StyleComboNormal, StyleComboHover,
                 StyleComboRow, StyleComboLastRow, StyleComboHotRow, StyleComboHotLastRow, GeomGUIBasic, 22, 1, true);
  const Integer index = FindComboBoxIndex(id);
  // Counting from 1 keeps the item's number and its Data equal to the setting's value, so the
  // setting can be put straight into SelectedItem: Buffers = 2 selects "Double Buffering".
  // Reordering the texts would change what a stored setting means.
  for (size_t n = 1; n <= items.size(); ++n)
    AddComboItem(index, 1, StyleNone, 0, 0, items[n - 1], 0, 0, 0, 10, RGB(255, 255, 255).value,
                 GUIItemData{Double(n)}, false);
  if (index != 0) GUIComboBoxes[index].SelectedItem = selected;
}

// The value is rounded before the sign is chosen, so -0.3 reads "+0". A negative number brings its
// own minus: 12.4 gives "+12" and -7 gives "-7".
std::string GammaText() {
  if (!IsTrue(GammaSupported)) return "Gamma Not supported";
  const Long g = RoundLong(SliderValue(204));
  return (g >= 0 ? "Gamma Correction: +" : "Gamma Correction: ") + FormatNumber(g, "0");
}
}  // namespace

// The lookup's result is not tested, so the slider must exist when this is called; here that means
// after ShowOptionsMenu has created 201 to 206.
Single SliderValue(Integer id) { return GUISliders[FindSliderIndex(id)].Value; }

// Levels outside 1 to 3, among them the 0 at which the detail sliders begin, have no label.
std::string DetailLabel(Integer level) {
  switch (level) {
    case 1: return " Low";
    case 2: return " Medium";
    case 3: return " High";
    default: return "";
  }
}

// IDs are unique only within one kind of control: 201 is a button, a slider, a drop-down and a
// check box at once, each found through its own lookup function. The page is redrawn at the very
// end because its text reads the sliders and needs them all in place.
void ShowOptionsMenu() {
  BeginScreen(false, 1, false);
  CreateWindow(kWindowSlot, kOptionsWindow, 112, 134, 800, 500, StyleFrameWide, 10, 10, kWindowKind, false, 0, 0,
               1.0f, 1.0f, 0);
  CreateBackButton(200, kSaveAndBackCommand, kOptionsWindow, 670, 440);
  CreateButton(201, 201, kOptionsWindow, 565, 390, 165, 35, StyleButtonDisabled, StyleButtonNormal, StyleButtonHover,
               StyleButtonPressed, StyleNone, 32, 32, 0, 0, 0, "Reset Highscores", "", true);

  // The cursor speed slider corrects MouseSpeed itself; the others start from copies.
  CreateKnobSlider(201, kOptionsWindow, 45, 90, 160, 50, 0.5f, 2.0f, MouseSpeed, 0.25f, true);
  Single music = MCIVolume, sound = SFXVolume;
  CreateBarSlider(202, kOptionsWindow, 45, 150, 160, 50, 0, 100, music, 1, true);
  CreateBarSlider(203, kOptionsWindow, 45, 200, 160, 50, 0, 100, sound, 1, true);

  // The buttons stand at x 300, 370 and 440, each 20 wide; the page writes their captions beside
  // them.
  for (size_t i = 0; i < kDepthButtons.size(); ++i)
    AddDepthButton(kDepthButtons[i], static_cast<Integer>(300 + 70 * i));
  // The depth leads to its button by ID: 24 bits gives 224. A depth without a button, such as 20,
  // finds index 0 and leaves all three unmarked.
  const Integer depth = FindOptionButtonIndex(static_cast<Integer>(200 + BPP));
  if (BPP >= 16 && BPP <= 32 && depth != 0) GUIOptionButtons[depth].State = 2;

  AddDropDown(201, 160, {"Single Buffering", "Double Buffering", "Triple Buffering"}, Buffers);
  AddDropDown(202, 210, {"No Filtering", "Filter Bi-linear", "Filter Anisotropic"}, FilterMode);

  // The setting is a fraction and the slider works in hundredths, so 0.12 stands at 12 on the
  // scale from -50 to 50. The red value alone sets the position. Without gamma support the slider
  // is created disabled and GammaText says so.
  Single gamma = static_cast<Single>(double{GammaRed} * 100);
  CreateKnobSlider(204, kOptionsWindow, 540, 90, 210, 50, -50, 50, gamma, 1, IsTrue(GammaSupported));

  CreateMenuCheckBox(201, kOptionsWindow, 542, 160, false);
  const Integer vsync = FindCheckBoxIndex(201);
  // FlipMode is a number, not a switch, so the box is created off and turned on here for the value
  // 1 alone.
  if (FlipMode == 1 && vsync != 0) GUICheckBoxes[vsync].State = 2;
  CreateMenuCheckBox(202, kOptionsWindow, 542, 190, DitherEnable);

  Single effects = EffectsDetail, terrain = TerrainDetail;
  // The scale from 0 to 3 in steps of 1 matches the levels DetailLabel knows.
  CreateBarSlider(205, kOptionsWindow, 45, 300, 210, 50, 0, 3, effects, 1, true);
  CreateBarSlider(206, kOptionsWindow, 45, 385, 210, 50, 0, 3, terrain, 1, true);

  CreateMenuCheckBox(203, kOptionsWindow, 332, 317, ShowTracks);
  CreateMenuCheckBox(204, kOptionsWindow, 542, 317, TacticalMode);
  CreateMenuCheckBox(205, kOptionsWindow, 332, 402, ShowDamage);

  RedrawWindow(kOptionsWindow);
  RestartFrameTimer();
}

// The page paints the captions and values that belong to the controls, so its coordinates have to
// move together with those in ShowOptionsMenu.
void PaintOptionsPage(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer SurfaceSlot) {
  const SurfaceColor white = RGB(255, 255, 255);
  auto text = [&](Integer x, Integer y, Integer font, Integer size, const std::string& s) {
    DrawText2D(SurfaceSlot, static_cast<Integer>(X1 + x), static_cast<Integer>(Y1 + y), s, font, size, white, true);
  };
  // The first corner is relative to the window, but the second is passed on as it is and must
  // already include X1 and Y1. With X1 = 112 and Y1 = 134, the first frame runs from 142, 214 to
  // 382, 384.
  auto frame = [&](Integer x1, Integer y1, Integer x2, Integer y2) {
    DrawBox2D(SurfaceSlot, static_cast<Integer>(X1 + x1), static_cast<Integer>(Y1 + y1), x2, y2, RGB(0x22, 0x44, 0x88),
              RGB(0, 0, 0), 1, 1);
  };
  // Already surface coordinates, as frame expects for its second corner.
  const Integer right = static_cast<Integer>(X2 - 30), bottom = static_cast<Integer>(Y2 - 35);

  text(30, 30, 1, 12, "OPTIONS MENU");
  text(30, 60, 1, 10, "Input & Audio Options");
  frame(30, 80, static_cast<Integer>(X1 + 270), static_cast<Integer>(Y1 + 250));
  text(48, 87, 2, 8, "Cursor Speed");
  // The slider begins at x 45 and is 160 wide, so its value is written just past its end at 205.
  text(215, 108, 0, 8, FormatNumber(SliderValue(201), "0.00x"));
  text(48, 147, 2, 8, "Music Volume");
  text(215, 168, 0, 8, FormatNumber(SliderValue(202), "0") + "%");
  text(48, 197, 2, 8, "Sound Effects Volume");
  text(215, 218, 0, 8, FormatNumber(SliderValue(203), "0") + "%");

  text(285, 60, 1, 10, "Video Options");
  frame(285, 80, right, static_cast<Integer>(Y1 + 250));
  text(303, 87, 2, 8, "Select Display Mode");
  // One string serves all three buttons: the runs of spaces line the captions up with buttons 70
  // apart, so a change of font, size or spacing shifts them.
  text(323, 108, 0, 8, "16 bit    24 bit    32 bit");
  text(303, 145, 2, 8, "Video Buffering");
  text(303, 195, 2, 8, "Texture Filtering");
  text(567, 161, 0, 8, "Enable Vertical Sync");
  text(567, 191, 0, 8, "Enable dithering of 16-bit");
  text(567, 203, 0, 8, "colour modes");
  text(545, 87, 2, 8, "Brightness Control");
  text(545, 127, 0, 8, GammaText());

  text(30, 270, 1, 10, "Graphics & Gameplay Options");
  frame(30, 290, right, bottom);
  text(48, 297, 2, 8, "Effects Detail");
  text(48, 340, 2, 8, "Sets the detail level for explosions");
  text(48, 355, 2, 8, "weapons fire and debris ");
  // Read from the setting itself, unlike the volumes above, which come from their sliders. After a
  // change the label is right only if the setting is updated before the repaint.
  text(260, 318, 0, 8, DetailLabel(EffectsDetail));
  text(48, 382, 2, 8, "Terrain Detail");
  text(48, 425, 2, 8, "Sets the amount of visible background");
  text(48, 440, 2, 8, "terrain and its display quality");
  text(260, 403, 0, 8, DetailLabel(TerrainDetail));
  text(357, 318, 0, 8, "Enable Missile Tracks");
  text(357, 340, 2, 8, "Displays smoke trails");
  text(357, 355, 2, 8, "after missles");
  // The caption is picked at paint time, so switching the mode needs a repaint before the text
  // agrees with the check box.
  if (TacticalMode) {
    text(567, 318, 0, 8, "Camera Mode: Tactical");
    text(567, 340, 2, 8, "Locks the camera elevation ");
    text(567, 355, 2, 8, "and shows tactical overlay");
  } else {
    text(567, 318, 0, 8, "Camera Mode: Free");
    text(567, 340, 2, 8, "Free camera movement with");
    text(567, 355, 2, 8, "no tactical overlay");
  }
  text(357, 403, 0, 8, "Show Damage Effects");
  text(357, 425, 2, 8, "Displays flame and smoke");
  text(357, 440, 2, 8, "effects for damaged units");
}

// The order is the layering: the battle first, the title over it, and the window with its controls
// on top.
void DrawOptionsFrame() {
  DrawMenuBackdrop(false);
  DrawMenuTitleOverlay();
  DrawGUI();
}

void SaveSettingsAndLeave(Integer) {
  // A failed save keeps the settings in memory; the save at exit tries again.
  if (DeveloperMode) Startup.SaveSettingsIni();
  Startup.SaveSettingsDat();
  ShowMainMenu(false);
}

// This only opens the question; the scores stay untouched until kResetHighScoresCommand runs.
void AskResetHighScores(Integer) {
  ShowQuestionBox(kMessageBoxX, kResetBoxY, kResetQuestionRecord, kResetHighScoresCommand, kMessageFile, "Reset Highscores",
                  false, -1);
}

void ResetHighScores(Integer) {
  // Cleared first, then saved, so that the empty table is what reaches the file.
  ClearHighScores();
  SaveHighScores();
  // ButtonEvent is the index of the button that fired, and its parent is the question box, which
  // has to go before the notice opens at the same place. ParentIndex is a position in the window
  // list while CloseWindow takes an ID, hence the second step. Without a valid button or window
  // nothing is closed and the notice still appears.
  if (GUIButtons.Valid(ButtonEvent)) {
    const Integer window = GUIButtons[ButtonEvent].ParentIndex;
    if (GUIWindows.Valid(window)) CloseWindow(GUIWindows[window].ID);
  }
  ShowMessageBox(kMessageBoxX, kResetBoxY, kResetNoticeRecord, kMessageFile, false, false);
}
