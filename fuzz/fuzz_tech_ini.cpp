// "KalvynTech.ini" loader over any text.
#include "fuzz/fuzz_game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  WriteFuzzFile(DevPath + "KalvynTech.ini", data, size);
  ResetGameData();
  if (LoadTechIni()) SaveTechDat();
  ResetGameData();
  return 0;
}
