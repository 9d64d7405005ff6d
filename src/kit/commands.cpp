// The table of nutrimap-kit's commands and the part every command shares: the command list,
// help, and the way usage errors and failures are said.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "kit/add.h"
#include "kit/check.h"
#include "kit/command.h"
#include "kit/export.h"
#include "kit/export_diet.h"
#include "kit/find.h"
#include "kit/import.h"
#include "kit/init.h"
#include "kit/portion.h"
#include "kit/recipe.h"
#include "kit/report_command.h"
#include "kit/usda.h"

namespace nutrimap::kit {
namespace {

// Each command's file declares its entry in its header and adds it here; the list shows them
// in this order. The entries are constants, so they exist before this table is first used.
const std::vector<const Command*>& Table() {
  static const std::vector<const Command*> table = {
      &kInit, &kImport, &kExport, &kExportDiet, &kRecipe, &kPortion,
      &kAdd,  &kFind,   &kCheck,  &kUsda,       &kReport,
  };
  return table;
}

// The help's first line: its usage, up to the first blank line.
std::string_view UsageOf(const Command& command) {
  const size_t end = command.help.find("\n\n");
  return end == std::string_view::npos ? command.help : command.help.substr(0, end);
}

void ListCommands(std::ostream& out) {
  out << "usage: nutrimap-kit COMMAND [ARGUMENTS]\n"
         "       nutrimap-kit help COMMAND\n\n"
         "The companion command of NUTRIMAP: it works on the same food files (NUTRDB) and diet\n"
         "files (NAME.DIE), and never on a food file while a NUTRIMAP runs on it.\n\n"
         "Commands:\n";
  size_t width = 0;
  for (const Command* command : Table()) width = std::max(width, command->name.size());
  for (const Command* command : Table()) {
    out << "  " << command->name << std::string(width - command->name.size() + 2, ' ')
        << command->summary << "\n";
  }
  out << "\nStatus: 0 done, 1 failed (nothing written), 2 a usage error.\n";
}

}  // namespace

std::span<const Command* const> Commands() {
  return Table();
}

const Command* FindCommand(std::string_view name) {
  for (const Command* command : Table()) {
    if (command->name == name) return command;
  }
  return nullptr;
}

int RunKit(const std::vector<std::string>& args, CommandIo& io) {
  if (args.empty()) {
    ListCommands(io.err);
    return kUsage;
  }
  const std::string& first = args.front();
  if (first == "--help" || first == "-h" || (first == "help" && args.size() == 1)) {
    ListCommands(io.out);
    return kDone;
  }
  if (first == "help") {
    const Command* command = FindCommand(args[1]);
    if (command == nullptr || args.size() > 2) {
      io.err << "nutrimap-kit help: "
             << (command == nullptr ? "no command " + args[1]
                                    : std::string("one command at a time"))
             << "\n";
      return kUsage;
    }
    io.out << command->help;
    return kDone;
  }
  const Command* command = FindCommand(first);
  if (command == nullptr) {
    io.err << "nutrimap-kit: no command " << first << " (nutrimap-kit --help lists them)\n";
    return kUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
    io.out << command->help;
    return kDone;
  }
  return command->run(rest, io);
}

int UsageError(const Command& command, std::string_view what, CommandIo& io) {
  io.err << "nutrimap-kit " << command.name << ": " << what << "\n" << UsageOf(command) << "\n";
  return kUsage;
}

int Failure(const Command& command, std::string_view file, std::string_view reason, CommandIo& io) {
  io.err << "nutrimap-kit " << command.name << ": " << file << ": " << reason << "\n";
  return kFailed;
}

}  // namespace nutrimap::kit
