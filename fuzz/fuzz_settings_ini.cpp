// "Kalvyn.ini" loader over any text.
#include "fuzz/fuzz_game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  WriteFuzzFile(DevPath + "Kalvyn.ini", data, size);
  ResetGameData();
  // A file that loads is also saved, which runs the writer over the loaded values.
  if (LoadSettingsIni()) SaveSettingsIni();
  ResetGameData();
  return 0;
}
