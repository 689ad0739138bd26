// File services of the platform layer. Paths are joined with "/" only; file names that come from
// data files are resolved case-insensitively within their folder; written files are never left
// half-written (temporary file in the same folder, fsync, rename).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string JoinPath(const std::string& folder, const std::string& name);
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
// A file name taken from a data file (a model or texture name): false when it could leave its
// folder (a slash or backslash in it, or "..").
bool IsPlainFileName(const std::string& name);

// The last write that failed: the file it was meant for and the reason (the system's error
// text). Every failed write sets it; a caller that reports failures to the player clears it
// before the write it watches.
struct WriteFailure {
  std::string path;
  std::string reason;
};
extern WriteFailure LastWriteFailure;
void NoteWriteFailure(const std::string& path, const std::string& reason);

// Writes bytes to a temporary file beside target, fsyncs it and renames it over target.
bool WriteFileAtomically(const std::string& target, const std::string& bytes);
// The same through the named temporary file, which must lie in target's folder.
bool WriteFileAtomically(const std::string& target, const std::string& bytes, const std::string& temporary);
// Replaces target by an already written temporary file (fsync, rename, remove on failure).
bool ReplaceFileAtomically(const std::string& temporary, const std::string& target);

// The exact name of a file in folder whose name matches name without regard to case; the name
// itself when it exists exactly or when nothing matches. Warns once per name on stderr when the
// case differs.
std::string ResolveFileName(const std::string& folder, const std::string& name);

// Deletes the file of folder whose name matches name without regard to case (as
// ResolveFileName finds it). True when the file is gone, a missing one included; false when it
// could not be deleted, or when name could leave its folder (IsPlainFileName).
bool RemoveFile(const std::string& folder, const std::string& name);

// Regular files of folder (no folders) whose extension matches ext without regard to case
// (ext like ".nme"; empty = all), sorted by name. Names only, no folder.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext);

// The kinds of file the game reads, each with the largest size it accepts: a few times the
// largest file the content tools produce (in brackets), so that a damaged or substituted file
// fails its step instead of filling the memory. The content validator keeps every built file
// under half its cap.
enum class FileKind { Table, TextSource, Model, ModelSource, Image, Sound, Music, Font, Snapshot };
constexpr int64_t FileCap(FileKind kind) {
  constexpr int64_t kMegabyte = 1024 * 1024;
  switch (kind) {
    case FileKind::Table: return 8 * kMegabyte;        // compiled tables, record files (Enemies.dat, 1.4 MB)
    case FileKind::TextSource: return 1 * kMegabyte;   // ".ini", ".nme" (KalvynTech.ini, 34 KB)
    case FileKind::Model: return 32 * kMegabyte;       // ".m3d" (5.8 MB)
    case FileKind::ModelSource: return 4 * kMegabyte;  // ".a3d" (430 KB)
    case FileKind::Image: return 16 * kMegabyte;       // ".bmp" (2.3 MB, a 1024 x 768 picture)
    case FileKind::Sound: return 4 * kMegabyte;        // ".wav" (265 KB)
    case FileKind::Music: return 8 * kMegabyte;        // ".mp3" (930 KB)
    case FileKind::Font: return 4 * kMegabyte;         // ".ttf" (320 KB)
    // Wave snapshots grow with the battle, 100 bytes a value: 500 ships with 4 weapons and a
    // bay each, 5000 effects and 300 debris pieces make 38 MB.
    case FileKind::Snapshot: return 256 * kMegabyte;
  }
  return 0;
}

// True when something is at path, whatever it is (a dangling link too): an optional file that is
// there must then be readable.
bool PathExists(const std::string& path);

// Reads a whole file of the kind. False (and bytes empty) when it is missing, is not a regular
// file after following links (a FIFO, a device, a folder), is larger than the kind's cap, or a
// read fails. Nothing is read beyond the cap, and a FIFO never blocks.
bool ReadWholeFile(const std::string& path, std::string& bytes, FileKind kind);
// Reads up to size bytes from offset of a file of the kind, under the same rules; bytes beyond
// the end of the file are left out.
bool ReadFilePart(const std::string& path, FileKind kind, int64_t offset, size_t size, std::string& bytes);
