// The checks a staged snapshot passes before it replaces the running battle: every index read
// from the file that the battle will use to index a list names an element that exists, and the
// links that the removers keep two-way (slot and module, grid entry and owner) point both ways.
// The game only ever writes snapshots that pass; a file that fails is damaged or not ours.
#include "core/gamedata.h"
#include "core/references.h"
#include "core/snapshots_internal.h"

namespace {

constexpr Integer kLastModuleKind = 11;
constexpr Integer kLastEffectKind = 4;
constexpr Integer kLastEffectGraphic = 55;

bool ZeroOrValid(Long index, Long upper) { return index == 0 || (index >= 1 && index <= upper); }

// 0, or an id whose technology exists.
bool NamesTechnology(Integer id) {
  if (id == 0) return true;
  Integer familyIndex = 0;
  return GetTechCommon(familyIndex, id).ID == id;
}

struct Checker {
  const StoredBattle& b;

  // An object reference: kind 0 .. 10; when live, an existing element of its kind's list (any
  // index for the station), for kinds 5 and 6 with a sub-index also a weapon of that ship.
  bool Reference(Integer kind, Integer index, Integer sub, bool hasSub) const {
    if (kind < ObjectNone || kind > ObjectEffect) return false;
    if (kind == ObjectNone || index < 1) return true;
    switch (kind) {
      case ObjectStation: return true;
      case ObjectModule:
      case ObjectModuleTurret: return b.Station.Hardpoints.Valid(index);
      case ObjectShip: return b.EnemyShips.Valid(index);
      case ObjectShipMount:
      case ObjectShipBarrel: return b.EnemyShips.Valid(index) && (!hasSub || b.EnemyShips[index].Weapons.Valid(sub));
      case ObjectJumpPoint: return b.JumpPoints.Valid(index);
      case ObjectComet: return b.Comets.Valid(index);
      case ObjectDebris: return b.Debris.Valid(index);
      case ObjectEffect: return b.ActiveEffects.Valid(index);
      default: return false;
    }
  }
  bool Target(const TargetCandidate& t) const { return Reference(t.Kind, t.Index, 0, false); }
  bool Effect(Long index) const { return ZeroOrValid(index, b.ActiveEffects.Upper()); }

  // The module record of a slot's family, and back: the record's Hp names the slot.
  template <typename T>
  bool FamilyLinks(const List<T>& family, Integer kind) const {
    const List<Hardpoint>& slots = b.Station.Hardpoints;
    for (Long i = 1; i <= family.Upper(); ++i) {
      const Integer hp = family[i].Hp;
      if (!slots.Valid(hp) || slots[hp].Kind != kind || slots[hp].FamilyIndex != i) return false;
    }
    return true;
  }
  // The Hp of record index of kind's family; -1 when the kind has no family or the record is missing.
  Long FamilyHp(Integer kind, Long index) const {
    const StationRec& s = b.Station;
    auto hpOf = [index](const auto& family) -> Long { return family.Valid(index) ? family[index].Hp : -1; };
    switch (kind) {
      case 2: return hpOf(s.Turrets);
      case 3: return hpOf(s.Beams);
      case 4: return hpOf(s.Launchers);
      case 5: return hpOf(s.Power.Reactors);
      case 6: return hpOf(s.Shielding.Shields);
      case 7: return hpOf(s.Engineering.EngineeringModules);
      default: return -1;
    }
  }

  bool Slots() const {
    const List<Hardpoint>& slots = b.Station.Hardpoints;
    for (Long hp = 1; hp <= slots.Upper(); ++hp) {
      const Hardpoint& h = slots[hp];
      if (h.Kind < 0 || h.Kind > kLastModuleKind) return false;
      const bool hasFamily = h.Kind >= 2 && h.Kind <= 7;
      if (hasFamily ? FamilyHp(h.Kind, h.FamilyIndex) != hp : h.FamilyIndex != 0) return false;
      if (!Effect(h.EffectLink) || !Target(h.Target)) return false;
      if (!NamesTechnology(h.TechId) || !NamesTechnology(h.PendingTech)) return false;
      for (Long k = 1; k <= h.Options.Upper(); ++k)
        if (!NamesTechnology(h.Options[k])) return false;
      for (Long k = 1; k <= h.UpgradeLevels.Upper(); ++k)
        if (!NamesTechnology(h.UpgradeLevels[k].TechId)) return false;
    }
    return true;
  }

  bool Station() const {
    const StationRec& s = b.Station;
    if (!Slots()) return false;
    if (!FamilyLinks(s.Turrets, 2) || !FamilyLinks(s.Beams, 3) || !FamilyLinks(s.Launchers, 4) ||
        !FamilyLinks(s.Power.Reactors, 5) || !FamilyLinks(s.Shielding.Shields, 6) ||
        !FamilyLinks(s.Engineering.EngineeringModules, 7))
      return false;
    for (size_t k = 1; k <= 36; ++k)
      if (!ZeroOrValid(s.Shielding.ShieldSector[k], s.Shielding.Shields.Upper())) return false;
    if (!ZeroOrValid(s.ScienceLabHp, s.Hardpoints.Upper())) return false;
    for (const EngineeringModule& e : s.Engineering.EngineeringModules.items)
      if (!ZeroOrValid(e.Comet, b.Comets.Upper())) return false;
    const Long ordnance = TechTables.OrdnanceTechs.Upper();
    for (const LauncherModule& l : s.Launchers.items)
      for (Long k = 1; k <= l.Ordnance.Upper(); ++k)
        if (!(l.Ordnance[k] >= 1 && l.Ordnance[k] <= ordnance)) return false;
    return s.OrdnanceStates.Upper() == ordnance;
  }

  bool Backdrop(bool compareScene) const {
    if (compareScene && b.JumpPoints.Upper() != Scene.JumpPoints.Upper()) return false;
    for (const Comet& c : b.Comets.items)
      if (!Effect(c.Holder)) return false;
    for (const DebrisPiece& d : b.Debris.items)
      if (!Effect(d.Holder)) return false;
    return true;
  }

  // Cell (x, 0, z) of the grid, from its indexes.
  static bool SameCell(const D3DVECTOR& cell, Long x, Long z) { return cell.x == Single(x) && cell.z == Single(z); }
  static const GridCell* CellOf(const StoredBattle& b, const D3DVECTOR& cell) {
    if (!IsGridCellInside(cell)) return nullptr;
    return &b.Grid[static_cast<size_t>(Long(cell.x) - kGridLow)][static_cast<size_t>(Long(cell.z) - kGridLow)];
  }

  bool Ships() const {
    const Long rows = Geometry.Upper();
    const Long designs = EnemyDesigns.Upper();
    for (Long s = 1; s <= b.EnemyShips.Upper(); ++s) {
      const EnemyShip& ship = b.EnemyShips[s];
      if (ship.Info.Class < 1 || ship.Info.Class > 6 || ship.Info.Race < 1 || ship.Info.Race > 3) return false;
      if (ship.Info.Model < 0 || ship.Info.Model > rows) return false;
      for (const HangarBay& bay : ship.HangarBays.items)
        if (!ZeroOrValid(bay.CraftDesign, designs)) return false;
      for (Long w = 1; w <= ship.Weapons.Upper(); ++w) {
        const ShipWeapon& weapon = ship.Weapons[w];
        if (weapon.Model < 0 || weapon.Model > rows || !Effect(weapon.EffectLink) || !Target(weapon.Target)) return false;
      }
      // Each part entered in the grid is found at its slot of its cell.
      for (size_t p = 1; p <= 4; ++p) {
        const Integer slot = ship.GridSlots[p];
        if (slot == 0) continue;
        const GridCell* cell = CellOf(b, ship.GridCells[p]);
        if (cell == nullptr || !cell->ShipParts.Valid(slot)) return false;
        const GridShipPart& entry = cell->ShipParts[slot];
        if (entry.Ship != s || entry.Part != Integer(p)) return false;
      }
    }
    return true;
  }

  bool Effects() const {
    for (Long i = 1; i <= b.ActiveEffects.Upper(); ++i) {
      const EffectRec& e = b.ActiveEffects[i];
      if (e.Kind < 0 || e.Kind > kLastEffectKind || e.Gfx < 0 || e.Gfx > kLastEffectGraphic) return false;
      if (!Reference(e.OwnerKind, e.OwnerIndex, e.OwnerSub, true) || !Reference(e.TargetKind, e.TargetIndex, e.TargetSub, true))
        return false;
      // A projectile entered in the grid is found at its slot of its side's list.
      if (e.GridSlot == 0) continue;
      const GridCell* cell = CellOf(b, e.GridCell);
      const GridListOf<Integer> side = ShotListOf(e.OwnerKind);
      if (cell == nullptr || side == nullptr) return false;
      const List<Integer>& shots = cell->*side;
      if (!shots.Valid(e.GridSlot) || shots[e.GridSlot] != i) return false;
    }
    return true;
  }

  // Every grid entry names a ship part or an effect that names this cell and slot back.
  bool Grid() const {
    for (Long x = kGridLow; x <= kGridHigh; ++x) {
      for (Long z = kGridLow; z <= kGridHigh; ++z) {
        const GridCell& cell = b.Grid[static_cast<size_t>(x - kGridLow)][static_cast<size_t>(z - kGridLow)];
        for (Long k = 1; k <= cell.ShipParts.Upper(); ++k) {
          const GridShipPart& entry = cell.ShipParts[k];
          if (!b.EnemyShips.Valid(entry.Ship) || entry.Part < 1 || entry.Part > 4) return false;
          const EnemyShip& ship = b.EnemyShips[entry.Ship];
          const size_t p = static_cast<size_t>(entry.Part);
          if (ship.GridSlots[p] != k || !SameCell(ship.GridCells[p], x, z)) return false;
        }
        if (!Shots(cell.PlayerShots, ObjectStation, x, z) || !Shots(cell.EnemyShots, ObjectShip, x, z)) return false;
      }
    }
    return true;
  }
  bool Shots(const List<Integer>& shots, Integer side, Long x, Long z) const {
    for (Long k = 1; k <= shots.Upper(); ++k) {
      if (!b.ActiveEffects.Valid(shots[k])) return false;
      const EffectRec& e = b.ActiveEffects[shots[k]];
      if (e.OwnerKind != side || e.GridSlot != k || !SameCell(e.GridCell, x, z)) return false;
    }
    return true;
  }
};

}  // namespace

bool CheckStoredBattle(const StoredBattle& battle, bool compareScene) {
  const Checker check{battle};
  return check.Station() && check.Backdrop(compareScene) && check.Ships() && check.Effects() && check.Grid();
}
