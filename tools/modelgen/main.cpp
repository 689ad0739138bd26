// The model generator: builds every model of the game and writes its ".a3d" text source.
//   modelgen <folder> [models.cmake]   writes every model into <folder>; with the build's list of
//                             model names, fails when that list and the generator disagree
//   modelgen --list           prints the model names in asset-table order
//   modelgen --mounts         prints the weapon mounts of every hull (race, class, x, y, z, rotation)
//   modelgen --preview <file.ppm> [yaw pitch [name part [cell size]]]   a contact sheet of the models
//   modelgen --preview-station <prefix>   the station with a module on every slot, full and
//                             compact layouts, as <prefix>-full.ppm and <prefix>-compact.ppm
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "models.h"

std::vector<ModelSource> AllModels() {
  std::vector<ModelSource> all;
  for (auto family : {StationModels, HullModels, TurretModels, BackdropModels})
    for (ModelSource& m : family()) all.push_back(std::move(m));
  return all;
}

// The build lists the generated files to know its outputs; both lists must name the same models.
bool MatchesList(const std::vector<ModelSource>& models, const char* path) {
  std::ifstream file(path);
  std::vector<std::string> listed;
  std::string line;
  while (std::getline(file, line)) {
    if (line.size() > 2 && line[0] == ' ' && line[1] == ' ' && line.find(' ', 2) == std::string::npos)
      listed.push_back(line.substr(2));
  }
  std::vector<std::string> made;
  for (const ModelSource& m : models) made.push_back(m.name);
  if (listed == made) return true;
  std::fprintf(stderr, "modelgen: %s does not list the generated models (modelgen --list)\n", path);
  return false;
}

bool WritePreview(const std::string& path, const std::vector<ModelSource>& models, int cell, double yaw, double pitch);

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--preview-station") == 0) {
    // The hull with a module on every slot of the full layout, as the game places them.
    std::vector<ModelSource> all = AllModels();
    ModelSource composite = all[0];
    for (int full = 1; full >= 0; --full) {
      ModelSource shown = all[0];
      int n = 0;
      for (const SlotPlace& slot : StationSlots(full)) {
        Mesh module = all[n++ == 0 ? 1 : 2].mesh;
        ScaleMesh(module, {0.2, 0.2, 0.2});
        RotateY(module, slot.yaw);
        Translate(module, slot.p * kStationScale);
        Append(shown.mesh, module);
      }
      shown.name = full ? "full" : "compact";
      if (!WritePreview(std::string(argv[2]) + (full ? "-full.ppm" : "-compact.ppm"), {shown}, 900, 210, 40)) return 1;
    }
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "--preview") == 0) {
    double yaw = argc >= 5 ? std::atof(argv[3]) : 210, pitch = argc >= 5 ? std::atof(argv[4]) : 30;
    std::vector<ModelSource> chosen;
    for (ModelSource& m : AllModels())
      if (argc < 6 || m.name.find(argv[5]) != std::string::npos) chosen.push_back(std::move(m));
    return WritePreview(argv[2], chosen, argc >= 7 ? std::atoi(argv[6]) : 160, yaw, pitch) ? 0 : 1;
  }
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: modelgen <folder> [models.cmake] | --list | --mounts | --preview <file.ppm> ... | "
                 "--preview-station <prefix>\n");
    return 2;
  }
  if (std::strcmp(argv[1], "--mounts") == 0) {
    for (int race = 1; race <= 3; ++race)
      for (int c = 1; c <= 6; ++c)
        for (const Mount& m : ShipMounts(race, c))
          std::printf("%d %d %.4f %.4f %.4f %.0f %.0f %.0f\n", race, c, m.p.x, m.p.y, m.p.z, m.rotation.x,
                      m.rotation.y, m.rotation.z);
    return 0;
  }
  std::vector<ModelSource> models = AllModels();
  if (std::strcmp(argv[1], "--list") == 0) {
    for (const ModelSource& m : models) std::printf("%s\n", m.name.c_str());
    return 0;
  }
  if (argc == 3 && !MatchesList(models, argv[2])) return 1;
  std::error_code error;
  std::filesystem::create_directories(argv[1], error);
  for (const ModelSource& m : models)
    if (!WriteA3d(argv[1], m)) {
      std::fprintf(stderr, "modelgen: cannot write %s/%s.a3d\n", argv[1], m.name.c_str());
      return 1;
    }
  return 0;
}
