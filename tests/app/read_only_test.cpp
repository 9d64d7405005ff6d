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

}  // namespace
}  // namespace nutrimap
