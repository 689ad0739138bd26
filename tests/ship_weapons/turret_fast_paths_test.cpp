// The ship turrets' fast paths against their literal forms, over fixed seeds: a turret's return
// to rest reusing the angles of an unmoved aim (FastPaths.TurretRest), turning by the kept steps
// and skipping the turn of a turret settled at rest (FastPaths.TurretSettled), the barrel turn
// reusing the cosine and sine of a turn rate met before (FastPaths.TurretTurnSteps), the barrel
// turn keeping a barrel its last turn left on the same aim (FastPaths.TurretHeldAim), the attack
// turret's aim search taking the station's centre in the ship's frame from the point held for the
// ship's turrets, a turret tracking the station aiming from its reach test's point
// (FastPaths.TurretStationAim), the search refusing a station surely out of reach from one
// length (FastPaths.TurretReach), a turret held on its aim from a ship standing still taking the
// aim again without working it out (FastPaths.TurretStillAims), a barrel turn on zero rest angles
// starting from the aim direction the last turn left (FastPaths.TurretStartAims). Each must leave
// every bit as the literal form does.
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>

#include "core/fast_paths.h"
#include "enemies/enemies_internal.h"
#include "ship_weapons_test_support.h"
#include "tests/support/battle_digest.h"

namespace {

using TurretFastPathsTest = ShipWeaponsTest;

bool SameBits(Single a, Single b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct RestFrame {
  D3DVECTOR angles, direction;
  Integer barrel = 0;
};

// Frames of a turret with nothing to shoot at, on the given forms of the return to rest. Halfway
// its angles are spoilt, as a turn toward a target leaves them, while its direction stays; at
// three quarters its rest direction moves to newRest when that is not the zero vector.
std::vector<RestFrame> RestFrames(Integer ship, const ShipWeapon& start, FastPathFlags flags, bool beam, int frames,
                                  Single spoilt, const D3DVECTOR& newRest) {
  FastPaths = flags;
  ShipWeapon& w = EnemyShips[ship].Weapons[1];
  w = start;
  std::vector<RestFrame> out;
  for (int f = 0; f < frames; ++f) {
    if (f == frames / 2) w.AimAngles = D3DVECTOR{spoilt, -spoilt, 0};
    if (f == frames * 3 / 4 && !::SameBits(newRest, D3DVECTOR{})) w.RestDirection = newRest;
    if (beam) UpdateShipBeamWeapon(ship, 1);
    else UpdateShipBoltWeapon(ship, 1);
    out.push_back(RestFrame{w.AimAngles, w.AimDirection, w.Barrel});
  }
  FastPaths = FastPathFlags{};
  return out;
}

TEST_F(TurretFastPathsTest, TheReturnToRestReusesAnglesOnlyWhereTheLiteralFormGivesTheSame) {
  // The literal return to rest turns with TurnTowards and DirectionToAngles themselves; the fast
  // forms take the kept turn steps and the paired angles.
  FastPathFlags literalRest, anglesOnly;
  literalRest.TurretRest = literalRest.TurretSettled = literalRest.TurretTurnSteps = false;
  anglesOnly.TurretSettled = false;
  const FastPathFlags fastForms[] = {anglesOnly, FastPathFlags{}};
  std::mt19937 poses(3131);
  std::uniform_real_distribution<double> unit(0, 1);
  int reused = 0, settled = 0;
  for (int pose = 0; pose < 300; ++pose) {
    const Integer ship = AddRandomlyPosedTurret(poses, static_cast<Integer>(10 + 170 * unit(poses)));
    Station.Exists = kFalse;  // nothing to aim at: every frame returns to rest
    ShipWeapon& w = Turret(ship);
    w.Weapon.Type = pose % 3 == 0 ? WeaponBeam : WeaponEnergyBolt;
    w.Track = static_cast<Integer>(pose % 5 == 0 ? 0 : 400 * unit(poses));
    w.RestDirection = AnglesToDirection(static_cast<Single>(360 * unit(poses)), static_cast<Single>(360 * unit(poses)), 1);
    switch (pose % 4) {
      case 0: w.AimDirection = w.RestDirection; break;                         // already resting
      case 1: w.AimDirection = VecScale(w.RestDirection, -1); break;           // facing away
      case 2: w.AimDirection = D3DVECTOR{0, pose % 8 < 4 ? 1.0f : -1.0f, 0}; break;  // straight up or down
      default:
        w.AimDirection = AnglesToDirection(static_cast<Single>(360 * unit(poses)),
                                           static_cast<Single>(360 * unit(poses)), 1);
        break;
    }
    w.AimAngles = D3DVECTOR{static_cast<Single>(360 * unit(poses)), static_cast<Single>(360 * unit(poses)), 0};
    const Single spoilt = static_cast<Single>(360 * unit(poses));
    // Every third pose's rest direction moves late in the run: a settled turret turns again.
    D3DVECTOR newRest{};
    if (pose % 3 == 1) {
      const Single yaw = static_cast<Single>(360 * unit(poses));
      newRest = AnglesToDirection(yaw, static_cast<Single>(360 * unit(poses)), 1);
    }
    const ShipWeapon start = w;
    const bool beam = w.Weapon.Type == WeaponBeam;
    const std::vector<RestFrame> literal = RestFrames(ship, start, literalRest, beam, 40, spoilt, newRest);
    for (size_t form = 0; form < 2; ++form) {
      const std::vector<RestFrame> fast = RestFrames(ship, start, fastForms[form], beam, 40, spoilt, newRest);
      reused += Turret(ship).RestMemo ? 1 : 0;
      settled += Turret(ship).RestSettled && form == 1 ? 1 : 0;
      for (size_t f = 0; f < fast.size(); ++f) {
        const RestFrame& a = fast[f];
        const RestFrame& b = literal[f];
        ASSERT_TRUE(SameBits(a.angles.x, b.angles.x) && SameBits(a.angles.y, b.angles.y) &&
                    SameBits(a.angles.z, b.angles.z))
            << "pose " << pose << ", form " << form << ", frame " << f << ": angles " << a.angles.x << ", "
            << a.angles.y << " against " << b.angles.x << ", " << b.angles.y;
        ASSERT_TRUE(SameBits(a.direction.x, b.direction.x) && SameBits(a.direction.y, b.direction.y) &&
                    SameBits(a.direction.z, b.direction.z))
            << "pose " << pose << ", form " << form << ", frame " << f;
        ASSERT_EQ(a.barrel, b.barrel);
      }
    }
  }
  EXPECT_EQ(reused, 600) << "every fast run ends with its angles kept for reuse";
  // A rest direction whose dot with itself falls short of 1 never settles; most reach it.
  EXPECT_GT(settled, 100) << "the runs end settled at rest";
}

bool CentreInReach(Integer ship, const ShipWeapon& w) {
  const Single reach = static_cast<Single>(double(w.Weapon.Range) / w.Scale);
  Single apart;
  return SpheresOverlap(D3DVECTOR{}, 0, WorldToObject(Station.Position, ObjectShipMount, ship, 1), reach, apart);
}

// Whether any of the literal search's 50 points of the station's hull box lies in the turret's
// reach and arc, drawn from the generator as it stands.
bool LiteralTriesFind(Integer ship, const ShipWeapon& w) {
  const Single reach = static_cast<Single>(double(w.Weapon.Range) / w.Scale);
  for (int k = 0; k < 50; ++k) {
    D3DVECTOR p;
    p.x = RandomSingle(-kHullExtents.x, kHullExtents.x);
    p.y = RandomSingle(-kHullExtents.y, kHullExtents.y);
    p.z = RandomSingle(-kHullExtents.z, kHullExtents.z);
    const D3DVECTOR local = WorldToObject(ObjectPosition(p, ObjectStation, 1, 0), ObjectShipMount, ship, 1);
    Single length, apart;
    const D3DVECTOR unit = VecNormalize(local, length);
    if (SpheresOverlap(D3DVECTOR{}, 0, local, reach, apart) && IsWithinAngle(unit, 1, w.BarrelDirection, 1, w.Arc))
      return true;
  }
  return false;
}

// The selection with the ship's station point held and without it: the same target and the same
// next random number; and a pose whose centre is in reach but which the arc pre-test refuses
// without a draw is one where the 50 tries, run on the same generator, find nothing either.
TEST_F(TurretFastPathsTest, TheHeldStationPointSelectsAndDrawsAsTheTurretsOwnTransform) {
  std::mt19937 poses(4242);
  std::uniform_real_distribution<double> unit(0, 1);
  const Integer arcs[] = {5, 10, 20, 30, 45, 60, 90, 100, 120, 170};
  int targets = 0, rejected = 0;
  for (int pose = 0; pose < 800; ++pose) {
    const Integer ship = AddRandomlyPosedTurret(poses, arcs[pose % 10]);
    ShipWeapon& w = Turret(ship);
    w.BarrelDirection = AnglesToDirection(static_cast<Single>(360 * unit(poses)), static_cast<Single>(60 * unit(poses)), 1);
    if (pose % 7 == 0) w.Scale = static_cast<Single>(0.3 + unit(poses));  // a mount scaled apart from its barrel

    TargetCandidate chosen[2];
    uint64_t state[2];
    for (int form = 0; form < 2; ++form) {
      SeedRandom(static_cast<uint64_t>(pose) + 11);
      if (form == 0) HoldStationInShipFrame(ship);
      chosen[form] = SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
      ReleaseStationInShipFrame();
      state[form] = RandomGeneratorState();
    }
    EXPECT_EQ(chosen[0].Kind, chosen[1].Kind) << "pose " << pose;
    EXPECT_EQ(chosen[0].Index, chosen[1].Index);
    EXPECT_TRUE(SameBits(chosen[0].Distance, chosen[1].Distance));
    EXPECT_TRUE(SameBits(chosen[0].Point.x, chosen[1].Point.x) && SameBits(chosen[0].Point.y, chosen[1].Point.y) &&
                SameBits(chosen[0].Point.z, chosen[1].Point.z))
        << "pose " << pose;
    EXPECT_EQ(state[0], state[1]) << "pose " << pose << ": the generator moved on differently";
    SeedRandom(static_cast<uint64_t>(pose) + 11);
    const uint64_t before = RandomGeneratorState();
    if (chosen[0].Kind != 0) {
      ++targets;
    } else if (state[0] == before && CentreInReach(ship, w)) {
      // Refused by the arc pre-test, not by the rule that the centre must be in reach.
      ++rejected;
      EXPECT_FALSE(LiteralTriesFind(ship, w)) << "pose " << pose << " was rejected with a point in reach and arc";
    }
  }
  EXPECT_GT(targets, 50);
  EXPECT_GT(rejected, 50);
}

// One drifting ship of the turret battle: its velocity (units per frame) and turn (degrees per
// frame).
struct Drift {
  D3DVECTOR velocity;
  Single yawRate = 0;
  Single yaw = 0;
};

class TurretBattleTest : public ShipWeaponsTest {
 protected:
  // The station at the origin, turned to a yaw drawn from `poses`, with its frames to match.
  static void TurnStationAtRandom(std::mt19937& poses) {
    std::uniform_real_distribution<double> unit(0, 1);
    Station.World = BuildWorldMatrix(1, 1, 1, 0, static_cast<Single>(360 * unit(poses)), 0, 0, 0, 0, 0, 0, 0);
    Station.Rotation = Station.World;
    Single determinant;
    Station.InverseWorld = InvertMatrix(Station.World, determinant);
  }

  // A battle of 40 ships 3 to 60 units out, each with one to three turrets of every kind, at
  // random mounts, arcs, reaches, reload and turn rates, half of them facing the station and some
  // set to defend against a few moving player missiles. The draws come from `poses` in a fixed
  // order, so a seed replays the same battle. restAngles: the turrets take rest angles of +0, -0,
  // a yaw or a pitch in turn (otherwise all are +0), their aim angles starting there.
  std::vector<Drift> BuildBattle(uint64_t seed, bool restAngles = false) {
    SetUp();
    std::mt19937 poses(static_cast<unsigned>(seed));
    std::uniform_real_distribution<double> unit(0, 1);
    auto angle = [&](double range) { return static_cast<Single>(range * unit(poses)); };
    TurnStationAtRandom(poses);
    Single determinant;
    const Integer types[] = {WeaponEnergyBolt, WeaponMissile, WeaponSingularity, WeaponTorpedo, WeaponDrone, WeaponBeam};
    std::vector<Drift> drifts;
    for (int k = 0; k < 40; ++k) {
      const double distance = 3 + 57 * unit(poses);
      const D3DVECTOR at = AnglesToDirectionExact(angle(360), angle(60) - 30, static_cast<Single>(distance));
      TurretSetup setup;
      setup.type = types[k % 6];
      setup.arc = static_cast<Integer>(5 + 170 * unit(poses));
      setup.range = static_cast<Single>(distance * (0.3 + unit(poses)));
      setup.track = static_cast<Integer>(50 + 400 * unit(poses));
      setup.rate = static_cast<Integer>(200 * unit(poses));
      setup.scale = static_cast<Single>(0.05 + unit(poses));
      setup.defend = k % 5 == 4;
      setup.muzzles.resize(1 + k % 3);
      for (D3DVECTOR& m : setup.muzzles) m = D3DVECTOR{angle(0.4) - 0.2f, angle(0.2), -angle(1)};
      Drift drift;
      drift.yaw = angle(360);
      const Integer ship = AddShip(at, setup, drift.yaw);
      EnemyShip& s = EnemyShips[ship];
      s.FrameChanges = 1;  // frames counted as the rebuild counts them (see PlayFrame)
      s.AIState = AIStateAttackRun;  // a moving state: the intercepts see the shooter's motion
      s.Speed = static_cast<Single>(0.02 * unit(poses));
      const Integer turrets = static_cast<Integer>(1 + k % 3);
      for (Integer t = 2; t <= turrets; ++t) {
        ShipWeapon extra = s.Weapons[1];
        extra.Weapon.Type = types[(k + t) % 6];
        extra.Weapon.Speed = extra.Weapon.Type == WeaponBeam ? 0 : 0.05f;
        extra.Arc = static_cast<Integer>(5 + 170 * unit(poses));
        extra.Weapon.Range = static_cast<Single>(distance * (0.3 + unit(poses)));
        s.Weapons.Append(extra);
      }
      for (Long t = 1; t <= s.Weapons.Upper(); ++t) {
        ShipWeapon& w = s.Weapons[t];
        const D3DVECTOR mountAt{angle(1) - 0.5f, angle(0.2), angle(1) - 0.5f};
        w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, angle(360), angle(360), mountAt.x, mountAt.y, mountAt.z);
        w.InverseMount = InvertMatrix(w.MountMatrix, determinant);
        w.RestDirection = w.AimDirection = AnglesToDirection(angle(360), angle(360), 1);
        if (t % 2 == 1) {
          // Facing the station, a little off.
          Single length;
          const D3DVECTOR toward =
              VecNormalize(WorldToObject(Station.Position, ObjectShipMount, ship, static_cast<Integer>(t)), length);
          w.BarrelDirection = VecNormalize(VecAdd(toward, AnglesToDirection(angle(360), angle(360), 0.3f)), length);
        } else {
          w.BarrelDirection = AnglesToDirection(angle(360), angle(360), 1);
        }
        if (restAngles) {
          const D3DVECTOR rests[] = {D3DVECTOR{}, D3DVECTOR{-0.0f, -0.0f, 0}, D3DVECTOR{0, 37.5f, 0},
                                     D3DVECTOR{-12.25f, 0, 0}};
          w.RestAngles = w.AimAngles = rests[(k + t) % 4];
        }
      }
      if (setup.defend) {
        for (int m = 0; m < 3; ++m) {
          const D3DVECTOR near = VecAdd(at, AnglesToDirection(angle(360), angle(360), static_cast<Single>(1 + 8 * unit(poses))));
          const Integer e = AddThreat(ship, m == 2 ? WeaponTorpedo : WeaponMissile, near, static_cast<Single>(1 + m % 2));
          ActiveEffects[e].Speed = static_cast<Single>(0.05 * unit(poses));
          ActiveEffects[e].Direction = AnglesToDirection(angle(360), angle(360), 1);
        }
      }
      drift.velocity = AnglesToDirection(angle(360), angle(60) - 30, static_cast<Single>(0.4 * unit(poses)));
      drift.yawRate = angle(2) - 1;
      drifts.push_back(drift);
    }
    SeedRandom(seed);
    return drifts;
  }

  // One frame: the ships drift and turn, then their turrets run as the enemy update runs them.
  // With a frame number (from 0), two ships in three stand still through each stretch of eight
  // frames, a different two each stretch. A ship that moves counts a change of its frames, as
  // the frame rebuild does. stillAims counts the turrets that enter their update with a still aim
  // kept under their ship's frames as they stand, worldPoints those that enter it with their
  // target's world point kept.
  static void PlayFrame(std::vector<Drift>& drifts, int holdFrame = -1, int* stillAims = nullptr,
                        int* worldPoints = nullptr) {
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      if (holdFrame >= 0 && (holdFrame / 8 + i) % 3 != 0) continue;
      EnemyShip& s = EnemyShips[i];
      Drift& drift = drifts[static_cast<size_t>(i - 1)];
      drift.yaw = static_cast<Single>(drift.yaw + drift.yawRate);
      s.Position = VecAdd(s.Position, drift.velocity);
      s.Waypoint = VecAdd(s.Position, VecScale(drift.velocity, 50));
      s.World = BuildWorldMatrix(1, 1, 1, 0, drift.yaw, 0, s.Position.x, s.Position.y, s.Position.z, 0, 0, 0);
      Single determinant;
      s.InverseWorld = InvertMatrix(s.World, determinant);
      ++s.FrameChanges;
    }
    if (stillAims != nullptr) {
      for (Long i = 1; i <= EnemyShips.Upper(); ++i)
        for (Long t = 1; t <= EnemyShips[i].Weapons.Upper(); ++t) {
          const ShipWeapon& w = EnemyShips[i].Weapons[t];
          *stillAims += w.StillMemo && w.AimMemo && w.StillMemoFrame == EnemyShips[i].FrameChanges;
          if (worldPoints != nullptr) *worldPoints += w.StillMemo && !w.AimMemo;
        }
    }
    RunTurrets();
  }

  // Every ship's turrets, run as the enemy update runs them: turret by turret, or with fleetWalk
  // ship by ship under the fleet's hold of the station's frame.
  static inline bool fleetWalk = false;
  static void RunTurrets() {
    if (fleetWalk) {
      HoldStationFrameForFleet();
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) UpdateShipWeapons(EnemyShips[i], static_cast<Integer>(i));
      ReleaseStationFrameForFleet();
      return;
    }
    for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
      const Integer ship = static_cast<Integer>(i);
      HoldStationInShipFrame(ship);
      for (Long t = 1; t <= EnemyShips[i].Weapons.Upper(); ++t) {
        const Integer weapon = static_cast<Integer>(t);
        switch (EnemyShips[i].Weapons[t].Weapon.Type) {
          case WeaponBeam: UpdateShipBeamWeapon(ship, weapon); break;
          case WeaponEnergyBolt:
          case WeaponSingularity: UpdateShipBoltWeapon(ship, weapon); break;
          default: UpdateShipLauncher(ship, weapon); break;
        }
      }
      ReleaseStationInShipFrame();
    }
  }

  struct Run {
    std::vector<BattleDigest> digests;
    int stationShots = 0, tracking = 0, idle = 0, heldAims = 0, stillAims = 0, startAims = 0, worldPoints = 0;
  };

  // Whether a fast run gave the literal run's digest at every frame; names the first that differs.
  static ::testing::AssertionResult SameFrames(const Run& fast, const Run& literal) {
    if (fast.digests.size() != literal.digests.size())
      return ::testing::AssertionFailure() << fast.digests.size() << " frames against " << literal.digests.size();
    for (size_t f = 0; f < fast.digests.size(); ++f)
      if (!(fast.digests[f] == literal.digests[f])) return ::testing::AssertionFailure() << "frame " << f + 1;
    return ::testing::AssertionSuccess();
  }

  // holds: ships stand still in stretches (see PlayFrame), and of every twenty frames one runs
  // 25 ms instead of 20 and another 0.05 ms, which changes every turn: the short one's turns are
  // too small to reach an aim a hundredth of a degree off. turnsStation: the station turns to a
  // new yaw after frame 60 and back to where it stood after frame 100.
  Run Play(uint64_t seed, int frames, FastPathFlags flags, bool holds = false, bool turnsStation = false,
           bool restAngles = false) {
    std::vector<Drift> drifts = BuildBattle(seed, restAngles);
    const D3DMATRIX firstWorld = Station.World, firstRotation = Station.Rotation, firstInverse = Station.InverseWorld;
    FastPaths = flags;
    Run run;
    for (int f = 0; f < frames; ++f) {
      if (holds) FrameMs = RawFrameMs = f % 20 == 19 ? 25 : f % 20 == 9 ? 0.05 : 20;
      if (turnsStation && f == 60) {
        std::mt19937 turn(static_cast<unsigned>(seed) + 99);
        TurnStationAtRandom(turn);
      }
      if (turnsStation && f == 100) {
        Station.World = firstWorld;
        Station.Rotation = firstRotation;
        Station.InverseWorld = firstInverse;
      }
      PlayFrame(drifts, holds ? f : -1, &run.stillAims, &run.worldPoints);
      run.digests.push_back(DigestBattle());
      for (Long i = 1; i <= EnemyShips.Upper(); ++i) {
        for (Long t = 1; t <= EnemyShips[i].Weapons.Upper(); ++t) {
          const ShipWeapon& w = EnemyShips[i].Weapons[t];
          (w.Target.Kind == ObjectStation ? run.tracking : run.idle) += 1;
          run.heldAims += w.AimMemo ? 1 : 0;
          run.startAims += w.StartMemo ? 1 : 0;
        }
      }
    }
    for (Long e = 1; e <= ActiveEffects.Upper(); ++e)
      run.stationShots += ActiveEffects[e].OwnerKind == ObjectShip && ActiveEffects[e].TargetKind == ObjectStation;
    FastPaths = FastPathFlags{};
    return run;
  }
};

// Every frame of the battle, each new fast path alone and all of them together against the
// literal forms: the same digest of the whole battle (turrets, shots, beams, random generator).
TEST_F(TurretBattleTest, TheTurretFastPathsPlayTheTurretsAsTheLiteralForms) {
  FastPathFlags aimOnly = LiteralPaths(), reachOnly = LiteralPaths(), settledOnly = LiteralPaths(),
                stepsOnly = LiteralPaths(), heldOnly = LiteralPaths();
  aimOnly.TurretStationAim = true;
  reachOnly.TurretReach = true;
  settledOnly.TurretSettled = settledOnly.TurretRest = true;
  stepsOnly.TurretTurnSteps = true;
  heldOnly.TurretHeldAim = true;
  const FastPathFlags fastForms[] = {aimOnly, reachOnly, settledOnly, stepsOnly, heldOnly, FastPathFlags{}};
  for (uint64_t seed : {11u, 12u, 13u, 14u}) {
    const Run literal = Play(seed, 150, LiteralPaths());
    EXPECT_GT(literal.stationShots, 20) << "seed " << seed;
    EXPECT_GT(literal.tracking, 1000) << "seed " << seed;
    EXPECT_GT(literal.idle, 1000) << "seed " << seed;
    for (size_t form = 0; form < std::size(fastForms); ++form) {
      const Run fast = Play(seed, 150, fastForms[form]);
      ASSERT_TRUE(SameFrames(fast, literal)) << "seed " << seed << ", fast form " << form;
    }
  }
}

// Ships standing still for stretches keep their turrets' aims, so barrels settle on them and meet
// the same aim again, now and then under a longer frame and so a larger turn; turrets also lose
// their targets and go back to rest, whose memo shares the held aim's fields. The held aim alone
// and with every fast path against the literal forms: the same digest every frame.
TEST_F(TurretBattleTest, TheHeldAimPlaysTheTurretsAsTheLiteralTurn) {
  FastPathFlags heldOnly = LiteralPaths();
  heldOnly.TurretHeldAim = true;
  FastPathFlags heldAtRest = heldOnly;
  heldAtRest.TurretRest = heldAtRest.TurretSettled = true;
  const FastPathFlags fastForms[] = {heldOnly, heldAtRest, FastPathFlags{}};
  for (uint64_t seed : {21u, 22u, 23u}) {
    const Run literal = Play(seed, 160, LiteralPaths(), true);
    EXPECT_EQ(literal.heldAims, 0) << "seed " << seed;
    EXPECT_GT(literal.tracking, 1000) << "seed " << seed;
    EXPECT_GT(literal.idle, 1000) << "seed " << seed;
    for (size_t form = 0; form < std::size(fastForms); ++form) {
      const Run fast = Play(seed, 160, fastForms[form], true);
      EXPECT_GT(fast.heldAims, 300) << "seed " << seed << ", fast form " << form << ": barrels held on their aims";
      ASSERT_TRUE(SameFrames(fast, literal)) << "seed " << seed << ", fast form " << form;
    }
  }
}

// Ships standing still for stretches keep their turrets' aims at the station, and a turret held on
// its aim takes it again without turning the station's point through the three frames; a turret
// not held keeps its target's world point, the first of the three, on moving and still ships; the
// station turns away mid-battle and back to its first frame, under turrets whose ships stand still
// throughout. The still aim alone (on the paths it needs) and with every fast path, and every
// fast path but it, against the literal forms: the same digest every frame.
TEST_F(TurretBattleTest, TheStillAimPlaysTheTurretsAsTheLiteralForms) {
  FastPathFlags stillOnly = LiteralPaths();
  stillOnly.TurretStillAims = stillOnly.TurretStationAim = stillOnly.TurretHeldAim = true;
  FastPathFlags allButStill;
  allButStill.TurretStillAims = false;
  const FastPathFlags fastForms[] = {stillOnly, allButStill, FastPathFlags{}};
  for (uint64_t seed : {31u, 32u, 33u}) {
    const Run literal = Play(seed, 160, LiteralPaths(), true, true);
    EXPECT_EQ(literal.stillAims, 0) << "seed " << seed;
    EXPECT_GT(literal.tracking, 1000) << "seed " << seed;
    for (size_t form = 0; form < std::size(fastForms); ++form) {
      const Run fast = Play(seed, 160, fastForms[form], true, true);
      if (form == 1) {
        EXPECT_EQ(fast.stillAims, 0) << "seed " << seed;
        EXPECT_EQ(fast.worldPoints, 0) << "seed " << seed;
      } else {
        EXPECT_GT(fast.stillAims, 200) << "seed " << seed << ", fast form " << form << ": aims kept on still ships";
        EXPECT_GT(fast.worldPoints, 300) << "seed " << seed << ", fast form " << form << ": world points kept";
      }
      ASSERT_TRUE(SameFrames(fast, literal)) << "seed " << seed << ", fast form " << form;
    }
  }
}

// The still aims of a fleet update, which compares the station's frame with the memos' once for
// the whole fleet: the station turns away and back between updates, and the turrets that keep a
// new frame mid-fleet count it for the ships after them. Every fast path, the turrets run ship by
// ship under the fleet's hold, against the literal forms run turret by turret: the same digest
// every frame.
TEST_F(TurretBattleTest, TheStillAimPlaysTheFleetUpdateAsTheLiteralForms) {
  for (uint64_t seed : {34u, 35u}) {
    const Run literal = Play(seed, 160, LiteralPaths(), true, true);
    fleetWalk = true;
    const Run fast = Play(seed, 160, FastPathFlags{}, true, true);
    fleetWalk = false;
    EXPECT_GT(fast.stillAims, 200) << "seed " << seed << ": aims kept on still ships";
    EXPECT_GT(fast.worldPoints, 300) << "seed " << seed << ": world points kept";
    ASSERT_TRUE(SameFrames(fast, literal)) << "seed " << seed;
  }
}

// Turrets on rest angles of +0, -0, a yaw or a pitch, on ships that move or stand still, turning
// toward their targets, holding on them and going back to rest: a turn that starts from the aim
// direction the last turn left, alone and with every fast path, and every fast path but it,
// against the literal forms: the same digest every frame.
TEST_F(TurretBattleTest, TheStartAimPlaysTheTurretsAsTheLiteralTurn) {
  FastPathFlags startOnly = LiteralPaths();
  startOnly.TurretStartAims = true;
  FastPathFlags allButStart;
  allButStart.TurretStartAims = false;
  const FastPathFlags fastForms[] = {startOnly, allButStart, FastPathFlags{}};
  for (uint64_t seed : {41u, 42u, 43u}) {
    const Run literal = Play(seed, 160, LiteralPaths(), true, false, true);
    EXPECT_EQ(literal.startAims, 0) << "seed " << seed;
    EXPECT_GT(literal.tracking, 1000) << "seed " << seed;
    EXPECT_GT(literal.idle, 1000) << "seed " << seed;
    for (size_t form = 0; form < std::size(fastForms); ++form) {
      const Run fast = Play(seed, 160, fastForms[form], true, false, true);
      if (form == 1) { EXPECT_EQ(fast.startAims, 0) << "seed " << seed; }
      else EXPECT_GT(fast.startAims, 300) << "seed " << seed << ", fast form " << form << ": turns started from the aim";
      ASSERT_TRUE(SameFrames(fast, literal)) << "seed " << seed << ", fast form " << form;
    }
  }
}

// The reach refusal at its edge: the station's centre a few parts in a million inside or outside
// the reach, under turned, scaled, squashed, singular and broken mount frames, odd scales and a
// ship off every finite point. Refused or not, the fast search gives what the literal search gives
// and draws the same random numbers.
TEST_F(TurretBattleTest, TheReachRefusalRefusesOnlyWhatTheLiteralSearchRefuses) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const double edges[] = {-1e-3, -2e-6, -1e-6, -1e-7, 0, 1e-7, 1e-6, 2e-6, 1e-5, 1e-3, 0.5};
  const Single scales[] = {1, 0.05f, 3.7f, 1e-30f, 0, -1};
  std::mt19937 poses(515);
  std::uniform_real_distribution<double> unit(0, 1);
  int found = 0, refused = 0;
  for (int frame = 0; frame < 9; ++frame) {
    for (Single scale : scales) {
      for (double edge : edges) {
        SetUp();
        TurretSetup setup;
        setup.arc = 170;
        setup.scale = scale;
        const D3DVECTOR at = AnglesToDirectionExact(static_cast<Single>(360 * unit(poses)), 20, 12);
        const Integer ship = AddShip(at, setup, static_cast<Single>(360 * unit(poses)));
        ShipWeapon& w = Turret(ship);
        Single determinant;
        switch (frame) {
          case 0: break;  // the ship's own frame
          case 1: w.MountMatrix = BuildObjectMatrix(1, 1, 1, 0, 33, 71, 0.4f, 0.1f, -0.3f); break;
          case 2: w.MountMatrix = BuildObjectMatrix(0.5f, 2, 1, 10, 200, 5, 0.2f, 0, 0.1f); break;
          case 3: w.MountMatrix = BuildObjectMatrix(1e-4f, 1, 1, 0, 45, 0, 0, 0, 0); break;
          default: break;
        }
        w.InverseMount = InvertMatrix(w.MountMatrix, determinant);
        if (frame == 4) w.InverseMount.m[1][1] = nan;
        if (frame == 5) w.InverseMount.m[3][2] = inf;
        if (frame == 6) w.InverseMount = ZeroMatrix();
        if (frame == 7) EnemyShips[ship].InverseWorld.m[3][0] = nan;
        if (frame == 8) EnemyShips[ship].InverseWorld.m[3][2] = -inf;
        // The range that puts the centre at the asked distance from the edge of the reach.
        Single length;
        const D3DVECTOR centre = WorldToObject(Station.Position, ObjectShipMount, ship, 1);
        Single apart;
        SpheresOverlap(D3DVECTOR{}, 0, centre, 0, apart);
        w.Weapon.Range = static_cast<Single>(double(apart) * (1 + edge) * scale);
        w.BarrelDirection = VecNormalize(centre, length);
        if (length == 0) w.BarrelDirection = D3DVECTOR{0, 0, -1};

        TargetCandidate chosen[2];
        uint64_t state[2];
        for (int form = 0; form < 2; ++form) {
          FastPaths.TurretReach = form == 0;
          // Bounds left from another frame, which would refuse everything, are worked out anew.
          w.ReachMemo = true;
          w.ReachMemoFrame = IdentityMatrix();
          w.ReachMemoFrame.m[3][3] = 2;  // no case's frame
          w.ReachMemoScale = 1;
          w.ReachShrink = w.ReachStretch = 1e30;
          w.ReachShift = 0;
          SeedRandom(static_cast<uint64_t>(frame) * 100 + 7);
          HoldStationInShipFrame(ship);
          chosen[form] = SelectShipTarget(ship, 1, w.Arc, w.Weapon.Range, w.Weapon.Type, w.Defend);
          ReleaseStationInShipFrame();
          state[form] = RandomGeneratorState();
        }
        FastPaths.TurretReach = true;
        const std::string where = "frame " + std::to_string(frame) + ", scale " + std::to_string(scale) +
                                  ", edge " + std::to_string(edge);
        EXPECT_EQ(chosen[0].Kind, chosen[1].Kind) << where;
        EXPECT_TRUE(SameBits(chosen[0].Distance, chosen[1].Distance) && SameBits(chosen[0].Point.x, chosen[1].Point.x) &&
                    SameBits(chosen[0].Point.y, chosen[1].Point.y) && SameBits(chosen[0].Point.z, chosen[1].Point.z))
            << where;
        EXPECT_EQ(state[0], state[1]) << where;
        found += chosen[1].Kind != 0;
        refused += chosen[1].Kind == 0 && w.ReachShrink > 0;
      }
    }
  }
  EXPECT_GT(found, 20) << "the cases reach the search";
  EXPECT_GT(refused, 20) << "the cases meet the quick refusal";
}

}  // namespace
