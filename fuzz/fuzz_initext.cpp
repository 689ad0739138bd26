// Text-source readers: line, field and value readers over any text, and the number forms: a
// formatted number reads back to the same text.
#include <cmath>

#include "core/initext.h"
#include "fuzz/fuzz_game_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = FuzzGameFolder() + "/Data/Developer/Fuzz.ini";
  WriteFuzzFile(path, data, size);
  IniTextFile file;
  if (!OpenIniText(file, path)) return 0;
  // The input's own bytes choose the reader for each step, starting over when they run out; byte
  // 65 gives 65 % 4 = 1, a field read. The test of size avoids a remainder by zero.
  size_t step = 0;
  while (!AtIniEnd(file)) {
    std::string line;
    switch ((size ? data[step % size] : 0) % 4) {
      case 0: ReadIniNumber(file); break;
      case 1: ReadIniField(file, line); break;
      case 2: ReadIniBool(file); break;
      default: {
        // This break leaves the switch, not the loop, so the step still advances.
        if (!ReadIniLine(file, line)) break;
        bool ok = true;
        double number = IniNumber(line, ok);
        IniString(line, ok);
        IniBool(line, ok);
        double strict = 0;
        IniStrictNumber(line, strict, ok);
        MatchIniKey(line, {"ID", "UpgradeName", "[COMMON]"});
        Single single = 0;
        // The texts are compared, not the numbers, since formatting may round; the text must also
        // start with a space.
        if (IniToSingle(number, single)) {
          std::string text = FormatIniNumber(single);
          Single back = 0;
          if (text[0] != ' ' || !IniToSingle(ParseIniNumber(text), back) || FormatIniNumber(back) != text) std::abort();
        }
        Integer whole = 0;
        // A whole number must survive exactly, so here the values themselves are compared.
        if (IniToInteger(number, whole) && ParseIniNumber(FormatIniNumber(Long{whole})) != whole) std::abort();
      }
    }
    ++step;
  }
  return 0;
}
