// Shared by the station tests: a sound recorder that keeps the ids played, and small fixtures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mission.h"
#include "core/reset.h"
#include "engine/sound.h"
#include "station/station.h"
#include "tests/support/recorders.h"


// Returns the shared state by reference, so a test can set the selection through it as well as
// read it.
inline SelectionState& Selected() { return Mission.PointerState.SelectionState; }

// Game lists count from 1 and keep an unused element 0, even when empty. The copy starts one past
// the beginning, so an empty selection gives an empty vector.
inline std::vector<Integer> SelectionIds() {
  const List<Integer>& s = Selected().Selection;
  return std::vector<Integer>(s.items.begin() + 1, s.items.end());
}

// Keeps the ship indices alone, in list order, so one comparison checks both the members and their
// order.
inline std::vector<Integer> TargetIds(const List<TargetCandidate>& list) {
  std::vector<Integer> ids;
  for (Long i = 1; i <= list.Upper(); ++i) ids.push_back(list[i].Index);
  return ids;
}

// ---- A small technology tree ---------------------------------------------------------------------
//
// Enough of each family for the station's rules; the numbers are the tests' own. Element i of a
// family list is technology base + i; an element left at ID 0 is an id no source defines.

inline TechCommon MakeCommon(Integer id, const char* module, Integer baseCost, std::vector<Integer> enables = {},
                             std::vector<Integer> disables = {}) {
  // Fields without a parameter, such as VarCost, LvlCost, System and AddUpgrade, keep their
  // defaults; an entry that needs them sets them after this call.
  TechCommon c;
  c.ID = id;
  c.UpgradeName = "Tech " + std::to_string(id);
  c.MdleName = module;
  c.BaseCost = baseCost;
  c.Time = 10;
  for (Integer e : enables) c.Enables.Append(e);
  for (Integer d : disables) c.Disables.Append(d);
  return c;
}

// Grows the list just far enough to hold the index and never shrinks it. Growing can move the
// elements, so a reference from an earlier call on the same list must not be used afterwards. The
// fixture therefore finishes each element before it asks for the next one.
template <typename T>
T& Entry(List<T>& list, Integer index) {
  if (list.Upper() < index) list.Resize(index);
  return list[index];
}

// The tower and the modules with these ids all carry this list as their Disables, and 700 enables
// the same ids. Placing a module therefore withdraws every module offer the empty slot had, its
// own included.
inline const std::vector<Integer> kModuleBases = {720, 730, 740, 750, 760, 770, 780};

inline void LoadFixtureTree() {
  TechCatalog& t = TechTables;
  // Tests change entries of this global table, so it is rebuilt from nothing; otherwise a changed
  // price or an added enable would reach the next test.
  t = TechCatalog{};
  // 700 is a single block and not a list element. Its enables are deliberately not ascending here,
  // so ascending offers on a slot cannot come from this order.
  t.EmptyTech = MakeCommon(700, "Empty Hardpoint", 0, {780, 720, 760, 730, 750, 740, 770});
  t.EmptyTech.Time = 5;

  StationTech& tower = Entry(t.StationTechs, 0);
  tower.Common = MakeCommon(710, "Command Tower", 0, {711, 712}, kModuleBases);
  tower.AddHull = 1000;
  tower.AddArmr = 2;
  tower.AddPower = 20;
  tower.AddCells = 100;
  StationTech& level = Entry(t.StationTechs, 1);
  level.Common = MakeCommon(711, "", 300);
  level.Common.VarCost = 150;
  // With System set, 711 leaves the slot's UpgradeCount alone although AddUpgrade is set too. 712
  // below has AddUpgrade without System and does raise the count.
  level.Common.System = 1;
  level.Common.AddUpgrade = true;
  level.AddHull = 200;
  level.AddArmr = 1;
  level.AddTech = 1;
  StationTech& plating = Entry(t.StationTechs, 2);
  plating.Common = MakeCommon(712, "", 100);
  plating.Common.AddUpgrade = true;
  plating.AddArmr = 3;

  TurretTech& turret = Entry(t.TurretTechs, 0);
  turret.Common = MakeCommon(720, "Light Turret", 200, {721, 724, 791, 792, 794}, kModuleBases);
  turret.SFX = 9;
  turret.Graphic = Graphic{31, 40, 0.8f, 0.5f};
  turret.Weapon.Type = 3;
  turret.Weapon.Damage = 5;
  turret.Weapon.Range = 35;
  turret.Weapon.Speed = 0.03f;
  turret.Weapon.HP = -1;
  turret.Weapon.UpdateTime = -1;
  turret.AddEReq = 4;
  turret.AddScale = 1;
  turret.AddTrack = 10;
  turret.AddSpeed = 1;
  TurretTech& twin = Entry(t.TurretTechs, 1);
  // 721 and 724 each disable both ids, so taking one withdraws the other and also its own offer.
  twin.Common = MakeCommon(721, "", 350, {}, {721, 724});
  twin.Common.LvlCost = 50;
  twin.Common.AddUpgrade = true;
  twin.SFX = 10;
  twin.Graphic = Graphic{32, 45, 0.7f, 0.6f};
  twin.Weapon.Type = 3;
  twin.Weapon.Damage = 3;
  twin.Weapon.Range = 2.5f;
  twin.Weapon.Speed = 0.04f;
  twin.Weapon.HP = 2;
  twin.Weapon.EMP = 1;
  twin.AddEReq = 2;
  twin.AddTime = 6;
  // Element 4 is 724. Growing from element 1 leaves 722 and 723 between them at ID 0, and a lookup
  // treats those as undefined.
  TurretTech& defence = Entry(t.TurretTechs, 4);
  defence.Common = MakeCommon(724, "", 400, {}, {721, 724});
  defence.Weapon.Type = 3;
  defence.EnableDefend = true;

  BeamTech& beam = Entry(t.BeamTechs, 0);
  beam.Common = MakeCommon(730, "Laser Turret", 300, {791, 792, 793}, kModuleBases);
  beam.Weapon.Damage = 1.5f;
  beam.Weapon.Range = 40;
  beam.AddEReq = 10;
  beam.AddScale = 1;
  beam.AddCharge = 1;

  LauncherTech& launcher = Entry(t.LauncherTechs, 0);
  launcher.Common = MakeCommon(740, "Missile Turret", 350, {741, 795}, kModuleBases);
  // These are indices into the ordnance table filled at the end of this function, which defines 1
  // to 3.
  launcher.Ordnance.Append(1);
  launcher.Ordnance.Append(2);
  launcher.Ordnance.Append(3);
  launcher.EnableDefend = true;
  launcher.AddEReq = 3;
  launcher.AddTrack = 8;
  LauncherTech& torpedoes = Entry(t.LauncherTechs, 1);
  // It disables itself, so the offer is gone once it has been taken.
  torpedoes.Common = MakeCommon(741, "", 400, {}, {741});
  torpedoes.Ordnance.Append(1);
  torpedoes.Ordnance.Append(9);  // no such ordnance: skipped
  torpedoes.AddEReq = 1;

  ReactorTech& reactor = Entry(t.ReactorTechs, 0);
  reactor.Common = MakeCommon(750, "Reactor", 180, {751, 753}, kModuleBases);
  reactor.AddPower = 15;
  reactor.AddCells = 50;
  reactor.AddScale = 1;
  ReactorTech& boost = Entry(t.ReactorTechs, 1);
  boost.Common = MakeCommon(751, "", 150);
  boost.Common.AddUpgrade = true;
  boost.AddPower = 5;
  // Element 3 is 753; 752 stays undefined.
  ReactorTech& breeder = Entry(t.ReactorTechs, 3);
  breeder.Common = MakeCommon(753, "", 800);
  breeder.Common.AddUpgrade = true;
  breeder.AddBreed = 2;

  ShieldTech& shield = Entry(t.ShieldTechs, 0);
  shield.Common = MakeCommon(760, "Shield Generator", 200, {761}, kModuleBases);
  shield.AddEReq = 6;
  shield.AddPower = 120;
  shield.AddBase = 4;
  shield.AddFocus = 10;
  shield.AddRecover = 10;
  ShieldTech& capacity = Entry(t.ShieldTechs, 1);
  capacity.Common = MakeCommon(761, "", 150);
  capacity.Common.AddUpgrade = true;
  capacity.AddPower = 60;

  EngineeringTech& works = Entry(t.EngineeringTechs, 0);
  works.Common = MakeCommon(770, "Engineering", 150, {772}, kModuleBases);
  works.AddEReq = 3;
  works.AddRepair = 4;
  works.AddProduction = 2;
  works.AddSalvage = 10;
  works.AddScale = 1;
  EngineeringTech& salvage = Entry(t.EngineeringTechs, 2);
  salvage.Common = MakeCommon(772, "", 300);
  salvage.Common.AddUpgrade = true;
  salvage.AddSalvage = 2;

  ScienceTech& lab = Entry(t.ScienceTechs, 0);
  lab.Common = MakeCommon(780, "Science Lab", 600, {781, 784, 785}, kModuleBases);
  ScienceTech& research = Entry(t.ScienceTechs, 1);
  research.Common = MakeCommon(781, "", 1500);
  research.Common.AddUpgrade = true;
  research.AddShield = 1;
  research.AddProdScale = 0.25f;
  research.AddEnergyScale = 0.1f;
  ScienceTech& emp = Entry(t.ScienceTechs, 4);
  // 784 and 785 disable each other and themselves, so a lab that takes one device is no longer
  // offered either.
  emp.Common = MakeCommon(784, "EMP Generator", 2500, {}, {784, 785});
  emp.EnableEMP = true;
  emp.AddEReq = 12;
  ScienceTech& well = Entry(t.ScienceTechs, 5);
  well.Common = MakeCommon(785, "Gravity Well", 3000, {}, {784, 785});
  well.EnableGravWell = true;
  well.AddEReq = 10;

  Entry(t.UpgradeTechs, 0);  // 790 stays empty
  UpgradeTech& range = Entry(t.UpgradeTechs, 1);
  range.Common = MakeCommon(791, "", 200);
  range.Common.AddUpgrade = true;
  // Makes each further recording dearer: the price is 200 plus 100 for each level, so 300, then
  // 400, then 500.
  range.Common.VarCost = 100;
  range.AddRange = 1;
  UpgradeTech& damage = Entry(t.UpgradeTechs, 2);
  damage.Common = MakeCommon(792, "", 150);
  damage.Common.AddUpgrade = true;
  damage.AddDamage = 2;
  UpgradeTech& capacitors = Entry(t.UpgradeTechs, 3);
  capacitors.Common = MakeCommon(793, "", 150);
  capacitors.AddEReq = 3;
  capacitors.AddCharge = 5;
  UpgradeTech& loader = Entry(t.UpgradeTechs, 4);
  loader.Common = MakeCommon(794, "", 250);
  loader.AddEReq = 1;
  loader.AddTime = 5;
  UpgradeTech& warhead = Entry(t.UpgradeTechs, 5);
  warhead.Common = MakeCommon(795, "", 500);
  warhead.AddRange = 0.5f;
  warhead.AddDamage = 5;
  warhead.AddHP = 2;
  warhead.AddEReq = 3;
  Entry(t.UpgradeTechs, 8);  // 798 is zero-filled: no source defines it

  // Ordnance counts from 1 and element 0 stays unused. The costs come out as 100, 200 and 300.
  for (Integer o = 1; o <= 3; ++o) {
    OrdnanceTech& ordnance = Entry(t.OrdnanceTechs, o);
    ordnance.Name = "Ordnance " + std::to_string(o);
    ordnance.Cost = static_cast<Integer>(100 * o);
    ordnance.Max = 20;
    ordnance.Tech = static_cast<Integer>(o - 1);  // 0, 1, 2
    ordnance.Weapon.Type = 1;
  }
}

// A station of count empty slots at the origin with the fixture tree; slot 1 holds the tower
// when tower is set. No station model: every slot stands at the origin.
inline void MakeBareStation(Long count, bool tower = true) {
  // The tables must be in place first: the ordnance states are sized from them, and ApplyTech
  // looks 710 up in them.
  LoadFixtureTree();
  // Replacing the whole record drops the slots of an earlier station, so the new ones number from
  // 1 again.
  Station = StationRec{};
  Station.Exists = kTrue;
  Station.HullFraction = 1;
  // A factor of 1 changes nothing it is multiplied into, so tests can work out amounts from the
  // table prices alone, such as 180 x 0.8 for a salvaged reactor.
  Station.Engineering.SalvageFactor = 1;
  Station.Engineering.ProductionCostFactor = 1;
  Station.EmpTargetThreshold = 10;
  Station.TesseractHullThreshold = 0.5f;
  // One state for each ordnance index, here 1 to 3.
  Station.OrdnanceStates.Resize(TechTables.OrdnanceTechs.Upper());
  // The counter starts at 0 but the slots are numbered from 1: a count of 4 gives slots 1 to 4.
  for (Long i = 0; i < count; ++i) {
    D3DVECTOR at{};
    AddHardpoint(at, D3DVECTOR{});
  }
  // Comes after the loop because slot 1 has to exist; with a count of 0 there would be no slot to
  // take the tower. The first flag is off so that CommandBarBuilds is not raised by the setup, and
  // the second so that the tower is built for use and not for display.
  if (tower) ApplyTech(1, 710, false, false);
}
