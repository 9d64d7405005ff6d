// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "food/food_add.h"

#include <algorithm>
#include <exception>
#include <string>

#include "base/char_sets.h"
#include "base/key_code.h"
#include "base/key_names.h"
#include "base/number_text.h"
#include "base/trim.h"
#include "food/food_change_failure.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/food_heading.h"
#include "food/food_list.h"
#include "food/food_record.h"
#include "food/food_search.h"
#include "food/nutrient_table.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// The five value fields in record order. Each is as wide as it may be long, and its text is
// normalised to that width.
struct ValueField {
  const char* prompt;
  int promptColumn;
  int column;  // the field on row 23 stands where the value stands in the record
  int length;
  bool decimal;  // a point may be typed
};
constexpr ValueField kValueFields[] = {
    {"ENTER CALS", 50, 58, 3, false},           {"ENTER FIBRE gm", 51, 62, 4, true},
    {"ENTER CARBOHYDRATE gm", 49, 67, 4, true}, {"TOTAL FAT gm", 64, 72, 4, true},
    {"TOTAL PROTEIN gm", 64, 77, 4, true},
};
constexpr int kValueFieldCount = static_cast<int>(std::size(kValueFields));

std::string FullText() {
  return "THE FOODFILE IS FULL (" + std::to_string(kListReach) +
         " FOODS): DELETE A FOOD BEFORE ADDING ONE";
}

// The description as stored: no leading spaces, capitals, 56 characters.
std::string StoredDescription(const std::string& typed) {
  std::string text(TrimmedLeft(typed));
  text.resize(kDescriptionLength, ' ');
  return InCapitals(text);
}

// Asks the description; empty when it was left untouched.
std::string AskDescription(Console& console) {
  ClearRow23(console);
  ClearRow24(console);
  KeepKeyCell(console, 2);
  console.UsePrompt();
  console.WriteAt(24, 1, "ENTER FOOD DESCRIPTION");
  const EditResult entry = EditDescriptionField(console);
  if (!entry.changed) return {};
  std::string description = StoredDescription(entry.text);
  console.UseReverse();
  console.WriteAt(23, 1, description);
  ClearRow24(console);
  return description;
}

// Asks the five values after the description. False when Up left the energy field: the
// description is then to be asked again.
bool AskValues(Console& console, std::string& record) {
  const std::string exitKeys = "\r" + KeyTextOf(Key::Up);
  const std::string digits(DigitChars);
  int at = 0;
  while (at < kValueFieldCount) {
    const ValueField& field = kValueFields[at];
    console.UsePrompt();
    console.WriteAt(24, field.promptColumn, field.prompt);
    const EditResult entry =
        EditField(console, field.length, field.length, field.decimal ? "." + digits : digits, 23,
                  field.column, console.colours.EntryAttr, exitKeys, "");
    const std::string value = NormalisedNumberText(entry.text, field.length);
    console.UseReverse();
    console.WriteAt(23, field.column, value);
    ClearRow24(console);
    if (entry.exitKey == keys::kUp) {
      if (at == 0) return false;
      --at;
      // Keep the fields before the one returned to: each value is held once, the last typed.
      record.resize(static_cast<size_t>(kValueFields[at].column - 2));
      continue;
    }
    record += ' ';
    record += value;
    ++at;
  }
  return true;
}

bool Confirmed(Console& console) {
  console.UsePrompt();
  console.WriteAt(24, 30, "ENTRY OK? (Y/N)  ");
  std::string answer = "Y";
  AskYesNo(console, 24, 47, answer);
  return answer == "Y";
}

AddOutcome Finish(Console& console, AddOutcome outcome) {
  ClearRow23(console);
  DrawFoodKeyBar(console);
  // A failure stays readable on row 24 until the next function clears it. A refusal was read
  // while its alert sounded, the bar whole: it leaves as every other ending does.
  if (outcome != AddOutcome::Failed) ClearRow24(console);
  return outcome;
}

}  // namespace

AddOutcome AddFood(Console& console, FoodFile& file, FoodListView& view) {
  const char* refusal = file.ChangeRefusal();
  if (refusal != nullptr || file.EndMarkerRecord - 1 >= kListReach) {
    ReportChangeRefusal(console, refusal != nullptr ? std::string(refusal) : FullText());
    return Finish(console, AddOutcome::Refused);
  }

  std::string record;
  do {
    record = AskDescription(console);
    if (record.empty()) return Finish(console, AddOutcome::Abandoned);
  } while (!AskValues(console, record));
  if (!Confirmed(console)) return Finish(console, AddOutcome::Abandoned);

  console.UseWarning();
  console.WriteAt(24, 28, " PLEASE WAIT SORTING DATA ");
  console.Show();
  long place = 0;
  try {
    // The nutrient table knows a food by its description alone. A food typed in is known by
    // its five values, so a row of its name (left by a food deleted before, or another
    // food's, now neither's) goes first: no other food's nutrients pass for this one's.
    const NutrientTable table = NutrientTable::ForFoodFile(file.Path());
    ChangeWithNutrientTable(file.Path(), table, DroppingRowOf(table, record),
                            [&] { place = file.InsertFoodRecord(record); });
  } catch (const std::exception& failure) {
    ReportChangeFailure(console, "FOOD NOT ADDED", failure);
    return Finish(console, AddOutcome::Failed);
  }
  ShowRecord(file, view, place);
  ForceRedrawFoodList(console, file, view);
  return Finish(console, AddOutcome::Added);
}

}  // namespace nutrimap
