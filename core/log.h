// The start-up logs ("InitLog.txt", "DDlog.txt", "DILog.txt", "DSLog.txt"): plain text in the
// Logs folder, created anew at every start, CR LF line ends, flushed after every line so that a
// failure always leaves a complete log.
#pragma once

#include <cstdio>
#include <string>

struct StartupLog {
  std::FILE* file = nullptr;
};

bool OpenStartupLog(StartupLog& log, const std::string& path);  // creates or empties the file
void WriteLogLine(StartupLog& log, const std::string& line);    // no-op when the log is closed
void CloseStartupLog(StartupLog& log);

// The start-up of the game itself writes "InitLog.txt"; the data-table loaders append to it
// while InitGame calls them and set InitStep to the step under way.
extern StartupLog InitLog;
extern std::string InitStep;
