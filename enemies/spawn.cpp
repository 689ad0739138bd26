// Spawning: a new EnemyShip built from its design at the level its wave gives it, with the turrets
// that level carries, level-scaled hull, armour and shields, the carrier's hangar bays, and its
// place and first waypoint by arrival mode.
//
// A level L counts from 1: a design first seen in wave w appears at level 1 in wave w and one level
// higher with every later wave. Turret rises use the levels above the turret's LvlMin, the hull's
// the levels above 1; HP and the hull figures rise by whole points (truncated), damage does not.
#include <vector>

#include "core/gamedata.h"
#include "core/mission.h"
#include "enemies/enemies_internal.h"
#include "engine/math.h"
#include "engine/models.h"
#include "engine/sound.h"

List<EnemyShip> EnemyShips;

const Model& GeometryModel(Integer row) {
  static const Model kNone;
  if (!Geometry.Valid(row)) return kNone;
  const Integer slot = Geometry[row].Model1;
  return Models.Valid(slot) ? Models[slot] : kNone;
}

// The product is a Single, as the designer's fractions (0.7 x 10 levels) mean whole numbers.
double LevelRise(Integer levels, Single perLevel) {
  return std::trunc(static_cast<Single>(double(levels) * perLevel));
}

bool TurretFitted(const EnemyTurret& turret, Integer level) {
  return turret.LvlMin <= level && (level < turret.LvlMax || turret.LvlMax == -1);
}

Single LevelledDamage(const EnemyTurret& turret, Integer level) {
  const Integer rise = ClampToInteger(Long{level} - turret.LvlMin);
  return static_cast<Single>(double(turret.Weapon.Damage) + static_cast<Single>(double(rise) * turret.DMGLvl));
}

namespace {

// The design mode lowered by the mission's difficulty: the easier levels fly the simpler patterns.
Integer AdjustedAIMode(Integer mode, Integer difficulty) {
  if (difficulty <= 0) {
    if (mode == AIModeBomber || mode == AIModeFighter || mode == AIModeLancer) return AIModeAssault;
  } else if (difficulty == 1) {
    if (mode == AIModeFighter) return AIModeBomber;
    if (mode == AIModeLancer) return AIModeAssault;
  }
  return mode;
}


// A mount's rest and barrel directions and its two frames with their inverses depend on its rest
// angles, position, scale and arc alone: a design mount's are worked out at its first spawn and
// kept, in a new weapon record, with those inputs, which each later spawn compares to the bit (the
// design table may be loaded again with other numbers at the same index). A flight of craft shares
// one design. A weapon starts as a copy of the kept record, which is the new record with the
// frames filled in.
struct MountFrames {
  bool Kept = false;
  D3DVECTOR Rotation;
  D3DVECTOR Position;
  Single Scale = 0;
  Integer Arc = 0;
  ShipWeapon Made;
};
std::vector<std::vector<MountFrames>> mountFrames;  // by design, then by mount

void WorkOutMountFrames(const EnemyTurret& turret, ShipWeapon& w) {
  w = ShipWeapon{};
  w.RestDirection = AnglesToDirection(turret.Rotation.y, turret.Rotation.x, 1);
  w.AimDirection = w.RestDirection;
  w.BarrelDirection = turret.Arc > 30 ? AnglesToDirection(0, 30, 1) : AnglesToDirection(0, 0, 1);
  // The rest pitch stays out of the mount frame: the barrel frame carries the elevation.
  w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, turret.Rotation.y, turret.Rotation.z, turret.Position.x,
                                    turret.Position.y, turret.Position.z);
  Single determinant;
  w.InverseMount = InvertMatrix(w.MountMatrix, determinant);
  // The aim starts at rest: the barrel frame turns by the aim's angles less the rest's.
  w.AimMatrix = BuildWorldMatrix(turret.Scale, turret.Scale, turret.Scale, -(turret.Rotation.x - turret.Rotation.x),
                                 turret.Rotation.y - turret.Rotation.y, 0, 0, 0, 0, 0, 0, 0);
  w.InverseAim = InvertMatrix(w.AimMatrix, determinant);
}

// The new weapon record of mount t of design (a valid index) with its frames, from the memo when
// they were worked out for the same inputs.
const ShipWeapon& FramedMount(Integer design, Long t, const EnemyTurret& turret) {
  const size_t d = static_cast<size_t>(design);
  if (mountFrames.size() <= d) mountFrames.resize(d + 1);
  std::vector<MountFrames>& mounts = mountFrames[d];
  if (mounts.size() <= static_cast<size_t>(t)) mounts.resize(static_cast<size_t>(t) + 1);
  MountFrames& f = mounts[static_cast<size_t>(t)];
  if (f.Kept && SameBits(f.Rotation, turret.Rotation) && SameBits(f.Position, turret.Position) &&
      SameBits(f.Scale, turret.Scale) && f.Arc == turret.Arc)
    return f.Made;
  f.Kept = true;
  f.Rotation = turret.Rotation;
  f.Position = turret.Position;
  f.Scale = turret.Scale;
  f.Arc = turret.Arc;
  WorkOutMountFrames(turret, f.Made);
  return f.Made;
}

// Mount t of design equipped at level, appended to weapons.
void EquipTurret(Integer design, Long t, const EnemyTurret& turret, Integer level, std::vector<ShipWeapon>& weapons) {
  ShipWeapon& w = weapons.emplace_back(FramedMount(design, t, turret));
  w.Position = turret.Position;
  w.Scale = turret.Scale;
  w.Model = turret.Model;
  w.Rate = turret.Rate;
  w.Track = turret.Track;
  w.Arc = turret.Arc;
  w.Sfx = turret.SFX;
  w.Graphic = turret.Graphic;
  w.Defend = ToVBool(turret.Defend);
  w.RestAngles = turret.Rotation;
  w.AimAngles = turret.Rotation;
  w.Weapon = turret.Weapon;
  const Integer rise = ClampToInteger(Long{level} - turret.LvlMin);
  w.Weapon.HP = static_cast<Single>(double(w.Weapon.HP) + LevelRise(rise, turret.HPLvl));
  w.Weapon.Damage = LevelledDamage(turret, level);
  w.EffectLink = 0;
  w.Barrel = 1;
  w.Charge = 0;
  w.Target = TargetCandidate{};
}

// A craft design for bay `bay` of the ship: a design of the carrier's race and the squadron's
// class already in service, never one an earlier bay of the ship launches. 0 when none is found.
Integer ChooseCraft(const EnemyShip& ship, Long bay, Integer race, Integer type, Integer wave) {
  List<Integer> candidates;
  for (Long d = 1; d <= EnemyDesigns.Upper(); ++d) {
    const EnemyDesign& design = EnemyDesigns[d];
    if (design.Wave <= wave && design.Class == type && design.Race == race) candidates.Append(static_cast<Integer>(d));
  }
  if (candidates.Empty()) return 0;
  const Integer count = ClampToInteger(candidates.Upper());
  for (int draw = 1; draw <= 10; ++draw) {
    const Integer craft = candidates[RandomInteger(1, count)];
    bool taken = false;
    for (Long b = 1; b < bay; ++b) taken = taken || ship.HangarBays[b].CraftDesign == craft;
    if (!taken) return craft;
  }
  return 0;
}

// Position, facing, anchor and first waypoint by arrival mode; group is the group's point. yaw and
// pitch come out as the angles of the ship's facing.
void PlaceShip(EnemyShip& ship, const D3DVECTOR& group, const D3DVECTOR& offset, Integer arrivalMode, Single& yaw,
               Single& pitch) {
  ship.AIState = arrivalMode;
  Single length;
  const D3DVECTOR bearing = VecNormalize(group, length);  // from the station to the group
  ship.Facing = VecScale(bearing, -1);
  DirectionToAngles(yaw, pitch, ship.Facing);
  ship.Anchor = VecRotateY(offset, yaw);
  ship.Position = VecAdd(group, ship.Anchor);
  const bool audible = Mission.Sector != 0;
  switch (arrivalMode) {
    case ArrivalWarpIn:
      if (audible) PlaySound(SoundFTL, 0, kFalse);
      ship.Waypoint = ship.Position;
      ship.Position = VecAdd(ship.Position, VecScale(bearing, static_cast<Single>(5 * RandomInteger(5, 10))));
      break;
    case ArrivalJumpPoint:
      if (audible) PlaySound(SoundJump, 0, kFalse);
      ship.Waypoint = VecAdd(ship.Position, ship.Facing);
      ship.Position = group;
      break;
    case ArrivalFormation:
      ship.Waypoint = ship.Position;
      ship.Facing = VecRotateY(ship.Facing, 90);
      ship.Heading = ship.Facing;
      DirectionToAngles(yaw, pitch, ship.Facing);
      break;
    case ArrivalCarrier:
      ship.Waypoint = VecAdd(ship.Position, VecScale(ship.Facing, 0.1f));
      break;
    default: {
      const Single engage = ship.EngageRange + 5 >= 25 ? ship.EngageRange + 5 : 25;
      ship.Waypoint = VecAdd(VecScale(bearing, engage), ship.Anchor);
      break;
    }
  }
}

}  // namespace

void ForgetMountFrames() { mountFrames.clear(); }

void SpawnEnemy(D3DVECTOR position, D3DVECTOR offset, Integer design, Integer wave, Single value,
                Integer arrivalMode) {
  // Designs come from data files; ship indexes are 16-bit everywhere they are held.
  if (!EnemyDesigns.Valid(design) || EnemyShips.Upper() >= kMaxEnemyShips) return;
  const EnemyDesign& d = EnemyDesigns[design];
  // Made in its place: a new ship is a default record either way, and a fleet's record is large.
  EnemyShips.items.emplace_back();
  const Integer n = static_cast<Integer>(EnemyShips.Upper());
  EnemyShip& ship = EnemyShips[n];

  Integer levelsIn = ClampToInteger(Long{wave} - d.Wave);
  if (levelsIn < 0) levelsIn = 0;
  ShipInfo& info = ship.Info;
  info.Level = ClampToInteger(Long{levelsIn} + 1);
  info.Alive = kTrue;
  info.Spawned = kTrue;
  info.Race = d.Race;
  info.Class = d.Class;
  info.Name = d.Name;
  info.Model = d.Model;
  info.Value = value;
  info.AIMode = AdjustedAIMode(d.AIMode, Mission.Difficulty);

  ship.DeathStep = 0;
  ship.Phase = 0;
  ship.WarpPhase = 0;
  ship.PhaseRate = 0.001f;

  // The fitted mounts counted first, so that the list grows once.
  Long fitted = 0;
  for (Long t = 1; t <= d.Turrets.Upper(); ++t) fitted += TurretFitted(d.Turrets[t], info.Level) ? 1 : 0;
  ship.Weapons.items.reserve(static_cast<size_t>(fitted) + 1);
  for (Long t = 1; t <= d.Turrets.Upper(); ++t)
    if (TurretFitted(d.Turrets[t], info.Level)) EquipTurret(design, t, d.Turrets[t], info.Level, ship.Weapons.items);

  // Close enough for the shortest attacking weapon; defensive weapons do not count.
  ship.EngageRange = 35;
  for (Long w = 1; w <= ship.Weapons.Upper(); ++w) {
    const Single reach = static_cast<Single>(double(ship.Weapons[w].Weapon.Range) - 2.5);
    if (reach < ship.EngageRange && !IsTrue(ship.Weapons[w].Defend)) ship.EngageRange = reach;
  }

  Single yaw, pitch;  // of the facing, which nothing below changes
  PlaceShip(ship, position, offset, arrivalMode, yaw, pitch);

  ship.Speed = d.Speed;
  ship.RotSpeed = d.RotSpeed;
  ship.GridDirty = kTrue;
  ship.Spare = 0;
  ship.NearCount = {};
  RegisterShipInGrid(n);

  ship.Angles = D3DVECTOR{pitch, yaw, 0};
  ship.World = BuildWorldMatrix(1, 1, 1, -pitch, yaw, 0, ship.Position.x, ship.Position.y, ship.Position.z, 0, 0, 0);
  ship.Rotation = WithoutTranslation(ship.World);
  Single determinant;
  ship.InverseWorld = InvertMatrix(ship.World, determinant);

  const Integer levels = ClampToInteger(Long{info.Level} - 1);
  ship.HullMax = static_cast<Single>(double(d.Hull) + LevelRise(levels, d.HullLvl));
  ship.Hull = ship.HullMax;
  ship.HullFraction = 1;
  ship.Armour = TruncInt(double(d.Armour) + LevelRise(levels, d.ArmrLvl));
  ship.ShieldMax = static_cast<Single>(double(d.Shield) + LevelRise(levels, d.ShldLvl));
  ship.Shield = ship.ShieldMax;
  ship.ShieldFraction = 1;
  ship.ShieldGlow = 0;
  ship.ShieldStrength = TruncInt(double(d.ShldStr) + LevelRise(levels, d.ShldStrLvl));

  for (Long s = 1; s <= d.Hangar.Upper(); ++s) {
    const HangarSquadron& squadron = d.Hangar[s];
    HangarBay bay;
    bay.Timer = static_cast<Single>((s - 1) * 10000);
    bay.Type = squadron.Type;
    bay.Flight = squadron.Flight;
    bay.Remaining = squadron.Squadron;
    bay.Interval = squadron.UpdateTime;
    bay.CraftDesign = ChooseCraft(ship, s, d.Race, squadron.Type, wave);
    ship.HangarBays.Append(bay);
  }
}
