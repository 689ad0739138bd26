// Helpers shared by the tests: a temporary game folder laid out like the real one, and a
// recorder for message boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh game folder under the system's temporary folder with every game sub-folder, removed
// again when the object goes out of scope. The game's paths and game-folder seam point at it.
struct TempGameFolder {
  std::string root;  // without trailing separator
  TempGameFolder();
  ~TempGameFolder();
  TempGameFolder(const TempGameFolder&) = delete;
  TempGameFolder& operator=(const TempGameFolder&) = delete;
  std::string Path(const std::string& relative) const;  // root + "/" + relative
  // Copies the built game folder's files (Data, Graphics, ...) into this folder.
  void CopyBuiltContent() const;
  // Copies only the built game's four text faces into Graphics/: enough to open the window.
  void CopyBuiltFonts() const;
};

// Records every message box instead of showing it.
struct MessageBoxRecorder {
  struct Box { std::string caption, text; };
  std::vector<Box> boxes;
  MessageBoxRecorder();
  ~MessageBoxRecorder();
};

std::string ReadTextFile(const std::string& path);
// The lines of a text written with CR LF line ends; a last line without its CR LF ends in
// "<no CR LF>", so a check of the lines also checks the line ends.
std::vector<std::string> SplitCrLfLines(const std::string& text);
void WriteTextFile(const std::string& path, const std::string& text);

// Bytes this process has read through read system calls so far (the kernel's count in
// /proc/self/io), or -1 where the kernel does not count them.
int64_t BytesReadByProcess();

// Makes the named locale the process's (LC_ALL): an installed one directly, another compiled
// from the locale sources (source, like "de_DE") into folder, which LOCPATH then points at.
// False when neither works; std::setlocale(LC_ALL, "C") goes back.
bool UseLocale(const std::string& name, const std::string& source, const std::string& folder);
