// Shared by the snapshot tests: a fixture on a temporary game folder with the built data tables
// loaded, a small hand-built battle of every stored record kind, the saved bytes of a battle, and
// record access into a snapshot file.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "backdrop/backdrop.h"
#include "core/gamedata.h"
#include "core/log.h"
#include "core/mission.h"
#include "core/paths.h"
#include "core/references.h"
#include "core/reset.h"
#include "core/snapshots.h"
#include "core/snapshots_internal.h"
#include "core/startup.h"
#include "effects/effects.h"
#include "enemies/enemies.h"
#include "engine/math.h"
#include "engine/models.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/test_support.h"

// The battle lives in global state, so each test starts and ends with a full reset. It also gets a
// game folder of its own, so saves from one test cannot be read by another.
class SnapshotsTest : public ::testing::Test {
 protected:
  // The order matters: the paths have to point into the temporary folder before the tables are
  // read from it, and the tables have to be loaded before BuildSmallBattle installs technologies
  // from them.
  void SetUp() override {
    ResetAllState();
    BuildGamePaths(game.root);
    // With an error code the copy does not throw. A failed copy shows up as one of the loads below
    // failing, and a failed assertion here keeps the test body from running.
    std::error_code error;
    std::filesystem::copy(std::string(KALVYN_GAME_DIR) + "/Data", game.Path("Data"),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    InitTrigTables();
    ASSERT_TRUE(LoadSettingsDat()) << InitStep;
    ASSERT_TRUE(LoadTechDat()) << InitStep;
    ASSERT_TRUE(LoadEnemiesDat()) << InitStep;
    Screen = 6;
  }
  // Leaves nothing of the battle to other tests that run in the same process.
  void TearDown() override { ResetAllState(); }
  TempGameFolder game;
};

// Slots of the small battle's modules.
enum SmallBattleSlot : Integer {
  // The values run on from 2, so the modules fill slots 2 to 8. Slot 1 is the tower's, and slot 9
  // stays free for tests that need an empty one.
  kTurretSlot = 2, kBeamSlot, kLauncherSlot, kReactorSlot, kShieldSlot, kEngineeringSlot, kLabSlot
};
// A target entry of the kind naming the index.
inline TargetCandidate Candidate(Integer index, Integer kind) {
  TargetCandidate t;
  t.Index = index;
  t.Kind = kind;
  return t;
}

// The grid cells the small battle uses.
inline const D3DVECTOR kShipCell{1, 0, 2};
// The file stores cells with x as the outer index, counted from -10. This cell is number (-3 + 10)
// * 21 + (4 + 10) = 161 and the ship's is 11 * 21 + 12 = 243, so the shots come first.
inline const D3DVECTOR kShotCell{-3, 0, 4};

// A small battle of sector 2 at Hard: one jump point, one comet and one debris piece; a station
// with a turret, a beam, a launcher, a reactor, a shield generator, an engineering module and a
// lab; one ship with a weapon and a bay, in the grid; two projectiles, one of each side, in the
// grid; and target lists that a load empties.
inline void BuildSmallBattle() {
  // The ship and effect lists must be empty on entry. The links below name ship 1 and effects 1
  // and 2 by number, and in a filled list those numbers would mean other entries.
  InitTerrain(1);
  Mission.Sector = 2;
  Mission.Difficulty = 3;
  Mission.PointScale = 1;
  Mission.Resources = 12345.5;
  // The reload penalty is worked out from these 1000 points and the penalty of 10, so the load
  // test's expected numbers change with them.
  Mission.Points = 1000;
  Mission.TotalSalvage = 77.25;
  Mission.ReloadPenalty = 10;
  // Ten times the class for points and the class itself for kills, so a swapped array or a shifted
  // element is seen at once. Classes count from 1 and element 0 is not set.
  for (size_t c = 1; c <= 6; ++c) {
    Mission.KillPoints[c] = Single(10 * c);
    Mission.Kills[c] = Single(c);
  }
  Mission.WaveState.WaveInterval = 30600;

  JumpPoint jump;
  jump.Type = 1;
  jump.Active = kTrue;
  jump.Size = 7;
  jump.Position = D3DVECTOR{0, 0, -52.5f};
  Scene.JumpPoints.Append(jump);
  Comet comet;
  comet.Type = 1;
  comet.NucleusSize = 2;
  comet.SemiAxisA = 40;
  comet.FocusOffset = 0.5f;
  Scene.Comets.Append(comet);
  DebrisPiece debris;
  debris.Type = 2;
  debris.Size = 1.5f;
  debris.Value = 30;
  Scene.Debris.Append(debris);

  CreateStation(D3DVECTOR{0, -1.25f, 0}, 2, 3, 0);
  const Integer builds[][2] = {{kTurretSlot, 720}, {kBeamSlot, 730},        {kLauncherSlot, 740}, {kReactorSlot, 750},
                               {kShieldSlot, 760}, {kEngineeringSlot, 770}, {kLabSlot, 780}};
  // One module of each kind is built, so the turret, beam, launcher, reactor, generator and
  // engineering module are each row 1 of their own list. The links below and the tests rely on
  // that.
  for (const auto& b : builds) ApplyTech(b[0], b[1], false, false);
  // Ship 1 is appended only further down. The link has to hold by the time an image is loaded, not
  // while the battle is being built.
  Station.Hardpoints[kTurretSlot].Target = Candidate(1, ObjectShip);
  Station.Hardpoints[kTurretSlot].Target.Distance = 12;
  Station.Hardpoints[kTurretSlot].Target.Point = D3DVECTOR{0.5f, 0, 0};
  Station.Hardpoints[kTurretSlot].Targets.Append(Candidate(1, ObjectShip));
  Station.Targets.Append(Candidate(1, ObjectShip));
  Station.IncomingThreats.Append(Candidate(2, ObjectEffect));
  // Row 1 of the comets appended above. A load refuses a module whose comet does not exist.
  Station.Engineering.EngineeringModules[1].Comet = 1;
  Station.Shielding.ShieldSector[5] = 1;

  EnemyShip ship;
  ship.Info.Alive = kTrue;
  ship.Info.Race = 1;
  ship.Info.Class = 2;
  ship.Info.Name = "Lancet";
  ship.Info.Model = 1;
  ship.Info.Level = 3;
  ship.Hull = 40;
  ship.HullMax = 50;
  ship.Facing = D3DVECTOR{0, 0, 1};
  ship.Position = D3DVECTOR{5, 0, 10};
  ship.NearCount[3] = 2;
  ShipWeapon weapon;
  weapon.Model = 1;
  weapon.Arc = 90;
  weapon.Target = Candidate(1, ObjectStation);
  weapon.Weapon.Type = WeaponEnergyBolt;
  ship.Weapons.Append(weapon);
  HangarBay bay;
  bay.CraftDesign = 1;
  bay.Remaining = 2;
  ship.HangarBays.Append(bay);
  ship.Candidates.Append(Candidate(1, ObjectEffect));
  ship.GridCells[2] = kShipCell;  // part 2 alone is entered
  // The place in the cell's ShipParts list, counted from 1. It must match the entry appended
  // below, because a load checks the link from both ends.
  ship.GridSlots[2] = 1;
  EnemyShips.Append(ship);
  // Part first, then ship: part 2 of ship 1. The file stores the two the other way round.
  GridCellAt(kShipCell).ShipParts.Append(GridShipPart{2, 1});

  EffectRec shot;
  shot.Kind = EffectProjectile;
  shot.Active = kTrue;
  shot.Gfx = 5;
  shot.OwnerKind = ObjectStation;
  shot.OwnerIndex = 1;
  shot.TargetKind = ObjectShip;
  shot.TargetIndex = 1;
  shot.GridCell = kShotCell;
  shot.GridSlot = 1;
  shot.Strength = 1;
  shot.Spare = 1;
  shot.Weapon.Type = WeaponMissile;
  ActiveEffects.Append(shot);
  // The owner decides the list: the station's shots go to PlayerShots and the ships' to
  // EnemyShots.
  GridCellAt(kShotCell).PlayerShots.Append(1);
  // The second shot is the first with its sides swapped. Owner and target index stay 1, now
  // meaning ship 1 and the station. Cell and slot stay too, as it is the first entry of
  // EnemyShots, a separate list in the same cell.
  shot.OwnerKind = ObjectShip;
  shot.TargetKind = ObjectStation;
  shot.Gfx = 7;
  ActiveEffects.Append(shot);
  GridCellAt(kShotCell).EnemyShots.Append(2);
}

// The running battle's snapshot image.
inline std::string BattleBytes() {
  RecordFile file;
  CreateRecordFile(file, "", kSnapshotRecordLength);
  // A failed build is reported but its bytes are still returned, so this does not suit a battle
  // with a list too long to store.
  EXPECT_TRUE(BuildWaveSnapshotImage(file));
  return file.bytes;
}

// Bytes of record n (from 1) of a snapshot image, size of them.
inline std::string RecordBytes(const std::string& bytes, Long n, size_t size) {
  // Near the end of the image fewer bytes than asked for may come back, and a record that starts
  // beyond the end makes substr throw.
  return bytes.substr(static_cast<size_t>(n - 1) * kSnapshotRecordLength, size);
}
// The type decides how many bytes are read: two for an Integer, four for a Long or a Single, eight
// for a Double. A count read as an Integer gives only its low half.
template <typename T>
T RecordValue(const std::string& bytes, Long n) {
  // Starts as zero, and only the bytes present are copied in, so a record cut short reads as zero
  // in its missing part.
  T value{};
  const std::string raw = RecordBytes(bytes, n, sizeof(T));
  std::memcpy(&value, raw.data(), raw.size());
  return value;
}
inline std::string LittleEndian(Long value, size_t size) {
  std::string out(size, '\0');
  // The unsigned cast makes the shift well defined for negative values: -3 in two bytes is FD FF.
  // The size must not exceed 4, since a shift by 32 or more is undefined.
  for (size_t i = 0; i < size; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
  return out;
}

// Gives many stored fields of every record kind of the running battle distinct values of every
// type, indexes left consistent.
inline void FillDistinctValues() {
  // The first values are 1.75, 3 and 4.25. Quarters are exact in a float of this size, so the
  // values survive storage unrounded and can be compared for equality.
  float counter = 0.5f;
  auto next = [&counter] { return counter += 1.25f; };
  // Braced values are evaluated from left to right, so x, y and z get rising values and a swapped
  // component shows.
  auto vec = [&] { return D3DVECTOR{next(), next(), next()}; };
  auto mat = [&] {
    D3DMATRIX m;
    for (auto& row : m.m)
      for (float& v : row) v = next();
    return m;
  };
  // The step is larger than 1, so values stay distinct even after the fraction is dropped. The
  // counter must stay below 32768 wherever this is used, or the value no longer fits an Integer.
  auto integer = [&] { return static_cast<Integer>(next()); };

  // Row 1 of each list is taken without a check, so BuildSmallBattle has to run first.
  JumpPoint& j = Scene.JumpPoints[1];
  // Directions get -1 and not a counter value, which also tests that a sign survives.
  j.SpinPhase = next(), j.Opening = next(), j.OpenDirection = -1, j.SpinSpeed = next(), j.Axis = vec();
  Comet& c = Scene.Comets[1];
  c.Phase = next(), c.SpinPhase = next(), c.Direction = -1, c.SpinSpeed = next(), c.Angles = vec(), c.Position = vec();
  c.SemiAxisB = next(), c.OrbitCentre = vec(), c.SunPosition = vec(), c.YawDeg = next(), c.Speed = next(), c.TiltDeg = next();
  DebrisPiece& d = Scene.Debris[1];
  d.SpinPhase = next(), d.SpinDirection = -1, d.SpinSpeed = next(), d.Angles = vec(), d.Position = vec();
  d.Speed = next(), d.Direction = vec();

  StationRec& s = Station;
  s.TechLevel = 3, s.InverseWorld = mat(), s.PointDefenceRange = next(), s.RotationPhase = next();
  s.RotationDirection = -1, s.DeathStep = 4, s.RotationSpeed = next(), s.DeathPhase = next(), s.RotationAxis = vec();
  s.Armour = integer(), s.HullFraction = next(), s.MaxHull = next(), s.Hull = next();
  for (Long hp = 1; hp <= s.Hardpoints.Upper(); ++hp) {
    Hardpoint& h = s.Hardpoints[hp];
    // Priorities run through -1 to 2 and control groups through 0 to 9: slot 3 gets priority 2 and
    // slot 4 gets -1.
    h.PowerLevel = next(), h.PowerPriority = static_cast<Integer>(hp % 4 - 1), h.PowerAllocated = next();
    h.PowerDemand = next(), h.ControlGroup = static_cast<Integer>(hp % 10), h.RestDirection = vec();
    h.TurretInverse = mat(), h.TurretWorld = mat(), h.UpgradeCount = integer(), h.PendingCost = next();
    // The invested value is put above 65535 so that storing it in two bytes would lose part of it.
    h.BuildTimeLeft = next(), h.InvestedValue = 100000 + hp, h.AimDirection = vec(), h.AimAngles = vec();
    // Odd slots aim by themselves, and the class switch moves through 1 to 6: slot 1 sets class 2,
    // slot 5 class 6 and slot 6 class 1.
    h.Prefs.AutoTarget = ToVBool(hp % 2), h.Prefs.TargetClass[static_cast<size_t>(hp % 6 + 1)] = kTrue;
  }
  // A fixed number instead of a counter value, because a load refuses a pending technology that it
  // does not know.
  s.Hardpoints[kTurretSlot].PendingTech = 721;
  PowerSystem& p = s.Power;
  p.EnergyMax = next(), p.StoredEnergy = next(), p.PowerSupplied = next(), p.Reactors[1].Breed = next();
  s.Shielding.ShieldGlow = next(), s.Shielding.Shields[1].Charge = -next(), s.Shielding.Shields[1].Strength = next();
  s.Engineering.RepairRate = next(), s.Engineering.EngineeringModules[1].Mining = kTrue;
  s.DeviceCharge = next(), s.DischargeRequest = kTrue, s.EmpTimer = next(), s.TargetsInEmpRange = integer();
  s.GravityTimer = next(), s.IonTimer = next(), s.ManualDischarge = kTrue, s.TesseractActive = kTrue;
  s.Turrets[1].Charge = next(), s.Turrets[1].Barrel = 2, s.Turrets[1].Graphic.Saturation = next();
  s.Beams[1].Burst = next(), s.Beams[1].Weapon.UpdateTimer = next();
  s.Launchers[1].Tube = 3, s.Launchers[1].HPBonus = integer();
  s.OrdnanceStates[1].Queued = -1, s.OrdnanceStates[1].Paused = kTrue, s.OrdnanceStates[1].Progress = next();
  s.OrdnanceStates[1].Stock = 4, s.OrdnanceStates[1].Prefs.PointDefence = kTrue;

  EnemyShip& ship = EnemyShips[1];
  // Race, class and model keep what BuildSmallBattle gave them, since a load refuses values
  // outside their ranges.
  ShipInfo& i = ship.Info;
  i.AIMode = 3, i.EmpTimer = next(), i.GravityTimer = next(), i.IonTimer = next(), i.Spawned = kTrue, i.Value = next();
  ship.Angles = vec(), ship.InverseWorld = mat(), ship.World = mat(), ship.Rotation = mat(), ship.Spare = 9;
  ship.GridDirty = kTrue, ship.NearCount[10] = 7, ship.EngageRange = next(), ship.AIState = 4, ship.Anchor = vec();
  ship.Waypoint = vec(), ship.RotSpeed = next(), ship.Speed = next(), ship.Heading = vec(), ship.Armour = integer();
  ship.HullFraction = next(), ship.ShieldFraction = next(), ship.ShieldGlow = next(), ship.ShieldMax = next();
  ship.Shield = next(), ship.ShieldStrength = integer();
  HangarBay& bay = ship.HangarBays[1];
  bay.Flight = 2, bay.Type = 1, bay.Timer = next(), bay.Interval = next();
  ShipWeapon& w = ship.Weapons[1];
  w.Defend = kTrue, w.Charge = next(), w.Barrel = 2, w.RestDirection = vec(), w.InverseAim = mat(), w.RestAngles = vec();
  w.InverseMount = mat(), w.MountMatrix = mat(), w.AimMatrix = mat(), w.Scale = next(), w.Position = vec();
  w.Rate = integer(), w.Sfx = 5, w.Track = integer(), w.AimDirection = vec(), w.AimAngles = vec();
  // Only the target's measurements change. Its kind and index are a link and must go on naming the
  // station.
  w.BarrelDirection = vec(), w.Target.Point = vec(), w.Target.Distance = next(), w.Target.Score = next();
  w.Graphic.GFX = 3, w.Weapon.Damage = next();

  // Kind, graphic, owner, target and grid place are left alone for both shots: a load checks each
  // of them, and the grid names the shots back.
  for (Long e = 1; e <= ActiveEffects.Upper(); ++e) {
    EffectRec& x = ActiveEffects[e];
    x.Position = vec(), x.Angle = next(), x.Loops = -1, x.Value = next(), x.Hue = integer(), x.Saturation = next();
    x.Size = next(), x.AgeRate = next(), x.Age = next(), x.Spare = next(), x.AngleAxis = vec(), x.Strength = next();
    x.HullPassed = kTrue, x.LastHitIndex = 1, x.LastHitKind = ObjectShip, x.Travelled = next(), x.Speed = next();
    x.Direction = vec(), x.Drift = vec(), x.Velocity = vec(), x.Axis = vec(), x.OwnerPoint = vec();
    x.AimPoint = vec(), x.TargetPoint = vec(), x.Weapon.Range = next();
  }
}
