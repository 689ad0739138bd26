// The command bar: the 4 x 4 grid of command buttons in window 602, rebuilt whole from the
// selection, the open popup, the station and the tutorial, and its per-frame affordability check.
//
// Every build starts from 16 disabled placeholders, lays the fixed row 4, then the commands of the
// selection: the default bar (nothing selected), one order for an enemy ship, or for hardpoints
// the commands their modules share, then for a single module its device commands and its priced
// build list, and the strip of its upgrades in window 600. The commands are tables that read row
// for row like the game's design; only the build list and the strip are computed. A button whose
// cell the tables do not fix is placed by the cell search (FindFreeCell).
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/mission.h"
#include "core/settings.h"
#include "engine/input.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "screens/screens.h"
#include "station/station.h"

Long CommandBarBuilds = 0;

namespace {

constexpr Integer kMissionScreen = 6;
constexpr Integer kPush = 0;
constexpr Integer kToggle = 3;
constexpr Integer kOn = 2;
constexpr Integer kDisabled = -1;
constexpr Integer kStripLength = 8;  // strip IDs 621 .. 628; 629 is an ordnance item's, 630 a command

// When a button of the tables is shown on (State 2) or disabled (State -1) as it is added.
enum class Look {
  Plain,
  OnWhilePicking,     // CursorMode 1: a target is being picked
  OnWhilePlacingArc,  // CursorMode 2: a shield arc is being placed
  OnWhileTargeting,   // SubMode 1
  OnWhileOrdnance,    // SubMode 2
  OnWhileProduction,  // SubMode 3
  OnWhileSettings,    // SubMode 4
  OnWhileActive,      // SelectionActive
  OffUntilCharged,    // disabled while the lab's device charge is below 1.0
};

struct CommandSpec {
  Integer Command;
  const char* Tooltip;
  Integer Hotkey;     // DirectInput key code, 0 none
  Integer Behaviour;  // kPush or kToggle
  Integer IconU, IconV;  // icon cell (u, v) of the sheet, eighths of the texture
  Look State;
};

// A command of the tables at a fixed cell.
struct PlacedCommand {
  Integer Row, Column;
  CommandSpec Spec;
};

// ---- The tables ---------------------------------------------------------------------------------

// Row 4, icons on the basic sheet. The rewind button's state is step 4's rule; cell (4, 4) is one
// of the three leave commands; (4, 3) keeps its placeholder unless a cell search lands there.
constexpr PlacedCommand kRowFour[] = {
    {4, 1, {615, "Rewind to last save point [BKSP]", 14, kPush, 3, 2, Look::Plain}},
    {4, 2, {210, "Display options menu [F10]", 68, kToggle, 0, 1, Look::Plain}},
};
constexpr CommandSpec kExitTutorial = {100, "Exit tutorial [ESC]", 1, kPush, 1, 0, Look::Plain};
constexpr CommandSpec kEndMission = {601, "End Mission [ESC]", 1, kPush, 4, 5, Look::Plain};
constexpr CommandSpec kSurrender = {600, "Surrender [ESC]", 1, kPush, 1, 0, Look::Plain};

// Nothing selected: fixed cells, icons on the command sheet.
constexpr PlacedCommand kDefaultBar[] = {
    {1, 1, {680, "Select Command Tower [C]", 46, kPush, 0, 1, Look::Plain}},
    {1, 2, {671, "Attack Target [A]", 30, kToggle, 1, 0, Look::OnWhilePicking}},
    {1, 3, {620, "Set ordnance preferences [O]", 24, kToggle, 4, 0, Look::OnWhileOrdnance}},
    {1, 4, {630, "Enable production [P]", 25, kToggle, 5, 0, Look::OnWhileProduction}},
};

// Nothing selected: the science lab's device in cell (2, 1), by the Kind of its hardpoint. The two
// discharges answer E and T here, though their tooltips name [D].
struct DeviceButton {
  Integer Kind;
  CommandSpec Spec;
};
constexpr DeviceButton kDefaultDeviceButtons[] = {
    {ModuleEmpGenerator, {691, "Discharge EMP weapon [D]", 18, kPush, 5, 6, Look::OffUntilCharged}},
    {ModuleGravityWell, {692, "Target gravity well [G]", 34, kPush, 6, 6, Look::Plain}},
    {ModuleTesseract, {694, "Discharge tesseract field [D]", 20, kPush, 7, 6, Look::OffUntilCharged}},
};

// An enemy ship selected.
constexpr PlacedCommand kShipOrder = {1, 1, {670, "Attack Target [A]", 30, kPush, 1, 0, Look::Plain}};

// What the considered modules' families take away from the selection's offers; the science lab
// offers a target exactly when its device is the gravity well generator.
enum OfferFlag : unsigned {
  kSalvage = 1,
  kPower = 2,
  kTarget = 4,
  kOrdnance = 8,
  kProduction = 16,
};
struct FamilyRule {
  Integer Family;
  unsigned Clears;
  bool TargetIsGravityWell;
};
constexpr FamilyRule kFamilyRules[] = {
    {FamilyEmpty, kSalvage | kPower | kTarget | kOrdnance | kProduction, false},
    {FamilyStation, kSalvage, false},
    {FamilyTurret, kOrdnance | kProduction, false},
    {FamilyBeam, kOrdnance | kProduction, false},
    {FamilyLauncher, kProduction, false},
    {FamilyReactor, kTarget | kOrdnance | kProduction, false},
    {FamilyShield, kTarget | kOrdnance | kProduction, false},
    {FamilyEngineering, kTarget | kOrdnance, false},
    {FamilyScience, kOrdnance | kProduction, true},
};

// The module bar, in this order, each button by the cell search for row 1. The target row goes by
// the family of the selection's first entry, also when another entry is focused.
enum class Offer {
  Power,              // toggle active
  PowerPriority,      // the next priority of the cycle (kPriorityButtons)
  TargetTower,        // first entry a command tower
  TargetGravityWell,  // first entry a science lab
  TargetOther,        // first entry any other module
  TargetingPopup,     // a target offered and the first entry not the command tower
  Ordnance,
  Production,
  Salvage,
  CancelSeveral,      // several modules, none focused, some with work pending
};
struct ModuleCommand {
  Offer When;
  CommandSpec Spec;
};
constexpr ModuleCommand kModuleBar[] = {
    {Offer::Power, {660, "Toggle module active [E]", 18, kToggle, 7, 0, Look::OnWhileActive}},
    {Offer::PowerPriority, {}},
    {Offer::TargetTower, {671, "Attack target [A]", 30, kToggle, 1, 0, Look::OnWhilePicking}},
    {Offer::TargetGravityWell, {672, "Target gravity well [G]", 34, kToggle, 6, 6, Look::OnWhilePicking}},
    {Offer::TargetOther, {672, "Select target [A]", 30, kToggle, 1, 0, Look::OnWhilePicking}},
    {Offer::TargetingPopup, {640, "Set targeting preferences [T]", 20, kToggle, 2, 0, Look::OnWhileTargeting}},
    {Offer::Ordnance, {620, "Set ordnance preferences [O]", 24, kToggle, 4, 0, Look::OnWhileOrdnance}},
    {Offer::Production, {630, "Enable production [P]", 25, kToggle, 5, 0, Look::OnWhileProduction}},
    {Offer::Salvage, {665, "Salvage [V] returns 80% value", 47, kPush, 3, 0, Look::Plain}},
    {Offer::CancelSeveral, {666, "Cancel upgrades/salvaging [C]", 46, kPush, 6, 0, Look::Plain}},
};

// The power-priority button offers the next priority of the cycle high, low, medium, by the
// considered modules' priority level 0 .. 3. Its P gives way to "Enable production [P]", so that
// the key always opens production where both are offered.
constexpr CommandSpec kPriorityButtons[4] = {
    {662, "Set power priority to medium [P]", 25, kPush, 7, 1, Look::Plain},
    {663, "Set power priority to low [P]", 25, kPush, 7, 3, Look::Plain},
    {661, "Set power priority to high [P]", 25, kPush, 7, 2, Look::Plain},
    {662, "Set power priority to medium [P]", 25, kPush, 7, 1, Look::Plain},
};

// A single module's device commands, by its family and Kind (-1 any), each by the cell search for
// row 1.
struct DeviceCommand {
  Integer Family;
  Integer Kind;
  CommandSpec Spec;
};
constexpr DeviceCommand kDeviceCommands[] = {
    {FamilyShield, -1, {675, "Set shield arc [S]", 31, kToggle, 7, 4, Look::OnWhilePlacingArc}},
    {FamilyScience, ModuleEmpGenerator, {690, "EMP weapon settings [S]", 31, kToggle, 7, 5, Look::OnWhileSettings}},
    {FamilyScience, ModuleEmpGenerator, {691, "Discharge EMP weapon [D]", 32, kPush, 5, 6, Look::OffUntilCharged}},
    {FamilyScience, ModuleTesseract, {693, "Tesseract field settings [S]", 31, kToggle, 7, 5, Look::OnWhileSettings}},
    {FamilyScience, ModuleTesseract, {694, "Discharge tesseract field [D]", 32, kPush, 7, 6, Look::OffUntilCharged}},
};

// A single module with work pending: its cancel order instead of the build list.
constexpr Integer kCancelCommand = 666;
constexpr Integer kCancelHotkey = 46;

// Technologies offered only once a sector is completed: 784, 785, 786 and 746 by sectors 1 .. 4.
constexpr Integer kSectorRewards[5] = {0, 784, 785, 786, 746};
constexpr Integer kStationLevelTech = 711;  // neither limited by nor counted in the station level
constexpr Integer kScienceLabTech = 780;

// ---- One build ------------------------------------------------------------------------------------

// The looks of the grid's buttons, made once per build (the sheets' rows are the data's).
struct BarLooks {
  GUISprite Placeholder, Disabled, Normal, Hover, Pressed;
};

BarLooks MakeLooks() {
  auto frame = [](Integer mode, Single a, Single r, Single g, Single b) {
    return MakeSprite(GeomGUIMenu, mode, 0.5f, 0.875f, 0.625f, 1.0f, a, r, g, b);  // cell (4, 7)
  };
  BarLooks looks;
  looks.Placeholder = MakeSprite(GeomGUIMenu, 2, 0.6f, 0.1f, 0.9f, 0.115f, 0.5f, 0.5f, 0.5f, 0.5f);
  looks.Disabled = frame(1, 0.5f, 0.5f, 0.5f, 0.5f);
  looks.Normal = frame(1, 1, 0.3f, 0.5f, 0.8f);
  looks.Hover = frame(1, 1, 0.7f, 0.85f, 1);
  looks.Pressed = frame(1, 1, 1, 0.7f, 0.7f);
  return looks;
}

struct BarBuild {
  BarLooks Looks;
  CommandGrid Grid;
};

GUISprite CellIcon(Integer sheetRow, Integer u, Integer v) {
  return MakeSprite(sheetRow, 0, u / 8.0f, v / 8.0f, (u + 1) / 8.0f, (v + 1) / 8.0f, 1, 1, 1, 1);
}

GUISprite TechIcon(const TechCommon& t) {
  return MakeSprite(GeomGUIBasic + 1, 0, t.Icon.U1, t.Icon.V1, t.Icon.U2, t.Icon.V2, 1, 1, 1, 1);
}

SelectionState& Selected() { return Mission.PointerState.SelectionState; }

Integer StateOf(Look look) {
  switch (look) {
    case Look::Plain: return 0;
    case Look::OnWhilePicking: return CursorMode == 1 ? kOn : 0;
    case Look::OnWhilePlacingArc: return CursorMode == 2 ? kOn : 0;
    case Look::OnWhileTargeting: return SubMode == 1 ? kOn : 0;
    case Look::OnWhileOrdnance: return SubMode == 2 ? kOn : 0;
    case Look::OnWhileProduction: return SubMode == 3 ? kOn : 0;
    case Look::OnWhileSettings: return SubMode == 4 ? kOn : 0;
    case Look::OnWhileActive: return SelectionActive ? kOn : 0;
    case Look::OffUntilCharged: return Station.DeviceCharge < 1.0f ? kDisabled : 0;
  }
  return 0;
}

void AddPlaceholder(BarBuild& bar, Integer r, Integer c) {
  CreateButton(CommandCellId(r, c), 0, kCommandBarWindow, static_cast<Integer>(43 * c - 16),
               static_cast<Integer>(43 * r - 16), 38, 38, bar.Looks.Placeholder, StyleNone, StyleNone, StyleNone,
               StyleNone, 0, 0, kPush, 0, 0, "", "", false);
  bar.Grid.Used[r][c] = false;
}

// Creates (or replaces) the command button of cell (r, c) and gives it state after the fact.
void AddCommandButton(BarBuild& bar, Integer r, Integer c, Integer command, const std::string& tooltip,
                      Integer hotkey, Integer behaviour, const GUISprite& icon, Integer state) {
  const Integer id = CommandCellId(r, c);
  CreateButton(id, command, kCommandBarWindow, static_cast<Integer>(43 * c - 19), static_cast<Integer>(43 * r - 19),
               42, 42, bar.Looks.Disabled, bar.Looks.Normal, bar.Looks.Hover, bar.Looks.Pressed, icon, 32, 32,
               behaviour, 0, hotkey, "", tooltip, true);
  if (state != 0) {
    const Integer i = FindButtonIndex(id);
    if (i != 0) GUIButtons[i].State = state;
  }
  bar.Grid.Used[r][c] = true;
}

void AddSpec(BarBuild& bar, Integer r, Integer c, const CommandSpec& s, Integer sheetRow) {
  AddCommandButton(bar, r, c, s.Command, s.Tooltip, s.Hotkey, s.Behaviour, CellIcon(sheetRow, s.IconU, s.IconV),
                   StateOf(s.State));
}

// A table command placed by the cell search for row 1 (every module-bar and device command).
void AddToFirstRow(BarBuild& bar, const CommandSpec& s) {
  Integer r = 0, c = 0;
  if (FindFreeCell(bar.Grid, 1, r, c)) AddSpec(bar, r, c, s, GeomGUIBasic + 1);
}

// ---- Row 4 and the default bar --------------------------------------------------------------------

void AddRowFour(BarBuild& bar) {
  const MissionRec& m = Mission;
  const bool rankReached = m.PlayerRank == m.TargetRank;
  const bool tutorial = IsTrue(m.TutorialState.TutorialMode);
  for (const PlacedCommand& p : kRowFour) AddSpec(bar, p.Row, p.Column, p.Spec, GeomGUIBasic);
  if (!IsTrue(Station.Exists) || rankReached || m.Difficulty == 4 || tutorial) {
    const Integer i = FindButtonIndex(CommandCellId(4, 1));
    if (i != 0) GUIButtons[i].State = kDisabled;
  }
  const CommandSpec& leave = tutorial ? kExitTutorial : (rankReached ? kEndMission : kSurrender);
  AddSpec(bar, 4, 4, leave, GeomGUIBasic);
}

void AddDefaultBar(BarBuild& bar) {
  for (const PlacedCommand& p : kDefaultBar) AddSpec(bar, p.Row, p.Column, p.Spec, GeomGUIBasic + 1);
  const Integer lab = Station.ScienceLabHp;
  if (!Station.Hardpoints.Valid(lab)) return;
  for (const DeviceButton& d : kDefaultDeviceButtons)
    if (Station.Hardpoints[lab].Kind == d.Kind) AddSpec(bar, 2, 1, d.Spec, GeomGUIBasic + 1);
}

// ---- Selected hardpoints ---------------------------------------------------------------------------

// What the selected hardpoints offer (the selection analysis).
struct SelectionOffers {
  bool SingleModule = true;
  unsigned Offers = kSalvage | kPower | kTarget | kOrdnance | kProduction;
  bool AnyPending = true;
  Integer PriorityLevel = 0;
  Integer Considered = 0;    // the hardpoint a single module's commands act on
  Integer FirstFamily = 0;   // of the selection's first entry: chooses the target row
  bool Has(unsigned flag) const { return (Offers & flag) != 0; }
};

SelectionOffers AnalyseSelection() {
  const SelectionState& s = Selected();
  const Long count = s.Selection.Upper();
  // A focus past the end of the selection counts as none.
  const Integer focus = s.SelectionFocus >= 1 && s.SelectionFocus <= count ? s.SelectionFocus : Integer{0};
  SelectionOffers o;
  SelectionActive = false;
  o.Considered = s.Selection[focus == 0 ? 1 : focus];
  if (focus == 0 && count > 1) o.SingleModule = false;
  if (o.SingleModule) {
    const Hardpoint& h = Station.Hardpoints[o.Considered];
    if (h.PendingTech == FamilyEmpty) o.Offers &= ~unsigned{kSalvage};
    o.PriorityLevel = static_cast<Integer>(std::abs(Long{h.PowerPriority}));
    if (o.PriorityLevel == 0) o.Offers &= ~unsigned{kPower};
    SelectionActive = h.PowerPriority >= 0;
  } else {
    o.Offers &= ~unsigned{kPower | kSalvage};
    o.AnyPending = false;
    for (Long i = 1; i <= count; ++i) {
      const Hardpoint& h = Station.Hardpoints[s.Selection[i]];
      if (h.PendingTech != FamilyEmpty) o.Offers |= kSalvage;
      if (h.PendingTech != 0) o.AnyPending = true;
      if (h.PowerPriority != 0) {
        o.Offers |= kPower;
        if (h.PowerPriority > 0) SelectionActive = true;
        o.PriorityLevel = std::max(o.PriorityLevel, static_cast<Integer>(std::abs(Long{h.PowerPriority})));
      }
    }
  }
  for (Long i = 1; i <= count; ++i) {
    if (focus != 0 && i != focus) continue;
    const Hardpoint& h = Station.Hardpoints[s.Selection[i]];
    const Integer family = GetTechFamily(h.TechId);
    for (const FamilyRule& rule : kFamilyRules) {
      if (rule.Family != family) continue;
      o.Offers &= ~rule.Clears;
      if (rule.TargetIsGravityWell) {
        if (h.Kind == ModuleGravityWell) o.Offers |= kTarget;
        else o.Offers &= ~unsigned{kTarget};
      }
    }
  }
  o.FirstFamily = GetTechFamily(Station.Hardpoints[s.Selection[1]].TechId);
  return o;
}

bool Offered(Offer when, const SelectionOffers& o) {
  const bool target = o.Has(kTarget);
  switch (when) {
    case Offer::Power:
    case Offer::PowerPriority: return o.Has(kPower);
    case Offer::TargetTower: return target && o.FirstFamily == FamilyStation;
    case Offer::TargetGravityWell: return target && o.FirstFamily == FamilyScience;
    case Offer::TargetOther: return target && o.FirstFamily != FamilyStation && o.FirstFamily != FamilyScience;
    case Offer::TargetingPopup: return target && o.FirstFamily != FamilyStation;
    case Offer::Ordnance: return o.Has(kOrdnance);
    case Offer::Production: return o.Has(kProduction);
    case Offer::Salvage: return o.Has(kSalvage);
    case Offer::CancelSeveral: return !o.SingleModule && o.AnyPending;
  }
  return false;
}

void AddModuleBar(BarBuild& bar, const SelectionOffers& o) {
  for (const ModuleCommand& m : kModuleBar) {
    if (!Offered(m.When, o)) continue;
    if (m.When != Offer::PowerPriority) {
      AddToFirstRow(bar, m.Spec);
      continue;
    }
    CommandSpec priority = kPriorityButtons[o.PriorityLevel >= 1 && o.PriorityLevel <= 3 ? o.PriorityLevel : 0];
    if (o.Has(kProduction)) priority.Hotkey = 0;
    AddToFirstRow(bar, priority);
  }
}

std::string PriceText(Single price) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, RoundLong(price)).ptr;
  return std::string(digits, end);
}

// One priced (or refused) button per option of hardpoint hp that may still be applied there.
void AddBuildList(BarBuild& bar, Integer hp) {
  const Hardpoint& h = Station.Hardpoints[hp];
  Integer applied = 0;  // upgrades on the module, the station level not counted
  for (Long k = 1; k <= h.UpgradeLevels.Upper(); ++k)
    if (h.UpgradeLevels[k].TechId != kStationLevelTech) applied = ClampToInteger(Long{applied} + h.UpgradeLevels[k].Level);
  for (Long k = 1; k <= h.Options.Upper(); ++k) {
    Integer unused = 0;
    const TechCommon& t = GetTechCommon(unused, h.Options[k]);
    const Integer entry = FindUpgradeLevel(hp, h.Options[k]);
    const Integer level = entry != 0 ? h.UpgradeLevels[entry].Level : Integer{0};
    if (t.Max != 0 && level >= t.Max) continue;
    const Single price = TechPrice(t, h.UpgradeCount, static_cast<Integer>(level + 1));
    std::string tooltip;
    Integer state = 0;
    if (Station.ScienceLabHp > 0 && t.ID == kScienceLabTech) {
      tooltip = "Only single science facility allowed";
      state = kDisabled;
    } else if (const Integer* reward = std::find(kSectorRewards + 1, kSectorRewards + 5, t.ID);
               reward != kSectorRewards + 5 && !HighScores[static_cast<size_t>(reward - kSectorRewards)].Unlocked) {
      continue;
    } else if (t.ID != kStationLevelTech && Station.TechLevel <= applied && h.Kind != ModuleEmpty) {
      tooltip = "Increase in station level required";
      state = kDisabled;
    } else if (Station.TechLevel + 1 < t.Tech) {
      tooltip = "Tech level " + RomanNumeral(t.Tech, kTrue) + " required";
      state = kDisabled;
    } else {
      tooltip = t.UpgradeName + ": $" + PriceText(price);
    }
    Integer r = 0, c = 0;
    if (FindFreeCell(bar.Grid, t.LinePref, r, c)) AddCommandButton(bar, r, c, t.ID, tooltip, 0, kPush, TechIcon(t), state);
  }
}

void AddSingleModuleCommands(BarBuild& bar, Integer hp) {
  const Hardpoint& h = Station.Hardpoints[hp];
  const Integer family = GetTechFamily(h.TechId);
  for (const DeviceCommand& d : kDeviceCommands)
    if (d.Family == family && (d.Kind == -1 || d.Kind == h.Kind)) AddToFirstRow(bar, d.Spec);
  if (h.PendingTech == 0) {
    AddBuildList(bar, hp);
    return;
  }
  const char* tooltip = h.PendingTech == FamilyEmpty ? "Cancel salvage [C]"
                        : h.Kind == ModuleEmpty      ? "Cancel construction [C]"
                                                     : "Cancel upgrade [C]";
  Integer r = 0, c = 0;
  if (FindFreeCell(bar.Grid, 1, r, c))
    AddCommandButton(bar, r, c, kCancelCommand, tooltip, kCancelHotkey, kPush, CellIcon(GeomGUIBasic + 1, 6, 0), 0);
}

// The upgrades recorded on the single selected hardpoint as small disabled buttons in window 600.
void AddUpgradeStrip(const BarLooks& looks) {
  const SelectionState& s = Selected();
  if (s.Selection.Upper() > 1 || SubMode != 0) return;
  const Hardpoint& h = Station.Hardpoints[s.Selection[1]];
  const Long shown = std::min<Long>(h.UpgradeLevels.Upper(), kStripLength);
  for (Long j = 1; j <= shown; ++j) {
    const UpgradeLevel& u = h.UpgradeLevels[j];
    Integer unused = 0;
    const TechCommon& t = GetTechCommon(unused, u.TechId);
    CreateButton(static_cast<Integer>(620 + j), 0, kCentrePanelWindow, static_cast<Integer>(136 + 35 * j), 115, 32,
                 32, looks.Normal, looks.Normal, looks.Hover, looks.Pressed, TechIcon(t), 26, 26, kPush, 0, 0, "",
                 t.ActiveName + " level " + RomanNumeral(u.Level, kTrue), false);
  }
}

void AddSelectedHardpoints(BarBuild& bar) {
  if (Selected().Selection.Empty()) return;
  const SelectionOffers offers = AnalyseSelection();
  AddModuleBar(bar, offers);
  if (offers.SingleModule) AddSingleModuleCommands(bar, offers.Considered);
  AddUpgradeStrip(bar.Looks);
  UpdateCommandAffordability();
}

// ---- The tutorial and the prices ----------------------------------------------------------------------

bool TutorialAllows(Integer command) {
  const List<Integer>& allowed = Mission.TutorialState.TutorialAllowed;
  for (Long k = 1; k <= allowed.Upper(); ++k)
    if (allowed[k] == command) return true;
  return false;
}

// Rows 1 to 3 keep only the commands the lesson step allows.
void FilterForTutorial() {
  for (Integer r = 1; r <= 3; ++r) {
    for (Integer c = 1; c <= 4; ++c) {
      const Integer i = FindButtonIndex(CommandCellId(r, c));
      if (i != 0 && !TutorialAllows(GUIButtons[i].Command)) GUIButtons[i].State = kDisabled;
    }
  }
}

// The leading number of text, as the purchase reads it; 0 when there is none.
Single LeadingNumber(std::string_view text) {
  Single value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

}  // namespace

bool FindFreeCell(const CommandGrid& grid, Integer request, Integer& row, Integer& column) {
  const Integer wanted = request >= 1 && request <= 4 ? request : Integer{1};
  auto take = [&](Integer r, Integer c) {
    if (grid.Used[r][c]) return false;
    row = r;
    column = c;
    return true;
  };
  if (take(wanted, 1)) return true;
  for (Integer c = 1; c <= 4; ++c)
    if (take(wanted, c)) return true;
  // The following rows, each from column 4 down. Rows 1 to 3 wrap among themselves; only a request
  // for row 3 goes on to row 4 (where just (4, 3) can be free), and the search ends there.
  for (Integer r = static_cast<Integer>(wanted + 1); r <= 4 && r != wanted;) {
    for (Integer c = 4; c >= 1; --c)
      if (take(r, c)) return true;
    ++r;
    if (r == 4) r = 1;
  }
  if (wanted == 4) return false;
  row = wanted;
  column = 1;
  return true;
}

void BuildCommandBar() {
  ++CommandBarBuilds;
  if (Screen != kMissionScreen) return;
  BarBuild bar;
  bar.Looks = MakeLooks();
  for (Integer r = 1; r <= 4; ++r)
    for (Integer c = 1; c <= 4; ++c) AddPlaceholder(bar, r, c);
  if (SubMode == 0)
    for (Integer id = 621; id <= 620 + kStripLength; ++id) RemoveButton(id);
  AddRowFour(bar);
  if (IsTrue(Station.Exists)) {
    switch (Selected().SelectionKind) {
      case 0:
      case -1: AddDefaultBar(bar); break;
      case 1: AddSelectedHardpoints(bar); break;
      case 4: AddSpec(bar, kShipOrder.Row, kShipOrder.Column, kShipOrder.Spec, GeomGUIBasic + 1); break;
      default: break;
    }
  }
  if (IsTrue(Mission.TutorialState.TutorialMode)) FilterForTutorial();
}

void UpdateCommandAffordability() {
  const bool tutorial = IsTrue(Mission.TutorialState.TutorialMode);
  const Single money = static_cast<Single>(Mission.Resources);
  // One pass from the top of the list finds each cell's button as FindButtonIndex would (the
  // highest index of an ID), without a search per cell.
  std::array<bool, 17> seen = {};
  for (Long i = GUIButtons.Upper(); i >= 1; --i) {
    GUIButton& b = GUIButtons[i];
    const Integer cell = static_cast<Integer>(b.ID - 600);
    if (cell < 1 || cell > 16 || seen[static_cast<size_t>(cell)]) continue;
    seen[static_cast<size_t>(cell)] = true;
    const size_t dollar = b.Tooltip.find('$');
    if (dollar == std::string::npos) continue;
    const bool allowed = !tutorial || cell > 12 || TutorialAllows(b.Command);
    const Single price = LeadingNumber(std::string_view(b.Tooltip).substr(dollar + 1));
    b.State = money >= price && allowed ? Integer{0} : kDisabled;
  }
}
