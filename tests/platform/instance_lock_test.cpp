// The lock file in the ways a folder can hold it: free, held, a link, something else in its
// place, or no folder to make it in; and the refusal the program prints.
#include "platform/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(InstanceLock, TakesOnlyARegularFileAndNeverFollowsALink) {
  using State = InstanceLock::State;
  struct Case {
    const char* what;
    std::function<void(const TempFolder&)> prepare;
    std::string lock;  // the lock file's name, in the folder
    State state;
    std::string refusal;  // @ stands for the lock file's path
  };
  const Case cases[] = {
      {"no lock file yet", [](const TempFolder&) {}, "NUTRIMAP.LCK", State::Held, ""},
      {"one left by an earlier run", [](const TempFolder& f) { f.Write("NUTRIMAP.LCK", ""); },
       "NUTRIMAP.LCK", State::Held, ""},
      {"a link to a file not there",
       [](const TempFolder& f) { fs::create_symlink("elsewhere", f.path() / "NUTRIMAP.LCK"); },
       "NUTRIMAP.LCK", State::Linked, "@ is a symbolic link; remove it"},
      {"a link to a file there",
       [](const TempFolder& f) {
         f.Write("elsewhere", "kept");
         fs::create_symlink("elsewhere", f.path() / "NUTRIMAP.LCK");
       },
       "NUTRIMAP.LCK", State::Linked, "@ is a symbolic link; remove it"},
      {"a folder", [](const TempFolder& f) { fs::create_directory(f.path() / "NUTRIMAP.LCK"); },
       "NUTRIMAP.LCK", State::NotAFile, "@ is not a regular file; remove it"},
      {"a pipe", [](const TempFolder& f) { ::mkfifo((f.path() / "NUTRIMAP.LCK").c_str(), 0644); },
       "NUTRIMAP.LCK", State::NotAFile, "@ is not a regular file; remove it"},
      {"no folder for it", [](const TempFolder&) {}, "missing/NUTRIMAP.LCK", State::Unusable,
       "cannot create the lock file @ in this folder (No such file or directory)"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    c.prepare(folder);
    const fs::path path = folder.path() / c.lock;
    const InstanceLock lock(path.string());
    EXPECT_EQ(lock.state(), c.state) << c.what;
    std::string refusal = c.refusal;
    if (const size_t at = refusal.find('@'); at != std::string::npos)
      refusal.replace(at, 1, path.string());
    EXPECT_EQ(lock.Refusal(), refusal) << c.what;
  }
}

TEST(InstanceLock, ALinkedLockCreatesNothingWhereItPoints) {
  TempFolder folder;
  fs::create_symlink("elsewhere", folder.path() / "NUTRIMAP.LCK");
  folder.Write("kept", "the user's file");
  fs::create_symlink("kept", folder.path() / "other.LCK");
  {
    const InstanceLock dangling((folder.path() / "NUTRIMAP.LCK").string());
    const InstanceLock existing((folder.path() / "other.LCK").string());
  }
  EXPECT_FALSE(fs::exists(folder.path() / "elsewhere"));
  EXPECT_EQ(folder.Read("kept"), "the user's file");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "NUTRIMAP.LCK"));
}

TEST(InstanceLock, TheProgramRefusesALinkedLockWithItsReason) {
  TempFolder folder;
  fs::create_symlink("elsewhere", folder.path() / "NUTRIMAP.LCK");
  const std::string command = "cd '" + folder.path().string() +
                              "' && '" NUTRIMAP_BINARY_DIR "/nutrimap' < /dev/null > out 2> err";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_EQ(folder.Read("err"), "nutrimap: NUTRIMAP.LCK is a symbolic link; remove it\n");
  EXPECT_EQ(folder.Read("out"), "");
  EXPECT_FALSE(fs::exists(folder.path() / "elsewhere"));
}

}  // namespace
}  // namespace nutrimap
