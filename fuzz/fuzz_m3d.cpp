// The compiled model reader on arbitrary bytes: no crash, no unbounded allocation; what reads
// must write back and read again to the same counts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model model;
  if (!ReadModelBytes(model, std::string(reinterpret_cast<const char*>(data), size))) return 0;
  std::string bytes;
  if (!WriteModelBytes(model, bytes)) __builtin_trap();
  Model again;
  if (!ReadModelBytes(again, bytes) || again.ObjectCount != model.ObjectCount ||
      again.Points.Damage.Upper() != model.Points.Damage.Upper())
    __builtin_trap();
  return 0;
}
