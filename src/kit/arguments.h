// A command's arguments taken apart: options that stand alone (--force), options followed by
// their value (--servings 2), and the rest in order; "--" ends the options. Every command
// parses its arguments this way, so they all read the same.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nutrimap::kit {

struct Arguments {
  std::vector<std::string> rest;
  std::set<std::string> flags;
  std::map<std::string, std::string> values;                 // the last value of each
  std::map<std::string, std::vector<std::string>> repeated;  // every value, in order

  bool Has(const std::string& flag) const { return flags.count(flag) != 0; }
  const std::string* Value(const std::string& option) const;
  // Every value an option was given (--keep 1 --keep 3), each split at its commas (--keep 1,3).
  std::vector<std::string> Values(const std::string& option) const;
};

struct ArgumentsParse {
  Arguments arguments;
  std::optional<std::string> problem;  // an unknown option, or one without its value
};

ArgumentsParse ParseArguments(const std::vector<std::string>& args,
                              const std::set<std::string>& flags,
                              const std::set<std::string>& valued);

struct Command;
struct CommandIo;

// The same for a command, checked to leave between least and most arguments besides the
// options; nothing, once the usage error is said, when they do not parse or count.
std::optional<Arguments> CommandArguments(const Command& command,
                                          const std::vector<std::string>& args,
                                          const std::set<std::string>& flags,
                                          const std::set<std::string>& valued, size_t least,
                                          size_t most, CommandIo& io);

// A positive amount as a user writes it (2, 1.5, .25; at most three decimals), in
// thousandths, no more than most; nothing for anything else.
std::optional<int64_t> AmountOf(std::string_view text, int64_t most);

}  // namespace nutrimap::kit
