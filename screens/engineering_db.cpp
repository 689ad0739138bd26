// The engineering database (screen 3): eight module categories, a sample module of the chosen one
// on an extra hardpoint of the backdrop station, its next technologies as icons, the description
// panel, the sheet (engineering_sheets.cpp) and the turning preview of the module.
//
// The sample module is always the station's highest hardpoint; every technology reaches it through
// ApplyTech with DisplayOnly, so its UpgradeLevels list is its history: 700, the family's base,
// then each variant tried. "Remove last upgrade" rebuilds it from that history without its last
// entry. DatabaseTechId is an index, not an id, and DatabaseTechList says which list it indexes.
#include <array>
#include <string>

#include "core/mission.h"
#include "core/settings.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "gui/gui.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Integer kEngineeringWindow = 400, kDescriptionPanel = 400;
constexpr Integer kWindowSlot = 3, kWindowKind = 1400;
constexpr Integer kRemoveButton = 400;
constexpr Integer kCategoryGroup = 1, kIconGroup = 2, kOrdnanceGroup = 3;
constexpr Integer kFirstIcon = 410, kFirstOrdnanceIcon = 430;
constexpr Integer kIconSlots = 7;       // the column has room for seven icons above the back button
constexpr Integer kOrdnanceIcons = 9;   // 431 .. 439
constexpr Integer kTowerCategory = 1, kMissileCategory = 4, kScienceCategory = 8;

struct Category {
  Integer Command;
  const char* Caption;
  Integer Y;
  Integer Family;  // the family base: its list holds the category's technologies
};

// Top to bottom as the buttons stand; the command is 400 + SubMode.
constexpr std::array<Category, 8> kCategories = {{
    {401, "Command Tower", 70, FamilyStation},
    {405, "Reactor Module", 111, FamilyReactor},
    {406, "Shield Module", 152, FamilyShield},
    {407, "Engineering", 193, FamilyEngineering},
    {402, "Weapons Turret", 234, FamilyTurret},
    {403, "Beam Turret", 275, FamilyBeam},
    {404, "Missile Turret", 316, FamilyLauncher},
    {408, "Science Lab", 357, FamilyScience},
}};

// The family base of category subMode (1 .. 8), 0 for another value.
Integer CategoryFamily(Integer subMode) {
  for (const Category& c : kCategories)
    if (c.Command == 400 + subMode) return c.Family;
  return 0;
}

template <typename T>
const TechCommon* CommonAt(const List<T>& list, Long i) {
  return i >= 0 && i <= list.Upper() ? &list[i].Common : nullptr;
}

// Element i of the list of family (a family base or 790), null past its end.
const TechCommon* FamilyCommon(Integer family, Long i) {
  const TechCatalog& t = TechTables;
  switch (family) {
    case FamilyStation: return CommonAt(t.StationTechs, i);
    case FamilyTurret: return CommonAt(t.TurretTechs, i);
    case FamilyBeam: return CommonAt(t.BeamTechs, i);
    case FamilyLauncher: return CommonAt(t.LauncherTechs, i);
    case FamilyReactor: return CommonAt(t.ReactorTechs, i);
    case FamilyShield: return CommonAt(t.ShieldTechs, i);
    case FamilyEngineering: return CommonAt(t.EngineeringTechs, i);
    case FamilyScience: return CommonAt(t.ScienceTechs, i);
    case FamilyUpgrade: return CommonAt(t.UpgradeTechs, i);
    default: return nullptr;
  }
}

// The description record of the category's family (its element 0), 0 when there is none.
Integer CategoryRecord(Integer subMode) {
  const TechCommon* c = FamilyCommon(CategoryFamily(subMode), 0);
  return c != nullptr ? c->TextPos : Integer{0};
}

// The first ordnance of a launcher's list; 0 when the list is empty, and then no ordnance shows.
Integer FirstOrdnance(const List<Integer>& ordnance) { return ordnance.Upper() >= 1 ? ordnance[1] : Integer{0}; }

// The launcher module on hardpoint hp, null when it holds none.
const LauncherModule* LauncherOn(Integer hp) {
  if (!Station.Hardpoints.Valid(hp) || Station.Hardpoints[hp].Kind != ModuleLauncher) return nullptr;
  const Integer i = Station.Hardpoints[hp].FamilyIndex;
  return Station.Launchers.Valid(i) ? &Station.Launchers[i] : nullptr;
}

// The hardpoint whose options and model the screen shows: the real tower in category 1.
Integer SourceHardpoint() { return SubMode == kTowerCategory ? Integer{1} : SampleHardpoint(); }

// A sector's reward is offered only once that sector's mission was won.
bool RewardLocked(Integer techId) {
  switch (techId) {
    case 784: return !HighScores[1].Unlocked;
    case 785: return !HighScores[2].Unlocked;
    case 786: return !HighScores[3].Unlocked;
    case 746: return !HighScores[4].Unlocked;
    default: return false;
  }
}

void ShowDescription(Integer record) { ReloadTextPanel(kDescriptionPanel, record); }

void AddEmptySlots() {
  const GUISprite slot = MakeSprite(GeomGUIMenu, 2, 0.6f, 0.1f, 0.9f, 0.115f, 0.5f, 0.5f, 0.5f, 0.5f);
  for (Integer i = 1; i <= kIconSlots; ++i) {
    const Integer id = static_cast<Integer>(kFirstIcon + i);
    CreateButton(id, 0, kEngineeringWindow, 693, static_cast<Integer>(52 * i + 21), 42, 42, slot, StyleNone,
                 StyleNone, StyleNone, StyleNone, 0, 0, 0, 0, 0, "", "", false);
  }
}

void AddOptionIcons(Integer hp) {
  if (!Station.Hardpoints.Valid(hp)) return;
  const ButtonLook look = MenuButtonLook(0.5f, 0.875f, 0.625f, 1, StyleNone);
  const List<Integer> options = Station.Hardpoints[hp].Options;  // a copy: the lookups may not change it
  Integer n = 0;
  for (Long k = 1; k <= options.Upper() && n < kIconSlots; ++k) {
    const Integer t = options[k];
    if (RewardLocked(t)) continue;
    Integer index = 0;
    const TechCommon& c = GetTechCommon(index, t);
    const Integer command = t >= FamilyUpgrade ? static_cast<Integer>(420 + (t - FamilyUpgrade))
                                               : static_cast<Integer>(410 + (t - GetTechFamily(t)));
    ++n;
    const GUISprite icon = MakeSprite(static_cast<Integer>(GeomGUIBasic + 1), 0, c.Icon.U1, c.Icon.V1, c.Icon.U2,
                                      c.Icon.V2, 1, 1, 1, 1);
    CreateButton(static_cast<Integer>(kFirstIcon + n), command, kEngineeringWindow, 690,
                 static_cast<Integer>(52 * n + 18), 48, 48, look.Disabled, look.Normal, look.Hover, look.Pressed, icon,
                 40, 40, 1, kIconGroup, 0, "", c.UpgradeName, true);
  }
}

void AddOrdnanceIcons(Integer hp) {
  const LauncherModule* launcher = LauncherOn(hp);
  if (launcher == nullptr) return;
  const List<Integer>& ordnance = launcher->Ordnance;
  const Long c = std::min<Long>(ordnance.Upper(), kOrdnanceIcons);
  const ButtonLook look = MenuButtonLook(0.5f, 0.875f, 0.625f, 1, StyleNone);
  for (Long m = 1; m <= c; ++m) {
    const Integer o = ordnance[m];
    if (!TechTables.OrdnanceTechs.Valid(o)) continue;
    const OrdnanceTech& item = TechTables.OrdnanceTechs[o];
    const GUISprite icon =
        MakeSprite(GeomGUIBasic, 3, item.Icon.U1, item.Icon.V1, item.Icon.U2, item.Icon.V2, 1, 1, 1, 1);
    const Integer id = static_cast<Integer>(kFirstOrdnanceIcon + m);
    CreateButton(id, static_cast<Integer>(kFirstOrdnanceIcon + o), kEngineeringWindow,
                 static_cast<Integer>(625 - (c - m) * 35), 290, 32, 32, look.Disabled, look.Normal, look.Hover,
                 look.Pressed, icon, 24, 24, 1, kOrdnanceGroup, 0, "",
                 item.Name + ": Tech Level " + RomanNumeral(item.Tech, kTrue), true);
    if (o == SubSelection) GUIButtons[FindButtonIndex(id)].State = 2;
  }
}

// Rebuilds the icons and presses the fired icon again (by its ID: the rebuilt column keeps places).
void RebuildIconsPressing(Integer firedId) {
  BuildUpgradeIcons();
  const Integer again = FindButtonIndex(firedId);
  if (again != 0) GUIButtons[again].State = 2;
}

Integer FiredButtonId() { return GUIButtons.Valid(ButtonEvent) ? GUIButtons[ButtonEvent].ID : Integer{0}; }

void SelectUpgrade(Integer list, Integer index) {
  DatabaseTechList = list;
  DatabaseTechId = index;
}

void ApplyToSample(Integer techId) { ApplyTech(SampleHardpoint(), techId, false, true); }
}  // namespace

Integer SampleHardpoint() { return static_cast<Integer>(Station.Hardpoints.Upper()); }

const TechCommon* ChosenUpgrade(Integer family) {
  if (DatabaseTechId == 0 || DatabaseTechList != family) return nullptr;
  return FamilyCommon(family, DatabaseTechId);
}

void ShowEngineeringDatabase() {
  BeginScreen(false, 3, false);
  SubMode = kTowerCategory;
  SelectUpgrade(0, 0);
  SubSelection = 1;

  CreateWindow(kWindowSlot, kEngineeringWindow, 112, 134, 800, 500, StyleFrameWide, 10, 10, kWindowKind, false, 0, 0,
               1.0f, 1.0f, 0);
  CreateBackButton(kBackToMenuCommand, kBackToMenuCommand, kEngineeringWindow, 673, 440);
  for (const Category& c : kCategories)
    CreateButton(c.Command, c.Command, kEngineeringWindow, 30, c.Y, 200, 40, StyleButtonDisabled, StyleButtonNormal,
                 StyleButtonHover, StyleButtonPressed, StyleNone, 0, 0, 1, kCategoryGroup, 0, c.Caption, "", true);
  GUIButtons[FindButtonIndex(401)].State = 2;
  CreateButton(kRemoveButton, kRemoveButton, kEngineeringWindow, 115, 410, 115, 35, StyleButtonDisabled,
               StyleButtonNormal, StyleButtonHover, StyleButtonPressed,
               MakeSprite(GeomGUIBasic, 0, 0.5f, 0.25f, 0.625f, 0.375f, 1, 1, 1, 1), 34, 34, 0, 0, 0, "",
               "Remove last upgrade", true);
  CreateTextPanel(kDescriptionPanel, kEngineeringWindow, 247, 327, "Kalvyn.msg",
                  MakeSprite(GeomGUINull, 5, 0, 0, 1, 1, 1, 0.25f, 0.25f, 0.25f), 8, 50,
                  CategoryRecord(kTowerCategory), std::string());
  BuildUpgradeIcons();

  D3DVECTOR origin{};
  AddHardpoint(origin, D3DVECTOR{});
  ApplyToSample(FamilyEmpty);
  RestartFrameTimer();
}

void BuildUpgradeIcons() {
  const Integer hp = SourceHardpoint();
  AddEmptySlots();
  for (Integer m = 1; m <= kOrdnanceIcons; ++m) RemoveButton(static_cast<Integer>(kFirstOrdnanceIcon + m));
  AddOptionIcons(hp);
  if (SubMode == kMissileCategory) AddOrdnanceIcons(hp);
  RedrawWindow(kEngineeringWindow);
}

void OpenEngineeringDatabase(Integer) { ShowEngineeringDatabase(); }

void ChooseModuleCategory(Integer code) {
  SubMode = static_cast<Integer>(code - 400);
  SubSelection = 1;
  if (SubMode == kMissileCategory && TechTables.LauncherTechs.Upper() >= 0)
    SubSelection = FirstOrdnance(TechTables.LauncherTechs[0].Ordnance);
  ApplyToSample(FamilyEmpty);
  if (SubMode != kTowerCategory) ApplyToSample(CategoryFamily(SubMode));
  SelectUpgrade(0, 0);
  ShowDescription(CategoryRecord(SubMode));
  BuildUpgradeIcons();
}

void ChooseFamilyIcon(Integer code) {
  const Integer index = static_cast<Integer>(code - 410);
  const Integer fired = FiredButtonId();
  const Integer family = CategoryFamily(SubMode);
  const TechCommon* c = FamilyCommon(family, index);
  if (c == nullptr) return;
  const TechCommon tech = *c;  // applying may not move the table, but the copy costs nothing here
  if (!tech.MdleName.empty()) {
    SelectUpgrade(0, 0);
    if (SubMode == kMissileCategory) SubSelection = FirstOrdnance(TechTables.LauncherTechs[index].Ordnance);
    ApplyToSample(tech.ID);
    ShowDescription(tech.TextPos);
    BuildUpgradeIcons();
    return;
  }
  SelectUpgrade(family, index);
  ShowDescription(tech.TextPos);
  RebuildIconsPressing(fired);
}

void ChooseUpgradeIcon(Integer code) {
  const Integer index = static_cast<Integer>(code - 420);
  const Integer fired = FiredButtonId();
  SelectUpgrade(FamilyUpgrade, index);
  // Only the weapon categories take upgrade technologies; elsewhere the panel keeps its text.
  if (SubMode >= 2 && SubMode <= 4) {
    if (const TechCommon* c = FamilyCommon(FamilyUpgrade, index)) ShowDescription(c->TextPos);
  }
  RebuildIconsPressing(fired);
}

void ChooseOrdnanceIcon(Integer code) {
  SubSelection = static_cast<Integer>(code - 430);
  RedrawWindow(kEngineeringWindow);
}

void RemoveLastUpgrade(Integer) {
  if (SubMode == kTowerCategory) {
    SelectUpgrade(0, 0);
    ShowDescription(CategoryRecord(kTowerCategory));
    BuildUpgradeIcons();
    return;
  }
  const Integer hp = SampleHardpoint();
  if (!Station.Hardpoints.Valid(hp)) return;
  if (DatabaseTechId == 0) {
    const List<UpgradeLevel> history = Station.Hardpoints[hp].UpgradeLevels;  // re-applying rebuilds the slot's own
    if (SubMode == kScienceCategory) Station.DeviceEnergyReq = 0;
    if (history.Upper() - 1 > 1)
      for (Long k = 1; k <= history.Upper() - 1; ++k) ApplyTech(hp, history[k].TechId, false, true);
    const LauncherModule* launcher = LauncherOn(hp);
    SubSelection = SubMode == kMissileCategory ? (launcher ? FirstOrdnance(launcher->Ordnance) : Integer{0})
                                               : Integer{1};
  }
  Integer index = 0;
  const Integer record = GetTechCommon(index, Station.Hardpoints[hp].TechId).TextPos;
  SelectUpgrade(0, 0);
  ShowDescription(record);
  BuildUpgradeIcons();
}

void DrawEngineeringFrame() {
  ModulePreviews.clear();  // the records hold one frame; clearing keeps their storage
  TurnMenuCamera(false);
  SaveView(1);
  AdvancePreviewClock();
  DrawBackdropLayers();
  DrawMenuTitleOverlay();
  DrawGUI();

  const Integer hp = SourceHardpoint();
  if (!Station.Hardpoints.Valid(hp)) return;
  Integer index = 0;
  const TechCommon& tech = GetTechCommon(index, Station.Hardpoints[hp].TechId);
  // The preview is sized by its model; without a sound model it is left out.
  const Long row = Long{GeomHardpoints} + tech.BaseModel;
  if (!Geometry.Valid(row) || !Models.Valid(Geometry[row].Model1)) return;
  const Model& model = Models[Geometry[row].Model1];
  if (!(model.ScaleX > 0) || model.Objects.Upper() < 1) return;
  double size = model.ScaleX;
  if (tech.AuxModel > 0 && tech.ID < 780) size *= 1.5;
  const D3DMATRIX world = BuildWorldMatrix(1, 1, 1, 0, static_cast<Single>(double{ScreenClock} * 360), 0, 0,
                                           static_cast<Single>(-0.35 * size), 0, 0, 0, 0);
  RestoreView(3);
  DrawPreviewModule(tech.ID, world, static_cast<Single>(1.2 / size), RandomSingle(0.65f, 0.85f));
  RestoreView(1);
}
