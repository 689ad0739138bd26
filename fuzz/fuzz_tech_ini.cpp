// "KalvynTech.ini" loader over any text.
#include "fuzz/fuzz_game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  WriteFuzzFile(DevPath + "KalvynTech.ini", data, size);
  // Resetting before and after the load keeps one input's tables from the next.
  ResetGameData();
  LoadTechIni();
  ResetGameData();
  return 0;
}
