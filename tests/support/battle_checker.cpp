#include "tests/support/battle_checker.h"

#include <sstream>

#include "backdrop/backdrop.h"
#include "core/mission.h"
#include "core/references.h"
#include "enemies/enemies.h"

namespace {

std::string Text(const D3DVECTOR& v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

bool SameCell(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x == b.x && a.z == b.z && a.y == b.y; }

bool IsLiveShip(Long index) { return EnemyShips.Valid(index) && IsTrue(EnemyShips[index].Info.Alive); }

// The cell of each part by the registration rule, worked out here on its own.
void ExpectedCells(const D3DVECTOR& position, D3DVECTOR cells[5]) {
  const D3DVECTOR c = SnapToGrid(position);
  const double cx = std::nearbyint(double(c.x) * 5), cz = std::nearbyint(double(c.z) * 5);
  const Single dx = position.x > cx ? 1.0f : (position.x < cx ? -1.0f : 0.0f);
  const Single dz = position.z > cz ? 1.0f : (position.z < cz ? -1.0f : 0.0f);
  cells[1] = c;
  cells[2] = D3DVECTOR{c.x + dx, 0, c.z};
  cells[3] = D3DVECTOR{c.x, 0, c.z + dz};
  cells[4] = D3DVECTOR{c.x + dx, 0, c.z + dz};
}

void CheckShipList(std::vector<std::string>& out) {
  if (EnemyShips.Upper() > kMaxEnemyShips) out.push_back("EnemyShips holds more than 32767 ships");
  const EnemyShip& zero = EnemyShips.items[0];
  if (IsTrue(zero.Info.Alive) || zero.Info.Class != 0 || !zero.Weapons.Empty() || !zero.HangarBays.Empty() ||
      !zero.Candidates.Empty() || zero.DeathStep != 0 || zero.GridSlots != std::array<Integer, 5>{})
    out.push_back("EnemyShips(0) is not empty");
}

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
        if (e.Part < 1 || e.Part > 4) {
          out.push_back(where() + ": no such part");
          continue;
        }
        if (!EnemyShips.Valid(e.Ship)) {
          out.push_back(where() + ": no such ship");
          continue;
        }
        const EnemyShip& s = EnemyShips[e.Ship];
        if (!IsTrue(s.Info.Alive)) out.push_back(where() + ": the ship is dead");
        if (s.GridSlots[e.Part] != k || !SameCell(s.GridCells[e.Part], cell))
          out.push_back(where() + ": the ship records slot " + std::to_string(s.GridSlots[e.Part]) + " in cell " +
                        Text(s.GridCells[e.Part]));
      }
    }
  }
}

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
      if (slot == 0) {
        if (!SameCell(cell, D3DVECTOR{})) out.push_back(where() + ": slot 0 in cell " + Text(cell));
      } else if (!alive) {
        out.push_back(where() + ": a dead ship is entered in cell " + Text(cell));
      } else if (!IsGridCellInside(cell) || slot < 0 || slot > GridCellAt(cell).ShipParts.Upper()) {
        out.push_back(where() + ": slot " + std::to_string(slot) + " in cell " + Text(cell) + " does not exist");
      } else {
        const GridShipPart& e = GridCellAt(cell).ShipParts[slot];
        if (e.Ship != i || e.Part != p)
          out.push_back(where() + ": slot " + std::to_string(slot) + " of cell " + Text(cell) + " holds ship " +
                        std::to_string(e.Ship) + " part " + std::to_string(e.Part));
      }
      if (!alive || IsTrue(s.GridDirty)) continue;
      const D3DVECTOR& want = expected[p];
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

void CheckStationReferences(std::vector<std::string>& out) {
  const SelectionState& selection = Mission.PointerState.SelectionState;
  if (selection.SelectionKind == ObjectShip) {
    if (!selection.Selection.Valid(1) || !IsLiveShip(selection.Selection[1]))
      out.push_back("the selection names no live ship");
  }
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
    if (h.Target.Kind == ObjectShip && !IsLiveShip(h.Target.Index))
      out.push_back("hardpoint " + std::to_string(hp) + " targets ship " + std::to_string(h.Target.Index) +
                    ", which is not a live ship");
    checkList(h.Targets, "hardpoint " + std::to_string(hp) + " Targets");
  }
}

}  // namespace

std::vector<std::string> CheckBattleReferences() {
  std::vector<std::string> out;
  CheckShipList(out);
  CheckGridEntries(out);
  CheckShipParts(out);
  CheckStationReferences(out);
  return out;
}

::testing::AssertionResult BattleReferencesHold() {
  const std::vector<std::string> broken = CheckBattleReferences();
  if (broken.empty()) return ::testing::AssertionSuccess();
  ::testing::AssertionResult result = ::testing::AssertionFailure();
  const size_t shown = broken.size() < 20 ? broken.size() : 20;
  for (size_t i = 0; i < shown; ++i) result << broken[i] << "\n";
  if (shown < broken.size()) result << "... and " << broken.size() - shown << " more\n";
  return result;
}
