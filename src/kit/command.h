// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// nutrimap-kit's commands: each one a name, a line for the command list, its usage, what it
// does, its options and examples, and the function that runs it. A command gets its arguments
// without its own name and answers with its status: 0 done, 1 failed (a message naming the
// file and the reason, nothing written), 2 a usage error. A command's header declares its
// entry (`extern const Command kFind;`), the table in commands.cpp lists it; one file per
// command holds its declaration, parsing and layout, while the formats and the arithmetic stay
// in food/, diet/ and tables/.
//
// A command's options are declared once, in its Command: the parser (CommandArguments), its
// help (HelpOf), the manual's option lists and the shell completion (kit/command_text.h) are
// all made from that one list.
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

// The files a word of the command line may name, for the completion, which offers them (and
// folders, to go down into) there. Kinds combine: Files::Csv | Files::Table.
enum class Files : unsigned {
  None = 0,         // no file: a word, a number, a description
  Food = 1 << 0,    // a food file, known by its size, a whole number of 80-byte records, whatever
                    // its name (NUTRDB, FISH)
  Diet = 1 << 1,    // a diet file, NAME.DIE
  Table = 1 << 2,   // a published food table: ABBREV.txt, WEIGHT.txt, an Open Food Facts .tsv
  Csv = 1 << 3,     // a CSV file
  Folder = 1 << 4,  // a folder (alone: no file)
  Any = 1 << 5,     // any file: one to be written, or of the user's choosing
};
constexpr Files operator|(Files a, Files b) {
  return static_cast<Files>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Has(Files kinds, Files kind) {
  return (static_cast<unsigned>(kinds) & static_cast<unsigned>(kind)) != 0;
}

// One option of a command: "--force" alone, or "--servings" and the value after it.
struct Option {
  std::string_view name;   // "--servings", "-o"
  std::string_view value;  // its value as the help names it ("N", "text|csv|html"); empty: none
  std::string_view help;   // one phrase, small first letter, no full stop; the help wraps it
  // Given more than once, each value is kept (Arguments::All); otherwise the last one counts.
  bool repeats = false;
  Files file = Files::None;  // the files its value may be ("--goals GOALS.csv": Files::Csv)

  bool TakesValue() const { return !value.empty(); }
  // The values an option lists ("text|csv|html"), for the completion; none for "N".
  std::vector<std::string_view> Choices() const;
};

struct Command {
  std::string_view name;
  std::string_view summary;  // one line of `nutrimap-kit --help`
  std::string_view usage;    // "usage: nutrimap-kit NAME ...", a line or more, each ending "\n"
  std::string_view about;    // what it does: paragraphs, each line ending "\n"
  std::span<const Option> options;
  std::string_view examples;  // "Example:\n  nutrimap-kit NAME ...\n"; may be empty
  CommandRun run;
  // What its arguments besides the options may be, by their place; the last kind goes on for
  // every later one ("DIET.DIE..."). None declared: any file.
  std::span<const Files> operands = {};

  // The declared option of that name, or nullptr.
  const Option* OptionNamed(std::string_view option) const;
};

// `help NAME` and `NAME --help`: the usage, what it does, its options, one a line with the
// help wrapped beside them, and the examples.
std::string HelpOf(const Command& command);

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

// A text the kit prints (a file's name, a reason naming one) with its control characters
// (those below space, DEL, and U+0080 to U+009F) shown escaped, as \033 for ESC: a name made
// of escape sequences would otherwise set the terminal's title or colours when it is printed.
std::string Printable(std::string_view text);

// "nutrimap-kit NAME: WHAT" and the command's usage on err; kUsage. WHAT printable.
int UsageError(const Command& command, std::string_view what, CommandIo& io);

// "nutrimap-kit NAME: FILE: REASON" on err, both printable; kFailed.
int Failure(const Command& command, std::string_view file, std::string_view reason, CommandIo& io);

}  // namespace nutrimap::kit
