// Compares what a terminal shows with the screen model: runs the program on the scripted
// front end with the given keys to get the model, reads a tmux capture of the real program
// after the same keys (`capture-pane -p -e -N`) from standard input, and checks every cell's
// character and look (colours, bold, blink, reverse, underline) against the mapping the
// real front end uses. With --ascii the model's cells are taken through the ASCII stand-ins
// the front end sends where the locale is not UTF-8. Prints the cells that differ; exit status
// 1 when any does.
//
//   screen_fidelity [--ascii] <food file> <colours: 16, 8 or 0> <key script> [folder] < capture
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
#include "info/title.h"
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

}  // namespace

int main(int argc, char** argv) {
  const bool asciiOnly = argc > 1 && std::string_view(argv[1]) == "--ascii";
  if (asciiOnly) {
    --argc;
    ++argv;
  }
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: screen_fidelity [--ascii] <food file> <colours> <key script> [folder] "
                 "< capture\n";
    return 2;
  }
  std::ifstream food(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(food)), std::istreambuf_iterator<char>());
  const int colours = std::atoi(argv[2]);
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
  // A script ending in "@alert" compares the screen shown while the alert after its last key
  // sounds (a framed message stands only that long); one ending in "@title" a screen with
  // the logo, whose blocks take colours drawn at random: any colour but the background's.
  std::string script = argv[3];
  const auto marked = [&script](std::string_view mark) {
    if (!script.ends_with(mark)) return false;
    script.resize(script.size() - mark.size());
    return true;
  };
  const bool atAlert = marked("@alert");
  const bool logo = marked("@title");
  nutrimap::testing::ProgramRun run;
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
  if (atAlert) {
    if (!watch.seen) {
      std::cout << "no alert after the last key\n";
      return 1;
    }
    run.screen = watch.screen;
  }
  const auto shown = ParseCapture(std::cin);
  int wrong = 0;
  // What the terminal should show for a cell: its glyph or stand-in, and its look.
  const auto expected = [&](const nutrimap::Cell& cell) {
    auto [glyph, look] = nutrimap::ShowCell(cell, colours, asciiOnly);
    look.pair = 0;
    if (colours == 0) look.fg = look.bg = -1;
    return Shown{glyph, look};
  };
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column) {
      const nutrimap::Cell& cell = run.screen.At(row, column);
      const Shown want = expected(cell);
      Shown got;
      if (static_cast<size_t>(row - 1) < shown.size() &&
          static_cast<size_t>(column - 1) < shown[row - 1].size())
        got = shown[row - 1][column - 1];
      const auto same = [&got](const Shown& other) {
        return got.glyph == other.glyph && got.look == other.look;
      };
      if (same(want)) continue;
      if (logo && row <= nutrimap::kLogoRows && (cell.ch == 0xDB || cell.ch == 0xDD)) {
        const int background = cell.attr >> 4;
        bool any = false;
        for (int colour = 0; colour < 16 && !any; ++colour)
          any = colour != background &&
                same(expected({cell.ch, static_cast<uint8_t>((background << 4) | colour)}));
        if (any) continue;
      }
      if (++wrong <= 10)
        std::cout << "row " << row << " column " << column << ": model "
                  << Describe(want.glyph, want.look)
                  << ", terminal " << Describe(got.glyph, got.look) << "\n";
    }
  if (wrong > 0) std::cout << wrong << " cells differ\n";
  return wrong == 0 ? 0 : 1;
}
