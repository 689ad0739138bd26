// What the content build puts into the game folder, for the content validator.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Textures the asset table can list: their sizes must be powers of two.
inline const std::vector<std::string> kTextureNames = {
    "GUIMenu", "GUIFrames", "GUILogo", "GUITitle", "GUINull", "GUIIcons", "GUICommands",
    "GUIMissions", "GUIEmblems", "GUIMedals", "GUIInterface", "GUIOverlay",
};
// Pictures loaded as surfaces or by the platform, at their own sizes.
inline const std::vector<std::string> kPictureNames = {"BaseBlack", "Cursors", "Icon", "Farewell"};

inline const std::vector<std::string> kSoundNames = {
    "Beep",   "Fail",   "Explode01", "Explode02", "Explode03", "Explode04", "Shield",  "Hull",
    "Bolt01", "Bolt02", "Bolt03",    "Bolt04",    "Bolt05",    "Beam01",    "Beam02",  "Missile",
    "Torpedo", "Drone", "Jump",      "FTL",       "EMP",       "GravWell",  "Tesseract", "Mine",
};
inline const std::vector<std::string> kMusicNames = {"Intro",  "Terran", "Velari",  "Arcalian",
                                                     "Omega",  "Unlock", "Victory", "Defeat"};

inline std::string GameFile(const std::string& relative) { return std::string(KALVYN_GAME_DIR) + "/" + relative; }

// Record n (from 1) of a file of fixed-length records that each start with a 16-bit text length
// (the message file, the key-code table); empty past the file's end.
inline std::string FixedRecord(const std::string& bytes, int length, int n) {
  const size_t at = static_cast<size_t>(n - 1) * length;
  if (at + 2 > bytes.size()) return "";
  const size_t count = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
  return bytes.substr(at + 2, std::min(count, bytes.size() - at - 2));
}
