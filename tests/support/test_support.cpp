/*
 * Gives tests a throwaway game folder, captured message boxes, byte-exact text files and a chosen
 * locale. The folder and the recorder work through process-wide hooks that their constructors set
 * and their destructors reset, so two of a kind alive at once replace each other's hook. UseLocale
 * also changes the whole process, and its caller has to change it back.
 */
#include "tests/support/test_support.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "core/paths.h"
#include "platform/files.h"
#include "platform/system.h"

namespace fs = std::filesystem;

TempGameFolder::TempGameFolder() {
  std::string pattern = (fs::temp_directory_path() / "kalvyn-test-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so pattern must be a writable string;
  // afterwards it holds the folder's real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root = pattern;
  for (const char* folder : {"Data", "Data/Developer", "Data/Logs", "Graphics", "Music", "Sound", "Models", "Saves"})
    fs::create_directories(fs::path(root) / folder);
  SetGameFolderOverride(root);
  BuildGamePaths(root);
}

TempGameFolder::~TempGameFolder() {
  SetGameFolderOverride("");
  std::error_code error;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  fs::remove_all(root, error);
}

std::string TempGameFolder::Path(const std::string& relative) const { return root + "/" + relative; }

void TempGameFolder::CopyBuiltContent() const {
  for (const char* folder : {"Data", "Graphics", "Music", "Sound", "Models"}) {
    fs::path source = fs::path(KALVYN_GAME_DIR) / folder;
    std::error_code error;
    if (fs::is_directory(source, error))
      fs::copy(source, fs::path(root) / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
  }
}

void TempGameFolder::CopyBuiltFonts() const {
  for (const char* face : {"Regular", "Bold", "Italic", "BoldItalic"}) {
    std::string name = std::string("LiberationMono-") + face + ".ttf";
    // Without copy options copy_file throws when the source is missing or the target already
    // exists.
    fs::copy_file(fs::path(KALVYN_GAME_DIR) / "Graphics" / name, Path("Graphics/" + name));
  }
}

MessageBoxRecorder::MessageBoxRecorder() {
  SetMessageBoxSink([this](const std::string& caption, const std::string& text) { boxes.push_back({caption, text}); });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxSink(nullptr); }

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);  // a missing file reads as empty
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitCrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    // "a\r\nb" gives "a" and "b<no CR LF>"; a closing CR LF adds no empty line, and empty text
    // gives no lines.
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

int64_t BytesReadByProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

bool UseLocale(const std::string& name, const std::string& source, const std::string& folder) {
  if (std::setlocale(LC_ALL, name.c_str())) return true;
  if (!FileExists("/usr/share/i18n/locales/" + source)) return false;
  std::string command = "localedef -i " + source + " -f UTF-8 " + folder + "/" + name + " >/dev/null 2>&1";
  // localedef can exit non-zero for mere warnings and still write the locale, so an existing
  // output folder also counts as success.
  if (std::system(command.c_str()) != 0 && !FolderExists(folder + "/" + name)) return false;
  // LOCPATH must be set before the second setlocale, which searches it.
  setenv("LOCPATH", folder.c_str(), 1);
  return std::setlocale(LC_ALL, name.c_str()) != nullptr;
}
