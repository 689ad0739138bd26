/*
 * Reads files under a size cap, replaces them in one step, and finds names whose case differs from
 * the one asked for. Whole and partial reads share one gate that checks and opens the file, then
 * one loop that collects the bytes. Every write ends in the same sequence: sync the temporary
 * file, rename it over the target, sync the folder. A failed write also leaves its target and
 * reason in a shared record, which a later success does not clear.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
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
  // A read-only descriptor is enough here: fsync flushes the file's data whichever descriptor
  // wrote it.
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  // Kept across close, which may change errno; ReplaceFileAtomically turns it into the failure's
  // reason.
  int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

// Opens a regular file of at most the kind's cap for reading; -1 otherwise. Anything that is not
// a regular file is refused before it is opened (a FIFO would block the open, a device never
// end), and checked again on the open file in case the name was replaced in between.
int OpenRegularFile(const std::string& path, FileKind kind, int64_t& size) {
  struct stat info;
  const char* refusal = nullptr;
  if (::stat(path.c_str(), &info) != 0) return -1;  // missing: the caller decides
  int fd = -1;
  if (!S_ISREG(info.st_mode)) {
    refusal = "not a regular file";
  } else if (info.st_size > FileCap(kind)) {
    refusal = "larger than its kind allows";
  } else {
    // O_NONBLOCK matters if a FIFO takes the name after the stat: the open then returns at once
    // instead of waiting for a writer, and the fstat below refuses it.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > FileCap(kind)) {
      ::close(fd);
      fd = -1;
      refusal = "changed while it was opened";
    }
  }
  if (refusal) {
    std::fprintf(stderr, "Kalvyn: \"%s\" is not read: %s\n", path.c_str(), refusal);
    return -1;
  }
  // info was refilled by fstat, so this is the length of the file actually opened, not of whatever
  // the name meant earlier.
  size = info.st_size;
  return fd;
}

// Reads count bytes at offset, fewer at the end of the file; false on a read error.
bool ReadAt(int fd, int64_t offset, size_t count, std::string& bytes) {
  bytes.assign(count, '\0');
  size_t done = 0;
  while (done < count) {
    // A read may return less than asked. With count 10 and 4 bytes got, the next turn asks for 6
    // at offset + 4.
    ssize_t got = ::pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      bytes.clear();
      return false;
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return true;
}

// Notes errno's text for target; the temporary file's clean-up must not change it first.
void NoteSystemFailure(const std::string& target) { NoteWriteFailure(target, std::strerror(errno)); }

// A rename or unlink changes the folder, so the folder needs its own fsync to survive a crash.
// Failure is ignored, because the change itself has already taken place.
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

bool PathExists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool FolderExists(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// ".." is refused anywhere, so "a..bmp" fails too. An empty name passes, which is why RemoveFile
// tests for it separately.
bool IsPlainFileName(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

void NoteWriteFailure(const std::string& path, const std::string& reason) {
  LastWriteFailure.path = path;
  LastWriteFailure.reason = reason;
}

bool ReplaceFileAtomically(const std::string& temporary, const std::string& target) {
  // The sync must come first: renaming earlier could leave the target's name on data that a crash
  // then loses. If it fails, the rename is not tried and the old target stays.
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
  // fclose comes first in the expression so that the file is closed even after a short write. It
  // also flushes the buffer, so a full disk may show only here.
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    NoteSystemFailure(target);
    std::remove(temporary.c_str());
    return false;
  }
  return ReplaceFileAtomically(temporary, target);
}

std::string ResolveFileName(const std::string& folder, const std::string& name) {
  if (PathExists(JoinPath(folder, name))) return name;
  std::error_code error;
  std::string wanted = Lower(name);
  std::string found;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::string candidate = entry.path().filename().string();
    // Folder order is unspecified, so the smallest name in byte order wins: for "ship.bmp",
    // "SHIP.bmp" is chosen over "Ship.bmp".
    if (Lower(candidate) == wanted && (found.empty() || candidate < found)) found = candidate;
  }
  if (found.empty()) return name;
  static std::set<std::string> warned;
  if (warned.insert(JoinPath(folder, name)).second)
    std::fprintf(stderr, "Kalvyn: \"%s\" found as \"%s\" in %s\n", name.c_str(), found.c_str(), folder.c_str());
  return found;
}

bool RemoveFile(const std::string& folder, const std::string& name) {
  if (name.empty() || !IsPlainFileName(name)) return false;
  std::string path = JoinPath(folder, ResolveFileName(folder, name));
  if (::unlink(path.c_str()) == 0) {
    SyncFolder(path);
    return true;
  }
  // When nothing matched, ResolveFileName gave the name back unchanged and unlink reports ENOENT,
  // which counts as gone.
  return errno == ENOENT;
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
      // The length test guards the subtraction, which would wrap around for a name shorter than
      // the extension.
      if (name.size() < wanted.size() || Lower(name.substr(name.size() - wanted.size())) != wanted) continue;
    }
    names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, FileKind kind) {
  bytes.clear();
  int64_t size = 0;
  int fd = OpenRegularFile(path, kind, size);
  if (fd < 0) return false;
  // A file that changes its length while it is read is as damaged as one that cannot be read.
  struct stat after;
  // A file that shrank gives fewer bytes than size; one that grew shows only in the second fstat,
  // as ReadAt stops at size.
  bool ok = ReadAt(fd, 0, static_cast<size_t>(size), bytes) && static_cast<int64_t>(bytes.size()) == size &&
            ::fstat(fd, &after) == 0 && after.st_size == size;
  ::close(fd);
  if (!ok) {
    std::fprintf(stderr, "Kalvyn: \"%s\" could not be read\n", path.c_str());
    bytes.clear();
  }
  return ok;
}

bool ReadFilePart(const std::string& path, FileKind kind, int64_t offset, size_t size, std::string& bytes) {
  bytes.clear();
  int64_t fileSize = 0;
  if (offset < 0) return false;
  int fd = OpenRegularFile(path, kind, fileSize);
  if (fd < 0) return false;
  // In a file of 100 bytes, offset 90 and size 64 give min(64, 10) = 10. An offset of 100 or more
  // gives 0, and the call succeeds with empty bytes.
  size_t count = offset >= fileSize ? 0 : static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(size), fileSize - offset));
  bool ok = ReadAt(fd, offset, count, bytes);
  ::close(fd);
  return ok;
}
