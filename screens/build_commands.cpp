// The build and upgrade commands (700 .. 799, the technology id) and the tutorial window's commands:
// the next step (800) and another lesson behind a fade (801 .. 809).
//
// A build reads its price back from the pressed button's tooltip (the number after its first "$"),
// pays it and leaves the order on the hardpoint; the station update builds it when the timer runs
// out. Money is compared at single precision, as the bar's affordability check does, and paid in
// double.
#include <charconv>
#include <string_view>

#include "core/mission.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "station/station.h"

namespace {
constexpr Integer kScienceLabTech = 780;
constexpr Single kLessonBuildTime = 2.0f;
constexpr Integer kTutorialTextPanel = 800;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of text: digits with an optional point, read without the locale; 0 when the
// text does not start with one.
Single LeadingNumber(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
  Single value = 0;
  const auto result = std::from_chars(text.data(), text.data() + end, value, std::chars_format::fixed);
  return result.ec == std::errc() ? value : 0;
}

// The price on the pressed button: the number after the first "$" of its tooltip.
Single PriceOnButton() {
  if (!GUIButtons.Valid(ButtonEvent)) return 0;
  const std::string_view tooltip = GUIButtons[ButtonEvent].Tooltip;
  const size_t dollar = tooltip.find('$');
  return LeadingNumber(dollar == std::string_view::npos ? tooltip : tooltip.substr(dollar + 1));
}
}  // namespace

void OrderTechnology(Integer code) {
  const List<Integer>& selection = Mission.PointerState.SelectionState.Selection;
  const bool lesson = IsTrue(Mission.TutorialState.TutorialMode);
  for (Long i = 1; i <= selection.Upper(); ++i) {
    const Integer hp = TouchedHardpoint(i);
    if (hp == 0) continue;
    const Single price = PriceOnButton();
    if (static_cast<Single>(Mission.Resources) < price) continue;
    Mission.Resources -= price;
    Integer unused = 0;
    const TechCommon& t = GetTechCommon(unused, code);
    Hardpoint& h = Station.Hardpoints[hp];
    h.PendingTech = t.ID;
    h.PendingCost = price;
    h.BuildTimeLeft = lesson ? kLessonBuildTime : t.Time;
    // The place is taken at once, so the bar refuses a second lab while this one is built.
    if (t.ID == kScienceLabTech) Station.ScienceLabHp = hp;
    BuildCommandBar();
  }
}

void NextTutorialStep(Integer) {
  TutorialState& t = Mission.TutorialState;
  t.TutorialStep = static_cast<Integer>(t.TutorialStep + 1);
  RunTutorialStep(t.TutorialLesson, t.TutorialStep);
  ReloadTextPanel(kTutorialTextPanel, t.TutorialMessage);
}

void StartLesson(Integer code) { StartTutorial(static_cast<Integer>(code - 800)); }
