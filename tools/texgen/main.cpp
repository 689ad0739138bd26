// The texture generator: the battle and backdrop textures of the graphics folder.
//   kalvyn_texgen <folder>                              writes every texture
//   kalvyn_texgen <folder> --contact-sheet <file.bmp>   also writes all of them on one page
//   kalvyn_texgen --list                                prints the texture names
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "textures.h"

namespace {

// One row of the texture table. The name serves both as the line printed by --list and as the file
// name before .bmp, so two rows with the same name would overwrite each other's file.
struct Texture {
  std::string name;
  // Takes no arguments, so painters that need a number are wrapped in lambdas. Building the table
  // paints nothing, which keeps --list cheap.
  std::function<Layer()> paint;
  bool lift;  // a surface picture: nothing in it may be the transparent black
};

// Row order is also the order of writing and of the pictures handed to the contact sheet.
std::vector<Texture> AllTextures() {
  std::vector<Texture> t = {
      {"Station", StationHull, true},         {"StationGlow", StationGlow, false},
      {"StationWreck", StationWreck, true},   {"Hardpoints", HardpointSheet, false},
      {"Modules", ModuleHull, true},          {"ModulesGlow", ModuleGlow, false},
      {"TerranHull", [] { return RaceHull(1); }, true},   {"TerranGlow", [] { return RaceGlow(1); }, false},
      {"VelariHull", [] { return RaceHull(2); }, true},   {"VelariGlow", [] { return RaceGlow(2); }, false},
      {"ArcalianHull", [] { return RaceHull(3); }, true}, {"ArcalianGlow", [] { return RaceGlow(3); }, false},
      {"Effects0", EffectSheet0, false},      {"Effects1", EffectSheet1, false},
      {"Effects2", EffectSheet2, false},
  };
  // The counter is captured by value because the lambda runs long after the loop has ended.
  for (int look = 1; look <= 4; ++look)
    t.push_back({"Shield" + std::to_string(look), [look] { return ShieldTexture(look); }, true});
  t.push_back({"Stars", StarField, false});
  // Gives 18 rows, Sky1Face1 to Sky1Face6 first, then Sky2Face1 onwards.
  for (int set = 1; set <= 3; ++set)
    for (int face = 1; face <= 6; ++face)
      t.push_back({"Sky" + std::to_string(set) + "Face" + std::to_string(face), [set, face] { return SkyFace(set, face); }, true});
  t.push_back({"Suns", SunSheet, false});
  t.push_back({"PlanetGlow", PlanetGlowSheet, false});
  for (int type = 1; type <= 9; ++type)
    t.push_back({"Planet" + std::to_string(type), [type] { return PlanetTexture(type); }, true});
  t.push_back({"BlackHole", BlackHoleSheet, false});
  t.push_back({"Asteroid", [] { return RockTexture(901, {0.7f, 0.66f, 0.6f}, {0.22f, 0.2f, 0.19f}); }, true});
  t.push_back({"Debris", DebrisTexture, true});
  t.push_back({"Nebulae", NebulaSheet, false});
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the usage check, which accepts any single argument as a folder and would take
  // --list for one.
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (const Texture& t : AllTextures()) std::printf("%s\n", t.name.c_str());
    return 0;
  }
  if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--contact-sheet") == 0)) {
    std::fprintf(stderr, "usage: kalvyn_texgen <folder> [--contact-sheet <file.bmp>] | --list\n");
    return 2;
  }
  std::error_code error;
  // The error_code overload reports failure without throwing, and a folder that already exists is
  // no error.
  std::filesystem::create_directories(argv[1], error);
  // Keeps every picture in memory until the end, since the contact sheet needs them all together.
  std::vector<Image> images;
  for (const Texture& t : AllTextures()) {
    images.push_back(ToImage(t.paint(), t.lift));
    const std::string path = std::string(argv[1]) + "/" + t.name + ".bmp";
    // The first failure ends the run with 1; files written before it stay on disk.
    if (!WriteBmp(path, images.back())) {
      std::fprintf(stderr, "kalvyn_texgen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  // The argc test comes first so that argv[3] is read only when it was given.
  if (argc == 4 && !WriteBmp(argv[3], ContactSheet(images, 128, 10))) return 1;
  return 0;
}
