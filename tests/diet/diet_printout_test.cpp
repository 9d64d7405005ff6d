// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_printout.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "platform/file_printer.h"
#include "program_run.h"
#include "screen_dump.h"
#include "scripted_platform.h"
#include "ui/console.h"

namespace nutrimap {
namespace {

using testing::ScriptedPlatform;

// PrintDiet is run from its question to the last of 64 printed lines, with scripted keys as the
// answer and a Printer taking the lines. The outcome, the lines received and the screen are then
// compared. Most tests use a printer that samples the screen from inside PrintLine, the moment the
// status line is up; the last two write a real file to check its encoding and the reason given for
// a failure. The totals here are passed in as finished six-character texts, so they need not agree
// with the foods of the diet.
const std::array<std::string, 5> kTotals = {"  1234", "  12.5", "   300", "    .5", "    99"};
// Ten cells of eight characters fill the 80 columns.
const std::string kKeyBar =
    "1HELP   2DIR    3DELFOOD4FOODFIL5PRINT  6SAVEFIL7LOADFIL8NAME   9NEWDIET0EXIT   ";

// A diet of three lines, one with the pound sign of the PC character set (code 156).
DietState ThreeLineDiet(const std::string& name) {
  DietState diet;
  diet.DietName = name;
  // A diet line is a quantity right-aligned in four characters, followed directly by the food
  // record.
  diet.DietList[0] = "   2" + testing::Record("APPLES, RAW", "52", "2.4", "13.8", ".2", ".3");
  // The literal is split after \x9C because a hex escape takes in every hex digit that follows,
  // and the 1 of "1 LOAF" would become part of it.
  diet.DietList[1] = "  10" + testing::Record(
                                  "BREAD, WHITE \x9C"
                                  "1 LOAF",
                                  "266", "2.7", "49", "3.3");
  diet.DietList[2] = "9999" + testing::Record("WATER", "0", "0", "0", "0", "0");
  return diet;
}

// A printed page as text: one line between bars per printed line, in UTF-8.
std::string PageText(const std::vector<std::string>& lines) {
  std::string text;
  // The bars make trailing spaces visible, so a line of the wrong width shows in the golden text.
  for (const std::string& line : lines) text += "|" + Cp437ToUtf8(line) + "|\n";
  return text;
}

// A printer that notes row 23 of the screen as each line is printed, and can refuse every
// line from a given one on.
class WatchingPrinter : public Printer {
 public:
  explicit WatchingPrinter(const Screen& screen) : screen_(screen) {}
  bool PrintLine(const std::string& cp437) override {
    if (lines.size() >= failFrom) return false;
    lines.push_back(cp437);
    row23.push_back(screen_.RowText(23));
    return true;
  }
  void SetWidth(int) override { widthSet = true; }
  std::vector<std::string> lines;
  std::vector<std::string> row23;
  size_t failFrom = SIZE_MAX;
  bool widthSet = false;

 private:
  // A reference to the live screen, not a copy, so each sample shows row 23 as it stands at that
  // line; the screen must outlive the printer.
  const Screen& screen_;
};

// The order of the members matters: they are built from top to bottom, the console from
// io.platform and the printer from the console's screen.
struct Printing {
  ScriptedPlatform io;
  Console console{io.platform};
  WatchingPrinter printer{console.screen};

  // Can be called again on the same object: the keys are added to the script, and the printer's
  // lines pile up over the runs.
  PrintDietOutcome Run(const DietState& diet, const std::string& keys) {
    io.keyboard.Add(keys);
    return PrintDiet(console, printer, io.clock.Today(), diet, kTotals);
  }
};

TEST(DietPrintout, TheQuestionAndStatusLineNameTheDietOrCallItUnnamed) {
  struct Case {
    std::string name;
    std::string question;  // row 23 from column 13 as the answer is awaited
    // Counted from 1. For DINNER the question has 54 characters from column 13, so its final Y
    // stands at 13 + 53 = 66.
    int answerColumn;
    std::string status;  // row 23 from column 11 while printing
    std::string firstLine;
  };
  // Comes from the scripted clock's Today(), which Run passes on. In a named title the gap before
  // it is a fixed 26 spaces, so a longer name pushes the date to the right.
  const std::string date = " DATE: 22-12-26";
  const Case cases[] = {
      {"          ", "   READY TO PRINTOUT UN-NAMED DIETFILE (Y/N) ?    Y", 63,
       " PLEASE WAIT UN-NAMED DIETFILE BEING PRINTED OUT ",
       " PRINTOUT UN-NAMED DIETFILE " + std::string(36, ' ') + date},
      {"DINNER", " READY TO PRINTOUT DIETFILE NAMED: DINNER (Y/N) ?    Y", 66,
       " PLEASE WAIT DIETFILE NAME :  DINNER BEING PRINTED OUT ",
       " PRINTOUT OF DIETFILE NAMED DINNER" + std::string(26, ' ') + date},
      // Twenty characters, the longest name: the answer lands in the last column and the
      // title line is printed whole, past 80 characters.
      {"ABCDEFGHIJKLMNOPQRST",
       " READY TO PRINTOUT DIETFILE NAMED: ABCDEFGHIJKLMNOPQRST (Y/N) ?    Y", 80,
       " PLEASE WAIT DIETFILE NAME :  ABCDEFGHIJKLMNOPQRST BEING PRINTED OUT ",
       " PRINTOUT OF DIETFILE NAMED ABCDEFGHIJKLMNOPQRST" + std::string(26, ' ') + date},
  };
  for (const Case& c : cases) {
    Printing asking;
    // With no keys in the script the first read throws, which leaves the display's last frame at
    // the moment the answer is awaited.
    EXPECT_THROW(asking.Run(ThreeLineDiet(c.name), ""), testing::ScriptExhausted);
    const Screen& shown = asking.io.display.last;
    EXPECT_EQ(shown.RowText(23).substr(12, c.question.size()), c.question) << c.name;
    EXPECT_EQ(shown.At(23, 13).attr, 0x60) << c.name;
    EXPECT_EQ(shown.At(23, c.answerColumn).attr, asking.console.colours.EntryAttr) << c.name;

    // A fresh set, since the exception abandoned the first one in the middle of its question.
    Printing printing;
    EXPECT_EQ(printing.Run(ThreeLineDiet(c.name), "Enter"), PrintDietOutcome::Printed);
    ASSERT_EQ(printing.printer.lines.size(), 64u) << c.name;
    EXPECT_EQ(printing.printer.lines[0], c.firstLine);
    // One sample per printed line, so the status must stand from the first line to the last.
    for (const std::string& row : printing.printer.row23) {
      EXPECT_EQ(row.substr(0, 10), std::string(10, ' ')) << c.name;
      EXPECT_EQ(row.substr(10, c.status.size()), c.status) << c.name;
    }
    EXPECT_FALSE(printing.printer.widthSet) << "the page sets no line width";
  }
}

TEST(DietPrintout, ThePrintedPagesOfANamedAndAnUnnamedDiet) {
  for (const char* name : {"DINNER", "          "}) {
    Printing printing;
    printing.Run(ThreeLineDiet(name), "Enter");
    const std::string golden = name[0] == ' ' ? "diet_printout_unnamed" : "diet_printout_dinner";
    // An empty result means that the page matches its golden text.
    EXPECT_EQ(testing::CompareGoldenText(PageText(printing.printer.lines), golden), "");
  }
}

TEST(DietPrintout, EveryAnswerButYesPrintsNothing) {
  struct Case {
    const char* keys;
    bool prints;
  };
  // Y is already in the field, so Enter alone accepts it. Del removes it, and Enter on the blank
  // then counts as no. A typed letter answers at once, without Enter.
  const Case cases[] = {{"Enter", true}, {"Y", true},          {"y", true},    {"N", false},
                        {"n", false},    {"Del Enter", false}, {"Del Y", true}};
  for (const Case& c : cases) {
    Printing printing;
    const PrintDietOutcome outcome = printing.Run(ThreeLineDiet("DINNER"), c.keys);
    EXPECT_EQ(outcome, c.prints ? PrintDietOutcome::Printed : PrintDietOutcome::NotPrinted)
        << c.keys;
    EXPECT_EQ(printing.printer.lines.size(), c.prints ? 64u : 0u) << c.keys;
    EXPECT_EQ(printing.io.keyboard.Remaining(), 0u) << c.keys;
    const Screen& after = printing.console.screen;
    // Row 23 and the key bar are restored whether or not the diet was printed.
    EXPECT_EQ(after.RowText(23), std::string(80, ' ')) << c.keys;
    EXPECT_EQ(after.RowText(25), kKeyBar) << c.keys;
  }
}

TEST(DietPrintout, PrintingTwiceGivesTheSamePageTwice) {
  Printing printing;
  const DietState diet = ThreeLineDiet("DINNER");
  printing.Run(diet, "Enter");
  printing.Run(diet, "Enter");
  const std::vector<std::string>& lines = printing.printer.lines;
  ASSERT_EQ(lines.size(), 128u);
  // Both runs went to one printer, so the first 64 lines are compared with the second 64.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 64),
            std::vector<std::string>(lines.begin() + 64, lines.end()));
}

TEST(DietPrintout, AFullDietPrintsSlotsZeroToNineteenOnly) {
  DietState diet;
  for (size_t slot = 0; slot < 21; ++slot)
    diet.DietList[slot] = "   1" + testing::Record("FOOD " + std::to_string(slot));
  const std::vector<std::string> page = DietPage(diet, kTotals, {1, 2, 2027});
  ASSERT_EQ(page.size(), 64u);
  // Five heading lines come first, so slot n is printed at index 5 + n: slot 19 at 24, and the
  // rule at 25. Food lines are padded to 71 characters.
  EXPECT_EQ(page[5], "      1        FOOD 0" + std::string(50, ' '));
  EXPECT_EQ(page[24], "      1        FOOD 19" + std::string(49, ' '));
  EXPECT_EQ(page[25], std::string(80, '-')) << "slot 20 is not printed";
  // The unnamed title takes 28 characters and 36 spaces, so the date starts at 64. The year keeps
  // its last two digits.
  EXPECT_EQ(page[0].substr(64), " DATE: 01-02-27");
}

TEST(DietPrintout, APrinterThatRefusesALineIsReportedAndTheRestIsNotSent) {
  // With 0 the title itself is refused; with 5 the headings pass and the first food line is
  // refused.
  for (size_t failFrom : {size_t{0}, size_t{5}}) {
    Printing printing;
    printing.printer.failFrom = failFrom;
    const DietState diet = ThreeLineDiet("DINNER");
    // F5 is the PRINT key: if it and the Enter after it outlived the alert, they could start a
    // second printout and answer its question.
    EXPECT_EQ(printing.Run(diet, "Enter +F5 +Enter"), PrintDietOutcome::PrinterFailed);
    EXPECT_EQ(printing.printer.lines.size(), failFrom);
    // As the alert sounded: the framed report, blinking, on row 23.
    const Screen& shown = printing.io.display.last;
    const std::string framed = " \x1A\x1A PRINTOUT COULD NOT BE WRITTEN \x1B\x1B ";
    // The framed text has 37 characters; the 43 columns left over are split 21 and 22 to centre
    // it.
    EXPECT_EQ(shown.RowText(23), std::string(21, ' ') + framed + std::string(22, ' '));
    EXPECT_EQ(shown.At(23, 26).attr, 0x97);
    EXPECT_EQ(printing.io.speaker.sounds.size(), 4u);
    // Three pauses for four sounds: one between each pair and none after the last.
    EXPECT_EQ(printing.io.clock.sleeps, (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(printing.io.keyboard.Remaining(), 0u) << "keys typed during the alert are dropped";
    // Afterwards row 23 is clear, the key bar whole, and the diet as it was.
    EXPECT_EQ(printing.console.screen.RowText(23), std::string(80, ' '));
    EXPECT_EQ(printing.console.screen.RowText(25), kKeyBar);
  }
}

TEST(DietPrintout, ThePrintoutFileGetsThePageInUtf8) {
  // Declared before the printer, so the folder is removed only after the printer is gone.
  testing::TempFolder folder;
  ScriptedPlatform io;
  io.keyboard.Add("Enter");
  Console console(io.platform);
  FilePrinter printer((folder.path() / "PRINTOUT.TXT").string());
  const DietState diet = ThreeLineDiet("DINNER");
  ASSERT_EQ(PrintDiet(console, printer, io.clock.Today(), diet, kTotals),
            PrintDietOutcome::Printed);
  std::string expected;
  for (const std::string& line : DietPage(diet, kTotals, io.clock.Today()))
    expected += Cp437ToUtf8(line) + "\n";
  // The printer still exists here, so the lines must have reached the file by the time PrintDiet
  // returns.
  const std::string written = folder.Read("PRINTOUT.TXT");
  EXPECT_EQ(written, expected);
  // The expected text above uses the same conversion as the file might, so the pound sign is also
  // checked by its UTF-8 bytes, C2 A3.
  EXPECT_NE(written.find("BREAD, WHITE \xC2\xA3"
                         "1 LOAF"),
            std::string::npos);
}

// Fails as the POSIX write call does, returning -1 with the reason in errno; the report's words
// come from that code.
ssize_t DiskFull(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}
ssize_t TooLarge(int, const void*, size_t) {
  errno = EFBIG;
  return -1;
}

// The printout file's failure is told with the system's reason, in the screens' capitals,
// in the frame every printout failure has.
TEST(DietPrintout, APrintoutFileThatFailsIsReportedWithItsReason) {
  struct Case {
    WriteCall write;
    bool folderInTheWay;  // PRINTOUT.TXT is a folder: the file cannot be opened
    const char* reason;
  };
  const Case cases[] = {
      {DiskFull, false, "NO SPACE LEFT ON DEVICE"},
      {TooLarge, false, "FILE TOO LARGE"},
      {nullptr, true, "IS A DIRECTORY"},
  };
  for (const Case& c : cases) {
    testing::TempFolder folder;
    // Done before the printer is made, so the name is already taken whenever the file is opened.
    if (c.folderInTheWay) std::filesystem::create_directory(folder.path() / "PRINTOUT.TXT");
    ScriptedPlatform io;
    io.keyboard.Add("Enter");
    Console console(io.platform);
    FilePrinter printer((folder.path() / "PRINTOUT.TXT").string(), c.write);
    EXPECT_EQ(PrintDiet(console, printer, io.clock.Today(), ThreeLineDiet("DINNER"), kTotals),
              PrintDietOutcome::PrinterFailed);
    // A printer with a reason adds a colon and the reason to the text that a plain refusal shows.
    const std::string framed =
        " \x1A\x1A PRINTOUT COULD NOT BE WRITTEN: " + std::string(c.reason) + " \x1B\x1B ";
    // Searched for rather than compared at a fixed column, because the length of the reason moves
    // the centred text.
    EXPECT_NE(io.display.last.RowText(23).find(framed), std::string::npos)
        << io.display.last.RowText(23);
    EXPECT_EQ(io.speaker.sounds.size(), 4u);
  }
}

}  // namespace
}  // namespace nutrimap
