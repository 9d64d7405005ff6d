// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "diet/diet_save_load.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "diet/diet_screen.h"
#include "food/food_file.h"
#include "food/food_file_endings.h"
#include "food/food_file_settings.h"
#include "platform/file_replacement.h"
#include "platform/write_target.h"
#include "ui/console.h"
#include "ui/edit_field.h"
#include "ui/messages.h"
#include "ui/screen_helpers.h"

namespace nutrimap {
namespace {

// The reason of a failed save in capitals, as the program writes its messages.
std::string SaveFailureText(const std::string& reason) {
  std::string text = " ** DIETFILE NOT SAVED: " + reason + " ** ";
  if (text.size() > 66) text.resize(66);
  return text;
}

// Why the diet must not be saved under its name, before anything is written: a file nobody
// may write is kept, as an editor keeps one, and a folder that takes no new file takes no
// save. Whether the name leads to a food file is the replacement's to check, on the very
// file it replaces.
std::optional<std::string> SaveRefusal(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0)
    return "THE FILE IS READ-ONLY";
  if (!FolderTakesNewFile(path.string()) && (errno == EACCES || errno == EROFS))
    return "THE FOLDER IS READ-ONLY";
  return std::nullopt;
}

// Saves the diet, or says why it could not.
std::optional<std::string> SaveFailure(const std::filesystem::path& folder, const DietState& diet,
                                       const FileCalls& calls) {
  const std::filesystem::path path = DietFilePath(folder, diet.DietName);
  if (auto refusal = SaveRefusal(path)) return refusal;
  // A name linked to the food file would put the diet in place of the only copy of the
  // foods (or of another folder's, in use).
  TargetChecks checks;
  checks.guarded = {(folder / FoodFileName).string()};
  checks.guardedBeside = {std::string(FoodFileName)};
  try {
    WriteDietFile(path, diet, calls, checks);
  } catch (const FileReplaceError& failure) {
    if (failure.refusal)
      return failure.refusal->kind == WriteRefusal::Kind::Guarded
                 ? "THE NAME LEADS TO THE FOODFILE " + std::string(FoodFileName)
                 : std::string("THE NAME LEADS TO A FOODFILE IN USE");
    return UpperCase437(failure.reason);
  }
  return std::nullopt;
}

}  // namespace

void SaveDiet(Console& console, DietState& diet, FoodFile& food,
              const std::filesystem::path& folder, const FileCalls& calls) {
  KeepKeyCell(console, 6);
  if (DietIsEmpty(diet)) {
    ReportEmptyDiet(console);
    return;
  }
  console.UsePrompt();
  if (!DietIsNamed(diet)) {
    console.WriteAt(23, 20, "       ** DIETFILE NOT NAMED **         ");
    console.screen.NewLine();
    Alert(console);
  } else {
    const int length = static_cast<int>(diet.DietName.size());
    console.WriteAt(23, 20, " SAVE DIETFILE NAMED " + diet.DietName + " (Y/N) ? ");
    std::string answer = "Y";
    AskYesNo(console, 23, length + 50, answer);
    if (answer == "Y") {
      console.UseNormal();
      console.WriteAt(23, 15, " ** PLEASE WAIT SAVING DIETFILE NAMED " + diet.DietName + " ** ");
      console.screen.NewLine();
      console.Show();  // the flush to disk may take a moment
      VerifyMarkerSum(console, food);
      if (const auto reason = SaveFailure(folder, diet, calls)) {
        ClearRow23(console);
        console.UsePrompt();
        console.WriteAt(23, 15, SaveFailureText(*reason));
        console.screen.NewLine();
        Alert(console);
      } else {
        diet.DietModified = false;
      }
    }
  }
  ClearRow23(console);
  DrawDietKeyBar(console);
  ClearRow23(console);
}

LoadOutcome LoadDiet(Console& console, DietState& diet, FoodFile& food,
                     const std::filesystem::path& folder) {
  KeepKeyCell(console, 7);
  if (!DietIsNamed(diet)) {
    ShowFramedMessage(console, 23, 29, "DIETFILE NOT NAMED");
    Alert(console);
    DrawDietKeyBar(console);
    return LoadOutcome::NameDiet;
  }
  const int length = static_cast<int>(diet.DietName.size());
  console.UsePrompt();
  console.WriteAt(23, 16, " READY TO LOAD DIETFILE NAMED " + diet.DietName + " (Y/N) ? ");
  std::string answer = "Y";
  AskYesNo(console, 23, length + 53, answer);
  if (answer == "N" || answer == "n") {
    DrawDietKeyBar(console);
    return LoadOutcome::NameDiet;
  }
  if (answer != "Y") {
    ClearRow23(console);
    DrawDietKeyBar(console);
    return LoadOutcome::Done;
  }
  VerifyMarkerSum(console, food);
  // The whole file is read before any slot changes, so a failure leaves the diet as it was.
  if (const auto records = ReadDietFile(DietFilePath(folder, diet.DietName))) {
    PutDietRecords(diet, *records);
    diet.DietModified = false;
  } else {
    console.UsePrompt();
    console.WriteAt(23, 15, "     **  FILE NOT FOUND  **  FILE NOT FOUND  **    ");
    console.screen.NewLine();
    Alert(console);
  }
  diet.DietList[kSpareSlot] = BlankDietLine();
  ClearRow23(console);
  DrawDietKeyBar(console);
  return LoadOutcome::Done;
}

}  // namespace nutrimap
