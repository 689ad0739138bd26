// Design loaders: a ".nme" design file (text) and "Enemies.dat" (compiled), two parts of the
// input; a design that loads from text is written to "Enemies.dat" and loads back.
#include "fuzz/fuzz_game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzGameFolder();
  const uint8_t *text, *compiled;
  size_t textSize, compiledSize;
  SplitFuzzInput(data, size, text, textSize, compiled, compiledSize);
  WriteFuzzFile(DevPath + "fuzz.nme", text, textSize);
  WriteFuzzFile(DataPath + "Enemies.dat", compiled, compiledSize);

  ResetGameData();
  SetFuzzGeometryBase();
  LoadEnemiesDat();

  ResetGameData();
  SetFuzzGeometryBase();
  Long index = GameData.EnemyDesigns.Append();
  if (LoadNmeFile("fuzz.nme", index)) {
    const EnemyDesign& design = GameData.EnemyDesigns[index];
    bool writable = design.Name.size() <= 126 && design.Turrets.Upper() <= INT16_MAX && design.Hangar.Upper() <= INT16_MAX;
    for (Long t = 1; t <= design.Turrets.Upper(); ++t) writable = writable && design.Turrets[t].Name.size() <= 126;
    if (SaveEnemiesDat() != writable) std::abort();
    if (writable && !LoadEnemiesDat()) std::abort();
  }
  ResetGameData();
  return 0;
}
