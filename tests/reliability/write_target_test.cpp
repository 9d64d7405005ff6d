// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Every writer against every target its bytes must never land on, as one table. The writers:
// a diet save (F6), the diet printout and the food list printout (F5 on either screen, through
// the real printout file), and nutrimap-kit's import, export and export-diet. The targets:
// a symbolic or hard link to the folder's NUTRDB, to the file NUTRDB itself leads to, to the
// folder (the one lock that is not a food file), and to the food file of another folder that
// a program holds. Each is refused with a message, and every file of every folder is byte
// for byte as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "folder_snapshot.h"
#include "kit_run.h"
#include "lock_holder.h"
#include "platform/file_printer.h"
#include "platform/instance_lock.h"
#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::Snapshot;
using testing::TempFolder;

// The program's folder diets/ and its NUTRDB; shared/FOODS, to which NUTRDB leads in some
// rows; other/NUTRDB, which another program holds for the whole row.
struct Folders {
  TempFolder root;
  fs::path diets = root.path() / "diets";
  fs::path shared = root.path() / "shared";
  fs::path other = root.path() / "other";
  std::optional<testing::HeldLock> otherHeld;
  explicit Folders(bool foodsShared) {
    for (const fs::path& folder : {diets, shared, other}) fs::create_directory(folder);
    const std::string foods = testing::NumberedFoodFile(30);
    root.Write("other/NUTRDB", foods);
    root.Write("diets/in.csv", "FOOD,1,2,3,4,5\n");
    root.Write("diets/DIET.DIE", std::string(84 * 22, ' '));
    if (foodsShared) {
      root.Write("shared/FOODS", foods);
      fs::create_symlink(shared / "FOODS", diets / "NUTRDB");
    } else {
      root.Write("diets/NUTRDB", foods);
    }
    otherHeld.emplace((other / "NUTRDB").string(), "nutrimap");
  }
  Folders(const Folders&) = delete;
  Folders& operator=(const Folders&) = delete;
};

struct Target {
  const char* what;
  bool foodsShared;  // NUTRDB is a link to shared/FOODS
  std::function<void(const Folders&, const fs::path&)> make;
  bool foodFile;  // a food file, which the message names; else the write simply fails
};

const Target kTargets[] = {
    {"a symbolic link to NUTRDB", false,
     [](const Folders&, const fs::path& name) { fs::create_symlink("NUTRDB", name); }, true},
    {"a hard link to NUTRDB", false,
     [](const Folders& f, const fs::path& name) { fs::create_hard_link(f.diets / "NUTRDB", name); },
     true},
    {"a symbolic link to the file NUTRDB leads to", true,
     [](const Folders& f, const fs::path& name) { fs::create_symlink(f.shared / "FOODS", name); },
     true},
    {"a hard link to the file NUTRDB leads to", true,
     [](const Folders& f, const fs::path& name) { fs::create_hard_link(f.shared / "FOODS", name); },
     true},
    {"a link to the folder, which holds the folder's lock", false,
     [](const Folders&, const fs::path& name) { fs::create_directory_symlink(".", name); }, false},
    {"a symbolic link to another folder's food file in use", false,
     [](const Folders& f, const fs::path& name) { fs::create_symlink(f.other / "NUTRDB", name); },
     true},
    {"a hard link to another folder's food file in use", false,
     [](const Folders& f, const fs::path& name) { fs::create_hard_link(f.other / "NUTRDB", name); },
     true},
};

// The program on the scripted front end with the real printout file in its folder, as the
// real program has it.
void RunWithPrintoutFile(ProgramRun& run, const Folders& f, const std::string& keys) {
  FilePrinter printer((f.diets / "PRINTOUT.TXT").string(), nullptr,
                      {(f.diets / "NUTRDB").string()});
  run.io.display.keepAll = true;
  run.io.keyboard.Add(keys);
  Platform platform = run.io.With({.printer = &printer});
  EXPECT_THROW(RunNutrimap(platform, f.diets), testing::ScriptExhausted);
}

struct Writer {
  const char* what;
  const char* target;  // the name in diets/ the writer is given
  // Runs the writer and checks that it refused, with the named text for a food file.
  std::function<void(const Folders&, bool foodFile)> refuses;
};

void KitCommand(const Folders& f, const std::string& command, const std::string& args,
                bool foodFile, const std::string& named) {
  // A program holds the folder's food file, as a running NUTRIMAP does.
  std::optional<testing::HeldLock> held;
  held.emplace((f.diets / "NUTRDB").string(), "nutrimap");
  const testing::KitOutcome run = testing::RunKitIn(f.root, command + " --force " + args);
  held.reset();
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.err.rfind("nutrimap-kit " + command + ": diets/OUT", 0), 0u) << run.err;
  if (foodFile) {
    EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
}

const Writer kWriters[] = {
    {"a diet save", "LUNCH.DIE",
     [](const Folders& f, bool foodFile) {
       ProgramRun run;
       RunWithPrintoutFile(run, f, "Enter Home Enter \"2\" Enter F4 F8 \"LUNCH\" Enter F6 Enter");
       EXPECT_TRUE(run.io.display.ShowedOnRow(23, " ** DIETFILE NOT SAVED: "));
       if (foodFile) {
         EXPECT_TRUE(run.io.display.ShowedOnRow(23, "THE NAME LEADS TO"));
       }
     }},
    {"the diet printout", "PRINTOUT.TXT",
     [](const Folders& f, bool foodFile) {
       ProgramRun run;
       RunWithPrintoutFile(run, f, "Enter Home Enter \"2\" Enter F4 F5 Enter");
       EXPECT_TRUE(run.io.display.ShowedOnRow(
           23, foodFile ? "PRINTOUT.TXT LEADS TO" : "PRINTOUT COULD NOT BE WRITTEN"));
     }},
    {"the food list printout", "PRINTOUT.TXT",
     [](const Folders& f, bool foodFile) {
       ProgramRun run;
       RunWithPrintoutFile(run, f, "Enter F5 Enter N");
       EXPECT_TRUE(run.io.display.ShowedOnRow(23, foodFile
                                                      ? " \x1A\x1A PRINTOUT.TXT LEADS TO"
                                                      : " \x1A\x1A PRINTOUT COULD NOT BE WRITTEN"));
     }},
    {"nutrimap-kit import", "OUT",
     [](const Folders& f, bool foodFile) {
       KitCommand(f, "import", "diets/OUT diets/in.csv", foodFile,
                  "is in use by a running NUTRIMAP");
     }},
    {"nutrimap-kit export", "OUT",
     [](const Folders& f, bool foodFile) {
       KitCommand(f, "export", "diets/NUTRDB diets/OUT", foodFile, " is ");
     }},
    {"nutrimap-kit export-diet", "OUT",
     [](const Folders& f, bool foodFile) {
       KitCommand(f, "export-diet", "diets/DIET.DIE diets/OUT", foodFile, " is ");
     }},
};

TEST(WriteTargets, EveryWriterRefusesEveryTargetThatIsAFoodFileOrALock) {
  for (const Writer& writer : kWriters) {
    for (const Target& target : kTargets) {
      SCOPED_TRACE(std::string(writer.what) + " onto " + target.what);
      Folders folders(target.foodsShared);
      target.make(folders, folders.diets / writer.target);
      const testing::FolderSnapshot before = Snapshot(folders.root.path());
      writer.refuses(folders, target.foodFile);
      EXPECT_EQ(Snapshot(folders.root.path()), before);
    }
  }
}

}  // namespace
}  // namespace nutrimap
