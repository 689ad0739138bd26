// The battle soak on demand: any sector and difficulty, any number of waves, a chosen seed.
//
//   battle_soak [--sector N] [--difficulty N] [--seed N] [--first-wave N] [--waves N]
//               [--rewinds N] [--lose-station] [--no-draw] [--check-every-100]
//
// Prints a line per wave and the report (frames, waves, kills, peak counts, the checker's
// verdict); exits 1 when the checker found a fault, 2 on a bad argument.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/battle_soak.h"

namespace {

bool ReadNumber(const char* text, long long& value) {
  char* end = nullptr;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions options;
  options.seed = 1;
  options.waves = 100;
  options.rewinds = 3;
  options.progress = [](const std::string& line) { std::printf("%s\n", line.c_str()); std::fflush(stdout); };
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--lose-station") { options.loseStation = true; continue; }
    if (arg == "--no-draw") { options.draw = false; continue; }
    if (arg == "--check-every-100") { options.checkEveryFrame = false; continue; }
    long long value = 0;
    if (k + 1 >= argc || !ReadNumber(argv[k + 1], value)) {
      std::fprintf(stderr, "battle_soak: %s needs a number\n", arg.c_str());
      return 2;
    }
    ++k;
    if (arg == "--sector" && value >= 0 && value <= 4) options.sector = static_cast<Integer>(value);
    else if (arg == "--difficulty" && value >= 0 && value <= 4) options.difficulty = static_cast<Integer>(value);
    else if (arg == "--seed") options.seed = static_cast<uint64_t>(value);
    else if (arg == "--first-wave" && value >= 1 && value <= 30000) options.firstWave = static_cast<Integer>(value);
    else if (arg == "--waves" && value >= 1 && value <= 30000) options.waves = static_cast<Integer>(value);
    else if (arg == "--rewinds" && value >= 0) options.rewinds = static_cast<Integer>(value);
    else {
      std::fprintf(stderr, "battle_soak: bad argument %s %lld\n", arg.c_str(), value);
      return 2;
    }
  }
  std::printf("battle soak: sector %d, difficulty %d, seed %llu, waves %d from wave %d\n", options.sector,
              options.difficulty, static_cast<unsigned long long>(options.seed), options.waves, options.firstWave);
  const auto start = std::chrono::steady_clock::now();
  const SoakReport report = RunBattleSoak(options);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s", report.Text().c_str());
  std::printf("%.1f s, %.0f frames per second\n", seconds, seconds > 0 ? report.frames / seconds : 0.0);
  return report.Passed() ? 0 : 1;
}
