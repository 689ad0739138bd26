/*
 * Fills the shared folder strings by plain joining, without checking that the folders exist; file
 * names appended before BuildGamePaths has run lack their folder.
 */
#include "core/paths.h"

std::string DataPath, DevPath, GraphicsPath, MusicPath, SoundPath, ModelsPath, SavesPath;

void BuildGamePaths(const std::string& gameFolder) {
  DataPath = gameFolder + "/Data/";
  DevPath = gameFolder + "/Data/Developer/";
  GraphicsPath = gameFolder + "/Graphics/";
  MusicPath = gameFolder + "/Music/";
  SoundPath = gameFolder + "/Sound/";
  ModelsPath = gameFolder + "/Models/";
  SavesPath = gameFolder + "/Saves/";
}
