// Drawing the enemy ships: every hull in a lit base pass and a flickering additive glow pass, its
// turrets (a base that turns about its mount's vertical axis and a barrel that also pitches),
// warp flashes, engine flares and exhaust, damage fire and smoke, and ion sparks.
//
// The barrel frame drawn here is the frame the ship weapons aim and fire from: DrawShipWeapon
// stores it in the ship's weapon (AimMatrix, InverseAim) for a live ship, never for a preview.
//
// Pass presets: the two states every part is drawn in. A preset, a material or a texture is set
// only when the device does not already hold it, so consecutive draws in one preset change only
// what differs between them; going from one preset to the other, or to another light point or
// glow brightness, sets only the states that then change.
#include <cstring>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/mainloop.h"
#include "core/references.h"
#include "effects/effects.h"
#include "enemies/enemies_internal.h"
#include "engine/camera.h"
#include "engine/graphics.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"

namespace {

constexpr Integer kWarpFlashGraphic = 13;
constexpr Integer kEngineHue = 210;
constexpr Integer kTurretsPerRace = 16;

// The preset the device holds, as far as the ship drawing knows: none at the start of each call
// from outside (or of a run of mounts).
struct PassPreset {
  enum Kind { None, Base, Glow } kind = None;
  D3DVECTOR lightPoint;   // the base pass's
  Single brightness = 0;  // the glow pass's
  Integer texture = -1;  // the stage-0 texture set since, -1 unknown
  bool material = false;  // the material set since is lastMaterial
  D3DMATERIAL7 lastMaterial;
};
PassPreset Applied;
bool MountRun = false;  // between BeginShipWeapons and EndShipWeapons

bool SamePoint(const D3DVECTOR& a, const D3DVECTOR& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

constexpr Single kBaseAmbient = 0.05f;

// The states in which the two presets differ: blend factors, colour key, ambient, specular and the
// lights (the base pass switches on the scene lights that reach its point, the glow pass every
// light off). The rest the presets share; the world is set before every draw.
void SetPresetDifferences(PassPreset::Kind kind, Single brightness, const D3DVECTOR& lightPoint) {
  const bool base = kind == PassPreset::Base;
  SetRenderState(RenderStateId::SrcBlend, base ? 5 : 2);
  SetRenderState(RenderStateId::DestBlend, base ? 6 : 2);
  SetRenderState(RenderStateId::ColorKey, base);
  SetRenderState(RenderStateId::Ambient, ColorHSV(-1, 1, base ? kBaseAmbient : brightness, 1).value);
  SetRenderState(RenderStateId::Specular, base);
  if (base) EnableLightsNear(lightPoint);
  else DisableAllLights();
}

// The lit pass: alpha-blended, keyed, lit by the scene lights near the part, with specular.
void SetBasePass(const D3DVECTOR& lightPoint) {
  switch (Applied.kind) {
    case PassPreset::None:
      SetRenderStates(ViewMatrix, 5, 6, true, true, ColorHSV(-1, 1, kBaseAmbient, 1), lightPoint, true, true, true, true,
                      1.0f, 3, 3, true, true, true, 4, false, ColorARGBValue{}, 0.004f);
      break;
    case PassPreset::Base:
      if (SamePoint(Applied.lightPoint, lightPoint)) return;
      EnableLightsNear(lightPoint);  // what the whole preset would change: it switches no light off
      break;
    case PassPreset::Glow:
      SetPresetDifferences(PassPreset::Base, 0, lightPoint);
      break;
  }
  Applied.kind = PassPreset::Base;
  Applied.lightPoint = lightPoint;
}

// The glow pass: additive, unkeyed, lights off, lit by an ambient of the given brightness alone.
void SetGlowPass(Single brightness) {
  switch (Applied.kind) {
    case PassPreset::None:
      SetRenderStates(ViewMatrix, 2, 2, true, false, ColorHSV(-1, 1, brightness, 1), D3DVECTOR{}, false, true, false,
                      false, 1.0f, 3, 3, true, true, true, 4, false, ColorARGBValue{}, 0.004f);
      break;
    case PassPreset::Glow:
      if (Applied.brightness == brightness) return;
      SetRenderState(RenderStateId::Ambient, ColorHSV(-1, 1, brightness, 1).value);
      break;
    case PassPreset::Base:
      SetPresetDifferences(PassPreset::Glow, brightness, D3DVECTOR{});
      break;
  }
  Applied.kind = PassPreset::Glow;
  Applied.brightness = brightness;
}

void SetPassMaterial(const D3DMATERIAL7& material) {
  if (Applied.material && std::memcmp(&Applied.lastMaterial, &material, sizeof material) == 0) return;
  SetMaterial(material);
  Applied.material = true;
  Applied.lastMaterial = material;
}

void SetPassTexture(Integer texture) {
  if (Applied.texture == texture) return;
  SetDeviceTexture(texture);
  Applied.texture = texture;
}

// Object 1 of model slot, or nullptr when the slot holds no mesh.
ModelObject* Mesh(Integer slot) {
  if (!Models.Valid(slot) || Models[slot].Objects.Upper() < 1) return nullptr;
  ModelObject& mesh = Models[slot].Objects[1];
  return mesh.Vertices.empty() ? nullptr : &mesh;
}

void DrawMesh(ModelObject& mesh) { DrawVertices(mesh, static_cast<Long>(mesh.Vertices.size()), 4, 0); }

D3DMATERIAL7 PartMaterial(Integer slot, Single alpha) {
  D3DMATERIAL7 material = Models[slot].Material;
  material.diffuse.a = alpha;
  material.ambient.a = alpha;
  return material;
}

// One turret part in its base pass and, with a glow and a glow texture, its glow pass.
void DrawTurretPart(Integer slot, const D3DMATRIX& frame, const GeometryRec& row, const D3DVECTOR& light, Single glow,
                    Single alpha) {
  ModelObject* mesh = Mesh(slot);
  if (!mesh) return;
  SetBasePass(light);
  SetWorldTransform(frame);
  SetPassMaterial(PartMaterial(slot, alpha));
  SetPassTexture(row.Texture1);
  DrawMesh(*mesh);
  // A glow pass without a glow texture would draw the whole part white.
  if (glow > 0 && row.Texture2 != 0) {
    SetGlowPass(glow);
    SetWorldTransform(frame);
    SetPassTexture(row.Texture2);
    DrawMesh(*mesh);
  }
}

// The barrel's height above its mount, in units of the turret's scale, by the turret's place n in
// its race's sixteen turret rows. A row outside them sits on its mount.
Single BarrelHeight(Integer row, Integer race) {
  Integer first = 0;
  switch (race) {
    case 1: first = GeomTerranGunx1; break;
    case 2: first = GeomVelariGunx1; break;
    case 3: first = GeomArcalianGunx1; break;
    default: return 0;
  }
  const Long n = Long(row) - first;
  if (n >= 5 && n <= 10) return 0.5f;
  if (n == 11 || n == 14) return 0.8f;
  if (n == 12 || n == 13 || n == 15) return 0.9f;
  return 0;  // 0 .. 4, and any row outside the race's sixteen
}

void DrawTurret(Integer model, const D3DMATRIX& mountWorld, const D3DVECTOR& restAngles, const D3DVECTOR& aimAngles,
                Single scale, Single glow, Integer shipIndex, Integer weaponIndex, Integer race, Single alpha) {
  const D3DVECTOR light{mountWorld.m[3][0], mountWorld.m[3][1], mountWorld.m[3][2]};
  const Single yaw = static_cast<Single>(double(aimAngles.y) - restAngles.y);
  const Single pitch = static_cast<Single>(-(double(aimAngles.x) - restAngles.x));
  const Single k = BarrelHeight(model, race);
  const D3DMATRIX aim =
      BuildWorldMatrix(scale, scale, scale, pitch, yaw, 0, 0, static_cast<Single>(double(k) * scale), 0, 0, 0, 0);
  if (shipIndex >= 1 && weaponIndex >= 1 && EnemyShips.Valid(shipIndex) &&
      EnemyShips[shipIndex].Weapons.Valid(weaponIndex)) {
    ShipWeapon& w = EnemyShips[shipIndex].Weapons[weaponIndex];
    Single determinant;
    w.AimMatrix = aim;
    w.InverseAim = InvertMatrix(aim, determinant);
  }
  if (!Geometry.Valid(model)) return;
  const GeometryRec& row = Geometry[model];
  // The base turns only about its mount's vertical axis.
  const D3DMATRIX base = MatrixMultiply(BuildWorldMatrix(scale, scale, scale, 0, yaw, 0, 0, 0, 0, 0, 0, 0), mountWorld);
  if (row.Model1 != 0) DrawTurretPart(row.Model1, base, row, light, glow, alpha);
  DrawTurretPart(row.Model2, MatrixMultiply(aim, mountWorld), row, light, glow, alpha);
}

void DrawHull(Integer ship, Integer slot, const GeometryRec& row) {
  const EnemyShip& s = EnemyShips[ship];
  // The glow flickers every frame, halted or not.
  const Single brightness = RandomSingle(0.8f, 1.0f);
  ModelObject* mesh = Mesh(slot);
  if (!mesh) return;
  SetBasePass(s.Position);
  SetWorldTransform(s.World);
  SetPassMaterial(PartMaterial(slot, 1.0f));
  SetPassTexture(row.Texture1);
  DrawMesh(*mesh);
  if (row.Texture2 == 0) return;  // no glow texture: the pass would draw the hull white
  SetGlowPass(brightness);
  SetWorldTransform(s.World);
  SetPassTexture(row.Texture2);
  DrawMesh(*mesh);
}

void DrawShip(Integer i) {
  // Drawing spawns effects but never ships, so the reference holds throughout.
  EnemyShip& s = EnemyShips[i];
  const GeometryRec row = Geometry.Valid(s.Info.Model) ? Geometry[s.Info.Model] : GeometryRec{};
  const Integer slot = row.Model1;
  const Single scaleZ = Models.Valid(slot) ? Models[slot].ScaleZ : 0.0f;
  // Running lights. In these states the field is also the phase of a dying ship; a phase past 1
  // turns round as the cycle always has.
  if (s.AIState < AIStateWarpRun) {
    if (!SimulationHalted) s.Phase = static_cast<Single>(s.Phase + double(s.PhaseRate) * FrameMs);
    if (s.Phase > 1) s.Phase = 1 - s.Phase;
  }
  // The warp flash slides along the ship's length as the warp runs.
  if (s.AIState == AIStateWarpFlash || s.AIState == AIStateExitCharge) {
    const Single size = static_cast<Single>(5.0 * scaleZ);
    const D3DVECTOR local{0, 0, static_cast<Single>((2.0 * s.WarpPhase - 1.0) * scaleZ * 1.2)};
    D3DVECTOR axis{};
    AddEffectSprite(ObjectPosition(local, ObjectShip, i, 0), kWarpFlashGraphic, -1, size, size, size, s.WarpPhase, axis,
                    s.WarpFacing, 1, 1, 0, 0);
  }
  DrawHull(i, slot, row);
  // A ship with a glow texture gives its turrets a full-brightness glow pass (the number is
  // clamped as a brightness); one without gives them none.
  const Single glow = static_cast<Single>(row.Texture2);
  for (Long w = 1; w <= s.Weapons.Upper(); ++w) {
    const ShipWeapon& weapon = s.Weapons[w];
    DrawTurret(weapon.Model, MatrixMultiply(weapon.MountMatrix, s.World), weapon.RestAngles, weapon.AimAngles,
               weapon.Scale, glow, i, static_cast<Integer>(w), s.Info.Race, 1.0f);
  }
  // A ship holding position (state 1) shows its flares without the exhaust streak.
  DrawEngineGlow(slot, s.World, s.Facing, ObjectShip, i, kEngineHue, s.HullFraction, 1.0f, false, s.AIState);
  DrawModelEmitters(slot, s.HullFraction, s.World, ObjectShip, i, 30, 190, s.Info.Race == 3 ? 210 : 50, 1.0f, 0, 1.0f,
                    false);
  SpawnHullSparks(slot, s.Info.IonTimer, s.World, s.Facing, ObjectShip, i, false, 1.25f);
}

}  // namespace

void DrawEnemies(Integer x1, Integer y1, Integer x2, Integer y2) {
  CullMatrix = ViewMatrix;
  SetViewport(x1, y1, x2, y2);
  SetProjection(0.01f, 512, 45, 1.0f, false);
  Applied = PassPreset{};
  for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
    if (EnemyShips[i].AIState == AIStateWarpRun) continue;  // a warp-in run is not seen
    DrawShip(static_cast<Integer>(i));
  }
  Applied = PassPreset{};
}

void DrawShipWeapon(Integer model, const D3DMATRIX& mountWorld, const D3DVECTOR& restAngles, const D3DVECTOR& aimAngles,
                    Single scale, Single glow, Integer shipIndex, Integer weaponIndex, Integer race, Single alpha) {
  if (!MountRun) Applied = PassPreset{};
  DrawTurret(model, mountWorld, restAngles, aimAngles, scale, glow, shipIndex, weaponIndex, race, alpha);
  if (!MountRun) Applied = PassPreset{};
}

void BeginShipWeapons() {
  Applied = PassPreset{};
  MountRun = true;
}

void EndShipWeapons() {
  Applied = PassPreset{};
  MountRun = false;
}
