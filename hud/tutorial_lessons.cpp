// The eight tutorial lessons as data: one row per step, in the order check, message, effects,
// set-back effects, so that each row reads against the lesson's table of steps. The words are
// those of hud_internal.h; hardpoint numbers are those of the tutorial's 22-slot layout (1 the
// command tower), technologies and commands the game's own codes, ships EnemyDesigns indexes.
//
// Every message that asks the player for something asks for exactly what the next step checks;
// the content validator holds the records to the technology names and keys the checks need.
#include "hud/hud_internal.h"

#include <initializer_list>

namespace {

using Ids = std::vector<Integer>;
using Do = TutorialDo;
using If = TutorialIf;

// ---- Effects ----------------------------------------------------------------------------------

TutorialEffect Word(Do word, Integer a = 0, Integer b = 0, Double value = 0, Ids items = {}) {
  // Fills the record that every effect maker below returns. A, B, Value and Items have no fixed
  // meaning: each maker decides what it stores in them for its word, so a maker and the code that
  // carries out the word must agree. Techs and Ships keep their defaults here; Build and Spawn add
  // them afterwards.
  TutorialEffect e;
  e.Word = word;
  e.A = a;
  e.B = b;
  e.Value = value;
  e.Items = std::move(items);
  return e;
}

TutorialEffect Money(Double v) { return Word(Do::Money, 0, 0, v); }
TutorialEffect MoneyAtLeast(Double v) { return Word(Do::MoneyAtLeast, 0, 0, v); }
// The count goes into A and the codes into Items. Most rows give only the count and name the
// entries with Allow; rows that list codes give as many as the count, such as NewAllowed(3, {751,
// 761, 772}).
TutorialEffect NewAllowed(Integer n, Ids entries = {}) { return Word(Do::NewAllowedList, n, 0, 0, std::move(entries)); }
// Entries are counted from 1 in the lessons, and rows stay within the count last given to
// NewAllowed. Command 0 leaves the entry without a command code, which is how a lesson withdraws
// something it offered earlier.
TutorialEffect Allow(Integer entry, Integer command) { return Word(Do::Allow, entry, command); }
TutorialEffect RebuildBar() { return Word(Do::RebuildBar); }
TutorialEffect Show(Ids hps) { return Word(Do::Show, 0, 0, 0, std::move(hps)); }
TutorialEffect Hide(Ids hps) { return Word(Do::Hide, 0, 0, 0, std::move(hps)); }
TutorialEffect HideAll() { return Word(Do::HideAll); }
// Slots go into Items and codes into Techs. The two lists are not pairs: lessons pass three slots
// with five codes, so the whole code list belongs to each slot. A code may be repeated, as in
// {711, 711}.
TutorialEffect Build(Ids hps, Ids techs) {
  TutorialEffect e = Word(Do::Build, 0, 0, 0, std::move(hps));
  e.Techs = std::move(techs);
  return e;
}
// The tower levels go into A and the technology level into B. Lesson 8 is the one caller that
// passes a technology level, -1; the others leave it at 0.
TutorialEffect TowerReset(Integer levels, Integer techLevel = 0) { return Word(Do::TowerReset, levels, techLevel); }
TutorialEffect SwitchOff(Ids hps) { return Word(Do::SwitchOff, 0, 0, 0, std::move(hps)); }
// Camera controls (yaw, pitch, zoom).
TutorialEffect CameraControls(bool yaw, bool pitch, bool zoom) {
  // Packs the three switches into A as bits: yaw 1, pitch 2, zoom 4. Yaw and zoom without pitch
  // give 1 | 4 = 5, and all three off give 0. The reader of the word must test the same bits.
  return Word(Do::CameraControls, static_cast<Integer>((yaw ? 1 : 0) | (pitch ? 2 : 0) | (zoom ? 4 : 0)));
}
TutorialEffect Views(Double distance) { return Word(Do::Views, 0, 0, distance); }
TutorialEffect ClearSel() { return Word(Do::ClearSelection); }
TutorialEffect Select(Ids hps) { return Word(Do::Select, 0, 0, 0, std::move(hps)); }
// The flag travels in A as 1 or 0. Lesson 6 passes false when it closes the popups; lesson 5
// passes true.
TutorialEffect ClosePopups(bool rebuildBar) { return Word(Do::ClosePopups, rebuildBar ? 1 : 0); }
TutorialEffect EndPlacing() { return Word(Do::EndPlacing); }
// Shield sectors first .. last to generator g (a Shields index), or to the generator of slot hp.
TutorialEffect Sectors(Integer first, Integer last, Integer generator) {
  // The range takes up A and B, so the generator travels as the single element of Items.
  return Word(Do::SectorsTo, first, last, 0, {generator});
}
TutorialEffect SectorsOfSlot(Integer first, Integer last, Integer hp) {
  // Same layout as Sectors, but the number in Items is a hardpoint slot and not a Shields index.
  // Only the word tells them apart, so swapping the two makers would silently pick another
  // generator.
  return Word(Do::SectorsToSlot, first, last, 0, {hp});
}
TutorialEffect Charge(Ids generators, Double v) { return Word(Do::ShieldCharge, 0, 0, v, std::move(generators)); }
// Differs from Charge only in its word: this one names an upper bound, Charge a value.
// StockAtLeast and MoneyAtLeast are the matching lower bounds.
TutorialEffect ChargeAtMost(Ids generators, Double v) {
  return Word(Do::ShieldChargeAtMost, 0, 0, v, std::move(generators));
}
TutorialEffect StockToLimit(Integer ordnance) { return Word(Do::StockToLimit, ordnance); }
TutorialEffect StockAtLeast(Integer ordnance, Double v) { return Word(Do::StockAtLeast, ordnance, 0, v); }
TutorialEffect StockNegativeTenth(Integer ordnance) { return Word(Do::StockNegativeTenth, ordnance); }
TutorialEffect Comet() { return Word(Do::Comet); }
TutorialEffect LessonEnd() { return Word(Do::LessonEnd); }

// Ships of one design, wave and value at the offsets given.
std::vector<TutorialShip> Ships(Integer design, Integer wave, Single value, std::initializer_list<D3DVECTOR> at) {
  // Each offset yields one ship, and all of them share the design, wave and value, so a value of
  // 250 over four offsets makes ships worth 1000 together. Mixed formations are put together from
  // several calls inside one Spawn.
  std::vector<TutorialShip> ships;
  for (const D3DVECTOR& offset : at) ships.push_back(TutorialShip{offset, design, wave, value});
  return ships;
}
// The groups spawn in the order given.
TutorialEffect Spawn(std::initializer_list<std::vector<TutorialShip>> groups, Do word = Do::Spawn, Integer a = 0) {
  // Flattens the groups into one ship list and keeps their order. That order matters in lesson 4,
  // which spawns three ships and then asks for ship 1 and for ships 2 and 3 by number. The word
  // and A are parameters so that SpawnUnlessClassLeft can reuse the flattening.
  TutorialEffect e = Word(word, a);
  for (const auto& g : groups) e.Ships.insert(e.Ships.end(), g.begin(), g.end());
  return e;
}
TutorialEffect SpawnUnlessClassLeft(Integer shipClass, std::initializer_list<std::vector<TutorialShip>> groups) {
  // The class goes into A, which a plain spawn leaves at 0.
  return Spawn(groups, Do::SpawnUnlessClass, shipClass);
}

// ---- Checks -----------------------------------------------------------------------------------

TutorialCondition Test(If test, Integer a = 0, Integer b = 0, Ids items = {}, Double value = 0) {
  // The counterpart of Word for checks. Note the different parameter order: here the list comes
  // before the value, so a test that needs only a value must pass an empty list first, as
  // SalvageAbove does.
  TutorialCondition c;
  c.Test = test;
  c.A = a;
  c.B = b;
  c.Items = std::move(items);
  c.Value = value;
  return c;
}

TutorialCondition Selected(Integer n) { return Test(If::Selected, n); }
TutorialCondition SelectedAtLeast(Integer n) { return Test(If::SelectedAtLeast, n); }
TutorialCondition ShipSelected(Ids ships) { return Test(If::ShipSelected, 0, 0, std::move(ships)); }
TutorialCondition HardpointSelected(Integer hp) { return Test(If::HardpointSelected, hp); }
// The code goes into A and the slots into Items, the reverse of the argument order. The other
// tests over a list of slots, such as LevelIs and GroupIs, are laid out the same way.
TutorialCondition AllAre(Ids hps, Integer tech) { return Test(If::AllAre, tech, 0, std::move(hps)); }
TutorialCondition NoneIs(Ids hps, Integer tech) { return Test(If::NoneIs, tech, 0, std::move(hps)); }
// Here A is the slot and Items holds the codes, unlike AllAre. The list lets one row accept
// alternatives: lesson 3 offers 753 and 754 together and names both in the next check.
TutorialCondition LastUpgrade(Integer hp, Ids techs) { return Test(If::LastUpgrade, hp, 0, std::move(techs)); }
TutorialCondition LastUpgradeAtLevel(Integer hp, Integer tech, Integer level) {
  // The level takes B, so the single code is wrapped in a list to match where LastUpgrade keeps
  // its codes.
  return Test(If::LastUpgradeAtLevel, hp, level, {tech});
}
TutorialCondition LevelIs(Ids hps, Integer n) { return Test(If::LevelIs, n, 0, std::move(hps)); }
TutorialCondition LevelAtLeast(Ids hps, Integer n) { return Test(If::LevelAtLeast, n, 0, std::move(hps)); }
TutorialCondition GroupIs(Ids hps, Integer n) { return Test(If::GroupIs, n, 0, std::move(hps)); }
// Uses the ShipsAtMost test with a limit of 0, so there is no separate word for an empty field.
TutorialCondition NoShipsLeft() { return Test(If::ShipsAtMost, 0); }
TutorialCondition ShipsAtMost(Integer n) { return Test(If::ShipsAtMost, n); }
TutorialCondition ZoomedOut() { return Test(If::ZoomedOut); }
TutorialCondition SoleTargetIsSelected() { return Test(If::SoleTargetIsSelected); }
TutorialCondition TargetsAtLeast(Integer n) { return Test(If::TargetsAtLeast, n); }
TutorialCondition TargetClass(Integer hp, Integer shipClass) { return Test(If::TargetClass, hp, shipClass); }
TutorialCondition PopupOpen(Integer subMode) { return Test(If::PopupOpen, subMode); }
TutorialCondition PlacingArc() { return Test(If::PlacingArc); }
TutorialCondition RingClosed() { return Test(If::RingClosed); }
// Lesson 8 asks for 3 generators of 12 sectors, which makes 36, the number of sectors that lesson
// 6 shares out.
TutorialCondition EvenGenerators(Integer count, Integer sectors) { return Test(If::EvenGenerators, count, sectors); }
TutorialCondition TechLevelIs(Integer n) { return Test(If::TechLevelIs, n); }
TutorialCondition TechLevelAtLeast(Integer n) { return Test(If::TechLevelAtLeast, n); }
TutorialCondition SalvageAbove(Double factor) { return Test(If::SalvageAbove, 0, 0, {}, factor); }
TutorialCondition PointDefenceOff(Integer hp) { return Test(If::PointDefenceOff, hp); }

// ---- Rows -------------------------------------------------------------------------------------

using Check = std::vector<TutorialCondition>;
using Effects = std::vector<TutorialEffect>;

// One step: its check (empty: always runs), its message, its effects, and what a failed check
// does besides the set-back.
TutorialStepRow Row(Integer step, Check check, Integer message, Effects effects, Effects setBack = {}) {
  // The lists are taken by value and moved in, so a row owns its data. A caller that passes a
  // named list, as lesson 7 does with its set-up, keeps its own copy.
  TutorialStepRow row;
  row.Step = step;
  row.Check = std::move(check);
  row.Message = message;
  row.Effects = std::move(effects);
  row.SetBack = std::move(setBack);
  return row;
}

// Only lesson 6 passes effects for Beyond; the other scripts leave it empty.
TutorialScript Script(std::vector<TutorialStepRow> steps, Effects beyond = {}) {
  TutorialScript script;
  script.Steps = std::move(steps);
  script.Beyond = std::move(beyond);
  return script;
}

// Shared by lessons 4 to 7, always together with the code list below, so a change to either alters
// the starting defence of all four.
const Ids kReactorSlots = {2, 4, 6};
const Ids kReactorsOfTheDefence = {750, 751, 751, 751, 754};

// ---- The lessons ------------------------------------------------------------------------------

// Lesson 1: Interface Basics.
TutorialScript InterfaceBasics() {
  // Each check reads what the row before asked for. Row 3 shows slot 1 because row 4 needs it
  // selected; row 4 then hides it and works with slots 7, 2 and 3. These three recur in rows 5, 9
  // and 10 and must stay the same set. Row 10 looks for 700 where row 5 looked for 750, after row
  // 9 has replaced 750 by 665 in entry 1. Message 110 closes every lesson but the last.
  return Script({
      Row(1, {}, 111, {Money(0), CameraControls(false, false, false), HideAll()}),
      Row(2, {}, 112, {CameraControls(true, false, true)}),
      Row(3, {}, 113, {Show({1})}),
      Row(4, {Selected(1)}, 114, {Money(600), NewAllowed(1), Allow(1, 750), Hide({1}), Show({7, 2, 3})}),
      Row(5, {AllAre({7, 2, 3}, 750)}, 115, {}),
      Row(6, {}, 116, {}),
      Row(7, {SelectedAtLeast(3)}, 117, {}),
      Row(8, {}, 118, {}),
      Row(9, {GroupIs({7, 2, 3}, 1)}, 119, {Allow(1, 665), RebuildBar()}),
      Row(10, {AllAre({7, 2, 3}, 700)}, 110, {LessonEnd()}),
  });
}

// Lesson 2: Upgrading Towers. Step 1 shows the command tower, which step 2 needs selected (no slot
// that is hidden can be clicked, and the empty allowed list disables Select Command Tower).
TutorialScript UpgradingTowers() {
  // Row 3 sizes the allowed list at 4, and later rows fill or empty single entries. Row 9 sets
  // entries 1 to 3 to 0, so that only 714 is left, which row 10 then expects as the last upgrade.
  // Rows 7 and 8 test with "at least", so a player who goes further than asked still passes. Row
  // 11 clears the selection and hides slot 1 before the work moves to slot 2. Row 13 has no check:
  // the choices and money of row 12 are free to use or ignore.
  return Script({
      Row(1, {}, 120, {Money(0), CameraControls(false, false, false), Views(10), HideAll(), Show({1}), TowerReset(3)}),
      Row(2, {SelectedAtLeast(1)}, 121, {}),
      Row(3, {}, 122, {Money(150), NewAllowed(4), Allow(2, 712), RebuildBar()}),
      Row(4, {LastUpgrade(1, {712})}, 123, {}),
      Row(5, {}, 124, {Money(150)}),
      Row(6, {}, 125, {Money(3000), Allow(3, 713)}),
      Row(7, {LevelAtLeast({1}, 4)}, 126, {Allow(1, 711)}),
      Row(8, {TechLevelAtLeast(4)}, 127, {}),
      Row(9, {}, 128, {Money(2000), Allow(1, 0), Allow(2, 0), Allow(3, 0), Allow(4, 714)}),
      Row(10, {LastUpgrade(1, {714})}, 129, {}),
      Row(11, {}, 130, {Money(800), Allow(1, 780), Allow(4, 0), ClearSel(), Hide({1}), Show({2})}),
      Row(12, {AllAre({2}, 780)}, 131, {Money(7000), Allow(2, 781), Allow(3, 782), Allow(4, 783)}),
      Row(13, {}, 110, {LessonEnd()}),
  });
}

// Lesson 3: Power Management.
TutorialScript PowerManagement() {
  // Rows 3 to 5 fill slots 2 and 3 first, then 7 and 4 as well, and row 5 checks all four. Row 6
  // shows slot 11, and row 8 hides the other four, so that rows 9 to 11 deal with slot 11 alone.
  // Row 10 offers 753 and 754 at once, and row 11 accepts either. Row 11 then puts 751 and 752
  // back into the entries, but nothing is checked after it, so their use is optional.
  return Script({
      Row(1, {}, 132, {Money(0), CameraControls(false, false, false), Views(12), HideAll()}),
      Row(2, {}, 133, {}),
      Row(3, {}, 134, {Money(600), NewAllowed(2), Allow(1, 760), Show({2, 3})}),
      Row(4, {AllAre({2, 3}, 760)}, 135, {Money(600), Show({7, 4}), ChargeAtMost({1, 2}, 35)}),
      Row(5, {AllAre({2, 3, 4, 7}, 760)}, 136, {Allow(2, 660), RebuildBar()}),
      Row(6, {}, 137, {Money(200), Allow(1, 750), Allow(2, 0), ClearSel(), Show({11})}),
      Row(7, {AllAre({11}, 750)}, 138, {}),
      Row(8, {}, 139, {Money(300), Allow(1, 751), ClearSel(), Hide({7, 2, 3, 4})}),
      Row(9, {LastUpgrade(11, {751})}, 140, {Money(200), Allow(2, 752)}),
      Row(10, {LastUpgrade(11, {752})}, 141, {Money(5000), Allow(1, 753), Allow(2, 754)}),
      Row(11, {LastUpgrade(11, {753, 754})}, 142, {Money(10000), Allow(1, 751), Allow(2, 752)}),
      Row(12, {}, 110, {LessonEnd()}),
  });
}

// Lesson 4: Targeting & Weapons. Every spawn is worth nothing.
TutorialScript TargetingAndWeapons() {
  // In row 1 the sectors follow the Build of slots 3, 5 and 7, because they name generators by
  // index 1 to 3. Row 6 wants three targets, as many as row 2 spawned. Row 10 needs level 2 of
  // 794, not just its first purchase. Row 14 needs a target of class 3, which may have been
  // destroyed; its set-back effects spawn another one when none is left, as the step could not be
  // passed otherwise. Row 17 adds slots 1 and 14 to slot 13, shown since row 11.
  return Script({
      Row(1, {}, 143,
       {Money(0), CameraControls(false, false, true), HideAll(), Build(kReactorSlots, kReactorsOfTheDefence),
        Build({3, 5, 7}, {760, 761, 761, 761, 764}), Sectors(15, 18, 1), Sectors(19, 23, 2), Sectors(24, 27, 3)}),
      Row(2, {}, 144, {Spawn({Ships(22, 1, 0, {{0, 0, 0}}), Ships(19, 1, 0, {{1, 0, 0.5f}, {-1, 0, 0.5f}})})}),
      Row(3, {ZoomedOut()}, 145, {}),
      Row(4, {ShipSelected({1})}, 146, {NewAllowed(2), Allow(1, 670), RebuildBar()}),
      Row(5, {ShipSelected({2, 3}), SoleTargetIsSelected()}, 147, {Allow(2, 671), Show({1})}),
      Row(6, {TargetsAtLeast(3)}, 148, {Allow(1, 0), Allow(2, 0), Hide({1})}),
      Row(7, {}, 149, {Money(250), Allow(1, 720), Show({14}), ClearSel(), Views(25)}),
      Row(8, {AllAre({14}, 720)}, 150, {Money(250), Allow(1, 792)}),
      Row(9, {LastUpgrade(14, {792})}, 151,
       {Money(1250), Allow(1, 794),
        Spawn({Ships(19, 1, 0, {{-1, 0, 0.25f}, {-0.5f, 0, 0}, {0.5f, 0, 0}, {1, 0, 0.25f}})})}),
      Row(10, {NoShipsLeft(), LastUpgradeAtLevel(14, 794, 2)}, 152,
       {Money(800), Allow(1, 721),
        Spawn({Ships(22, 1, 0, {{0, 0, 0.5f}}),
               Ships(19, 1, 0, {{-1, 0, -0.5f}, {-0.5f, 0, -0.75f}, {0, 0, -1}, {0.5f, 0, -0.75f}, {1, 0, -0.5f}})})}),
      Row(11, {NoShipsLeft(), LastUpgrade(14, {721})}, 153,
       {Money(350), Allow(1, 730), Hide({14}), Show({13}), ClearSel(), Spawn({Ships(43, 19, 0, {{0, 0, 0}})})}),
      Row(12, {AllAre({13}, 730)}, 154, {Money(250), Allow(1, 793)}),
      Row(13, {NoShipsLeft(), LastUpgrade(13, {793})}, 155,
       {Allow(1, 672), RebuildBar(), Show({13}),
        Spawn({Ships(43, 19, 0, {{0, 0, 0.5f}}),
               Ships(37, 10, 0, {{-1.5f, 0, 0}, {-1, 0, -0.5f}, {-0.5f, 0, -1}, {0.5f, 0, -1}, {1, 0, -0.5f}, {1.5f, 0, 0}})})}),
      Row(14, {TargetClass(13, 3)}, 156, {Allow(1, 640), RebuildBar()},
       {SpawnUnlessClassLeft(3, {Ships(43, 19, 0, {{0, 0, 0.5f}})})}),
      Row(15, {HardpointSelected(13), PopupOpen(1)}, 157, {}),
      Row(16, {}, 158, {}),
      Row(17, {}, 159,
       {Money(10000), NewAllowed(8, {640, 670, 671, 672, 791, 792, 793, 794}), Show({1, 14}),
        Spawn({Ships(43, 19, 0, {{0, 0, 0.5f}}), Ships(40, 14, 0, {{2, 0, 0}, {-2, 0, 0}}),
               Ships(37, 10, 0, {{-1, 0, -1}, {-0.5f, 0, -1.5f}, {0.5f, 0, -1.5f}, {1, 0, -1}})})}),
      Row(18, {}, 110, {LessonEnd()}),
  });
}

// Lesson 5: Missile-Based Weapons. Every spawn is worth nothing.
TutorialScript MissileBasedWeapons() {
  // A longer list than lesson 4 gives the same slots: seven times 761 between 760 and 764, against
  // three times there.
  const Ids shields = {760, 761, 761, 761, 761, 761, 761, 761, 764};
  // Rows 4 and 5 both need these five ships, so the formation is kept in one place; each call
  // builds a new list. With its three ships of design 22, row 5 spawns eight in all.
  const auto escorts = [] {
    return Ships(19, 1, 0, {{-1, 0, 0}, {-0.5f, 0, -0.5f}, {0, 0, -1}, {0.5f, 0, -0.5f}, {1, 0, 0}});
  };
  // Two rows have set-back effects so that a failed check cannot leave the player stuck. Row 11
  // needs the field empty, so failing it raises stock 3 to at least 50 again, as row 10 did. Row
  // 16 needs upgrade 773, so failing it restores the 350 that row 15 guaranteed. If the amount in
  // row 15 or row 10 changes, its twin in the set-back must follow. Rows 9 and 14 close the popups
  // that rows 7 and 13 required to be open.
  return Script({
      Row(1, {}, 160,
       {Money(0), CameraControls(false, false, true), HideAll(), Build(kReactorSlots, kReactorsOfTheDefence),
        Build({3, 5, 7}, shields), Sectors(15, 18, 1), Sectors(19, 23, 2), Sectors(24, 27, 3)}),
      Row(2, {}, 161, {}),
      Row(3, {}, 162, {Money(350), NewAllowed(1), Allow(1, 740), Show({14})}),
      Row(4, {HardpointSelected(14), AllAre({14}, 740)}, 163, {Spawn({Ships(22, 1, 0, {{0, 0, 0.5f}}), escorts()})}),
      Row(5, {NoShipsLeft()}, 164,
       {Money(2500), Allow(1, 742), RebuildBar(),
        Spawn({Ships(22, 1, 0, {{0, 0, 0.5f}, {-0.5f, 0, 2}, {0.5f, 0, 2}}), escorts()})}),
      Row(6, {NoShipsLeft(), LastUpgrade(14, {742})}, 165, {Allow(1, 620), RebuildBar()}),
      Row(7, {HardpointSelected(14), PopupOpen(2)}, 166, {}),
      Row(8, {}, 167, {}),
      Row(9, {}, 168,
       {StockToLimit(3), Allow(1, 0), ClosePopups(true), Views(40), Spawn({Ships(10, 24, 0, {{0, 0, 0.5f}})})}),
      Row(10, {}, 169, {Money(1500), Allow(1, 795), RebuildBar(), StockAtLeast(3, 50)}),
      Row(11, {NoShipsLeft(), LastUpgrade(14, {795})}, 170,
       {Money(150), Allow(1, 770), ClosePopups(true), Views(12), Show({11}), Hide({14}), ClearSel()},
       {StockAtLeast(3, 50)}),
      Row(12, {HardpointSelected(11), AllAre({11}, 770)}, 171, {Allow(1, 630), RebuildBar()}),
      Row(13, {PopupOpen(3)}, 172, {Money(2500)}),
      Row(14, {}, 173, {Allow(1, 0), ClosePopups(true)}),
      Row(15, {}, 174, {Allow(1, 773), MoneyAtLeast(350), RebuildBar()}),
      Row(16, {LastUpgrade(11, {773})}, 175, {Money(10000), NewAllowed(2), Allow(1, 630), Allow(2, 773), RebuildBar()},
       {MoneyAtLeast(350)}),
      Row(17, {}, 110, {LessonEnd()}),
  });
}

// Lesson 6: Shields & Defenses. Every spawn is worth nothing.
TutorialScript ShieldsAndDefenses() {
  // Slots, not Shields indexes: the SectorsOfSlot calls below use these numbers, while Charge({2,
  // 3}, ...) in the same lesson names generators by index.
  const Ids generators = {8, 9, 10};
  // Rows 6 and 7 let the player place the ring; row 9 then assigns it afresh, whatever the player
  // chose. Each slot gets 12 of the 36 sectors: 10 to 21 go to slot 8, 22 to 33 to slot 9, and 34
  // to 36 plus 1 to 9 to slot 10. That last arc crosses the end of the numbering, so it takes two
  // calls. Row 14 asks only that no generator is still 760, because row 13 offered both 764 and
  // 765. Row 16 builds slot 13, which no row shows.
  return Script(
      {
          Row(1, {}, 176,
           {Money(0), CameraControls(true, false, false), Views(20), HideAll(), TowerReset(1),
            Build(kReactorSlots, kReactorsOfTheDefence)}),
          Row(2, {}, 177, {Money(900), NewAllowed(3), Allow(1, 760), Show(generators)}),
          Row(3, {AllAre(generators, 760)}, 178, {}),
          Row(4, {}, 179, {}),
          Row(5, {}, 180, {Allow(1, 675), RebuildBar()}),
          Row(6, {PlacingArc()}, 181, {}),
          Row(7, {RingClosed()}, 182, {EndPlacing()}),
          Row(8, {}, 183, {Money(450), Allow(2, 762), RebuildBar()}),
          Row(9, {LevelIs(generators, 2)}, 184,
           {Allow(1, 0), Allow(2, 0), RebuildBar(), EndPlacing(), SectorsOfSlot(1, 9, 10), SectorsOfSlot(34, 36, 10),
            SectorsOfSlot(10, 21, 8), SectorsOfSlot(22, 33, 9),
            Spawn({Ships(19, 1, 0, {{-2, 0, 0.5f}}), Ships(20, 1, 0, {{-1, 0, 0.25f}}), Ships(19, 25, 0, {{0, 0, 0}}),
                   Ships(20, 1, 0, {{1, 0, 0.25f}}), Ships(19, 1, 0, {{2, 0, 0.5f}})})}),
          Row(10, {}, 185, {Money(2100), Allow(1, 761), Build({1}, {711}), RebuildBar()}),
          Row(11, {LevelIs(generators, 3)}, 186, {Allow(1, 0), Charge({2, 3}, -2000), RebuildBar()}),
          Row(12, {}, 187,
           {Money(2250), Allow(1, 763), Build({1}, {711}), RebuildBar(), Charge({2}, -20), Charge({3}, -40)}),
          Row(13, {LevelIs(generators, 4)}, 188,
           {Build({1}, {711, 711, 711, 711, 711}), Money(9000), Allow(1, 764), Allow(2, 765), RebuildBar()}),
          Row(14, {NoneIs(generators, 760)}, 189,
           {Money(1500), Allow(1, 720), Allow(2, 724), Hide(generators), Show({14}), ClearSel()}),
          Row(15, {LastUpgrade(14, {724})}, 190, {Allow(1, 640), Allow(2, 0), Build({14}, {792, 792, 791}), RebuildBar()}),
          Row(16, {ShipsAtMost(2), PointDefenceOff(14)}, 191,
           {Allow(1, 0), SwitchOff({14}), Hide({14}), ClosePopups(false), Build({13}, {730, 734, 735}), ClearSel()}),
          Row(17, {}, 192,
           {Allow(1, 665), Allow(2, 740), Allow(3, 741), Show({14}), StockNegativeTenth(1), StockToLimit(2),
            Spawn({Ships(21, 10, 0, {{0, 0, 0}})})}),
          Row(18, {LastUpgrade(14, {741})}, 110, {LessonEnd(), Hide({14}), ClearSel()}),
      },
      {StockToLimit(2)});
}

// Lesson 7: Salvage & Engineering. Every spawn is wave 1.
TutorialScript SalvageAndEngineering() {
  // The set-up of row 1 is built outside the table because the loop below adds to it. HideAll and
  // TowerReset come before the Build effects, as in lesson 6.
  std::vector<TutorialEffect> setUp = {Money(0), CameraControls(false, false, false), HideAll(), TowerReset(1),
                                       Build(kReactorSlots, kReactorsOfTheDefence)};
  // Adds two effects for each of the six slots 11 to 16, so row 1 ends up with 5 + 12 = 17.
  for (Integer hp = 11; hp <= 16; ++hp) {
    setUp.push_back(Build({hp}, {720, 721}));
    // Follows the Build of the same slot. The ships of row 2 are first required to be gone in row
    // 7, after row 6 has shown slots 13 and 14 and allowed 660.
    setUp.push_back(SwitchOff({hp}));
  }
  const Ids engineering = {8, 9, 10};
  // Rows 5 and 9 leave one engineering slot in view and select it, slot 10 for 774 and slot 9 for
  // 775, because the next check reads the last upgrade of exactly that slot. ClearSel comes before
  // Select, or it would undo it. Row 8 uses MoneyAtLeast and not Money, so what the player has
  // gathered above 1500 is kept.
  return Script({
      Row(1, {}, 193, setUp),
      Row(2, {}, 194, {Spawn({Ships(19, 1, 250, {{-2, 0, 0.5f}, {-1, 0, 0.25f}, {1, 0, 0.25f}, {2, 0, 0.5f}})})}),
      Row(3, {}, 195, {Money(450), NewAllowed(3), Allow(1, 770), Show(engineering)}),
      Row(4, {AllAre(engineering, 770)}, 196, {Money(1050), NewAllowed(3), Allow(1, 771), RebuildBar()}),
      Row(5, {LevelIs(engineering, 2)}, 197,
       {Money(1250), Allow(1, 774), ClearSel(), Hide({8, 9}), Build({1}, {711, 711}), Select({10})}),
      Row(6, {LastUpgrade(10, {774})}, 198, {Allow(1, 660), Hide({10}), Show({13, 14}), ClearSel()}),
      Row(7, {NoShipsLeft()}, 199, {Allow(1, 0), Hide({13, 14}), ClearSel()}),
      Row(8, {}, 200, {MoneyAtLeast(1500), Allow(1, 772), Show(engineering), ClearSel()}),
      Row(9, {SalvageAbove(1.4)}, 201,
       {Money(2500), Allow(1, 775), ClearSel(), Hide({8, 10}), Build({1}, {711, 711}), Select({9})}),
      Row(10, {LastUpgrade(9, {775})}, 202, {Allow(1, 0), Hide({9}), ClearSel(), Comet()}),
      Row(11, {}, 110, {LessonEnd()}),
  });
}

// Lesson 8: A Sample Game. Every spawn is wave 1.
TutorialScript ASampleGame() {
  // Also the slots row 6 checks for 720; show, check and hide share the list so that they cannot
  // drift apart.
  const Ids guns = {12, 14, 16, 18, 20, 22};
  // Everything built in rows 3 to 5: slots 2, 4, 6 with 750, slots 3, 5, 7 with 760, and slots 8
  // and 9 with 770. Row 8 allows one upgrade code for each of the three kinds.
  const Ids modules = {2, 3, 4, 5, 6, 7, 8, 9};
  // Five ships worth nothing, used by rows 9 and 10; with the other groups each of those rows
  // spawns eight ships.
  const auto line = [] { return Ships(1, 1, 0, {{-1, 0, 0}, {-0.5f, 0, -0.5f}, {0, 0, -1}, {0.5f, 0, -0.5f}, {1, 0, 0}}); };
  // Most rows swap the one allowed command and hide the finished slots as they show the next. Only
  // row 1 gives money, 3500, so later rows must be affordable from that and from what the ships
  // are worth: 750 in row 6, 250 + 5 * 50 = 500 in row 7 and 2 * 750 + 4 * 300 = 2700 in row 8.
  // Raising a cost or lowering a value here can strand the player, as no row has set-back effects.
  return Script({
      Row(1, {}, 203, {Money(3500), CameraControls(true, false, true), HideAll(), TowerReset(1, -1)}),
      Row(2, {}, 204, {NewAllowed(2), Allow(1, 760), Allow(2, 675), Show({3, 5, 7})}),
      Row(3, {EvenGenerators(3, 12)}, 205, {NewAllowed(1), Allow(1, 750), ClearSel(), Show({2, 4, 6}), Hide({3, 5, 7})}),
      Row(4, {AllAre({2, 4, 6}, 750)}, 206, {Allow(1, 770), ClearSel(), Hide({2, 4, 6}), Show({8, 9})}),
      Row(5, {AllAre({8, 9}, 770)}, 207, {Allow(1, 720), ClearSel(), Hide({8, 9}), Show(guns)}),
      Row(6, {AllAre(guns, 720)}, 208,
       {Allow(1, 780), ClearSel(), Show({10}), Hide(guns),
        Spawn({Ships(1, 1, 250, {{0, 0, 0}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}})})}),
      Row(7, {AllAre({10}, 780)}, 209,
       {Allow(1, 711), ClearSel(), Show({1}), Hide({10}),
        Spawn({Ships(4, 1, 250, {{0, 0, 0.5f}}),
               Ships(1, 1, 50, {{-1, 0, -0.5f}, {-0.5f, 0, -0.75f}, {0, 0, -1}, {0.5f, 0, -0.75f}, {1, 0, -0.5f}})})}),
      Row(8, {TechLevelIs(1)}, 210,
       {NewAllowed(3, {751, 761, 772}), ClearSel(), Hide({1}), Show(modules),
        Spawn({Ships(4, 1, 750, {{-0.5f, 0, 1}, {0.5f, 0, 1}}),
               Ships(1, 1, 300, {{-1, 0, 0}, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {1, 0, 0}})})}),
      Row(9, {LevelAtLeast(modules, 2)}, 211,
       {NewAllowed(1), Allow(1, 730), ClearSel(), Hide(modules), Show({11, 13, 15}),
        Spawn({Ships(4, 1, 0, {{0, 0, 1}, {-0.5f, 0, 2}, {0.5f, 0, 2}}), line()})}),
      Row(10, {AllAre({11, 13, 15}, 730)}, 212,
       {Allow(1, 640), ClearSel(), Spawn({Ships(7, 1, 0, {{0, 0, 2}}), Ships(4, 1, 0, {{-1.5f, 0, 2}, {1.5f, 0, 2}}), line()})}),
      Row(11, {}, 213, {LessonEnd()}),
  });
}

}  // namespace

const TutorialScript* FindTutorialScript(Integer lesson) {
  // Built once, on the first call, in lesson order, so position decides the number. The first call
  // must come after this file's constants are initialised, since several lessons copy
  // kReactorSlots and kReactorsOfTheDefence.
  static const std::vector<TutorialScript> scripts = {
      InterfaceBasics(),    UpgradingTowers(),    PowerManagement(),       TargetingAndWeapons(),
      MissileBasedWeapons(), ShieldsAndDefenses(), SalvageAndEngineering(), ASampleGame(),
  };
  // The limit is the constant and not the size of the table, so the two must change together; a
  // larger constant alone would let the index run past the end.
  if (lesson < 1 || lesson > kTutorialLessons) return nullptr;
  // Lesson 1 is element 0. The pointer refers to the static table, so it stays valid while the
  // program runs and the caller must not delete it.
  return &scripts[static_cast<size_t>(lesson - 1)];
}
