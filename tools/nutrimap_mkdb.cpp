// nutrimap-mkdb: builds a food file from a spreadsheet's foods, saved as CSV, one food a
// line as description,kcal,fibre,carbohydrate,fat,protein; and takes the foods of a food
// file, or the lines of a diet file, out to CSV again. The work is in food_import,
// food_export and diet_export; this reads the arguments and the files, and says what went
// wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "diet/diet_export.h"
#include "diet/diet_file.h"
#include "diet/diet_list.h"
#include "food/food_export.h"
#include "food/food_file.h"
#include "food/food_import.h"
#include "food/food_list.h"
#include "platform/file_replacement.h"
#include "platform/write_target.h"

namespace {

// The last record the FOODFILE screen's list can bring into view.
constexpr size_t kListReach = nutrimap::kLastTopRecord + 19;

constexpr const char* kUsage =
    "usage: nutrimap-mkdb [--force] OUTPUT [INPUT]\n"
    "       nutrimap-mkdb [--force] --export NUTRDB [OUT.csv]\n"
    "       nutrimap-mkdb [--force] --export-diet NAME.DIE [OUT.csv]";

constexpr const char* kExamples =
    "Foods out to a spreadsheet and, once edited there, back in:\n"
    "  nutrimap-mkdb --export NUTRDB foods.csv\n"
    "  nutrimap-mkdb --force NUTRDB foods.csv\n"
    "A diet's lines, their products and its totals to a file; or the totals alone, on the "
    "screen:\n"
    "  nutrimap-mkdb --export-diet LUNCH.DIE lunch.csv\n"
    "  nutrimap-mkdb --export-diet LUNCH.DIE | tail -n 1\n";

int UsageError(const std::string& what) {
  std::cerr << "nutrimap-mkdb: " << what << "\n"
            << kUsage << "\n"
            << "Reads CSV (description,kcal,fibre,carbohydrate,fat,protein) from INPUT or "
               "standard input\nand writes the food file OUTPUT; --force replaces an existing "
               "OUTPUT.\n"
               "--export and --export-diet write a food file's foods or a diet file's lines "
               "as CSV to\nOUT.csv or standard output; --force replaces an existing OUT.csv.\n"
            << kExamples;
  return 2;
}

// The whole of the named file ("-": standard input). False with errno set when it cannot
// be read; a folder is refused as such rather than read as an empty or failing stream.
bool ReadAll(const std::string& name, std::string& text) {
  const int fd = name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (ok && S_ISDIR(info.st_mode)) {
    errno = EISDIR;
    ok = false;
  }
  char buffer[1 << 16];
  while (ok) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  const int error = errno;
  if (fd != STDIN_FILENO) ::close(fd);
  errno = error;
  return ok;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int Failure(const std::string& what) {
  std::cerr << "nutrimap-mkdb: " << what << "\n";
  return 1;
}

int Exists(const std::string& output) {
  return Failure(output + " exists; give --force to replace it");
}

// What went to standard output is part of the result: output that could not be written is
// a failure.
int FlushedOutput() {
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
    return Failure(std::string("standard output: ") + std::strerror(errno ? errno : EIO));
  return 0;
}

// Puts an export where the arguments say: names[1] (replaced in one step, and only with
// --force when it exists) or, without it or for "-", standard output. The count says
// what was written, for the report.
int WriteExport(const std::vector<std::string>& names, const std::string& csv, bool force,
                const std::string& count) {
  if (names.size() == 1 || names[1] == "-") {
    std::cout << csv;
    return FlushedOutput();
  }
  const std::string& out = names[1];
  if (nutrimap::SameFile(out, names[0])) return Failure(out + ": is the file being exported");
  if (const auto wrong = nutrimap::RefuseWriteTarget(out, nutrimap::GuardedFoodFiles(out)))
    return Failure(wrong->message);
  if (IsFolder(out)) return Failure(out + ": " + std::strerror(EISDIR));
  if (!force && ::access(out.c_str(), F_OK) == 0) return Exists(out);
  try {
    using nutrimap::FileReplacement;
    FileReplacement replacement(
        out, force ? FileReplacement::Existing::Replace : FileReplacement::Existing::Refuse);
    replacement.Write(csv);
    replacement.Commit();
  } catch (const nutrimap::FileReplaceError& error) {
    if (error.error == EEXIST) return Exists(out);
    return Failure(error.what());
  }
  std::cout << count << " written to " << out << "\n";
  return FlushedOutput();
}

// --export NUTRDB [OUT.csv]: the foods, in the file's order, up to the end-of-data marker.
int ExportFoods(const std::vector<std::string>& names, bool force) {
  if (names.empty()) return UsageError("no food file given to --export");
  if (names.size() > 2) return UsageError("too many arguments");
  std::vector<std::string> records;
  try {
    nutrimap::FoodFile file;
    file.Open(names[0], nutrimap::FoodFile::Sharing::Shared, nutrimap::FoodFile::Access::ReadOnly);
    for (long n = 1; n < file.EndMarkerRecord; ++n) records.push_back(file.ReadFoodRecord(n));
  } catch (const nutrimap::FoodFileError& error) {
    return Failure(error.what());
  }
  for (const nutrimap::ExportDifference& d : nutrimap::FoodsNotComingBack(records))
    std::cerr << "nutrimap-mkdb: warning: food " << d.food
              << " will not come back as it is: " << d.reason << "\n";
  const size_t count = records.size();
  return WriteExport(names, nutrimap::FoodsCsv(records), force,
                     std::to_string(count) + (count == 1 ? " food" : " foods"));
}

// --export-diet NAME.DIE [OUT.csv]: the lines the DIETFILE screen would show for the file,
// each with its products, and the totals.
int ExportDiet(const std::vector<std::string>& names, bool force) {
  if (names.empty()) return UsageError("no diet file given to --export-diet");
  if (names.size() > 2) return UsageError("too many arguments");
  // Only the first 21 records count, and a device or pipe would never end.
  struct stat info {};
  if (::stat(names[0].c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
    return Failure(names[0] + ": not a plain file");
  std::string bytes;
  if (!ReadAll(names[0], bytes)) return Failure(names[0] + ": " + std::strerror(errno));
  nutrimap::DietState diet;
  nutrimap::PutDietFileBytes(diet, bytes);
  const nutrimap::DietExport exported = nutrimap::DietCsv(diet);
  return WriteExport(
      names, exported.csv, force,
      std::to_string(exported.lines) + (exported.lines == 1 ? " diet line" : " diet lines"));
}

}  // namespace

int main(int argc, char** argv) {
  // Under a file-size limit a write past it would end the tool at once, its temporary file
  // left behind; ignored, the write fails (EFBIG) and is reported like a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  bool force = false;
  bool options = true;
  std::string exporting;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--force") {
      force = true;
    } else if (options && (arg == "--export" || arg == "--export-diet")) {
      exporting = arg;
    } else if (options && (arg == "--help" || arg == "-h")) {
      std::cout << kUsage << "\n" << kExamples;
      return 0;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else {
      names.push_back(arg);
    }
  }
  if (exporting == "--export") return ExportFoods(names, force);
  if (exporting == "--export-diet") return ExportDiet(names, force);
  if (names.empty()) return UsageError("no OUTPUT given");
  if (names.size() > 2) return UsageError("too many arguments");
  const std::string& output = names[0];
  const std::string input = names.size() == 2 ? names[1] : "-";
  if (output == "-") return UsageError("OUTPUT must be a file");

  // Checked before reading, so nobody types a whole list into a refusal; the write checks
  // again, in the same step as it puts the file in place.
  if (IsFolder(output)) return Failure(output + ": " + std::strerror(EISDIR));
  if (!force && ::access(output.c_str(), F_OK) == 0) return Exists(output);

  // Held until the new file is in place: no NUTRIMAP starts on the old one meanwhile.
  const nutrimap::FoodFileWriteLock lock(output);
  if (!lock.Held()) return Failure(lock.Refusal());
  std::string text;
  if (!ReadAll(input, text))
    return Failure((input == "-" ? "standard input" : input) + ": " + std::strerror(errno));
  const nutrimap::FoodImport foods = nutrimap::ImportFoods(text);
  if (foods.problem)
    return Failure("line " + std::to_string(foods.problem->line) + ": " + foods.problem->reason);
  try {
    nutrimap::WriteFoodFile(output, nutrimap::FoodFileBytes(foods.records), force);
  } catch (const nutrimap::FoodWriteError& error) {
    if (error.error == EEXIST) return Exists(output);
    return Failure(error.what());
  }
  const size_t count = foods.records.size();
  std::cout << count << (count == 1 ? " food" : " foods") << " written to " << output << "\n";
  if (count > kListReach)
    std::cerr << "nutrimap-mkdb: warning: NUTRIMAP's list shows only the first " << kListReach
              << " foods; the last " << count - kListReach << " cannot be reached there\n";
  return FlushedOutput();
}
