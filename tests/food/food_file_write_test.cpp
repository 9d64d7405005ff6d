// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A record that cannot be written is an error the caller hears of, never a silent loss.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>

#include "food/food_file.h"
#include "program_run.h"

namespace nutrimap {
namespace {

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

TEST(FoodFileWrite, AFailedWriteThrowsAndLeavesTheRecordsBeforeIt) {
  TempFolder folder;
  const std::string bytes = NumberedFoodFile(3);
  folder.Write("NUTRDB", bytes);
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string());
  {
    const FileSizeLimit limit(bytes.size());
    file.WriteFoodRecord(2, Record("CHANGED"));  // within the limit
    try {
      file.WriteFoodRecord(5, Record("PAST THE LIMIT"));
      ADD_FAILURE() << "the write past the limit passed";
    } catch (const FoodFileError& error) {
      EXPECT_EQ(std::string(error.what()), "writing the food file: File too large");
    }
  }
  EXPECT_EQ(file.ReadFoodRecord(2), Record("CHANGED"));
  EXPECT_EQ(file.RecordCount(), 4);
}

}  // namespace
}  // namespace nutrimap
