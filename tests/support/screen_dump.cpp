#include "screen_dump.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "ui/cp437.h"

#ifndef NUTRIMAP_GOLDEN_DIR
#error "NUTRIMAP_GOLDEN_DIR must name the folder of the golden screens"
#endif

namespace nutrimap::testing {

std::string DumpRowAttrs(const Screen& screen, int row) {
  std::string out;
  const std::string attrs = screen.RowAttrs(row);
  size_t i = 0;
  while (i < attrs.size()) {
    size_t j = i;
    while (j < attrs.size() && attrs[j] == attrs[i]) ++j;
    char run[16];
    std::snprintf(run, sizeof run, "%s%02X*%zu", out.empty() ? "" : " ",
                  static_cast<uint8_t>(attrs[i]), j - i);
    out += run;
    i = j;
  }
  return out;
}

std::string DumpScreen(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kRows; ++row) out += "|" + Cp437ToUtf8(screen.RowText(row)) + "|\n";
  out += "attributes:\n";
  for (int row = 1; row <= kRows; ++row) out += DumpRowAttrs(screen, row) + "\n";
  return out;
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Compares a text with tests/golden/<name>.txt line by line; where(i) names line i (from 0).
std::string CompareWithGolden(const std::string& actual, const std::string& name,
                              const std::function<std::string(size_t)>& where) {
  const std::string path = std::string(NUTRIMAP_GOLDEN_DIR) + "/" + name + ".txt";
  if (std::getenv("UPDATE_GOLDEN")) {
    std::ofstream(path) << actual;
    return {};
  }
  std::ifstream in(path);
  if (!in) return "no golden file " + path + " (run with UPDATE_GOLDEN=1 to make it)\n" + actual;
  std::stringstream expected;
  expected << in.rdbuf();
  const auto want = Lines(expected.str());
  const auto got = Lines(actual);
  std::string report;
  for (size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<missing>";
    const std::string g = i < got.size() ? got[i] : "<missing>";
    if (w != g) report += where(i) + "\n  want " + w + "\n  got  " + g + "\n";
  }
  return report;
}

}  // namespace

std::string CompareGolden(const Screen& screen, const std::string& name) {
  return CompareWithGolden(DumpScreen(screen), name, [](size_t i) {
    return i < 25 ? "row " + std::to_string(i + 1) : "attributes of row " + std::to_string(i - 25);
  });
}

std::string CompareGoldenText(const std::string& text, const std::string& name) {
  return CompareWithGolden(text, name, [](size_t i) { return "line " + std::to_string(i + 1); });
}

}  // namespace nutrimap::testing
