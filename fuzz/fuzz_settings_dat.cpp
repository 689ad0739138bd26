// "Kalvyn.dat" and "Enemies.dat" loaders over any bytes (two parts of the input).
#include "fuzz/fuzz_game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  const uint8_t *settings, *enemies;
  size_t settingsSize, enemiesSize;
  SplitFuzzInput(data, size, settings, settingsSize, enemies, enemiesSize);
  WriteFuzzFile(DataPath + "Kalvyn.dat", settings, settingsSize);
  WriteFuzzFile(DataPath + "Enemies.dat", enemies, enemiesSize);
  ResetGameData();
  if (LoadSettingsDat()) {
    // What loads is within the ranges the rest of the game relies on.
    if (!(MouseSpeed >= 0.5f && MouseSpeed <= 2.0f) || !(ParValue > 0) || MCIVolume < 0 || MCIVolume > 100) std::abort();
    SaveSettingsDat();
  }
  ResetGameData();
  return 0;
}
