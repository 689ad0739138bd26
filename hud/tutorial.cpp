// The tutorial's interpreter: one call runs one step of one lesson script (hud/tutorial_lessons.cpp).
//
// A step is plain (no check), a check step (its conditions must all hold, or the step is set back
// by one with the failure sound and nothing else changes but the row's set-back effects), or the
// lesson's end step (its last, possibly also a check); a click past the end step returns to it
// with the failure sound. Each effect and check word has one small procedure here.
#include <cstdlib>

#include "backdrop/backdrop.h"
#include "core/mainloop.h"
#include "core/mission.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/tech.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "gui/gui.h"
#include "hud/hud.h"
#include "hud/hud_internal.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

// ResetTower works on this slot alone, whichever slots the script's own lists name.
constexpr Integer kTowerSlot = 1;
constexpr Integer kStationLevelTech = 711;
// The CursorMode value that the PlacingArc condition waits for; the EndPlacing effect puts the
// mode back to 0.
constexpr Integer kPlacingArc = 2;
constexpr Single kMinZoom = 8, kMaxZoom = 64;

// The lesson's comet: its orbit past the first star, then its place on that orbit.
constexpr Integer kCometType = 1;
constexpr Single kCometSpeed = 1.5f, kCometSemiAxisA = 25, kCometSemiAxisB = 15, kCometEccentricity = 1.0f;
constexpr Single kCometYaw = 90, kCometTilt = 20;
constexpr Single kCometPhase = 0.75f, kCometNucleus = 1.25f;
constexpr Integer kCometDirection = -1;

StationRec& St() { return Mission.Station; }
SelectionState& Selection() { return Mission.PointerState.SelectionState; }

// A hardpoint the script names; slots beyond the station's list are left alone.
Hardpoint* Slot(Integer hp) { return St().Hardpoints.Valid(hp) ? &St().Hardpoints[hp] : nullptr; }

// SoundBeep is stopped before SoundFail starts, so the two do not sound over each other. Both a
// failed check and a click past the end step come through here.
void FailureSound() {
  StopSound(SoundBeep);
  PlaySound(SoundFail, 0, kFalse);
}

// ---- Effects ------------------------------------------------------------------------------------

void SetAllowed(Integer entry, Integer command) {
  // The list never grows here: an entry outside the size set by NewAllowedList is dropped without
  // a word.
  List<Integer>& allowed = Mission.TutorialState.TutorialAllowed;
  if (allowed.Valid(entry)) allowed[entry] = command;
}

// The list's size comes from A, not from the number of items. Items count from 0 and entries from
// 1, so Items[0] lands in entry 1; items beyond the size are ignored by SetAllowed.
void NewAllowedList(const TutorialEffect& e) {
  List<Integer>& allowed = Mission.TutorialState.TutorialAllowed;
  allowed.Clear();
  allowed.Resize(e.A);
  for (size_t k = 0; k < e.Items.size(); ++k) SetAllowed(static_cast<Integer>(k + 1), e.Items[k]);
}

// Only the Exists flag changes. A hidden slot keeps its technology, upgrades and control group, so
// showing it again brings them back as they were.
void ShowSlots(const std::vector<Integer>& hps, VBool exists) {
  for (Integer hp : hps)
    if (Hardpoint* h = Slot(hp)) h->Exists = exists;
}

// The command tower's slot is hidden too, so a script that wants some slots visible has to show
// them in a later effect of the same list.
void HideEverySlot() {
  for (Long hp = 1; hp <= St().Hardpoints.Upper(); ++hp) St().Hardpoints[hp].Exists = kFalse;
}

// Every slot receives the whole list of technologies in the order written before the next slot is
// touched: two slots and three technologies make six ApplyTech calls, slot by slot.
void BuildOnSlots(const TutorialEffect& e) {
  for (Integer hp : e.Items) {
    if (!Slot(hp)) continue;
    for (Integer tech : e.Techs) ApplyTech(hp, tech, false, false);
  }
}

// The command tower bare of its upgrades at station level techLevel, then raised `levels` times.
void ResetTower(Integer levels, Integer techLevel) {
  Hardpoint* tower = Slot(kTowerSlot);
  if (!tower) return;
  tower->InvestedValue = 0;
  tower->UpgradeLevels.Clear();
  // The starting level must stand before the loop, since writing it afterwards would overwrite
  // whatever the applications did to it. With levels at 0 the loop does not run and techLevel
  // stays.
  St().TechLevel = techLevel;
  for (Integer k = 0; k < levels; ++k) ApplyTech(kTowerSlot, kStationLevelTech, false, false);
}

// A negative priority marks a slot as off while its size keeps the old setting. Taking the
// absolute value first makes the effect repeatable: 3 becomes -3, and -3 stays -3 instead of
// switching back on.
void SwitchOffSlots(const std::vector<Integer>& hps) {
  for (Integer hp : hps)
    if (Hardpoint* h = Slot(hp)) h->PowerPriority = static_cast<Integer>(-std::abs(h->PowerPriority));
}

// The list can still hold ships that are no longer alive, hence the Alive test. The ShipsAtMost
// condition differs: it counts every entry of the list, alive or not.
bool LiveShipOfClassLeft(Integer shipClass) {
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const ShipInfo& info = EnemyShips[i].Info;
    if (IsTrue(info.Alive) && info.Class == shipClass) return true;
  }
  return false;
}

// The ships come through the lesson's one jump point; without it nothing arrives.
void SpawnShips(const std::vector<TutorialShip>& ships) {
  if (!Scene.JumpPoints.Valid(1)) return;
  // The jump point becomes active even when the list of ships is empty.
  Scene.JumpPoints[1].Active = kTrue;
  const D3DVECTOR gate = Scene.JumpPoints[1].Position;
  for (const TutorialShip& s : ships) SpawnEnemy(gate, s.Offset, s.Design, s.Wave, s.Value, ArrivalJumpPoint);
}

// Bit 1 goes to the second argument, bit 2 to the third and bit 4 to the fourth; the switches
// around them stay on. A value of 5 thus turns on the first and third of these and turns off the
// middle one.
void SetCameraSwitches(Integer bits) {
  SetCameraControls(kTrue, ToVBool(bits & 1), ToVBool(bits & 2), ToVBool(bits & 4), kTrue, kMinZoom, kMaxZoom);
}

// Saved view 1 (the backdrop's) and 2 (the scene's), both looking at the station from distance.
void SetLessonViews(Single distance) {
  // Starting from saved view 1 gives both views the same base, whatever the camera was doing. The
  // order matters at the end as well: the camera is left as view 2, the last one set.
  RestoreView(1);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{10, -15, 0}, D3DVECTOR{}, distance, 0, kFalse);
  SaveView(1);
  SetCameraView(D3DVECTOR{}, D3DVECTOR{40, -15, 0}, D3DVECTOR{}, distance, 0, kFalse);
  SaveView(2);
}

void SelectSlots(const std::vector<Integer>& hps) {
  for (Integer hp : hps) ToggleSelection(hp, 1, true);  // kind 1: station slots
}

// Both ends are included and the range does not wrap: 30 to 40 assigns sectors 30 to 36 and skips
// the rest. Generator 0 leaves the sectors unassigned, which RingIsClosed sees as a gap.
void AssignSectors(Integer first, Integer last, Integer generator) {
  for (Integer s = first; s <= last; ++s)
    if (s >= 1 && s <= 36) St().Shielding.ShieldSector[static_cast<size_t>(s)] = generator;
}

// FamilyIndex serves as the generator's number, so the script can name a slot without knowing that
// number. The slot must therefore carry a shield generator when this effect runs.
void AssignSectorsOfSlot(Integer first, Integer last, Integer hp) {
  if (const Hardpoint* h = Slot(hp)) AssignSectors(first, last, h->FamilyIndex);
}

ShieldModule* Generator(Integer k) {
  List<ShieldModule>& shields = St().Shielding.Shields;
  return shields.Valid(k) ? &shields[k] : nullptr;
}

// With onlyLower the value is a ceiling: for a value of 50, a charge of 80 drops to 50 and a
// charge of 20 stays. Without it both become 50.
void SetShieldCharge(const TutorialEffect& e, bool onlyLower) {
  for (Integer k : e.Items) {
    ShieldModule* g = Generator(k);
    if (!g) continue;
    const Single v = static_cast<Single>(e.Value);
    if (!onlyLower || g->Charge > v) g->Charge = v;
  }
}

// The stock of ordnance k and its limit; nullptr for a type the station does not keep.
OrdnanceState* Stock(Integer k) {
  // Both lists are checked because callers go on to StockLimit, which indexes the technology table
  // without a check of its own.
  if (!St().OrdnanceStates.Valid(k) || !TechTables.OrdnanceTechs.Valid(k)) return nullptr;
  return &St().OrdnanceStates[k];
}
// Call this only for a k that Stock has accepted.
Integer StockLimit(Integer k) { return TechTables.OrdnanceTechs[k].Max; }

void AddLessonComet() {
  // Without a first star the orbit is laid around the origin.
  const D3DVECTOR sun = Scene.Stars.Valid(1) ? Scene.Stars[1].Position : D3DVECTOR{};
  AddComet(D3DVECTOR{}, sun, kCometType, kCometSpeed, kCometSemiAxisA, kCometSemiAxisB, kCometEccentricity, kCometYaw,
           kCometTilt);
  // The remaining values are written to the scene's entry 1 after the call, as they are not among
  // the arguments passed to AddComet.
  if (!Scene.Comets.Valid(1)) return;
  Comet& comet = Scene.Comets[1];
  comet.Phase = kCometPhase;
  comet.Direction = kCometDirection;
  comet.NucleusSize = kCometNucleus;
}

// The progress only grows: the lesson counts as completed once, its successor's button opens and
// the settings file is written; replaying a completed lesson changes nothing.
void RecordLessonEnd(Integer lesson) {
  if (Tutorial >= lesson) return;
  Tutorial = lesson;
  if (lesson < kTutorialLessons) {
    // The button is found only while it is laid out; index 0 means it is not, and the progress is
    // still recorded and saved.
    const Integer next = FindButtonIndex(static_cast<Integer>(kTutorialWindow + lesson + 1));
    if (next != 0) GUIButtons[next].State = 0;
  }
  // A failed write leaves the progress in memory; the settings are written again at exit.
  Startup.SaveSettingsDat();
}

// The meaning of A, B, Value and Items depends on the word, so each case is the definition of its
// word's operands. Only LessonEnd uses the lesson number.
void RunEffect(const TutorialEffect& e, Integer lesson) {
  switch (e.Word) {
    case TutorialDo::Money: Mission.Resources = e.Value; break;
    // Tops the money up and never takes any away, unlike Money, which overwrites the sum.
    case TutorialDo::MoneyAtLeast:
      if (Mission.Resources < e.Value) Mission.Resources = e.Value;
      break;
    case TutorialDo::NewAllowedList: NewAllowedList(e); break;
    case TutorialDo::Allow: SetAllowed(e.A, e.B); break;
    case TutorialDo::RebuildBar: BuildCommandBar(); break;
    case TutorialDo::Show: ShowSlots(e.Items, kTrue); break;
    case TutorialDo::Hide: ShowSlots(e.Items, kFalse); break;
    case TutorialDo::HideAll: HideEverySlot(); break;
    case TutorialDo::Build: BuildOnSlots(e); break;
    case TutorialDo::TowerReset: ResetTower(e.A, e.B); break;
    case TutorialDo::SwitchOff: SwitchOffSlots(e.Items); break;
    case TutorialDo::Spawn: SpawnShips(e.Ships); break;
    // A step that is run again adds no second wave while a ship of class A is still alive.
    case TutorialDo::SpawnUnlessClass:
      if (!LiveShipOfClassLeft(e.A)) SpawnShips(e.Ships);
      break;
    case TutorialDo::CameraControls: SetCameraSwitches(e.A); break;
    case TutorialDo::Views: SetLessonViews(static_cast<Single>(e.Value)); break;
    case TutorialDo::ClearSelection: ClearSelection(true); break;
    case TutorialDo::Select: SelectSlots(e.Items); break;
    case TutorialDo::ClosePopups: ClosePopups(e.A != 0); break;
    case TutorialDo::EndPlacing: CursorMode = 0; break;
    // A missing item counts as generator 0, so the row then clears the sectors.
    case TutorialDo::SectorsTo: AssignSectors(e.A, e.B, e.Items.empty() ? Integer{0} : e.Items[0]); break;
    case TutorialDo::SectorsToSlot:
      if (!e.Items.empty()) AssignSectorsOfSlot(e.A, e.B, e.Items[0]);
      break;
    case TutorialDo::ShieldCharge: SetShieldCharge(e, false); break;
    case TutorialDo::ShieldChargeAtMost: SetShieldCharge(e, true); break;
    case TutorialDo::StockToLimit:
      if (OrdnanceState* s = Stock(e.A)) s->Stock = StockLimit(e.A);
      break;
    case TutorialDo::StockAtLeast:
      if (OrdnanceState* s = Stock(e.A); s && s->Stock < e.Value) s->Stock = RoundInt(e.Value);
      break;
    case TutorialDo::StockNegativeTenth:
      // Dividing by 10.0 keeps the fraction until the rounding; a limit of 50 gives a stock of -5.
      if (OrdnanceState* s = Stock(e.A)) s->Stock = RoundInt(-(StockLimit(e.A) / 10.0));
      break;
    case TutorialDo::Comet: AddLessonComet(); break;
    case TutorialDo::LessonEnd: RecordLessonEnd(lesson); break;
  }
}

// ---- Checks -------------------------------------------------------------------------------------

// The technology of the entry at the upper bound of the slot's recorded upgrades (entry 0, id 0,
// when none is recorded).
const UpgradeLevel* LastUpgradeOf(Integer hp) {
  const Hardpoint* h = Slot(hp);
  if (!h) return nullptr;
  return &h->UpgradeLevels[h->UpgradeLevels.Upper()];
}

bool Contains(const std::vector<Integer>& ids, Integer id) {
  for (Integer x : ids)
    if (x == id) return true;
  return false;
}

// A slot missing from the station fails the test, even for NoneIs, while an empty list of slots
// passes.
template <typename Test>
bool EverySlot(const std::vector<Integer>& hps, Test test) {
  for (Integer hp : hps) {
    const Hardpoint* h = Slot(hp);
    if (!h || !test(*h)) return false;
  }
  return true;
}

Integer SelectedCount() { return static_cast<Integer>(Selection().Selection.Upper()); }

// The first selected entry when the selection is of `kind`; 0 otherwise.
Integer FirstSelected(Integer kind) {
  // Only the first entry is reported, so conditions built on this ignore the others in a multiple
  // selection. Callers must treat 0 as no selection, not as an index.
  const SelectionState& s = Selection();
  return s.SelectionKind == kind && !s.Selection.Empty() ? s.Selection[1] : Integer{0};
}

// The station's target list must hold exactly one entry; further targets fail the condition even
// if the selected ship is among them.
bool SoleTargetIsSelectedShip() {
  const List<TargetCandidate>& targets = St().Targets;
  const Integer ship = FirstSelected(4);
  return ship != 0 && targets.Upper() == 1 && targets[1].Index == ship;
}

// This reads the slot's own target list, not the station's. The ship index is checked before use,
// and an index outside the ship list fails the condition.
bool FirstTargetIsOfClass(Integer hp, Integer shipClass) {
  const Hardpoint* h = Slot(hp);
  if (!h || h->Targets.Empty()) return false;
  const Integer ship = h->Targets[1].Index;
  return EnemyShips.Valid(ship) && EnemyShips[ship].Info.Class == shipClass;
}

bool RingIsClosed() {
  for (size_t s = 1; s <= 36; ++s)
    if (St().Shielding.ShieldSector[s] == 0) return false;
  return true;
}

// The count is a minimum, but the sector number must match for every generator present. For a
// count of 3 and 12 sectors, a fourth generator holding none makes the condition fail.
bool GeneratorsEvenlySpread(Integer count, Integer sectors) {
  const List<ShieldModule>& shields = St().Shielding.Shields;
  if (shields.Upper() < count) return false;
  for (Long k = 1; k <= shields.Upper(); ++k)
    if (shields[k].Sectors != sectors) return false;
  return true;
}

// A word without a case does not hold, so a step that used one would always be set back.
bool Holds(const TutorialCondition& c) {
  switch (c.Test) {
    case TutorialIf::Selected: return SelectedCount() == c.A;
    // At least one entry must be selected even if the script gives 0.
    case TutorialIf::SelectedAtLeast: return SelectedCount() >= c.A && SelectedCount() > 0;
    case TutorialIf::ShipSelected: {
      const Integer ship = FirstSelected(4);
      return ship != 0 && Contains(c.Items, ship);
    }
    // The test for 0 keeps an unset slot number from matching FirstSelected's answer for no
    // selection.
    case TutorialIf::HardpointSelected: return c.A != 0 && FirstSelected(1) == c.A;
    case TutorialIf::AllAre: return EverySlot(c.Items, [&](const Hardpoint& h) { return h.TechId == c.A; });
    case TutorialIf::NoneIs: return EverySlot(c.Items, [&](const Hardpoint& h) { return h.TechId != c.A; });
    case TutorialIf::LastUpgrade: {
      const UpgradeLevel* u = LastUpgradeOf(c.A);
      // Technology 0 marks the empty entry of a slot without recorded upgrades, so it is rejected
      // before the list is searched.
      return u && u->TechId != 0 && Contains(c.Items, u->TechId);
    }
    case TutorialIf::LastUpgradeAtLevel: {
      const UpgradeLevel* u = LastUpgradeOf(c.A);
      return u && u->TechId != 0 && Contains(c.Items, u->TechId) && u->Level == c.B;
    }
    case TutorialIf::LevelIs: return EverySlot(c.Items, [&](const Hardpoint& h) { return h.UpgradeCount == c.A; });
    case TutorialIf::LevelAtLeast: return EverySlot(c.Items, [&](const Hardpoint& h) { return h.UpgradeCount >= c.A; });
    case TutorialIf::GroupIs: return EverySlot(c.Items, [&](const Hardpoint& h) { return h.ControlGroup == c.A; });
    case TutorialIf::ShipsAtMost: return EnemyShips.Upper() <= c.A;
    case TutorialIf::ZoomedOut: return Camera.Distance >= Camera.MaxDistance;
    case TutorialIf::SoleTargetIsSelected: return SoleTargetIsSelectedShip();
    case TutorialIf::TargetsAtLeast: return St().Targets.Upper() >= c.A;
    case TutorialIf::TargetClass: return FirstTargetIsOfClass(c.A, c.B);
    case TutorialIf::PopupOpen: return SubMode == c.A;
    case TutorialIf::PlacingArc: return CursorMode == kPlacingArc;
    case TutorialIf::RingClosed: return RingIsClosed();
    case TutorialIf::EvenGenerators: return GeneratorsEvenlySpread(c.A, c.B);
    case TutorialIf::TechLevelIs: return St().TechLevel == c.A;
    case TutorialIf::TechLevelAtLeast: return St().TechLevel >= c.A;
    case TutorialIf::SalvageAbove: return St().Engineering.SalvageFactor > c.Value;
    case TutorialIf::PointDefenceOff: {
      const Hardpoint* h = Slot(c.A);
      // A missing slot fails the condition; it does not count as having point defence off.
      return h && !IsTrue(h->Prefs.PointDefence);
    }
  }
  return false;
}

// An empty list passes, which is how a plain step gets through the same path as a check step.
bool CheckPasses(const std::vector<TutorialCondition>& check) {
  for (const TutorialCondition& c : check)
    if (!Holds(c)) return false;
  return true;
}

}  // namespace

// Effects run strictly in the order of the list, and later ones see what earlier ones changed:
// hiding every slot and then showing two leaves just those two.
void RunTutorialEffects(const std::vector<TutorialEffect>& effects, Integer lesson) {
  for (const TutorialEffect& e : effects) RunEffect(e, lesson);
}

// The caller passes the step it wants to enter, and both failure paths write a corrected number
// back through the reference. The caller must keep using that number.
void RunTutorialStep(Integer& lesson, Integer& step) {
  FrameMs = 1.0;
  const TutorialScript* script = FindTutorialScript(lesson);
  // Step 0 is what a failed check on step 1 leaves behind; running it does nothing.
  if (!script || script->Steps.empty() || step < 1) return;
  TutorialState& tutorial = Mission.TutorialState;
  const Integer endStep = static_cast<Integer>(script->Steps.size());

  // With 8 steps, a request for step 9 returns to 8 and shows that step's message again. The
  // Beyond effects run in place of row 8's own, which are not repeated.
  if (step > endStep) {
    step = endStep;
    FailureSound();
    tutorial.TutorialMessage = script->Steps.back().Message;
    RunTutorialEffects(script->Beyond, lesson);
    return;
  }

  const TutorialStepRow& row = script->Steps[static_cast<size_t>(step - 1)];
  // The check comes before the message and the effects, so a failure at step 5 gives step 4 with
  // its message still showing. Step 4's effects are not run again; whatever must be restored
  // belongs in the row's SetBack list.
  if (!CheckPasses(row.Check)) {
    step = static_cast<Integer>(step - 1);
    FailureSound();
    RunTutorialEffects(row.SetBack, lesson);
    return;
  }
  tutorial.TutorialMessage = row.Message;
  RunTutorialEffects(row.Effects, lesson);
}
