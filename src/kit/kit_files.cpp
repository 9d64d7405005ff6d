// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "kit/kit_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <istream>
#include <iterator>

#include "base/cp437.h"
#include "base/trim.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "food/food_file_settings.h"
#include "food/food_import.h"
#include "food/food_record.h"
#include "food/search_result.h"
#include "platform/file_replacement.h"
#include "platform/plain_file.h"
#include "platform/write_target.h"

namespace nutrimap::kit {

// An input is read this much at a time.
constexpr size_t kReadBlock = 1 << 20;

// Reasons are matched whole, so the text must come without a path in front: AddFoodRecord strips
// it with ReasonOf first. A reason not in the table comes back unchanged.
std::string KitWording(std::string_view reason) {
  struct Wording {
    std::string_view screen;
    std::string_view kit;
  };
  static constexpr Wording kWordings[] = {
      {kFoodFileReadOnly, "is read-only"},
      {kFoodFileLinked,
       "has more than one name (a hard link); a new file would take only this one, so it is "
       "left as it is"},
      {kFoodFileReplaced, "was replaced by another program meanwhile; nothing was added"},
  };
  for (const Wording& wording : kWordings)
    if (reason == wording.screen) return std::string(wording.kit);
  return std::string(reason);
}

// For messages that name their file themselves; Failure is for bare reasons and is given the
// file's name as well. The status is returned so that a caller can say and return it in one
// statement.
int Refusal(const Command& command, std::string_view message, CommandIo& io) {
  io.err << "nutrimap-kit " << command.name << ": " << Printable(message) << "\n";
  return kFailed;
}

// Nothing returned means the file is open, held exclusively and ready for AddFoodRecord. A status
// means that the failure has already been said and the caller only has to return it.
std::optional<int> OpenToAdd(const Command& command, FoodFile& file, const std::string& path,
                             bool force, CommandIo& io) {
  try {
    file.Open(path, FoodFile::Sharing::Exclusive);
  } catch (const FoodFileInUse&) {
    // The same words as a writer's lock gives.
    const std::optional<FileIdentity> held = IdentityOf(path);
    // The holder can be looked up only while the path still leads to a file; when its identity
    // cannot be had, the message does without it.
    return Refusal(command,
                   held ? InUseRefusal(path, *held).message
                        : path + " is in use by " + HolderWords(std::nullopt),
                   io);
  } catch (const FoodFileError& error) {
    return Failure(command, path, ReasonOf(error, path), io);
  }
  // Foods are records 1 to EndMarkerRecord - 1, so the marker's number is the count once one food
  // is added: with 3 foods the marker is record 4, and 4 is what the limit is held against.
  if (const auto problem = TooManyFoods(file.EndMarkerRecord, force))
    return Failure(command, path, *problem, io);
  return std::nullopt;
}

int AddFoodRecord(const Command& command, FoodFile& file, const std::string& path,
                  const std::string& record, CommandIo& io) {
  return AddFoodRecord(command, file, path, record, nullptr, io);
}

namespace {

constexpr const char* kExists = "exists; give --force to replace it";

// A replacement's failure of path as the reason a message gives after the file's name.
std::string ReplaceReason(const FileReplaceError& error) {
  // Exists comes first to get the kit's own wording with its hint at --force; a refusal's message
  // comes before the plain reason because it says which rule was broken.
  if (error.kind == FileReplaceError::Kind::Exists) return kExists;
  if (error.refusal) return error.refusal->message;  // it names the file itself
  return error.reason;
}

// The last member records that the reason names its file already; Failed reads it to avoid putting
// the name in front a second time.
WriteFailure FailureOf(const std::string& path, const FileReplaceError& error) {
  return {path, ReplaceReason(error), error.refusal.has_value()};
}

// The food files a write to target must not land on, by name: the working folder's and the
// one of the folder target leads into (the replacement checks them again, on the file).
std::vector<std::string> FoodFilesBeside(const std::string& target) {
  std::vector<std::string> files{std::string(FoodFileName)};
  try {
    files.push_back(FolderOf(ResolveLinks(target)) + "/" + std::string(FoodFileName));
  } catch (const FileReplaceError&) {
    // a link chain that loops: the write itself is refused
  }
  return files;
}

// The first line of a table that cannot be read, as a reason; nothing when it reads whole.
std::optional<std::string> Unreadable(const NutrientTable& table) {
  // A reason that concerns the whole table goes before those of single lines, and of these only
  // the first is told.
  if (!table.Unreadable().empty()) return table.Unreadable();
  if (table.Problems().empty()) return std::nullopt;
  const NutrientProblem& first = table.Problems().front();
  return "line " + std::to_string(first.line) + ": " + first.reason;
}

// Why a write must not land on the nutrient table's file, or nothing.
std::optional<std::string> TableRefusal(const std::string& tablePath) {
  if (const auto wrong = RefuseWriteTarget(tablePath, FoodFilesBeside(tablePath)))
    return wrong->message;
  return std::nullopt;
}

}  // namespace

// Everything that can refuse is worked out before the file is touched: the rows wanted afterwards,
// the foods of those names before and after, and from both the change to the table. Only then does
// ChangeWithNutrientTable run the insertion together with that change. A null row, or one whose
// values are all unknown, adds no row.
int AddFoodRecord(const Command& command, FoodFile& file, const std::string& path,
                  const std::string& record, const NutrientRow* row, CommandIo& io) {
  const std::string key = DescriptionKey(record);
  const std::string tablePath = NutrientTablePath(path);
  try {
    const NutrientTable old = NutrientTable::ForFoodFile(path);
    // The rows once the food is in: the old ones, that of its description given to it.
    std::vector<NutrientRow> rows;
    bool placed = false;
    // One pass merges the new row in and keeps the order of descriptions: with rows A and C and
    // key B, A is kept, then B goes in just before C. An old row of the same description is
    // dropped, so the new one takes its place instead of standing beside it.
    for (const NutrientRow& kept : old.Rows()) {
      if (kept.description == key) continue;
      if (!placed && row != nullptr && KnowsAny(row->values) && key < kept.description) {
        rows.push_back({key, row->source, row->values});
        placed = true;
      }
      rows.push_back(kept);
    }
    // Reached when no kept row sorts after the key, which includes an empty table: the new row
    // goes last.
    if (!placed && row != nullptr && KnowsAny(row->values))
      rows.push_back({key, row->source, row->values});
    std::set<std::string> keys = KeysOf(rows);
    // The key is added even when it has no row, so that foods already bearing this name are found;
    // the count for the warning below depends on it.
    keys.insert(key);
    const RecordsByDescription oldFoods = FoodsNamed(file, keys);
    RecordsByDescription newFoods = oldFoods;
    // The file still holds only the old foods here; newFoods describes it as it will be after the
    // insertion.
    newFoods[key].push_back(record);
    const TableChange change = PlanTableChange(rows, old, oldFoods, newFoods);
    // A table with unreadable lines stops the addition only when the table would have to change.
    // Otherwise the food goes in and the table stays as it is.
    if (change.before || change.after) {
      if (const auto problem = Unreadable(old))
        return Failure(command, tablePath,
                       *problem + "; it is not rewritten (nutrimap-kit check lists what to mend)",
                       io);
      if (const auto refused = TableRefusal(tablePath)) return Refusal(command, *refused, io);
    }
    long n = 0;
    // The insertion is handed over as a callback so that it takes place at the right point of the
    // table's change; n has the record's number only once this call returns.
    ChangeWithNutrientTable(path, old, change, [&] { n = file.InsertFoodRecord(record); });
    io.out << Printable(path) << ": record " << n << ": " << Printable(Cp437ToUtf8(record)) << "\n";
    // A row belongs to a description, so two foods of one name cannot both claim it. One APPLE in
    // the file and another added make 2, and the warning is given if either the new food or the
    // old table had a row for that name.
    if (newFoods[key].size() > 1 &&
        ((row != nullptr && KnowsAny(row->values)) || old.Find(key) != nullptr))
      io.err << "nutrimap-kit " << command.name << ": warning: " << newFoods[key].size()
             << " foods are named \"" << Printable(Cp437ToUtf8(key))
             << "\": the nutrient table keeps a row for neither\n";
  } catch (const FoodFileError& error) {
    return Failure(command, path, KitWording(ReasonOf(error, path)), io);
  } catch (const FileReplaceError& error) {
    // The food file's own replacement, or the table's (whose message names it).
    const std::string_view what = error.what();
    // The table's path has to be the one tested: it begins with the food file's path, as
    // NUTRDB.nutrients begins with NUTRDB, so a test for the food file's path would match both.
    return Failed(command, FailureOf(what.starts_with(tablePath) ? tablePath : path, error), io);
  }
  return kDone;
}

// Writes a whole new food file together with the rows its foods need. Refusals that can be known
// beforehand come first; then the old table and the old foods are read, because the plan compares
// them with the new ones and they are gone after the replacement.
std::optional<WriteFailure> WriteFoodsWithNutrients(
    const std::string& path, bool force, std::vector<NutrientRow> rows,
    const RecordsByDescription& newFoods, const std::function<void(FileReplacement&)>& writeFood) {
  if (auto problem = CannotReplace(path, force)) return WriteFailure{path, *problem};
  const std::string tablePath = NutrientTablePath(path);
  const NutrientTable old = NutrientTable::ForFoodFile(path);
  // KeysOf needs the rows whole, so this must stay ahead of the next statement, which moves them
  // away.
  const RecordsByDescription oldFoods = FoodsNamed(path, KeysOf(rows));
  const TableChange change = PlanTableChange(std::move(rows), old, oldFoods, newFoods);
  if (change.before || change.after)
    if (const auto refused = TableRefusal(tablePath))
      return WriteFailure{tablePath, *refused, true};
  try {
    ChangeWithNutrientTable(path, old, change,
                            [&] { ReplaceFoodFile(path, force, writeFood, FoodOutputChecks()); });
  } catch (const FoodWriteError& error) {
    // FailureOf takes a FoodWriteError as a FileReplaceError too, so this handler must stay ahead
    // of the general one, which would blame the table for a failure of the food file.
    return FailureOf(path, error);
  } catch (const FileReplaceError& error) {
    return FailureOf(tablePath, error);
  }
  return std::nullopt;
}

// Here the rows come one at a time from a function instead of a vector, so a large table need not
// be held in memory by the caller. Where either file exists the change is planned against it;
// where neither does, a shorter way writes the table and then the foods.
std::optional<WriteFailure> WriteFoodsWithNutrients(
    const std::string& path, bool force, const RowsWithFoods& rows,
    const std::function<void(FileReplacement&)>& writeFood) {
  const std::string tablePath = NutrientTablePath(path);
  std::error_code error;
  // The link itself is looked at, so a link leading nowhere counts as something there. So does a
  // path whose status cannot be had: only a plain "not found" opens the shorter way.
  const auto absent = [&error](const std::string& name) {
    return std::filesystem::symlink_status(name, error).type() ==
           std::filesystem::file_type::not_found;
  };
  if (!absent(path) || !absent(tablePath)) {
    // Something there already: the tables PlanTableChange would choose, a row at a time.
    if (auto problem = CannotReplace(path, force)) return WriteFailure{path, *problem};
    // Set by the callback below, which returns false just when it has a refusal. A false result is
    // read as that refusal and dereferenced without a test, so the callback must not return false
    // for another reason.
    std::optional<std::string> refused;
    try {
      if (!ChangeWithNutrientRows(
              path, rows, [&] { return !(refused = TableRefusal(tablePath)); },
              [&] { ReplaceFoodFile(path, force, writeFood, FoodOutputChecks()); }))
        return WriteFailure{tablePath, *refused, true};
    } catch (const FoodWriteError& failure) {
      return FailureOf(path, failure);
    } catch (const FileReplaceError& failure) {
      return FailureOf(tablePath, failure);
    }
    return std::nullopt;
  }
  if (auto problem = CannotReplace(path, force)) return WriteFailure{path, *problem};
  // Nothing there yet: the whole table goes in first (a row without its food misleads no one),
  // then the food file; a table of rows that know nothing is not written at all.
  bool known = false;
  try {
    FileReplacement table(tablePath);
    table.Write(NutrientHeaderLine());
    // Whether some row knows a value is certain only after the last one, so each row is written as
    // it comes and known decides at the end whether the table is committed.
    rows([&](const NutrientRow& row, std::string_view) {
      known = known || KnowsAny(row.values);
      table.Write(NutrientRowLine(row));
    });
    if (known) {
      if (const auto refused = TableRefusal(tablePath)) return WriteFailure{tablePath, *refused};
      table.Commit();
    }
  } catch (const FileReplaceError& failure) {
    return FailureOf(tablePath, failure);
  }
  try {
    ReplaceFoodFile(path, force, writeFood);
  } catch (const FoodWriteError& failure) {
    // No table was there when the call began, so this one is its own and is taken away again: a
    // failed write leaves no table without foods. When nothing was known, nothing was committed
    // and there is nothing to remove.
    if (known) ::unlink(tablePath.c_str());
    return FailureOf(path, failure);
  } catch (...) {
    // Any other exception, such as one thrown by writeFood, gets the same clean-up and then goes
    // on to the caller.
    if (known) ::unlink(tablePath.c_str());
    throw;
  }
  return std::nullopt;
}

// The records are written in the order given, with the end marker after them, so the caller must
// have sorted them already and must not include a marker.
std::optional<WriteFailure> WriteFoodsWithNutrients(const std::string& path, bool force,
                                                    const std::vector<std::string>& records,
                                                    std::vector<NutrientRow> rows) {
  // The foods are looked up by the rows' keys before the rows are moved into the call below.
  const RecordsByDescription newFoods = FoodsNamed(records, KeysOf(rows));
  return WriteFoodsWithNutrients(path, force, std::move(rows), newFoods,
                                 [&records](FileReplacement& file) {
                                   for (const std::string& record : records) file.Write(record);
                                   file.Write(EndMarker);
                                 });
}

// Reads the file once from end to end, however many names are wanted. Names are compared exactly
// with what DescriptionOf gives, trailing spaces included, so the wanted ones must have that form.
std::map<std::string, std::string> RecordsNamed(FoodFile& file,
                                                const std::set<std::string>& wanted) {
  std::map<std::string, std::string> found;
  // Each wanted name gets an empty entry first. One still empty in the result was not found, and
  // names that were not asked for never enter the map.
  for (const std::string& description : wanted) found[description];
  for (long n = 1; n < file.EndMarkerRecord; ++n) {
    std::string record = file.ReadFoodRecord(n);
    const auto at = found.find(std::string(DescriptionOf(record)));
    // Of several foods with one description the first is kept: its entry is no longer empty when
    // the next one comes.
    if (at != found.end() && at->second.empty()) at->second = std::move(record);
  }
  return found;
}

// The record number of the food with exactly this description, or 0 when there is none; 0 is free
// for that because records count from 1.
long RecordHolding(FoodFile& file, std::string_view description) {
  const long found = SearchResult(TrimmedRight(description), file.EndMarkerRecord,
                                  [&file](long n) { return file.ReadFoodRecord(n); });
  // The search gives a place in the list, not a proof of a match. A place at the end marker has no
  // food to read, and any other still has to be compared with the whole description.
  if (found >= file.EndMarkerRecord) return 0;
  return DescriptionOf(file.ReadFoodRecord(found)) == description ? found : 0;
}

std::string HeldAlready(std::string_view description, long record) {
  return "holds \"" + Cp437ToUtf8(std::string(TrimmedRight(description))) +
         "\" already, as record " + std::to_string(record);
}

// Exactly kListReach foods still pass; one more needs --force. The count is that of the file as it
// will be written.
std::optional<std::string> TooManyFoods(long foods, bool force) {
  if (force || foods <= kListReach) return std::nullopt;
  return FoodCount(foods) + " are more than NUTRIMAP's list shows (" + ListReachText() +
         "); give --force to " + "write them all the same";
}

namespace {

// The open file fd handed to take a large block at a time, as ReadInput hands a file.
std::optional<std::string> ReadFrom(int fd, const std::function<bool(std::string_view)>& take) {
  // Reads from the descriptor's present position and leaves closing it to the caller. The block is
  // used again for each read, so take must copy what it wants to keep.
  std::string block(kReadBlock, '\0');
  for (;;) {
    const ssize_t got = ::read(fd, block.data(), block.size());
    // A signal can interrupt a read before any byte arrives; that is no failure, and the read is
    // tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::strerror(errno);
    // The end of the file and a take that wants no more both end the reading without a problem.
    if (got == 0 || !take(std::string_view(block.data(), static_cast<size_t>(got))))
      return std::nullopt;
  }
}

}  // namespace

// Feeds the input to take piece by piece until it ends or take returns false. The result is a
// reason only when the input could not be opened or read; stopping early is no failure.
std::optional<std::string> ReadInput(const std::string& name, CommandIo& io,
                                     const std::function<bool(std::string_view)>& take) {
  if (name == "-") {
    std::string block(kReadBlock, '\0');
    // The last, short block makes read fail though bytes did arrive, hence the look at gcount.
    // With 2.5 MiB of input and blocks of 1 MiB, the third read fails with half a block, which is
    // still handed over; the fourth brings nothing and ends the loop.
    while (io.in.read(block.data(), static_cast<std::streamsize>(block.size())) ||
           io.in.gcount() > 0)
      if (!take(std::string_view(block.data(), static_cast<size_t>(io.in.gcount())))) break;
    // The end of input sets eof and fail but not bad, so only a real read error gets here. The
    // stream keeps no error number, and EIO stands in for it.
    if (io.in.bad()) return std::string(std::strerror(EIO));
    return std::nullopt;
  }
  std::string refusal;
  const int fd = OpenPlainFile(name, refusal);
  if (fd < 0) return refusal;
  auto problem = ReadFrom(fd, take);
  ::close(fd);
  return problem;
}

// Appends to text, and most limits the whole of it, including what it held before. It must not
// come in longer than most, as the room left is an unsigned difference. Longer input is cut
// without a word: with most at 10, pieces of 6 and 8 bytes give 6 and then 4, and reading stops.
std::optional<std::string> ReadAll(const std::string& name, std::string& text, CommandIo& io,
                                   size_t most) {
  // A plain file's size known, the text is made room for once rather than grown by doubling.
  struct stat info {};
  // Only a hint for the reservation: if the file cannot be looked at here, or changes size before
  // it is read, the text still grows as needed.
  if (name != "-" && ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    text.reserve(text.size() + std::min(static_cast<size_t>(info.st_size), most));
  return ReadInput(name, io, [&text, most](std::string_view piece) {
    text.append(piece.substr(0, most - text.size()));
    return text.size() < most;
  });
}

// For week/MON.DIE this gives week/NUTRDB; for a bare MON.DIE the parent is empty and the result
// is NUTRDB in the working folder.
std::string FoodFileBeside(const std::string& diet) {
  return (std::filesystem::path(diet).parent_path() / FoodFileName).string();
}

// The diet is changed only after all reading has succeeded, so a failure leaves it as it was.
// Bytes past the records a diet is read for are not taken.
std::optional<std::string> ReadDietInput(const std::string& name, DietState& diet, CommandIo& io) {
  std::string bytes;
  constexpr size_t most = size_t{kDietRecordsRead} * kDietLineLength;
  const auto take = [&bytes](std::string_view piece) {
    bytes.append(piece.substr(0, most - bytes.size()));
    return bytes.size() < most;
  };
  if (name == "-") {
    if (auto problem = ReadInput(name, io, take)) return problem;
  } else {
    // Told a diet and read on the one opening, so what is read is what was looked at.
    std::string refusal;
    const int fd = OpenPlainFile(name, refusal);
    if (fd < 0) return refusal;
    // ReadFrom starts at the descriptor's position, so the check has to leave that at the
    // beginning of the file. Standard input does not get this check.
    std::optional<std::string> problem = NotADiet(fd);
    if (!problem) problem = ReadFrom(fd, take);
    ::close(fd);
    if (problem) return problem;
  }
  PutDietFileBytes(diet, bytes);
  return std::nullopt;
}

// Two things can go wrong and are told apart: the returned reason is a failure to read, while a
// line that cannot be taken is left in importer.Problem(). A caller has to look at both, the
// returned one first.
std::optional<std::string> FeedAll(const std::string& name, FoodImporter& importer, CommandIo& io) {
  auto problem = ReadInput(name, io, [&importer](std::string_view piece) {
    importer.Feed(piece);
    return !importer.Problem();
  });
  // Called after a failed or stopped reading too, so the importer is finished whatever the
  // outcome.
  importer.Finish();
  return problem;
}

// Says a WriteFailure with its file named once, whether or not the reason already names it.
int Failed(const Command& command, const WriteFailure& failure, CommandIo& io) {
  if (failure.named) return Refusal(command, failure.reason, io);
  return Failure(command, failure.file, failure.reason, io);
}

int ReplaceFailure(const Command& command, const std::string& path, const FileReplaceError& error,
                   CommandIo& io) {
  switch (error.kind) {
    case FileReplaceError::Kind::Exists:
      return Failure(command, path, kExists, io);
    case FileReplaceError::Kind::Refused:
      // Worded as the check by name before it words it.
      if (error.refusal->kind == WriteRefusal::Kind::Source)
        return Failure(command, path, "is a file the output is made from", io);
      // An error of kind Refused must carry its refusal: it is read here and above without a test.
      return Refusal(command, error.refusal->message, io);
    default:
      // Another writer replacing the same file names it as a lock's holder is.
      if (error.error == EBUSY) return Refusal(command, error.what(), io);
      return Failure(command, path, error.reason, io);
  }
}

// An early look by name, made before any work is done. A folder is refused even with --force. Both
// calls follow links, so a link leading nowhere counts as absent here and is left to the
// replacement itself.
std::optional<std::string> CannotReplace(const std::string& path, bool force) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  if (!force && ::access(path.c_str(), F_OK) == 0) return kExists;
  return std::nullopt;
}

// A null result means that the failure has been said already, so the caller just returns kFailed.
std::unique_ptr<FileReplacement> StartOutput(const Command& command, const std::string& path,
                                             bool force, const TargetChecks& checks,
                                             CommandIo& io) {
  try {
    return std::make_unique<FileReplacement>(
        path, force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Refuse,
        FileCalls{}, checks);
  } catch (const FileReplaceError& error) {
    ReplaceFailure(command, path, error, io);
    return nullptr;
  }
}

// Commit comes after the last piece, so a write that throws midway leaves without it. Only
// replacement errors are turned into a status; others pass through to the caller.
int FinishOutput(const Command& command, const std::string& path, FileReplacement& file,
                 const std::function<void(const Sink&)>& write, CommandIo& io) {
  try {
    write([&file](std::string_view piece) { file.Write(piece); });
    file.Commit();
  } catch (const FileReplaceError& error) {
    return ReplaceFailure(command, path, error, io);
  }
  return kDone;
}

int WriteWhole(const Command& command, const std::string& path,
               const std::function<void(const Sink&)>& write, bool force,
               const TargetChecks& checks, CommandIo& io) {
  // The target is opened and checked before write is called, so nothing is produced for an output
  // that is refused.
  const std::unique_ptr<FileReplacement> file = StartOutput(command, path, force, checks, io);
  if (!file) return kFailed;
  return FinishOutput(command, path, *file, write, io);
}

// Some errors already begin with "path: ", and Failure is given the name as well. For the path
// NUTRDB, "NUTRDB: cannot be read" becomes "cannot be read"; a text without that beginning is
// returned whole.
std::string ReasonOf(const std::exception& error, const std::string& path) {
  const std::string_view what = error.what();
  const std::string prefix = path + ": ";
  return std::string(what.substr(0, prefix.size()) == prefix ? what.substr(prefix.size()) : what);
}

int WriteExport(const Command& command, const std::string& source, const std::string* out,
                std::string_view bytes, bool force, const std::string& count, CommandIo& io) {
  return WriteExport(
      command, source, out, [bytes](const Sink& sink) { sink(bytes); }, force, count, io);
}

int WriteExport(const Command& command, const std::string& source, const std::string* out,
                const std::function<void(const Sink&)>& produce, bool force,
                const std::string& count, CommandIo& io) {
  return WriteOutput(command, {out, {source}, {}, force}, produce, count, io);
}

// Calls produce at most once, and not at all when the target is refused. The "written to" line is
// printed only for a file, since on standard output it would end up among the data.
int WriteOutput(const Command& command, const OutputTarget& target,
                const std::function<void(const Sink&)>& produce, const std::string& count,
                CommandIo& io) {
  if (target.out == nullptr || *target.out == "-") {
    produce([&io](std::string_view piece) { io.out << piece; });
    return kDone;
  }
  const std::string& out = *target.out;
  for (const std::string& source : target.sources)
    if (SameFile(out, source))
      return Failure(command, out, "is a file the output is made from", io);
  // Checked again, with the food files, on the very file the replacement replaces.
  TargetChecks checks = FoodFileChecks();
  checks.sources = target.sources;
  // Appended, not assigned, so that the food file names set by FoodFileChecks stay guarded along
  // with the caller's.
  checks.guarded.insert(checks.guarded.end(), target.guarded.begin(), target.guarded.end());
  if (WriteWhole(command, out, produce, target.force, checks, io) != kDone) return kFailed;
  io.out << count << " written to " << Printable(out) << "\n";
  return kDone;
}

// Borrows just the content check: a file ending with the food marker is refused, and anything else
// passes, whether or not it really is a diet.
std::optional<std::string> NotADiet(int fd) {
  return FoodFileChecks("a diet").refuseContent(fd);
}

std::optional<std::string> NotAFoodFile(int fd) {
  // A diet line begins with its quantity, 4 columns of digits and spaces, where a food
  // record begins with its description's letters; a damaged food file is not taken for a
  // diet by its length alone.
  constexpr size_t kQuantity = kDietLineLength - kRecordLength;
  std::string first(kQuantity, '\0');
  struct stat info {};
  // All the signs must agree before the file is called a diet: not empty, a whole number of diet
  // lines, a first line starting like "  12" and not like "APPL", and no food marker at the end.
  // When one is missing or cannot be read, the file is let through.
  if (::fstat(fd, &info) != 0 || info.st_size == 0 || info.st_size % kDietLineLength != 0 ||
      ::pread(fd, first.data(), first.size(), 0) != static_cast<ssize_t>(first.size()) ||
      first.find_first_not_of(" 0123456789") != std::string::npos || EndsWithFoodMarker(fd))
    return std::nullopt;
  return "a diet, not a food file";
}

// Guards food files in two ways: by name, in the working folder and beside the target, and by
// content, which catches one under another name by its end marker. An empty what selects the
// general wording.
TargetChecks FoodFileChecks(std::string_view what) {
  TargetChecks checks;
  checks.guarded = {std::string(FoodFileName)};
  checks.guardedBeside = {std::string(FoodFileName)};
  // The text is copied into the function because the checks outlive this call, and the view might
  // not.
  checks.refuseContent = [what = std::string(what)](int fd) -> std::optional<std::string> {
    if (!EndsWithFoodMarker(fd)) return std::nullopt;
    return what.empty() ? "a food file, which only a food file replaces"
                        : "a food file, not " + what;
  };
  return checks;
}

// The counterpart for commands that write a food file: landing on another food file is allowed
// here, and landing on a diet is what gets refused.
TargetChecks FoodOutputChecks() {
  TargetChecks checks;
  checks.refuseContent = NotAFoodFile;
  return checks;
}

std::string FoodCount(long foods) {
  return Counted(foods, "food", "foods");
}

}  // namespace nutrimap::kit
