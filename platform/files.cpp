#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

WriteFailure LastWriteFailure;

namespace {
// ASCII only: file names from the data files are Windows-1252 bytes, and the match must not
// depend on the process's locale.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool SyncFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

// Notes errno's text for target; the temporary file's clean-up must not change it first.
void NoteSystemFailure(const std::string& target) { NoteWriteFailure(target, std::strerror(errno)); }

void SyncFolder(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool FolderExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool IsPlainFileName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

void NoteWriteFailure(const std::string& path, const std::string& reason) {
  LastWriteFailure.path = path;
  LastWriteFailure.reason = reason;
}

bool ReplaceFileAtomically(const std::string& temporary, const std::string& target) {
  if (!SyncFile(temporary) || std::rename(temporary.c_str(), target.c_str()) != 0) {
    NoteSystemFailure(target);
    std::remove(temporary.c_str());
    return false;
  }
  SyncFolder(target);
  return true;
}

bool WriteFileAtomically(const std::string& target, const std::string& bytes) {
  return WriteFileAtomically(target, bytes, target + ".tmp");
}

bool WriteFileAtomically(const std::string& target, const std::string& bytes, const std::string& temporary) {
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    NoteSystemFailure(target);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    NoteSystemFailure(target);
    std::remove(temporary.c_str());
    return false;
  }
  return ReplaceFileAtomically(temporary, target);
}

std::string ResolveFileName(const std::string& folder, const std::string& name) {
  if (FileExists(JoinPath(folder, name))) return name;
  std::error_code error;
  std::string wanted = Lower(name);
  std::string found;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string candidate = entry.path().filename().string();
    if (Lower(candidate) == wanted && (found.empty() || candidate < found)) found = candidate;
  }
  if (found.empty()) return name;
  static std::set<std::string> warned;
  if (warned.insert(JoinPath(folder, name)).second)
    std::fprintf(stderr, "Kalvyn: \"%s\" found as \"%s\" in %s\n", name.c_str(), found.c_str(), folder.c_str());
  return found;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext) {
  std::vector<std::string> names;
  std::error_code error;
  std::string wanted = Lower(ext);
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code kindError;
    if (!entry.is_regular_file(kindError)) continue;
    std::string name = entry.path().filename().string();
    if (!wanted.empty()) {
      if (name.size() < wanted.size() || Lower(name.substr(name.size() - wanted.size())) != wanted) continue;
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  bytes.clear();
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  std::fclose(file);
  return true;
}
