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

// A 32-bit little-endian value written over the bytes at offset.
void Patch32(std::string& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 255);
}

TEST_F(SurfaceTest, ABitmapWhoseHeaderDoesNotFitItsFileOrTheSideLimitIsRefused) {
  // "Pic" is 50 x 30 at 24 bits: 54 header bytes and 30 rows of 152 bytes.
  const std::string good = ReadTextFile(folder.Path("Graphics/Pic.bmp"));
  ASSERT_EQ(good.size(), 54u + 30u * 152u);
  struct Case {
    const char* name;
    size_t offset;  // 18 width, 22 height, 28 depth (16 bits), 30 compression, 10 pixel offset
    uint32_t value;
    bool loads;
  } cases[] = {
      {"the header as written", 18, 50, true},
      {"rows stored from the top", 22, static_cast<uint32_t>(-30), true},
      {"a width whose rows the file cannot hold", 18, 4000, false},
      {"a height whose rows the file cannot hold", 22, 31, false},
      {"a height beyond the side limit", 22, 60000, false},
      {"a width beyond the side limit", 18, 4097, false},
      {"the lowest negative height", 22, 0x80000000u, false},
      {"no width", 18, 0, false},
      {"a depth of 7 bits", 28, 0x00010007u, false},  // the planes word stays 1
      {"pixels beyond the end of the file", 10, 1000000000u, false},
      {"run-length coded beyond the side limit", 30, 1, false},
      {"an unknown compression", 30, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    if (c.offset == 28) {
      bytes[28] = static_cast<char>(c.value & 255);
      bytes[29] = 0;
    } else {
      Patch32(bytes, c.offset, c.value);
    }
    if (c.offset == 30 && c.value == 1) Patch32(bytes, 18, 5000);
    WriteTextFile(folder.Path("Graphics/Damaged.bmp"), bytes);
    EXPECT_EQ(LoadSurface(3, "Damaged", 0, 0), c.loads);
    EXPECT_EQ(Surfaces[3].Surface != 0, c.loads);
  }
  // The side limit itself is allowed.
  Bitmap("Wide", kLargestImageSide, 1, [](int, int) { return Rgb(9, 9, 9); });
  ASSERT_TRUE(LoadSurface(4, "Wide", 0, 0));
  EXPECT_EQ(Surfaces[4].Width, kLargestImageSide);
}

TEST_F(SurfaceTest, ATextureListThatWouldWrapTheSixteenBitIndexFailsTheArrayStep) {
  // List entry i lies at index i + 5, an Integer: 32762 entries are the most that fit.
  // No image is tried: the names need not exist.
  for (int i = 1; i <= INT16_MAX - 4; ++i) TextureFiles.Append("Absent");
  FilterMode = 1;
  EXPECT_FALSE(InitGraphics(true));
  std::vector<std::string> lines = LogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "initializing texture array...FAILED"), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), "loading image Absent...FAILED"), lines.end());
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

}  // namespace
