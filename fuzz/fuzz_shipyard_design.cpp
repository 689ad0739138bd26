// The Shipyard's design file reader: any text loads without a crash or a hang (a file may end
// inside any block), grows the design by no more squadrons and weapons than the text has blocks,
// and whatever loads is written and loads again.
#include <string>

#include "fuzz/fuzz_game_folder.h"
#include "shipyard/shipyard.h"

namespace {
size_t CountLines(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  WriteFuzzFile(DevPath + "001.nme", data, size);
  ResetGameData();
  SetFuzzGeometryBase();
  CurrentDesign = EnemyDesign{};
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!LoadDesign("001.nme")) std::abort();
  if (static_cast<size_t>(CurrentDesign.Turrets.Upper()) > CountLines(text, "[TURRET]")) std::abort();
  if (static_cast<size_t>(CurrentDesign.Hangar.Upper()) > CountLines(text, "[HANGAR]")) std::abort();
  std::string name;
  if (!ReadDesignName("001.nme", name)) std::abort();

  // Whatever loaded is written and loads again.
  if (!SaveDesign("002.nme") || !LoadDesign("002.nme")) std::abort();
  CurrentDesign = EnemyDesign{};
  ResetGameData();
  return 0;
}
