// What the Shipyard's own files share: small control helpers of the commands and pages.
#pragma once

#include <string>
#include <vector>

#include "core/designs.h"
#include "core/types.h"
#include "engine/graphics.h"
#include "gui/gui.h"
#include "shipyard/shipyard.h"

// Runs one command code through the Shipyard's code table; a code without a row does nothing.
void RunShipyardCommand(Integer code);
// The button's State when the button exists.
void SetButtonState(Integer id, Integer state);
// Closes the window of the button just pressed (the message or question box).
void CloseBoxWindow();
// A message box of the Shipyard: record of "Kalvyn.Msg" at (358, 330) with its Close (50).
void ShowShipyardMessage(Integer record);
// The page preview's camera (view 5) at its default angle and distance for the design's hull,
// with the camera controls' limits; then view 1 again.
void ResetPreviewCamera();
// The page input of the Weapons page (the preview camera, weapon picking and placement). True when
// the mouse moved the preview camera: the frame's input is then used up.
bool WeaponsPageInput();

// ---- The painter's pieces, shared by the pages ----------------------------------------------------

// The rectangle being painted and its surface slot; page positions are offsets from X1, Y1.
struct PaintArea {
  Integer X1, Y1, X2, Y2, Slot;
};
extern const SurfaceColor kPaintWhite, kPaintYellow, kPaintRed, kPaintFrameBlue, kPaintBlack;

// "Terran ", "Velari ", "Arcalian " (with their blank); "" outside 1 .. 3.
std::string RaceWord(Integer race);
// "Fighter" .. "Command Ship"; "" outside 1 .. 6.
std::string ClassWord(Integer shipClass);
// The role of CurrentDesign by its AI mode (and class and hangar for Assault).
std::string RoleText();
// Race word, name, "-Class " and class word.
std::string DesignTitle();
// A number as plain text, without a leading blank: 5, 0.5, -0.25, 12.25.
std::string NumberAsText(Long value);
std::string NumberAsText(Single value);
// The three written forms of a per-level rise: "+1 per 4 lvls", "+1/4 lvls", "+1/4 Lv" ...
enum class RiseForm { Long, Short, Level };
std::string RiseText(Single rise, RiseForm form);
// The armour and shield-strength rows at the level viewed, with damage share and mitigation.
std::string ArmourText();
std::string StrengthText();
// A text at (x, y) of the area, over its shadow; an empty text draws nothing.
void PaintText(const PaintArea& area, Integer x, Integer y, const std::string& text, Integer font, Integer size,
               SurfaceColor colour);
// A statistics row: the white text at x 250 and its yellow rise ending at x 580.
void PaintStatRow(const PaintArea& area, Integer y, const std::string& text, const std::string& rise);
// The heading of pages 100, 200 and 500: title, role, minimum deployment wave.
void PaintDesignHeading(const PaintArea& area);

// ---- Preview -------------------------------------------------------------------------------------

// Whether the preview draws a mount at the level viewed on page, and with which alpha: a mount
// the level carries is drawn opaque; on the Weapons page (4) every mount is drawn, the others
// with alpha 0 (only their lights show).
bool MountDrawn(const EnemyTurret& mount, Integer level, Integer page, Single& alpha);

// ---- Deployment, Defenses, Hangar and Performance pages -------------------------------------------

// A page slider of window 100 in the Shipyard's look: horizontal, 50 high, knob 5 x 5, no knob
// sprites. The value is a copy: a value outside the range shows the lower end while the design
// keeps its own until the slider is moved.
void CreatePageSlider(Integer id, Integer x, Integer y, Integer width, const SliderRange& range, Single value);
// The level viewer, slider 100: levels -2 to 50 (the floor of 1 is its handler's), at ViewLevel.
void CreateLevelViewer(Integer x, Integer y);
// A slider's value held at a floor: below it the knob is moved back and the floor is the value.
Single SliderValueAtFloor(GUISlider& slider, Single floor);
// The value of the slider with this ID (0 when there is none).
Single PageSliderValue(Integer id);
// A picture button of the Hangar and Performance pages: 32 x 32 on GeomGUIMenu's cell with the
// icon (26 x 26) of GeomGUIBasic's cell (u, v) of its 8 x 8 grid.
void CreateIconButton(Integer id, Integer x, Integer y, Integer iconU, Integer iconV, Integer behaviour, Integer group,
                      const std::string& tooltip, bool enabled);

// The slider rows of the Deployment (200 .. 220), Defenses (310 .. 345) and Hangar (500 .. 520) pages.
void MoveWaveSlider(GUISlider& slider);
void MoveValueSlider(GUISlider& slider);
void MoveValueRiseSlider(GUISlider& slider);
void MoveHullSlider(GUISlider& slider);
void MoveHullRiseSlider(GUISlider& slider);
void MoveArmourSlider(GUISlider& slider);
void MoveArmourRiseSlider(GUISlider& slider);
void MoveShieldSlider(GUISlider& slider);
void MoveShieldRiseSlider(GUISlider& slider);
void MoveStrengthSlider(GUISlider& slider);
void MoveStrengthRiseSlider(GUISlider& slider);
void MoveWingsSlider(GUISlider& slider);
void MoveWingStrengthSlider(GUISlider& slider);
void MoveLaunchIntervalSlider(GUISlider& slider);
// Combo box 200: the AI mode; a mode the class may not fly puts the selection back.
void ChooseAIMode(GUIComboBox& combo);
// List 500: a squadron picked.
void PickSquadron(GUIList& list);
// Commands 501 (Add Squadron), 502 (Remove Squadron), 511 and 512 (the squadron type) and 601 to
// 603 (the chart's statistics).
void AddSquadron(Integer code);
void RemoveSquadron(Integer code);
void ChooseSquadronType(Integer code);
void ToggleChartStatistic(Integer code);

// The painted pages 200 (Deployment), 300 (Defenses), 500 (Hangar) and 600 (the performance chart).
void PaintDeploymentPage(const PaintArea& area);
void PaintDefensesPage(const PaintArea& area);
void PaintHangarPage(const PaintArea& area);
void PaintPerformanceChart(const PaintArea& area);
// The chart's 51 points (index 0 .. 50, X the level) for the statistics switched on: hull (601),
// shields (602), damage (603).
void ComputeChartPoints(bool hull, bool shields, bool damage, std::vector<ChartPoint>& points);
