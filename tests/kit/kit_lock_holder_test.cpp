// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A file held locked is refused naming who holds it, as the system's table of locks tells:
// a running NUTRIMAP, another nutrimap-kit, another program, or, when no holder can be told,
// a neutral "another program (locked)".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "folder_snapshot.h"
#include "kit/command.h"
#include "kit_run.h"
#include "lock_holder.h"
#include "platform/write_target.h"

namespace nutrimap {
namespace {

using testing::KitOutcome;
using testing::TempFolder;

TEST(LockHolders, AWriterAndAnAdderNameTheProcessHoldingTheLock) {
  struct Holder {
    std::string name;
    std::string words;  // after "is in use by", PID for the holder's process number
  };
  const Holder holders[] = {
      {"nutrimap", "a running NUTRIMAP"},
      {"nutrimap-kit", "another nutrimap-kit (process PID)"},
      {"sleepy", "another program (sleepy, process PID)"},
  };
  struct Command {
    std::string args;
    std::string file;  // the file held
  };
  const Command commands[] = {
      {"export --force NUTRDB OUT", "OUT"},                           // a writer's own lock
      {"import --force NUTRDB foods.csv", "NUTRDB"},                  // a food file written whole
      {"recipe NUTRDB DISH.csv --servings 1 --name DISH", "NUTRDB"},  // a food added to
  };
  for (const Holder& holder : holders) {
    for (const Command& command : commands) {
      const TempFolder folder;
      folder.Write("NUTRDB", testing::NumberedFoodFile(3));
      folder.Write("OUT", "old\n");
      folder.Write("foods.csv", "description,kcal,fibre,carbohydrate,fat,protein\nA,1,0,0,0,0\n");
      folder.Write("DISH.csv", "1," + testing::NumberedFoodFile(1).substr(0, 56) + "\n");
      const testing::FolderSnapshot before = testing::Snapshot(folder.path());
      const testing::HeldLock held((folder.path() / command.file).string(), holder.name);
      std::string words = holder.words;
      if (const size_t at = words.find("PID"); at != std::string::npos)
        words.replace(at, 3, std::to_string(held.pid()));
      const KitOutcome run = testing::RunKitIn(folder, command.args, ".out", 20);
      const std::string name = command.args.substr(0, command.args.find(' '));
      EXPECT_EQ(run.status, kit::kFailed) << holder.name << ": " << command.args;
      EXPECT_EQ(run.err,
                "nutrimap-kit " + name + ": " + command.file + " is in use by " + words + "\n")
          << holder.name << ": " << command.args;
      EXPECT_TRUE(testing::Snapshot(folder.path()) == before) << command.args;
    }
  }
}

// Two nutrimap-kit writing one file: the second meets the first's temporary file, held
// locked, and names the first as the holder of a lock.
TEST(LockHolders, ASecondKitWritingTheSameFileNamesTheFirst) {
  const TempFolder folder;
  folder.Write("MY.DB", testing::NumberedFoodFile(3));
  folder.Write("foods.csv", "description,kcal,fibre,carbohydrate,fat,protein\nA,1,0,0,0,0\n");
  const std::string dir = folder.path().string();
  ASSERT_EQ(::mkfifo((folder.path() / "feed").c_str(), 0600), 0);
  // The first reads its foods from the pipe, so it holds its output until the pipe ends.
  const std::string first = "cd '" + dir + "' && { '" + testing::KitBinary() +
                            "' import --force MY.DB - < feed > first.out 2>&1 & echo $! > pid; }";
  ASSERT_EQ(std::system(first.c_str()), 0);
  std::ofstream feed(folder.path() / "feed");
  for (int waited = 0; waited < 200 && !std::filesystem::exists(folder.path() / ".MY.DB.new");
       ++waited)
    ::usleep(50'000);
  const KitOutcome second = testing::RunKitIn(folder, "import --force MY.DB foods.csv", ".out", 20);
  feed << "description,kcal,fibre,carbohydrate,fat,protein\nB,2,0,0,0,0\n";
  feed.close();
  const std::string pid = folder.Read("pid").substr(0, folder.Read("pid").find('\n'));
  EXPECT_EQ(second.status, kit::kFailed);
  EXPECT_EQ(second.err,
            "nutrimap-kit import: MY.DB is in use by another nutrimap-kit (process " + pid + ")\n");
  for (int waited = 0; waited < 200 && folder.Read("first.out").empty(); ++waited) ::usleep(50'000);
  EXPECT_EQ(folder.Read("first.out"), "1 food written to MY.DB\n");
}

// The table's lines as the system writes them: a holder, a waiter ("->") that holds
// nothing, a lock of an open file description (pid -1), other files.
TEST(LockHolders, TheHolderIsReadFromTheTableOfLocks) {
  const FileIdentity file{makedev(0xfe, 0x01), 11034916};
  std::string self;
  std::getline(std::ifstream("/proc/self/comm"), self);
  const std::string me = std::to_string(::getpid());
  struct Case {
    std::string locks;
    bool found;
  };
  const Case cases[] = {
      {"1: FLOCK  ADVISORY  WRITE " + me + " fe:01:11034916 0 EOF\n", true},
      {"1: FLOCK  ADVISORY  WRITE 1 fe:01:999 0 EOF\n"
       "2: POSIX  ADVISORY  WRITE " +
           me + " fe:01:11034916 0 EOF\n",
       true},
      {"1: FLOCK  ADVISORY  WRITE " + me + " fe:00:11034916 0 EOF\n", false},  // another device
      {"1: FLOCK  ADVISORY  WRITE " + me + " fe:01:1103491 0 EOF\n", false},   // another inode
      {"1: -> FLOCK  ADVISORY  WRITE " + me + " fe:01:11034916 0 EOF\n", false},
      {"1: OFDLCK ADVISORY  WRITE -1 fe:01:11034916 0 EOF\n", false},
      {"1: FLOCK  ADVISORY  WRITE " + me + " fe:01 0 EOF\n", false},            // no inode
      {"1: FLOCK  ADVISORY  WRITE " + me + " fe:01:11034916x 0 EOF\n", false},  // not a number
      {"", false},
      {"garbage\n", false},
  };
  for (const Case& c : cases) {
    const std::optional<LockHolder> holder = HolderOf(file, c.locks);
    ASSERT_EQ(holder.has_value(), c.found) << c.locks;
    if (!holder) {
      EXPECT_EQ(HolderWords(holder), "another program (locked)");
      continue;
    }
    EXPECT_EQ(holder->pid, ::getpid()) << c.locks;
    EXPECT_EQ(holder->name, self) << c.locks;
  }
}

}  // namespace
}  // namespace nutrimap
