// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Every kind of diet file the program can meet under the name of the diet, as one table: each
// row lays out a folder, runs the whole program on it (F7 to load LUNCH.DIE, or F6 to save
// the diet there), and states what comes of it. A load that fails shows the FILE NOT FOUND
// line, a save that fails says why on row 23; either sounds the alert and leaves the diet
// unsaved, as it was. A load that works puts the file's records in the slots, a save that
// works puts the diet in the file the name leads to, and clears the diet's change. Around
// every row the whole tree is compared entry by entry (kinds, sizes, modes, link targets,
// bytes): nothing changes but the one file the row says.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../diet/diet_fixture.h"
#include "folder_snapshot.h"
#include "program_run.h"
#include "root_file_modes.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::DietFileOf;
using testing::DietLineOf;
using testing::FailingCall;
using testing::FailingFileCalls;
using testing::FileWith;
using testing::NumberedDietLines;
using testing::ProgramRun;
using testing::TempFolder;

const std::string kBlank(84, ' ');
constexpr const char* kNotFound = "     **  FILE NOT FOUND  **  FILE NOT FOUND  **    ";

// The program runs in diets/, whose NUTRDB it opens; elsewhere/ is where some links lead.
struct Folders {
  TempFolder root;
  fs::path diets = root.path() / "diets";
  fs::path elsewhere = root.path() / "elsewhere";
  Folders() {
    fs::create_directory(diets);
    fs::create_directory(elsewhere);
    root.Write("diets/NUTRDB", testing::NumberedFoodFile(30));
  }
  void Write(const std::string& below, const std::string& bytes, mode_t mode = 0644) const {
    root.Write(below, bytes);
    ::chmod((root.path() / below).c_str(), mode);
  }
  void Link(const fs::path& target, const std::string& below) const {
    fs::create_symlink(target, root.path() / below);
  }
};

// The diet every row starts from: FOOD 0001 twice, added but not saved, named LUNCH.
const char* kDietBuilt = "Enter Home Enter \"2\" Enter F4 F8 \"LUNCH\" Enter";
const std::string kDietLine = DietLineOf("   2", testing::NumberedFood(1));
const std::string kDietSaved = kDietLine + std::string(84 * 21, ' ');
// Good diet files that the rows put in place.
const std::string kThreeLines = DietFileOf(NumberedDietLines(3));
const std::string kOldDiet = DietFileOf(NumberedDietLines(4)) + std::string(84 * 18, ' ');

// The slots of a diet whose lines are those given, the rest blank up to slot 20.
std::vector<std::string> Slots(std::vector<std::string> lines) {
  lines.resize(21, kBlank);
  return lines;
}

// A diet line as its row of the DIETFILE screen shows it.
std::string ShownRow(const std::string& line) {
  return "   " + line.substr(0, 4) + std::string(10, ' ') + line.substr(4, 56) +
         std::string(7, ' ');
}

// Every rename a save makes goes through here, so a row can tell where the new file was
// built before it took the name.
std::vector<std::pair<fs::path, fs::path>> renames;
fs::path InFolder(int folder, const char* name) {
  return fs::read_symlink("/proc/self/fd/" + std::to_string(folder)) / name;
}
int RecordingRename(int fromFolder, const char* from, int toFolder, const char* to,
                    unsigned flags) {
  renames.emplace_back(InFolder(fromFolder, from), InFolder(toFolder, to));
  return ::renameat2(fromFolder, from, toFolder, to, flags);
}

enum class Action { Load, Save };

struct Row {
  const char* what;
  Action action;
  std::function<void(const Folders&)> make;
  // What goes wrong, as row 23 shows it from column 15 while the alert sounds; empty: the
  // load or the save works.
  std::string failure = {};
  // A load that works: slots 0 to 20 afterwards, and how many of them the screen shows.
  std::vector<std::string> slots = {};
  int shown = 0;
  // A save that works: the file (below the root) that then holds the diet's 22 records,
  // followed by the bytes it kept from the old file, with its mode.
  const char* written = nullptr;
  std::string kept = {};
  mode_t mode = 0;
  const char* gone = nullptr;  // a file beside it that the save takes away
  // The system calls of the save, where a row makes one fail; and whether root meets the
  // file modes as its owner does (an unreadable file, a write-protected folder).
  FileCalls calls = {};
  bool modesBindRoot = false;
};

std::string SaveFailure(const std::string& reason) {
  return " ** DIETFILE NOT SAVED: " + reason + " ** ";
}

// The screen that asks whether to leave: the diet's rows as they stand, and the caution
// on row 24 when the diet was changed since it was last saved or loaded.
const Screen* LeavingScreen(const ProgramRun& run) {
  for (const Screen& s : run.io.display.all)
    if (s.RowText(23).substr(22, 34) == " EXIT THIS PROGRAM TO DOS ? (Y/N) ") return &s;
  return nullptr;
}

std::vector<Row> MatrixRows() {
  std::string controls = NumberedDietLines(1)[0];
  controls[6] = '\0';
  controls[7] = '\x1b';
  controls[8] = '\x07';
  controls[9] = '\x7f';
  controls[70] = '\0';  // in the carbohydrate column
  const std::vector<std::string> lines = NumberedDietLines(30);
  const std::vector<std::string> first21(lines.begin(), lines.begin() + 21);
  const mode_t created = testing::NewFileMode();
  return {
      // Loading: F7 on the name LUNCH.
      {.what = "load: missing",
       .action = Action::Load,
       .make = [](const Folders&) {},
       .failure = kNotFound},
      {.what = "load: empty",
       .action = Action::Load,
       .make = [](const Folders& f) { f.Write("diets/LUNCH.DIE", ""); },
       .slots = Slots({}),
       .shown = 0},
      {.what = "load: short, one partial record",
       .action = Action::Load,
       .make = [](const Folders& f) { f.Write("diets/LUNCH.DIE", "   3RICE"); },
       .slots = Slots({"   3RICE" + std::string(76, '\0')}),
       .shown = 1},
      {.what = "load: exactly 22 records, the 22nd not blank",
       .action = Action::Load,
       .make =
           [=](const Folders& f) {
             f.Write("diets/LUNCH.DIE", DietFileOf({lines.begin(), lines.begin() + 22}));
           },
       .slots = first21,
       .shown = 20},
      {.what = "load: 30 records",
       .action = Action::Load,
       .make = [=](const Folders& f) { f.Write("diets/LUNCH.DIE", DietFileOf(lines)); },
       .slots = first21,
       .shown = 20},
      {.what = "load: NUL and control codes",
       .action = Action::Load,
       .make =
           [=](const Folders& f) {
             f.Write("diets/LUNCH.DIE",
                     controls + '\0' + lines[1].substr(1) + '\x1f' + lines[2].substr(1) + lines[3]);
           },
       // A record beginning with a control code or NUL is a blank line, and the first blank
       // line ends what the screen shows; a NUL or control code further on is kept.
       .slots = Slots({controls, kBlank, kBlank, lines[3]}),
       .shown = 1},
      {.what = "load: a folder of that name",
       .action = Action::Load,
       .make =
           [=](const Folders& f) {
             fs::create_directory(f.diets / "LUNCH.DIE");
             f.Write("diets/LUNCH.DIE/INSIDE", kThreeLines);
           },
       .failure = kNotFound},
      {.what = "load: unreadable (mode 000, root bound by it too)",
       .action = Action::Load,
       .make = [=](const Folders& f) { f.Write("diets/LUNCH.DIE", kThreeLines, 0); },
       .failure = kNotFound,
       .modesBindRoot = true},
      {.what = "load: a read that fails (EIO: a link to a process's memory)",
       .action = Action::Load,
       .make = [](const Folders& f) { f.Link("/proc/self/mem", "diets/LUNCH.DIE"); },
       .failure = kNotFound},
      {.what = "load: a link to a good file elsewhere",
       .action = Action::Load,
       .make =
           [=](const Folders& f) {
             f.Write("elsewhere/KEPT.DIE", kThreeLines);
             f.Link(f.elsewhere / "KEPT.DIE", "diets/LUNCH.DIE");
           },
       .slots = Slots(NumberedDietLines(3)),
       .shown = 3},
      {.what = "load: a link that points nowhere",
       .action = Action::Load,
       .make = [](const Folders& f) { f.Link("GONE.DIE", "diets/LUNCH.DIE"); },
       .failure = kNotFound},
      {.what = "load: a link loop",
       .action = Action::Load,
       .make =
           [](const Folders& f) {
             f.Link("LOOP.DIE", "diets/LUNCH.DIE");
             f.Link("LUNCH.DIE", "diets/LOOP.DIE");
           },
       .failure = kNotFound},
      {.what = "load: a named pipe, no writer",
       .action = Action::Load,
       .make =
           [](const Folders& f) { ASSERT_EQ(::mkfifo((f.diets / "LUNCH.DIE").c_str(), 0600), 0); },
       .failure = kNotFound},

      // Saving: F6 with the diet named LUNCH.
      {.what = "save: a new name",
       .action = Action::Save,
       .make = [](const Folders&) {},
       .written = "diets/LUNCH.DIE",
       .mode = created},
      {.what = "save: an existing file of 30 records, mode 640",
       .action = Action::Save,
       .make = [=](const Folders& f) { f.Write("diets/LUNCH.DIE", DietFileOf(lines), 0640); },
       .written = "diets/LUNCH.DIE",
       .kept = DietFileOf({lines.begin() + 22, lines.end()}),
       .mode = 0640},
      {.what = "save: a link to a file elsewhere",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Write("elsewhere/KEPT.DIE", kOldDiet, 0600);
             f.Link(f.elsewhere / "KEPT.DIE", "diets/LUNCH.DIE");
           },
       .written = "elsewhere/KEPT.DIE",
       .mode = 0600},
      {.what = "save: a relative link through a second link",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Write("elsewhere/KEPT.DIE", kOldDiet, 0640);
             f.Link("../elsewhere/KEPT.DIE", "diets/WEEK.DIE");
             f.Link("WEEK.DIE", "diets/LUNCH.DIE");
           },
       .written = "elsewhere/KEPT.DIE",
       .mode = 0640},
      {.what = "save: a file nobody may write (kept, root too)",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Write("diets/LUNCH.DIE", kOldDiet, 0444); },
       .failure = SaveFailure("THE FILE IS READ-ONLY")},

      {.what = "save: the temporary file of a killed save",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Write("diets/LUNCH.DIE", kOldDiet);
             f.Write("diets/.LUNCH.DIE.new", kOldDiet.substr(0, 100));
           },
       .written = "diets/LUNCH.DIE",
       .mode = 0644,
       .gone = ".LUNCH.DIE.new"},
      // A new file would take one name only and part the two without a word: refused.
      {.what = "save: a file with a second (hard) link elsewhere",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Write("diets/LUNCH.DIE", kOldDiet);
             fs::create_hard_link(f.diets / "LUNCH.DIE", f.elsewhere / "TWIN.DIE");
           },
       .failure = SaveFailure("IT HAS MORE THAN ONE NAME")},
      {.what = "save: a folder where the temporary file goes",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Write("diets/LUNCH.DIE", kOldDiet);
             fs::create_directory(f.diets / ".LUNCH.DIE.new");
           },
       .failure = SaveFailure(".LUNCH.DIE.NEW IS A FOLDER")},
      {.what = "save: a link planted where the temporary file goes",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Write("diets/LUNCH.DIE", kOldDiet);
             f.Write("elsewhere/PRECIOUS", "not to be written");
             f.Link(f.elsewhere / "PRECIOUS", "diets/.LUNCH.DIE.new");
           },
       .failure = SaveFailure(".LUNCH.DIE.NEW IS A SYMBOLIC LINK")},
      // The food file is the only copy of the foods: a diet never takes its place.
      {.what = "save: a link to the food file",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Link("NUTRDB", "diets/LUNCH.DIE"); },
       .failure = SaveFailure("THE NAME LEADS TO THE FOODFILE NUTRDB")},
      // A link whose file is gone gets the file back where it points, as a missing name
      // gets a new file: the link was made to keep the diet there.
      {.what = "save: a link that points nowhere",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Link(f.elsewhere / "GONE.DIE", "diets/LUNCH.DIE"); },
       .written = "elsewhere/GONE.DIE",
       .mode = created},
      {.what = "save: a link into a folder that does not exist",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Link(f.elsewhere / "NONE/GONE.DIE", "diets/LUNCH.DIE"); },
       .failure = SaveFailure("NO SUCH FILE OR DIRECTORY")},
      {.what = "save: a folder of that name",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             fs::create_directory(f.diets / "LUNCH.DIE");
             f.Write("diets/LUNCH.DIE/INSIDE", kOldDiet);
           },
       .failure = SaveFailure("IS A DIRECTORY")},
      {.what = "save: a link loop",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Link("LOOP.DIE", "diets/LUNCH.DIE");
             f.Link("LUNCH.DIE", "diets/LOOP.DIE");
           },
       .failure = SaveFailure("TOO MANY LEVELS OF SYMBOLIC LINKS")},
      {.what = "save: a named pipe",
       .action = Action::Save,
       .make =
           [](const Folders& f) { ASSERT_EQ(::mkfifo((f.diets / "LUNCH.DIE").c_str(), 0600), 0); },
       .failure = SaveFailure("A NAMED PIPE, NOT A PLAIN FILE")},
      {.what = "save: a write-protected folder (root bound by it too)",
       .action = Action::Save,
       .make =
           [](const Folders& f) {
             f.Write("diets/LUNCH.DIE", kOldDiet);
             ::chmod(f.diets.c_str(), 0555);
           },
       .failure = SaveFailure("THE FOLDER IS READ-ONLY"),
       .modesBindRoot = true},
      {.what = "save: a name the file system refuses (EINVAL)",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Write("diets/LUNCH.DIE", kOldDiet); },
       .failure = SaveFailure("INVALID ARGUMENT"),
       .calls = FailingFileCalls<FailingCall::Rename, EINVAL>()},
      {.what = "save: a read-only file system (EROFS)",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Write("diets/LUNCH.DIE", kOldDiet); },
       .failure = SaveFailure("READ-ONLY FILE SYSTEM"),
       .calls = FailingFileCalls<FailingCall::Rename, EROFS>()},
      {.what = "save: disk full",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Write("diets/LUNCH.DIE", kOldDiet); },
       .failure = SaveFailure("NO SPACE LEFT ON DEVICE"),
       .calls = FailingFileCalls<FailingCall::Write, ENOSPC>()},
      {.what = "save: an I/O error on the flush",
       .action = Action::Save,
       .make = [](const Folders& f) { f.Write("diets/LUNCH.DIE", kOldDiet); },
       .failure = SaveFailure("INPUT/OUTPUT ERROR"),
       .calls = FailingFileCalls<FailingCall::Fsync, EIO>()},
  };
}

TEST(BadDietFiles, EachRowComesOutAsItSaysAndNoOtherFileChanges) {
  for (const Row& row : MatrixRows()) {
    SCOPED_TRACE(row.what);
    Folders folders;
    {
      ProgramRun first;  // a run before, as a user's folder has seen
      RunProgram(first, folders.diets, "Enter F10 Enter");
      ASSERT_TRUE(first.ended);
    }
    row.make(folders);
    testing::FolderSnapshot expected = testing::Snapshot(folders.root.path());

    ProgramRun run;
    run.io.display.keepAll = true;
    run.io.platform.files = row.calls;
    if (!run.io.platform.files.rename) run.io.platform.files.rename = RecordingRename;
    renames.clear();
    {
      std::optional<testing::RootObeysFileModes> bound;
      if (row.modesBindRoot) bound.emplace();
      RunProgram(run, folders.diets,
                 std::string(kDietBuilt) +
                     (row.action == Action::Load ? " F7 Enter" : " F6 Enter") + " F10");
    }
    ASSERT_FALSE(run.ended);
    const Screen* leaving = LeavingScreen(run);
    ASSERT_NE(leaving, nullptr);
    const bool unsaved =
        leaving->RowText(24).find("CAUTION YOU HAVE NOT SAVED") != std::string::npos;

    if (!row.failure.empty()) {
      EXPECT_TRUE(run.io.display.Showed(23, 15, row.failure));
      EXPECT_EQ(testing::BeepCount(run), 4u + 4u);  // the failure's alert, the caution's
      EXPECT_TRUE(unsaved);
      EXPECT_EQ(leaving->RowText(2), ShownRow(kDietLine));
      EXPECT_EQ(leaving->RowText(3), std::string(80, ' '));
    } else {
      EXPECT_EQ(testing::BeepCount(run), 0u);
      EXPECT_FALSE(unsaved);
    }

    if (row.action == Action::Load && row.failure.empty()) {
      ASSERT_EQ(row.slots.size(), 21u);
      for (int i = 0; i < 20; ++i)
        EXPECT_EQ(leaving->RowText(i + 2),
                  i < row.shown ? ShownRow(row.slots[i]) : std::string(80, ' '))
            << "row " << i + 2;
      // The slots as a save writes them, the hidden ones too: the file is loaded again and
      // saved as COPY (an empty diet is not saved).
      ProgramRun copy;
      RunProgram(copy, folders.diets,
                 "Enter F4 F8 \"LUNCH\" Enter F7 Enter F8 CtrlY \"COPY\" Enter F6 Enter");
      std::string slots;
      for (const std::string& slot : row.slots) slots += slot;
      if (slots != std::string(84 * 21, ' '))
        expected["diets/COPY.DIE"] = FileWith(slots + kBlank, testing::NewFileMode());
    }
    if (row.written) {
      expected[row.written] = FileWith(kDietSaved + row.kept, row.mode);
      if (row.gone) expected.erase(fs::path(row.written).replace_filename(row.gone));
      // Built beside the file it replaces, so the rename that puts it in place cannot cross
      // a file system and lasts a crash.
      ASSERT_EQ(renames.size(), 1u);
      const fs::path target = folders.root.path() / row.written;
      EXPECT_EQ(renames[0].second.lexically_normal(), target);
      EXPECT_EQ(renames[0].first.lexically_normal().parent_path(), target.parent_path());
    }
    EXPECT_EQ(testing::Snapshot(folders.root.path()), expected);
    ::chmod(folders.diets.c_str(), 0700);  // a write-protected row's folder, for clean-up
  }
}

}  // namespace
}  // namespace nutrimap
