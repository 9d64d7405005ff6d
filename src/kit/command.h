// nutrimap-kit's commands: each one a name, a line for the command list, its help, and the
// function that runs it. A command gets its arguments without its own name and answers with
// its status: 0 done, 1 failed (a message naming the file and the reason, nothing written),
// 2 a usage error. A command's header declares its entry (`extern const Command kFind;`), the
// table in commands.cpp lists it; one file per command holds its parsing and layout, while
// the formats and the arithmetic stay in food/ and diet/.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nutrimap::kit {

// Where a command reads and writes besides its files: standard input, output and error in the
// real command, string streams in the tests.
struct CommandIo {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

using CommandRun = int (*)(const std::vector<std::string>& args, CommandIo& io);

struct Command {
  std::string_view name;
  std::string_view summary;  // one line of `nutrimap-kit --help`
  std::string_view help;     // usage, options and an example: `help NAME` and `NAME --help`
  CommandRun run;
};

inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// Every command, in the order the command list shows them.
std::span<const Command* const> Commands();

// The command named so, or nullptr.
const Command* FindCommand(std::string_view name);

// Runs nutrimap-kit with its arguments (without the program's name): a command and its
// arguments, `--help`, `help [COMMAND]` or `COMMAND --help`.
int RunKit(const std::vector<std::string>& args, CommandIo& io);

// "nutrimap-kit NAME: WHAT" and the command's usage on err; kUsage.
int UsageError(const Command& command, std::string_view what, CommandIo& io);

// "nutrimap-kit NAME: FILE: REASON" on err; kFailed.
int Failure(const Command& command, std::string_view file, std::string_view reason, CommandIo& io);

}  // namespace nutrimap::kit
