// RemoveFile: a file found under another case is deleted, a missing one is no error, and a
// folder that refuses the deletion is reported and keeps the file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "tests/support/test_support.h"

namespace {

// Makes a folder refuse every change while it lives. Permissions stop an ordinary user; root
// passes them, so for root the folder is made immutable, which root's deletions respect too.
struct LockedFolder {
  std::string path;
  bool immutable = false, locked = false;
  std::string why;

  explicit LockedFolder(const std::string& folder) : path(folder) {
    if (::chmod(path.c_str(), 0555) != 0) {
      why = "chmod failed";
      return;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      locked = true;
      return;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable = locked = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) ::close(fd);
    if (!locked) why = "the folder stays writable for this user and its file system has no immutable flag";
  }
  ~LockedFolder() {
    if (immutable) {
      int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      if (fd >= 0) ::close(fd);
    }
    ::chmod(path.c_str(), 0755);
  }
};

}  // namespace

TEST(RemoveFile, DeletesTheFileFoundUnderAnotherCase) {
  TempGameFolder folder;
  WriteTextFile(folder.Path("Saves/Snapshot01.sav"), "wave 1");
  WriteTextFile(folder.Path("Saves/Other.sav"), "kept");
  EXPECT_TRUE(RemoveFile(folder.Path("Saves"), "SNAPSHOT01.SAV"));
  EXPECT_FALSE(FileExists(folder.Path("Saves/Snapshot01.sav")));
  EXPECT_TRUE(FileExists(folder.Path("Saves/Other.sav")));
  EXPECT_TRUE(RemoveFile(folder.Path("Saves"), "Other.sav"));
  EXPECT_EQ(ListFiles(folder.Path("Saves"), ""), std::vector<std::string>{});
}

TEST(RemoveFile, AMissingFileIsNoError) {
  TempGameFolder folder;
  EXPECT_TRUE(RemoveFile(folder.Path("Saves"), "Recovery"));
  EXPECT_TRUE(RemoveFile(folder.Path("NoSuchFolder"), "Recovery"));
}

TEST(RemoveFile, WhatCannotBeDeletedIsReported) {
  TempGameFolder folder;
  WriteTextFile(folder.Path("Data/Kalvyn.ini"), "keep");
  // A name that leads out of its folder, and a folder under the name.
  EXPECT_FALSE(RemoveFile(folder.Path("Saves"), "../Data/Kalvyn.ini"));
  EXPECT_FALSE(RemoveFile(folder.root, "Saves"));
  EXPECT_FALSE(RemoveFile(folder.Path("Saves"), ""));
  EXPECT_TRUE(FileExists(folder.Path("Data/Kalvyn.ini")));
  EXPECT_TRUE(FolderExists(folder.Path("Saves")));
}

TEST(RemoveFile, AReadOnlyFolderReportsFailureAndKeepsTheFile) {
  TempGameFolder folder;
  WriteTextFile(folder.Path("Saves/Recovery"), "snapshot 3");
  {
    LockedFolder lock(folder.Path("Saves"));
    if (!lock.locked) GTEST_SKIP() << "cannot make a read-only folder: " << lock.why;
    EXPECT_FALSE(RemoveFile(folder.Path("Saves"), "recovery"));
  }
  EXPECT_EQ(ReadTextFile(folder.Path("Saves/Recovery")), "snapshot 3");
}
