// Content validator, enemy fleet: 54 designs, race-major with three per class in class order (so
// the lessons' design numbers are the ships they expect), every value within the Shipyard's
// slider ranges, one-word unique names, weapons that look and sound as their type, mounts on the
// hull, carriers with squadrons, waves that always find ships to buy, and briefings whose claims
// about the races' hulls and shields the designs bear out.
#include "battle_tables.h"

#include <climits>
#include <set>
#include <utility>

#include "backdrop/backdrop.h"
#include "core/log.h"
#include "core/mission.h"
#include "core/waves.h"
#include "engine/math.h"
#include "engine/models.h"
#include "screens/screens.h"
#include "shipyard/shipyard.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {

// A value within a Shipyard slider's range.
bool WithinSlider(double value, const SliderRange& range) { return value >= range.Min && value <= range.Max; }

// A per-level rise the Shipyard's rise sliders can show: 0, 1 / n for n = 2 .. 15, or a whole
// number up to `top`.
bool RiseFits(Single r, int top) {
  if (r == 0) return true;
  if (r >= 1) return r <= top && r == std::floor(r);
  for (int n = 2; n <= 15; ++n)
    if (std::fabs(r - 1.0 / n) < 1e-6) return true;
  return false;
}

Integer FirstShipRow(int race) {
  return race == 1 ? GeomTerranFighter : race == 2 ? GeomVelariFighter : GeomArcalianFighter;
}
Integer FirstTurretRow(int race) { return race == 1 ? GeomTerranGunx1 : race == 2 ? GeomVelariGunx1 : GeomArcalianGunx1; }

// The wave generator's group budget: wave n's value over its groups, for a sector and difficulty.
double GroupValue(int n, int sector, int difficulty) {
  float base = static_cast<float>(1.6 + 0.05 * difficulty);
  if (n >= 51) base = static_cast<float>(1.8 + 0.05 * difficulty);
  float e = base;
  if (n >= 31 && n <= 50) e = static_cast<float>(base + (n - 30) * 0.01);
  if (n >= 61) e = static_cast<float>(base + (n - 60) * 0.01);
  if (sector == 4) e = static_cast<float>(e + 0.02f);
  float value = static_cast<float>(std::pow(static_cast<double>(n), static_cast<double>(e)) * 25 + 250);
  int groups = std::min(n / 22 + 1, 8);
  return static_cast<float>(value / groups);
}

double PriceAt(const EnemyDesign& d, int n) { return (n - d.Wave + 1) * d.ValueLvl + d.Value; }

// What a sector briefing claims of its race: the race whose trait is the strongest or the
// weakest of the three. The phrase ties the row to the briefing's text, so rewording the text
// brings the row up for review with it.
enum class Trait { Hull, Shield };
struct BriefingClaim {
  int record;  // message record of the briefing
  int race;    // 1 Terran, 2 Velari, 3 Arcalian
  Trait trait;
  bool strongest;  // else the weakest
  const char* phrase;
};
const BriefingClaim kBriefingClaims[] = {
    {6, 2, Trait::Shield, false, "shields are the weakest"},
    {6, 2, Trait::Hull, true, "heaviest hulls"},
    {7, 3, Trait::Hull, false, "lightest hulls"},
    {7, 3, Trait::Shield, true, "strongest shields"},
};

// The lowest and highest starting value of a trait over a race's designs.
std::pair<int, int> TraitRange(int race, Trait trait) {
  std::pair<int, int> range = {INT32_MAX, INT32_MIN};
  const List<EnemyDesign>& list = GameData.EnemyDesigns;
  for (Long i = 1; i <= list.Upper(); ++i) {
    if (list[i].Race != race) continue;
    const int v = trait == Trait::Hull ? list[i].Hull : list[i].Shield;
    range = {std::min(range.first, v), std::max(range.second, v)};
  }
  return range;
}

// A panel text with its row padding folded to single blanks, so a phrase reads across rows.
std::string FoldBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out.push_back(c);
  return out;
}

}  // namespace

TEST(Fleet, FiftyFourDesignsRaceMajorThreePerClass) {
  LoadBuiltTables();
  const List<EnemyDesign>& d = GameData.EnemyDesigns;
  ASSERT_EQ(d.Upper(), 54);
  for (Long i = 1; i <= 54; ++i) {
    EXPECT_EQ(d[i].Race, (i - 1) / 18 + 1) << i;
    EXPECT_EQ(d[i].Class, ((i - 1) % 18) / 3 + 1) << i;
    EXPECT_EQ(d[i].Model, FirstShipRow(d[i].Race) + d[i].Class - 1) << i << ": the hull of its race and class";
  }
  // The lessons spawn these by number.
  const std::pair<int, int> expected[] = {{1, 1}, {4, 2}, {7, 3}, {10, 4}};
  for (auto [index, cls] : expected) EXPECT_TRUE(d[index].Race == 1 && d[index].Class == cls) << index;
  for (int index : {19, 20, 21}) EXPECT_TRUE(d[index].Race == 2 && d[index].Class == 1) << index;
  EXPECT_TRUE(d[22].Race == 2 && d[22].Class == 2);
  EXPECT_TRUE(d[37].Race == 3 && d[37].Class == 1);
  EXPECT_TRUE(d[40].Race == 3 && d[40].Class == 2);
  EXPECT_TRUE(d[43].Race == 3 && d[43].Class == 3) << "lesson 4 needs design 43 to be a destroyer";
}

TEST(Fleet, EveryValueIsWithinTheShipyardsSliders) {
  LoadBuiltTables();
  const List<EnemyDesign>& list = GameData.EnemyDesigns;
  for (Long i = 1; i <= list.Upper(); ++i) {
    const EnemyDesign& d = list[i];
    const int c = d.Class;
    const std::string what = d.Name;
    EXPECT_TRUE(d.Wave >= 1 && d.Wave <= 50) << what;
    const ShipyardClass* row = FindShipyardClass(static_cast<Integer>(c));
    ASSERT_NE(row, nullptr) << what;
    EXPECT_TRUE(WithinSlider(d.Value, ValueSliderRange(d.Class))) << what;
    // The ratio as the value rise slider shows it, within a hair of its ends.
    const SliderRange rise = ValueRiseSliderRange(d.Class);
    const double ratio = double(d.ValueLvl) / row->ValueBase;
    EXPECT_TRUE(ratio >= rise.Min - 1e-6 && ratio <= rise.Max + 1e-6) << what;
    EXPECT_TRUE(WithinSlider(d.Hull, HullSliderRange(d.Class))) << what;
    EXPECT_TRUE(WithinSlider(d.Shield, ShieldSliderRange(d.Class))) << what;
    EXPECT_TRUE(d.Armour >= 0 && d.Armour <= 15 && d.ShldStr >= 0 && d.ShldStr <= 15) << what;
    for (Single r : {d.HullLvl, d.ArmrLvl, d.ShldLvl, d.ShldStrLvl}) EXPECT_TRUE(RiseFits(r, 15)) << what << " rise " << r;
    EXPECT_TRUE(AIModeAllowed(d.Class, d.AIMode)) << what << ": the Deployment page offers the mode";
    EXPECT_GT(d.Speed, 0);
    EXPECT_GT(d.RotSpeed, 0);
    EXPECT_GE(d.Turrets.Upper(), 1) << what;
    for (Long k = 1; k <= d.Turrets.Upper(); ++k) {
      const EnemyTurret& t = d.Turrets[k];
      const Weapon& w = t.Weapon;
      const int item = t.Model - FirstTurretRow(d.Race) + 1;
      const std::string turret = what + " / " + t.Name;
      EXPECT_TRUE(item >= 1 && item <= 16) << turret;
      EXPECT_TRUE(t.Scale >= 0.05f && t.Scale <= 0.15f + 1e-6) << turret;
      EXPECT_TRUE(t.Arc >= 30 && t.Arc <= 120) << turret;
      if (item <= 5) { EXPECT_EQ(t.Arc, 30) << turret << ": a fixed mount"; }
      EXPECT_TRUE(t.Rate >= -9 && t.Rate <= 65) << turret;
      EXPECT_TRUE(t.LvlMin >= 1 && t.LvlMin <= 50) << turret;
      EXPECT_TRUE(t.LvlMax == -1 || (t.LvlMax > t.LvlMin && t.LvlMax <= 50)) << turret;
      EXPECT_TRUE(w.Type >= 0 && w.Type <= 5) << turret;
      EXPECT_TRUE(GraphicFitsType(w.Type, t.Graphic.GFX) && (w.Type != 0 || t.Graphic.GFX == 54)) << turret;
      EXPECT_TRUE(SoundFitsType(w.Type, t.SFX)) << turret;
      EXPECT_TRUE(w.Damage >= 0.5f && w.Damage <= 15) << turret;
      EXPECT_TRUE(w.Range >= 3 * 5 - 1e-3 && w.Range <= 7 * 5 + 1e-3) << turret << ": ranges are read in fifths";
      EXPECT_TRUE(w.Radius >= 0 && w.Radius <= 6) << turret;
      EXPECT_TRUE(w.Penetration >= 0 && w.Penetration <= 1 && w.EMP >= 0 && w.EMP <= 10) << turret;
      EXPECT_TRUE(RiseFits(t.DMGLvl, 5) && RiseFits(t.HPLvl, 1)) << turret;
      EXPECT_TRUE(t.Graphic.Colour >= 0 && t.Graphic.Colour <= 360 && t.Graphic.Saturation >= 0 &&
                  t.Graphic.Saturation <= 1 && t.Graphic.Size >= 0.125f && t.Graphic.Size <= 1)
          << turret;
      if (w.Type != 0 && w.Type != 3 && w.Type != 4) {
        EXPECT_TRUE(w.Speed >= 0.002f && w.Speed <= 0.01f + 1e-6 && w.Arc >= 0 && w.Arc <= 0.5f) << turret;
        EXPECT_TRUE(w.HP == -1 || (w.HP >= 1 && w.HP <= 25)) << turret;
      }
      if (w.Type == 3) { EXPECT_TRUE(w.Speed >= 0.002f && w.Speed <= 0.01f + 1e-6) << turret; }
    }
    for (Long k = 1; k <= d.Hangar.Upper(); ++k) {
      const HangarSquadron& s = d.Hangar[k];
      EXPECT_TRUE(s.Type == 1 || s.Type == 2) << what;
      EXPECT_TRUE(s.Flight >= 1 && s.Flight <= 4) << what;
      EXPECT_EQ(s.Squadron % s.Flight, 0) << what;
      EXPECT_TRUE(s.Squadron / s.Flight >= 1 && s.Squadron / s.Flight <= 15) << what;
      EXPECT_TRUE(s.UpdateTime >= 1000 && s.UpdateTime <= 10000) << what;
    }
  }
}

TEST(Fleet, NamesAreOneUniqueWordWithoutTheRaceKey) {
  std::set<std::string> names;
  for (int slot = 1; slot <= 54; ++slot) {
    char file[16];
    std::snprintf(file, sizeof file, "%03d.nme", slot);
    const std::string text = ReadTextFile(std::string(KALVYN_SOURCE_DIR) + "/content/designs/" + file);
    // The design page reads the name from the third line.
    size_t first = text.find("\r\n"), second = text.find("\r\n", first + 2), third = text.find("\r\n", second + 2);
    ASSERT_NE(third, std::string::npos) << file;
    const std::string line = text.substr(second + 2, third - second - 2);
    ASSERT_EQ(line.rfind("Name\t\t= ", 0), 0u) << file;
    const std::string name = line.substr(8);
    std::string lower = name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(lower.find("race"), std::string::npos) << name;
    EXPECT_EQ(name.find_first_of(" \t,"), std::string::npos) << name;
    EXPECT_FALSE(name.empty()) << file;
    EXPECT_TRUE(names.insert(name).second) << name << " is used twice";
  }
}

TEST(Fleet, MountsSitOnTheirHulls) {
  LoadBuiltTables();
  for (Long i = 1; i <= GameData.EnemyDesigns.Upper(); ++i) {
    const EnemyDesign& d = GameData.EnemyDesigns[i];
    const Model& hull = SlotModel(Row(d.Model).Model1);
    for (Long k = 1; k <= d.Turrets.Upper(); ++k) {
      const D3DVECTOR& p = d.Turrets[k].Position;
      EXPECT_TRUE(std::fabs(p.x) <= hull.ShieldExtents.x && std::fabs(p.y) <= hull.ShieldExtents.y &&
                  std::fabs(p.z) <= hull.ShieldExtents.z)
          << d.Name << " / " << d.Turrets[k].Name << " lies outside its ship";
      double top = 0;
      EXPECT_TRUE(TopSurface(hull, p.x, p.z, top)) << d.Name << " / " << d.Turrets[k].Name << " hangs in space";
    }
  }
}

// The Shipyard places a mount where a pick ray meets a front face of the hull: a ray straight
// down onto every mount's (x, z) meets one, so each mount could have been placed from above.
TEST(Fleet, ARayDownOntoEveryMountMeetsAFrontFaceOfItsHull) {
  LoadBuiltTables();
  for (Long i = 1; i <= GameData.EnemyDesigns.Upper(); ++i) {
    const EnemyDesign& d = GameData.EnemyDesigns[i];
    const Model& hull = SlotModel(Row(d.Model).Model1);
    for (Long k = 1; k <= d.Turrets.Upper(); ++k) {
      const D3DVECTOR& p = d.Turrets[k].Position;
      const D3DVECTOR origin{p.x, hull.ShieldExtents.y + 100, p.z}, down{0, -1, 0};
      bool met = false;
      for (Long part = 1; part <= hull.Objects.Upper() && !met; ++part) {
        const VertexList& v = hull.Objects[part].Vertices;
        for (size_t j = 0; j + 2 < v.size() && !met; j += 3) {
          D3DVECTOR unused;
          Double t = 0;
          met = RayTriangleHit(origin, down, D3DVECTOR{v[j].x, v[j].y, v[j].z},
                               D3DVECTOR{v[j + 1].x, v[j + 1].y, v[j + 1].z},
                               D3DVECTOR{v[j + 2].x, v[j + 2].y, v[j + 2].z}, false, unused, true, t);
        }
      }
      EXPECT_TRUE(met) << d.Name << " / " << d.Turrets[k].Name << " stands where no face looks up";
    }
  }
}

TEST(Fleet, DefensiveTurretsAreBothBoltsAndMissilesInEveryRace) {
  // A missile turret meets torpedoes and drones as well; a bolt turret only missiles. The battle
  // needs both kinds in service, in each race's fleet.
  LoadBuiltTables();
  const List<EnemyDesign>& list = GameData.EnemyDesigns;
  for (Integer race = 1; race <= 3; ++race) {
    std::set<Integer> types;
    for (Long i = 1; i <= list.Upper(); ++i) {
      if (list[i].Race != race) continue;
      for (Long k = 1; k <= list[i].Turrets.Upper(); ++k)
        if (list[i].Turrets[k].Defend) types.insert(list[i].Turrets[k].Weapon.Type);
    }
    EXPECT_TRUE(types.count(WeaponEnergyBolt) == 1 && types.count(WeaponMissile) == 1)
        << "race " << race << " defends with " << types.size() << " weapon types";
    for (Integer type : types)
      EXPECT_TRUE(type == WeaponEnergyBolt || type == WeaponMissile) << "race " << race << " defends with type " << type;
  }
}

TEST(Fleet, CarriersLaunchTheirRacesFightersAndGunships) {
  LoadBuiltTables();
  const List<EnemyDesign>& list = GameData.EnemyDesigns;
  for (Long i = 1; i <= list.Upper(); ++i) {
    const EnemyDesign& carrier = list[i];
    if (carrier.Class == 5) { EXPECT_GE(carrier.Hangar.Upper(), 1) << carrier.Name; }
    if (carrier.Class < 3) { EXPECT_EQ(carrier.Hangar.Upper(), 0) << carrier.Name; }
    for (Long k = 1; k <= carrier.Hangar.Upper(); ++k) {
      // The bay picks a craft of the carrier's race and the squadron's class that the wave allows.
      bool found = false;
      for (Long j = 1; j <= list.Upper(); ++j)
        found |= list[j].Race == carrier.Race && list[j].Class == carrier.Hangar[k].Type && list[j].Wave <= carrier.Wave;
      EXPECT_TRUE(found) << carrier.Name << " squadron " << k;
    }
  }
}

TEST(Fleet, EveryWaveOfEveryDifficultyFindsShipsOfEachRace) {
  LoadBuiltTables();
  const List<EnemyDesign>& list = GameData.EnemyDesigns;
  for (int race = 1; race <= 3; ++race) {
    // Wave 1's single group has 275 to spend at every difficulty.
    bool first = false;
    for (Long i = 1; i <= list.Upper(); ++i)
      first |= list[i].Race == race && list[i].Wave == 1 && PriceAt(list[i], 1) <= 275;
    EXPECT_TRUE(first) << "race " << race << " has no design a first wave can buy";
    for (int sector = 1; sector <= 4; ++sector)
      for (int difficulty = 0; difficulty <= 4; ++difficulty)
        for (int n = 1; n <= 200; ++n) {
          const double budget = GroupValue(n, sector, difficulty);
          bool any = false;
          for (Long i = 1; i <= list.Upper() && !any; ++i)
            any = list[i].Race == race && list[i].Wave <= n && PriceAt(list[i], n) <= budget;
          EXPECT_TRUE(any) << "race " << race << ", sector " << sector << ", difficulty " << difficulty << ", wave " << n;
        }
  }
  // Every class of every race arrives at rising waves, one design after the other.
  for (int race = 1; race <= 3; ++race)
    for (int c = 1; c <= 6; ++c) {
      int last = 0;
      for (Long i = 1; i <= list.Upper(); ++i)
        if (list[i].Race == race && list[i].Class == c) {
          EXPECT_GT(list[i].Wave, last) << list[i].Name;
          last = list[i].Wave;
        }
    }
  // The unlock showcase fields the first Terran cruiser.
  bool cruiser = false;
  for (Long i = 1; i <= list.Upper(); ++i) cruiser |= list[i].Race == 1 && list[i].Class == 4;
  EXPECT_TRUE(cruiser);
}

// A race has the strongest (weakest) trait when both ends of its range lie above (below) both
// ends of every other race's range.
TEST(Fleet, BriefingsNameTheRacesStrongestAndWeakestTraitsAsTheDesignsHaveThem) {
  LoadBuiltTables();
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(GameFile("Data/Kalvyn.msg"), bytes, FileKind::Table));
  const char* traitName[] = {"hull", "shield"};
  for (const BriefingClaim& c : kBriefingClaims) {
    const std::string text = FoldBlanks(FixedRecord(bytes, 500, c.record));
    EXPECT_NE(text.find(c.phrase), std::string::npos) << "briefing " << c.record << " no longer says \"" << c.phrase << "\"";
    const std::pair<int, int> own = TraitRange(c.race, c.trait);
    for (int other = 1; other <= 3; ++other) {
      if (other == c.race) continue;
      const std::pair<int, int> theirs = TraitRange(other, c.trait);
      const bool holds = c.strongest ? own.first > theirs.first && own.second > theirs.second
                                     : own.first < theirs.first && own.second < theirs.second;
      EXPECT_TRUE(holds) << "briefing " << c.record << " says race " << c.race << " has the "
                         << (c.strongest ? "strongest " : "weakest ") << traitName[static_cast<int>(c.trait)]
                         << "s, but its range " << own.first << "-" << own.second << " against race " << other
                         << "'s " << theirs.first << "-" << theirs.second << " says otherwise";
    }
  }
}

// The real generator over the real fleet, with fixed seeds: every group of the opening waves of
// every campaign sector and difficulty finds ships, and none runs into the ship limit; the
// showcase fields one ship of the first Terran cruiser.
TEST(Fleet, TheOpeningWavesOfEveryMissionFindShipsForEveryGroup) {
  LoadBuiltTables();
  ASSERT_TRUE(LoadModels()) << InitStep;
  InitTrigTables();
  InitTerrain(1);
  for (Integer i = 0; i < 4; ++i)
    AddJumpPoint(AnglesToDirection(Single(90 * i + 20), 0, 52.5f), i < 2 ? Long{1} : Long{2});
  Screen = 6;
  for (Integer sector = 1; sector <= 4; ++sector)
    for (Integer difficulty = 0; difficulty <= 4; ++difficulty) {
      SeedRandom(static_cast<uint64_t>(100 * sector + difficulty));
      StartMission(D3DVECTOR{}, sector, difficulty, 180);
      const List<Wave>& waves = Mission.WaveState.Waves;
      ASSERT_EQ(waves.Upper(), 100);
      for (Long w = 1; w <= 100; ++w)
        for (Long g = 1; g <= waves[w].Groups.Upper(); ++g) {
          const Long ships = waves[w].Groups[g].Ships.Upper();
          EXPECT_GE(ships, 1) << "sector " << sector << ", difficulty " << difficulty << ", wave " << w << ", group " << g;
          EXPECT_LT(ships, kMaxGroupShips) << "sector " << sector << ", difficulty " << difficulty << ", wave " << w;
        }
    }

  Screen = 5;
  SeedRandom(5);
  StartMission(D3DVECTOR{}, 0, 4, -30);
  Integer cruiser = 0;
  for (Long d = EnemyDesigns.Upper(); d >= 1; --d)
    if (EnemyDesigns[d].Race == 1 && EnemyDesigns[d].Class == 4) cruiser = static_cast<Integer>(d);
  ASSERT_NE(cruiser, 0);
  const List<Wave>& waves = Mission.WaveState.Waves;
  ASSERT_EQ(waves.Upper(), 1);
  ASSERT_GE(waves[1].Groups.Upper(), 1);
  for (Long g = 1; g <= waves[1].Groups.Upper(); ++g) {
    ASSERT_EQ(waves[1].Groups[g].Ships.Upper(), 1) << g;
    EXPECT_EQ(waves[1].Groups[g].Ships[1].Design, cruiser) << g;
    EXPECT_EQ(waves[1].Groups[g].ArrivalMode, 1) << g;
  }
}
