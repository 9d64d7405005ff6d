// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Adding and deleting foods in the food file: the bytes of the result against the records
// moved in place one by one, failures that leave the file as it was, links and the lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "food/food_file.h"
#include "kit_run.h"
#include "program_run.h"
#include "scripted_platform.h"

namespace nutrimap {
namespace {

using testing::MarkerRecord;
using testing::NumberedFood;
using testing::NumberedFoodFile;
using testing::Record;
using testing::TempFolder;
namespace fs = std::filesystem;

// The food file's moves done literally in place on its bytes, record by record: the
// reference the replacement must match byte for byte.
class InPlaceFile {
 public:
  explicit InPlaceFile(std::string bytes) : bytes_(std::move(bytes)) {}
  // Records are numbered from 1, so record n starts at byte (n - 1) * 80. A record wholly past the
  // end reads as 80 zeros, and a partial one is filled up with zeros: after five foods, the marker
  // and 11 stray bytes, record 7 is those 11 bytes and 69 zeros.
  std::string Read(long n) const {
    const size_t at = static_cast<size_t>(n - 1) * 80;
    std::string record = at < bytes_.size() ? bytes_.substr(at, 80) : "";
    record.resize(80, '\0');
    return record;
  }
  // Writes a whole record and grows the file with zeros where it is too short. It does not shorten
  // the file, so whatever lies beyond record n stays: spare marker copies and stray bytes survive
  // here and are therefore expected in the real file too.
  void Write(long n, const std::string& record) {
    const size_t at = static_cast<size_t>(n - 1) * 80;
    if (bytes_.size() < at + 80) bytes_.resize(at + 80, '\0');
    bytes_.replace(at, 80, record);
  }
  // m is the marker's record number. The marker moves up first, then each food greater than r,
  // from the last one down, so no record is overwritten before it has been copied. With five foods
  // (m = 6) and a second FOOD 0003, the marker goes to 7, foods 5 and 4 go to 6 and 5, and the
  // comparison stops at record 3; r lands in record 4, after its equal.
  long Insert(long m, const std::string& r) {
    Write(m + 1, Read(m));
    for (long i = m - 1; i >= 1; --i) {
      const std::string record = Read(i);
      if (r < record) {  // std::string compares bytes as unsigned
        Write(i + 1, record);
      } else {
        Write(i + 1, r);
        return i + 1;
      }
    }
    // Reached when r sorts before every food: all of them have moved up one and record 1 is free.
    Write(1, r);
    return 1;
  }
  // Moves records h + 1 to m down by one, in rising order so that each is read before it is
  // overwritten. The marker lands in m - 1 and its old copy stays in m, so the length does not
  // change. Deleting the last of five foods (m = 6, h = 5) copies only the marker.
  void Delete(long m, long h) {
    for (long i = h + 1; i <= m; ++i) Write(i - 1, Read(i));
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// One change, either kind: record counts only when insert is true, h only when it is false.
struct Step {
  bool insert;
  std::string record;  // the food to insert
  long h = 0;          // the food to delete
};
Step Insert(const std::string& record) {
  return {true, record};
}
Step Delete(long h) {
  return {false, "", h};
}

// The steps run one after another on the same open file, so a later record number refers to the
// result of the earlier steps: deleting record 3 twice removes the foods that first stood in
// records 3 and 4.
struct ChangeCase {
  const char* what;
  std::string bytes;
  std::vector<Step> steps;
};

TEST(FoodFileChange, TheResultIsByteForByteTheRecordsMovedInPlace) {
  const ChangeCase cases[] = {
      {"before every food", NumberedFoodFile(5), {Insert(Record("APPLES"))}},
      {"after every food", NumberedFoodFile(5), {Insert(Record("ZUCCHINI"))}},
      {"in the middle", NumberedFoodFile(5), {Insert(Record("FOOD 0002B"))}},
      {"equal to a food: after it", NumberedFoodFile(5), {Insert(NumberedFood(3))}},
      {"same description, fewer kcal first",
       NumberedFoodFile(5),
       {Insert(Record("FOOD 0003", "12")), Insert(Record("FOOD 0003", " 1.5"))}},
      {"into a file of one food", NumberedFoodFile(1), {Insert(Record("A")), Insert(Record("Z"))}},
      {"over a spare marker copy", NumberedFoodFile(5, 2), {Insert(Record("FOOD 0004A"))}},
      {"stray bytes after the last marker",
       NumberedFoodFile(5) + "stray bytes",
       {Insert(Record("FOOD 0001A")), Delete(2)}},
      {"a half record of stray bytes",
       NumberedFoodFile(4, 1) + std::string(40, 'x'),
       {Insert(Record("B")), Delete(5), Delete(1)}},
      {"stray bytes after marker copies",
       NumberedFoodFile(5, 1) + "xyz",
       {Insert(Record("Z")), Insert(Record("Z")), Insert(Record("Z"))}},
      {"the first food", NumberedFoodFile(5), {Delete(1)}},
      {"the last food", NumberedFoodFile(5), {Delete(5)}},
      {"a middle food, twice", NumberedFoodFile(5, 1), {Delete(3), Delete(3)}},
      {"delete then add", NumberedFoodFile(5), {Delete(2), Insert(Record("FOOD 0001Z"))}},
      {"down to the last food",
       NumberedFoodFile(2),
       {Delete(1), Insert(NumberedFood(7)), Delete(1)}},
  };
  for (const ChangeCase& c : cases) {
    TempFolder folder;
    folder.Write("NUTRDB", c.bytes);
    InPlaceFile reference(c.bytes);
    long m = 0;
    {
      // The block ends this FoodFile before the file is opened again below, so the second opening
      // has only the bytes on disk to find the marker by.
      FoodFile file;
      file.Open((folder.path() / "NUTRDB").string());
      // Where spare marker copies follow, this is the first of them: five foods give 6 however
      // many copies trail. From here m is counted by the test itself and compared with the file's
      // own number after each step.
      m = file.EndMarkerRecord;
      for (const Step& step : c.steps) {
        if (step.insert) {
          // The reference needs the marker's place from before the step, so m changes only after
          // both sides have made the insertion.
          const long want = reference.Insert(m, step.record);
          EXPECT_EQ(file.InsertFoodRecord(step.record), want) << c.what;
          ++m;
        } else {
          reference.Delete(m, step.h);
          file.DeleteFoodRecord(step.h);
          --m;
        }
        EXPECT_EQ(file.EndMarkerRecord, m) << c.what;
        // This one is an ASSERT because the following steps would start from differing bytes and
        // report only consequences of the first difference.
        ASSERT_EQ(folder.Read("NUTRDB"), reference.bytes()) << c.what;
      }
      // The program goes on with the new file open.
      EXPECT_EQ(file.ReadFoodRecord(m), MarkerRecord()) << c.what;
      EXPECT_FALSE(fs::exists(folder.path() / ".NUTRDB.new")) << c.what;
    }
    // The next start finds the same marker.
    FoodFile reopened;
    reopened.Open((folder.path() / "NUTRDB").string());
    EXPECT_EQ(reopened.EndMarkerRecord, m) << c.what;
  }
}

TEST(FoodFileChange, DeletingKeepsTheLengthAndLeavesTwoMarkers) {
  TempFolder folder;
  // Three foods and the marker make 4 records, 320 bytes. Deleting the first leaves two foods and
  // two markers in the same 320 bytes.
  const std::string before = NumberedFoodFile(3);
  folder.Write("NUTRDB", before);
  {
    FoodFile file;
    file.Open((folder.path() / "NUTRDB").string());
    file.DeleteFoodRecord(1);
    // The marker is record 3 by now, so foods are records 1 and 2. The two numbers just outside
    // that range are refused, and the checks on the bytes below show that the refusals changed
    // nothing.
    EXPECT_THROW(file.DeleteFoodRecord(file.EndMarkerRecord), std::out_of_range);
    EXPECT_THROW(file.DeleteFoodRecord(0), std::out_of_range);
  }
  const std::string after = folder.Read("NUTRDB");
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(after.size() - 160), MarkerRecord() + MarkerRecord());
  FoodFile reopened;
  reopened.Open((folder.path() / "NUTRDB").string());
  // Of the two markers the lower one ends the foods, so the spare copy in record 4 does not count
  // as data.
  EXPECT_EQ(reopened.EndMarkerRecord, 3);
}

TEST(FoodFileChange, AFailedChangeLeavesTheFileAndTheMarkerAsTheyWere) {
  // A way for the replacement to fail, with the errno that the thrown FileReplaceError has to
  // carry.
  struct Case {
    const char* what;
    FileCalls calls;
    int error;
  };
  using testing::FailingCall;
  using testing::FailingFileCalls;
  const Case cases[] = {
      {"a full disk", FailingFileCalls<FailingCall::Write, ENOSPC>(), ENOSPC},
      {"an I/O error on flushing", FailingFileCalls<FailingCall::Fsync, EIO>(), EIO},
      {"a refused rename", FailingFileCalls<FailingCall::Rename, EACCES>(), EACCES},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string before = NumberedFoodFile(300);
    folder.Write("NUTRDB", before);
    FoodFile file;
    file.Open((folder.path() / "NUTRDB").string());
    // Set only after the opening, so the failing call meets the replacement and the file is open
    // when it happens.
    file.replacementCalls = c.calls;
    // Both kinds of change run on the same FoodFile. The deletion thus also shows that the failed
    // insertion before it left the object in order.
    for (bool insert : {true, false}) {
      try {
        if (insert)
          file.InsertFoodRecord(Record("NEW"));
        else
          file.DeleteFoodRecord(7);
        // ADD_FAILURE records the failure without leaving the test, so the checks on the file
        // below still run.
        ADD_FAILURE() << c.what << ": no failure";
      } catch (const FileReplaceError& failure) {
        EXPECT_EQ(failure.error, c.error) << c.what;
      }
      EXPECT_EQ(folder.Read("NUTRDB"), before) << c.what;
      EXPECT_EQ(file.EndMarkerRecord, 301) << c.what;
      EXPECT_FALSE(fs::exists(folder.path() / ".NUTRDB.new")) << c.what;
    }
    // The file is still open and usable.
    file.replacementCalls = {};
    EXPECT_EQ(file.ReadFoodRecord(7), NumberedFood(7)) << c.what;
    // APPLES sorts before every FOOD, hence record 1. With the failing calls taken out again, the
    // same object completes a change.
    EXPECT_EQ(file.InsertFoodRecord(Record("APPLES")), 1) << c.what;
  }
}

TEST(FoodFileChange, ATemporaryFileLeftByAKilledRunIsTakenOver) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(3));
  // 100 bytes are one record and a quarter, as if the writing had stopped midway. None of them may
  // show in the opened file or in the next result.
  folder.Write(".NUTRDB.new", NumberedFoodFile(3).substr(0, 100));
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string());
  EXPECT_EQ(file.EndMarkerRecord, 4);
  file.InsertFoodRecord(Record("A"));
  InPlaceFile reference(NumberedFoodFile(3));
  reference.Insert(4, Record("A"));
  EXPECT_EQ(folder.Read("NUTRDB"), reference.bytes());
  EXPECT_FALSE(fs::exists(folder.path() / ".NUTRDB.new"));
}

// A food file of three foods shared between folders: the user's NUTRDB links to it.
struct LinkedFoodFile {
  TempFolder shared, user;
  explicit LinkedFoodFile(bool relative = false) {
    shared.Write("NUTRDB", NumberedFoodFile(3));
    const fs::path target = shared.path() / "NUTRDB";
    // A relative link is resolved from the folder that holds it, not from the working directory,
    // so the path is worked out from the user's folder.
    fs::create_symlink(relative ? fs::relative(target, user.path()) : target,
                       user.path() / "NUTRDB");
  }
};

TEST(FoodFileChange, ThroughALinkTheLinkedFileChangesAndTheLinkStays) {
  for (bool relative : {false, true}) {
    LinkedFoodFile linked(relative);
    const TempFolder& shared = linked.shared;
    const TempFolder& user = linked.user;
    FoodFile file;
    file.Open((user.path() / "NUTRDB").string());
    file.InsertFoodRecord(Record("A"));
    // After the insertion the records are A, FOOD 0001, FOOD 0002, FOOD 0003 and the marker in
    // record 5, so this removes FOOD 0002. The reference below repeats it with m = 5.
    file.DeleteFoodRecord(3);
    // A rename onto the path as given would put a plain file where the link stands and leave the
    // shared file unchanged.
    EXPECT_TRUE(fs::is_symlink(user.path() / "NUTRDB")) << relative;
    InPlaceFile reference(NumberedFoodFile(3));
    reference.Insert(4, Record("A"));
    reference.Delete(5, 3);
    EXPECT_EQ(shared.Read("NUTRDB"), reference.bytes()) << relative;
    EXPECT_FALSE(fs::exists(user.path() / ".NUTRDB.new")) << relative;
    EXPECT_FALSE(fs::exists(shared.path() / ".NUTRDB.new")) << relative;
  }
}

constexpr FoodFile::Sharing kExclusive = FoodFile::Sharing::Exclusive;

TEST(FoodFileLock, ASecondOpeningOfTheSameFileIsRefusedByAnyPath) {
  LinkedFoodFile linked;
  const TempFolder& shared = linked.shared;
  const TempFolder& user = linked.user;
  {
    FoodFile first;
    first.Open((user.path() / "NUTRDB").string(), kExclusive);
    for (const fs::path& path : {shared.path() / "NUTRDB", user.path() / "NUTRDB"}) {
      FoodFile second;
      EXPECT_THROW(second.Open(path.string(), kExclusive), FoodFileInUse) << path;
    }
    // The lock holds across the changes, which put new files in the food file's place.
    first.InsertFoodRecord(Record("A"));
    // With the insertion this makes two replacements in a row, so the lock has to pass from file
    // to file twice.
    first.DeleteFoodRecord(1);
    FoodFile second;
    EXPECT_THROW(second.Open((shared.path() / "NUTRDB").string(), kExclusive), FoodFileInUse);
  }
  // The end of the block destroyed the first FoodFile, and its lock went with it.
  FoodFile after;
  EXPECT_NO_THROW(after.Open((shared.path() / "NUTRDB").string(), kExclusive));
}

// A food file with a second name in another folder: one program holds it by either name, and
// a change is refused, since the new file would take one name and part the folders' foods.
TEST(FoodFileLock, AHardLinkedFoodFileIsOneProgramsAndNoChangePartsIt) {
  TempFolder a, b;
  a.Write("NUTRDB", NumberedFoodFile(3));
  fs::create_hard_link(a.path() / "NUTRDB", b.path() / "NUTRDB");
  FoodFile first;
  // The second name does not prevent opening and reading; only changes are refused.
  first.Open((a.path() / "NUTRDB").string(), kExclusive);
  FoodFile second;
  EXPECT_THROW(second.Open((b.path() / "NUTRDB").string(), kExclusive), FoodFileInUse);
  // The reason can be asked for before any change is tried, and it is the same text that the
  // exception carries.
  EXPECT_STREQ(first.ChangeRefusal(), kFoodFileLinked);
  try {
    first.InsertFoodRecord(Record("A"));
    ADD_FAILURE() << "the change went through";
  } catch (const FoodFileRefusal& refused) {
    EXPECT_STREQ(refused.what(), kFoodFileLinked);
  }
  EXPECT_THROW(first.DeleteFoodRecord(1), FoodFileRefusal);
  // A replacement under one name would have dropped the count to 1, with the other name keeping
  // the old foods.
  EXPECT_EQ(fs::hard_link_count(a.path() / "NUTRDB"), 2u);
  EXPECT_EQ(b.Read("NUTRDB"), NumberedFoodFile(3));
  EXPECT_FALSE(fs::exists(a.path() / ".NUTRDB.new"));
}

// The lock is on the file itself: a change's new file holds it from the moment it takes the
// name, and the old file, once replaced, holds none.
TEST(FoodFileLock, TheNewFileOfAChangeIsLockedAndNoLockFileIsMade) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(3));
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string(), kExclusive);
  // A descriptor stays with the file it was opened on, so after the insertion this one refers to
  // the replaced file, which no longer has a name.
  const int old = ::open((folder.path() / "NUTRDB").c_str(), O_RDONLY | O_CLOEXEC);
  file.InsertFoodRecord(Record("A"));
  // A flock lock belongs to the opening, not to the process, so this separate descriptor meets a
  // held lock just as another program would. LOCK_NB makes it return at once instead of waiting.
  EXPECT_EQ(::flock(old, LOCK_EX | LOCK_NB), 0) << "the replaced file keeps no lock";
  ::close(old);
  const int now = ::open((folder.path() / "NUTRDB").c_str(), O_RDONLY | O_CLOEXEC);
  // Even a shared lock is refused, so the lock held on the new file is an exclusive one.
  // EWOULDBLOCK tells this refusal from other errors, such as a bad descriptor.
  EXPECT_NE(::flock(now, LOCK_SH | LOCK_NB), 0);
  EXPECT_EQ(errno, EWOULDBLOCK);
  ::close(now);
  EXPECT_EQ(testing::NamesIn(folder), std::vector<std::string>{"NUTRDB"});
}

TEST(FoodFileLock, AProgramOnAFoodFileInUseIsRefused) {
  LinkedFoodFile linked;
  const TempFolder& shared = linked.shared;
  const TempFolder& user = linked.user;
  FoodFile first;
  first.Open((shared.path() / "NUTRDB").string(), kExclusive);
  testing::ProgramRun run;
  // The file is held by its path in the shared folder, while the program runs on the user's folder
  // and reaches the same file through the link.
  RunProgram(run, user, "Enter");
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.result.status, 1);
  EXPECT_FALSE(run.result.keepScreen);
  // rfind with position 0 finds the text only at the very start, so this checks how the reason
  // begins and leaves the rest of it open.
  EXPECT_EQ(run.result.reason.rfind("another NUTRIMAP is already using the food file ", 0), 0u)
      << run.result.reason;
}

}  // namespace
}  // namespace nutrimap
