// The enemy ship panel: the selected ship turning in the preview square (hull, glow, its turrets
// at rest, engine flares and damage fire) beside its name, level, hull, armour with the share of
// damage it lets through, and shields with their mitigation, or a red notice while they are down.
//
// The preview draws through the battle's sprite batches after the battle has flushed them: it
// empties them, adds only its own sprites and flushes them into the preview's viewport. It spawns
// no particles and stores nothing into the live ship; the one field it touches, the ship's
// Rotation (which turns the sprites a ship owns), is swapped for the preview's turn around the
// emitters and put back at once.
#include <cmath>
#include <string>

#include "core/format.h"
#include "core/mission.h"
#include "core/references.h"
#include "core/settings.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/renderstate.h"
#include "hud/panel.h"
#include "screens/screens.h"
#include "station/station.h"

namespace {

constexpr Integer kEngineHue = 210;

std::string Whole(Single value) { return FormatNumber(value, "0"); }
std::string Whole(Long value) { return FormatNumber(value, "0"); }

// The ship's model, or nullptr when it has none or no length to scale it by (then no preview).
Model* PreviewModel(const EnemyShip& ship, Integer& slot) {
  slot = Geometry.Valid(ship.Info.Model) ? Geometry[ship.Info.Model].Model1 : Integer{0};
  if (!Models.Valid(slot)) return nullptr;
  Model& m = Models[slot];
  if (m.ScaleZ == 0 || !std::isfinite(m.ScaleZ)) return nullptr;
  return &m;
}

void DrawHullMesh(Model& m) {
  if (m.Objects.Upper() < 1 || m.Objects[1].Vertices.empty()) return;
  ModelObject& part = m.Objects[1];
  DrawVertices(part, static_cast<Long>(part.Vertices.size()), 4, 0);
}

void DrawShipPreview(Integer i) {
  EnemyShip& ship = EnemyShips[i];
  Integer slot = 0;
  Model* m = PreviewModel(ship, slot);
  if (m == nullptr) return;
  const GeometryRec& row = Geometry[ship.Info.Model];

  ClearPreviewDepth();
  ClearSpriteBatches();

  SetMiniatureHullStates();
  const Single s = static_cast<Single>(1.8 / m->ScaleZ);
  const Single turn = static_cast<Single>(double{ScreenClock} * 360);
  const D3DMATRIX world = BuildWorldMatrix(s, s, s, 0, turn, 0, 0, 0.25f, 0, 0, 0, 0);
  SetWorldTransform(world);
  D3DMATERIAL7 material = m->Material;
  material.diffuse.a = 1;
  material.ambient.a = 1;
  SetMaterial(material);
  SetDeviceTexture(row.Texture1);
  DrawHullMesh(*m);

  const Single glow = RandomSingle(0.8f, 1.0f);
  SetMiniatureGlowStates(ColorHSV(-1, 1, glow, 1), D3DVECTOR{});
  SetWorldTransform(world);
  SetDeviceTexture(row.Texture2);
  DrawHullMesh(*m);

  // The turrets stand at rest whatever the live ones aim at; ship 0 keeps their frames out of it.
  // One run of mounts: each sets only the states in which it differs from the one before. Their
  // parts alternate between the lit and the glow pass; turrets apart on the screen may be drawn
  // pass by pass together (the same pixels).
  BeginHeldModelDraws();
  BeginShipWeapons();
  for (Long w = 1; w <= ship.Weapons.Upper(); ++w) {
    const ShipWeapon& weapon = ship.Weapons[w];
    const D3DMATRIX mount = MatrixMultiply(BuildObjectMatrix(1, 1, 1, 0, weapon.RestAngles.y, weapon.RestAngles.z,
                                                             weapon.Position.x, weapon.Position.y, weapon.Position.z),
                                           world);
    DrawShipWeapon(weapon.Model, mount, weapon.RestAngles, weapon.RestAngles, weapon.Scale, glow, 0, 0,
                   ship.Info.Race, 1.0f);
  }
  EndShipWeapons();
  EndHeldModelDraws();

  DrawEngineGlow(slot, world, AnglesToDirection(turn, 0, 1), ObjectShip, i, kEngineHue, ship.HullFraction, s, true,
                 0);

  // The sprites a ship owns turn with its Rotation: for the emitters it is the preview's turn.
  const D3DMATRIX kept = ship.Rotation;
  ship.Rotation = BuildWorldMatrix(1, 1, 1, 0, turn, 0, 0, 0, 0, 0, 0, 0);
  DrawModelEmitters(slot, ship.HullFraction, world, ObjectShip, i, 30, 190, 50, 1.0f, 0, s, true);
  ship.Rotation = kept;

  FlushSpriteBatches();
}

}  // namespace

void DrawEnemyShipPanel(TLVertexList&) {
  const List<Integer>& sel = Mission.PointerState.SelectionState.Selection;
  if (!sel.Valid(1) || !EnemyShips.Valid(sel[1])) return;
  const Integer i = sel[1];
  DrawShipPreview(i);

  const EnemyShip& ship = EnemyShips[i];
  DrawPanelText(420, 610, ship.Info.Name, 1, 12, kPanelWhite);
  DrawPanelText(420, 635, "Enemy Level:      " + Whole(Long{ship.Info.Level}), 0, 10, kPanelWhite);
  DrawPanelText(420, 660, "Hull Strength:    " + Whole(ship.Hull) + "/" + Whole(ship.HullMax), 0, 10, kPanelWhite);
  const Long armour = Long{ship.Armour} + 10;
  const Single damage = static_cast<Single>(100.0 / (armour / 10.0));
  DrawPanelText(420, 675, "Armour:           +" + Whole(Long{ship.Armour}) + " (Damage " + Whole(damage) + "%)", 0, 10,
                kPanelWhite);

  if (ship.Shield <= 0 && ship.ShieldMax != 0) {
    DrawPanelText(420, 695, "Shields:          Inactive", 0, 10, kPanelRed);
    DrawPanelText(420, 710, "Shield Strength:  0%", 0, 10, kPanelRed);
    return;
  }
  DrawPanelText(420, 695, "Shields:          " + Whole(ship.Shield) + "/" + Whole(ship.ShieldMax), 0, 10,
                kPanelWhite);
  const Integer strength = ship.ShieldStrength;
  Single mitigation = strength > 0 ? static_cast<Single>(100 - 100 / ((Long{strength} + 10) / 10.0)) : 0.0f;
  const bool emp = ship.Info.EmpTimer > 0;
  if (emp) mitigation = static_cast<Single>(mitigation * (10 / (10 + double{ship.Info.EmpTimer})));
  DrawPanelText(420, 710,
                "Shield Strength:  +" + Whole(Long{strength}) + " (Mitigation " + Whole(mitigation) +
                    "%)",
                0, 10, emp ? kPanelRed : kPanelWhite);
}
