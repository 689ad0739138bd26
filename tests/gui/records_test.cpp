// Set-up of the toolkit: InitGUI, the sprite builders and the standard styles.
#include <gtest/gtest.h>

#include "core/settings.h"
#include "gui/gui.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/gui_test_support_elements.h"

// Fills each list first, since a list that was empty anyway would prove nothing.
TEST(GUIRecords, InitGUIEmptiesEveryListAndTheModalFloor) {
  InitGUI();
  MakeWindow(1);
  MakeButton(1, 1);
  MakeCheckBox(1, 1);
  MakeOptionButton(1, 1);
  MakeComboBox(1, 1);
  Single value = 1;
  MakeSlider(1, 1, 0, 10, value);
  MakeTextPanel(1, 1);
  MakeTextBox(1, 1);
  MakeList(1, 1);
  // There is no Make helper for this list, so an element is appended directly.
  GUIPanels.Append();
  ModalFloor = 1;

  // Installed only now, so that Calls holds what InitGUI does and not the loads of MakeWindow.
  RecordingDrawDevice device;
  InitGUI();
  EXPECT_TRUE(device.Calls.empty()) << "InitGUI releases no surface";
  EXPECT_EQ(GUIWindows.Upper(), 0);
  EXPECT_EQ(GUIButtons.Upper(), 0);
  EXPECT_EQ(GUISliders.Upper(), 0);
  EXPECT_EQ(GUICheckBoxes.Upper(), 0);
  EXPECT_EQ(GUIOptionButtons.Upper(), 0);
  EXPECT_EQ(GUIComboBoxes.Upper(), 0);
  EXPECT_EQ(GUITextPanels.Upper(), 0);
  EXPECT_EQ(GUITextBoxes.Upper(), 0);
  EXPECT_EQ(GUILists.Upper(), 0);
  EXPECT_EQ(GUIPanels.Upper(), 0);
  EXPECT_EQ(ModalFloor, 0);
  // A lookup returns 0 for an unknown ID, which works because the lists count from 1. The
  // functions share one signature, so a single loop can call them.
  for (auto find : {FindWindowIndex, FindButtonIndex, FindCheckBoxIndex, FindOptionButtonIndex, FindComboBoxIndex,
                    FindSliderIndex, FindTextBoxIndex, FindListIndex})
    EXPECT_EQ(find(1), 0);
}

// Texture 0 is replaced by the row in GeomGUINull, here 7, while another number such as 5 is
// stored unchanged. The remaining arguments are kept as given.
TEST(GUIRecords, MakeSpriteStoresTheNullRowForTextureZero) {
  GeomGUINull = 7;
  GUISprite none = MakeSprite(0, -1, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f);
  EXPECT_EQ(none.GeometryIndex, 7);
  EXPECT_EQ(none.Mode, -1);
  EXPECT_FLOAT_EQ(none.U0, 0.1f);
  EXPECT_FLOAT_EQ(none.V1, 0.4f);
  EXPECT_FLOAT_EQ(none.A, 0.5f);
  EXPECT_FLOAT_EQ(none.B, 0.8f);
  EXPECT_EQ(MakeSprite(5, 2, 0, 0, 1, 1, 1, 1, 1, 1).GeometryIndex, 5);
  GUIColour colour = MakeColour4(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_FLOAT_EQ(colour.A, 0.1f);
  EXPECT_FLOAT_EQ(colour.B, 0.4f);
}

// InitGUI reads the three row numbers when it builds the styles, so they must be set before it.
TEST(GUIRecords, StylesComeFromTheGUIRowsOfTheAssetTable) {
  GeomGUINull = 3;
  GeomGUIMenu = 10;
  GeomGUIBasic = 20;
  InitGUI();
  EXPECT_EQ(StyleNone.GeometryIndex, 20);
  EXPECT_EQ(StyleNone.Mode, -1);
  // The wide frame uses the row after GeomGUIMenu, 10 + 1, and the tall frame that row itself.
  EXPECT_EQ(StyleFrameWide.GeometryIndex, 11);
  EXPECT_EQ(StyleFrameTall.GeometryIndex, 10);
  // Equals GeomGUINull, the row MakeSprite stores for texture 0.
  EXPECT_EQ(StyleTextBoxNormal.GeometryIndex, 3);
  EXPECT_EQ(StyleTextBoxNormal.Mode, 5);
  EXPECT_EQ(StyleButtonHover.Mode, 2);
  EXPECT_FLOAT_EQ(StyleButtonHover.V1, 0.125f);
  EXPECT_FLOAT_EQ(StyleButtonHover.G, 0.85f);
  EXPECT_EQ(StyleOptionMarkOn.GeometryIndex, 20);
  EXPECT_FLOAT_EQ(StyleOptionMarkOn.U0, 0.875f);
  EXPECT_EQ(StyleListLastSelected.GeometryIndex, 11);
  EXPECT_FLOAT_EQ(StyleSliderFill.G, 1);
  EXPECT_FLOAT_EQ(StyleSliderFill.R, 0);
  EXPECT_FLOAT_EQ(SliderColourLow.G, 1);
  EXPECT_FLOAT_EQ(SliderColourLow.B, 0);
  EXPECT_FLOAT_EQ(SliderColourHigh.G, 0);
}

// The number 300 serves a window, a button and a list at once, and each is found at index 1 of its
// own list.
TEST(GUIRecords, IDsArePerKindAndASecondButtonWithTheSameIDReplacesTheFirst) {
  InitGUI();
  MakeWindow(300);
  MakeButton(300, 0);
  MakeList(300, 0);
  EXPECT_EQ(FindWindowIndex(300), 1);
  EXPECT_EQ(FindButtonIndex(300), 1);
  EXPECT_EQ(FindListIndex(300), 1);
  // Takes the place of the first button, so the count stays 1 and the new position, 50, shows
  // which one is left.
  MakeButton(300, 0, 50, 50);
  EXPECT_EQ(GUIButtons.Upper(), 1);
  EXPECT_EQ(GUIButtons[1].X, 50);
}
