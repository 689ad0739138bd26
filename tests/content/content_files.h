// What the content build puts into the game folder, for the content validator.
#pragma once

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
