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
inline uint32_t GetU16(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8);
}
inline uint32_t GetU32(const std::string& s, size_t at) { return GetU16(s, at) | (GetU16(s, at + 2) << 16); }
