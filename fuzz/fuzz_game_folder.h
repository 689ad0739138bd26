// A temporary game folder for the fuzz targets: made once per process, removed at exit. Each
// input is written into it as the file a loader reads, and the tables are reset after the call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/gamedata.h"
#include "core/log.h"
#include "core/paths.h"

inline const std::string& FuzzGameFolder() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "kalvyn-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    for (const char* folder : {"Data", "Data/Developer", "Data/Logs", "Saves"}) fs::create_directories(fs::path(pattern) / folder);
    BuildGamePaths(pattern);
    static std::string removeAtExit = pattern;
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(removeAtExit, error);
    });
    return pattern;
  }();
  return root;
}

inline void WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// Splits an input in two: the first two bytes give the length of the first part.
inline void SplitFuzzInput(const uint8_t* data, size_t size, const uint8_t*& first, size_t& firstSize,
                           const uint8_t*& second, size_t& secondSize) {
  size_t length = size >= 2 ? (static_cast<size_t>(data[0]) | static_cast<size_t>(data[1]) << 8) : 0;
  size_t rest = size >= 2 ? size - 2 : 0;
  if (length > rest) length = rest;
  first = data + (size >= 2 ? 2 : size);
  firstSize = length;
  second = first + length;
  secondSize = rest - length;
}

// GeometryBase rows for the design loaders, as a loaded asset table would give them.
inline void SetFuzzGeometryBase() {
  GeomTerranFighter = 10;
  GeomVelariFighter = 40;
  GeomArcalianFighter = 70;
  GeomTerranGunx1 = 16;
  GeomVelariGunx1 = 46;
  GeomArcalianGunx1 = 76;
}
