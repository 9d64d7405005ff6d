// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Compares what a terminal shows with the screen model: runs the program on the scripted
// front end with the given keys to get the model, reads a tmux capture of the real program
// after the same keys (`capture-pane -p -e -N`) from standard input, and checks every cell's
// character and look (colours, bold, blink, reverse, underline) against the mapping the
// real front end uses. With --ascii the model's cells are taken through the ASCII stand-ins
// the front end sends where the locale is not UTF-8. Prints the cells that differ; exit status
// 1 when any does. The title's colours are random: given the milliseconds of the day the real
// program may have seeded its numbers with, the model is made with each of them in turn, and the
// screen passes when one of them gives it exactly.
//
//   screen_fidelity [--ascii] [--seeds=FROM-TO] <food file> <colours: 16, 8 or 0> <key script>
//     [folder] < capture
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_printer.h"
#include "platform/terminal_look.h"
#include "program_run.h"

namespace {

using nutrimap::CellLook;
using nutrimap::kColumns;
using nutrimap::kRows;

struct Shown {
  char32_t glyph = U' ';
  CellLook look;
};

// The cells of a tmux capture, its SGR runs carried from row to row as tmux writes them.
std::vector<std::vector<Shown>> ParseCapture(std::istream& in) {
  std::vector<std::vector<Shown>> rows;
  CellLook look;
  std::string line;
  while (rows.size() < static_cast<size_t>(kRows) && std::getline(in, line)) {
    std::vector<Shown> row;
    for (size_t k = 0; k < line.size();) {
      if (line[k] == '\x1b' && k + 1 < line.size() && line[k + 1] == '[') {
        const size_t end = line.find('m', k);
        if (end == std::string::npos) break;
        std::vector<int> params;
        std::stringstream list(line.substr(k + 2, end - k - 2));
        for (std::string p; std::getline(list, p, ';');)
          params.push_back(p.empty() ? 0 : std::stoi(p));
        if (params.empty()) params.push_back(0);
        for (size_t i = 0; i < params.size(); ++i) {
          const int p = params[i];
          if (p == 0)
            look = CellLook{};
          else if (p == 1)
            look.bold = true;
          else if (p == 4)
            look.underline = true;
          else if (p == 5)
            look.blink = true;
          else if (p == 7)
            look.reverse = true;
          else if (p == 22)
            look.bold = false;
          else if (p == 24)
            look.underline = false;
          else if (p == 25)
            look.blink = false;
          else if (p == 27)
            look.reverse = false;
          else if (p >= 30 && p <= 37)
            look.fg = static_cast<short>(p - 30);
          else if (p >= 90 && p <= 97)
            look.fg = static_cast<short>(p - 90 + 8);
          else if (p == 39)
            look.fg = -1;
          else if (p >= 40 && p <= 47)
            look.bg = static_cast<short>(p - 40);
          else if (p >= 100 && p <= 107)
            look.bg = static_cast<short>(p - 100 + 8);
          else if (p == 49)
            look.bg = -1;
          else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
            (p == 38 ? look.fg : look.bg) = static_cast<short>(params[i + 2]);
            i += 2;
          }
        }
        k = end + 1;
        continue;
      }
      const auto lead = static_cast<unsigned char>(line[k]);
      const size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
      char32_t code = length == 1 ? lead : lead & (0x3f >> (length - 1));
      for (size_t i = 1; i < length && k + i < line.size(); ++i)
        code = (code << 6) | (line[k + i] & 0x3f);
      k += length;
      row.push_back({code, look});
    }
    rows.push_back(row);
  }
  return rows;
}

// Keeps the screen shown at the first pause taken once the keys are used up: the one an
// alert's beeps stand over.
class AlertWatch : public nutrimap::Clock {
 public:
  explicit AlertWatch(nutrimap::testing::ScriptedPlatform& io) : io_(io) {}
  void SleepSeconds(double seconds) override {
    if (!seen && io_.keyboard.Remaining() == 0) {
      screen = io_.display.last;
      seen = true;
    }
    io_.clock.SleepSeconds(seconds);
  }
  uint32_t TimeOfDaySeed() override { return io_.clock.TimeOfDaySeed(); }
  nutrimap::Date Today() override { return io_.clock.Today(); }
  bool seen = false;
  nutrimap::Screen screen;

 private:
  nutrimap::testing::ScriptedPlatform& io_;
};

std::string Describe(char32_t glyph, const CellLook& look) {
  std::ostringstream out;
  out << "U+" << std::hex << static_cast<uint32_t>(glyph) << std::dec << " fg " << look.fg << " bg "
      << look.bg << (look.bold ? " bold" : "") << (look.blink ? " blink" : "")
      << (look.reverse ? " reverse" : "") << (look.underline ? " underline" : "");
  return out.str();
}

// The model after the key script: the screen when the keys ran out, or with "@alert" the one
// shown at the first pause taken after them (an alert's beeps, or the title's pause when
// there were no keys at all).
std::optional<nutrimap::Screen> ModelScreen(const std::filesystem::path& folder, std::string script,
                                            uint32_t seed) {
  constexpr std::string_view kAtAlert = "@alert";
  const bool atAlert = script.ends_with(kAtAlert);
  if (atAlert) script.resize(script.size() - kAtAlert.size());
  nutrimap::testing::ProgramRun run;
  run.io.clock.seed = seed;
  AlertWatch watch(run.io);
  run.io.keyboard.Add(script);
  // The printout goes where the real program's goes, so a printout that cannot be written
  // (a folder named PRINTOUT.TXT) fails in the model too.
  nutrimap::FilePrinter printer((folder / "PRINTOUT.TXT").string());
  nutrimap::Platform platform = run.io.With({.clock = &watch, .printer = &printer});
  try {
    run.screen = nutrimap::RunNutrimap(platform, folder).screen;
  } catch (const nutrimap::testing::ScriptExhausted&) {
    run.screen = run.io.display.last;
  }
  if (!atAlert) return run.screen;
  if (!watch.seen) return std::nullopt;
  return watch.screen;
}

// The cells where the terminal shows something else than the model; the first ten are
// described on `report` when one is given.
int CountDifferences(const nutrimap::Screen& model, const std::vector<std::vector<Shown>>& shown,
                     int colours, bool asciiOnly, std::ostream* report) {
  int wrong = 0;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const nutrimap::Cell& cell = model.At(row, column);
      const auto [glyph, look] = nutrimap::ShowCell(cell, colours, asciiOnly);
      CellLook want = look;
      Shown got;
      if (static_cast<size_t>(row - 1) < shown.size() &&
          static_cast<size_t>(column - 1) < shown[row - 1].size())
        got = shown[row - 1][column - 1];
      if (colours == 0) want.fg = want.bg = -1;
      if (got.glyph == glyph && got.look == want) continue;
      if (++wrong <= 10 && report)
        *report << "row " << row << " column " << column << ": model " << Describe(glyph, want)
                << ", terminal " << Describe(got.glyph, got.look) << "\n";
    }
  if (wrong > 0 && report) *report << wrong << " cells differ\n";
  return wrong;
}

// "--seeds=FROM-TO": the milliseconds of the day the real program may have seeded its random
// numbers with (the title's colours come from them).
bool ReadSeeds(std::string_view argument, uint32_t& from, uint32_t& to) {
  constexpr std::string_view kSeeds = "--seeds=";
  if (!argument.starts_with(kSeeds)) return false;
  const std::string range(argument.substr(kSeeds.size()));
  const size_t dash = range.find('-');
  if (dash == std::string::npos) return false;
  from = static_cast<uint32_t>(std::stoul(range.substr(0, dash)));
  to = static_cast<uint32_t>(std::stoul(range.substr(dash + 1)));
  return from <= to;
}

}  // namespace

int main(int argc, char** argv) {
  // Without seeds the model's seed is the scripted one, which only screens without the
  // title's colours may rely on.
  uint32_t firstSeed = nutrimap::testing::VirtualClock{}.seed, lastSeed = firstSeed;
  bool asciiOnly = false;
  for (; argc > 1; --argc, ++argv) {
    if (std::string_view(argv[1]) == "--ascii")
      asciiOnly = true;
    else if (!ReadSeeds(argv[1], firstSeed, lastSeed))
      break;
  }
  const std::string_view colourText = argc > 2 ? argv[2] : "";
  if ((argc != 4 && argc != 5) || (colourText != "16" && colourText != "8" && colourText != "0")) {
    std::cerr
        << "usage: screen_fidelity [--ascii] [--seeds=FROM-TO] <food file> <colours: 16, 8 or 0> "
           "<key script> [folder] < capture\n";
    return 2;
  }
  std::ifstream food(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(food)), std::istreambuf_iterator<char>());
  const int colours = colourText == "16" ? 16 : colourText == "8" ? 8 : 0;
  // In the folder given (the real program's, whose path the directory listing shows) the
  // food file is put back as it was; without one, in a folder of its own.
  std::optional<nutrimap::testing::TempFolder> own;
  std::filesystem::path folder;
  if (argc == 5) {
    folder = argv[4];
    std::ofstream(folder / "NUTRDB", std::ios::binary | std::ios::trunc) << bytes;
  } else {
    folder = own.emplace().path();
    own->Write("NUTRDB", bytes);
  }
  const auto shown = ParseCapture(std::cin);
  // The seed whose model the terminal shows, or else the one closest to it.
  std::optional<nutrimap::Screen> best;
  uint32_t bestSeed = firstSeed;
  int fewest = kRows * kColumns + 1;
  for (uint32_t seed = firstSeed; seed <= lastSeed && fewest > 0; ++seed) {
    const std::optional<nutrimap::Screen> model = ModelScreen(folder, argv[3], seed);
    if (!model) {
      std::cout << "no alert after the last key\n";
      return 1;
    }
    const int wrong = CountDifferences(*model, shown, colours, asciiOnly, nullptr);
    if (wrong < fewest) {
      fewest = wrong;
      best = model;
      bestSeed = seed;
    }
  }
  if (fewest == 0) return 0;
  if (firstSeed != lastSeed)
    std::cout << "no seed from " << firstSeed << " to " << lastSeed << " gives this screen; "
              << bestSeed << " comes closest:\n";
  CountDifferences(*best, shown, colours, asciiOnly, &std::cout);
  return 1;
}
