// Content validator, technology tables: every id the scenes, screens and lessons use exists with
// the shape they rely on, the options lists name defined technologies, weapons look and sound as
// their type does (a missile's body a graphic of its own), the ordnance list holds the interceptor
// second, and every lesson's money buys what the lesson asks for at the station level it has.
#include "battle_tables.h"

#include <algorithm>
#include <functional>
#include <set>

#include "core/log.h"
#include "gui/gui.h"
#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {

// Ids named by the menu backdrop, the unlock showcase, the engineering database and the eight
// lessons.
const Integer kNamedIds[] = {700, 710, 711, 712, 713, 714, 720, 721, 724, 730, 734, 735, 740, 741, 742, 746, 750,
                             751, 752, 753, 754, 760, 761, 762, 763, 764, 765, 770, 771, 772, 773, 774, 775, 780,
                             781, 782, 783, 784, 785, 786, 791, 792, 793, 794, 795};

void ForEachCommon(const std::function<void(const TechCommon&)>& f) {
  const TechCatalog& t = TechTables;
  f(t.EmptyTech);
  for (const auto& x : t.StationTechs.items) f(x.Common);
  for (const auto& x : t.TurretTechs.items) f(x.Common);
  for (const auto& x : t.BeamTechs.items) f(x.Common);
  for (const auto& x : t.LauncherTechs.items) f(x.Common);
  for (const auto& x : t.ReactorTechs.items) f(x.Common);
  for (const auto& x : t.ShieldTechs.items) f(x.Common);
  for (const auto& x : t.EngineeringTechs.items) f(x.Common);
  for (const auto& x : t.ScienceTechs.items) f(x.Common);
  for (const auto& x : t.UpgradeTechs.items) f(x.Common);
}

}  // namespace

TEST(Technology, EveryIdTheGameNamesExists) {
  LoadBuiltTables();
  for (Integer id : kNamedIds) EXPECT_EQ(Common(id).ID, id) << id << " is not defined";
  // The empty slot must name a module, or dismantling would not give the slot the id 700.
  EXPECT_FALSE(TechTables.EmptyTech.MdleName.empty());
  for (Integer id : {710, 720, 730, 740, 750, 760, 770, 780}) EXPECT_FALSE(Common(id).MdleName.empty()) << id;
  for (Integer id : {720, 730, 740, 750, 760, 770, 780})
    EXPECT_NE(std::find(TechTables.EmptyTech.Enables.items.begin(), TechTables.EmptyTech.Enables.items.end(), id),
              TechTables.EmptyTech.Enables.items.end())
        << "an empty slot offers " << id;
}

TEST(Technology, OptionsNameDefinedTechnologiesAndIconsAreCells) {
  LoadBuiltTables();
  ForEachCommon([](const TechCommon& c) {
    if (c.ID == 0) return;
    for (Long k = 1; k <= c.Enables.Upper(); ++k) EXPECT_EQ(Common(c.Enables[k]).ID, c.Enables[k]) << c.ID;
    for (Long k = 1; k <= c.Disables.Upper(); ++k) EXPECT_EQ(Common(c.Disables[k]).ID, c.Disables[k]) << c.ID;
    EXPECT_FLOAT_EQ(c.Icon.U2 - c.Icon.U1, 0.125f) << c.ID;
    EXPECT_TRUE(c.Icon.U1 >= 0 && c.Icon.U2 <= 1 && c.Icon.V1 >= 0 && c.Icon.V2 <= 1) << c.ID;
    EXPECT_TRUE(c.LinePref >= 1 && c.LinePref <= 3) << c.ID << ": the command bar row";
    EXPECT_GT(c.Time, 0) << c.ID;
    // A build button's price is read back after the first "$" of its tooltip.
    EXPECT_EQ(c.UpgradeName.find('$'), std::string::npos) << c.ID << ": the command bar reads the price after it";
  });
}

TEST(Technology, EveryDescriptionIsInTheMessageFile) {
  LoadBuiltTables();
  ForEachCommon([](const TechCommon& c) {
    if (c.ID == 0) return;
    EXPECT_TRUE(c.TextPos >= 300 && c.TextPos <= 499) << c.ID << ": descriptions live in records 300 - 499";
    EXPECT_FALSE(ReadMessageRecord(GameFile("Data") + "/", "Kalvyn.msg", c.TextPos).empty()) << c.ID;
  });
}

TEST(Technology, WeaponsLookAndSoundAsTheirTypeAndCarryTheirWholeBlock) {
  LoadBuiltTables();
  auto check = [](const TechCommon& c, Integer sfx, const Graphic& g, const Weapon& w) {
    if (c.ID == 0) return;
    // Every turret and beam technology replaces the weapon it finds: it must bring all of it.
    EXPECT_TRUE(w.Type == 0 || w.Type == 3) << c.ID;
    EXPECT_TRUE(GraphicFitsType(w.Type, g.GFX)) << c.ID << " graphic " << g.GFX;
    EXPECT_TRUE(SoundFitsType(w.Type, sfx)) << c.ID << " sound " << sfx;
    if (w.Type == 0) { EXPECT_GT(w.UpdateTime, 0) << c.ID << ": a beam pulses"; }
  };
  for (const auto& x : TechTables.TurretTechs.items) check(x.Common, x.SFX, x.Graphic, x.Weapon);
  for (const auto& x : TechTables.BeamTechs.items) check(x.Common, x.SFX, x.Graphic, x.Weapon);
  // The base modules give the damage scale the others add to.
  EXPECT_GT(TechTables.TurretTechs[0].AddScale, 0);
  EXPECT_GT(TechTables.BeamTechs[0].AddScale, 0);
  EXPECT_GT(TechTables.BeamTechs[0].AddCharge, 0);
  EXPECT_GT(TechTables.ReactorTechs[0].AddScale, 0);
  EXPECT_GT(TechTables.EngineeringTechs[0].AddScale, 0);
}

TEST(Technology, OrdnanceIsAtMostNineWithTheInterceptorSecond) {
  LoadBuiltTables();
  const List<OrdnanceTech>& o = TechTables.OrdnanceTechs;
  ASSERT_GE(o.Upper(), 3);
  EXPECT_LE(o.Upper(), 9);
  EXPECT_EQ(o[2].Weapon.Type, 1) << "the point-defence interceptor is a missile";
  for (Long i = 1; i <= o.Upper(); ++i) {
    EXPECT_TRUE(GraphicFitsType(o[i].Weapon.Type, o[i].Graphic.GFX)) << o[i].Name;
    EXPECT_TRUE(SoundFitsType(o[i].Weapon.Type, o[i].SFX)) << o[i].Name;
    EXPECT_TRUE(o[i].Weapon.Type == 1 || o[i].Weapon.Type == 2 || o[i].Weapon.Type == 4 || o[i].Weapon.Type == 5);
    EXPECT_GT(o[i].Max, 0);
    EXPECT_GT(o[i].Cost, 0);
  }
  // Lesson 5 fills ordnance 3 to at least 50.
  EXPECT_GE(o[3].Max, 50);
  for (const auto& l : TechTables.LauncherTechs.items) {
    if (l.Common.ID == 0) continue;
    EXPECT_GE(l.Ordnance.Upper(), 1) << l.Common.ID;
    for (Long k = 1; k <= l.Ordnance.Upper(); ++k) EXPECT_TRUE(o.Valid(l.Ordnance[k])) << l.Common.ID;
  }
}

// The popups offer the types from the ninth on only once Omega is completed: the ninth must be the
// Omega reward's own ordnance, which no other launcher carries, or a launcher anyone may build
// would hold ordnance the popups never offer.
TEST(Technology, TheNinthOrdnanceIsTheOmegaRewardsAlone) {
  LoadBuiltTables();
  const TechCatalog& t = TechTables;
  ASSERT_EQ(t.OrdnanceTechs.Upper(), 9);
  for (const auto& l : t.LauncherTechs.items) {
    if (l.Common.ID == 0) continue;
    const bool carries = std::find(l.Ordnance.items.begin() + 1, l.Ordnance.items.end(), 9) != l.Ordnance.items.end();
    EXPECT_EQ(carries, l.Common.ID == 746) << l.Common.ID;
  }
  // Every other type is carried by a launcher built without the reward.
  for (Integer o = 1; o <= 8; ++o) {
    bool carried = false;
    for (const auto& l : t.LauncherTechs.items)
      if (l.Common.ID != 0 && l.Common.ID != 746)
        carried |= std::find(l.Ordnance.items.begin() + 1, l.Ordnance.items.end(), o) != l.Ordnance.items.end();
    EXPECT_TRUE(carried) << t.OrdnanceTechs[o].Name;
  }
}

TEST(Technology, EveryMissilesBodyIsAGraphicOfItsOwn) {
  LoadBuiltTables();
  // The ordnance popups draw a missile's body, the graphic four below its own, as one sprite: a
  // graphic of the rate table (a body's rate may be 0: it does not animate) that the sprite
  // builder draws itself, not one of those the effects pass composes.
  const List<OrdnanceTech>& o = TechTables.OrdnanceTechs;
  for (Long i = 1; i <= o.Upper(); ++i) {
    if (o[i].Weapon.Type != 1) continue;
    const Integer body = static_cast<Integer>(o[i].Graphic.GFX - 4);
    EXPECT_TRUE(body >= 1 && body <= 55) << o[i].Name << " body graphic " << body;
    for (Integer composed : {40, 47, 48, 49, 50, 54, 55}) EXPECT_NE(body, composed) << o[i].Name;
  }
}

TEST(Technology, DevicesModulesAndRecordedUpgradesAreWhatTheLessonsCheck) {
  LoadBuiltTables();
  // "h is t" and "none of h is 760" need module technologies (they set the slot's id).
  for (Integer id : {720, 730, 740, 750, 760, 764, 765, 770, 780, 784, 785, 786})
    EXPECT_FALSE(Common(id).MdleName.empty()) << id;
  // "level of h" counts upgrades that are not system technologies; 711 must not count.
  for (Integer id : {712, 713, 751, 761, 762, 763, 771, 772}) {
    EXPECT_TRUE(Common(id).MdleName.empty()) << id;
    EXPECT_EQ(Common(id).System, 0) << id;
  }
  EXPECT_NE(Common(711).System, 0);
  // "last upgrade of h is t" reads the slot's recorded levels.
  for (Integer id : {712, 714, 721, 724, 741, 742, 751, 752, 753, 754, 773, 774, 775, 792, 793, 794, 795})
    EXPECT_TRUE(Common(id).AddUpgrade) << id;
  EXPECT_TRUE(Common(794).Max == 0 || Common(794).Max >= 2) << "lesson 4 takes 794 to level 2";
  // Fresh modules record nothing, or they would use up the first station level.
  for (Integer id : {720, 730, 740, 750, 760, 770, 780}) EXPECT_FALSE(Common(id).AddUpgrade) << id;
  EXPECT_TRUE(TechTables.ScienceTechs[4].EnableEMP);
  EXPECT_TRUE(TechTables.ScienceTechs[5].EnableGravWell);
  EXPECT_TRUE(TechTables.ScienceTechs[6].EnableTessaract);
  for (Integer id : {784, 785, 786}) EXPECT_TRUE(Common(id).AuxModel >= 26 && Common(id).AuxModel <= 29) << id;
  EXPECT_TRUE(TechTables.EngineeringTechs[5].EnableMine);
  EXPECT_EQ(TechTables.StationTechs[1].AddTech, 1) << "711 raises the station level by one";
}

TEST(Technology, EveryLessonsMoneyBuysWhatItAsks) {
  LoadBuiltTables();
  // (lesson, step, money, purchases: id, upgrade count of the slot, level, how many) and the
  // station level at that step. Upgrade counts and levels follow the lessons' own orders.
  struct Buy {
    Integer id;
    int upgrades, level, count;
  };
  struct Step {
    int lesson, step, money, techLevel;
    std::vector<Buy> buys;
  };
  const Step steps[] = {
      {1, 4, 600, 10, {{750, 1, 1, 3}}},
      {2, 3, 150, 3, {{712, 1, 1, 1}}},
      {2, 5, 150, 3, {{712, 2, 2, 1}}},
      {2, 6, 3000, 3, {{713, 3, 1, 1}, {711, 4, 4, 1}}},
      {2, 9, 2000, 4, {{714, 4, 1, 1}}},
      {2, 11, 800, 4, {{780, 1, 1, 1}}},
      {2, 12, 7000, 4, {{781, 1, 1, 1}, {782, 2, 1, 1}, {783, 3, 1, 1}}},
      {3, 3, 600, 10, {{760, 1, 1, 2}}},
      {3, 4, 600, 10, {{760, 1, 1, 2}}},
      {3, 6, 200, 10, {{750, 1, 1, 1}}},
      {3, 8, 300, 10, {{751, 1, 1, 1}}},
      {3, 9, 200, 10, {{752, 2, 1, 1}}},
      {3, 10, 5000, 10, {{754, 3, 1, 1}}},
      {4, 7, 250, 10, {{720, 1, 1, 1}}},
      {4, 8, 250, 10, {{792, 1, 1, 1}}},
      {4, 9, 1250, 10, {{794, 2, 1, 1}, {794, 3, 2, 1}}},
      {4, 10, 800, 10, {{721, 4, 1, 1}}},
      {4, 11, 350, 10, {{730, 1, 1, 1}}},
      {4, 12, 250, 10, {{793, 1, 1, 1}}},
      {5, 3, 350, 10, {{740, 1, 1, 1}}},
      {5, 5, 2500, 10, {{742, 1, 1, 1}}},
      {5, 10, 1500, 10, {{795, 1, 1, 1}}},
      {5, 11, 150, 10, {{770, 1, 1, 1}}},
      {5, 15, 350, 10, {{773, 1, 1, 1}}},
      {6, 2, 900, 1, {{760, 1, 1, 3}}},
      {6, 8, 450, 1, {{762, 1, 1, 3}}},
      {6, 10, 2100, 2, {{761, 2, 1, 3}}},
      {6, 12, 2250, 3, {{763, 3, 1, 3}}},
      {6, 13, 9000, 8, {{764, 4, 1, 3}}},
      {6, 14, 1500, 8, {{720, 1, 1, 1}, {724, 1, 1, 1}}},
      {7, 3, 450, 1, {{770, 1, 1, 3}}},
      {7, 4, 1050, 1, {{771, 1, 1, 3}}},
      {7, 5, 1250, 3, {{774, 2, 1, 1}}},
      {7, 8, 1500, 3, {{772, 2, 1, 2}, {772, 3, 1, 1}}},
      {7, 9, 2500, 5, {{775, 3, 1, 1}}},
      {8, 1, 3500, 0, {{760, 1, 1, 3}, {750, 1, 1, 3}, {770, 1, 1, 2}, {720, 1, 1, 6}}},
  };
  for (const Step& s : steps) {
    double total = 0;
    for (const Buy& b : s.buys) {
      const TechCommon& c = Common(b.id);
      ASSERT_EQ(c.ID, b.id);
      total += Price(c, b.upgrades, b.level) * b.count;
      EXPECT_LE(c.Tech, s.techLevel + 1) << "lesson " << s.lesson << " step " << s.step << ": " << b.id
                                         << " needs a higher station level";
    }
    EXPECT_LE(total, s.money) << "lesson " << s.lesson << " step " << s.step;
  }
  // Lesson 8 builds its lab and raises its station level at level 0, then upgrades at level 1.
  for (Integer id : {780, 711}) EXPECT_LE(Common(id).Tech, 1) << id;
  for (Integer id : {751, 761, 772, 730}) EXPECT_LE(Common(id).Tech, 2) << id;
  // Lesson 7 step 9 wants a salvage factor above 1.4 from three engineering modules with the
  // lesson's upgrades (770 on each, 771 on each, 774 on one, 772 on each).
  const auto& e = TechTables.EngineeringTechs;
  double salvage = 3 * e[0].AddSalvage + 3 * e[1].AddSalvage + e[4].AddSalvage + 3 * e[2].AddSalvage;
  EXPECT_GT(1 + 0.05 * salvage, 1.4);
  // Production must never divide by zero: five modules of the base production leave 5 + 5 x (p - 2).
  EXPECT_GE(e[0].AddProduction, 2);
}

TEST(Technology, NoCommonBlockLineHoldsTheLettersOfItsFirstKey) {
  // Keys are found by substring: a name with "id" in it would be read as the ID line.
  const std::string text = ReadTextFile(std::string(KALVYN_SOURCE_DIR) + "/content/data/KalvynTech.ini");
  bool inBlock = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 2;
    if (line == "[EMPTY]" || line == "[COMMON]") {
      inBlock = true;
      continue;
    }
    if (line == "[COMMON-END]") inBlock = false;
    if (!inBlock || line.rfind("ID\t", 0) == 0) continue;
    std::string lower = line;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(lower.find("id"), std::string::npos) << line;
  }
}

TEST(Technology, EveryTechnologyIsReachableAndTheTowerNeverOfferedOnASlot) {
  LoadBuiltTables();
  // Walk the options from an empty slot and from the command tower.
  std::set<Integer> reached;
  std::vector<Integer> open;
  auto offer = [&](const List<Integer>& ids) {
    for (Long k = 1; k <= ids.Upper(); ++k)
      if (reached.insert(ids[k]).second) open.push_back(ids[k]);
  };
  offer(TechTables.EmptyTech.Enables);
  offer(Common(710).Enables);
  while (!open.empty()) {
    const Integer id = open.back();
    open.pop_back();
    offer(Common(id).Enables);
  }
  EXPECT_EQ(reached.count(710), 0u) << "the command tower is offered on a slot";
  ForEachCommon([&](const TechCommon& c) {
    if (c.ID == 0 || c.ID == 700 || c.ID == 710) return;
    EXPECT_EQ(reached.count(c.ID), 1u) << c.ID << " can never be offered";
  });
  // The tower disables every module the empty slot offers: its own slot offers only its upgrades.
  const List<Integer>& empty = TechTables.EmptyTech.Enables;
  const List<Integer>& disabled = Common(710).Disables;
  for (Long k = 1; k <= empty.Upper(); ++k)
    EXPECT_NE(std::find(disabled.items.begin() + 1, disabled.items.end(), empty[k]), disabled.items.end())
        << "the tower leaves " << empty[k] << " offered";
}

TEST(Technology, TowerLevelsAndUpgradesChangeWhatLasts) {
  LoadBuiltTables();
  // The power update reads technology 710 alone: power or cells on a tower upgrade would be lost
  // in the next frame.
  for (Integer id = 711; id <= 719; ++id) {
    Integer index = 0;
    const TechCommon& c = GetTechCommon(index, id);
    if (c.ID == 0) continue;
    EXPECT_EQ(TechTables.StationTechs[index].AddPower, 0) << id;
    EXPECT_EQ(TechTables.StationTechs[index].AddCells, 0) << id;
  }
  // Practise applies ten station levels at the start and the player must still be able to raise it.
  EXPECT_GT(Common(711).Max, 10);
}

TEST(Technology, ShieldsRecoverFillInTimeAndProductionNeverPays) {
  LoadBuiltTables();
  const ShieldTech& shield = TechTables.ShieldTechs[0];
  EXPECT_GT(shield.AddRecover, 0) << "a collapsed generator would restart empty";
  ASSERT_GT(shield.AddBase, 0);
  const double fillMs = shield.AddPower / (shield.AddBase * 0.0005);
  EXPECT_GE(fillMs, 20000) << "a basic generator fills too fast";
  EXPECT_LE(fillMs, 60000) << "a basic generator fills too slowly";
  for (const auto& e : TechTables.EngineeringTechs.items)
    if (e.Common.ID) { EXPECT_GE(e.AddProduction, 0) << e.Common.ID; }
}

// A wave snapshot does not store a generator's Recover: the load recounts it from the slot's
// recorded levels plus the shield technology that the empty slot installs. Every other shield
// technology that adds to Recover must therefore record its level on the slot.
TEST(Technology, EveryShieldRecoverALoadRecountsIsRecorded) {
  LoadBuiltTables();
  const List<Integer>& installs = TechTables.EmptyTech.Enables;
  for (const ShieldTech& t : TechTables.ShieldTechs.items) {
    if (t.Common.ID == 0) continue;
    const bool installed =
        std::find(installs.items.begin() + 1, installs.items.end(), t.Common.ID) != installs.items.end();
    if (!installed) {
      EXPECT_TRUE(t.Common.AddUpgrade || t.AddRecover == 0) << t.Common.ID;
    }
  }
}

// A drone turns away for another run after a hull hit for UpdateTime x its target's shield depth
// (ms): without a positive UpdateTime it would ram the same hull again in the next frame.
TEST(Technology, EveryDroneTurnsAwayAfterAHullHit) {
  LoadBuiltTables();
  const List<OrdnanceTech>& ordnance = TechTables.OrdnanceTechs;
  for (Long i = 1; i <= ordnance.Upper(); ++i) {
    if (ordnance[i].Weapon.Type == 5) {
      EXPECT_GT(ordnance[i].Weapon.UpdateTime, 0) << ordnance[i].Name;
    }
  }
  const List<EnemyDesign>& designs = GameData.EnemyDesigns;
  for (Long d = 1; d <= designs.Upper(); ++d) {
    const List<EnemyTurret>& turrets = designs[d].Turrets;
    for (Long t = 1; t <= turrets.Upper(); ++t) {
      if (turrets[t].Weapon.Type == 5) {
        EXPECT_GT(turrets[t].Weapon.UpdateTime, 0) << designs[d].Name << " turret " << t;
      }
    }
  }
}

TEST(Technology, EachLabDeviceIsOneDeviceThatTheTowerAndOneReactorCanPower) {
  LoadBuiltTables();
  const TechCatalog& t = TechTables;
  for (Long i = 0; i <= t.ScienceTechs.Upper(); ++i) {
    const ScienceTech& s = t.ScienceTechs.items[static_cast<size_t>(i)];
    if (s.Common.ID == 0) continue;
    const int flags = int(s.EnableEMP) + int(s.EnableGravWell) + int(s.EnableTessaract);
    const bool device = s.Common.ID >= 784 && s.Common.ID <= 786;
    EXPECT_EQ(flags, device ? 1 : 0) << s.Common.ID;
    // The lab's power need is the sum of what was applied to it; a device must run on the tower and
    // one reactor, or the opening cannot use it.
    if (device) {
      EXPECT_LE(s.AddEReq, t.StationTechs[0].AddPower + t.ReactorTechs[0].AddPower) << s.Common.ID;
    }
  }
  // The well's strength is round(station level x 0.5): 0 below level 2.
  EXPECT_GE(Common(785).Tech, 3);
}
