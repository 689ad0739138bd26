/*
 * Keeps each log behind one C file handle whose null value means closed, so reopening first closes
 * the old file and a failed open silences later writes.
 */
#include "core/log.h"

StartupLog InitLog;
std::string InitStep;

bool OpenStartupLog(StartupLog& log, const std::string& path) {
  CloseStartupLog(log);
  // Binary mode keeps Windows from turning the written CR LF into CR CR LF.
  log.file = std::fopen(path.c_str(), "wb");
  return log.file != nullptr;
}

void WriteLogLine(StartupLog& log, const std::string& line) {
  if (!log.file) return;
  std::fwrite(line.data(), 1, line.size(), log.file);
  std::fwrite("\r\n", 1, 2, log.file);
  std::fflush(log.file);
}

void CloseStartupLog(StartupLog& log) {
  if (log.file) std::fclose(log.file);
  log.file = nullptr;
}
