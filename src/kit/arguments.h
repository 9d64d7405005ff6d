// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// A command's arguments taken apart by the options its Command declares: options that stand
// alone (--force), options followed by their value (--servings 2), and the rest in order; "--"
// ends the options. Every command parses its arguments this way, so they all read the same.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nutrimap::kit {

struct Option;
struct Command;
struct CommandIo;

struct Arguments {
  std::vector<std::string> rest;
  std::set<std::string> flags;
  // Each option's values in the order given; one, the last, unless the option repeats.
  std::map<std::string, std::vector<std::string>> values;

  bool Has(const std::string& option) const {
    return flags.count(option) != 0 || values.count(option) != 0;
  }
  // The option's value, the last one given; nullptr when it was not given.
  const std::string* Value(const std::string& option) const;
  // Every value given to an option that repeats, in order.
  std::vector<std::string> All(const std::string& option) const;
};

struct ArgumentsParse {
  Arguments arguments;
  std::optional<std::string> problem;  // an unknown option, or one without its value
};

ArgumentsParse ParseArguments(const std::vector<std::string>& args,
                              std::span<const Option> options);

// The arguments of a command, by its declared options, checked to leave between least and
// most arguments besides the options; nothing, once the usage error is said, when they do not
// parse or count.
std::optional<Arguments> CommandArguments(const Command& command,
                                          const std::vector<std::string>& args, size_t least,
                                          size_t most, CommandIo& io);

// A positive amount as a user writes it (2, 1.5, .25; at most three decimals), in
// thousandths, no more than most; nothing for anything else.
std::optional<int64_t> AmountOf(std::string_view text, int64_t most);
// Why AmountOf does not take text, as the words after it: "is no NOUN" for no number at all
// ("is no number", "is no weight in grams"), else what about the number is wrong: "is not
// more than 0", "is less than 0.001, the smallest amount (amounts are kept in
// thousandths)", "has more than three decimals (...)", "is more than 9999".
std::string NoAmount(std::string_view text, int64_t most, std::string_view noun);

}  // namespace nutrimap::kit
