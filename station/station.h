// The player station: one record, Mission.Station (a StationRec inside the mission record of
// core/mission.h), with its slots (Hardpoint), one list of module records per module family, the
// power, shield and engineering systems, the science lab's device state, the per-ordnance state
// and the station-wide target lists; the target entry (TargetCandidate) that the station, the
// effects and the enemy ships share; and the player's selection.
//
// The records own no behaviour: the station's procedures, the enemy fleet and the effects read and
// write their fields directly. Every list is 1-based (element 0 exists and stays empty, so an index
// 0 in FamilyIndex, ScienceLabHp, EffectLink or Comet means "none"); a family list is compacted by
// moving its last record into the freed index and renaming that one slot's FamilyIndex.
// Booleans are VBool (-1 / 0) because the wave snapshots store them as 16-bit values.
#pragma once

#include <array>

#include "core/tech.h"
#include "core/types.h"
#include "core/weapon.h"

// One target entry. Index 0 or Kind 0 means no target.
struct TargetCandidate {
  Integer Index = 0;    // in EnemyShips (kind 4) or ActiveEffects (kind 10)
  Integer Kind = 0;     // ObjectKind of the target: 4 a ship, 10 an effect
  Single Distance = 0;  // from the weapon's slot, in the slot's frame (five times the world distance)
  Single Score = 0;     // how much the weapon wants this target
  D3DVECTOR Point;      // aim point in the target's own frame; (0, 0, 0) its centre
};

// A technology recorded on a slot with the number of times it was applied there.
struct UpgradeLevel {
  Integer TechId = 0;
  Integer Level = 0;  // 1 on first entry
};

// The targeting switches of a slot or of an ordnance type.
struct TargetingPrefs {
  VBool AutoTarget = kFalse;
  VBool PreferShielded = kFalse;
  VBool PointDefence = kFalse;
  VBool PreferMassed = kFalse;
  VBool PreferHeaviest = kFalse;
  std::array<VBool, 7> TargetClass = {};  // by ShipClass 1 .. 6; element 0 unused
};

// Production and targeting state of one ordnance type (same index as OrdnanceTechs).
struct OrdnanceState {
  TargetingPrefs Prefs;
  Single Progress = 0;  // production progress of the next item
  Integer Queued = 0;   // items ordered; negative: continuous production
  Integer Stock = 0;    // items in store, at most the ordnance's Max
  VBool Paused = kFalse;
};

// One module slot of the station.
struct Hardpoint {
  Integer TechId = 0;        // module technology last installed; 700 an empty slot
  VBool Exists = kFalse;     // drawn, pickable and offered (the tutorial hides slots through it)
  Integer Kind = 0;          // ModuleKind: 0 empty, 1 command tower, 2 turret, 3 beam, 4 launcher,
                             // 5 reactor, 6 shield, 7 engineering, 8 science lab, 9-11 lab devices
  Integer FamilyIndex = 0;   // index of the module's record in its family list (kinds 2-7), else 0
  Integer ControlGroup = 0;  // digit key the player assigned, 0 none
  D3DVECTOR Position;        // in station space
  D3DVECTOR RestAngles;      // mounting angles (x pitch, y yaw)
  D3DVECTOR AimAngles;       // current aim of the module's turret (x pitch, y yaw)
  D3DVECTOR RestDirection;
  D3DVECTOR AimDirection;
  D3DMATRIX World;           // slot frame in station space
  D3DMATRIX Rotation;        // World without its translation
  D3DMATRIX InverseWorld;
  D3DVECTOR ArcAxis;         // axis of the firing arc in slot space
  D3DMATRIX TurretWorld;     // barrel frame in slot space (identity until the module is drawn)
  D3DMATRIX TurretInverse;
  Single PowerLevel = 0;     // 0 .. 1
  Single PowerDemand = 0;
  Single PowerAllocated = 0; // -1 when cut, then rising back to 0
  Integer PowerPriority = 0; // -1 switched off, 0 never cut, 1 high .. 3 low
  Long InvestedValue = 0;    // money spent on the slot's module and upgrades
  Integer UpgradeCount = 0;  // 1 plus the non-system upgrades bought
  Integer PendingTech = 0;   // technology under construction: 0 none, 700 dismantling
  Single BuildTimeLeft = 0;  // seconds
  Single PendingCost = 0;    // refunded when the order is cancelled
  List<Integer> Options;     // technology ids offered, ascending
  List<UpgradeLevel> UpgradeLevels;
  Long EffectLink = 0;       // ActiveEffects index of the effect the module drives, 0 none
  TargetCandidate Target;    // current target
  List<TargetCandidate> Targets;  // the module's own priority targets
  TargetingPrefs Prefs;
};

// Module records: each opens with Hp, the owning slot's index in Hardpoints.
struct TurretModule {
  Integer Hp = 0;
  Integer EnergyReq = 0;
  Integer Sfx = 0;
  ::Weapon Weapon;
  ::Graphic Graphic;
  Single Scale = 0;
  Integer Barrel = 0;
  VBool PointDefence = kFalse;
  Integer Track = 0;
  Single Charge = 0;  // reload state
  Integer Time = 0;
  Integer UpgradeTime = 0;
  Single Speed = 0;
};

struct BeamModule {
  Integer Hp = 0;
  Integer EnergyReq = 0;
  Integer Sfx = 0;
  ::Weapon Weapon;
  ::Graphic Graphic;
  Single Scale = 0;
  VBool PointDefence = kFalse;
  Integer Track = 0;
  Single Burst = 0;
  Integer Time = 0;
  Single Charge = 0;
  Single MaxCharge = 0;
  Single ChargeRate = 0;
};

struct LauncherModule {
  Integer Hp = 0;
  Integer EnergyReq = 0;
  List<Integer> Ordnance;  // OrdnanceTechs indexes
  Integer DamageBonus = 0;
  Integer RangeBonus = 0;
  Integer HPBonus = 0;
  Integer Tube = 0;
  VBool PointDefence = kFalse;
  Integer Track = 0;
  Single Charge = 0;
  Integer Time = 0;
};

struct ReactorModule {
  Integer Hp = 0;
  Single Output = 0;
  Single Cells = 0;
  Single Scale = 0;
  Single Breed = 0;
};

struct ShieldModule {
  Integer Hp = 0;
  Integer EnergyReq = 0;
  Integer Sectors = 0;  // sectors covered, recounted every frame
  Single Strength = 0;
  Single Regen = 0;
  Single Focus = 0;
  Single Recover = 0;
  Single Inv = 0;
  Single Charge = 0;    // current shield points; negative while collapsed
  Single Capacity = 0;
};

struct EngineeringModule {
  Integer Hp = 0;
  Integer EnergyReq = 0;
  Single Salvage = 0;
  VBool Mining = kFalse;
  Integer Comet = 0;  // the comet being mined, 0 none
  Single Repair = 0;
  Single Production = 0;
  Single Scale = 0;
};

// The three systems of the station.
struct PowerSystem {
  List<ReactorModule> Reactors;
  Single PowerOutput = 0;    // generated this frame
  Single PowerDemand = 0;    // summed demand of the modules switched on
  Single PowerSupplied = 0;  // demand granted this frame
  Single StoredEnergy = 0;
  Single EnergyMax = 0;
  Single EnergyFraction = 0;
};

struct ShieldSystem {
  List<ShieldModule> Shields;
  std::array<Integer, 37> ShieldSector = {};  // 10-degree sectors 1 .. 36: the covering Shields index, 0 none
  Single ShieldTotal = 0;
  Single ShieldMaxTotal = 0;
  Single ShieldFraction = 0;
  Single ShieldGlow = 0;  // visibility of the shield bubble after a hit
};

struct EngineeringSystem {
  List<EngineeringModule> EngineeringModules;
  Single RepairRate = 0;
  Single SalvageFactor = 0;
  Single ProductionRate = 0;
  Single ProductionCostFactor = 0;
};

// The player's station.
struct StationRec {
  VBool Exists = kFalse;        // False once destroyed
  D3DVECTOR Position;
  Integer DeathStep = 0;        // 0 intact; 1 .. 50 of the destruction sequence
  Single DeathPhase = 0;
  Single RotationPhase = 0;
  Single RotationSpeed = 0;
  Integer RotationDirection = 0;
  D3DVECTOR RotationAxis;
  D3DMATRIX World;              // yaw by the creation angle, then the position
  D3DMATRIX Rotation;
  D3DMATRIX InverseWorld;
  List<Hardpoint> Hardpoints;   // slot 1 is the command tower's
  List<OrdnanceState> OrdnanceStates;
  Integer TechLevel = 0;        // 0-based
  Single Hull = 0;
  Single MaxHull = 0;
  Single HullFraction = 0;
  Integer Armour = 0;
  List<TurretModule> Turrets;
  List<BeamModule> Beams;
  List<LauncherModule> Launchers;
  PowerSystem Power;
  ShieldSystem Shielding;
  EngineeringSystem Engineering;
  Integer ScienceLabHp = 0;     // slot of the science lab or its device, 0 none
  Integer DeviceEnergyReq = 0;
  VBool ManualDischarge = kFalse;
  Single DeviceCharge = 0;      // 0 .. 1
  VBool DischargeRequest = kFalse;
  Single EmpTimer = 0;
  Single IonTimer = 0;
  Single GravityTimer = 0;
  Single ShieldBonus = 0;
  Single ProductionScale = 0;
  Single EnergyScale = 0;
  Integer EmpTargetThreshold = 0;
  Integer ShieldsInEmpRange = 0;  // counted by the enemy fleet every frame
  Integer TargetsInEmpRange = 0;
  VBool TesseractActive = kFalse;
  Single TesseractHullThreshold = 0;
  List<TargetCandidate> Targets;          // station-wide priority targets
  List<TargetCandidate> IncomingThreats;  // enemy missiles, torpedoes, drones in point-defence range
  Single PointDefenceRange = 0;
};

// The player's selection: up to 5 slot indexes in the order added, or one enemy ship.
struct SelectionState {
  List<Integer> Selection;
  Integer SelectionFocus = 0;  // 0 the whole selection; n entry n alone
  Integer SelectionKind = 0;   // 0 nothing, 1 station slots, 4 an enemy ship
  Single SelectionPulse = 0;   // animation phase of the selection markers
};

// Values of Hardpoint.Kind. Kinds 2 .. 7 own a record in their family list (FamilyIndex).
enum ModuleKind : Integer {
  ModuleEmpty = 0,
  ModuleCommandTower = 1,
  ModuleTurret = 2,        // Turrets
  ModuleBeam = 3,          // Beams
  ModuleLauncher = 4,      // Launchers
  ModuleReactor = 5,       // Power.Reactors
  ModuleShield = 6,        // Shielding.Shields
  ModuleEngineering = 7,   // Engineering.EngineeringModules
  ModuleScienceLab = 8,    // ScienceLabHp names the slot
  ModuleEmpGenerator = 9,  // the lab's devices
  ModuleGravityWell = 10,
  ModuleTesseract = 11,
};

// Technology families: the family base of an id (GetTechFamily). The index into the family's
// table in TechTables is the id minus the base; every id from 790 up is an upgrade.
enum TechFamily : Integer {
  FamilyNone = 0,  // below 700 and 701 .. 709
  FamilyEmpty = 700,  // the empty slot: applying it dismantles
  FamilyStation = 710,
  FamilyTurret = 720,
  FamilyBeam = 730,
  FamilyLauncher = 740,
  FamilyReactor = 750,
  FamilyShield = 760,
  FamilyEngineering = 770,
  FamilyScience = 780,
  FamilyUpgrade = 790,
};

// Mission.Station by its short name.
extern StationRec& Station;

// ---- Creation and slots -------------------------------------------------------------------------

// One slot of the station's layout, in station-model units (AddHardpoint scales them): the slot
// stands at AnglesToDirection(PlaceYaw, 0, Radius) lifted by Height, and is mounted at yaw Yaw.
// The command tower's slot sits on the axis (radius 0).
struct SlotPlace {
  Single PlaceYaw = 0;
  Single Radius = 0;
  Single Height = 0;
  Single Yaw = 0;
};
constexpr Long kCompactSlotCount = 22;  // the menu backdrop, the showcase and the tutorial
constexpr Long kFullSlotCount = 28;     // campaign missions
// The slots in creation order (slot 1 first): the compact or the full layout.
const SlotPlace* StationSlotLayout(bool full);

// A fresh station: every field reset (ManualDischarge kept), the slots of the layout (compact for
// sector 0 or a tutorial lesson), the command tower with the difficulty's tower levels (711 ten,
// five, three, two or one times for difficulty 0 .. 4) and one ordnance state per ordnance type.
void CreateStation(const D3DVECTOR& position, Integer sector, Integer difficulty, Single rotationDeg);
// Appends an empty slot. position is in station-model units and is scaled IN PLACE by the station
// model's ScaleZ (the caller's vector changes); angles holds x pitch and y yaw.
void AddHardpoint(D3DVECTOR& position, const D3DVECTOR& angles);

// ---- Technology lookup, options and application ---------------------------------------------------

// The family base of an id (a TechFamily value).
Integer GetTechFamily(Integer techId);
// The id's common block, with its index in its family table in familyIndex; EmptyTech (index 0)
// for 700. An id in no family, past its family table or naming a technology no source defines
// gives an empty block (ID 0) and leaves familyIndex as it was.
const TechCommon& GetTechCommon(Integer& familyIndex, Integer techId);
// Index of the slot's UpgradeLevels entry for the id, 0 if none.
Integer FindUpgradeLevel(Integer hp, Integer techId);
// Records one more level of the id on the slot (a new entry at level 1 the first time).
void AddUpgradeLevel(Integer hp, Integer techId);
// Adds the id to the slot's options unless present or negative.
void AddOption(Integer hp, Integer techId);
// Removes the id from the slot's options: the last option moves into its place.
void RemoveOption(Integer hp, Integer techId);
// Sorts the slot's options ascending.
void SortOptions(Integer hp);

// The price of a technology on a slot: BaseCost + upgradeCount x LvlCost + level x VarCost, level
// being one more than the times the slot recorded it. The products are formed in 32 bits, so the
// price the command bar shows, the dispatcher charges and ApplyTech invests always agree.
inline Single TechPrice(const TechCommon& t, Integer upgradeCount, Integer level) {
  const Long upgrades = static_cast<Long>(upgradeCount) * t.LvlCost;
  const Long levels = static_cast<Long>(level) * t.VarCost;
  return static_cast<Single>(static_cast<double>(t.BaseCost) + upgrades + levels);
}

// The one entry through which a technology takes effect on slot hp: 700 dismantles, a module
// technology installs or raises its module, 790 and above upgrade a weapon module; the price is
// added to the slot's InvestedValue and the technology's Enables / Disables shape the options.
// Refresh rebuilds the command bar at the end (and lets a dismantle close its popup); DisplayOnly
// (the engineering database's sample slot) builds switched off and records every technology.
// The arguments are taken by value: the build timer passes the slot's own PendingTech, which the
// application clears before the technology takes effect.
void ApplyTech(Integer hp, Integer techId, bool refresh, bool displayOnly);

// ---- Station update and systems ------------------------------------------------------------------
//
// Every system procedure takes a flag that lets time act; with it off (after a change of modules)
// it only recomputes its figures.

// Per-frame station update: finished build orders, power, shields, engineering, the lab's device
// and the weapons; after the station's loss only the energy and shield fade and the destruction
// sequence.
void UpdateStation();
// The power budget: generation, demand, grants by priority (a cut slot rests 500 ms), the cells.
void UpdatePower(bool charge);
// The shield generators on their sectors: hardness, power, recharge, collapse and recovery.
void UpdateShields(bool recharge);
// Repair, salvage factor, ordnance production, the engineering modules' demand and, with update,
// the mining modules' beams on passing comets (an unpowered miner lets go in either case).
void UpdateEngineering(bool update);
// The science lab's device and the station's status timers.
void UpdateScienceLab();
// One weapon module of each family, by its index in Turrets, Beams or Launchers: power and
// reload, keeping or choosing a target, turning the head, firing. A module index or slot outside
// its list does nothing.
void UpdateTurret(Integer index);
void UpdateBeamModule(Integer index);
void UpdateLauncher(Integer index);

// ---- Target selection ---------------------------------------------------------------------------
//
// A target is valid for slot hp when its world position, taken into the slot's frame (object kind
// 2, five times finer than the world), lies within range / 0.2 of the slot and within arc degrees
// of the slot's ArcAxis; Distance is then that slot-frame distance.

// The best valid target for the weapon of slot hp from, in order and each only while nothing was
// found: incoming threats (canDefend and PointDefence set), the station's ordered targets, the
// slot's ordered targets, every live ship of an allowed class (AutoTarget), incoming threats
// (canDefend, PointDefence clear). Ships are scored by the switches; a threat scores its damage
// and is taken by weapon type 1 (all kinds) or 0, 3 (missiles only). Highest score wins, then the
// smaller distance, then the earlier entry. On a ship of class 3 or more up to 50 random points of
// its hull box are tried and the first valid one is aimed at; none gives no target. Threat
// entries that no longer name a live enemy missile, torpedo or drone are skipped. The empty
// candidate (Index 0) when nothing qualifies.
TargetCandidate SelectModuleTarget(Integer hp, const TargetingPrefs& prefs, Integer arc, Single range,
                                   Integer weaponType, bool canDefend, Single radius);
// The OrdnanceTechs index a launcher on slot hp fires at target: in stock, allowed by TechLevel + 1,
// reaching the target's centre with its range + rangeBonus (no arc), best scored by its own
// switches; the earlier of equal scores; 0 when none scores above 0.
Integer SelectOrdnance(Integer hp, const TargetCandidate& target, Integer rangeBonus);

// ---- Hits on the station ------------------------------------------------------------------------
//
// The effects update calls these for enemy-side projectiles, area effects and beams that reach the
// station's shield or hull ellipsoid.

// True when the shield stopped the effect; False when it goes on to the hull test.
bool HitStationShield(Integer effectIndex);
// Applies the effect to the hull; always True (the effect is done with the station this frame).
bool HitStationHull(Integer effectIndex);
// Ends the station; does nothing once it no longer exists.
void StationDestroyed();

// ---- Selection ----------------------------------------------------------------------------------
//
// Mission.PointerState.SelectionState: up to five slots in the order added, or one enemy ship.
// SelectionKind is 1 or 4 exactly while Selection has entries. Refresh / Full rebuild the command
// bar at the end. Sounds: Beep for an addition, Fail for a removal or a refusal.

// Adds Id (appended, SelectionKind = kind), or removes it when present; a sixth entry is refused.
// SelectionFocus becomes 0 in every case.
void ToggleSelection(Integer id, Integer kind, bool refresh);
// Removes the last entry equal to Id, keeping the others' order. A focus left past the end of the
// selection becomes 0.
void Deselect(Integer id, bool refresh);
// Empties the selection (focus and kind 0); Full also resets the marker pulse and rebuilds.
void ClearSelection(bool full);

// Whether a module the orders touch is switched on, as the command bar's last build found it; the
// toggle-active order switches the touched modules off while it is true, on while it is false, and
// then inverts it.
extern bool SelectionActive;

// ---- Target lists -------------------------------------------------------------------------------
//
// Station.Targets (station-wide) and each slot's Targets: ship entries (kind 4) in the order
// added. The enemy fleet removes a dying ship and renames a ship moved to another index.

// Removes the ship when present (sound Fail), else appends it (sound Beep).
void ToggleStationTarget(Integer enemyId);
// Every entry naming oldId names newId; nothing is added or removed.
void RenameStationTarget(Integer oldId, Integer newId);
// Removes the ship's (last) entry; nothing and no sound when it is absent.
void RemoveStationTarget(Integer enemyId);
// The same on the own list of slot hp (a slot outside Hardpoints changes nothing).
void ToggleModuleTarget(Integer enemyId, Integer hp);
void RenameModuleTarget(Integer oldId, Integer newId, Integer hp);
void RemoveModuleTarget(Integer enemyId, Integer hp);

// ---- Drawing the station ------------------------------------------------------------------------
//
// Once per frame, after the backdrop and before the enemy ships: the hull and its window glow, every
// slot's plate, module and overlays, the module effects, then the hull's fire, smoke and sparks.
// The plates, empty-slot markers and overlays of all slots go out in at most three draw calls.

// Draws the station into the viewport (X1, Y1)-(X2, Y2); advances RotationPhase unless the
// simulation is halted.
void DrawStation(Integer x1, Integer y1, Integer x2, Integer y2);
// One technology's models (base, turret head, barrel) placed by world: baseAngles and aimAngles are
// the mounting and aim angles in degrees (x pitch, y yaw, z roll); a glow above 0 (raised by 0.1)
// tinted by mode, the power priority (-1 .. 3). hp above 0 names the slot whose TurretWorld and
// TurretInverse receive the barrel's frame; the single-module views pass 0 and touch no slot.
void DrawModule(Integer techId, const D3DMATRIX& world, const D3DVECTOR& baseAngles, const D3DVECTOR& aimAngles,
                Single scale, Single glow, Long mode, Integer hp);

// ---- World clicks and markers -------------------------------------------------------------------

// A click in the 3D view along the pick ray (PointerState.PickOrigin, PickDirection): the first
// existing slot under it, else the first live ship, selects (action 0 and any other value) or, for
// a ship with action 1, toggles a target of the selected modules (when the command bar offers
// module targeting) or of the station. A click on nothing clears the selection (action 0) or ends
// the target pick (action 1), with the fail sound.
void HandleWorldClick(Integer action);
// The mission screen's overlays, drawn in this order after the station, the ships and the effects:
// rings under the ordered targets and the pick cursor; rings around the selected slots or ship
// with the ship's hull and shield bars; the ring of 36 shield sectors with the arc being placed.
void DrawTargetMarkers();
void DrawSelectionMarkers();
void DrawShieldArcs();
