// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Writers against a name that another program keeps changing while they write. A thread
// exchanges the writer's target with a symbolic link to NUTRDB, in one step and in a loop,
// for the whole time each writer runs again and again; afterwards NUTRDB is byte for byte as
// it was, every write that was not refused landed on the file it checked, and the writes
// refused said why. Then the one-off cases: an import reading standard input while the name
// is made a link to a running program's food file, and files of others bearing the
// temporary file's name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include "food/food_file.h"
#include "kit/command.h"
#include "kit_run.h"
#include "lock_holder.h"
#include "platform/file_replacement.h"
#include "platform/instance_lock.h"
#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::KitOutcome;
using testing::ProgramRun;
using testing::TempFolder;

// How long each writer is raced: long enough for a few hundred tries.
constexpr auto kRaceTime = std::chrono::milliseconds(1500);

// Exchanges two names of a folder in one step, as fast as it can, until stopped.
class Exchanger {
 public:
  Exchanger(const fs::path& one, const fs::path& other)
      : thread_([this, one, other] {
          while (!stop_)
            if (::renameat2(AT_FDCWD, one.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE) == 0)
              ++exchanges_;
        }) {}
  ~Exchanger() {
    stop_ = true;
    thread_.join();
  }
  Exchanger(const Exchanger&) = delete;
  Exchanger& operator=(const Exchanger&) = delete;
  long exchanges() const { return exchanges_; }

 private:
  std::atomic<bool> stop_{false};
  std::atomic<long> exchanges_{0};
  std::thread thread_;
};

struct Writer {
  const char* what;
  const char* target;  // the name in the folder the writer replaces
  // A NUTRIMAP runs on NUTRDB meanwhile (for a writer of food files, which may replace a
  // NUTRDB nobody uses).
  bool nutrimapRunning;
  // Writes once; true when the write landed, false when it was refused (with its reason
  // checked here).
  std::function<bool(const TempFolder&)> write;
};

// A kit command in the test's process; a refusal must be one a change of the name explains
// (the link met as the target, or left under the temporary name when the thread took the
// new file away from the name before the link could be put back).
bool KitWrites(const std::vector<std::string>& args) {
  const KitOutcome run = testing::Kit(args);
  if (run.status == kit::kDone) return true;
  // The name, made a link to NUTRDB, may also be met as the file an export is made from.
  const bool explained = run.err.find("another program changed the name") != std::string::npos ||
                         run.err.find("is the food file") != std::string::npos ||
                         run.err.find("is a file the output is made from") != std::string::npos ||
                         run.err.find("is in use by a running NUTRIMAP") != std::string::npos ||
                         run.err.find(".new is a symbolic link") != std::string::npos;
  EXPECT_TRUE(explained) << run.err;
  return false;
}

std::string In(const TempFolder& folder, const std::string& name) {
  return (folder.path() / name).string();
}

const Writer kWriters[] = {
    {"export", "OUT", false,
     [](const TempFolder& f) {
       return KitWrites({"export", "--force", In(f, "NUTRDB"), In(f, "OUT")});
     }},
    {"export-diet", "OUT", false,
     [](const TempFolder& f) {
       return KitWrites({"export-diet", "--force", In(f, "DIET.DIE"), In(f, "OUT")});
     }},
    {"report", "OUT", false,
     [](const TempFolder& f) {
       return KitWrites({"report", "--force", "-o", In(f, "OUT"), In(f, "DIET.DIE")});
     }},
    {"import", "OUT", true,
     [](const TempFolder& f) {
       return KitWrites({"import", "--force", In(f, "OUT"), In(f, "in.csv")});
     }},
    {"the program's F6", "OUT.DIE", false,
     [](const TempFolder& f) {
       ProgramRun run;
       run.io.display.keepAll = true;
       testing::RunProgram(run, f, "Enter Home Enter \"2\" Enter F4 F8 \"OUT\" Enter F6 Enter");
       const bool refused = run.io.display.ShowedOnRow(23, " ** DIETFILE NOT SAVED: ");
       if (refused) {
         EXPECT_TRUE(run.io.display.ShowedOnRow(23, "ANOTHER PROGRAM CHANGED THE NAME") ||
                     run.io.display.ShowedOnRow(23, "THE NAME LEADS TO THE FOODFILE") ||
                     run.io.display.ShowedOnRow(23, ".NEW IS A SYMBOLIC LINK"));
       }
       return !refused;
     }},
};

TEST(WriteRace, NoWriterLandsOnNutrdbWhileItsTargetIsSwappedWithALinkToIt) {
  for (const Writer& writer : kWriters) {
    SCOPED_TRACE(writer.what);
    const TempFolder folder;
    const std::string foods = testing::NumberedFoodFile(30);
    folder.Write("NUTRDB", foods);
    folder.Write("DIET.DIE", std::string(84 * 22, ' '));
    folder.Write("in.csv", "FOOD,1,2,3,4,5\n");
    folder.Write(writer.target, "the old file");
    fs::create_symlink("NUTRDB", folder.path() / "SWAP");
    std::optional<testing::HeldLock> running;
    if (writer.nutrimapRunning) running.emplace(In(folder, "NUTRDB"), "nutrimap");
    long landed = 0, refused = 0;
    {
      const Exchanger exchanger(folder.path() / writer.target, folder.path() / "SWAP");
      const auto end = std::chrono::steady_clock::now() + kRaceTime;
      const fs::path temporary = folder.path() / ("." + std::string(writer.target) + ".new");
      while (std::chrono::steady_clock::now() < end) {
        ++(writer.write(folder) ? landed : refused);
        // The link left under the temporary name is moved back, as its refusal asks.
        if (fs::is_symlink(temporary)) fs::rename(temporary, folder.path() / "SWAP");
      }
      EXPECT_GT(exchanger.exchanges(), 0);
    }
    EXPECT_EQ(folder.Read("NUTRDB"), foods);
    // Both outcomes happen, so the race was run, not dodged.
    EXPECT_GT(landed, 0);
    EXPECT_GT(refused, 0);
    // The link is still there, one link to NUTRDB, under one of the names.
    int links = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.is_symlink()) {
        ++links;
        EXPECT_EQ(fs::read_symlink(entry.path()), "NUTRDB");
      }
    EXPECT_EQ(links, 1);
    std::printf("[ race     ] %s: %ld written, %ld refused\n", writer.what, landed, refused);
  }
}

// Standard input that, once the command is reading it, makes the name a link to the food
// file a running program holds (ln -sf NUTRDB MY.DB), then gives the foods.
class SwappingInput : public std::streambuf {
 public:
  SwappingInput(fs::path name, std::string text) : name_(std::move(name)), text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (given_) return traits_type::eof();
    given_ = true;
    const fs::path link = name_.parent_path() / ".made-link";
    fs::create_symlink("NUTRDB", link);
    fs::rename(link, name_);
    setg(text_.data(), text_.data(), text_.data() + text_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  fs::path name_;
  std::string text_;
  bool given_ = false;
};

TEST(WriteRace, AnImportFromStandardInputWritesOnlyTheFileItChecked) {
  const TempFolder folder;
  const std::string foods = testing::NumberedFoodFile(30);
  folder.Write("NUTRDB", foods);
  folder.Write("MY.DB", testing::NumberedFoodFile(3));
  FoodFile running;  // what a running NUTRIMAP holds
  running.Open(In(folder, "NUTRDB"), FoodFile::Sharing::Exclusive);

  SwappingInput swapping(folder.path() / "MY.DB", "FOOD,1,2,3,4,5\n");
  std::istream in(&swapping);
  std::ostringstream out, err;
  kit::CommandIo io{in, out, err};
  const int status = kit::RunKit({"import", "--force", In(folder, "MY.DB")}, io);

  EXPECT_EQ(status, kit::kFailed);
  EXPECT_EQ(err.str(),
            "nutrimap-kit import: " + In(folder, "MY.DB") + ": another program changed the name\n");
  EXPECT_EQ(folder.Read("NUTRDB"), foods);
  EXPECT_TRUE(fs::is_symlink(folder.path() / "MY.DB"));
  EXPECT_FALSE(fs::exists(folder.path() / ".MY.DB.new"));
}

// What another program may have put under the temporary file's name: each is left as it is
// and the write refused with what it is, at once (a named pipe is never opened to wait on).
TEST(WriteRace, ANameInTheTemporaryFilesPlaceIsLeftAloneAndNamed) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* is;
  };
  const Case cases[] = {
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "a named pipe"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
      {"a link", [](const fs::path& p) { fs::create_symlink("NUTRDB", p); }, "a symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    const std::string foods = testing::NumberedFoodFile(3);
    folder.Write("NUTRDB", foods);
    folder.Write("DIET.DIE", std::string(84 * 22, ' '));
    c.make(folder.path() / ".OUT.new");
    const KitOutcome report =
        testing::Kit({"report", "-o", In(folder, "OUT"), In(folder, "DIET.DIE")});
    EXPECT_EQ(report.status, kit::kFailed);
    EXPECT_EQ(report.err,
              "nutrimap-kit report: " + In(folder, "OUT") + ": .OUT.new is " + c.is + "\n");
    EXPECT_FALSE(fs::exists(folder.path() / "OUT"));

    // F2 adding a food, its temporary file beside NUTRDB.
    fs::rename(folder.path() / ".OUT.new", folder.path() / ".NUTRDB.new");
    ProgramRun run;
    testing::RunProgram(run, folder,
                        "Enter F2 \"NEW FOOD\" Enter \"52\" Enter \"12\" Enter \"9\" Enter \".\" "
                        "Enter \"1\" Enter Enter");
    std::string shown = std::string(": .NUTRDB.NEW IS ") + c.is;
    for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_NE(run.screen.RowText(24).find(shown), std::string::npos) << run.screen.RowText(24);
    EXPECT_EQ(folder.Read("NUTRDB"), foods);
    EXPECT_TRUE(fs::symlink_status(folder.path() / ".NUTRDB.new").type() !=
                fs::file_type::not_found);
  }
}

}  // namespace
}  // namespace nutrimap
