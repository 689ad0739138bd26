// Little-endian fields of the generators' binary headers (bitmaps, waves), independent of the
// machine's byte order.
#pragma once

#include <cstdint>
#include <string>

inline void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
