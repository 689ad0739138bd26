// The class table: the base value, value rise ratios, hull and shield bases of the six ship
// classes, the slider ranges the Deployment and Defenses pages derive from them, and the AI modes
// each class may fly. The content validator checks the shipped designs against this same table.
//
// Whole parts are truncated toward zero; the step multiplier 0.006666 is a Double.
#include "core/types.h"
#include "shipyard/shipyard.h"

namespace {
// By class 1 Fighter .. 6 Command Ship.
constexpr ShipyardClass kShipyardClasses[6] = {
    {100, 0.18f, 0.22f, 5, 5},      {200, 0.16f, 0.20f, 25, 10},     {500, 0.135f, 0.165f, 65, 35},
    {1000, 0.105f, 0.135f, 100, 50}, {2500, 0.075f, 0.105f, 150, 100}, {5000, 0.055f, 0.075f, 250, 150},
};
constexpr Single kValueRiseStep = 0.0025f;

struct AIModeGroup {
  Integer FirstClass;  // the group holds this class and the ones up to the next group's
  bool Allowed[6];     // by mode 1 .. 5 (element 0 unused)
  bool LeadingBlank;
};
constexpr AIModeGroup kAIModeGroups[3] = {
    {1, {false, true, true, true, false, false}, true},
    {2, {false, false, false, true, true, false}, true},
    {3, {false, false, false, false, true, true}, false},
};
constexpr const char* kAIModeNames[6] = {"", "Bomber", "Fighter", "Lancer", "Assault", "Broadside"};

const AIModeGroup* FindAIModeGroup(Integer Class) {
  const AIModeGroup* found = nullptr;
  for (const AIModeGroup& group : kAIModeGroups)
    if (Class >= group.FirstClass) found = &group;
  return found;
}

Single SliderStep(Integer base) {
  const Integer step = TruncInt(base * 0.006666);
  return step < 1 ? Single{1} : Single(step);
}

SliderRange BaseRange(Integer base, double low, double high) {
  return SliderRange{Single(TruncInt(base * low)), Single(TruncInt(base * high)), SliderStep(base)};
}
}  // namespace

const ShipyardClass* FindShipyardClass(Integer Class) {
  return Class >= 1 && Class <= 6 ? &kShipyardClasses[Class - 1] : nullptr;
}

SliderRange ValueSliderRange(Integer Class) {
  const ShipyardClass* c = FindShipyardClass(Class);
  return c ? BaseRange(c->ValueBase, 0.5, 1.5) : SliderRange{};
}

SliderRange ValueRiseSliderRange(Integer Class) {
  const ShipyardClass* c = FindShipyardClass(Class);
  return c ? SliderRange{c->ValueRiseMin, c->ValueRiseMax, kValueRiseStep} : SliderRange{};
}

SliderRange HullSliderRange(Integer Class) {
  const ShipyardClass* c = FindShipyardClass(Class);
  return c ? BaseRange(c->HullBase, 0.25, 2.25) : SliderRange{};
}

SliderRange ShieldSliderRange(Integer Class) {
  const ShipyardClass* c = FindShipyardClass(Class);
  return c ? BaseRange(c->ShieldBase, 0.25, 2.25) : SliderRange{};
}

bool AIModeAllowed(Integer Class, Integer Mode) {
  const AIModeGroup* group = FindAIModeGroup(Class);
  return group != nullptr && Mode >= 1 && Mode <= 5 && group->Allowed[Mode];
}

std::string AIModeText(Integer Class, Integer Mode) {
  if (Mode < 1 || Mode > 5) return "";
  const AIModeGroup* group = FindAIModeGroup(Class);
  const bool blank = group == nullptr || group->LeadingBlank;
  return std::string(blank ? " " : "") + "AI: " + kAIModeNames[Mode];
}
