// nutrimap-mkdb: builds a food file from a spreadsheet's foods, saved as CSV, one food a
// line as description,kcal,fibre,carbohydrate,fat,protein. The work is in food_import; this
// reads the arguments and the input, and says what went wrong.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "food/food_import.h"

namespace {

constexpr const char* kUsage = "usage: nutrimap-mkdb [--force] OUTPUT [INPUT]";

int UsageError(const std::string& what) {
  std::cerr << "nutrimap-mkdb: " << what << "\n"
            << kUsage << "\n"
            << "Reads CSV (description,kcal,fibre,carbohydrate,fat,protein) from INPUT or "
               "standard input\nand writes the food file OUTPUT; --force replaces an existing "
               "OUTPUT.\n";
  return 2;
}

bool ReadAll(const std::string& name, std::string& text) {
  if (name == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    text = all.str();
    return !std::cin.bad();
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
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
  if (!force && ::access(output.c_str(), F_OK) == 0) {
    std::cerr << "nutrimap-mkdb: " << output << " exists; give --force to replace it\n";
    return 1;
  }

  std::string text;
  if (!ReadAll(input, text)) {
    std::cerr << "nutrimap-mkdb: " << input << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const nutrimap::FoodImport foods = nutrimap::ImportFoods(text);
  if (foods.problem) {
    std::cerr << "nutrimap-mkdb: line " << foods.problem->line << ": " << foods.problem->reason
              << "\n";
    return 1;
  }
  try {
    nutrimap::WriteFoodFile(output, nutrimap::FoodFileBytes(foods.records), force);
  } catch (const nutrimap::FoodWriteError& error) {
    std::cerr << "nutrimap-mkdb: " << error.what() << "\n";
    return 1;
  }
  std::cout << foods.records.size() << (foods.records.size() == 1 ? " food" : " foods")
            << " written to " << output << "\n";
  return 0;
}
