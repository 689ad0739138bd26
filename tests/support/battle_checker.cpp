/*
 * Walks the whole battle state after a frame and describes in text each broken link between ships,
 * grid cells, station slots, effects and scene objects. Links kept at both ends are followed from
 * each end, so a stale entry on one side shows even when the other side looks right. The checks
 * read the global lists, change nothing, and append their messages to one shared vector in a fixed
 * order. Each guards its own indices before using them, so a fault reported by one does not stop
 * the later ones. The test assertion at the end turns that vector into a pass or a shortened
 * failure message.
 */
#include "tests/support/battle_checker.h"

#include <cmath>
#include <sstream>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies.h"

namespace {

// Streams print six significant digits by default, so two positions that differ by less can read
// the same in a message although the comparison told them apart.
std::string Text(const D3DVECTOR& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

// Exact comparison suits cells because their coordinates are whole numbers, not measured
// positions. The height counts too: a recorded cell with a y other than 0 matches no cell of the
// grid loops.
bool SameCell(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x == b.x && a.z == b.z && a.y == b.y; }

// Validity is tested first so that a wild index never reaches the list. A dead ship keeps its
// record, so a valid index alone does not make it a live target.
bool IsLiveShip(Long index) { return EnemyShips.Valid(index) && IsTrue(EnemyShips[index].Info.Alive); }

// The cell of each part by the registration rule, worked out here on its own.
void ExpectedCells(const D3DVECTOR& position, D3DVECTOR cells[5]) {
  // A cell coordinate times 5 gives the cell's centre in world units, and the side of the centre
  // on which the ship lies picks the neighbour. If the snapped x is 1, the centre is 5: a ship at
  // x 6.2 gets dx 1 and also reaches cell 2, while one at x 4 gets dx -1 and reaches cell 0.
  const D3DVECTOR c = SnapToGrid(position);
  const double cx = std::nearbyint(double(c.x) * 5), cz = std::nearbyint(double(c.z) * 5);
  const Single dx = position.x > cx ? 1.0f : (position.x < cx ? -1.0f : 0.0f);
  const Single dz = position.z > cz ? 1.0f : (position.z < cz ? -1.0f : 0.0f);
  // Parts count from 1, so element 0 stays unset and must not be read. Exactly on a centre line
  // the offset is 0 and parts share a cell; with both offsets 0 all four parts expect the same
  // one.
  cells[1] = c;
  cells[2] = D3DVECTOR{c.x + dx, 0, c.z};
  cells[3] = D3DVECTOR{c.x, 0, c.z + dz};
  cells[4] = D3DVECTOR{c.x + dx, 0, c.z + dz};
}

// Row 0 means no ship. A stray write through an index of 0 would land there, so any field that has
// left its empty value betrays one.
void CheckShipList(std::vector<std::string>& out) {
  if (EnemyShips.Upper() > kMaxEnemyShips) out.push_back("EnemyShips holds more than 32767 ships");
  const EnemyShip& zero = EnemyShips.items[0];
  if (IsTrue(zero.Info.Alive) || zero.Info.Class != 0 || !zero.Weapons.Empty() || !zero.HangarBays.Empty() ||
      !zero.Candidates.Empty() || zero.DeathStep != 0 || zero.GridSlots != std::array<Integer, 5>{})
    out.push_back("EnemyShips(0) is not empty");
}

// Goes from the grid to the ships, while CheckShipParts goes from the ships to the grid. A ship
// part records a single cell and slot, so of two entries for the same part at least one is
// reported here.
void CheckGridEntries(std::vector<std::string>& out) {
  for (int x = kGridLow; x <= kGridHigh; ++x) {
    for (int z = kGridLow; z <= kGridHigh; ++z) {
      const D3DVECTOR cell{Single(x), 0, Single(z)};
      const List<GridShipPart>& parts = GridCellAt(cell).ShipParts;
      for (Long k = 1; k <= parts.Upper(); ++k) {
        const GridShipPart& e = parts[k];
        auto where = [&] {
          return "cell " + Text(cell) + " entry " + std::to_string(k) + " (ship " + std::to_string(e.Ship) +
                 " part " + std::to_string(e.Part) + ")";
        };
        // The part indexes five-element arrays on the ship, so a number outside 1 to 4 must be
        // dropped before it is used below. The same holds for the ship index in the next test.
        if (e.Part < 1 || e.Part > 4) {
          out.push_back(where() + ": no such part");
          continue;
        }
        if (!EnemyShips.Valid(e.Ship)) {
          out.push_back(where() + ": no such ship");
          continue;
        }
        const EnemyShip& s = EnemyShips[e.Ship];
        // A dead ship does not end the checks on its entry: its recorded slot and cell are still
        // compared, so one entry can yield two messages.
        if (!IsTrue(s.Info.Alive)) out.push_back(where() + ": the ship is dead");
        if (s.GridSlots[e.Part] != k || !SameCell(s.GridCells[e.Part], cell))
          out.push_back(where() + ": the ship records slot " + std::to_string(s.GridSlots[e.Part]) + " in cell " +
                        Text(s.GridCells[e.Part]));
      }
    }
  }
}

// Two questions are asked of each part: whether its recorded slot really holds it, and whether the
// recorded cell is the one its position calls for. The second applies to fewer ships than the
// first.
void CheckShipParts(std::vector<std::string>& out) {
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& s = EnemyShips[i];
    const bool alive = IsTrue(s.Info.Alive);
    D3DVECTOR expected[5];
    ExpectedCells(s.Position, expected);
    for (Integer p = 1; p <= 4; ++p) {
      auto where = [&] { return "ship " + std::to_string(i) + " part " + std::to_string(p); };
      const Integer slot = s.GridSlots[p];
      const D3DVECTOR& cell = s.GridCells[p];
      // Slot 0 means the part is not entered, and its cell must then be back at the origin.
      if (slot == 0) {
        if (!SameCell(cell, D3DVECTOR{})) out.push_back(where() + ": slot 0 in cell " + Text(cell));
      } else if (!alive) {
        out.push_back(where() + ": a dead ship is entered in cell " + Text(cell));
      } else if (!IsGridCellInside(cell) || slot < 0 || slot > GridCellAt(cell).ShipParts.Upper()) {
        out.push_back(where() + ": slot " + std::to_string(slot) + " in cell " + Text(cell) + " does not exist");
      } else {
        // The branch above has already ruled out cells outside the grid and slots beyond the list,
        // so this lookup stays within bounds.
        const GridShipPart& e = GridCellAt(cell).ShipParts[slot];
        if (e.Ship != i || e.Part != p)
          out.push_back(where() + ": slot " + std::to_string(slot) + " of cell " + Text(cell) + " holds ship " +
                        std::to_string(e.Ship) + " part " + std::to_string(e.Part));
      }
      // Dead ships need no place, and a ship marked GridDirty may have moved since it was last
      // entered, so its old cells are not held against its new position.
      if (!alive || IsTrue(s.GridDirty)) continue;
      const D3DVECTOR& want = expected[p];
      // Inside the grid a part must be entered in the expected cell, except that slot 0 is
      // accepted when that cell is the centre. Outside the grid it must not be entered at all, so
      // a ship at the border can rightly have some parts entered and others not.
      const bool fine = IsGridCellInside(want)
                            ? (slot != 0 && SameCell(cell, want)) ||
                                  (slot == 0 && want.x == 0 && want.z == 0)  // never entered, still in the centre
                            : slot == 0;
      if (!fine)
        out.push_back(where() + " at " + Text(s.Position) + ": slot " + std::to_string(slot) + " in cell " +
                      Text(cell) + ", its place is cell " + Text(want));
    }
  }
}

// A target of a kind other than a ship or an effect: the station, a comet or a debris piece.
bool TargetObjectExists(Integer kind, Integer index) {
  // There is one station and its index is 1. An unknown kind counts as missing, so a corrupt kind
  // is reported instead of passing unnoticed.
  switch (kind) {
    case ObjectStation: return index == 1;
    case ObjectComet: return Scene.Comets.Valid(index);
    case ObjectDebris: return Scene.Debris.Valid(index);
    default: return false;
  }
}

void CheckStationReferences(std::vector<std::string>& out) {
  const SelectionState& selection = Mission.PointerState.SelectionState;
  // For a ship selection the first entry alone is examined, and an empty list is a fault because
  // Valid(1) fails. For kind 1 each entry must name an existing slot, and an empty list passes.
  if (selection.SelectionKind == ObjectShip) {
    if (!selection.Selection.Valid(1) || !IsLiveShip(selection.Selection[1]))
      out.push_back("the selection names no live ship");
  } else if (selection.SelectionKind == 1) {
    for (Long k = 1; k <= selection.Selection.Upper(); ++k)
      if (!Mission.Station.Hardpoints.Valid(selection.Selection[k]))
        out.push_back("selection entry " + std::to_string(k) + " names slot " + std::to_string(selection.Selection[k]) +
                      ", which does not exist");
  }
  // Used for the station's own list and for each slot's list. Candidates must be alive, so a ship
  // that died without being removed from a list shows here although its record still exists.
  auto checkList = [&](const List<TargetCandidate>& list, const std::string& name) {
    for (Long k = 1; k <= list.Upper(); ++k)
      if (!IsLiveShip(list[k].Index))
        out.push_back(name + " entry " + std::to_string(k) + " names ship " + std::to_string(list[k].Index) +
                      ", which is not a live ship");
  };
  const StationRec& station = Mission.Station;
  checkList(station.Targets, "Station.Targets");
  for (Long hp = 1; hp <= station.Hardpoints.Upper(); ++hp) {
    const Hardpoint& h = station.Hardpoints[hp];
    // A ship target must be alive and gets no exemption for index 0. Effect targets are left to
    // CheckEffectLinks, and for the remaining kinds index 0 means no target.
    if (h.Target.Kind == ObjectShip && !IsLiveShip(h.Target.Index))
      out.push_back("hardpoint " + std::to_string(hp) + " targets ship " + std::to_string(h.Target.Index) +
                    ", which is not a live ship");
    else if (h.Target.Kind != ObjectShip && h.Target.Kind != ObjectEffect && h.Target.Index != 0 &&
             !TargetObjectExists(h.Target.Kind, h.Target.Index))
      out.push_back("hardpoint " + std::to_string(hp) + " targets (" + std::to_string(h.Target.Kind) + ", " +
                    std::to_string(h.Target.Index) + "), which does not exist");
    checkList(h.Targets, "hardpoint " + std::to_string(hp) + " Targets");
  }
}

// ---- Effect side ----------------------------------------------------------------------------------

std::string EffectName(Long i) { return "effect " + std::to_string(i); }

bool IsEffect(Long index) { return ActiveEffects.Valid(index); }

// Validity comes first because a reference may point past the end of the list; only then is the
// kind read.
bool IsProjectile(Long index) { return IsEffect(index) && ActiveEffects[index].Kind == EffectProjectile; }

// An owner or target reference names an existing object of its kind (index 0 names none).
bool ReferenceExists(Integer kind, Integer index, Integer sub) {
  // No kind, or an index below 1, names nothing and so cannot be broken. Callers that need a real
  // object must test for that themselves.
  if (kind == ObjectNone || index < 1) return true;
  const StationRec& station = Mission.Station;
  switch (kind) {
    case ObjectStation: return index == 1;
    case ObjectModule:
    case ObjectModuleTurret: return station.Hardpoints.Valid(index);
    // The record is enough here and the ship may be dead, since an effect can outlast its owner.
    // Mounts and barrels also need a valid weapon number in sub.
    case ObjectShip: return EnemyShips.Valid(index);
    case ObjectShipMount:
    case ObjectShipBarrel: return EnemyShips.Valid(index) && EnemyShips[index].Weapons.Valid(sub);
    case ObjectJumpPoint: return Scene.JumpPoints.Valid(index);
    case ObjectComet: return Scene.Comets.Valid(index);
    case ObjectDebris: return Scene.Debris.Valid(index);
    case ObjectEffect: return IsEffect(index);
    default: return false;
  }
}

void CheckEffectList(std::vector<std::string>& out) {
  if (ActiveEffects.Upper() > kMaxEffects) out.push_back("ActiveEffects holds more than 32767 effects");
  // As with the ships, row 0 stands for no effect and must keep its empty values; a nonzero
  // GridSlot or Gfx there means that something was stored through a missing reference.
  const EffectRec& zero = ActiveEffects.items[0];
  if (zero.Kind != 0 || IsTrue(zero.Active) || zero.OwnerKind != 0 || zero.TargetKind != 0 || zero.GridSlot != 0 ||
      zero.Gfx != 0)
    out.push_back("ActiveEffects(0) is not empty");
}

// Two passes check the link both ways: the first asks each list entry whether its projectile
// points back, the second asks each entered effect whether its list holds it.
void CheckShotLists(std::vector<std::string>& out) {
  for (int x = kGridLow; x <= kGridHigh; ++x) {
    for (int z = kGridLow; z <= kGridHigh; ++z) {
      const D3DVECTOR cell{Single(x), 0, Single(z)};
      // The side is an owner kind as well: it selects the list through ShotListOf and must equal
      // the OwnerKind of each projectile found in that list.
      for (const Integer side : {1, 4}) {
        const List<Integer>& shots = GridCellAt(cell).*ShotListOf(side);
        for (Long k = 1; k <= shots.Upper(); ++k) {
          const Integer e = shots[k];
          auto where = [&] {
            return "cell " + Text(cell) + (side == 1 ? " PlayerShots " : " EnemyShots ") + std::to_string(k) +
                   " (effect " + std::to_string(e) + ")";
          };
          // An entry that is no projectile is left at once, because the index may not exist and
          // the record below would be read out of bounds.
          if (!IsProjectile(e)) {
            out.push_back(where() + ": no such projectile");
            continue;
          }
          const EffectRec& shot = ActiveEffects[e];
          if (shot.OwnerKind != side)
            out.push_back(where() + ": the projectile's side is " + std::to_string(shot.OwnerKind));
          if (shot.GridSlot != k || !SameCell(shot.GridCell, cell))
            out.push_back(where() + ": the projectile records slot " + std::to_string(shot.GridSlot) + " in cell " +
                          Text(shot.GridCell));
        }
      }
    }
  }
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
    const EffectRec& e = ActiveEffects[i];
    // Slot 0 is a projectile or other effect that is not in the grid, which is allowed, so a
    // projectile missing from all lists is not reported.
    if (e.GridSlot == 0) continue;
    auto where = [&] {
      return EffectName(i) + " (slot " + std::to_string(e.GridSlot) + " in cell " + Text(e.GridCell) + ")";
    };
    if (e.Kind != EffectProjectile) {
      out.push_back(where() + ": only projectiles are entered in the grid");
      continue;
    }
    // ShotListOf gives a null member pointer for an owner kind without a list. It has to be tested
    // before it is applied to a cell, and the cell must lie inside the grid before it is looked
    // up.
    const GridListOf<Integer> list = ShotListOf(e.OwnerKind);
    if (list == nullptr || !IsGridCellInside(e.GridCell)) {
      out.push_back(where() + ": entered without a side's list");
      continue;
    }
    const List<Integer>& shots = GridCellAt(e.GridCell).*list;
    if (!shots.Valid(e.GridSlot) || shots[e.GridSlot] != i) out.push_back(where() + ": not found in its list");
  }
}

void CheckEffectReferences(std::vector<std::string>& out) {
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
    const EffectRec& e = ActiveEffects[i];
    auto where = [&] { return EffectName(i) + " (kind " + std::to_string(e.Kind) + ")"; };
    auto owner = [&] {
      return where() + " owner (" + std::to_string(e.OwnerKind) + ", " + std::to_string(e.OwnerIndex) + ", " +
             std::to_string(e.OwnerSub) + ")";
    };
    auto target = [&] {
      return where() + " target (" + std::to_string(e.TargetKind) + ", " + std::to_string(e.TargetIndex) + ")";
    };
    // Projectiles and areas carry a side as their owner kind, so a ship owner with index 0 is
    // accepted and the weapon number is not examined. Other effects must name an object that
    // exists in full.
    if (e.Kind == EffectProjectile || e.Kind == EffectArea) {
      if (e.OwnerKind == ObjectShip && e.OwnerIndex != 0 && !EnemyShips.Valid(e.OwnerIndex))
        out.push_back(owner() + ": no such ship");
    } else if (!ReferenceExists(e.OwnerKind, e.OwnerIndex, e.OwnerSub)) {
      out.push_back(owner() + ": no such object");
    }
    // Targets are held to stricter rules than owners: a ship must be alive and an effect must be a
    // projectile. Comets and debris need only exist, and the remaining kinds pass unchecked.
    if (e.TargetIndex >= 1) {
      switch (e.TargetKind) {
        case ObjectShip:
          if (!IsLiveShip(e.TargetIndex)) out.push_back(target() + ": not a live ship");
          break;
        case ObjectComet:
        case ObjectDebris:
          if (!ReferenceExists(e.TargetKind, e.TargetIndex, 0)) out.push_back(target() + ": no such object");
          break;
        case ObjectEffect:
          if (!IsProjectile(e.TargetIndex)) out.push_back(target() + ": no such projectile");
          break;
        default:
          break;
      }
    }
    // The contact record may name a ship that has died since the hit, so its existence is tested
    // and not its life.
    if (e.LastHitKind == ObjectShip && !EnemyShips.Valid(e.LastHitIndex))
      out.push_back(where() + ": its contact record names ship " + std::to_string(e.LastHitIndex) +
                    ", which does not exist");
  }
}

// Links to effects (a slot's or ship weapon's current effect, a comet's or debris piece's beam)
// name effects that name them back; weapons shooting at effects name existing ones.
void CheckEffectLinks(std::vector<std::string>& out) {
  // A link is good when the effect names the same holder back. For slot 2 linking effect 7, effect
  // 7 must exist, be owned by one of the listed kinds and have OwnerIndex 2. A negative sub leaves
  // the weapon number out of the comparison.
  auto ownedBy = [](Long link, std::initializer_list<Integer> kinds, Long index, Long sub) {
    if (!IsEffect(link)) return false;
    const EffectRec& e = ActiveEffects[link];
    bool kindFits = false;
    for (Integer k : kinds) kindFits = kindFits || e.OwnerKind == k;
    return kindFits && e.OwnerIndex == index && (sub < 0 || e.OwnerSub == sub);
  };
  auto targetFine = [&](const TargetCandidate& t, auto name) {
    if (t.Kind == ObjectEffect && t.Index != 0 && !IsEffect(t.Index))
      out.push_back(name() + " targets effect " + std::to_string(t.Index) + ", which does not exist");
  };
  const StationRec& station = Mission.Station;
  for (Long hp = 1; hp <= station.Hardpoints.Upper(); ++hp) {
    const Hardpoint& h = station.Hardpoints[hp];
    auto name = [hp] { return "hardpoint " + std::to_string(hp); };
    if (h.EffectLink != 0 && !ownedBy(h.EffectLink, {ObjectModule, ObjectModuleTurret}, hp, -1))
      out.push_back(name() + " links effect " + std::to_string(h.EffectLink) + ", which is not its own");
    targetFine(h.Target, name);
  }
  for (Long s = 1; s <= EnemyShips.Upper(); ++s) {
    const List<ShipWeapon>& weapons = EnemyShips[s].Weapons;
    // A live ship's link must be a beam. A dead ship's link may be of another kind, but it must
    // still belong to that weapon.
    const bool alive = IsTrue(EnemyShips[s].Info.Alive);
    for (Long w = 1; w <= weapons.Upper(); ++w) {
      auto name = [s, w] { return "ship " + std::to_string(s) + " weapon " + std::to_string(w); };
      const Long link = weapons[w].EffectLink;
      if (link != 0 && !ownedBy(link, {ObjectShipMount, ObjectShipBarrel}, s, w))
        out.push_back(name() + " links effect " + std::to_string(link) + ", which is not its own");
      else if (link != 0 && alive && ActiveEffects[link].Kind != EffectBeam)
        out.push_back(name() + " links effect " + std::to_string(link) + " of kind " +
                      std::to_string(ActiveEffects[link].Kind) + ", not a beam");
      const TargetCandidate& t = weapons[w].Target;
      // A ship weapon may aim at nothing, at the station by index 1, or at a projectile whose
      // owner kind is ObjectStation. Each other combination of kind and index falls into one of
      // the three messages, apart from an effect target with index 0, which means none.
      if (t.Kind == ObjectEffect && t.Index != 0) {
        if (!IsEffect(t.Index) || ActiveEffects[t.Index].Kind != EffectProjectile ||
            ActiveEffects[t.Index].OwnerKind != ObjectStation)
          out.push_back(name() + " targets effect " + std::to_string(t.Index) + ", which is no player projectile");
      } else if (t.Kind == ObjectStation && t.Index != 1) {
        out.push_back(name() + " targets the station by index " + std::to_string(t.Index));
      } else if (t.Kind != 0 && t.Kind != ObjectStation && t.Kind != ObjectEffect) {
        out.push_back(name() + " targets an object of kind " + std::to_string(t.Kind));
      }
    }
  }
  // A ship weapon's beam is exactly the effect its weapon links.
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
    const EffectRec& e = ActiveEffects[i];
    // This is the way back from beam to weapon. A weapon holds one link, so if two beams claim the
    // same weapon, at least one of them is reported.
    if (e.Kind != EffectBeam || e.OwnerKind != ObjectShipBarrel || e.OwnerIndex < 1) continue;
    const bool linked = EnemyShips.Valid(e.OwnerIndex) && EnemyShips[e.OwnerIndex].Weapons.Valid(e.OwnerSub) &&
                        EnemyShips[e.OwnerIndex].Weapons[e.OwnerSub].EffectLink == i;
    if (!linked)
      out.push_back(EffectName(i) + " is the beam of ship " + std::to_string(e.OwnerIndex) + " weapon " +
                    std::to_string(e.OwnerSub) + ", which does not link it");
  }
  // The holder must aim at the object that names it. The reverse is not asked, so a beam may aim
  // at a comet or debris piece that does not record it as Holder.
  auto heldBy = [](Integer holder, Integer kind, Long index) {
    return IsEffect(holder) && ActiveEffects[holder].TargetKind == kind && ActiveEffects[holder].TargetIndex == index;
  };
  for (Long c = 1; c <= Scene.Comets.Upper(); ++c) {
    const Integer holder = Scene.Comets[c].Holder;
    if (holder != 0 && !heldBy(holder, ObjectComet, c))
      out.push_back("comet " + std::to_string(c) + " is held by effect " + std::to_string(holder) +
                    ", which does not aim at it");
  }
  for (Long d = 1; d <= Scene.Debris.Upper(); ++d) {
    const Integer holder = Scene.Debris[d].Holder;
    if (holder != 0 && !heldBy(holder, ObjectDebris, d))
      out.push_back("debris " + std::to_string(d) + " is held by effect " + std::to_string(holder) +
                    ", which does not aim at it");
  }
}

// A ship is alive exactly while its death sequence has not begun.
void CheckShipLives(std::vector<std::string>& out) {
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& s = EnemyShips[i];
    // Both mismatches are caught by one comparison: a live ship at step 3 fails, and so does a
    // dead ship still at step 0.
    if (IsTrue(s.Info.Alive) != (s.DeathStep == 0))
      out.push_back("ship " + std::to_string(i) + (IsTrue(s.Info.Alive) ? " is alive" : " is dead") +
                    " at death step " + std::to_string(s.DeathStep));
  }
}

bool Finite(Single v) { return std::isfinite(v); }
bool Finite(const D3DVECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// No position, hull, shield, charge or timer of the battle is NaN or infinite.
void CheckNumbers(std::vector<std::string>& out) {
  // The names are built only for a failure: this runs after every frame of long battles.
  auto expect = [&](bool fine, auto&& what) {
    // The second argument is a function that is called on failure alone, so a clean frame builds
    // no strings for these values.
    if (!fine) out.push_back(std::string(what()) + " is not a finite number");
  };
  // Dead ships are examined as well, since their records stay in the list and a NaN there could
  // still reach code that reads them.
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    const EnemyShip& s = EnemyShips[i];
    auto name = [&] { return "ship " + std::to_string(i); };
    expect(Finite(s.Position), [&] { return name() + " Position"; });
    expect(Finite(s.Hull) && Finite(s.HullFraction), [&] { return name() + " Hull"; });
    expect(Finite(s.Shield) && Finite(s.ShieldFraction) && Finite(s.ShieldGlow), [&] { return name() + " Shield"; });
    expect(Finite(s.Info.EmpTimer) && Finite(s.Info.IonTimer) && Finite(s.Info.GravityTimer), [&] { return name() + " status timers"; });
    expect(Finite(s.Facing) && Finite(s.Waypoint), [&] { return name() + " Facing or Waypoint"; });
    for (Long w = 1; w <= s.Weapons.Upper(); ++w) {
      const ShipWeapon& weapon = s.Weapons[w];
      auto wname = [&] { return name() + " weapon " + std::to_string(w); };
      expect(Finite(weapon.Charge), [&] { return wname() + " Charge"; });
      expect(Finite(weapon.AimAngles) && Finite(weapon.AimDirection), [&] { return wname() + " aim"; });
      // Point and Distance are tested whether or not the weapon has a target, so leftovers of an
      // earlier target must be finite too.
      expect(Finite(weapon.Target.Point) && Finite(weapon.Target.Distance), [&] { return wname() + " target"; });
    }
    for (Long b = 1; b <= s.HangarBays.Upper(); ++b)
      expect(Finite(s.HangarBays[b].Timer), [&] { return name() + " bay " + std::to_string(b) + " Timer"; });
  }
  for (Long i = 1; i <= ActiveEffects.Upper(); ++i) {
    const EffectRec& e = ActiveEffects[i];
    auto name = [&] { return EffectName(i); };
    expect(Finite(e.Position), [&] { return name() + " Position"; });
    expect(Finite(e.Direction) && Finite(e.Speed), [&] { return name() + " motion"; });
    expect(Finite(e.Age) && Finite(e.AgeRate), [&] { return name() + " Age"; });
    expect(Finite(e.AimPoint) && Finite(e.TargetPoint), [&] { return name() + " aim"; });
    expect(Finite(e.Weapon.Damage) && Finite(e.Strength), [&] { return name() + " damage"; });
  }
  const StationRec& station = Mission.Station;
  expect(Finite(station.Hull) && Finite(station.HullFraction), [&] { return "the station's Hull"; });
  expect(Finite(station.Shielding.ShieldTotal), [&] { return "the station's ShieldTotal"; });
  expect(Finite(station.DeviceCharge), [&] { return "the station's DeviceCharge"; });
  expect(Finite(station.EmpTimer) && Finite(station.IonTimer) && Finite(station.GravityTimer), [&] { return "the station's status timers"; });
  expect(Finite(station.Power.StoredEnergy), [&] { return "the station's StoredEnergy"; });
  // Module lists have their own numbering from 1, so the number in these messages is the module's
  // and not that of the hardpoint it sits on.
  for (Long k = 1; k <= station.Turrets.Upper(); ++k)
    expect(Finite(station.Turrets[k].Charge), [&] { return "turret module " + std::to_string(k) + " Charge"; });
  for (Long k = 1; k <= station.Beams.Upper(); ++k)
    expect(Finite(station.Beams[k].Charge) && Finite(station.Beams[k].Burst), [&] { return "beam module " + std::to_string(k) + " charge"; });
  for (Long k = 1; k <= station.Launchers.Upper(); ++k)
    expect(Finite(station.Launchers[k].Charge), [&] { return "launcher module " + std::to_string(k) + " Charge"; });
  for (Long k = 1; k <= station.Shielding.Shields.Upper(); ++k)
    expect(Finite(station.Shielding.Shields[k].Charge), [&] { return "shield module " + std::to_string(k) + " Charge"; });
  for (Long h = 1; h <= station.Hardpoints.Upper(); ++h) {
    const Hardpoint& slot = station.Hardpoints[h];
    expect(Finite(slot.AimDirection) && Finite(slot.Target.Point), [&] { return "hardpoint " + std::to_string(h) + " aim"; });
  }
  for (Long c = 1; c <= Scene.Comets.Upper(); ++c)
    expect(Finite(Scene.Comets[c].Position), [&] { return "comet " + std::to_string(c) + " Position"; });
  for (Long d = 1; d <= Scene.Debris.Upper(); ++d)
    expect(Finite(Scene.Debris[d].Position), [&] { return "debris " + std::to_string(d) + " Position"; });
}

}  // namespace

// Returns one message per fault, and an empty vector when the state is consistent. The order of
// the calls affects just the order of the messages.
std::vector<std::string> CheckBattleReferences() {
  std::vector<std::string> out;
  CheckShipList(out);
  CheckGridEntries(out);
  CheckShipParts(out);
  CheckStationReferences(out);
  CheckEffectList(out);
  CheckShotLists(out);
  CheckEffectReferences(out);
  CheckEffectLinks(out);
  CheckShipLives(out);
  CheckNumbers(out);
  return out;
}

::testing::AssertionResult BattleReferencesHold() {
  const std::vector<std::string> broken = CheckBattleReferences();
  if (broken.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  // At most 20 messages are printed so that one widespread fault does not flood the log: 35 faults
  // give 20 lines and a note of 15 more, while exactly 20 give no note.
  const size_t shown = broken.size() < 20 ? broken.size() : 20;
  for (size_t i = 0; i < shown; ++i) result << broken[i] << "\n";
  if (shown < broken.size()) result << "... and " << broken.size() - shown << " more\n";
  return result;
}
