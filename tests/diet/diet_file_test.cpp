// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>

#include "diet/diet_add.h"
#include "diet/diet_directory.h"
#include "diet/diet_save_load.h"
#include "diet/diet_screen.h"
#include "diet_fixture.h"

namespace nutrimap {
namespace {

using testing::DietFileOf;
using testing::DietLineOf;
using testing::DietProgram;
using testing::NumberedDietLines;
using testing::Record;

constexpr const char* kNotFound = "     **  FILE NOT FOUND  **  FILE NOT FOUND  **    ";

// Returns a set because a directory is listed in no fixed order. Comparing the whole set also
// exposes a stray file, such as a temporary one left by a save.
std::set<std::string> FolderNames(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// Saves in one program and loads in another with its own folder, so the bytes copied across are
// the one thing that can carry the diet. The modified flag is set before both steps, since each
// has to clear it.
TEST(DietFiles, ASavedDietIs22RecordsAndLoadsBackTheSame) {
  DietProgram saving;
  saving.SetLines({DietLineOf("   2", Record("RICE", "205", ".6", "45", ".44", "4.3")),
                   DietLineOf("  12", Record("OATS", "307", "8.2", "55", "5.3", "13")),
                   DietLineOf("   1", Record("TEA \x9C"))});
  saving.diet().DietName = "LUNCH";
  saving.diet().DietModified = true;
  // Enter accepts the Y that the question already shows.
  saving.io.keyboard.Add("Enter");
  SaveDiet(saving.console(), saving.diet(), saving.program.food, saving.program.folder, {});
  EXPECT_FALSE(saving.diet().DietModified);
  // Showed searches the screens kept so far, so the question still counts after the wait message
  // has overwritten it on the same row.
  EXPECT_TRUE(saving.Showed(23, 20, " SAVE DIETFILE NAMED LUNCH (Y/N) ? "));
  EXPECT_TRUE(saving.Showed(23, 15, " ** PLEASE WAIT SAVING DIETFILE NAMED LUNCH **"));

  const std::string bytes = saving.folder.Read("LUNCH.DIE");
  // 22 records of 84 bytes make 1848. There are no separators or header, so record n starts at
  // byte 84 * (n - 1).
  ASSERT_EQ(bytes.size(), 1848u);
  for (int n = 0; n < 22; ++n)
    EXPECT_EQ(bytes.substr(84 * n, 84), saving.diet().DietList[n]) << "record " << n + 1;
  // Three lines are filled, so the other 19 records must be spaces; unused slots are written out,
  // not left off.
  EXPECT_EQ(bytes.substr(84 * 3), std::string(84 * 19, ' '));

  DietProgram loading;
  loading.folder.Write("LUNCH.DIE", bytes);
  loading.diet().DietName = "LUNCH";
  loading.diet().DietModified = true;
  loading.io.keyboard.Add("Enter");
  EXPECT_EQ(
      LoadDiet(loading.console(), loading.diet(), loading.program.food, loading.program.folder),
      LoadOutcome::Done);
  EXPECT_EQ(loading.diet().DietList, saving.diet().DietList);
  EXPECT_FALSE(loading.diet().DietModified);
}

// In memory the pound sign is the single byte 9C, on disk it is UTF-8. Saving, listing and loading
// must convert the same way, or a diet saved under such a name could not be found again.
TEST(DietFiles, ANameWithAPoundSignIsAUtf8FileNameTheListingShowsAndLoadingFinds) {
  DietProgram p;
  p.SetLines({DietLineOf("   2", Record("RICE", "205"))});
  p.diet().DietName =
      "\x9C"
      "5 MENU";
  p.diet().DietModified = true;
  p.io.keyboard.Add("Enter");
  SaveDiet(p.console(), p.diet(), p.program.food, p.program.folder, {});
  EXPECT_FALSE(p.diet().DietModified);
  // NUTRDB is the food file that the fixture writes, so it stands in the folder beside each diet
  // file.
  EXPECT_EQ(FolderNames(p.folder.path()), (std::set<std::string>{"\u00A35 MENU.DIE", "NUTRDB"}));
  const std::vector<DietFileEntry> files = ReadDietFolder(p.folder.path());
  ASSERT_EQ(files.size(), 1u);
  // Rows 0 and 1 are the heading and an empty row, so the first name is in row 2. The listing
  // turns the UTF-8 name back into the one-byte form: 11 characters with the extension.
  EXPECT_EQ(DietDirectoryRows("X", files, 20)[2].substr(0, 11),
            "\x9C"
            "5 MENU.DIE");

  const std::string saved = p.diet().DietList[0];
  // Emptying the diet first means the line compared below can only have come from the file.
  p.diet().Clear();
  p.diet().DietName =
      "\x9C"
      "5 MENU";
  p.io.keyboard.Add("Enter");
  EXPECT_EQ(LoadDiet(p.console(), p.diet(), p.program.food, p.program.folder), LoadOutcome::Done);
  EXPECT_EQ(p.diet().DietList[0], saved);
}

// A save replaces the first 1848 bytes of an existing file and carries over the rest, here the ten
// bytes of TAIL BYTES. The permission bits must survive as well, which matters because a save that
// renames a new file into place would otherwise give it fresh ones.
TEST(DietFiles, SavingKeepsWhatAnOldFileHeldBeyondItsRecords) {
  DietProgram p;
  p.folder.Write("LUNCH.DIE", std::string(1848, 'x') + "TAIL BYTES");
  ::chmod((p.folder.path() / "LUNCH.DIE").c_str(), 0640);
  p.SetLines(NumberedDietLines(1));
  p.diet().DietName = "LUNCH";
  p.io.keyboard.Add("Y");
  SaveDiet(p.console(), p.diet(), p.program.food, p.program.folder, {});
  const std::string bytes = p.folder.Read("LUNCH.DIE");
  EXPECT_EQ(bytes, DietFileBytes(p.diet()) + "TAIL BYTES");
  struct stat status {};
  // The mask keeps the nine permission bits and drops the file type that st_mode also holds.
  ASSERT_EQ(::stat((p.folder.path() / "LUNCH.DIE").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(DietFiles, SavingKeepsASparseTailSparse) {
  DietProgram p;
  const std::filesystem::path file = p.folder.path() / "LUNCH.DIE";
  p.folder.Write("LUNCH.DIE", std::string(1848, 'x'));
  constexpr off_t kGigabyte = off_t{1} << 30;
  // Growing a file with truncate adds a hole: the size becomes 1 GB while almost no blocks are
  // allocated. Copying the tail byte by byte would fill the hole with real zeros.
  ASSERT_EQ(::truncate(file.c_str(), kGigabyte), 0);
  p.SetLines(NumberedDietLines(1));
  p.diet().DietName = "LUNCH";
  p.io.keyboard.Add("Y");
  SaveDiet(p.console(), p.diet(), p.program.food, p.program.folder, {});
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, kGigabyte);
  // st_blocks counts units of 512 bytes whatever the block size of the file system. The limit of 1
  // MiB leaves ample room for the 1848 bytes of records and for rounding up to blocks.
  EXPECT_LT(status.st_blocks * 512, 1 << 20) << "the 1 GB hole was written as data";
  // Reads the records alone, so that the gigabyte behind them is not pulled into memory.
  std::string head(1848, '?');
  std::FILE* saved = std::fopen(file.c_str(), "rb");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(std::fread(head.data(), 1, head.size(), saved), head.size());
  std::fclose(saved);
  EXPECT_EQ(head, DietFileBytes(p.diet()));
}

// A disk that takes the first 100 bytes and then is full.
ssize_t FullAfter100(int fd, const void* data, size_t length) {
  // The count has to last from one call to the next: a first write of 1848 bytes is cut to 100,
  // and the call for the remaining 1748 fails. It returns to 0 on that failure so that a later
  // save starts with an empty disk again.
  static thread_local size_t written = 0;
  if (length == 0) return 0;
  if (written >= 100) {
    written = 0;
    errno = ENOSPC;
    return -1;
  }
  // written is below 100 here, so the unsigned subtraction cannot wrap. A short count is a legal
  // result of write, which the caller must answer by writing the rest.
  const ssize_t n = ::write(fd, data, std::min(length, 100 - written));
  if (n > 0) written += static_cast<size_t>(n);
  return n;
}
int FailingFsync(int) {
  errno = EIO;
  return -1;
}
int FailingRename(int, const char*, int, const char*, unsigned) {
  errno = EACCES;
  return -1;
}

// Breaks the save at three successive stages: writing, flushing to disk and renaming. The old file
// must be whole after each, so the new bytes may not touch it before the last step has succeeded.
TEST(DietFiles, AFailedSaveLeavesTheOldFileAndNoTemporaryFileAndSaysSo) {
  struct Case {
    const char* what;
    FileCalls calls;
    const char* reason;
  };
  const Case cases[] = {
      {"disk full part-way", {.write = FullAfter100}, "NO SPACE LEFT ON DEVICE"},
      {"flush fails", {.fsync = FailingFsync}, "INPUT/OUTPUT ERROR"},
      {"rename refused", {.rename = FailingRename}, "PERMISSION DENIED"},
  };
  for (const Case& c : cases) {
    DietProgram p;
    // 4 lines and 18 blank records make a full file of 22. The diet being saved has 7 lines, so
    // its bytes differ from the old ones.
    const std::string old = DietFileOf(NumberedDietLines(4)) + std::string(84 * 18, ' ');
    p.folder.Write("LUNCH.DIE", old);
    p.SetLines(NumberedDietLines(7));
    p.diet().DietName = "LUNCH";
    p.diet().DietModified = true;
    p.io.keyboard.Add("Enter");
    SaveDiet(p.console(), p.diet(), p.program.food, p.program.folder, c.calls);
    EXPECT_EQ(p.folder.Read("LUNCH.DIE"), old) << c.what;
    EXPECT_EQ(FolderNames(p.folder.path()), (std::set<std::string>{"LUNCH.DIE", "NUTRDB"}))
        << c.what;
    // The diet must still count as modified, since its changes are not on disk.
    EXPECT_TRUE(p.diet().DietModified) << c.what;
    EXPECT_TRUE(p.Showed(23, 15, std::string(" ** DIETFILE NOT SAVED: ") + c.reason + " ** "))
        << c.what;
    EXPECT_EQ(p.Beeps(), 4u) << c.what;
    // The message is found among the kept screens, but row 23 must be blank again once SaveDiet
    // has returned.
    EXPECT_EQ(p.console().screen.RowText(23), std::string(80, ' ')) << c.what;
  }
}

// Three ways out before anything is written. A name of spaces counts as no name, and answering N
// is a choice rather than an error, so it alone gives no beeps. The N case looks for the question
// with its preset Y, as shown before the key.
TEST(DietFiles, NothingIsSavedForAnEmptyOrUnnamedDietOrANo) {
  struct Case {
    const char* what;
    int lines;
    const char* name;
    const char* keys;
    int row;
    int column;
    const char* shown;
  };
  const Case cases[] = {
      {"empty", 0, "LUNCH", "", 23, 27, " \x1A\x1A DIETFILE IS EMPTY \x1B\x1B "},
      {"unnamed", 2, "          ", "", 23, 20, "       ** DIETFILE NOT NAMED **         "},
      {"no", 2, "LUNCH", "N", 23, 20, " SAVE DIETFILE NAMED LUNCH (Y/N) ? Y"},
  };
  for (const Case& c : cases) {
    DietProgram p;
    p.SetLines(NumberedDietLines(c.lines));
    p.diet().DietName = c.name;
    // An empty diet starts unmodified and the others modified; the check below wants either state
    // unchanged.
    p.diet().DietModified = c.lines > 0;
    p.io.keyboard.Add(c.keys);
    SaveDiet(p.console(), p.diet(), p.program.food, p.program.folder, {});
    EXPECT_EQ(FolderNames(p.folder.path()), std::set<std::string>{"NUTRDB"}) << c.what;
    EXPECT_TRUE(p.Showed(c.row, c.column, c.shown)) << c.what;
    EXPECT_EQ(p.diet().DietModified, c.lines > 0) << c.what;
    EXPECT_EQ(p.Beeps(), std::string(c.what) == "no" ? 0u : 4u) << c.what;
  }
}

TEST(DietFiles, LoadingTakesTheFirst21RecordsAndBlanksTheRest) {
  const std::string blank(84, ' ');
  const std::vector<std::string> five = NumberedDietLines(5);
  const std::vector<std::string> many = NumberedDietLines(23);
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> slots;  // slots 0 to 20
  };
  // The 5 file records must be followed by 16 blank slots to make up slots 0 to 20.
  std::vector<std::string> fiveSlots = five;
  fiveSlots.resize(21, blank);
  std::vector<std::string> manySlots(many.begin(), many.begin() + 21);
  // Bytes past the end read as zeros: half a record keeps its quantity and so its line.
  std::vector<std::string> oddSlots = {five[0], blank, blank,
                                       five[2].substr(0, 40) + std::string(44, '\0')};
  // Record 2 begins with the control character 1F and record 3 is all NULs, so slots 1 and 2 are
  // blank. The 40 bytes of the last record are filled up with 44 zeros to 84 and land in slot 3;
  // blank records keep their place and do not close up.
  oddSlots.resize(21, blank);
  const Case cases[] = {
      {"5 records", DietFileOf(five), fiveSlots},
      {"23 records: record 22 on ignored", DietFileOf(many), manySlots},
      {"a control character and a NUL read blank, half a record is padded with zeros",
       five[0] + "\x1F" + five[1].substr(1) + std::string(84, '\0') + five[2].substr(0, 40),
       oddSlots},
      {"an empty file", "", std::vector<std::string>(21, blank)},
  };
  for (const Case& c : cases) {
    DietProgram p;
    p.folder.Write("LUNCH.DIE", c.file);
    // Twelve old lines are more than the five-record and shorter files fill, so any slot the load
    // forgets to blank shows up.
    p.SetLines(NumberedDietLines(12));
    p.diet().DietList[21] = five[4];  // the spare line is blank after every load
    p.diet().DietName = "LUNCH";
    p.io.keyboard.Add("Enter");
    LoadDiet(p.console(), p.diet(), p.program.food, p.program.folder);
    for (int slot = 0; slot < 21; ++slot)
      EXPECT_EQ(p.diet().DietList[slot], c.slots[slot]) << c.what << " slot " << slot;
    EXPECT_EQ(p.diet().DietList[21], blank) << c.what;
    EXPECT_TRUE(p.Showed(23, 16, " READY TO LOAD DIETFILE NAMED LUNCH (Y/N) Y")) << c.what;
  }
}

TEST(DietFiles, A21LineFileShowsTwentyKeepsTheLastAndIsFull) {
  DietProgram p;
  const std::vector<std::string> lines = NumberedDietLines(21);
  p.folder.Write("LUNCH.DIE", DietFileOf(lines));
  p.diet().DietName = "LUNCH";
  p.io.keyboard.Add("Enter \"1\" Enter");
  LoadDiet(p.console(), p.diet(), p.program.food, p.program.folder);
  RedrawDietScreen(p.console(), p.diet());
  // Line n stands on screen row n + 1, so the last shown line, 20, is on row 21.
  EXPECT_EQ(p.console().screen.RowText(21).substr(17, 7), "LINE 20");
  // 20 lines of 10 kcal; with slot 20 it would read 210.
  EXPECT_EQ(p.diet().TotalsText[0], "   200");  // slot 20 is not totalled
  EXPECT_EQ(p.diet().FirstFreeLine, 21);
  AddFoodToDiet(p.console(), p.diet(), p.program.food, p.program.list);
  EXPECT_TRUE(p.Showed(23, 30, " \x1A\x1A DIETFILE FULL \x1B\x1B "));
  EXPECT_EQ(p.diet().DietList[20], lines[20]);
  // 21 lines and one blank record make up the 22 records, so loading and saving again loses
  // nothing.
  EXPECT_EQ(DietFileBytes(p.diet()), DietFileOf(lines) + std::string(84, ' '));
}

TEST(DietFiles, EveryLoadFailureShowsFileNotFoundAndChangesNothing) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& file);
  };
  // Each of these paths fails in its own way, from a missing file to a link that never resolves.
  // The pipe matters most: a plain open for reading would wait for a writer, so the load has to
  // refuse it without hanging.
  const Case cases[] = {
      {"no such file", [](const std::filesystem::path&) {}},
      {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
      {"a dangling link",
       [](const std::filesystem::path& f) { std::filesystem::create_symlink("GONE.DIE", f); }},
      {"a link to itself",
       [](const std::filesystem::path& f) { std::filesystem::create_symlink(f.filename(), f); }},
      {"a pipe", [](const std::filesystem::path& f) { ::mkfifo(f.c_str(), 0600); }},
  };
  // Run with both states of the flag, because with one alone a load that always set or always
  // cleared it could pass.
  for (const bool modified : {false, true}) {
    for (const Case& c : cases) {
      DietProgram p;
      c.make(p.folder.path() / "LUNCH.DIE");
      p.SetLines(NumberedDietLines(3));
      const auto before = p.diet().DietList;
      p.diet().DietName = "LUNCH";
      p.diet().DietModified = modified;
      p.io.keyboard.Add("Enter");
      // Done is also the outcome of a failed load, so a caller cannot tell from it whether a diet
      // was read; the message is the sign of failure.
      EXPECT_EQ(LoadDiet(p.console(), p.diet(), p.program.food, p.program.folder),
                LoadOutcome::Done);
      EXPECT_TRUE(p.Showed(23, 15, kNotFound)) << c.what;
      EXPECT_EQ(p.Beeps(), 4u) << c.what;
      EXPECT_EQ(p.diet().DietList, before) << c.what;
      EXPECT_EQ(p.diet().DietModified, modified) << c.what;
      EXPECT_EQ(p.diet().DietName, "LUNCH") << c.what;
    }
  }
}

TEST(DietFiles, LoadingAnUnnamedDietOrSayingNoGoesOnToNaming) {
  struct Case {
    const char* what;
    const char* name;
    const char* keys;
    LoadOutcome outcome;
  };
  const Case cases[] = {
      {"unnamed", "          ", "", LoadOutcome::NameDiet},
      {"no", "LUNCH", "N", LoadOutcome::NameDiet},
      {"small no", "LUNCH", "n", LoadOutcome::NameDiet},
  };
  for (const Case& c : cases) {
    DietProgram p;
    // The file exists and could be loaded, so the empty diet checked below shows that the load was
    // really skipped.
    p.folder.Write("LUNCH.DIE", DietFileOf(NumberedDietLines(2)));
    p.diet().DietName = c.name;
    p.io.keyboard.Add(c.keys);
    EXPECT_EQ(LoadDiet(p.console(), p.diet(), p.program.food, p.program.folder), c.outcome)
        << c.what;
    EXPECT_TRUE(DietIsEmpty(p.diet())) << c.what;
  }
  // A separate program with the name it starts with, to check the message. Its wording and column
  // differ from those SaveDiet uses for an unnamed diet.
  DietProgram unnamed;
  LoadDiet(unnamed.console(), unnamed.diet(), unnamed.program.food, unnamed.program.folder);
  EXPECT_TRUE(unnamed.Showed(23, 29, " \x1A\x1A DIETFILE NOT NAMED \x1B\x1B "));
  EXPECT_EQ(unnamed.Beeps(), 4u);
}

}  // namespace
}  // namespace nutrimap
