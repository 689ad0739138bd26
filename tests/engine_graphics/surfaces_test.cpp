// The surface table and the texture array: sizes, indexes, reloads.
#include "engine/display_needs.h"
#include "engine/graphics.h"
#include "platform/platform.h"
#include "tests/engine_graphics/display_fixture.h"

namespace {

class SurfaceTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Left half red, right half green: the scaled copies show where each source pixel went.
    Bitmap("Pic", 50, 30, [](int x, int) { return x < 25 ? Rgb(255, 0, 0) : Rgb(0, 255, 0); });
  }
};

TEST_F(SurfaceTest, ZeroSizeKeepsTheBitmapsOwnSize) {
  ASSERT_TRUE(LoadSurface(3, "Pic", 0, 0));
  EXPECT_EQ(Surfaces[3].Width, 50);
  EXPECT_EQ(Surfaces[3].Height, 30);
  EXPECT_EQ(Surfaces[3].Name, "Pic");
}

TEST_F(SurfaceTest, AGivenSizeScalesTheBitmapNearestNeighbour) {
  ASSERT_TRUE(LoadSurface(4, "Pic", 200, 100));
  EXPECT_EQ(Surfaces[4].Width, 200);
  EXPECT_EQ(Surfaces[4].Height, 100);
  EXPECT_EQ(SurfacePixel(4, 99, 50), Rgb(255, 0, 0));
  EXPECT_EQ(SurfacePixel(4, 100, 50), Rgb(0, 255, 0));
  // A later reload at 0 x 0 keeps the size of the last load, as a display restart relies on.
  ASSERT_TRUE(LoadSurface(4, "Pic", 0, 0));
  EXPECT_EQ(Surfaces[4].Width, 200);
}

TEST_F(SurfaceTest, NamesResolveWithoutRegardToCase) {
  ASSERT_TRUE(LoadSurface(5, "pic", 0, 0));
  EXPECT_EQ(Surfaces[5].Width, 50);
}

TEST_F(SurfaceTest, AMissingBitmapLeavesTheSlotEmpty) {
  ASSERT_TRUE(LoadSurface(3, "Pic", 0, 0));
  EXPECT_FALSE(LoadSurface(3, "Nothing", 0, 0));
  EXPECT_EQ(Surfaces[3].Surface, 0);
  EXPECT_FALSE(LoadSurface(0, "Pic", 0, 0));  // slot 0 is the frame
}

TEST_F(SurfaceTest, ThreeTexturesLieAtIndexesSixToEight) {
  for (const char* name : {"One", "Two", "Three"}) {
    Bitmap(name, 4, 8, [](int, int) { return 0x404040u; });
    TextureFiles.Append(name);
  }
  StartDisplay();
  ASSERT_EQ(Textures.Upper(), 8);
  for (int i = 0; i <= 5; ++i) EXPECT_EQ(Textures[i].Surface, 0) << i;
  EXPECT_EQ(Textures[6].Name, "One");
  EXPECT_EQ(Textures[7].Name, "Two");
  EXPECT_EQ(Textures[8].Name, "Three");
  EXPECT_EQ(Textures[8].Width, 4);
  EXPECT_EQ(Textures[8].Height, 8);
  std::vector<std::string> lines = LogLines();
  auto array = std::find(lines.begin(), lines.end(), "initializing texture array...OK");
  ASSERT_NE(array, lines.end());
  EXPECT_EQ(std::vector<std::string>(array + 1, array + 4),
            (std::vector<std::string>{"loading image One...OK", "loading image Two...OK", "loading image Three...OK"}));
  ASSERT_TRUE(LoadTexture(7, "Pic", 16));
  EXPECT_EQ(Textures[7].Width, 16);
  EXPECT_EQ(Textures[7].Height, 16);
}

TEST_F(SurfaceTest, ReleasingASlotKeepsItsNameAndSize) {
  ASSERT_TRUE(LoadSurface(6, "Pic", 80, 40));
  ReleaseSurface(6);
  EXPECT_EQ(Surfaces[6].Surface, 0);
  EXPECT_EQ(Surfaces[6].Name, "Pic");
  EXPECT_EQ(Surfaces[6].Width, 80);
}

TEST_F(SurfaceTest, ShutdownKeepsNamesAndSizesForTheRestart) {
  DefineSurface(3, "Pic", 120, 60);
  StartDisplay();
  EXPECT_EQ(Surfaces[3].Width, 120);
  ShutdownGraphics();
  EXPECT_EQ(Surfaces[3].Surface, 0);
  EXPECT_EQ(Surfaces[3].Name, "Pic");
  EXPECT_EQ(Surfaces[3].Width, 120);
  EXPECT_EQ(Textures.Upper(), 0);
  ASSERT_TRUE(InitGraphics(false));
  EXPECT_NE(Surfaces[3].Surface, 0);
}

}  // namespace
