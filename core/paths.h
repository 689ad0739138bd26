// The game folder: every folder the game reads lies beside the executable. Each path ends with
// "/" so that a file name can be appended directly.
#pragma once

#include <string>

extern std::string DataPath;      // Data/ (settings, tables, high scores, messages, Logs/)
extern std::string DevPath;       // Data/Developer/ (text sources and design slots)
extern std::string GraphicsPath;  // Graphics/
extern std::string MusicPath;     // Music/
extern std::string SoundPath;     // Sound/
extern std::string ModelsPath;    // Models/
extern std::string SavesPath;     // Saves/

// Builds the seven paths from the game folder (without a trailing separator), in the order above.
void BuildGamePaths(const std::string& gameFolder);
