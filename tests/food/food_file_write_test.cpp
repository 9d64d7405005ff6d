// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A change that cannot be written is an error the caller hears of, never a silent loss.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "food/food_file.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using testing::NumberedFood;
using testing::NumberedFoodFile;
using testing::Record;
using testing::TempFolder;

// Limits the size of files this process may write, as a full quota would, for one test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

// The real kernel's refusal (EFBIG under a file size limit, as a full quota gives it), not
// a stand-in call: an insertion, which makes the file a record longer, fails and leaves the
// file as it was; a deletion, which keeps the file's length, passes within the same limit.
TEST(FoodFileWrite, AChangePastTheFileSizeLimitThrowsAndLeavesTheFile) {
  TempFolder folder;
  const std::string bytes = NumberedFoodFile(3);
  folder.Write("NUTRDB", bytes);
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string());
  {
    const FileSizeLimit limit(bytes.size());
    try {
      file.InsertFoodRecord(Record("PAST THE LIMIT"));
      ADD_FAILURE() << "the insertion past the limit passed";
    } catch (const FileReplaceError& error) {
      EXPECT_EQ(error.error, EFBIG);
    }
    EXPECT_EQ(folder.Read("NUTRDB"), bytes);
    EXPECT_EQ(file.EndMarkerRecord, 4);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / ".NUTRDB.new"));
    file.DeleteFoodRecord(2);  // within the limit
  }
  EXPECT_EQ(file.EndMarkerRecord, 3);
  EXPECT_EQ(file.ReadFoodRecord(2), NumberedFood(3));
  EXPECT_EQ(file.RecordCount(), 4);
}

}  // namespace
}  // namespace nutrimap
