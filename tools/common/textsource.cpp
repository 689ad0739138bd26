// Text source reader shared by the record compilers.
#include "textsource.h"

#include <fstream>

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // Cleared only once the file is open, so a failed open leaves the caller's lines as they were.
  lines.clear();
  std::string line;
  while (std::getline(file, line)) {
    // Binary mode keeps the CR of a CR LF ending, so it is dropped here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

std::string TrimBlanks(const std::string& line) {
  size_t a = line.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = line.find_last_not_of(" \t");
  return line.substr(a, b - a + 1);
}

bool IsPlainAscii(const std::string& text) {
  // Unsigned, so bytes from 128 up compare as above 126, not as negative numbers.
  for (unsigned char c : text)
    if (c < 32 || c > 126) return false;
  return true;
}
