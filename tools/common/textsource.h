// Reading the text sources under content/: lines without their CR LF or LF ending.
#pragma once

#include <string>
#include <vector>

// False when the file cannot be read.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);
// The line without blanks and TABs at both ends.
std::string TrimBlanks(const std::string& line);
// True when every byte is printable 7-bit ASCII (the game's texts are single bytes).
bool IsPlainAscii(const std::string& text);
