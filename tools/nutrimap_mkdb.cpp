// nutrimap-mkdb: builds a food file from a spreadsheet's foods, saved as CSV, one food a
// line as description,kcal,fibre,carbohydrate,fat,protein. The work is in food_import; this
// reads the arguments and the input, and says what went wrong.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "food/food_import.h"
#include "food/food_list.h"

namespace {

// The last record the FOODFILE screen's list can bring into view.
constexpr size_t kListReach = nutrimap::kLastTopRecord + 19;

constexpr const char* kUsage = "usage: nutrimap-mkdb [--force] OUTPUT [INPUT]";

int UsageError(const std::string& what) {
  std::cerr << "nutrimap-mkdb: " << what << "\n"
            << kUsage << "\n"
            << "Reads CSV (description,kcal,fibre,carbohydrate,fat,protein) from INPUT or "
               "standard input\nand writes the food file OUTPUT; --force replaces an existing "
               "OUTPUT.\n";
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

}  // namespace

int main(int argc, char** argv) {
  bool force = false;
  bool options = true;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--force") {
      force = true;
    } else if (options && (arg == "--help" || arg == "-h")) {
      std::cout << kUsage << "\n";
      return 0;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return UsageError("unknown option " + arg);
    } else {
      names.push_back(arg);
    }
  }
  if (names.empty()) return UsageError("no OUTPUT given");
  if (names.size() > 2) return UsageError("too many arguments");
  const std::string& output = names[0];
  const std::string input = names.size() == 2 ? names[1] : "-";
  if (output == "-") return UsageError("OUTPUT must be a file");

  // Checked before reading, so nobody types a whole list into a refusal; the write checks
  // again, in the same step as it puts the file in place.
  if (IsFolder(output)) return Failure(output + ": " + std::strerror(EISDIR));
  if (!force && ::access(output.c_str(), F_OK) == 0) return Exists(output);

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
  // The report is part of the result: one that could not be written is a failure.
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout))
    return Failure(std::string("standard output: ") + std::strerror(errno ? errno : EIO));
  return 0;
}
