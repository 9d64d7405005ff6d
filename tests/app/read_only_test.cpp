// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Read-only as a way to run: a food file that can be read but not written, or a folder in
// which nothing can be created. The program starts, browses, searches, builds a diet and
// prints where PRINTOUT.TXT can be written; adding and deleting a food are refused on row 24
// with the reason, and a diet save into a folder that takes no file on row 23. No file
// changes but the printout. Run with the modes binding root (tests/support/root_file_modes.h)
// so that the test means the same for root as for any other user.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "folder_snapshot.h"
#include "platform/file_printer.h"
#include "program_run.h"
#include "root_file_modes.h"
#include "ui/colour_scheme.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::Snapshot;
using testing::TempFolder;

TEST(ReadOnly, TheProgramBrowsesSearchesBuildsADietAndPrintsButChangesNoFood) {
  struct Case {
    const char* what;
    mode_t food;
    mode_t folder;
    const char* saved;  // row 23 after F6, or nothing where the save goes through
  };
  const Case cases[] = {
      {"a food file nobody may write", 0444, 0755, nullptr},
      {"a folder nothing can be created in", 0644, 0555,
       " ** DIETFILE NOT SAVED: THE FOLDER IS READ-ONLY ** "},
      {"both", 0444, 0555, " ** DIETFILE NOT SAVED: THE FOLDER IS READ-ONLY ** "},
  };
  const uint8_t prompt =
      MakeAttribute(ColourScheme::ColourSet().PromptFg, ColourScheme::ColourSet().PromptBg);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder root;
    const fs::path folder = root.path() / "diets";
    fs::create_directory(folder);
    root.Write("diets/NUTRDB", testing::NumberedFoodFile(30));
    root.Write("diets/PRINTOUT.TXT", "");  // the printout can be written even so
    ::chmod((folder / "NUTRDB").c_str(), c.food);
    ::chmod(folder.c_str(), c.folder);
    testing::FolderSnapshot expected = Snapshot(root.path());

    ProgramRun run;
    run.io.display.keepAll = true;
    FilePrinter printer((folder / "PRINTOUT.TXT").string(), nullptr,
                        {(folder / "NUTRDB").string()});
    Platform platform = run.io.With({.printer = &printer});
    run.io.keyboard.Add(
        "Enter F2 F3 F9 \"FOOD 0012\" Enter Enter \"2\" Enter F5 Enter N F4 F8 \"LUNCH\" Enter "
        "F6 Enter");
    {
      const testing::RootObeysFileModes bound;
      EXPECT_THROW(RunNutrimap(platform, folder), testing::ScriptExhausted);
    }
    // F2 and F3 each: the reason in the prompt's colours, and the alert's four beeps.
    size_t refusals = 0;
    for (const Screen& screen : run.io.display.all)
      refusals += screen.RowText(24).starts_with("THE FOODFILE IS READ-ONLY ") &&
                  screen.At(24, 1).attr == prompt;
    EXPECT_GE(refusals, 2u);
    EXPECT_FALSE(run.io.display.ShowedOnRow(24, "ENTER FOOD DESCRIPTION"))
        << "no food was asked for";
    EXPECT_FALSE(run.io.display.ShowedOnRow(24, "IS THIS THIS FOOD YOU WISH TO DELETE"));
    // The search found the food that Enter put in the diet.
    const Screen& last = run.io.display.last;
    EXPECT_NE(last.RowText(2).find(testing::NumberedFoodName(12)), std::string::npos)
        << last.RowText(2);
    if (c.saved) {
      EXPECT_TRUE(run.io.display.Showed(23, 15, c.saved));
      EXPECT_EQ(testing::BeepCount(run), 4u * 3);
    } else {
      EXPECT_EQ(testing::BeepCount(run), 4u * 2);
      expected["diets/LUNCH.DIE"] = Snapshot(root.path())["diets/LUNCH.DIE"];
      EXPECT_EQ(expected["diets/LUNCH.DIE"].kind, "file");
    }
    const std::string printed = root.Read("diets/PRINTOUT.TXT");
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 66) << "one page of 30 foods";
    expected["diets/PRINTOUT.TXT"] =
        testing::FileWith(printed, expected["diets/PRINTOUT.TXT"].mode);
    EXPECT_EQ(Snapshot(root.path()), expected);
    ::chmod(folder.c_str(), 0755);
  }
}

// A refused F2 or F3 is read while its alert sounds, the key bar whole; then rows 23 and 24
// are cleared and the bar stands whole, so nothing of it lingers under browsing, F5's
// questions or F9's prompt.
TEST(ReadOnly, ARefusalLeavesRows23And24ClearAndTheBarWhole) {
  struct Case {
    const char* what;
    const char* key;
    bool linked;  // a second name rather than no write permission
    const char* reason;
  };
  const Case cases[] = {
      {"F2, read-only", "F2", false, "THE FOODFILE IS READ-ONLY"},
      {"F3, read-only", "F3", false, "THE FOODFILE IS READ-ONLY"},
      {"F2, a hard link", "F2", true, "THE FOODFILE HAS MORE THAN ONE NAME (A HARD LINK)"},
      {"F3, a hard link", "F3", true, "THE FOODFILE HAS MORE THAN ONE NAME (A HARD LINK)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.Write("NUTRDB", testing::NumberedFoodFile(30));
    if (c.linked)
      fs::create_hard_link(folder.path() / "NUTRDB", folder.path() / "OTHER");
    else
      ::chmod((folder.path() / "NUTRDB").c_str(), 0444);
    const std::string wholeBar = [&] {
      ProgramRun plain;
      RunProgram(plain, folder, "Enter");
      return plain.screen.RowText(25);
    }();
    for (const char* then : {"Down", "F9"}) {
      SCOPED_TRACE(then);
      ProgramRun run;
      run.io.display.keepAll = true;
      {
        const testing::RootObeysFileModes bound;
        RunProgram(run, folder, std::string("Enter ") + c.key + " " + then);
      }
      bool alerted = false;
      for (const Screen& screen : run.io.display.all)
        if (screen.RowText(24).starts_with(c.reason)) {
          alerted = true;
          EXPECT_EQ(screen.RowText(25), wholeBar) << "the bar is whole during the alert";
        }
      EXPECT_TRUE(alerted);
      const Screen& after = run.screen;
      if (std::string(then) == "Down") {
        EXPECT_EQ(after.RowText(24), std::string(80, ' '));
        EXPECT_EQ(after.RowText(25), wholeBar);
      } else {
        EXPECT_EQ(after.RowText(24), "ENTER SEARCH KEY" + std::string(64, ' '));
      }
    }
  }
}

}  // namespace
}  // namespace nutrimap
