// Fuzzes the message-file reader: any bytes as a message file, every record read back and laid
// into a dialog's text panel. A text never exceeds its record and never reads past the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gui/gui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  const Long records = static_cast<Long>(size / kMessageRecordLength) + 2;
  for (Long n = -1; n <= records; ++n) {
    std::string text = MessageRecordText(bytes, n);
    if (text.size() > static_cast<size_t>(kMessageRecordLength - 2)) std::abort();
    if (n < 1 && !text.empty()) std::abort();
    if (!text.empty() && static_cast<size_t>(n - 1) * kMessageRecordLength + 2 + text.size() > size) std::abort();
  }
  return 0;
}
