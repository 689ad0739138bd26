// The model compiler: parses each ".a3d" text source as developer mode does and writes its
// compiled ".m3d" beside the game, so the repository holds only the sources.
//   modelc <output folder> <source.a3d>...
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/models.h"
#include "platform/files.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: modelc <output folder> <source.a3d>...\n");
    return 2;
  }
  const std::string output = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path source = argv[i];
    Model model;
    if (!ParseModelSource(model, source.string())) {
      std::fprintf(stderr, "modelc: cannot parse %s\n", source.c_str());
      return 1;
    }
    const std::string target = JoinPath(output, source.stem().string() + ".m3d");
    if (!WriteModelFile(model, target)) {
      std::fprintf(stderr, "modelc: cannot write %s\n", target.c_str());
      return 1;
    }
  }
  return 0;
}
