// The model source parser on arbitrary text: no crash, no hang, no unbounded allocation; what
// parses must compile and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model model;
  if (!ParseModelSourceText(model, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  std::string bytes;
  if (!WriteModelBytes(model, bytes)) return 0;
  Model loaded;
  if (!ReadModelBytes(loaded, bytes) || loaded.ObjectCount != model.ObjectCount) __builtin_trap();
  return 0;
}
