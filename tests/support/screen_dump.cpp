// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "screen_dump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "base/cp437.h"

#ifndef NUTRIMAP_GOLDEN_DIR
#error "NUTRIMAP_GOLDEN_DIR must name the folder of the golden screens"
#endif

namespace nutrimap::testing {

// Writes a row's attributes as runs of equal bytes, value in hex and then length: ten bytes of 07
// followed by seventy of 70 become "07*10 70*70".
std::string DumpRowAttrs(const Screen& screen, int row) {
  std::string out;
  const std::string attrs = screen.RowAttrs(row);
  size_t i = 0;
  while (i < attrs.size()) {
    size_t j = i;
    while (j < attrs.size() && attrs[j] == attrs[i]) ++j;
    char run[16];
    // Without the cast to an unsigned byte, an attribute from 80 up could be sign-extended and
    // print as eight hex digits.
    std::snprintf(run, sizeof run, "%s%02X*%zu", out.empty() ? "" : " ",
                  static_cast<uint8_t>(attrs[i]), j - i);
    out += run;
    i = j;
  }
  return out;
}

std::string DumpScreen(const Screen& screen) {
  std::string out;
  // The bars make spaces at either end of a row visible in the golden file.
  for (int row = 1; row <= kRows; ++row) out += "|" + Cp437ToUtf8(screen.RowText(row)) + "|\n";
  out += "attributes:\n";
  for (int row = 1; row <= kRows; ++row) out += DumpRowAttrs(screen, row) + "\n";
  return out;
}

namespace {

// Splitting drops the line ends, so a final newline present in only one of two texts makes no
// difference.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using LineName = std::string (*)(size_t index);

std::string ScreenLineName(size_t i) {
  // Follows the layout DumpScreen writes: indexes 0 to 24 are the text rows, 25 is the heading,
  // and index 26 is the attributes of row 1.
  return i < 25 ? "row " + std::to_string(i + 1) : "attributes of row " + std::to_string(i - 25);
}

std::string TextLineName(size_t i) {
  return "line " + std::to_string(i + 1);
}

// The lines that differ, each with what was wanted and what was got.
std::string Difference(const std::string& expected, const std::string& actual, LineName where) {
  const auto want = Lines(expected);
  const auto got = Lines(actual);
  std::string report;
  // Runs to the longer text's end, so surplus lines on either side are reported. Lines are paired
  // by index alone: one inserted line makes those after it differ too, unless neighbours are
  // equal.
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<missing>";
    const std::string g = i < got.size() ? got[i] : "<missing>";
    if (w != g) report += where(i) + "\n  want " + w + "\n  got  " + g + "\n";
  }
  return report;
}

// Returns an empty string for a match and otherwise the text of the failure. A missing golden file
// always gives a report, as its path is part of it.
std::string CompareWithGoldenFile(const std::string& path, const std::string& actual, bool update,
                                  LineName where) {
  std::ifstream in(path);
  const bool found = static_cast<bool>(in);
  std::stringstream expected;
  if (found) expected << in.rdbuf();
  const std::string report =
      found ? Difference(expected.str(), actual, where) : "no golden file " + path + "\n" + actual;
  // A match returns before any writing, so an update leaves matching golden files untouched.
  if (report.empty()) return {};
  if (!update) return found ? report : report + "(run with UPDATE_GOLDEN=1 to make it)\n";
  // Rewritten, yet still a failure: a changed golden is a difference someone must read.
  std::ofstream(path) << actual;
  return "rewrote " + path + "; look at it (a screen: in a terminal) before keeping it:\n" + report;
}

}  // namespace

// Folder and update come from the caller, so this form depends on neither the golden folder nor
// the environment.
std::string CompareGoldenIn(const std::string& folder, const Screen& screen,
                            const std::string& name, bool update) {
  return CompareWithGoldenFile(folder + "/" + name + ".txt", DumpScreen(screen), update,
                               ScreenLineName);
}

std::string CompareGolden(const Screen& screen, const std::string& name) {
  // Only the variable's presence counts, not its value: UPDATE_GOLDEN=0 rewrites as well.
  return CompareGoldenIn(NUTRIMAP_GOLDEN_DIR, screen, name,
                         std::getenv("UPDATE_GOLDEN") != nullptr);
}

// Compares plain text by the same rules as a screen, but names differing lines by number, from 1.
std::string CompareGoldenText(const std::string& text, const std::string& name) {
  return CompareWithGoldenFile(std::string(NUTRIMAP_GOLDEN_DIR) + "/" + name + ".txt", text,
                               std::getenv("UPDATE_GOLDEN") != nullptr, TextLineName);
}

}  // namespace nutrimap::testing
