// The intelligence database (screen 4): race and class buttons, the wave filter, the list of enemy
// designs, the level slider, and the chosen design turning over the window with the mounts it
// carries at that level and its engine flares.
//
// The choice lives in IntelRace, IntelClass, IntelRecord and IntelLevel; the wave filter is the
// value of slider 510 itself. The list's header row and "No available records" carry Data 0.0,
// design rows 1.0 and their EnemyDesigns index as Value. The level stays when the list changes.
#include <array>
#include <string>

#include "core/mission.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"

namespace {
// The window, the list and the level slider can all be 500 because lists and sliders are looked up
// by separate functions, each among its own kind.
constexpr Integer kIntelWindow = 500, kRecordList = 500, kLevelSlider = 500, kWaveSlider = 510;
constexpr Integer kWindowSlot = 3, kWindowKind = 1500;
constexpr Integer kClassGroup = 1, kRaceGroup = 2;
constexpr Long kWhite = 0xFFFFFF;

constexpr std::array<const char*, 6> kClassCaptions = {"Fighters", "Gunships", "Destroyers",
                                                       "Cruisers", "Carriers", "Command Ships"};
// The trailing space parts the race from the class word that HeaderText appends, as in "TERRAN
// FIGHTERS".
constexpr std::array<const char*, 3> kRaceWords = {"TERRAN ", "VELARI ", "ARCALIAN "};
constexpr std::array<const char*, 6> kClassWords = {"FIGHTERS", "GUNSHIPS",  "DESTROYERS",
                                                    "CRUISERS", "CARRIERS", "COMMAND SHIPS"};

// U0 is the left edge of the icon in the GUI texture; each icon is 0.125 wide, so the second spans
// 0.125 to 0.25.
struct RaceButton {
  Integer X;
  Single U0;
  Integer IconSize;
  const char* Tooltip;
};
// The order is that of IntelRace: entry 0 belongs to race 1 and button 511.
constexpr std::array<RaceButton, 3> kRaceButtons = {{
    {30, 0, 49, "Terran Imperium"},
    {97, 0.125f, 54, "Velari Empire"},
    {165, 0.25f, 50, "Arcalian Hegemony"},
}};

void AddClassButtons() {
  for (Integer c = 1; c <= 6; ++c) {
    // The id doubles as the command, and ChooseIntelClass subtracts the same 500 to get the class
    // back. Buttons 501 to 506 stand 41 pixels apart, from y 70 to 275.
    const Integer id = static_cast<Integer>(500 + c);
    CreateButton(id, id, kIntelWindow, 30, static_cast<Integer>(70 + 41 * (c - 1)), 200, 40, StyleButtonDisabled,
                 StyleButtonNormal, StyleButtonHover, StyleButtonPressed, StyleNone, 0, 0, 1, kClassGroup, 0,
                 kClassCaptions[static_cast<size_t>(c - 1)], "", true);
  }
}

void AddRaceButtons() {
  for (Integer r = 1; r <= 3; ++r) {
    const RaceButton& b = kRaceButtons[static_cast<size_t>(r - 1)];
    const ButtonLook look = MenuButtonLook(0.5f, 0.875f, 0.625f, 1,
                                           MakeSprite(GeomGUIBasic, 2, b.U0, 0.25f, b.U0 + 0.125f, 0.375f, 1, 1, 1, 1));
    const Integer id = static_cast<Integer>(510 + r);
    CreateButton(id, id, kIntelWindow, b.X, 333, 65, 65, look.Disabled, look.Normal, look.Hover, look.Pressed,
                 look.Icon, b.IconSize, b.IconSize, 1, kRaceGroup, 0, "", b.Tooltip, true);
  }
}

void AddRecordList() {
  CreateList(kRecordList, kRecordList, kIntelWindow, 600, 70, 180, StyleListRowDisabled, StyleListRowNormal,
             StyleListRowHover, StyleListRowSelected, StyleListFirstDisabled, StyleListFirstNormal, StyleListFirstHover,
             StyleListRowSelected, StyleListLastDisabled, StyleListLastNormal, StyleListLastHover,
             StyleListLastSelected, StyleOptionDisabled, StyleOptionNormal, StyleOptionHover, StyleOptionSelected,
             StyleOptionMarkOn, GeomGUIBasic, 16, 20, 21, 20, 20, true, true, true);
}

// Sets the pressed look without running the button's command, so the caller must set the choice
// and fill the list itself. Index 0 means the button was not found.
void Press(Integer buttonId) {
  const Integer b = FindButtonIndex(buttonId);
  if (b != 0) GUIButtons[b].State = 2;
}

std::string HeaderText() {
  std::string header;
  if (IntelRace >= 1 && IntelRace <= 3) header += kRaceWords[static_cast<size_t>(IntelRace - 1)];
  if (IntelClass >= 1 && IntelClass <= 6) header += kClassWords[static_cast<size_t>(IntelClass - 1)];
  return header;
}

// The variant must hold a Double, since OnListClicked recognises the header by a Double equal to
// 0.
void AddRow(Integer list, Integer value, const std::string& text, Double data) {
  AddListItem(list, value, StyleNone, 0, 0, text, 0, 0, 0, 8, kWhite, GUIItemData{data}, false);
}

// The design shown, null when none is or IntelRecord lies outside the table.
const EnemyDesign* ShownDesign() { return EnemyDesigns.Valid(IntelRecord) ? &EnemyDesigns[IntelRecord] : nullptr; }

// The hull passes' render states: lit and blended by the texture's alpha, then the lights texture
// added over it at the flickering brightness.
void SetHullStates(ColorARGBValue ambient, bool hullPass) {
  // In Direct3D's numbering, 5 and 6 blend by source alpha and its inverse, while 2 and 2 add
  // source and target at full strength.
  SetRenderStates(ViewMatrix, hullPass ? 5 : 2, hullPass ? 6 : 2, true, hullPass, ambient, D3DVECTOR{}, hullPass, true,
                  hullPass, hullPass, 1.0f, 3, 3, true, true, true, 4, false, ColorARGBValue{0}, 0.004f);
}

void DrawDesignPreview(const EnemyDesign& d) {
  // A design whose hull row, model or size cannot be drawn shows no preview.
  if (!Geometry.Valid(d.Model)) return;
  const GeometryRec& row = Geometry[d.Model];
  if (!Models.Valid(row.Model1)) return;
  Model& hull = Models[row.Model1];
  // ScaleZ is a divisor below, and written this way the test refuses NaN as well as zero and
  // negative sizes. Object 1 is the part drawn, so it must exist.
  if (!(hull.ScaleZ > 0) || hull.Objects.Upper() < 1) return;

  // The ship is drawn after the backdrop and the window; clearing the depth keeps anything they
  // left there from hiding it.
  ClearZBuffer();
  ClearSpriteBatches();
  // Brings hulls of different sizes to a like size on screen: a ScaleZ of 3.6 gives a scale of
  // 0.5.
  const Single s = static_cast<Single>(1.8 / double{hull.ScaleZ});
  // One full turn for each unit of ScreenClock; a clock of 0.25 gives 90 degrees.
  const Single a = static_cast<Single>(double{ScreenClock} * 360);
  const D3DMATRIX world = BuildWorldMatrix(s, s, s, 0, a, 0, 0, 0.25f, 0, 0, 0, 0);
  ModelObject& part = hull.Objects[1];
  const Long count = static_cast<Long>(part.Vertices.size());

  SetHullStates(ColorHSV(-1, 1.0f, 0.05f, 1.0f), true);
  SetWorldTransform(world);
  SetMaterial(hull.Material);
  SetDeviceTexture(row.Texture1);
  DrawVertices(part, count, 4, 0);

  // Drawn once per frame and shared by the lights pass and the mounted weapons, so that they
  // flicker together.
  const Single glow = RandomSingle(0.8f, 1.0f);
  // The second pass repeats the same vertices under the same transform, so the lights fall exactly
  // on the hull.
  SetHullStates(ColorHSV(-1, 1.0f, glow, 1.0f), false);
  SetWorldTransform(world);
  SetDeviceTexture(row.Texture2);
  DrawVertices(part, count, 4, 0);

  for (Long k = 1; k <= d.Turrets.Upper(); ++k) {
    const EnemyTurret& t = d.Turrets[k];
    if (!TurretFitted(t, IntelLevel)) continue;
    // The mount's own placement is applied first and the ship's matrix second, so each weapon
    // turns and shrinks with the hull.
    const D3DMATRIX mount = MatrixMultiply(
        BuildObjectMatrix(1, 1, 1, 0, t.Rotation.y, t.Rotation.z, t.Position.x, t.Position.y, t.Position.z), world);
    DrawPreviewShipWeapon(t.Model, mount, t.Rotation, t.Scale, glow, IntelRace);
  }
  DrawPreviewEngineGlow(row.Model1, world, AnglesToDirection(a, 0, 1.0f), s);
  // Has to come last: the weapons and the glow must have added their sprites before the batches
  // are flushed.
  FlushPreviewSprites();
}
}  // namespace

// Returns the second word with its trailing space: "Velari Raider Heavy" gives "Raider ". A name
// with fewer than two spaces gives an empty string.
std::string ShortDesignName(const std::string& name) {
  const size_t first = name.find(' ');
  if (first == std::string::npos) return "";
  const std::string rest = name.substr(first + 1);
  const size_t second = rest.find(' ');
  return second == std::string::npos ? std::string() : rest.substr(0, second + 1);
}

void ShowIntelligenceDatabase() {
  BeginScreen(false, 4, false);
  SubMode = 1;
  // Set before the controls are made, because the buttons to press and the list's header and
  // filter are taken from these values.
  IntelRace = 1;
  IntelClass = 1;
  IntelLevel = 1;

  CreateWindow(kWindowSlot, kIntelWindow, 112, 134, 800, 500, StyleFrameWide, 10, 10, kWindowKind, false, 0, 0, 1.0f,
               1.0f, 0);
  CreateBackButton(kSaveAndBackCommand, kSaveAndBackCommand, kIntelWindow, 673, 440);
  AddClassButtons();
  Press(static_cast<Integer>(IntelClass + 500));
  AddRaceButtons();
  Press(static_cast<Integer>(IntelRace + 510));
  Single level = 1, waves = 50;
  CreateBarSlider(kLevelSlider, kIntelWindow, 109, 390, 120, 50, 1, 50, level, 1, true);
  CreateBarSlider(kWaveSlider, kIntelWindow, 600, 395, 140, 50, 1, 50, waves, 1, true);
  AddRecordList();
  // Needs both the list and the wave slider to exist: it fills the one and reads its limit from
  // the other.
  BuildEnemyRecordList();
  RestartFrameTimer();
}

void BuildEnemyRecordList() {
  const Integer list = FindListIndex(kRecordList);
  if (list == 0) return;
  GUIList& records = GUILists[list];
  records.Items.Clear();
  AddRow(list, 0, HeaderText(), 0.0);
  const Single filter = GUISliders[FindSliderIndex(kWaveSlider)].Value;
  for (Long i = 1; i <= EnemyDesigns.Upper(); ++i) {
    const EnemyDesign& d = EnemyDesigns[i];
    // The wave slider is an upper limit, so a setting of 10 keeps designs of wave 10 and drops
    // those of wave 11.
    if (static_cast<Single>(d.Wave) > filter || d.Class != IntelClass || d.Race != IntelRace) continue;
    AddRow(list, static_cast<Integer>(i), ShortDesignName(d.Name), 1.0);
  }
  GUIList& filled = GUILists[list];
  filled.ScrollPos = 1.0f;
  // The header is item 1, so an upper bound of 1 means that no design matched; otherwise item 2 is
  // the first design. The test must come before the "No available records" row is added, which
  // would raise the bound to 2.
  if (filled.Items.Upper() != 1) {
    filled.Selectable = kTrue;
    filled.SelectedItem = 2;
    IntelRecord = filled.Items[2].Value;
  } else {
    filled.Selectable = kFalse;
    filled.SelectedItem = 0;
    AddRow(list, 0, "No available records", 0.0);
    IntelRecord = 0;
  }
  RedrawWindow(kIntelWindow);
}

void OpenIntelligenceDatabase(Integer) { ShowIntelligenceDatabase(); }

void ChooseIntelClass(Integer code) {
  // Code 503 gives class 3. The rebuild then replaces IntelRecord, so the design shown always
  // matches the new class.
  IntelClass = static_cast<Integer>(code - 500);
  BuildEnemyRecordList();
}

void ChooseIntelRace(Integer code) {
  // Code 512 gives race 2; the class and the wave limit stay as they were.
  IntelRace = static_cast<Integer>(code - 510);
  BuildEnemyRecordList();
}

void DrawIntelligenceFrame() {
  ShipWeaponPreviews.clear();  // the records hold one frame; clearing keeps their storage
  EngineGlowPreviews.clear();
  TurnMenuCamera(false);
  // Saved after the turn, so that the restore at the end brings back this frame's camera and the
  // next turn continues from it.
  SaveView(1);
  AdvancePreviewClock();
  DrawBackdropLayers();
  DrawMenuTitleOverlay();
  DrawGUI();
  // The preview has a view of its own and comes after DrawGUI, so the ship appears over the window
  // instead of behind it.
  RestoreView(4);
  if (const EnemyDesign* d = ShownDesign()) DrawDesignPreview(*d);
  RestoreView(1);
}
