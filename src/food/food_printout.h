// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// F5 on the FOODFILE screen: prints the whole food file, 51 foods to a page of 66 lines, each
// page headed by the date and its number. Asks first whether to print and whether to pause
// before each page; reads a page's foods at a time, straight from the food file.
#pragma once

namespace nutrimap {

class Clock;
class Console;
class FoodFile;
class Printer;

enum class FoodPrintout {
  Declined,       // the first question was not answered yes: nothing printed
  Stopped,        // N at a pause between pages
  Printed,        // every page up to the end of the foods (or record 2499)
  PrinterFailed,  // a line could not be printed; reported on row 23
};

// The lines of one page, 66 in all, and the most a page may hold and where printing stops.
inline constexpr int kPageLines = 66;
inline constexpr int kFoodsPerPage = 51;
inline constexpr long kFirstUnprintedRecord = 2500;

// Checks the food file's marker before printing (which ends the program when it fails). The
// clock gives the date afresh for every page. Leaves row 23 blank, row 22 blank once a page
// went out, and the FOODFILE key bar drawn again; the food file is only read.
FoodPrintout PrintFoodList(Console& console, FoodFile& file, Printer& printer, Clock& clock);

}  // namespace nutrimap
