// The ordnance popup (SubMode 2) and the production popup (SubMode 3): the item row that chooses an
// ordnance type, with the chosen type's targeting switches or its production buttons, and the
// production orders.
//
// Type i has item button and command 620 + i, so the row holds at most nine types: a tenth would
// take 630, the production popup's own command. Without any type (damaged tables) both popups open
// empty, and nothing reads or writes a type that does not exist. Every production order acts on
// the chosen type (SubSelection); a refund returns 80 percent of the unit in production.
#include <algorithm>
#include <array>

#include "core/mission.h"
#include "core/settings.h"
#include "core/tech.h"
#include "engine/input.h"
#include "engine/math.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Integer kOrdnancePopup = 2, kProductionPopup = 3;
constexpr Integer kGroupButton = 1, kToggle = 3, kPush = 0;
constexpr Integer kOn = 2;
constexpr Long kMostItems = 9;
constexpr Integer kPauseButton = 634, kAutoButton = 635;
constexpr Integer kLeftShift = 42, kRightShift = 54;
constexpr double kRefundShare = 0.8;

// The ordnance popup's switches, in creation order: 32 x 32 and an icon of 24 x 24.
constexpr std::array<SwitchPlace, 10> kSwitches = {{
    {647, 171, 42}, {648, 206, 42}, {649, 241, 42}, {650, 311, 42}, {641, 171, 77},
    {642, 206, 77}, {643, 241, 77}, {644, 276, 77}, {645, 311, 77}, {646, 346, 77},
}};

// The production buttons, in creation order: 20 x 20 and an icon of 16 x 16.
struct ProductionButton {
  Integer Id, Y;
  Single U0, V0;
  Integer Behaviour, Hotkey;
  const char* Tooltip;
};
constexpr std::array<ProductionButton, 5> kProductionButtons = {{
    {632, 15, 0.875f, 0.25f, kPush, 78, "[+] Increment by 1 [SHIFT] +5"},
    {631, 35, 0.75f, 0.25f, kPush, 12, "[-] Decrement by 1 [SHIFT] -5"},
    {633, 70, 0.125f, 0.125f, kPush, 0, "Cease production"},
    {kPauseButton, 90, 0.25f, 0.125f, kToggle, 41, "[~] Pause production"},
    {kAutoButton, 125, 0.625f, 0.125f, kToggle, 0, "Toggle auto production"},
}};
constexpr Integer kProductionX = 503;

bool ShiftHeld() { return KeyHeldFrames[kLeftShift] != 0 || KeyHeldFrames[kRightShift] != 0; }

void SetButtonState(Integer id, Integer state) {
  const Integer i = FindButtonIndex(id);
  if (i != 0) GUIButtons[i].State = state;
}

// The chosen type's state, or null when the type does not exist.
OrdnanceState* ChosenType() {
  return Station.OrdnanceStates.Valid(SubSelection) ? &Station.OrdnanceStates[SubSelection] : nullptr;
}

// Popups open with the first type chosen: its item pressed.
bool AnyType() { return TechTables.OrdnanceTechs.Upper() >= 1; }

// The point-defence switch belongs to the first two types only.
bool OffersPointDefence(Integer type) { return type == 1 || type == 2; }

// The ordnance item row: one group button per type the station may see, disabled with the level it
// needs where the station's technology level is too low.
void BuildOrdnanceItemRow() {
  const List<OrdnanceTech>& types = TechTables.OrdnanceTechs;
  const ButtonLook look = PopupButtonLook();
  const Long count = std::min(types.Upper(), kMostItems);
  for (Long i = 1; i <= count; ++i) {
    if (i >= 9 && !HighScores[4].Unlocked) continue;
    const OrdnanceTech& t = types[i];
    const GUISprite icon = MakeSprite(GeomGUIBasic, 3, t.Icon.U1, t.Icon.V1, t.Icon.U2, t.Icon.V2, 1, 1, 1, 1);
    const bool usable = Station.TechLevel + 1 >= t.Tech;
    const std::string tooltip = usable ? t.Name : "Tech level " + RomanNumeral(t.Tech, kTrue) + " required";
    const auto id = static_cast<Integer>(620 + i);
    CreateButton(id, id, kCentrePanelWindow, static_cast<Integer>(136 + 35 * i), 115, 32, 32, look.Disabled,
                 look.Normal, look.Hover, look.Pressed, icon, 24, 24, kGroupButton, 1, 0, "", tooltip, usable);
  }
  SetButtonState(621, kOn);
}

// The popups' common opening: a pick or arc placement ends, the open popup goes, the bar shows the
// new one.
void BeginPopup(Integer subMode) {
  CursorMode = 0;
  Mission.PointerState.ClickAction = 0;
  ClosePopups(false);
  SubMode = subMode;
  SubSelection = 1;
  BuildCommandBar();
}

void ShowOrdnanceSwitches() {
  if (const OrdnanceState* s = ChosenType()) SetTargetingToggles(s->Prefs, OffersPointDefence(SubSelection));
}

void OpenOrdnancePopup() {
  BeginPopup(kOrdnancePopup);
  if (!AnyType()) return;
  BuildOrdnanceItemRow();
  CreateTargetingSwitches(kSwitches, 32, 24);
  ShowOrdnanceSwitches();
}

// The pause and automatic buttons show the chosen type's state.
void ShowProductionState() {
  const OrdnanceState* s = ChosenType();
  if (s == nullptr) return;
  SetButtonState(kPauseButton, IsTrue(s->Paused) ? kOn : Integer{0});
  SetButtonState(kAutoButton, s->Queued < 0 ? kOn : Integer{0});
}

void OpenProductionPopup() {
  BeginPopup(kProductionPopup);
  if (Station.Engineering.ProductionRate <= 0 || !AnyType()) return;
  BuildOrdnanceItemRow();
  // The disabled sprite keeps the normal colour: these buttons are never disabled.
  ButtonLook look = PopupButtonLook();
  look.Disabled = look.Normal;
  for (const ProductionButton& b : kProductionButtons) {
    const GUISprite icon = MakeSprite(GeomGUIBasic, 3, b.U0, b.V0, b.U0 + 0.125f, b.V0 + 0.125f, 1, 1, 1, 1);
    CreateButton(b.Id, b.Id, kCentrePanelWindow, kProductionX, b.Y, 20, 20, look.Disabled, look.Normal, look.Hover,
                 look.Pressed, icon, 16, 16, b.Behaviour, 0, b.Hotkey, "", b.Tooltip, true);
  }
  ShowProductionState();
}

void Refund(OrdnanceState& s) {
  Mission.Resources += double{s.Progress} * kRefundShare;
  s.Queued = 0;
  s.Progress = 0;
}

void ReleasePause(OrdnanceState& s) {
  s.Paused = kFalse;
  SetButtonState(kPauseButton, 0);
}

bool FiredButtonOn() { return GUIButtons.Valid(ButtonEvent) && GUIButtons[ButtonEvent].State == kOn; }

// 631 and 632: the order by one, or five with Shift; automatic production ignores them.
void ChangeOrder(OrdnanceState& s, Integer sign) {
  if (s.Queued < 0) return;
  const Long step = ShiftHeld() ? 5 : 1;
  Long queued = Long{s.Queued} + sign * step;
  if (sign > 0) {
    // The stock's free room caps the order; a stock already past Max leaves no room, not a
    // negative order that would read as automatic production.
    const Long room = std::max<Long>(0, Long{TechTables.OrdnanceTechs[SubSelection].Max} - s.Stock);
    queued = std::min(queued, room);
    s.Queued = ClampToInteger(queued);
  } else if (queued < 1) {
    Refund(s);
  } else {
    s.Queued = ClampToInteger(queued);
  }
  ReleasePause(s);
}
}  // namespace

void RunOrdnancePopupCommand(Integer code) {
  if (code == 620) {
    if (SubMode == kOrdnancePopup) ClosePopups(true);
    else OpenOrdnancePopup();
    return;
  }
  SubSelection = static_cast<Integer>(code - 620);
  if (SubMode == kOrdnancePopup) ShowOrdnanceSwitches();
  if (SubMode == kProductionPopup) ShowProductionState();
}

void RunProductionCommand(Integer code) {
  if (code == 630) {
    if (SubMode == kProductionPopup) ClosePopups(true);
    else OpenProductionPopup();
    return;
  }
  OrdnanceState* chosen = ChosenType();
  if (chosen == nullptr || !TechTables.OrdnanceTechs.Valid(SubSelection)) return;
  OrdnanceState& s = *chosen;
  switch (code) {
    case 631: ChangeOrder(s, -1); break;
    case 632: ChangeOrder(s, +1); break;
    case 633:
      Refund(s);
      ReleasePause(s);
      SetButtonState(kAutoButton, 0);
      break;
    case 634: s.Paused = ToVBool(FiredButtonOn()); break;
    case 635:
      if (FiredButtonOn()) s.Queued = -1;
      else Refund(s);
      ReleasePause(s);
      break;
    default: break;
  }
}
