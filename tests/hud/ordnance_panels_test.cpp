// The ordnance and production popups' read-outs: the ordnance look's sprites and its clock by the
// type's weapon, the preferences in words, and the production state (stock, order, progress or
// PAUSED, the prices against the money, the weapon's figures, the stock under every item), or
// the notice when the station cannot produce.
#include "branch_panels_support.h"

namespace {

// The direction the looks are stretched along; the missile's trail lies on the same diagonal, on
// the negative side.
constexpr D3DVECTOR kD{0.707f, 0, 0.707f};

class OrdnancePanels : public BranchPanelTest {
 protected:
  // The three items are laid after the base fixture and the first type is chosen, so a test only
  // sets SubMode and the type's data before drawing.
  void SetUp() override {
    BranchPanelTest::SetUp();
    LayItems(3);
    SubSelection = 1;
  }
  static OrdnanceTech& Type(Integer t) { return TechTables.OrdnanceTechs[t]; }
  static OrdnanceState& State(Integer t) { return Station.OrdnanceStates[t]; }
  // Writes straight into the shared technology table. The default hue 40 and saturation 0.7 are
  // the values the sprite checks expect, so a changed default has to be followed there.
  static void Look(Integer t, Integer weaponType, Integer gfx, Integer hue = 40, Single saturation = 0.7f) {
    Type(t).Weapon.Type = weaponType;
    Type(t).Graphic.GFX = gfx;
    Type(t).Graphic.Colour = hue;
    Type(t).Graphic.Saturation = saturation;
  }
};

// The phase gets a tolerance because it comes from a clock summed up in floats. The rotation axis
// must be zero and the sprite must belong to no owner in each look, so these are fixed here and
// not passed in.
void ExpectSprite(const PanelSpriteCall& s, const D3DVECTOR& pos, Integer gfx, Integer hue, const D3DVECTOR& size,
                  Single phase, const D3DVECTOR& stretch, Single saturation, Single value) {
  ExpectVector(s.Pos, pos);
  EXPECT_EQ(s.Gfx, gfx);
  EXPECT_EQ(s.Hue, hue);
  ExpectVector(s.Size, size);
  EXPECT_NEAR(s.Phase, phase, 1e-5);
  ExpectVector(s.Axis, D3DVECTOR{});
  ExpectVector(s.Stretch, stretch);
  EXPECT_FLOAT_EQ(s.Saturation, saturation);
  EXPECT_FLOAT_EQ(s.Value, value);
  EXPECT_EQ(s.OwnerKind, 0);
  EXPECT_EQ(s.OwnerIndex, 0);
}

TEST_F(OrdnancePanels, TheLooksClockRunsByTheRateAndStartsAgainPastOne) {
  SubMode = 2;
  Look(1, WeaponTorpedo, 24);  // 0.002 a millisecond
  FrameMs = 25;                // a step of 0.05
  // 0.98 + 0.05 is 1.03, and only the whole 1 is taken off, leaving 0.03. Setting the clock back
  // to 0 would lose the remainder and make the animation jump.
  ScreenClock2 = 0.98f;
  DrawHudPanel();
  EXPECT_NEAR(ScreenClock2, 0.03f, 1e-5);
  FrameMs = 125;  // 0.25
  // 0.75 + 0.25 lands on 1 exactly, which must not wrap: the clock starts again only once it is
  // greater than 1.
  ScreenClock2 = 0.75f;
  DrawHudPanel();
  EXPECT_EQ(ScreenClock2, 1.0f) << "exactly 1 stays";
}

TEST_F(OrdnancePanels, AMissileShowsItsBodyFlareAndExhaustThenTheWhiteTrail) {
  SubMode = 2;
  Look(1, WeaponMissile, 20);
  ScreenClock2 = 0.3f;
  FrameMs = 100;  // graphic 42's rate 0.001: a step of 0.1
  SpriteRecording sprites;
  DrawHudPanel();
  // Three sprites for the missile and eight for the trail, and the order of the calls is checked
  // too. The first three still show phase 0.3, the clock before this frame's step, while the trail
  // uses 0.4, the clock after it.
  ASSERT_EQ(sprites.calls.size(), 11u);
  ExpectSprite(sprites.calls[0], D3DVECTOR{}, 16, 40, D3DVECTOR{1.25f, 1.25f, 1.25f}, 0.3f, kD, 0.7f, 1);
  ExpectSprite(sprites.calls[1], D3DVECTOR{}, 15, 40, D3DVECTOR{3, 3, 3}, 0.3f, kD, 0.7f, 1);
  ExpectSprite(sprites.calls[2], D3DVECTOR{}, 14, 40, D3DVECTOR{3, 3, 4}, 0.3f, kD, 0.7f, 1);
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    // The trail's sprites are spread evenly over one cycle, an eighth apart. From k = 5 on they
    // pass 1 and wrap, 0.4 + 0.625 = 1.025 becoming 0.025, which puts that one back next to the
    // missile. The distance grows with the phase, up to 10 units behind.
    double p = 0.4 + 0.125 * k;
    if (p > 1) p -= 1;
    const D3DVECTOR at{static_cast<Single>(-10 * p * 0.707), 0, static_cast<Single>(-10 * p * 0.707)};
    ExpectSprite(sprites.calls[static_cast<size_t>(3 + k)], at, 42, -1, D3DVECTOR{3.5f, 3.5f, 3.5f},
                 static_cast<Single>(p), kD, 1, 0.5f);
  }
  // One step of 0.1 for the whole frame, although eight trail sprites share the clock.
  EXPECT_NEAR(ScreenClock2, 0.4f, 1e-6);
}

TEST_F(OrdnancePanels, ATorpedoAndADroneAfterTheirClockSteps) {
  SubMode = 2;
  FrameMs = 50;
  Look(1, WeaponTorpedo, 24);
  // At 0.002 a millisecond 50 ms add 0.1, so the single sprite already shows 0.3. Unlike the
  // missile's body, the torpedo and the drone are drawn after the clock has moved, and the torpedo
  // has no stretch. The inner block ends the first recording before the drone's begins.
  ScreenClock2 = 0.2f;
  {
    SpriteRecording sprites;
    DrawHudPanel();
    ASSERT_EQ(sprites.calls.size(), 1u);
    ExpectSprite(sprites.calls[0], D3DVECTOR{}, 24, 40, D3DVECTOR{2, 2, 2}, 0.3f, D3DVECTOR{}, 0.7f, 1);
  }
  Look(1, WeaponDrone, 26);  // 0.001: a step of 0.05
  ScreenClock2 = 0.2f;
  SpriteRecording sprites;
  DrawHudPanel();
  ASSERT_EQ(sprites.calls.size(), 3u);
  ExpectSprite(sprites.calls[0], D3DVECTOR{}, 26, 40, D3DVECTOR{2.5f, 2.5f, 2.5f}, 0.25f, kD, 0.7f, 1);
  ExpectSprite(sprites.calls[1], D3DVECTOR{-2, 0, -5}, 26, 40, D3DVECTOR{3.5f, 3.5f, 3.5f}, 0.25f, kD, 0.7f, 1);
  ExpectSprite(sprites.calls[2], D3DVECTOR{-1.5f, 0, 0}, 26, 40, D3DVECTOR{1.5f, 1.5f, 1.5f}, 0.25f, kD, 0.7f, 1);
}

TEST_F(OrdnancePanels, AnyOtherWeaponShowsNoLookButTheWholeColumn) {
  SubMode = 2;
  FrameMs = 50;
  // These weapon types have no look: nothing may be drawn as a sprite and the clock has to stand
  // still, not merely run unseen. The six texts are the title, the target heading, its three
  // preferences and the defence line.
  for (Integer type : {WeaponBeam, WeaponEnergyBolt, WeaponSingularity, WeaponGravityWell}) {
    SCOPED_TRACE(type);
    Look(1, type, 24);
    ScreenClock2 = 0.2f;
    SpriteRecording sprites;
    TextRecording texts;
    DrawHudPanel();
    EXPECT_TRUE(sprites.calls.empty());
    EXPECT_EQ(ScreenClock2, 0.2f);
    EXPECT_EQ(texts.calls.size(), 6u);
  }
}

TEST_F(OrdnancePanels, ThePreferencesOfTheChosenTypeInWords) {
  SubMode = 2;
  Look(1, WeaponEnergyBolt, 24);
  for (VBool on : {kTrue, kFalse}) {
    TargetingPrefs& p = State(1).Prefs;
    // All four switches flip together, so each line is seen in both wordings; an unset preference
    // reads as its opposite and does not leave a gap.
    p.PreferMassed = p.PreferHeaviest = p.PreferShielded = p.PointDefence = on;
    TextRecording texts;
    DrawHudPanel();
    const bool yes = IsTrue(on);
    ExpectLine(texts.Find("Setup " + Type(1).Name + " Targeting"), 420, 610, 1, 12);
    ExpectLine(texts.Find("Priority Target:"), 630, 635, 0, 8);
    ExpectLine(texts.Find(yes ? "Massed" : "Single"), 638, 645, 0, 8);
    ExpectLine(texts.Find(yes ? "Heaviest" : "Lightest"), 638, 655, 0, 8);
    ExpectLine(texts.Find(yes ? "Shielded" : "Unshielded"), 638, 665, 0, 8);
    ExpectLine(texts.Find(yes ? "Defenses: Enabled" : "Defenses: Disabled"), 630, 685, 0, 8);
  }
}

TEST_F(OrdnancePanels, PointDefenceOnReadsEnabledThoughItsToggleIsDisabled) {
  SubMode = 2;
  SubSelection = 3;
  // The toggle is laid disabled while the stored preference is on. The words must follow the
  // preference of type 3, not the state of the button.
  PopupButton(650, 311, 42, 32, 3, false);
  State(3).Prefs.PointDefence = kTrue;
  TextRecording texts;
  DrawHudPanel();
  ExpectLine(texts.Find("Defenses: Enabled"), 630, 685, 0, 8);
}

TEST_F(OrdnancePanels, NoTypeAtTheChoiceDrawsTheSquareOnly) {
  // Both popups must cope with a choice that has no type behind it: one 3D draw, no text, and a
  // clock left at 0.5.
  for (Integer mode : {2, 3}) {
    SubMode = mode;
    SubSelection = 7;
    ScreenClock2 = 0.5f;
    Draw3DLog rec;
    TextRecording texts;
    DrawHudPanel();
    EXPECT_EQ(rec.Draws().size(), 1u);
    EXPECT_TRUE(texts.calls.empty());
    EXPECT_EQ(ScreenClock2, 0.5f);
  }
}

// ---- Production ---------------------------------------------------------------------------------

class ProductionPanel : public OrdnancePanels {
 protected:
  // An energy bolt has no look, so these tests see no sprites unless they choose another weapon.
  // The money is far above any total used here, which keeps the price line white until a test
  // lowers it.
  void SetUp() override {
    OrdnancePanels::SetUp();
    SubMode = 3;
    Look(1, WeaponEnergyBolt, 24);
    Type(1).Cost = 100;
    Type(1).Max = 20;
    Type(1).Scale = 1;
    Type(1).Weapon.Damage = 40;
    Type(1).Weapon.Range = 30;
    Mission.Resources = 100000;
  }
  // The order line, what follows it, and the price line of one frame.
  struct Lines {
    std::string order, after, price;
    const Draw2DCall *orderCall = nullptr, *afterCall = nullptr, *priceCall = nullptr;
  };
  // The text after the order has no fixed place: it starts where the order ends, at 8 pixels a
  // character, so "Stock: x7 +3" with 12 characters puts it at 420 + 96 = 516. A missing line
  // leaves a null pointer and an empty string. The pointers refer to the recording, which
  // therefore has to outlive the result.
  static Lines Read(const TextRecording& texts) {
    Lines l;
    l.orderCall = texts.At(420, 635);
    l.priceCall = texts.At(420, 650);
    if (l.orderCall) {
      l.order = l.orderCall->text;
      l.afterCall = texts.At(static_cast<Integer>(420 + 8 * l.order.size()), 635);
    }
    if (l.afterCall) l.after = l.afterCall->text;
    if (l.priceCall) l.price = l.priceCall->text;
    return l;
  }
};

struct OrderCase {
  const char* what;
  Integer queued, stock, max, cost;
  Single progress;
  bool paused;
  const char* order;
  const char* after;
  const char* price;
};

TEST_F(ProductionPanel, StockOrderProgressAndPrices) {
  // Progress is money already paid, not a percentage: 50 of 200 is 25%, and the total is 2 * 200 -
  // 50 = 350. Queued -1 orders up to the limit, so 7 of 10 gives +3 and 300 - 20 = 280; a stock
  // above the limit gives +0, never a negative order. With nothing ordered the paid 50 shows as
  // -50. A cost of 0 must read 0% although it would be the divisor.
  const OrderCase cases[] = {
      {"automatic", -1, 7, 10, 100, 20, false, "Stock: x7 +3", " (20%)", "Unit cost: $100 (Total: $280)"},
      {"nothing ordered", 0, 4, 20, 100, 50, false, "Stock: x4 +0", " (50%)", "Unit cost: $100 (Total: $-50)"},
      {"paused", 5, 4, 20, 100, 50, true, "Stock: x4 +5", " PAUSED", "Unit cost: $100 (Total: $450)"},
      {"a quarter paid", 2, 0, 20, 200, 50, false, "Stock: x0 +2", " (25%)", "Unit cost: $200 (Total: $350)"},
      {"no price", 2, 0, 20, 0, 0, false, "Stock: x0 +2", " (0%)", "Unit cost: $0 (Total: $0)"},
      {"automatic above the limit", -1, 50, 20, 100, 0, false, "Stock: x50 +0", " (0%)",
       "Unit cost: $100 (Total: $0)"},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.what);
    State(1).Queued = c.queued;
    State(1).Stock = c.stock;
    State(1).Progress = c.progress;
    State(1).Paused = ToVBool(c.paused);
    Type(1).Max = c.max;
    Type(1).Cost = c.cost;
    TextRecording texts;
    DrawHudPanel();
    const Lines l = Read(texts);
    ExpectLine(texts.Find(Type(1).Name + " Production"), 420, 610, 1, 12);
    ExpectLine(l.orderCall, 420, 635, 0, 10);
    EXPECT_EQ(l.order, c.order);
    ExpectLine(l.afterCall, static_cast<Integer>(420 + 8 * l.order.size()), 635, 0, 10, c.paused ? kRedText : kWhiteText);
    EXPECT_EQ(l.after, c.after);
    ExpectLine(l.priceCall, 420, 650, 0, 10);
    EXPECT_EQ(l.price, c.price);
    // PAUSED takes the percentage's place, so no text of the frame may still end a percentage.
    if (c.paused) {
      for (const Draw2DCall& t : texts.calls) EXPECT_EQ(t.text.find("%)"), std::string::npos) << t.text;
    }
  }
}

TEST_F(ProductionPanel, ThePriceLineIsRedWhileTheMoneyFallsShortOfTheTotal) {
  State(1).Queued = 2;  // a total of 200
  // Money equal to the total is enough and stays white. 199.99 is red, so the comparison must not
  // round the money to whole dollars first.
  for (const auto& [money, red] : {std::pair{150.0, true}, std::pair{200.0, false}, std::pair{199.99, true}}) {
    Mission.Resources = money;
    TextRecording texts;
    DrawHudPanel();
    ExpectLine(texts.At(420, 650), 420, 650, 0, 10, red ? kRedText : kWhiteText);
  }
}

TEST_F(ProductionPanel, TheWeaponsFigures) {
  {
    TextRecording texts;
    DrawHudPanel();
    ExpectLine(texts.Find("DMG: 40  Range: 30 "), 420, 675, 0, 10);
  }
  // The scale applies to the damage alone, 40 * 1.5 = 60, while range and blast stay as given. EMP
  // 1, ION 2 and ArmrDmg 3 show that these fields act as switches here: their size does not appear
  // in the line.
  Weapon& w = Type(1).Weapon;
  Type(1).Scale = 1.5f;
  w.Radius = 5;
  w.Penetration = 0.2f;
  w.EMP = 1;
  w.ION = 2;
  w.ArmrDmg = 3;
  TextRecording texts;
  DrawHudPanel();
  ExpectLine(texts.Find("DMG: 60  Range: 30  Blast: 5  +Shld Pen +EMP +Ion +DMG Armr"), 420, 675, 0, 10);
}

TEST_F(ProductionPanel, TheStockUnderEveryItemTheStationsLevelReaches) {
  // The types ask for levels 0, 1 and 2 (1-based); the station stands at level I.
  Station.TechLevel = 0;
  // All three types have stock, so the third count can only be absent because of its level. Each
  // digit shifts a count 7 to the left: "7" stands at 433, "12" at 461.
  State(1).Stock = 7;
  State(2).Stock = 12;
  State(3).Stock = 5;
  TextRecording texts;
  DrawHudPanel();
  ExpectLine(texts.At(405 + 35 - 7, 722), 405 + 35 - 7, 722, 1, 8);
  EXPECT_EQ(texts.TextAt(405 + 35 - 7, 722), "7");
  ExpectLine(texts.At(405 + 70 - 14, 722), 405 + 70 - 14, 722, 1, 8);
  EXPECT_EQ(texts.TextAt(405 + 70 - 14, 722), "12");
  EXPECT_EQ(texts.At(405 + 105 - 7, 722), nullptr) << "no count for a type above the station's level";
}

TEST_F(ProductionPanel, WithoutProductionTheNoticeAndTheStation) {
  // Takes away the item buttons that the fixture laid; without them the panel shows the notice and
  // draws the station's hull in place of a type's look.
  for (Integer id = 621; id <= 623; ++id) RemoveButton(id);
  Draw3DLog rec;
  SpriteRecording sprites;
  TextRecording texts;
  DrawHudPanel();
  ExpectLine(texts.Find("Production Menu"), 420, 610, 1, 12);
  ExpectLine(texts.Find("Production currently unavailable"), 454, 668, 2, 10);
  EXPECT_EQ(texts.calls.size(), 2u);
  EXPECT_TRUE(sprites.calls.empty());
  EXPECT_FALSE(rec.DrawsOfTexture(kHullTexture).empty());
}

TEST_F(ProductionPanel, TheLookRunsOnAcrossTheTwoPopups) {
  Look(1, WeaponTorpedo, 24);
  FrameMs = 50;  // 0.1 a frame
  // Both popups advance the same clock: 0.1 plus two frames of 0.1 is 0.3. If changing SubMode
  // reset it, the second frame would end at a different value.
  ScreenClock2 = 0.1f;
  SubMode = 2;
  DrawHudPanel();
  SubMode = 3;
  DrawHudPanel();
  EXPECT_NEAR(ScreenClock2, 0.3f, 1e-6);
}

}  // namespace
