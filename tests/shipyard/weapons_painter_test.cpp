// The painted figures of the Weapons page's three tabs through the 2D recorder: the turret tab
// from its sliders, the projectile and weapon tabs from the selected mount at the viewed level.
#include "tests/shipyard/weapons_fixture.h"

namespace {
constexpr Integer kSlot = 3;

class WeaponsPainterTest : public WeaponsTest {
 protected:
  // The texts of a paint of page (kind - 2000), keyed by their position.
  std::string Paint(Integer page, Integer x, Integer y) {
    calls2D.clear();
    PaintShipyardPage(0, 0, 800, 500, page, kSlot);
    std::string found = "<none>";
    for (const Draw2DCall& c : calls2D)
      if (c.kind == Draw2DCall::Text && c.x1 == x && c.y1 == y) found = c.text;
    return found;
  }
  // A weapon tab paint of mount w at the viewed level.
  std::string WeaponTab(const EnemyTurret& w, Integer x, Integer y, Integer level = 1) {
    CurrentDesign.Turrets.Clear();
    Enter({w});
    RunShipyardCommand(413);
    ViewLevel = level;
    return Paint(403, x, y);
  }
  static EnemyTurret Beam(Single damage, Integer rate, Single updateTime) {
    EnemyTurret w = Mount("Lance");
    w.Weapon.Type = 0;
    w.Weapon.Damage = damage;
    w.Weapon.UpdateTime = updateTime;
    w.Rate = rate;
    w.DMGLvl = 0;
    return w;
  }
};

}  // namespace

TEST_F(WeaponsPainterTest, TheThreeTabsArePaintedWithTheHeading) {
  Enter({Mount("A")});
  for (Integer page : {401, 402, 403}) {
    EXPECT_EQ(Paint(page, 250, 80), "Terran Wasp-Class Fighter") << page;
    EXPECT_EQ(Paint(page, 250, 110), "View Starship Level") << page;
    EXPECT_EQ(Paint(page, 510, 130), "Level 1") << page;
    for (const Draw2DCall& c : calls2D) EXPECT_EQ(c.surface, kSlot);
  }
  EXPECT_EQ(Paint(404, 250, 80), "<none>");
}

TEST_F(WeaponsPainterTest, TheTurretTabReadsItsSliders) {
  Enter({});
  MoveSlider(403, 5);
  EXPECT_EQ(Paint(401, 605, 255), "Fire Rate: 90/min");
  EXPECT_EQ(Paint(401, 605, 305), "Fire Arc: 90\xBA");
  EXPECT_EQ(Paint(401, 605, 355), "Min Level: 1");
  EXPECT_EQ(Paint(401, 605, 420), "Max: Unlimited");
  EXPECT_EQ(Paint(401, 360, 430), "Scale: 0.10x");
  EXPECT_EQ(Paint(401, 605, 188), "Turret Settings:");
  EXPECT_EQ(Paint(401, 623, 225), "Defensive Weapon");
  PickItem(400, 1);
  EXPECT_EQ(Paint(401, 605, 305), "Fire Arc: Fixed");
  MoveSlider(402, 12);
  EXPECT_EQ(Paint(401, 605, 420), "Max Level: 12");
  // The slider's lowest position, an endless reload.
  Slider(403).Value = -10;
  EXPECT_EQ(Paint(401, 605, 255), "Fire Rate: 0/min");
}

TEST_F(WeaponsPainterTest, TheProjectileTab) {
  EnemyTurret w = Mount("A");
  w.Weapon.Speed = 0.01f;
  w.Weapon.Arc = 0.35f;
  w.Graphic = Graphic{31, 250, 0.8f, 0.5f};
  w.HPLvl = 0.25f;
  Enter({w});
  RunShipyardCommand(412);
  EXPECT_EQ(Paint(402, 605, 275), "Speed: 1.00c");
  EXPECT_EQ(Paint(402, 605, 340), "Turning Arc: 35\xBA");
  EXPECT_EQ(Paint(402, 605, 360), "HP: Untargetable");
  EXPECT_EQ(Paint(402, 605, 425), "Stat Rise: +1/4 Lv");
  EXPECT_EQ(Paint(402, 510, 376), "Hue:  250");
  EXPECT_EQ(Paint(402, 510, 401), "Sat:  80%");
  EXPECT_EQ(Paint(402, 510, 429), "Size: 0.50x");
  MoveSlider(412, 7);
  EXPECT_EQ(Paint(402, 605, 360), "Hit Points: 7");
}

TEST_F(WeaponsPainterTest, TheWeaponTabBeamAgainstBolt) {
  // A beam of 2 a pulse every 200 ms: 10 a second, charged in a second at rate 0.
  EXPECT_EQ(WeaponTab(Beam(2, 0, 200), 605, 275), "Damage: 10.0/sec");
  EXPECT_EQ(Paint(403, 250, 385), "Damage:      10.0/sec");
  EXPECT_EQ(Paint(403, 250, 400), "Charge Time: 1.00 sec");
  EnemyTurret bolt = Mount("Bolt");
  bolt.Weapon.Damage = 2;
  bolt.Rate = 5;
  EXPECT_EQ(WeaponTab(bolt, 605, 275), "Damage: 2.0");
  EXPECT_EQ(Paint(403, 250, 400), "Fire Rate:   90/min");
  // Rate -10 reloads never: no shots a minute, and a beam never charges.
  bolt.Rate = -10;
  EXPECT_EQ(WeaponTab(bolt, 250, 400), "Fire Rate:   0/min");
  EXPECT_EQ(WeaponTab(Beam(2, -10, 200), 250, 400), "Charge Time: never");
  // A beam without a positive pulse time deals nothing a second.
  EXPECT_EQ(WeaponTab(Beam(2, 0, 0), 605, 275), "Damage: 0.0/sec");
  EXPECT_EQ(WeaponTab(Beam(2, 0, -1), 250, 385), "Damage:      0.0/sec");
}

TEST_F(WeaponsPainterTest, TheWeaponLevelAtTheViewedLevel) {
  struct Case {
    Integer lvlMin, lvlMax, level;
    const char* heading;
  };
  const Case cases[] = {
      {5, 10, 20, "Terran Gun Level 5"}, {5, -1, 20, "Terran Gun Level 16"}, {5, -1, 3, "Terran Gun Level 1"},
      {1, -1, 1, "Terran Gun Level 1"},
  };
  for (const Case& c : cases) {
    EnemyTurret w = Mount("Gun");
    w.LvlMin = c.lvlMin;
    w.LvlMax = c.lvlMax;
    EXPECT_EQ(WeaponTab(w, 250, 365, c.level), c.heading) << c.level;
  }
}

TEST_F(WeaponsPainterTest, TheWeaponTabsFigures) {
  EnemyTurret w = Mount("Gun");
  w.Weapon.Range = 5;
  w.Weapon.EMP = 10;
  w.Weapon.Penetration = 0.25f;
  w.Weapon.Radius = 1.5f;
  w.Weapon.Damage = 1;
  w.DMGLvl = 0.5f;
  w.Weapon.HP = 4;
  w.HPLvl = 0.5f;
  EXPECT_EQ(WeaponTab(w, 605, 360), "Range: 25");
  EXPECT_EQ(Paint(403, 605, 253), "EMP Effect: 50%");
  EXPECT_EQ(Paint(403, 605, 188), "Shld Pen: 25%");
  EXPECT_EQ(Paint(403, 605, 425), "Blast Radius: 1.50");
  EXPECT_EQ(Paint(403, 605, 340), "Stat Rise: +1/2 Lv");
  // At level 4 the weapon is 3 levels up: damage not truncated, hit points truncated.
  EXPECT_EQ(WeaponTab(w, 250, 385, 4), "Damage:      2.5");
  EXPECT_EQ(Paint(403, 250, 420), "Hit Points:  5");
  EXPECT_EQ(Paint(403, 580 - 8 * 13, 420), "+1 per 2 lvls");
}
