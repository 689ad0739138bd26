// File services of the platform layer. Paths are joined with "/" only; file names that come from
// data files are resolved case-insensitively within their folder; written files are never left
// half-written (temporary file in the same folder, fsync, rename).
#pragma once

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

// Regular files of folder (no folders) whose extension matches ext without regard to case
// (ext like ".nme"; empty = all), sorted by name. Names only, no folder.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& ext);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& bytes);
