// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The locks on the folder and on a file themselves: a second lock by any name that leads to
// the same folder or file is refused, nothing is ever created for them, and the program's
// refusal leaves the folder as it was.
#include "platform/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "folder_snapshot.h"
#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::Snapshot;
using testing::TempFolder;

TEST(InstanceLock, OneProgramPerFolderByWhateverNameAndNothingIsCreated) {
  TempFolder folder;
  TempFolder elsewhere;
  fs::create_directory(folder.path() / "diets");
  fs::create_directory_symlink(folder.path() / "diets", elsewhere.path() / "linked");
  const auto before = Snapshot(folder.path());
  {
    const InstanceLock first((folder.path() / "diets").string());
    ASSERT_TRUE(first.Held()) << first.Refusal();
    for (const fs::path& name :
         {folder.path() / "diets", folder.path() / "diets/.", elsewhere.path() / "linked"}) {
      const InstanceLock second(name.string());
      EXPECT_EQ(second.state(), InstanceLock::State::Taken) << name;
      EXPECT_EQ(second.Refusal(), "another NUTRIMAP is already running in this folder");
    }
    const InstanceLock other(folder.path().string());
    EXPECT_TRUE(other.Held()) << "a folder above is another folder";
  }
  EXPECT_TRUE(InstanceLock((folder.path() / "diets").string()).Held()) << "freed by the end";
  EXPECT_EQ(Snapshot(folder.path()), before);
}

TEST(InstanceLock, AFolderThatIsNotThereOrNoFolderIsUnusable) {
  TempFolder folder;
  folder.Write("file", "x");
  for (const char* name : {"missing", "file"}) {
    const InstanceLock lock((folder.path() / name).string());
    EXPECT_EQ(lock.state(), InstanceLock::State::Unusable) << name;
    EXPECT_EQ(lock.Refusal().rfind("cannot lock the folder " + (folder.path() / name).string(), 0),
              0u)
        << lock.Refusal();
  }
}

TEST(OpenLockedFile, ASecondLockThroughAnyLinkIsRefused) {
  TempFolder folder;
  TempFolder other;
  folder.Write("NUTRDB", "foods");
  fs::create_hard_link(folder.path() / "NUTRDB", other.path() / "NUTRDB");
  fs::create_symlink(folder.path() / "NUTRDB", other.path() / "LINKED");
  const int first = OpenLockedFile((folder.path() / "NUTRDB").string(), O_RDONLY);
  ASSERT_GE(first, 0);
  for (const fs::path& name :
       {folder.path() / "NUTRDB", other.path() / "NUTRDB", other.path() / "LINKED"}) {
    errno = 0;
    EXPECT_EQ(OpenLockedFile(name.string(), O_RDWR), -1) << name;
    EXPECT_EQ(errno, EWOULDBLOCK) << name;
  }
  ::close(first);
  const int again = OpenLockedFile((other.path() / "LINKED").string(), O_RDWR);
  EXPECT_GE(again, 0);
  ::close(again);
  EXPECT_EQ(OpenLockedFile((folder.path() / "missing").string(), O_RDONLY), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(fs::exists(folder.path() / "missing"));
}

// The binary in a folder another program holds: refused with its reason, and the folder
// exactly as it was (the shell's output goes elsewhere).
TEST(InstanceLock, TheProgramRefusedInALockedFolderLeavesItAsItWas) {
  TempFolder folder;
  TempFolder output;
  folder.Write("NUTRDB", testing::NumberedFoodFile(3));
  const int held = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  const auto before = Snapshot(folder.path());
  const std::string command =
      "cd '" + folder.path().string() + "' && '" NUTRIMAP_BINARY_DIR "/nutrimap' < /dev/null > '" +
      output.path().string() + "/out' 2> '" + output.path().string() + "/err'";
  const int raw = std::system(command.c_str());
  ::close(held);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(output.Read("err"), "nutrimap: another NUTRIMAP is already running in this folder\n");
  EXPECT_EQ(output.Read("out"), "");
  EXPECT_EQ(Snapshot(folder.path()), before);
}

}  // namespace
}  // namespace nutrimap
