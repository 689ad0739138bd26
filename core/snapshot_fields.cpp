// The wave snapshot's field list: every stored value of the battle in file order, written once
// and run over both the writer and the reader, so the two cannot drift apart.
//
// Traps of the layout: records 7 to 18 are six identical KillPoints / Kills pairs; the Weapon
// block follows the technology file's order, not the record's; a slot's targeting switches are
// eleven Boolean records in one order while an ordnance state's are one 22-byte record in
// another; a grid ship part is stored Ship first; each cell stores ShipParts, EnemyShots, then
// PlayerShots. The target lists, a ship's candidates and the values the file does not hold are
// left as a re-created record has them; the loader sets what it must.
//
// Every stored record type is guarded by its size below: a field added to one stops the build
// here until it is added, deliberately, either to the field list or to the values a load resets
// (and the size is updated).
#include "core/datafields.h"
#include "core/snapshots_internal.h"

namespace {

// The record sizes the field list was written against (x86-64, libstdc++).
#define KALVYN_STORED_RECORD(type, size) \
  static_assert(sizeof(type) == (size), #type " changed: add the field to the snapshot field list or its resets")
KALVYN_STORED_RECORD(Graphic, 12);
KALVYN_STORED_RECORD(Weapon, 52);
KALVYN_STORED_RECORD(TargetCandidate, 24);
KALVYN_STORED_RECORD(UpgradeLevel, 4);
KALVYN_STORED_RECORD(TargetingPrefs, 24);
KALVYN_STORED_RECORD(OrdnanceState, 36);
KALVYN_STORED_RECORD(Hardpoint, 568);
KALVYN_STORED_RECORD(TurretModule, 96);
KALVYN_STORED_RECORD(BeamModule, 100);
KALVYN_STORED_RECORD(LauncherModule, 56);
KALVYN_STORED_RECORD(ReactorModule, 20);
KALVYN_STORED_RECORD(ShieldModule, 36);
KALVYN_STORED_RECORD(EngineeringModule, 24);
KALVYN_STORED_RECORD(PowerSystem, 48);
KALVYN_STORED_RECORD(ShieldSystem, 120);
KALVYN_STORED_RECORD(EngineeringSystem, 40);
KALVYN_STORED_RECORD(StationRec, 704);
KALVYN_STORED_RECORD(ShipInfo, 72);
KALVYN_STORED_RECORD(HangarBay, 16);
KALVYN_STORED_RECORD(ShipWeapon, 576);  // the return-to-rest and held-aim memos (reset by the load), the reach bounds (keyed on their frame); 568 bytes padded to whole cache lines
KALVYN_STORED_RECORD(EnemyShip, 944);  // the turn memo with its inverse and sines: reset by the load; a loaded ship owes no massing count
KALVYN_STORED_RECORD(EffectRec, 256);  // 244 bytes of fields, padded to whole cache lines for the effects walk
KALVYN_STORED_RECORD(JumpPoint, 52);
KALVYN_STORED_RECORD(Comet, 104);
KALVYN_STORED_RECORD(DebrisPiece, 76);
KALVYN_STORED_RECORD(GridShipPart, 4);
KALVYN_STORED_RECORD(GridCell, 72);
#undef KALVYN_STORED_RECORD

template <typename IO>
void TransferTarget(IO& io, TargetCandidate& t) {
  io.Value(t.Index);
  io.Value(t.Kind);
  io.Value(t.Point);
  io.Value(t.Distance);
  io.Value(t.Score);
}

template <typename IO>
void TransferMission(IO& io, SnapshotMission& m) {
  io.Value(m.Resources);
  io.Value(m.PlayerRank);
  io.Value(m.Points);
  io.Value(m.Reloads);
  io.Value(m.TotalSalvage);
  io.Value(m.ReloadPenalty);
  for (int pair = 0; pair < 6; ++pair) {
    io.Singles(&m.KillPoints[1], 6);
    io.Singles(&m.Kills[1], 6);
  }
  io.Value(m.WaveInterval);
}

template <typename IO>
void TransferBackdrop(IO& io, SnapshotParts& p) {
  io.ListOf(p.JumpPoints, [&](JumpPoint& j) {
    io.Boolean(j.Active);
    io.Reserved16();  // Reserved
    io.Value(j.Size);
    io.Value(j.Type);
    io.Value(j.SpinPhase);
    io.Value(j.Opening);
    io.Value(j.OpenDirection);
    io.Value(j.SpinSpeed);
    io.Value(j.Axis);
    io.Value(j.Position);
  });
  io.ListOf(p.Comets, [&](Comet& c) {
    io.Reserved16();  // Reserved
    io.Reserved16();  // Active, never set on a comet
    io.Value(c.NucleusSize);
    io.Value(c.Type);
    io.Value(c.Phase);
    io.Value(c.SpinPhase);
    io.Value(c.Direction);
    io.Value(c.SpinSpeed);
    io.Value(c.Angles);
    io.Value(c.Position);
    io.Value(c.Holder);
    io.Value(c.SemiAxisA);
    io.Value(c.SemiAxisB);
    io.Value(c.FocusOffset);
    io.Value(c.OrbitCentre);
    io.Value(c.SunPosition);
    io.Value(c.YawDeg);
    io.Value(c.Speed);
    io.Value(c.TiltDeg);
  });
  io.ListOf(p.Debris, [&](DebrisPiece& d) {
    io.Reserved16();  // Reserved
    io.Reserved16();  // Active, never set on debris
    io.Value(d.Size);
    io.Value(d.Type);
    io.Value(d.SpinPhase);
    io.Reserved32();  // Phase2, which nothing uses
    io.Value(d.SpinDirection);
    io.Value(d.SpinSpeed);
    io.Value(d.Angles);
    io.Value(d.Position);
    io.Value(d.Holder);
    io.Value(d.Speed);
    io.Value(d.Value);
    io.Value(d.Direction);
  });
}

template <typename IO>
void TransferSlot(IO& io, Hardpoint& h) {
  io.Boolean(h.Exists);
  io.Value(h.PowerLevel);
  io.Value(h.PowerPriority);
  io.Value(h.PowerAllocated);
  io.Value(h.PowerDemand);
  io.Value(h.EffectLink);
  io.Value(h.ControlGroup);
  io.Value(h.TechId);
  io.Value(h.RestDirection);
  io.Value(h.TurretInverse);
  io.Value(h.RestAngles);
  io.Value(h.UpgradeCount);
  io.Value(h.InverseWorld);
  io.Value(h.World);
  io.Value(h.Rotation);
  io.Value(h.TurretWorld);
  io.Value(h.Position);
  io.Value(h.FamilyIndex);
  io.Value(h.Kind);
  io.Value(h.PendingCost);
  io.Value(h.BuildTimeLeft);
  io.Value(h.PendingTech);
  io.Value(h.InvestedValue);
  io.Value(h.AimDirection);
  io.Value(h.AimAngles);
  io.Value(h.ArcAxis);
  TransferTarget(io, h.Target);
  io.Boolean(h.Prefs.AutoTarget);
  io.Boolean(h.Prefs.PointDefence);
  io.Boolean(h.Prefs.PreferHeaviest);
  io.Boolean(h.Prefs.PreferMassed);
  io.Boolean(h.Prefs.PreferShielded);
  for (size_t c = 1; c <= 6; ++c) io.Boolean(h.Prefs.TargetClass[c]);
  io.ListOf(h.Options, [&](Integer& id) { io.Value(id); });
  io.ListOf(h.UpgradeLevels, [&](UpgradeLevel& u) {
    io.Value(u.TechId);
    io.Value(u.Level);
  });
  // Targets: not stored; a loaded slot starts with none.
}

template <typename IO>
void TransferSystems(IO& io, StationRec& s) {
  PowerSystem& power = s.Power;
  io.Value(power.EnergyMax);
  io.Value(power.StoredEnergy);
  io.Value(power.EnergyFraction);
  io.Value(power.PowerOutput);
  io.Value(power.PowerDemand);
  io.Value(power.PowerSupplied);
  io.ListOf(power.Reactors, [&](ReactorModule& r) {
    io.Value(r.Breed);
    io.Value(r.Cells);
    io.Value(r.Output);
    io.Value(r.Hp);
    io.Value(r.Scale);
  });

  ShieldSystem& shields = s.Shielding;
  io.Integers(&shields.ShieldSector[1], 36);
  io.Value(shields.ShieldFraction);
  io.Value(shields.ShieldGlow);
  io.Value(shields.ShieldMaxTotal);
  io.Value(shields.ShieldTotal);
  io.ListOf(shields.Shields, [&](ShieldModule& g) {
    io.Value(g.Regen);
    io.Value(g.EnergyReq);
    io.Value(g.Focus);
    io.Value(g.Hp);
    io.Value(g.Inv);
    io.Value(g.Capacity);
    io.Value(g.Charge);
    io.Value(g.Strength);
    // Sectors and Recover: not stored; the load recomputes Recover, the shield update Sectors.
  });

  EngineeringSystem& engineering = s.Engineering;
  io.Value(engineering.ProductionCostFactor);
  io.Value(engineering.ProductionRate);
  io.Value(engineering.RepairRate);
  io.Value(engineering.SalvageFactor);
  io.ListOf(engineering.EngineeringModules, [&](EngineeringModule& e) {
    io.Value(e.EnergyReq);
    io.Value(e.Hp);
    io.Boolean(e.Mining);
    io.Value(e.Comet);
    io.Value(e.Scale);
    io.Value(e.Production);
    io.Value(e.Repair);
    io.Value(e.Salvage);
  });

  io.Value(s.EnergyScale);
  io.Value(s.ProductionScale);
  io.Value(s.ShieldBonus);
  io.Value(s.DeviceCharge);
  io.Boolean(s.DischargeRequest);
  io.Value(s.EmpTimer);
  io.Value(s.EmpTargetThreshold);
  io.Value(s.TargetsInEmpRange);
  io.Value(s.ShieldsInEmpRange);
  io.Value(s.DeviceEnergyReq);
  io.Value(s.GravityTimer);
  io.Value(s.TesseractHullThreshold);
  io.Value(s.ScienceLabHp);
  io.Value(s.IonTimer);
  io.Boolean(s.ManualDischarge);
  io.Boolean(s.TesseractActive);
}

template <typename IO>
void TransferWeaponModules(IO& io, StationRec& s) {
  io.ListOf(s.Turrets, [&](TurretModule& t) {
    io.Boolean(t.PointDefence);
    io.Value(t.EnergyReq);
    io.Value(t.Charge);
    io.Value(t.UpgradeTime);
    io.Value(t.Time);
    io.Value(t.Speed);
    io.Value(t.Barrel);
    io.Value(t.Hp);
    io.Value(t.Scale);
    io.Value(t.Sfx);
    io.Value(t.Track);
    TransferGraphic(io, t.Graphic);
    TransferWeapon(io, t.Weapon);
  });
  io.ListOf(s.Beams, [&](BeamModule& b) {
    io.Value(b.Charge);
    io.Value(b.MaxCharge);
    io.Value(b.ChargeRate);
    io.Boolean(b.PointDefence);
    io.Value(b.EnergyReq);
    io.Value(b.Burst);
    io.Value(b.Time);
    io.Value(b.Hp);
    io.Value(b.Scale);
    io.Value(b.Sfx);
    io.Value(b.Track);
    TransferGraphic(io, b.Graphic);
    TransferWeapon(io, b.Weapon);
  });
  io.ListOf(s.Launchers, [&](LauncherModule& l) {
    io.Boolean(l.PointDefence);
    io.Value(l.DamageBonus);
    io.Value(l.EnergyReq);
    io.Value(l.Charge);
    io.Value(l.Time);
    io.Value(l.Tube);
    io.Value(l.HPBonus);
    io.Value(l.Hp);
    io.Value(l.RangeBonus);
    io.Value(l.Track);
    io.ListOf(l.Ordnance, [&](Integer& o) { io.Value(o); });
  });
  io.ListOf(s.OrdnanceStates, [&](OrdnanceState& o) {
    io.Value(o.Queued);
    io.Boolean(o.Paused);
    io.Value(o.Progress);
    TargetingPrefs& p = o.Prefs;
    VBool block[11] = {p.AutoTarget, p.PreferShielded, p.PointDefence, p.PreferMassed, p.PreferHeaviest};
    for (size_t c = 1; c <= 6; ++c) block[4 + c] = p.TargetClass[c];
    io.Booleans(block, 11);
    p.AutoTarget = block[0];
    p.PreferShielded = block[1];
    p.PointDefence = block[2];
    p.PreferMassed = block[3];
    p.PreferHeaviest = block[4];
    for (size_t c = 1; c <= 6; ++c) p.TargetClass[c] = block[4 + c];
    io.Value(o.Stock);
  });
  // IncomingThreats and Targets: not stored; a loaded station starts with none.
}

template <typename IO>
void TransferStation(IO& io, StationRec& s) {
  io.Boolean(s.Exists);
  io.Value(s.TechLevel);
  io.Value(s.InverseWorld);
  io.Value(s.World);
  io.Value(s.Rotation);
  io.Value(s.PointDefenceRange);
  io.Value(s.RotationPhase);
  io.Value(s.RotationDirection);
  io.Value(s.DeathStep);
  io.Value(s.RotationSpeed);
  io.Value(s.DeathPhase);
  io.Value(s.RotationAxis);
  io.Value(s.Armour);
  io.Value(s.HullFraction);
  io.Value(s.MaxHull);
  io.Value(s.Hull);
  io.ListOf(s.Hardpoints, [&](Hardpoint& h) { TransferSlot(io, h); });
  TransferSystems(io, s);
  TransferWeaponModules(io, s);
}

template <typename IO>
void TransferShipWeapon(IO& io, ShipWeapon& w) {
  io.Value(w.Arc);
  io.Boolean(w.Defend);
  io.Value(w.Charge);
  io.Value(w.EffectLink);
  io.Value(w.Barrel);
  io.Value(w.RestDirection);
  io.Value(w.InverseAim);
  io.Value(w.RestAngles);
  io.Value(w.InverseMount);
  io.Value(w.MountMatrix);
  io.Value(w.AimMatrix);
  io.Value(w.Model);
  io.Value(w.Scale);
  io.Value(w.Position);
  io.Value(w.Rate);
  io.Value(w.Sfx);
  io.Value(w.Track);
  io.Value(w.AimDirection);
  io.Value(w.AimAngles);
  io.Value(w.BarrelDirection);
  TransferTarget(io, w.Target);
  TransferGraphic(io, w.Graphic);
  TransferWeapon(io, w.Weapon);
}

template <typename IO>
void TransferShip(IO& io, EnemyShip& s) {
  ShipInfo& info = s.Info;
  io.Boolean(info.Alive);
  io.Value(info.AIMode);
  io.Value(info.EmpTimer);
  io.Value(info.GravityTimer);
  io.Value(info.IonTimer);
  io.Value(info.Level);
  io.Value(info.Model);
  io.Value(info.Name);
  io.Boolean(info.Spawned);
  io.Value(info.Race);
  io.Value(info.Class);
  io.Value(info.Value);
  io.Value(s.Angles);
  io.Value(s.InverseWorld);
  io.Value(s.World);
  io.Value(s.Rotation);
  io.Value(s.Spare);
  io.Boolean(s.GridDirty);
  // A count still owed to the ship is stored as the count would have written it.
  std::array<Integer, 11> near = s.NearCount;
  for (Integer r = 1; r <= 10; ++r) near[r] = ShipNearCount(s, r);
  io.Integers(&near[1], 10);
  if constexpr (IO::Reading) {
    s.NearCount = near;
    s.MassOwed = 0;
  }
  io.Value(s.Position);
  for (size_t k = 1; k <= 4; ++k) {
    io.Value(s.GridCells[k]);
    io.Value(s.GridSlots[k]);
  }
  io.Value(s.EngageRange);
  io.Value(s.AIState);
  io.Value(s.Anchor);
  io.Value(s.Waypoint);
  io.Value(s.RotSpeed);
  io.Value(s.Speed);
  io.Value(s.Facing);
  io.Value(s.Heading);
  io.Value(s.Armour);
  io.Value(s.HullFraction);
  io.Value(s.HullMax);
  io.Value(s.Hull);
  io.Value(s.ShieldFraction);
  io.Value(s.ShieldGlow);
  io.Value(s.ShieldMax);
  io.Value(s.Shield);
  io.Value(s.ShieldStrength);
  io.ListOf(s.HangarBays, [&](HangarBay& b) {
    io.Value(b.CraftDesign);
    io.Value(b.Remaining);
    io.Value(b.Flight);
    io.Value(b.Type);
    io.Value(b.Timer);
    io.Value(b.Interval);
  });
  io.ListOf(s.Weapons, [&](ShipWeapon& w) { TransferShipWeapon(io, w); });
  // Candidates, DeathStep and the animation values: not stored; the load sets them.
}

template <typename IO>
void TransferEffect(IO& io, EffectRec& e) {
  io.Boolean(e.Active);
  io.Value(e.Kind);
  io.Value(e.GridSlot);
  io.Value(e.GridCell);
  io.Value(e.Position);
  io.Value(e.Angle);
  io.Value(e.Loops);
  io.Value(e.Gfx);
  io.Value(e.Value);
  io.Value(e.Hue);
  io.Value(e.Saturation);
  io.Value(e.Size);
  io.Value(e.AgeRate);
  io.Value(e.Age);
  io.Value(e.Spare);
  io.Value(e.AngleAxis);
  io.Value(e.Strength);
  io.Boolean(e.HullPassed);
  io.Value(e.LastHitIndex);
  io.Boolean(e.ShieldPassed);
  io.Value(e.LastHitKind);
  io.Value(e.Travelled);
  io.Value(e.Speed);
  io.Value(e.Direction);
  io.Value(e.Drift);
  io.Value(e.Velocity);
  io.Value(e.Axis);
  io.Value(e.OwnerSub);
  io.Value(e.OwnerIndex);
  io.Value(e.OwnerPoint);
  io.Value(e.OwnerKind);
  io.Value(e.TargetSub);
  io.Value(e.TargetIndex);
  io.Value(e.AimPoint);
  io.Value(e.TargetPoint);
  io.Value(e.TargetKind);
  TransferWeapon(io, e.Weapon);
}

template <typename IO>
void TransferGrid(IO& io, ProximityGridCells& grid) {
  for (auto& column : grid) {
    for (GridCell& cell : column) {
      io.ListOf(cell.ShipParts, [&](GridShipPart& part) {
        io.Value(part.Ship);
        io.Value(part.Part);
      });
      io.ListOf(cell.EnemyShots, [&](Integer& e) { io.Value(e); });
      io.ListOf(cell.PlayerShots, [&](Integer& e) { io.Value(e); });
    }
  }
}

template <typename IO>
void Transfer(IO& io, SnapshotParts& p) {
  TransferMission(io, p.Mission);
  TransferBackdrop(io, p);
  TransferStation(io, p.Station);
  io.ListOf(p.EnemyShips, [&](EnemyShip& s) { TransferShip(io, s); });
  io.ListOf(p.ActiveEffects, [&](EffectRec& e) { TransferEffect(io, e); });
  TransferGrid(io, p.Grid);
}

}  // namespace

void TransferSnapshot(SnapshotImageWriter& io, SnapshotParts parts) { Transfer(io, parts); }
void TransferSnapshot(RecordWriter& io, SnapshotParts parts) { Transfer(io, parts); }
void TransferSnapshot(RecordReader& io, SnapshotParts parts) { Transfer(io, parts); }
void TransferSnapshot(RecordDigest& io, SnapshotParts parts) { Transfer(io, parts); }
