// Content validator, files and pictures: every generated file is in the game folder under its
// exact name, well under the size cap of its kind, pictures are 24-bit bitmaps and every
// texture has power-of-two sides.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "content_files.h"
#include "platform/files.h"

namespace {

struct BmpInfo {
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  uint32_t compression = 99;
};

uint32_t U32(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8 | static_cast<uint8_t>(s[at + 2]) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

bool ReadBmpInfo(const std::string& path, BmpInfo& info) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, FileKind::Image) || bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  info.width = static_cast<int32_t>(U32(bytes, 18));
  info.height = static_cast<int32_t>(U32(bytes, 22));
  info.bits = static_cast<uint16_t>(static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8);
  info.compression = U32(bytes, 30);
  const uint64_t row = (static_cast<uint64_t>(info.width) * 3 + 3) & ~3ull;
  return bytes.size() >= U32(bytes, 10) + row * static_cast<uint64_t>(info.height < 0 ? -info.height : info.height);
}

bool IsPowerOfTwo(int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// The exact name must be listed by the folder (the game runs on case-sensitive file systems).
void ExpectExactName(const std::string& folder, const std::string& name) {
  const std::vector<std::string> files = ListFiles(GameFile(folder), "");
  EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << folder << "/" << name << " is missing";
}

}  // namespace

TEST(ContentFiles, EveryGeneratedFileIsPresentWithItsExactName) {
  for (const std::string& n : kTextureNames) ExpectExactName("Graphics", n + ".bmp");
  for (const std::string& n : kPictureNames) ExpectExactName("Graphics", n + ".bmp");
  for (const std::string& n : kSoundNames) ExpectExactName("Sound", n + ".wav");
  for (const std::string& n : kMusicNames) ExpectExactName("Music", n + ".mp3");
  for (const char* n : {"KeyCode.dat", "ddErrors.dat", "Kalvyn.msg"}) ExpectExactName("Data", n);
}

TEST(ContentFiles, TexturesAreUncompressed24BitBitmapsWithPowerOfTwoSides) {
  for (const std::string& n : kTextureNames) {
    BmpInfo info;
    ASSERT_TRUE(ReadBmpInfo(GameFile("Graphics/" + n + ".bmp"), info)) << n;
    EXPECT_EQ(info.bits, 24) << n;
    EXPECT_EQ(info.compression, 0u) << n;
    EXPECT_TRUE(IsPowerOfTwo(info.width) && IsPowerOfTwo(info.height)) << n << " is " << info.width << " x " << info.height;
  }
}

TEST(ContentFiles, SurfacePicturesHaveTheSizesTheGameRegisters) {
  struct Expected {
    const char* name;
    int32_t width, height;
  };
  // The GUI canvases are 1024 x 768; the cursor sheet is a row of 38-pixel cells (cell 1, the
  // pointer, must exist); the farewell window's client area is 1024 x 768.
  for (const Expected& e : {Expected{"BaseBlack", 1024, 768}, Expected{"Cursors", 38 * 4, 38},
                            Expected{"Farewell", 1024, 768}, Expected{"Icon", 64, 64}}) {
    BmpInfo info;
    ASSERT_TRUE(ReadBmpInfo(GameFile(std::string("Graphics/") + e.name + ".bmp"), info)) << e.name;
    EXPECT_EQ(info.bits, 24) << e.name;
    EXPECT_EQ(info.width, e.width) << e.name;
    EXPECT_EQ(std::abs(info.height), e.height) << e.name;
  }
}

TEST(ContentFiles, EveryFileLeavesRoomUnderTheCapOfItsKind) {
  // The caps are a few times the largest file the tools make; a file that grows past half its
  // cap must raise the cap with it, or a later version would fail its own start-up.
  const std::vector<std::pair<std::string, FileKind>> kinds = {
      {".dat", FileKind::Table},  {".msg", FileKind::Table}, {".ini", FileKind::TextSource},
      {".nme", FileKind::TextSource}, {".m3d", FileKind::Model}, {".a3d", FileKind::ModelSource},
      {".bmp", FileKind::Image},  {".wav", FileKind::Sound}, {".mp3", FileKind::Music},
      {".ttf", FileKind::Font}};
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GameFile(""))) {
    if (!entry.is_regular_file()) continue;
    std::string name = entry.path().filename().string();
    for (const auto& [extension, kind] : kinds) {
      if (name.size() < extension.size() || name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
        continue;
      EXPECT_LE(static_cast<int64_t>(entry.file_size()), FileCap(kind) / 2) << entry.path();
      ++checked;
    }
  }
  EXPECT_GT(checked, 500);
}
