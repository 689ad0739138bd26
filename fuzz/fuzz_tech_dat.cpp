// "KalvynTech.dat" loader over any bytes; what loads writes and loads again.
#include "fuzz/fuzz_game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  WriteFuzzFile(DataPath + "KalvynTech.dat", data, size);
  ResetGameData();
  if (LoadTechDat()) {
    if (!SaveTechDat() || !LoadTechDat()) std::abort();
  }
  ResetGameData();
  return 0;
}
