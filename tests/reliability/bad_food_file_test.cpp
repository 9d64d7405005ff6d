// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Every kind of bad food file the program can meet, as one table: each row builds a folder,
// runs the whole program on it, and states what must come of it. Either the program refuses
// the file with its failure ending, or it opens it and leaves normally; either way no file in
// the folder (the food file, a diet file and a printout beside it) nor in the folder a link
// leads to changes, and no file is added: the locks are on the folder and the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "folder_snapshot.h"
#include "program_run.h"
#include "scripted_platform.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::FolderSnapshot;
using testing::MarkerRecord;
using testing::NumberedFoodFile;
using testing::ProgramRun;
using testing::Record;
using testing::Snapshot;
using testing::TempFolder;

enum class Outcome { Refused, Opens };

struct Row {
  const char* what;
  std::function<void(const TempFolder&)> make;
  Outcome outcome;
};

void File(const TempFolder& folder, const std::string& bytes) {
  folder.Write("NUTRDB", bytes);
}

TEST(BadFoodFiles, EachIsRefusedOrOpenedAsItsRowSaysAndNoFileChanges) {
  const std::string good = NumberedFoodFile(3);
  std::string controls = Record("NUL AND CONTROLS");
  controls[3] = '\0';
  controls[5] = '\x1b';
  controls[6] = '\x07';
  std::string zeroValues = good;
  zeroValues.replace(57, 23, std::string(23, '\0'));
  TempFolder elsewhere;  // where some links lead; emptied for each row
  const Row rows[] = {
      {"missing", [](const TempFolder&) {}, Outcome::Refused},
      {"empty", [](const TempFolder& f) { File(f, ""); }, Outcome::Refused},
      {"one byte", [](const TempFolder& f) { File(f, "x"); }, Outcome::Refused},
      {"79 bytes of a marker", [](const TempFolder& f) { File(f, MarkerRecord().substr(0, 79)); },
       Outcome::Refused},
      {"a marker only", [](const TempFolder& f) { File(f, MarkerRecord()); }, Outcome::Refused},
      {"markers only", [](const TempFolder& f) { File(f, MarkerRecord() + MarkerRecord()); },
       Outcome::Refused},
      {"last record not the marker",
       [&](const TempFolder& f) { File(f, good + Record("NOT A MARKER")); }, Outcome::Refused},
      {"a marker cut by one byte",
       [&](const TempFolder& f) { File(f, good.substr(0, good.size() - 1)); }, Outcome::Refused},
      {"41 stray bytes after the marker",
       [&](const TempFolder& f) { File(f, good + std::string(41, 'x')); }, Outcome::Refused},
      {"39 stray bytes after the marker",
       [&](const TempFolder& f) { File(f, good + std::string(39, 'x')); }, Outcome::Opens},
      {"a food with NUL and control codes",
       [&](const TempFolder& f) { File(f, controls + MarkerRecord()); }, Outcome::Opens},
      {"value columns of zero bytes", [&](const TempFolder& f) { File(f, zeroValues); },
       Outcome::Opens},
      {"foods out of order",
       [&](const TempFolder& f) { File(f, Record("ZEBRA") + Record("APPLE") + MarkerRecord()); },
       Outcome::Opens},
      {"4,000 foods, past what the list reaches",
       [](const TempFolder& f) { File(f, NumberedFoodFile(4000)); }, Outcome::Opens},
      {"a folder of that name",
       [](const TempFolder& f) { fs::create_directory(f.path() / "NUTRDB"); }, Outcome::Refused},
      {"a named pipe",
       [](const TempFolder& f) { ASSERT_EQ(::mkfifo((f.path() / "NUTRDB").c_str(), 0600), 0); },
       Outcome::Refused},
      {"a link to a good file",
       [&](const TempFolder& f) {
         File(f, "");
         f.Write("REAL.DB", good);
         fs::remove(f.path() / "NUTRDB");
         fs::create_symlink("REAL.DB", f.path() / "NUTRDB");
       },
       Outcome::Opens},
      {"a link that points nowhere",
       [](const TempFolder& f) { fs::create_symlink("GONE", f.path() / "NUTRDB"); },
       Outcome::Refused},
      {"a link to itself",
       [](const TempFolder& f) { fs::create_symlink("NUTRDB", f.path() / "NUTRDB"); },
       Outcome::Refused},
      {"a link to a pipe in another folder",
       [&](const TempFolder& f) {
         ASSERT_EQ(::mkfifo((elsewhere.path() / "PIPE").c_str(), 0600), 0);
         fs::create_symlink(elsewhere.path() / "PIPE", f.path() / "NUTRDB");
       },
       Outcome::Refused},
      {"a link to a folder elsewhere",
       [&](const TempFolder& f) {
         fs::create_directory(elsewhere.path() / "DIR");
         fs::create_symlink(elsewhere.path() / "DIR", f.path() / "NUTRDB");
       },
       Outcome::Refused},
      {"a link to a good file in another folder",
       [&](const TempFolder& f) {
         elsewhere.Write("FOODS", good);
         fs::create_symlink(elsewhere.path() / "FOODS", f.path() / "NUTRDB");
       },
       Outcome::Opens},
      {"unreadable",
       [&](const TempFolder& f) {
         File(f, good);
         fs::permissions(f.path() / "NUTRDB", fs::perms::none);
       },
       geteuid() == 0 ? Outcome::Opens : Outcome::Refused},  // root reads it all the same
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    folder.Write("LUNCH.DIE", std::string(84 * 22, ' '));
    folder.Write("PRINTOUT.TXT", "an earlier printout\n");
    for (const auto& entry : fs::directory_iterator(elsewhere.path())) fs::remove_all(entry);
    row.make(folder);
    const auto before = Snapshot(folder.path());
    const auto beforeElsewhere = Snapshot(elsewhere.path());
    ProgramRun run;
    RunProgram(run, folder, "Enter End PgUp Home F10 Enter");
    ASSERT_TRUE(run.ended);
    if (row.outcome == Outcome::Refused) {
      EXPECT_EQ(run.result.status, 1);
      EXPECT_EQ(run.screen.RowText(1).substr(0, 26), "CANT FIND CORRECT DIETFILE");
      EXPECT_NE(run.result.reason.find("NUTRDB"), std::string::npos) << run.result.reason;
    } else {
      EXPECT_EQ(run.result.status, 0) << run.result.reason;
      EXPECT_EQ(run.io.keyboard.Remaining(), 0u);
    }
    EXPECT_EQ(Snapshot(folder.path()), before);
    EXPECT_EQ(Snapshot(elsewhere.path()), beforeElsewhere);
  }
}

// The food file changed by someone else while the program runs (cut to zero, or a new file
// renamed over it, as nutrimap-kit import --force does): browsing goes on with the file the program
// opened and shows a cut one as blank rows; adding or deleting a food is refused on row 24
// and leaves the file as the other program left it.
TEST(BadFoodFiles, AFileChangedUnderTheRunningProgramIsNeitherCrashedOnNorWritten) {
  struct Change {
    const char* what;
    std::function<void(const TempFolder&)> act;
    const char* secondRowShows;  // after browsing
    const char* refusal;         // on row 24 for a change, instead of the failure's text
  };
  const std::string replacement = Record("SOMEONE ELSE'S") + MarkerRecord();
  const Change changes[] = {
      {"cut to zero", [](const TempFolder& f) { fs::resize_file(f.path() / "NUTRDB", 0); }, "",
       nullptr},
      {"replaced by a rename",
       [&](const TempFolder& f) {
         f.Write("NEW", replacement);
         fs::rename(f.path() / "NEW", f.path() / "NUTRDB");
       },
       "FOOD 0001", "THE FOODFILE WAS REPLACED BY ANOTHER PROGRAM: START AGAIN"},
  };
  struct Then {
    const char* keys;
    const char* row24;  // the refusal, or nothing for browsing
  };
  const Then thens[] = {
      {"End Home Down", nullptr},
      {"F2 \"FOOD 0010 AND A HALF\" Enter \"100\" Enter \"1.5\" Enter \"12\" Enter \".5\" Enter "
       "\"3\" Enter Enter",
       "FOOD NOT ADDED, THE FOODFILE IS UNCHANGED: "},
      {"F9 \"FOOD 0010\" Enter F3 Enter", "FOOD NOT DELETED, THE FOODFILE IS UNCHANGED: "},
  };
  for (const Change& change : changes) {
    for (const Then& then : thens) {
      SCOPED_TRACE(std::string(change.what) + ", then " + then.keys);
      TempFolder folder;
      folder.Write("NUTRDB", NumberedFoodFile(30));
      ProgramRun run;
      run.io.keyboard.Add("Enter");
      // The change is made when the program first waits on the food list.
      struct ChangingKeyboard : Keyboard {
        Keyboard& keys;
        std::function<void()> change;
        int waits = 0;
        ChangingKeyboard(Keyboard& k, std::function<void()> c) : keys(k), change(std::move(c)) {}
        std::string Wait() override {
          if (++waits == 2) change();
          return keys.Wait();
        }
        std::optional<std::string> Poll() override { return keys.Poll(); }
      } keyboard(run.io.keyboard, [&] { change.act(folder); });
      // Still running once the keys are used up: the screen is as last drawn.
      run.io.keyboard.Add(then.keys);
      Platform platform = run.io.With({.keyboard = &keyboard});
      EXPECT_THROW(RunNutrimap(platform, folder.path()), testing::ScriptExhausted);
      EXPECT_EQ(folder.Read("NUTRDB"), *change.secondRowShows ? replacement : "");
      const Screen& screen = run.io.display.last;
      if (then.row24) {
        const std::string row24 = change.refusal ? change.refusal : then.row24;
        EXPECT_EQ(screen.RowText(24).substr(0, row24.size()), row24) << screen.RowText(24);
      } else if (*change.secondRowShows) {
        EXPECT_EQ(screen.RowText(2).substr(0, 9), change.secondRowShows);
      } else {
        EXPECT_EQ(screen.RowText(2).find("FOOD"), std::string::npos) << screen.RowText(2);
      }
    }
  }
}

}  // namespace
}  // namespace nutrimap
