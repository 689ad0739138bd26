// Spawning: level, turrets by level, level rises, engage range, placement by arrival mode, the
// difficulty's patterns, hangar bays and the designs or fleet sizes that create nothing.
#include "tests/enemies/fleet_test_support.h"

#include <cstring>
#include <string>

#include "core/references.h"

using SpawnTest = FleetTest;

// The design belongs to wave 12 and the ship comes in wave 4. Wave minus design wave plus one
// would be -7, so the level is held at 1, and the per-level rises below, which count levels above
// 1, add nothing.
TEST_F(SpawnTest, ADesignOfALaterWaveComesAtLevelOneUnscaled) {
  EnemyDesign d = MakeDesign(3, 1, 4, 12);
  d.HullLvl = 10;
  d.ArmrLvl = 2;
  d.ShldLvl = 5;
  d.ShldStrLvl = 1;
  const Integer ship = Spawn(AddDesign(d), D3DVECTOR{0, 0, -30}, 0, 4);
  const EnemyShip& s = EnemyShips[ship];
  EXPECT_EQ(s.Info.Level, 1);
  EXPECT_EQ(s.Hull, 100);
  EXPECT_EQ(s.HullMax, 100);
  EXPECT_EQ(s.Armour, 5);
  EXPECT_EQ(s.Shield, 20);
  EXPECT_EQ(s.ShieldMax, 20);
  EXPECT_EQ(s.ShieldStrength, 3);
  EXPECT_EQ(s.HullFraction, 1);
  EXPECT_EQ(s.ShieldFraction, 1);
  EXPECT_TRUE(IsTrue(s.Info.Alive));
  EXPECT_TRUE(IsTrue(s.Info.Spawned));
  EXPECT_EQ(s.Info.Value, 100);
  EXPECT_EQ(s.PhaseRate, 0.001f);
}

// A rise is the per-level value times the levels above 1. Hull, armour, shield and weapon hit
// points drop the fraction of that product before adding it; damage keeps it.
TEST_F(SpawnTest, LevelRisesTruncateHullAndWeaponHitPointsButNotDamage) {
  EnemyDesign d = MakeDesign(3);
  d.HullLvl = 0.5f;   // 3 levels above 1: + 1.5, truncated to 1
  d.ArmrLvl = 0.7f;   // 3 x 0.7 in single precision is 2.1: + 2
  d.ShldLvl = 1.0f / 3;  // + 1
  EnemyTurret t = MakeTurret(WeaponEnergyBolt, 20);
  // The turret has to be in service at level 4, or there would be no weapon to check.
  t.LvlMin = 1;
  t.HPLvl = 0.5f;
  t.DMGLvl = 0.5f;
  t.Weapon.HP = 4;
  t.Weapon.Damage = 2;
  d.Turrets.Append(t);
  const Integer ship = Spawn(AddDesign(d), D3DVECTOR{0, 0, -30}, 0, 4);  // wave 4 - design wave 1 = level 4
  const EnemyShip& s = EnemyShips[ship];
  ASSERT_EQ(s.Info.Level, 4);
  EXPECT_EQ(s.HullMax, 101);
  EXPECT_EQ(s.Armour, 7);
  EXPECT_EQ(s.ShieldMax, 21);
  ASSERT_EQ(s.Weapons.Upper(), 1);
  EXPECT_EQ(s.Weapons[1].Weapon.HP, 5);        // + trunc(1.5)
  EXPECT_EQ(s.Weapons[1].Weapon.Damage, 3.5f);  // + 1.5
}

// A turret is fitted when LvlMin <= level < LvlMax, and an LvlMax of -1 sets no upper bound. The
// bounded one is there at levels 3 and 4 and gone at 5.
TEST_F(SpawnTest, TurretsAreFittedFromLvlMinBelowLvlMax) {
  EnemyDesign d = MakeDesign(4);
  EnemyTurret bounded = MakeTurret(WeaponEnergyBolt, 20);
  bounded.LvlMin = 3;
  bounded.LvlMax = 5;
  EnemyTurret open = MakeTurret(WeaponBeam, 20);
  open.LvlMin = 3;
  open.LvlMax = -1;
  d.Turrets.Append(bounded);
  d.Turrets.Append(open);
  const Integer design = AddDesign(d);
  struct Case { Integer level; Long count; Integer firstType; };
  // At level 5 the beam becomes weapon 1, although it is the design's second turret: a skipped
  // turret leaves no gap, so weapon and turret indexes can differ.
  for (const Case c : {Case{2, 0, 0}, Case{3, 2, WeaponEnergyBolt}, Case{4, 2, WeaponEnergyBolt},
                       Case{5, 1, WeaponBeam}, Case{40, 1, WeaponBeam}}) {
    // The design is of wave 1, so the wave passed here is also the level.
    const EnemyShip& s = EnemyShips[Spawn(design, D3DVECTOR{0, 0, -30}, 0, c.level)];
    ASSERT_EQ(s.Weapons.Upper(), c.count) << "level " << c.level;
    if (c.count > 0) {
      EXPECT_EQ(s.Weapons[1].Weapon.Type, c.firstType) << "level " << c.level;
    }
  }
}

// The range is that of the shortest weapon not marked defensive, less 2.5; a ship with no such
// weapon gets 35. In the last case the missile's 20 gives 17.5, while the defensive beam's 5 is
// ignored.
TEST_F(SpawnTest, EngageRangeFollowsTheShortestAttackingWeapon) {
  struct Case { std::vector<EnemyTurret> turrets; Single range; };
  const Case cases[] = {
      {{}, 35},
      {{MakeTurret(WeaponEnergyBolt, 10, true), MakeTurret(WeaponBeam, 5, true)}, 35},  // defensive only
      {{MakeTurret(WeaponEnergyBolt, 37.5f)}, 35},
      {{MakeTurret(WeaponEnergyBolt, 40), MakeTurret(WeaponMissile, 20), MakeTurret(WeaponBeam, 5, true)}, 17.5f},
  };
  for (const Case& c : cases) {
    EnemyDesign d = MakeDesign(3);
    for (const EnemyTurret& t : c.turrets) d.Turrets.Append(t);
    EXPECT_EQ(EnemyShips[Spawn(AddDesign(d))].EngageRange, c.range);
  }
}

TEST_F(SpawnTest, AWeaponStartsAtRestWithItsFramesAndLevelledWeapon) {
  EnemyDesign d = MakeDesign(4);
  EnemyTurret wide = MakeTurret(WeaponBeam, 20);
  wide.Arc = 45;
  wide.Rotation = D3DVECTOR{20, 90, 10};  // pitch, yaw, roll
  wide.Position = D3DVECTOR{1, 2, 3};
  wide.Scale = 0.5f;
  wide.Rate = 7;
  wide.Track = 8;
  wide.SFX = 14;
  wide.Graphic.GFX = 52;
  EnemyTurret narrow = MakeTurret(WeaponEnergyBolt, 20, true);
  d.Turrets.Append(wide);
  d.Turrets.Append(narrow);
  const EnemyShip& s = EnemyShips[Spawn(AddDesign(d))];
  const ShipWeapon& w = s.Weapons[1];
  ExpectNear(w.RestAngles, wide.Rotation, 0);
  ExpectNear(w.AimAngles, wide.Rotation, 0);
  // AnglesToDirection takes yaw before pitch, the reverse of their order in Rotation, so 90 and 20
  // change places here.
  ExpectNear(w.RestDirection, AnglesToDirection(90, 20, 1), 0);
  ExpectNear(w.AimDirection, w.RestDirection, 0);
  // The barrel starts at a pitch of 30, which is neither the rest pitch of 20 nor the arc of 45.
  // The narrow mount's barrel points straight along -z.
  ExpectNear(w.BarrelDirection, AnglesToDirection(0, 30, 1), 0);
  ExpectNear(s.Weapons[2].BarrelDirection, D3DVECTOR{0, 0, -1}, 0);
  // The mount frame leaves the rest pitch out; the barrel frame is the mount's scale alone.
  ExpectNear(VecTransform(D3DVECTOR{0, 0, -1}, w.MountMatrix),
             VecAdd(VecRotateZ(VecRotateY(D3DVECTOR{0, 0, -1}, 90), 10), D3DVECTOR{1, 2, 3}), 1e-5);
  // Taking a point through the mount frame and its inverse has to give the point back, which tests
  // the inverse without spelling out its entries.
  ExpectNear(VecTransform(VecTransform(D3DVECTOR{4, 5, 6}, w.MountMatrix), w.InverseMount), D3DVECTOR{4, 5, 6});
  // Halving is exact in binary floating point, so no tolerance is needed.
  ExpectNear(VecTransform(D3DVECTOR{2, -4, 6}, w.AimMatrix), D3DVECTOR{1, -2, 3}, 0);
  ExpectNear(VecTransform(D3DVECTOR{1, -2, 3}, w.InverseAim), D3DVECTOR{2, -4, 6}, 1e-6);
  EXPECT_EQ(w.Scale, 0.5f);
  EXPECT_EQ(w.Rate, 7);
  EXPECT_EQ(w.Track, 8);
  EXPECT_EQ(w.Sfx, 14);
  EXPECT_EQ(w.Graphic.GFX, 52);
  EXPECT_EQ(w.Arc, 45);
  EXPECT_EQ(w.Barrel, 1);
  EXPECT_EQ(w.Charge, 0);
  EXPECT_EQ(w.EffectLink, 0);
  EXPECT_EQ(w.Target.Kind, 0);
  EXPECT_FALSE(IsTrue(w.Defend));
  // Defend comes from the third argument given to MakeTurret, which the first turret leaves at its
  // default.
  EXPECT_TRUE(IsTrue(s.Weapons[2].Defend));
}

// The directions and frames of two weapon records, to the bit.
bool SameMountFrames(const ShipWeapon& a, const ShipWeapon& b) {
  // Comparing bytes is stricter than ==, since 0 and -0 count as different. A reused frame must
  // match a freshly built one exactly, not nearly.
  const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  return same(a.RestDirection, b.RestDirection) && same(a.AimDirection, b.AimDirection) &&
         same(a.BarrelDirection, b.BarrelDirection) && same(a.MountMatrix, b.MountMatrix) &&
         same(a.InverseMount, b.InverseMount) && same(a.AimMatrix, b.AimMatrix) && same(a.InverseAim, b.InverseAim);
}

// Spawning keeps each design mount's frames for the next ship of the design: a mount whose
// numbers change at the same index (a design table loaded again) gets the frames a design seen
// for the first time would, and an unchanged one those of the ship before.
TEST_F(SpawnTest, AMountChangedInPlaceGetsTheFramesOfItsNewNumbers) {
  // The name serves both as the failure message and, for "nothing", as the switch for the expected
  // result. The lambdas capture nothing, so they convert to plain function pointers.
  struct Case {
    const char* name;
    void (*change)(EnemyTurret&);
  };
  const Case cases[] = {
      {"rest pitch", [](EnemyTurret& t) { t.Rotation.x = 35; }},
      {"rest yaw", [](EnemyTurret& t) { t.Rotation.y = -45; }},
      {"rest roll", [](EnemyTurret& t) { t.Rotation.z = 0; }},
      {"position", [](EnemyTurret& t) { t.Position.z = 3.5f; }},
      {"scale", [](EnemyTurret& t) { t.Scale = 2; }},
      {"arc", [](EnemyTurret& t) { t.Arc = 20; }},
      {"nothing", [](EnemyTurret&) {}},
  };
  for (const Case& c : cases) {
    // Each case starts from empty tables, so no design or ship of the case before can supply
    // frames. The trigonometry tables are set up again after the reset and before any spawn.
    ResetAllState();
    InitTrigTables();
    EnemyTurret mount = MakeTurret(WeaponBeam, 20);
    mount.Arc = 45;
    mount.Rotation = D3DVECTOR{20, 90, 10};
    mount.Position = D3DVECTOR{1, 2, 3};
    mount.Scale = 0.5f;
    EnemyDesign d = MakeDesign(4);
    d.Turrets.Append(mount);
    const Integer design = AddDesign(d);
    // This first spawn is what gives the mount kept frames; without it the second would have
    // nothing outdated to pick up.
    const Integer before = Spawn(design);
    c.change(EnemyDesigns[design].Turrets[1]);
    const Integer after = Spawn(design);
    // The same change goes into the local mount, which joins a design at a new index. Its ship
    // shows the frames these numbers give when met for the first time.
    c.change(mount);
    EnemyDesign fresh = MakeDesign(4);
    fresh.Turrets.Append(mount);
    const Integer first = Spawn(AddDesign(fresh));
    EXPECT_TRUE(SameMountFrames(EnemyShips[after].Weapons[1], EnemyShips[first].Weapons[1])) << c.name;
    // The changed ship has to differ from the one before it in every case but "nothing". That
    // proves each listed number really affects the frames, so the comparison above cannot pass by
    // chance.
    EXPECT_EQ(SameMountFrames(EnemyShips[after].Weapons[1], EnemyShips[before].Weapons[1]),
              std::string(c.name) == "nothing")
        << c.name;
  }
}

TEST_F(SpawnTest, TheDifficultyLowersTheAttackPattern) {
  // Rows: design mode 1 .. 5; columns: difficulty 0, 1, 2, 4.
  const Integer expected[6][4] = {{}, {4, 1, 1, 1}, {4, 1, 2, 2}, {4, 4, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}};
  const Integer difficulties[4] = {0, 1, 2, 4};
  for (Integer mode = 1; mode <= 5; ++mode) {
    // One design serves all four difficulties, so a spawn that wrote the lowered mode back into
    // the design would spoil the later columns.
    const Integer design = AddDesign(MakeDesign(3, 1, mode));
    for (int c = 0; c < 4; ++c) {
      Mission.Difficulty = difficulties[c];
      EXPECT_EQ(EnemyShips[Spawn(design)].Info.AIMode, expected[mode][c])
          << "mode " << mode << " difficulty " << difficulties[c];
    }
  }
}

TEST_F(SpawnTest, ArrivalModesPlaceTheShipAndItsFirstWaypoint) {
  EnemyDesign d = MakeDesign(3);
  d.Turrets.Append(MakeTurret(WeaponEnergyBolt, 32.5f));  // EngageRange 30
  const Integer design = AddDesign(d);
  const D3DVECTOR group{30, 0, 0};         // east of the station: bearing (1, 0, 0), facing west
  const D3DVECTOR offset{2, 0.5f, 1};      // right of and behind the leader, facing -z
  // A yaw of 270 takes (x, z) to (z, -x), so the offset's (2, 1) becomes (1, -2); the height stays
  // 0.5.
  const D3DVECTOR anchor{1, 0.5f, -2};     // turned by the yaw of facing (-1, 0, 0): 270 degrees
  const D3DVECTOR placed = VecAdd(group, anchor);
  const D3DVECTOR west{-1, 0, 0};

  SpawnEnemy(group, offset, design, 1, 0, ArrivalFormation);
  {
    const EnemyShip& s = LastShip();
    ExpectNear(s.Anchor, anchor);
    ExpectNear(s.Position, placed);
    ExpectNear(s.Waypoint, placed);
    // Ships in formation stand side on, 90 degrees from the way to the station, and already have
    // that as their heading. The other arrivals start with a zero heading.
    ExpectNear(s.Facing, VecRotateY(west, 90));
    ExpectNear(s.Heading, s.Facing, 0);
    EXPECT_EQ(s.AIState, 1);
  }
  SpawnEnemy(group, offset, design, 1, 0, ArrivalJumpPoint);
  {
    const EnemyShip& s = LastShip();
    ExpectNear(s.Position, group, 0);  // out of the jump point itself
    ExpectNear(s.Waypoint, VecAdd(placed, west));
    ExpectNear(s.Facing, west);
    ExpectNear(s.Heading, D3DVECTOR{}, 0);
    EXPECT_EQ(s.AIState, 7);
  }
  // The two draws reach both ends of the random range: 0 gives 5 and a distance of 25, 0.99 gives
  // 10 and a distance of 50. The ship starts that far out along +x and faces its waypoint.
  for (const Single draw : {0.0f, 0.99f}) {
    ScriptedDraws draws{draw};
    SpawnEnemy(group, offset, design, 1, 0, ArrivalWarpIn);
    const EnemyShip& s = LastShip();
    const Single out = draw == 0 ? 25 : 50;  // RandomInteger(5, 10) x 5
    ExpectNear(s.Waypoint, placed);
    ExpectNear(s.Position, VecAdd(placed, D3DVECTOR{out, 0, 0}));
    ExpectNear(s.Facing, west);
    ExpectNear(s.Heading, D3DVECTOR{}, 0);
    EXPECT_EQ(s.AIState, 9);
    EXPECT_EQ(draws.drawn, 1);
  }
  SpawnEnemy(group, offset, design, 1, 0, ArrivalCarrier);
  {
    const EnemyShip& s = LastShip();
    ExpectNear(s.Position, placed);
    // The waypoint lies a tenth of a unit ahead of the ship, towards the station.
    ExpectNear(s.Waypoint, VecAdd(placed, D3DVECTOR{-0.1f, 0, 0}));
    ExpectNear(s.Heading, D3DVECTOR{}, 0);
    EXPECT_EQ(s.AIState, 15);
  }
  SpawnEnemy(group, offset, design, 1, 0, 0);
  {
    const EnemyShip& s = LastShip();
    ExpectNear(s.Position, placed);
    // The plain approach aims at a point on the group's bearing from the station, at the engage
    // radius, shifted by the ship's own anchor so that the group keeps its shape.
    ExpectNear(s.Waypoint, VecAdd(D3DVECTOR{35, 0, 0}, anchor));  // engage radius 30 + 5
    ExpectNear(s.Heading, D3DVECTOR{}, 0);
    EXPECT_EQ(s.AIState, 0);
  }
  // The frames follow the facing, without bank.
  const EnemyShip& s = LastShip();
  // Yaw 0 looks along -z, so west comes out as 270.
  EXPECT_NEAR(s.Angles.y, 270, 1e-3);
  EXPECT_EQ(s.Angles.x, 0);
  EXPECT_EQ(s.Angles.z, 0);
  ExpectNear(VecTransform(D3DVECTOR{0, 0, -1}, s.World), VecAdd(s.Position, west));
  // Rotation holds the turn alone, so a direction comes through without the ship's position, which
  // World adds.
  ExpectNear(VecTransform(D3DVECTOR{0, 0, -1}, s.Rotation), west);
  ExpectNear(VecTransform(s.Position, s.InverseWorld), D3DVECTOR{});
  EXPECT_TRUE(BattleReferencesHold());
}

TEST_F(SpawnTest, TheEngageRadiusIsNeverBelow25) {
  // The loop value 35 is just a label for the second case, whose turret reaches 32.5. The first
  // case gives 17.5 + 5 = 22.5, which is raised to 25; the second gives 30 + 5 = 35.
  for (const Single range : {20.0f, 35.0f}) {  // EngageRange 17.5 and 32.5 - 2.5 = 30
    EnemyDesign d = MakeDesign(3);
    d.Turrets.Append(MakeTurret(WeaponEnergyBolt, range == 20 ? 20.0f : 32.5f));
    SpawnEnemy(D3DVECTOR{0, 0, -40}, D3DVECTOR{3, 0, 0}, AddDesign(d), 1, 0, 0);
    const EnemyShip& s = LastShip();
    EXPECT_NEAR(Length(VecSubtract(s.Waypoint, s.Anchor)), range == 20 ? 25 : 35, 1e-5);
    ExpectNear(VecSubtract(s.Waypoint, s.Anchor), D3DVECTOR{0, 0, range == 20 ? -25.0f : -35.0f});
  }
}

TEST_F(SpawnTest, JumpAndWarpSoundsOnlyInACampaignSector) {
  const Integer design = AddDesign(MakeDesign(2));
  for (const Integer sector : {0, 1}) {
    Mission.Sector = sector;
    PlayedSounds sounds;
    Spawn(design, D3DVECTOR{0, 0, -50}, ArrivalJumpPoint);
    Spawn(design, D3DVECTOR{0, 0, -50}, ArrivalWarpIn);
    Spawn(design, D3DVECTOR{0, 0, -50}, 0);
    Spawn(design, D3DVECTOR{0, 0, -50}, ArrivalCarrier);
    // Sound 19 belongs to the jump point and 20 to the warp, in the order spawned. The plain
    // approach and the carrier launch add none even in sector 1.
    const std::vector<Integer> expected = sector == 0 ? std::vector<Integer>{} : std::vector<Integer>{19, 20};
    EXPECT_EQ(sounds.ids, expected) << sector;
  }
}

TEST_F(SpawnTest, HangarBaysGetStaggeredTimersAndDistinctCraft) {
  // Two eligible fighters and one eligible gunship of race 2; others of the wrong race, class or wave.
  const Integer fighterA = AddDesign(MakeDesign(1, 2, 2, 1));
  AddDesign(MakeDesign(1, 1, 2, 1));   // Terran
  AddDesign(MakeDesign(1, 2, 2, 9));   // not yet in service at wave 5
  const Integer gunship = AddDesign(MakeDesign(2, 2, 2, 3));
  const Integer fighterB = AddDesign(MakeDesign(1, 2, 2, 5));
  EnemyDesign carrier = MakeDesign(5, 2, 4, 1);
  // The first number is the type, which selects the craft's class: 1 for fighters, 2 for gunships.
  // Each type comes twice, so the second bay of a type has to avoid the craft of the first.
  const HangarSquadron squadrons[4] = {{1, 2, 6, 8000}, {2, 1, 3, 9000}, {2, 3, 4, 7000}, {1, 4, 2, 6000}};
  for (const HangarSquadron& s : squadrons) carrier.Hangar.Append(s);
  const Integer design = AddDesign(carrier);
  // Fighters: candidates (fighterA, fighterB); first bay draws the second, the last bay draws the
  // second again (discarded) and then the first. Gunships: one candidate, so the third bay's ten
  // draws all repeat the second bay's.
  ScriptedDraws draws{0.9f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 0.95f, 0.1f, 0.9f, 0.1f};
  const Integer ship = Spawn(design, D3DVECTOR{0, 0, -40}, 0, 5);
  const List<HangarBay>& bays = EnemyShips[ship].HangarBays;
  ASSERT_EQ(bays.Upper(), 4);
  EXPECT_EQ(draws.drawn, 1 + 1 + 10 + 2);
  // Element 0 is filler for the 1-based bays. Bay 3 gives up after its tenth repeat and stays
  // without a craft, which is design 0.
  const Integer craft[5] = {0, fighterB, gunship, 0, fighterA};
  for (Long b = 1; b <= 4; ++b) {
    // Timers start at 0, 10000, 20000 and 30000, so the bays do not all come due together.
    EXPECT_EQ(bays[b].Timer, (b - 1) * 10000.0f) << b;
    EXPECT_EQ(bays[b].CraftDesign, craft[b]) << b;
    EXPECT_EQ(bays[b].Type, squadrons[b - 1].Type) << b;
    EXPECT_EQ(bays[b].Flight, squadrons[b - 1].Flight) << b;
    EXPECT_EQ(bays[b].Remaining, squadrons[b - 1].Squadron) << b;
    EXPECT_EQ(bays[b].Interval, squadrons[b - 1].UpdateTime) << b;
  }
}

TEST_F(SpawnTest, ABayWithoutACandidateDrawsNothing) {
  EnemyDesign carrier = MakeDesign(5, 3);
  // No fighter of race 3 exists, so the candidate list is empty. The bay is still created, but
  // with craft design 0 and without using up a random number.
  carrier.Hangar.Append(HangarSquadron{1, 2, 6, 8000});
  ScriptedDraws draws;
  const Integer ship = Spawn(AddDesign(carrier));
  EXPECT_EQ(EnemyShips[ship].HangarBays[1].CraftDesign, 0);
  EXPECT_EQ(draws.drawn, 0);
}

TEST_F(SpawnTest, NothingIsCreatedForAnUnknownDesignOrAFullFleet) {
  const Integer design = AddDesign(MakeDesign(1));
  // Only design 1 exists. The bad values are zero, a negative, the one just past the end and the
  // largest 16-bit Integer.
  for (const Integer bad : {Integer{0}, Integer{-3}, Integer{2}, Integer{32767}}) {
    SpawnEnemy(D3DVECTOR{0, 0, -30}, D3DVECTOR{}, bad, 1, 0, 0);
    EXPECT_EQ(EnemyShips.Upper(), 0) << bad;
  }
  // The list is filled to one short of the limit, so the next spawn takes the last place and the
  // one after it must be refused.
  EnemyShips.Resize(kMaxEnemyShips - 1);
  SpawnEnemy(D3DVECTOR{0, 0, -30}, D3DVECTOR{}, design, 1, 0, 0);
  EXPECT_EQ(EnemyShips.Upper(), kMaxEnemyShips);
  SpawnEnemy(D3DVECTOR{0, 0, -30}, D3DVECTOR{}, design, 1, 0, 0);
  EXPECT_EQ(EnemyShips.Upper(), kMaxEnemyShips);
}

TEST_F(SpawnTest, TheNewShipStandsInTheGrid) {
  const Integer ship = Spawn(AddDesign(MakeDesign(2)), D3DVECTOR{-12, 0, 7}, 0);
  const EnemyShip& s = EnemyShips[ship];
  // The spawn enters the ship in the grid itself, so nothing is left marked for a later
  // registration.
  EXPECT_FALSE(IsTrue(s.GridDirty));
  // (-12, 7) lies in cell (-2, 1), left of its centre (-10, 5) and above it: block (-3 .. -2, 1 .. 2).
  ExpectNear(s.GridCells[1], D3DVECTOR{-2, 0, 1}, 0);
  // Part 1 stands in the ship's own cell and part 4 in the diagonally opposite corner of the
  // block.
  ExpectNear(s.GridCells[4], D3DVECTOR{-3, 0, 2}, 0);
  EXPECT_TRUE(BattleReferencesHold());
}
