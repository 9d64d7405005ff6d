// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_printout.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/cp437.h"
#include "food/food_file.h"
#include "food/food_heading.h"
#include "platform/file_printer.h"
#include "program_run.h"
#include "ui/console.h"
#include "ui/program_end.h"
#include "ui/screen_helpers.h"

#ifndef NUTRIMAP_GOLDEN_DIR
#error "NUTRIMAP_GOLDEN_DIR must name the folder of the golden files"
#endif

namespace nutrimap {
namespace {

using testing::NumberedFoodFile;
using testing::NumberedFoodName;
using testing::TempFolder;

const std::string kRule(80, '-');
const std::string kBlank80(80, ' ');
// Answers yes to printing, no to pausing.
constexpr const char* kWithoutPause = "Enter N";

// PrintFoodList on a food file of its own, with the scripted machine. The outcome is empty
// when the script ran out while the printout was still asking.
struct Printout {
  // Members are built from top to bottom and destroyed in reverse. The console takes io.platform,
  // so io has to stay declared above it, and the folder above the file outlives the FoodFile
  // opened inside it.
  TempFolder folder;
  testing::ScriptedPlatform io;
  Console console{io.platform};
  FoodFile file;
  std::optional<FoodPrintout> outcome;

  explicit Printout(const std::string& foodFile) {
    folder.Write("NUTRDB", foodFile);
    file.Open((folder.path() / "NUTRDB").string());
    DrawFoodKeyBar(console);  // as the food screen leaves it
  }

  void Run(const std::string& keys) { Run(keys, io.printer); }
  void Run(const std::string& keys, Printer& printer) {
    io.keyboard.Add(keys);
    // Only the end of the script is swallowed here, which leaves outcome unset because the
    // assignment never completes. Anything else, such as ProgramEnd, goes on to the test.
    try {
      outcome = PrintFoodList(console, file, printer, io.clock);
    } catch (const testing::ScriptExhausted&) {
    }
  }

  // These are the lines of io.printer alone. A test that hands its own printer to Run must look at
  // that printer instead.
  const std::vector<std::string>& lines() const { return io.printer.lines; }
  // Line l (from 1) of page k (from 1).
  const std::string& Line(int k, int l) const { return lines().at((k - 1) * kPageLines + l - 1); }
  // The screen as the program last waited or sounded.
  const Screen& shown() const { return io.display.last; }
};

TEST(FoodPrintoutPages, FiftyOneFoodsAPageEachPageFilledOutToSixtySixLines) {
  struct Case {
    int foods;
    int pages;
    int extraMarkers = 0;  // the copies a deletion leaves after the marker never print
  };
  // The sizes sit around the page limit: 51 foods fill one page exactly, 52 spill a single food
  // onto a second, 102 fill two, and 120 leave 18 for the third.
  const Case cases[] = {{1, 1, 2}, {15, 1}, {51, 1}, {52, 2}, {102, 2, 1}, {120, 3}};
  for (const Case& c : cases) {
    Printout p(NumberedFoodFile(c.foods, c.extraMarkers));
    p.Run(kWithoutPause);
    ASSERT_EQ(p.outcome, FoodPrintout::Printed) << c.foods;
    ASSERT_EQ(p.lines().size(), size_t(kPageLines * c.pages)) << c.foods;
    for (int k = 1; k <= c.pages; ++k) {
      const std::string& title = p.Line(k, 1);
      EXPECT_EQ(title,
                "NUTRIMAP FOODLIST PRINTOUT                    DATE: 22-12-26       PAGE NO: " +
                    std::to_string(k) + " ")
          << c.foods << " foods, page " << k;
      EXPECT_EQ(p.Line(k, 5), kRule);
      for (int l = 6; l <= 56; ++l) {
        const int record = (k - 1) * kFoodsPerPage + l - 5;
        // Past the last food the line must be truly empty: nine spaces would not equal the empty
        // string wanted here.
        const std::string want = record <= c.foods ? NumberedFoodName(record) : "";
        EXPECT_EQ(p.Line(k, l).substr(0, 9), want)
            << c.foods << " foods, page " << k << " line " << l;
      }
      EXPECT_EQ(p.Line(k, 57), kRule);
      for (int l = 58; l <= 66; ++l) EXPECT_EQ(p.Line(k, l), "") << "page " << k << " line " << l;
    }
  }
}

TEST(FoodPrintoutPages, TheThirdPageOf120FoodsEndsWith33EmptyLinesAfterTheLastFood) {
  Printout p(NumberedFoodFile(120));
  p.Run(kWithoutPause);
  ASSERT_EQ(p.lines().size(), size_t(3 * kPageLines));
  EXPECT_EQ(p.Line(3, 6).substr(0, 9), "FOOD 0103");
  EXPECT_EQ(p.Line(3, 23), p.file.ReadFoodRecord(120)) << "a food is printed as stored";
  for (int l = 24; l <= 56; ++l) EXPECT_EQ(p.Line(3, l), "") << "line " << l;
  EXPECT_EQ(p.Line(3, 57), kRule);
}

TEST(FoodPrintoutPages, StopsBeforeRecord2500ButCountsEveryFood) {
  // With no keys the run stops at the first question, which leaves its text on the shown screen. A
  // second printout is then run through to the end.
  Printout asking(NumberedFoodFile(2550));
  asking.Run("");
  EXPECT_EQ(asking.shown().RowText(23).substr(18, 40), " READY TO PRINTOUT  2550  FOODS ? (Y/N) ");
  Printout p(NumberedFoodFile(2550));
  p.Run(kWithoutPause);
  ASSERT_EQ(p.outcome, FoodPrintout::Printed);
  // 49 pages of 51 foods are exactly 2499 records, so the last page is full and the limit leaves
  // no page partly filled.
  ASSERT_EQ(p.lines().size(), size_t(49 * kPageLines));
  EXPECT_EQ(p.Line(49, 1).substr(67), "PAGE NO: 49 ");
  EXPECT_EQ(p.Line(49, 6).substr(0, 9), "FOOD 2449");
  EXPECT_EQ(p.Line(49, 56).substr(0, 9), "FOOD 2499");
}

// A printout that runs past midnight: each page is dated when it is printed.
struct DayPerPageClock : testing::VirtualClock {
  // Every call moves on by a day, so the dates 01, 02 and 03 come out only if the printout asks
  // for the date once per page and not before the first one.
  Date Today() override { return {++day, 1, 2027}; }
  int day = 0;
};

TEST(FoodPrintoutPages, EachPageIsDatedAsItIsPrinted) {
  Printout p(NumberedFoodFile(120));
  DayPerPageClock clock;
  // Run always passes io.clock, so this test adds the keys and calls PrintFoodList itself to get
  // its own clock in.
  p.io.keyboard.Add(kWithoutPause);
  PrintFoodList(p.console, p.file, p.io.printer, clock);
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(p.Line(k, 1).substr(45, 15), " DATE: 0" + std::to_string(k) + "-01-27") << k;
}

// A golden file that cannot be opened reads as empty text, so the comparison fails instead of the
// test stopping here.
std::string GoldenText(const std::string& name) {
  std::ifstream in(std::string(NUTRIMAP_GOLDEN_DIR) + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FoodPrintoutScreen, F5PrintsTheGoldenPageAndGoesBackToTheFoodScreen) {
  TempFolder folder;
  folder.Write("NUTRDB", testing::ReadFixture("nutrdb-15"));
  testing::ProgramRun run;
  // The first Enter leads to the food screen and F5 starts the printout; Enter and N then answer
  // its two questions.
  RunProgram(run, folder, "Enter F5 Enter N");
  std::string printed;
  for (const std::string& line : run.io.printer.lines) printed += Cp437ToUtf8(line) + "\n";
  EXPECT_EQ(printed, GoldenText("food_printout_page.txt"));
  EXPECT_EQ(run.io.printer.width, 133);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.screen.RowText(23).substr(8, 62),
            " SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN ");
  EXPECT_EQ(run.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD");
}

TEST(FoodPrintoutScreen, TheQuestionsShowOnlyThePrintKeyAndAnythingButYesPrintsNothing) {
  Printout asking(NumberedFoodFile(120));
  asking.console.WriteAt(22, 1, "TOTALS");
  asking.Run("");
  const Screen& shown = asking.shown();
  EXPECT_EQ(shown.RowText(23).substr(18, 39), " READY TO PRINTOUT  120  FOODS ? (Y/N) ");
  EXPECT_EQ(shown.At(23, 19).attr, 0x60);
  // The Y is the answer already in the field, which is why a bare Enter means yes.
  EXPECT_EQ(shown.At(23, 60).ch, 'Y');
  EXPECT_EQ(shown.RowText(25), std::string(32, ' ') + "5PRINT  " + std::string(40, ' '));

  // Del followed by Enter counts as a no here, whereas the dialog between pages beeps at it and
  // asks again.
  for (const char* keys : {"N", "n", "Del Enter"}) {
    Printout p(NumberedFoodFile(120));
    p.console.WriteAt(22, 1, "TOTALS");
    p.Run(keys);
    EXPECT_EQ(p.outcome, FoodPrintout::Declined) << keys;
    EXPECT_TRUE(p.lines().empty()) << keys;
    EXPECT_EQ(p.console.screen.RowText(22).substr(0, 6), "TOTALS") << keys;
    EXPECT_EQ(p.console.screen.RowText(23), kBlank80) << keys;
    EXPECT_EQ(p.console.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD") << keys;
  }

  // A key typed ahead of the pause question is thrown away, so the question waits.
  Printout pausing(NumberedFoodFile(120));
  pausing.Run("y +N");
  EXPECT_EQ(pausing.shown().RowText(23).substr(18, 29), " PAUSE BETWEEN PAGES ? (Y/N)Y");
  EXPECT_FALSE(pausing.outcome);
}

TEST(FoodPrintoutScreen, AfterPrintingRows22And23AreBlankAndTheKeyBarIsBack) {
  // 60 foods make two pages, so the rows are checked after more than one page has gone out.
  Printout p(NumberedFoodFile(60));
  p.console.WriteAt(22, 1, "TOTALS");
  p.Run(kWithoutPause);
  ASSERT_EQ(p.outcome, FoodPrintout::Printed);
  EXPECT_EQ(p.console.screen.RowText(22), kBlank80);
  EXPECT_EQ(p.console.screen.RowText(23), kBlank80);
  EXPECT_EQ(p.console.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD");
}

TEST(FoodPrintoutPause, TheDialogComesBeforeEveryPageAndOnlyYesOrNoAnswersIt) {
  struct Case {
    const char* keys;  // after yes to printing and yes to pausing
    std::optional<FoodPrintout> outcome;
    int pages;
    int beeps;
  };
  // 120 foods make three pages and so three dialogs, one before each page and none after the last.
  // In "Y N" the first page goes out and the second is refused, which leaves one whole page.
  const Case cases[] = {
      {"", std::nullopt, 0, 0},  // waiting before the first page
      {"Enter", std::nullopt, 1, 0},      {"Y N", FoodPrintout::Stopped, 1, 0},
      {"N", FoodPrintout::Stopped, 0, 0}, {"Enter Enter y", FoodPrintout::Printed, 3, 0},
      {"Del Enter", std::nullopt, 0, 1},  {"Del Enter Del Enter Y N", FoodPrintout::Stopped, 1, 2},
      {"+N", std::nullopt, 0, 0},  // typed before the question: thrown away
  };
  for (const Case& c : cases) {
    Printout p(NumberedFoodFile(120));
    p.Run(std::string("Enter Enter ") + c.keys);
    EXPECT_EQ(p.outcome, c.outcome) << c.keys;
    EXPECT_EQ(p.lines().size(), size_t(kPageLines * c.pages)) << c.keys;
    EXPECT_EQ(p.io.speaker.sounds.size(), size_t(c.beeps)) << c.keys;
    // While the script waits, the dialog must still be on the screen with its Y, also after an
    // answer that was emptied and beeped at.
    if (!c.outcome) {
      EXPECT_EQ(p.shown().RowText(23).substr(24, 20), " CONTINUE ? (Y/N)  Y") << c.keys;
    }
  }
}

// Takes the first lines it is given, then refuses every line.
struct PrinterFailingAfter : testing::CapturePrinter {
  explicit PrinterFailingAfter(size_t n) : accepted(n) {}
  bool PrintLine(const std::string& line) override {
    ++offered;
    // Set before the line is passed on. A refused line is not added to lines, so once the limit is
    // reached the printer goes on refusing.
    failing = lines.size() >= accepted;
    return CapturePrinter::PrintLine(line);
  }
  size_t accepted;
  size_t offered = 0;
};

TEST(FoodPrintoutFailure, ARefusedLineStopsThePrintoutWithAMessageAndTheAlert) {
  struct Case {
    size_t accepted;
    const char* row22;  // row 22 keeps its text until a page has gone out
  };
  // 70 lines are the 66 of page one and 4 of page two, so a page has gone out and row 22 is blank.
  // With 0 the very first line is refused and TOTALS stays.
  const Case cases[] = {{0, "TOTALS"}, {70, "      "}};
  for (const Case& c : cases) {
    const std::string bytes = NumberedFoodFile(120);
    Printout p(bytes);
    p.console.WriteAt(22, 1, "TOTALS");
    PrinterFailingAfter printer(c.accepted);
    p.Run(kWithoutPause, printer);
    EXPECT_EQ(p.outcome, FoodPrintout::PrinterFailed) << c.accepted;
    EXPECT_EQ(printer.lines.size(), c.accepted);
    EXPECT_EQ(printer.offered, c.accepted + 1) << "nothing is sent after the refused line";
    // Told as the diet printout tells it: framed in the middle of row 23, blinking.
    const std::string framed = " \x1A\x1A PRINTOUT COULD NOT BE WRITTEN \x1B\x1B ";
    // The framed text is 37 characters long; 21 spaces before it and 22 after make up the 80
    // columns. It is read from shown() because the message is gone from the console once
    // PrintFoodList returns.
    EXPECT_EQ(p.shown().RowText(23), std::string(21, ' ') + framed + std::string(22, ' '))
        << c.accepted;
    // Column 26 is the P of PRINTOUT. 0x97 is the usual 0x17 with the blink bit 0x80 added.
    EXPECT_EQ(p.shown().At(23, 26).attr, 0x97) << c.accepted;
    EXPECT_EQ(p.io.speaker.sounds.size(), 4u) << c.accepted;
    EXPECT_EQ(p.console.screen.RowText(22).substr(0, 6), c.row22) << c.accepted;
    EXPECT_EQ(p.console.screen.RowText(23), kBlank80);
    EXPECT_EQ(p.console.screen.RowText(25).substr(0, 16), "1HELP   2ADDFOOD");
    EXPECT_EQ(p.folder.Read("NUTRDB"), bytes);
  }
}

// Stands in for the system's write call and fails as a full disk does, with -1 and errno set. The
// reason in the message comes from that errno.
ssize_t DiskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// The food list tells the printout file's reason as the diet printout does.
TEST(FoodPrintoutFailure, APrintoutFileThatFailsIsReportedWithItsReason) {
  Printout p(NumberedFoodFile(10));
  FilePrinter printer((p.folder.path() / "PRINTOUT.TXT").string(), DiskFull);
  p.Run(kWithoutPause, printer);
  EXPECT_EQ(p.outcome, FoodPrintout::PrinterFailed);
  EXPECT_NE(p.shown().RowText(23).find(
                " \x1A\x1A PRINTOUT COULD NOT BE WRITTEN: NO SPACE LEFT ON DEVICE \x1B\x1B "),
            std::string::npos)
      << p.shown().RowText(23);
}

TEST(FoodPrintoutFailure, ATamperedMarkerEndsTheProgramBeforeAnythingIsPrinted) {
  // The food file is opened while its marker is still whole, so the damage can only be noticed by
  // a later read.
  Printout p(NumberedFoodFile(120));
  {
    // The stream lives in a block of its own so that it is closed, and its byte written to disk,
    // before the printout reads the file.
    std::fstream file(p.folder.path() / "NUTRDB", std::ios::in | std::ios::out | std::ios::binary);
    // 120 foods of 80 bytes end at byte 9600, where the marker record starts; the byte changed
    // lies 40 further on, inside it.
    file.seekp(120 * 80 + 40);
    file.put('X');
  }
  try {
    p.Run(kWithoutPause);
    ADD_FAILURE() << "the printout went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 1);
  }
  EXPECT_TRUE(p.lines().empty());
  // Of the two keys in "Enter N" only the Enter was used, so the program ended between the yes to
  // printing and the pause question.
  EXPECT_EQ(p.io.keyboard.Remaining(), 1u) << "the pause question was asked";
}

}  // namespace
}  // namespace nutrimap
