// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A full disk or an I/O error while a food is added or deleted: said on row 24 with the
// alert, the food file and the list left as they were, and the program going on.
#include "food/food_change_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_replacement.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::NumberedFoodFile;
using testing::ProgramRun;
using testing::TempFolder;

TEST(FoodChangeFailure, IsReportedAndTheProgramGoesOn) {
  struct Case {
    const char* what;
    const char* keys;
    FileCalls calls;  // real ones: a folder stands where the new file would be built
    std::string row24;
  };
  using testing::FailingCall;
  using testing::FailingFileCalls;
  const char* add = "F2 \"A\" Enter Enter Enter Enter Enter Enter Enter";
  const Case cases[] = {
      {"adding, disk full", add, FailingFileCalls<FailingCall::Write, ENOSPC>(),
       "FOOD NOT ADDED, THE FOODFILE IS UNCHANGED: NO SPACE LEFT ON DEVICE"},
      {"adding, flush failed", add, FailingFileCalls<FailingCall::Fsync, EIO>(),
       "FOOD NOT ADDED, THE FOODFILE IS UNCHANGED: INPUT/OUTPUT ERROR"},
      // Where a folder stands in the way, the cause is the replacement's to word.
      {"adding, a folder in the way", add, {}, "FOOD NOT ADDED, THE FOODFILE IS UNCHANGED: "},
      {"deleting, disk full", "F3 Enter", FailingFileCalls<FailingCall::Write, ENOSPC>(),
       "FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: NO SPACE LEFT ON DEVICE"},
      {"deleting, flush failed", "F3 Enter", FailingFileCalls<FailingCall::Fsync, EIO>(),
       "FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: INPUT/OUTPUT ERROR"},
      {"deleting, a folder in the way",
       "F3 Enter",
       {},
       "FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: "},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string before = NumberedFoodFile(40);
    folder.Write("NUTRDB", before);
    const bool folderInTheWay = c.calls.write == nullptr && c.calls.fsync == nullptr;
    if (folderInTheWay) std::filesystem::create_directory(folder.path() / ".NUTRDB.new");
    ProgramRun run, unchanged;
    run.io.platform.files = c.calls;
    RunProgram(run, folder, std::string("Enter ") + c.keys + " Down");
    RunProgram(unchanged, folder, "Enter Down");
    ASSERT_FALSE(run.ended) << c.what;
    EXPECT_EQ(folder.Read("NUTRDB"), before) << c.what;
    if (!folderInTheWay) {
      EXPECT_FALSE(std::filesystem::exists(folder.path() / ".NUTRDB.new")) << c.what;
    }
    EXPECT_TRUE(run.screen.RowText(24).starts_with(c.row24))
        << c.what << ": " << run.screen.RowText(24);
    EXPECT_EQ(testing::BeepCount(run), 4u) << c.what;
    // The Down after the failure moved the bar as it would have without it.
    for (int row = 2; row <= 21; ++row)
      EXPECT_EQ(run.screen.RowText(row), unchanged.screen.RowText(row)) << c.what << row;
    EXPECT_EQ(run.screen.RowAttrs(12), unchanged.screen.RowAttrs(12)) << c.what;
  }
}

TEST(FoodChangeFailure, TheTextFitsRow24) {
  const FileReplaceError longCause("NUTRDB", ELOOP);
  const std::string text = ChangeFailureText("FOOD NOT DELETED", longCause);
  EXPECT_EQ(text, "FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: TOO MANY LEVELS OF SYMBOLIC LINKS");
  EXPECT_LE(text.size(), 79u);
  // "Cannot send after transport endpoint shutdown" does not fit: it is cut at column 79.
  const FileReplaceError tooLong("NUTRDB", ESHUTDOWN);
  EXPECT_EQ(ChangeFailureText("FOOD NOT DELETED", tooLong),
            "FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: CANNOT SEND AFTER TRANSPORT ENDPOI");
  // A read that failed before the new file was begun.
  const std::runtime_error read("reading the food file: Input/output error");
  EXPECT_EQ(ChangeFailureText("FOOD NOT ADDED", read),
            "FOOD NOT ADDED, THE FOODFILE IS UNCHANGED: IT COULD NOT BE READ");
}

}  // namespace
}  // namespace nutrimap
