// The settings change handlers: one per GUI event slot, each finding its element by the slot's
// index and acting on the element's Command (not its ID). They write the settings and apply them
// at once: the display restart for colour depth and buffering, dithering, the gamma ramp, the
// music and sound volumes and the camera; and they serve the sliders and lists of mission select,
// the intelligence database and the device settings popup. An unknown command does nothing.
//
// A slider drag reaches OnSliderDragged on every frame it is held and OnSliderReleased once on
// its release; both act alike but for the brightness, which shows the ramp while dragged and
// keeps it for later fades once released. The settings reach the file only when a screen's back
// or close command, or the exit, saves them.
#include <variant>

#include "core/mainloop.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/music.h"
#include "engine/renderstate.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Integer kOptionsWindow = 200, kMissionWindow = 300, kIntelWindow = 500;
constexpr Integer kIntelLevelSlider = 500, kDeviceThresholdSlider = 600;
constexpr Integer kMissionScreen = 6;
constexpr Integer kDepthNoticeRecord = 1;
constexpr Single kTacticalPitch = 40, kTacticalBackdropPitch = 10;

// Camera mode. In a mission the battle view (2) is tilted to the tactical pitch and the backdrop
// view (1) to its own, both from view 2's direction, and the mouse no longer tilts the camera.
void SetTacticalMode(bool on) {
  TacticalMode = on;
  if (Screen != kMissionScreen) return;
  if (on) {
    RestoreView(2);
    Camera.Angles.x = kTacticalPitch;
    SaveView(2);
    Camera.Angles.x = kTacticalBackdropPitch;
    SaveView(1);
    Camera.PitchControl = kFalse;
  } else {
    Camera.PitchControl = kTrue;
  }
}

// The detail sliders run from 0, but a detail level is at least 1: the slider is raised first.
Integer DetailFromSlider(GUISlider& s) {
  if (s.Value < 1) s.Value = 1;
  return RoundInt(s.Value);
}

void ApplyBrightness(const GUISlider& s, bool released) {
  const Single g = static_cast<Single>(double{s.Value} * 0.01);
  GammaRed = GammaGreen = GammaBlue = g;
  if (!released) {
    SetGammaRamp(g, g, g, 1.0f);
    return;
  }
  // Later fades move toward these levels, so they keep the new offsets.
  Gamma.Current = MakeGammaLevels(g, g, g, Gamma.Current.Brightness);
  Gamma.Target = Gamma.Current;
}

void ApplySlider(Integer index, bool released) {
  if (!GUISliders.Valid(index)) return;
  GUISlider& s = GUISliders[index];
  switch (s.Command) {
    case 201:
      MouseSpeed = s.Value;
      RedrawWindow(kOptionsWindow);
      break;
    case 202:
      MCIVolume = RoundInt(s.Value);
      SetMusicVolume(MCIVolume);
      RedrawWindow(kOptionsWindow);
      break;
    case 203:
      SFXVolume = RoundInt(s.Value);
      SetSoundVolume(SFXVolume);
      RedrawWindow(kOptionsWindow);
      break;
    case 204:
      ApplyBrightness(s, released);
      RedrawWindow(kOptionsWindow);
      break;
    case 205:
      EffectsDetail = DetailFromSlider(s);
      RedrawWindow(kOptionsWindow);
      break;
    case 206:
      TerrainDetail = DetailFromSlider(s);
      RedrawWindow(kOptionsWindow);
      break;
    case 300:  // the difficulty: the slider itself is the choice
      RedrawWindow(kMissionWindow);
      break;
    case 500:
      IntelLevel = RoundInt(s.Value);
      RedrawWindow(kIntelWindow);
      break;
    case 510:
      BuildEnemyRecordList();
      break;
    case 690:
      if (s.Value < 1) s.Value = 1;
      Station.EmpTargetThreshold = RoundInt(s.Value);
      break;
    case 693:
      if (s.Value < 0.1f) s.Value = 0.1f;
      Station.TesseractHullThreshold = s.Value;
      break;
    default: break;
  }
}
}  // namespace

bool RestartDisplay() {
  if (!RestartGraphics()) {
    RunCommand(kQuitCommand);
    return false;
  }
  RestoreWindowSurfaces();
  return true;
}

void OnCheckboxChanged() {
  if (!GUICheckBoxes.Valid(CheckBoxEvent)) return;
  const GUICheckBox& box = GUICheckBoxes[CheckBoxEvent];
  const bool checked = box.State == 2;
  switch (box.Command) {
    case 201: FlipMode = checked ? 1 : 8; break;  // the next present takes it
    case 202:
      DitherEnable = checked;
      SetRenderState(RenderStateId::Dither, checked);
      break;
    case 203: ShowTracks = checked; break;
    case 204:
      SetTacticalMode(checked);
      RedrawWindow(kOptionsWindow);
      break;
    case 205: ShowDamage = checked; break;
    case 600: {
      Station.ManualDischarge = ToVBool(!checked);
      const Integer threshold = FindSliderIndex(kDeviceThresholdSlider);
      if (threshold != 0) GUISliders[threshold].State = checked ? 0 : -1;
      break;
    }
    default: break;
  }
}

void OnColourDepthChanged() {
  if (!GUIOptionButtons.Valid(OptionButtonEvent)) return;
  const Integer pressed = OptionButtonEvent;
  const Integer command = GUIOptionButtons[pressed].Command;
  if (command != 216 && command != 224 && command != 232) return;
  BPP = command - 200;
  if (!RestartDisplay()) return;
  // The display refused the depth and fell back to 16 bits: show it and say so.
  if (command != 216 && BPP == 16) {
    GUIOptionButtons[pressed].State = 0;
    const Integer sixteen = FindOptionButtonIndex(216);
    if (sixteen != 0) GUIOptionButtons[sixteen].State = 2;
    ShowMessageBox(342, 329, kDepthNoticeRecord, "Kalvyn.Msg", false, false);
  }
  InitFrameTimer();
}

void OnSliderDragged() { ApplySlider(DragSliderIndex, false); }

void OnSliderReleased() { ApplySlider(SliderEvent, true); }

void OnDropdownChanged() {
  if (!GUIComboBoxes.Valid(ComboBoxEvent)) return;
  const GUIComboBox& box = GUIComboBoxes[ComboBoxEvent];
  switch (box.Command) {
    case 201:
      Buffers = box.SelectedItem;
      if (!RestartDisplay()) return;
      InitFrameTimer();
      break;
    case 202: FilterMode = box.SelectedItem; break;  // every pass's set-up reads it
    default: break;
  }
}

void OnListClicked() {
  if (!GUILists.Valid(ListEvent)) return;
  GUIList& list = GUILists[ListEvent];
  if (list.Command != 500 || !list.Items.Valid(list.SelectedItem)) return;
  // The header row names the race and class; a click on it picks the first record below it.
  const GUIItemData& data = list.Items[list.SelectedItem].Data;
  const bool header = std::holds_alternative<Double>(data) && std::get<Double>(data) == 0;
  if (header && list.Items.Valid(list.SelectedItem + 1)) ++list.SelectedItem;
  IntelRecord = list.Items[list.SelectedItem].Value;
  const Integer level = FindSliderIndex(kIntelLevelSlider);
  if (level != 0) IntelLevel = RoundInt(GUISliders[level].Value);
  RedrawWindow(kIntelWindow);
}

void OnTextBoxChanged() {}
