// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_change_failure.h"

#include "food/food_file.h"
#include "food/food_record.h"
#include "platform/file_replacement.h"
#include "ui/console.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {

// Turns an exception from a food file change into one row 24 line by its dynamic type, then shows
// it by the same path as a refusal known beforehand.
std::string ChangeFailureText(std::string_view notDone, const std::exception& failure) {
  std::string text;
  if (dynamic_cast<const FoodFileRefusal*>(&failure) != nullptr) {
    text = failure.what();
  } else {
    // Null for any other exception type, which is then told as a failed read.
    const auto* replace = dynamic_cast<const FileReplaceError*>(&failure);
    text = std::string(notDone) + ", THE FOODFILE IS UNCHANGED: " +
           InCapitals(replace != nullptr ? replace->reason : "IT COULD NOT BE READ");
  }
  // Only cuts, since resize would pad a shorter text with NULs. "FOOD NOT ADDED" and the fixed
  // words take 43 columns, leaving 36 for the cause.
  if (text.size() > 79) text.resize(79);
  return text;
}

void ReportChangeFailure(Console& console, std::string_view notDone,
                         const std::exception& failure) {
  ReportChangeRefusal(console, ChangeFailureText(notDone, failure));
}

// Does not cut the reason, so a direct caller must keep it within the row.
void ReportChangeRefusal(Console& console, std::string_view reason) {
  ClearRow24(console);
  console.UsePrompt();
  console.WriteAt(24, 1, reason);
  Alert(console);
}

}  // namespace nutrimap
