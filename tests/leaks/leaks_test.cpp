// The leak suppressions hide only the libraries' own one-time allocations: an SDL surface, a
// sound chunk or a font that the game forgets to release is still reported.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {
struct ProbeRun {
  int exitCode = -1;
  std::string output;
};

// Runs the probe under the leak checker with the project's suppressions.
ProbeRun RunProbe(const std::string& forget) {
  std::string command = std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 ") +
                        "LSAN_OPTIONS=suppressions=" + LEAK_SUPPRESSIONS + ":print_suppressions=0 " + LEAK_PROBE +
                        " " + forget + " 2>&1";
  ProbeRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, count);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

constexpr const char* kLeakReport = "ERROR: LeakSanitizer: detected memory leaks";
}  // namespace

TEST(LeakChecking, AForgottenSurfaceChunkOrFontIsReportedAndNothingElse) {
#ifndef KALVYN_LEAK_CHECKED_BUILD
  GTEST_SKIP() << "only the sanitizer build checks leaks";
#endif
  ProbeRun clean = RunProbe("none");
  EXPECT_EQ(clean.exitCode, 0) << clean.output;
  EXPECT_EQ(clean.output.find(kLeakReport), std::string::npos) << clean.output;
  for (const char* forget : {"surface", "chunk", "font"}) {
    SCOPED_TRACE(forget);
    ProbeRun leaked = RunProbe(forget);
    EXPECT_NE(leaked.exitCode, 0) << leaked.output;
    EXPECT_NE(leaked.output.find(kLeakReport), std::string::npos) << leaked.output;
  }
}
