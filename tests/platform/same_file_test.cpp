// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/same_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;

// Gives one file several names in a temporary folder and checks each against it, by path in both
// argument orders and by open descriptor, then replaces the file while the descriptor stays open.
TEST(SameFile, IsOneDeviceAndInodeWhateverTheNamesThatLeadThere) {
  testing::TempFolder folder;
  folder.Write("NUTRDB", "foods");
  // Same bytes as NUTRDB, so a comparison of contents would fail here.
  folder.Write("OTHER", "foods");
  fs::create_directory(folder.path() / "sub");
  fs::create_hard_link(folder.path() / "NUTRDB", folder.path() / "sub" / "HARD");
  // A relative target resolves from the link's own folder, here sub, hence the "../".
  fs::create_symlink("../NUTRDB", folder.path() / "sub" / "SOFT");
  fs::create_symlink("NOWHERE", folder.path() / "DANGLING");
  const std::string nutrdb = (folder.path() / "NUTRDB").string();
  const struct {
    const char* name;
    bool same;
  } cases[] = {
      {"NUTRDB", true}, {"sub/HARD", true}, {"sub/SOFT", true},  {"sub/../NUTRDB", true},
      {"OTHER", false}, {"sub", false},     {"DANGLING", false}, {"MISSING", false},
  };
  const int fd = ::open(nutrdb.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (const auto& c : cases) {
    const std::string path = (folder.path() / c.name).string();
    EXPECT_EQ(SameFile(path, nutrdb), c.same) << c.name;
    EXPECT_EQ(SameFile(nutrdb, path), c.same) << c.name;
    EXPECT_EQ(NamesFile(path, fd), c.same) << c.name;
  }
  // Equal strings are not enough: where no file exists, the answer is false.
  EXPECT_FALSE(
      SameFile((folder.path() / "MISSING").string(), (folder.path() / "MISSING").string()));
  // Once another file takes the name, the open one is no longer the named one.
  folder.Write("NEW", "foods");
  // The rename replaces NUTRDB, but fd still holds the old inode, so the new file cannot share its
  // number.
  fs::rename(folder.path() / "NEW", nutrdb);
  EXPECT_FALSE(NamesFile(nutrdb, fd));
  ::close(fd);
}

}  // namespace
}  // namespace nutrimap
