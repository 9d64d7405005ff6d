// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/cp437.h"
#include "food/food_file_endings.h"
#include "food/food_file_settings.h"
#include "program_run.h"
#include "ui/console.h"
#include "ui/program_end.h"

namespace nutrimap {
namespace {

using testing::MarkerRecord;
using testing::NumberedFoodFile;
using testing::Record;
using testing::TempFolder;

// One file content and the marker number expected for it, which is the number of foods plus one,
// however many markers trail.
struct OpenCase {
  const char* what;
  std::string bytes;
  long endMarkerRecord;  // 0: the file must not open
};

TEST(FoodFileOpen, FindsTheEndOfTheDataOrRefusesTheFile) {
  const std::string threeFoods = NumberedFoodFile(3);
  std::string changedLast = threeFoods;
  // Only the last byte of the marker differs, so a comparison of its beginning alone would pass
  // it.
  changedLast.back() = 'X';
  const OpenCase cases[] = {
      {"one marker", NumberedFoodFile(3), 4},
      {"three trailing markers", NumberedFoodFile(3, 2), 4},
      {"a marker only", MarkerRecord(), 0},
      {"markers only", MarkerRecord() + MarkerRecord(), 0},
      // The markers are read back in blocks of 819 records: ends on and across the edges.
      {"818 trailing markers", NumberedFoodFile(3, 817), 4},
      {"819 trailing markers", NumberedFoodFile(3, 818), 4},
      {"820 trailing markers", NumberedFoodFile(3, 819), 4},
      {"5,000 trailing markers", NumberedFoodFile(3, 4999), 4},
      {"819 foods under 819 markers", NumberedFoodFile(819, 818), 820},
      {"5,000 markers only", NumberedFoodFile(0, 4999), 0},
      {"last character changed", changedLast, 0},
      {"no marker at all", Record("APPLES"), 0},
      {"empty", "", 0},
      {"39 stray bytes after the marker", threeFoods + std::string(39, 'x'), 4},
      {"41 stray bytes: a partial record padded with zeros", threeFoods + std::string(41, 'x'), 0},
      // A half record rounds to the even neighbour: 4 records and a half count as 4 ...
      {"40 stray bytes after 4 records", threeFoods + std::string(40, 'x'), 4},
      // ... while 3 and a half count as 4, whose second half is missing.
      {"40 stray bytes after 3 records", NumberedFoodFile(2) + std::string(40, 'x'), 0},
  };
  for (const OpenCase& c : cases) {
    TempFolder folder;
    folder.Write("NUTRDB", c.bytes);
    FoodFile file;
    if (c.endMarkerRecord == 0) {
      EXPECT_THROW(file.Open((folder.path() / "NUTRDB").string()), FoodFileError) << c.what;
    } else {
      // An ASSERT, since a file that failed to open has no marker number worth comparing.
      ASSERT_NO_THROW(file.Open((folder.path() / "NUTRDB").string())) << c.what;
      EXPECT_EQ(file.EndMarkerRecord, c.endMarkerRecord) << c.what;
    }
  }
}

TEST(FoodFileOpen, AMissingFileIsRefusedAndNotCreated) {
  TempFolder folder;
  FoodFile file;
  EXPECT_THROW(file.Open((folder.path() / "NUTRDB").string()), FoodFileError);
  // An opening that creates what it does not find would leave an empty file here.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "NUTRDB"));
}

TEST(FoodFileRecords, ReadPastTheEndGivesZerosAndAFileGrownBehindItIsReadToItsNewEnd) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(2));
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string());
  EXPECT_EQ(file.ReadFoodRecord(2).substr(0, 9), "FOOD 0002");
  // Two foods and the marker end at record 3. LastRecord then repeats what this latest read gave,
  // zeros included.
  EXPECT_EQ(file.ReadFoodRecord(4), std::string(80, '\0'));
  EXPECT_EQ(file.LastRecord(), std::string(80, '\0'));

  folder.WriteRecord("NUTRDB", 4, "SHORT");
  // The count follows the file's present size, not the size it had when it was opened.
  EXPECT_EQ(file.RecordCount(), 4);
  // The short text comes back filled with spaces to 80, not with the zeros that a read past the
  // end gives.
  EXPECT_EQ(file.ReadFoodRecord(4), "SHORT" + std::string(75, ' '));
  folder.WriteRecord("NUTRDB", 1, std::string(90, 'Z'));
  EXPECT_EQ(file.ReadFoodRecord(1), std::string(80, 'Z'));
  // The 90 characters written to record 1 were cut at 80; ten more would have overwritten the
  // start of this record.
  EXPECT_EQ(file.ReadFoodRecord(2).substr(0, 9), "FOOD 0002");
}

TEST(FoodFileRecords, ABlockReadGivesWhatSingleReadsGive) {
  TempFolder folder;
  folder.Write("NUTRDB", NumberedFoodFile(2));
  FoodFile file;
  file.Open((folder.path() / "NUTRDB").string());
  // The file has three records, so a block of three from record 1 just fits, one from record 2
  // runs one record past the end, and one from record 3 runs two past it.
  for (long first : {1L, 2L, 3L}) {
    std::string single;
    for (long n = first; n < first + 3; ++n) single += file.ReadFoodRecord(n);
    EXPECT_EQ(file.ReadFoodRecords(first, 3), single) << "from record " << first;
    EXPECT_EQ(file.LastRecord(), single.substr(160)) << "from record " << first;
  }
}

TEST(FoodRecordLayout, ValuesStandRightAlignedInTheirColumns) {
  const std::string record = Record("APPLES, RAW", "95", "0.5", "25", "12.", "1.50");
  ASSERT_EQ(record.size(), 80u);
  // The description takes 56 characters and the numbers the other 24. Values are stored in their
  // shortest form: 0.5 loses its leading zero, 12. its point and 1.50 its last zero.
  EXPECT_EQ(record.substr(56), "  95   .5   25   12  1.5");
  EXPECT_EQ(record.substr(61, 4), "  .5");  // fibre 0.5 in columns 62-65
}

// Each test gets its own folder, screen and file. The console is built on io.platform, so io has
// to be declared before it.
class FoodFileEndings : public ::testing::Test {
 protected:
  testing::ScriptedPlatform io;
  Console console{io.platform};
  TempFolder folder;
  FoodFile file;

  void OpenWith(const std::string& bytes) {
    folder.Write("NUTRDB", bytes);
    file.Open((folder.path() / "NUTRDB").string());
  }
};

TEST_F(FoodFileEndings, AnIntactMarkerPassesTheCheck) {
  OpenWith(NumberedFoodFile(3));
  EXPECT_NO_THROW(VerifyMarkerSum(console, file));
}

TEST_F(FoodFileEndings, ATamperedMarkerEndsWithTheMessageOnRowOne) {
  OpenWith(NumberedFoodFile(3));
  std::string tampered = MarkerRecord();
  tampered[40] = 'A';
  // Changed only after the opening, because Open itself refuses a file that does not end in an
  // intact marker and the check would not be reached.
  folder.WriteRecord("NUTRDB", file.EndMarkerRecord, tampered);
  try {
    VerifyMarkerSum(console, file);
    FAIL() << "the check passed a changed marker";
  } catch (const ProgramEnd& end) {
    EXPECT_NE(end.status, 0);
    // The message is on the screen, so the end of the program must leave the screen as it is.
    EXPECT_TRUE(end.keepScreen);
  }
  const std::string row1 = console.screen.RowText(1);
  EXPECT_EQ(row1.substr(0, 8), std::string(8, ' '));
  // Offset 8 in the text is column 9 on the screen, since At counts rows and columns from 1.
  EXPECT_EQ(row1.substr(8, 63), "THE FOODFILE NUTRDB HAS BEEN TAMPERED WITH - PROGRAM TERMINATED");
  EXPECT_EQ(console.screen.At(1, 9).attr, 0x17);
}

TEST(FoodFileSettings, TheMarkerSortsAfterEveryTypableDescriptionAndTheMessageIsStoredShifted) {
  // The cast matters where char is signed: a code above 127 would be negative there and compare
  // below 156. Insertion relies on this order, as every food has to sort before the marker.
  EXPECT_GT(static_cast<uint8_t>(EndMarker[0]), 156);  // the highest typable code is the pound
  const std::string head(MessageHead.begin(), MessageHead.end());
  EXPECT_NE(head, "THE");
}

// The sum that MarkerSum and VerifyMarkerSum compare: codes count from 0 to 255 whatever the
// sign of char, and the sum wraps at 16 bits.
TEST(FoodFileSettings, SumOfCodesCountsBytesUnsignedAndWrapsAt16Bits) {
  EXPECT_EQ(SumOfCodes(""), 0);
  // 0xB0 is 176, and 1 more makes 177; taken as a signed char it would count as -80.
  EXPECT_EQ(SumOfCodes("\xB0\x01"), 177);
  EXPECT_EQ(SumOfCodes(std::string(257, '\xFF')), 65535);  // 257 x 255
  EXPECT_EQ(SumOfCodes(std::string(258, '\xFF')), 254);    // 65790 less 65536
}

}  // namespace
}  // namespace nutrimap
