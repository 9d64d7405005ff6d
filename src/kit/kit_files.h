// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// How the kit's commands reach files: the one place that takes the lock of a running
// NUTRIMAP on a food file before a command adds to it, reading a whole input (a file or
// standard input), and putting an output in place through the one safe replacement, which
// checks and locks the very file it replaces (a command replacing a whole food file so holds
// its lock while it writes). Failures come back as the text a command reports after the
// file's name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/counted.h"
#include "food/food_file.h"
#include "food/food_file_settings.h"
#include "food/food_import.h"
#include "food/nutrient_table.h"
#include "kit/command.h"
#include "platform/file_replacement.h"

namespace nutrimap {
struct DietState;
}

namespace nutrimap::kit {

// A reason as the kit says it: the food file's refusals, which the screens show in capitals
// (FoodFile::ChangeRefusal), in the kit's words ("has more than one name (a hard link); ..."),
// the same as the kit's writers give for the same cause; any other reason as it is.
std::string KitWording(std::string_view reason);

// "nutrimap-kit NAME: MESSAGE" on err, for a message that names its file itself (a lock's
// refusal, a write target's); kFailed.
int Refusal(const Command& command, std::string_view message, CommandIo& io);

// Opens a food file to add foods to, holding the lock a running NUTRIMAP holds, and refuses
// one that holds all the foods the list shows unless forced. Nothing when it is open; else
// the command's status, the failure said.
std::optional<int> OpenToAdd(const Command& command, FoodFile& file, const std::string& path,
                             bool force, CommandIo& io);

// Stores a record where F2 would and reports it ("NUTRDB: record 12: " and the record). The
// command's status.
int AddFoodRecord(const Command& command, FoodFile& file, const std::string& path,
                  const std::string& record, CommandIo& io);

// A failure of a write that names its file: the food file or its nutrient table.
struct WriteFailure {
  std::string file;
  std::string reason;
  bool named = false;  // the reason names the file itself (a refusal): said without file
};
// The failure said: "nutrimap-kit NAME: FILE: REASON", or the refusal alone; kFailed.
int Failed(const Command& command, const WriteFailure& failure, CommandIo& io);

// Puts a whole new food file at path with its nutrient table: rows (each a food of the new
// file, by its description) beside the foods, newFoods listing the new file's records of
// the rows' descriptions, writeFood giving the food file's bytes. The table goes in first and
// the food file after it (food/nutrient_table.h), each refused like any output that would
// land on a food file in use; an existing food file is replaced only when forced.
std::optional<WriteFailure> WriteFoodsWithNutrients(
    const std::string& path, bool force, std::vector<NutrientRow> rows,
    const RecordsByDescription& newFoods, const std::function<void(FileReplacement&)>& writeFood);

// The same for foods and rows too many to hold: rows hands each row on with its food's record,
// in the food file's order, once for every pass it is called for; the rows are never held.
// Where path has neither a food file nor a table yet, so that no food of an old file can be
// misled by a row, the table is written in one pass; otherwise the tables are those chosen
// above, each written a row at a time (ChangeWithNutrientRows).
using RowsWithFoods = NutrientRowsWithFoods;
std::optional<WriteFailure> WriteFoodsWithNutrients(
    const std::string& path, bool force, const RowsWithFoods& rows,
    const std::function<void(FileReplacement&)>& writeFood);

// The same for records in memory, in the food file's order, and their rows.
std::optional<WriteFailure> WriteFoodsWithNutrients(const std::string& path, bool force,
                                                    const std::vector<std::string>& records,
                                                    std::vector<NutrientRow> rows);

// AddFoodRecord for a food with its row of the nutrient table (nullptr or a row that knows
// nothing: no row): the table goes in first, any row it held of that description replaced.
// A table that must be rewritten and holds a line that cannot be read is not rewritten: the
// command fails, naming the line. When two foods share the description, neither keeps a row,
// and the command says so.
int AddFoodRecord(const Command& command, FoodFile& file, const std::string& path,
                  const std::string& record, const NutrientRow* row, CommandIo& io);

// The first record of each wanted description (56 columns as stored), or an empty one for a
// description the file does not hold. Throws FoodFileError.
std::map<std::string, std::string> RecordsNamed(FoodFile& file,
                                                const std::set<std::string>& wanted);

// The record holding this description (56 columns as stored), or 0: found by the search F9
// makes, so in about log2 of the foods' reads. Throws FoodFileError.
long RecordHolding(FoodFile& file, std::string_view description);

// The refusal of a food a food file holds already: "holds "DESCRIPTION" already, as record N".
std::string HeldAlready(std::string_view description, long record);

// A command may not make a food file hold more foods than the list shows (kListReach)
// unless forced. The refusal for a food file that would hold `foods` foods, or nothing when it may.
std::optional<std::string> TooManyFoods(long foods, bool force);

// The named file ("-": standard input) handed to take a large block at a time until it
// ends or take returns false; the reason it cannot be read, or nothing. A folder or a
// device is refused as such rather than read.
std::optional<std::string> ReadInput(const std::string& name, CommandIo& io,
                                     const std::function<bool(std::string_view)>& take);
// The whole of the named file, or its first `most` bytes, the same way.
std::optional<std::string> ReadAll(const std::string& name, std::string& text, CommandIo& io,
                                   size_t most = std::string::npos);
// The food file NUTRIMAP works on in the diet's folder.
std::string FoodFileBeside(const std::string& diet);

// A diet file read as NUTRIMAP loads it (only the records the screen reads: a long or sparse
// tail is never read); the reason it cannot be read, or nothing.
std::optional<std::string> ReadDietInput(const std::string& name, DietState& diet, CommandIo& io);

// A CSV input fed to the import, which is finished; the reason the input cannot be read.
std::optional<std::string> FeedAll(const std::string& name, FoodImporter& importer, CommandIo& io);

using Sink = std::function<void(std::string_view)>;

// Why path cannot be replaced, looked at by name before a long piece of work: it is a
// folder, or it exists and replacing is not forced. The replacement checks again.
std::optional<std::string> CannotReplace(const std::string& path, bool force);

// The failure of a replacement said the kit's way ("exists; give --force to replace it", a
// refusal naming the file, or the reason after the file's name); kFailed.
int ReplaceFailure(const Command& command, const std::string& path, const FileReplaceError& error,
                   CommandIo& io);
// Starts putting an output at path through the one safe replacement, replacing an existing
// file only when forced, the target checked as checks say and locked from here to the
// commit: a command reading a long input starts its output first. Nothing when it cannot,
// the failure said.
std::unique_ptr<FileReplacement> StartOutput(const Command& command, const std::string& path,
                                             bool force, const TargetChecks& checks, CommandIo& io);
// Hands the output's bytes to file, a piece at a time, and puts it in place. The command's
// status, a failure said.
int FinishOutput(const Command& command, const std::string& path, FileReplacement& file,
                 const std::function<void(const Sink&)>& write, CommandIo& io);
// Both at once.
int WriteWhole(const Command& command, const std::string& path,
               const std::function<void(const Sink&)>& write, bool force,
               const TargetChecks& checks, CommandIo& io);
// A food file and a diet told apart by what they hold, whatever their names: a food file
// ends with the end-of-data marker; a diet is a whole number of 84-byte diet lines and no
// food file. What the one given for the other is, as a reader says it after the file's name
// ("NUTRDB: a food file, not a diet"; a writer refusing the file: "FISH is a food file, not
// a diet").
std::optional<std::string> NotADiet(int fd);
std::optional<std::string> NotAFoodFile(int fd);

// What no output but a food file may replace: the food file of the folder the command works
// in and the one of the folder the output goes to, and any other food file (`what`, the
// output, named in the refusal: "FISH is a food file, not a diet").
TargetChecks FoodFileChecks(std::string_view what = {});
// What a food file written whole may not replace: a diet.
TargetChecks FoodOutputChecks();

// What an error says about the file, without the file's name it may begin with.
std::string ReasonOf(const std::exception& error, const std::string& path);

// Puts an export where the arguments say: OUT (through WriteWhole, refused when it is the
// file exported or a food file) or, without it or for "-", standard output; `count` says what was
// written, for the report. The command's status.
int WriteExport(const Command& command, const std::string& source, const std::string* out,
                std::string_view bytes, bool force, const std::string& count, CommandIo& io);
// The same with the text handed to a sink a piece at a time by produce.
int WriteExport(const Command& command, const std::string& source, const std::string* out,
                const std::function<void(const Sink&)>& produce, bool force,
                const std::string& count, CommandIo& io);

// Where an output goes: OUT, or standard output without it or for "-"; the files it is made
// from, which it never replaces; food files to guard beside those of OUT's own folder.
struct OutputTarget {
  const std::string* out = nullptr;
  std::vector<std::string> sources;
  std::vector<std::string> guarded;
  bool force = false;
};
// The one writer of the kit's outputs, the others above its forms: refuses a target that is
// a source, a guarded food file or a file another program holds, then writes through
// WriteWhole and reports "COUNT written to OUT". The command's status.
int WriteOutput(const Command& command, const OutputTarget& target,
                const std::function<void(const Sink&)>& produce, const std::string& count,
                CommandIo& io);

// Counted(foods, "food", "foods"), Counted being the one way every message says a count
// (base/counted.h).
std::string FoodCount(long foods);

}  // namespace nutrimap::kit
