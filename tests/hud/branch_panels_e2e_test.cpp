// The selection panels in a real mission on the real content, in-process through the end-to-end
// driver: two modules selected, one of them half way through an upgrade, then an enemy ship,
// read back offscreen from the frames the game drew.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mission.h"
#include "enemies/enemies.h"
#include "screens/screens.h"
#include "station/station.h"
#include "tests/support/game_driver.h"

namespace {

int Red(uint32_t p) { return int((p >> 16) & 255); }
int Green(uint32_t p) { return int((p >> 8) & 255); }
int Blue(uint32_t p) { return int(p & 255); }

bool Shows(const FrameCapture& f, const std::string& text) {
  for (const Draw2DCall& c : f.calls2D)
    if (c.kind == Draw2DCall::Text && c.surface == 0 && c.text == text) return true;
  return false;
}

// The first two free slots the player can build on.
std::vector<Integer> FreeSlots() {
  std::vector<Integer> slots;
  for (Long hp = 2; hp <= Station.Hardpoints.Upper() && slots.size() < 2; ++hp)
    if (Station.Hardpoints[hp].TechId == 700 && IsTrue(Station.Hardpoints[hp].Exists))
      slots.push_back(static_cast<Integer>(hp));
  return slots;
}

}  // namespace

TEST(BranchPanelsInAMission, TwoModulesThenAShipReadBackOffscreen) {
  GameDriver driver;
  driver.record3D = false;
  driver.frameLimit = 180;
  driver.script = IntoVelaAtNormal();
  bool inMission = false, heading = false, shipNamed = false;
  int redOutline = 0, whiteOutline = 0, barPixels = -1;
  std::vector<uint32_t> beside, besideWithShip;
  bool previewDrawn = false;
  std::string shipName;
  Integer ship = 0;

  // The panel around the preview square: the window's frame left and right of it.
  auto besideSquare = [](FrameCapture& f) {
    std::vector<uint32_t> strip;
    for (int y = 602; y < 738; y += 4)
      for (int x : {244, 250, 402, 410}) strip.push_back(f.Pixel(x, y));
    return strip;
  };

  driver.onFrame = [&](FrameCapture& f) {
    if (f.frame == 150) {
      inMission = Screen == 6;
      const std::vector<Integer> slots = FreeSlots();
      if (slots.size() < 2) return;
      ApplyTech(slots[0], 720, true, false);
      ApplyTech(slots[1], 750, true, false);
      // An upgrade of the second half done, as the station counts it down.
      Integer familyIndex = 0;
      const Single time = GetTechCommon(familyIndex, 751).Time;
      Station.Hardpoints[slots[1]].PendingTech = 751;
      Station.Hardpoints[slots[1]].BuildTimeLeft = time / 2 + 0.05f;
      ClearSelection(false);
      ToggleSelection(slots[0], 1, true);
      ToggleSelection(slots[1], 1, true);
    }
    if (f.frame == 151) {
      heading = Shows(f, "Selected Hardpoints: 2");
      // Slot 1's left edge red, slot 3's white; slot 2's bar green.
      for (int x = 418; x <= 422; ++x) {
        const uint32_t p = f.Pixel(x, 660);
        if (Red(p) > 200 && Green(p) < 90 && Blue(p) < 90) ++redOutline;
      }
      for (int x = 552; x <= 556; ++x) {
        const uint32_t p = f.Pixel(x, 660);
        if (Red(p) > 200 && Green(p) > 200 && Blue(p) > 200) ++whiteOutline;
      }
      barPixels = 0;
      for (int x = 67 * 2 + 350; x <= 67 * 2 + 415; ++x) {
        const uint32_t p = f.Pixel(x, 694);
        if (Green(p) > 200 && Red(p) < 120 && Blue(p) < 120) ++barPixels;
      }
      beside = besideSquare(f);
      // A ship of the first design, held in formation, selected.
      SpawnEnemy(D3DVECTOR{0, 0, -20}, D3DVECTOR{}, 1, 1, 10, 1);
      ship = static_cast<Integer>(EnemyShips.Upper());
      if (ship == 0) return;
      shipName = EnemyShips[ship].Info.Name;
      ClearSelection(false);
      ToggleSelection(ship, 4, true);
    }
    if (f.frame == 152) {
      shipNamed = !shipName.empty() && Shows(f, shipName);
      besideWithShip = besideSquare(f);
      // Something of the ship lit inside the darkened square.
      for (int y = 610; y < 730 && !previewDrawn; y += 2)
        for (int x = 267; x < 387; x += 2) {
          const uint32_t p = f.Pixel(x, y);
          if (Red(p) + Green(p) + Blue(p) > 150) {
            previewDrawn = true;
            break;
          }
        }
    }
  };

  EXPECT_EQ(driver.Run(), 0);
  EXPECT_FALSE(driver.hung);
  ASSERT_TRUE(inMission);
  EXPECT_TRUE(heading);
  EXPECT_GT(redOutline, 0) << "the first slot is outlined red";
  EXPECT_GT(whiteOutline, 0) << "the third, empty slot white";
  EXPECT_NEAR(barPixels, 28, 2) << "half the bar's 56 pixels";
  EXPECT_TRUE(shipNamed);
  EXPECT_TRUE(previewDrawn);
  // The window lets a little of the battle through, which moves between the two frames.
  ASSERT_EQ(beside.size(), besideWithShip.size());
  for (size_t i = 0; i < beside.size(); ++i) {
    const uint32_t a = beside[i], b = besideWithShip[i];
    EXPECT_NEAR(Red(a), Red(b), 8) << "the preview stays inside its square: sample " << i;
    EXPECT_NEAR(Green(a), Green(b), 8) << "the preview stays inside its square: sample " << i;
    EXPECT_NEAR(Blue(a), Blue(b), 8) << "the preview stays inside its square: sample " << i;
  }
}
