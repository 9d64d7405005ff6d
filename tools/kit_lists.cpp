// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Fills in, at build time, the texts made from nutrimap-kit's command declarations: the
// manual page's option lists and the completion's tables of bash, zsh and fish.
//
//   kit-lists man TEMPLATE OUT    the page with each "@OPTIONS NAME@" line filled in
//   kit-lists bash TEMPLATE OUT   the completion with its "# @TABLES@" line filled in
//   kit-lists zsh TEMPLATE OUT    the same for zsh
//   kit-lists fish TEMPLATE OUT   the same for fish

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "kit/command_text.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: kit-lists man|bash|zsh|fish TEMPLATE OUT\n";
    return 2;
  }
  const std::string kind = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  if (!in) {
    std::cerr << "kit-lists: cannot read " << argv[2] << "\n";
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string filled;
  try {
    if (kind == "man") {
      filled = nutrimap::kit::FillManPage(text);
    } else if (kind == "bash") {
      filled = nutrimap::kit::FillBashCompletion(text);
    } else if (kind == "zsh") {
      filled = nutrimap::kit::FillZshCompletion(text);
    } else if (kind == "fish") {
      filled = nutrimap::kit::FillFishCompletion(text);
    } else {
      std::cerr << "kit-lists: no kind " << kind << " (man, bash, zsh or fish)\n";
      return 2;
    }
  } catch (const std::invalid_argument& error) {
    std::cerr << "kit-lists: " << argv[2] << ": " << error.what() << "\n";
    return 1;
  }
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << filled;
  out.close();
  if (!out) {
    std::cerr << "kit-lists: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
