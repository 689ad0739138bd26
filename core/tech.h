// Technology tables: everything the player can build on a hardpoint, loaded once at start-up into
// TechTables from DataPath "KalvynTech.dat" or, in developer mode, from DevPath "KalvynTech.ini",
// and regenerated into "KalvynTech.dat" at exit in developer mode.
//
// Technology ids by family: 700 the empty slot, 710.. station, 720.. turret, 730.. beam,
// 740.. launcher, 750.. reactor, 760.. shield, 770.. engineering, 780.. science lab and devices,
// 790 and above module upgrades. In the nine family lists element i is technology base + i and
// element 0 is a real entry (the family's first id), except that the compiled file does not
// carry upgrade element 0 (790), which stays empty. Elements for ids that no source defines
// stay zero-filled. OrdnanceTechs is 1-based in file order.
#pragma once

#include <string>

#include "core/types.h"
#include "core/weapon.h"

// An icon rectangle in texture coordinates: a square of side 0.125.
struct IconRect {
  Single U1 = 0, V1 = 0, U2 = 0, V2 = 0;
};

// The block that opens every technology record.
struct TechCommon {
  Integer ID = 0;            // technology id
  std::string UpgradeName;   // shown when it is offered
  std::string ActiveName;    // shown when it is in place
  std::string MdleName;      // module it installs; empty for an upgrade of the module in place
  Integer System = 0;        // non-zero: a system technology, not counted as an upgrade
  Integer Tech = 0;          // technology level required before it is offered
  Integer Max = 0;           // highest level a slot may reach of it; 0 no limit
  Integer BaseCost = 0;      // price = BaseCost + upgrades x LvlCost + (level + 1) x VarCost
  Integer VarCost = 0;
  Integer LvlCost = 0;
  Single Time = 0;           // construction time
  IconRect Icon;
  Integer BaseModel = 0;     // model number of the module
  Integer AuxModel = 0;      // second model number
  Integer LinePref = 0;      // used by the command bar
  Integer TextPos = 0;       // record of its description in the message file
  List<Integer> Enables;     // ids added to the slot's options when applied (from 1)
  List<Integer> Disables;    // ids removed from the slot's options when applied (from 1)
  bool AddUpgrade = false;   // the slot records its level of this technology
};

struct StationTech {
  TechCommon Common;
  Integer AddHull = 0, AddArmr = 0, AddTech = 0, AddPower = 0, AddCells = 0;
};

struct TurretTech {
  TechCommon Common;
  Integer SFX = 0;
  ::Graphic Graphic;
  ::Weapon Weapon;
  bool EnableDefend = false;
  Integer AddEReq = 0;
  Single AddScale = 0;
  Integer AddTime = 0;
  Single AddSpeed = 0;
  Integer AddTrack = 0;
};

struct BeamTech {
  TechCommon Common;
  Integer SFX = 0;
  ::Graphic Graphic;
  ::Weapon Weapon;
  bool EnableDefend = false;
  Integer AddEReq = 0;
  Single AddScale = 0;
  Integer AddTime = 0;
  Integer AddTrack = 0;
  Single AddCharge = 0;
};

struct LauncherTech {
  TechCommon Common;
  List<Integer> Ordnance;    // OrdnanceTechs indexes (from 1)
  bool EnableDefend = false;
  Integer AddEReq = 0;
  Integer AddTime = 0;
  Integer AddTrack = 0;
};

struct ReactorTech {
  TechCommon Common;
  Integer AddPower = 0, AddCells = 0, AddBreed = 0;
  Single AddScale = 0;
};

struct ShieldTech {
  TechCommon Common;
  Integer AddEReq = 0, AddPower = 0, AddBase = 0, AddFocus = 0;
  Single AddRecover = 0;
  Integer AddInv = 0;
};

struct EngineeringTech {
  TechCommon Common;
  Integer AddEReq = 0, AddRepair = 0, AddProduction = 0, AddSalvage = 0;
  Single AddScale = 0;
  bool EnableMine = false;
};

struct ScienceTech {
  TechCommon Common;
  bool EnableEMP = false, EnableGravWell = false, EnableTessaract = false;
  Integer AddEReq = 0;
  Single AddShield = 0, AddProdScale = 0, AddEnergyScale = 0;
};

struct UpgradeTech {
  TechCommon Common;
  Integer AddEReq = 0;
  Single AddRange = 0;
  Integer AddDamage = 0;
  Single AddCharge = 0;
  Integer AddTime = 0;
  Integer AddHP = 0;
};

// One ordnance item (missiles, torpedoes, drones); no TechCommon.
struct OrdnanceTech {
  std::string Name;
  Integer Cost = 0;          // price of one item
  IconRect Icon;
  Integer Max = 0;           // stock limit
  Integer Tech = 0;          // technology level required
  Single Scale = 0;
  Integer SFX = 0;
  ::Graphic Graphic;
  ::Weapon Weapon;
};

struct TechCatalog {
  TechCommon EmptyTech;                    // technology 700
  List<StationTech> StationTechs;          // 710 + i
  List<TurretTech> TurretTechs;            // 720 + i
  List<BeamTech> BeamTechs;                // 730 + i
  List<LauncherTech> LauncherTechs;        // 740 + i
  List<ReactorTech> ReactorTechs;          // 750 + i
  List<ShieldTech> ShieldTechs;            // 760 + i
  List<EngineeringTech> EngineeringTechs;  // 770 + i
  List<ScienceTech> ScienceTechs;          // 780 + i
  List<UpgradeTech> UpgradeTechs;          // 790 + i
  List<OrdnanceTech> OrdnanceTechs;        // from 1
};

extern TechCatalog TechTables;

// Fill TechTables; false on a missing, empty or damaged file (the caller's step then fails).
bool LoadTechDat();
bool LoadTechIni();
// Write TechTables through a temporary file and an atomic rename. SaveTechIni writes the text
// source in the form LoadTechIni reads (for the developer tools and tests; the game itself only
// writes "KalvynTech.dat").
bool SaveTechDat();
bool SaveTechIni();
