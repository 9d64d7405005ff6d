// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The cost of a key through the whole program, as a person's terminal sees it, beside the
// floor (bench/echo_floor.cpp: one read and a one-byte write a key) and beside less, vim and
// nano where they are installed, all in one run on pseudo-terminals of 80 x 25
// (xterm-256color, UTF-8). Each program runs as a process of its own inside a terminal
// emulator (libvterm), which turns the named keys into the bytes the program's modes ask
// for and keeps the screen, so that the bytes a key sends can be set against the glyph bytes
// of the cells it changed. A key is typed only once the program waits again (the kernel says
// in which call it sleeps), so no key is typed ahead. For every key case:
//   - CPU a key (the kernel's count of the process's time on a CPU), as a ratio to the
//     floor's, which runs beside the program and takes each measured key right after it, so
//     both meet the same load: the median of the runs' ratios, with their spread;
//   - system calls a key, counted by strace attached for part of the keys ("not counted"
//     where strace is missing);
//   - bytes sent for the changed glyph bytes.
// NUTRIMAP's goals: CPU 1.2x the floor in the page, 1.5x scrolling, 3x for F4 with a 20-line
// diet; 3 system calls a key in the page, 4 scrolling; Backspace in a field at most 4 bytes.
// The system calls and the bytes are the run's bounds (exit status 1 past them); the CPU
// ratios are printed beside their goals, since a shared machine moves them.
// Run: bench/nutrimap_peer_figures [--quick] [--only CASE] [--also LABEL=PATH ...] (the
// cases whose names hold CASE; another build of nutrimap measured beside this one).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---- keys ----

struct Key {
  VTermKey named = VTERM_KEY_NONE;
  uint32_t character = 0;
  VTermModifier modifier = VTERM_MOD_NONE;
};
const Key kDown{VTERM_KEY_DOWN};
const Key kUp{VTERM_KEY_UP};
const Key kPgDn{VTERM_KEY_PAGEDOWN};
const Key kPgUp{VTERM_KEY_PAGEUP};
const Key kEnter{VTERM_KEY_ENTER};
const Key kBackspace{VTERM_KEY_BACKSPACE};
Key Function(int n) {
  return Key{static_cast<VTermKey>(VTERM_KEY_FUNCTION_0 + n)};
}
Key Char(uint32_t c, VTermModifier modifier = VTERM_MOD_NONE) {
  return Key{VTERM_KEY_NONE, c, modifier};
}

// ---- one program on a pseudo-terminal inside the emulator ----

// Whether the process sleeps in a call that waits for input (read, poll, select, epoll),
// as /proc/PID/syscall tells: number and arguments while it sleeps, "running" else.
bool WaitsForInput(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(file >> number)) return false;
  switch (number) {
    case 0:  // read, of the terminal (less reads /dev/tty, not its standard input)
      return true;
    case 7:    // poll
    case 23:   // select
    case 232:  // epoll_wait
    case 270:  // pselect6
    case 271:  // ppoll
    case 281:  // epoll_pwait
    case 441:  // epoll_pwait2
      return true;
    default:
      return false;
  }
}

// The process's time on a CPU so far, in nanoseconds (user and system alike).
double CpuNanoseconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  file >> ns;
  return ns;
}

struct Cell {
  uint32_t ch = 0;
  VTermScreenCellAttrs attrs{};
  VTermColor fg{};
  VTermColor bg{};
};

bool SameCell(const Cell& a, const Cell& b) {
  return a.ch == b.ch && a.attrs.bold == b.attrs.bold && a.attrs.underline == b.attrs.underline &&
         a.attrs.blink == b.attrs.blink && a.attrs.reverse == b.attrs.reverse &&
         a.attrs.italic == b.attrs.italic && vterm_color_is_equal(&a.fg, &b.fg) &&
         vterm_color_is_equal(&a.bg, &b.bg);
}

int Utf8Length(uint32_t c) {
  if (c == 0 || c < 0x80) return 1;
  if (c < 0x800) return 2;
  return c < 0x10000 ? 3 : 4;
}

constexpr int kRows = 25;
constexpr int kColumns = 80;

class Session {
 public:
  Session(const std::vector<std::string>& argv, const fs::path& folder) {
    vt_ = vterm_new(kRows, kColumns);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty failed");
    if (pid_ == 0) {
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("LC_ALL", "C.UTF-8", 1);
      ::setenv("HOME", folder.c_str(), 1);  // no one's own settings
      ::setenv("LESSHISTFILE", "-", 1);
      for (const char* name : {"LINES", "COLUMNS", "LESS", "VIMINIT", "ESCDELAY"}) ::unsetenv(name);
      std::vector<char*> args;
      for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Session() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    ::close(master_);
    vterm_free(vt_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pid_t pid() const { return pid_; }
  size_t received() const { return received_; }
  int lateKeys() const { return late_; }

  // Waits until `text` shows on the screen and the program has waited quietly for a while.
  void WaitForStart(const std::string& text) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    auto quietSince = Clock::now();
    while (Clock::now() < deadline) {
      if (Pump(10)) quietSince = Clock::now();
      if (ScreenText().find(text) != std::string::npos && WaitsForInput(pid_) &&
          Clock::now() - quietSince > std::chrono::milliseconds(300))
        return;
    }
    throw std::runtime_error("the program did not start: no \"" + text + "\" on its screen");
  }

  // Types a key and waits until the program has answered it and waits again; the bytes it
  // sent for the key.
  size_t Press(const Key& key) {
    if (key.named != VTERM_KEY_NONE)
      vterm_keyboard_key(vt_, key.named, key.modifier);
    else
      vterm_keyboard_unichar(vt_, key.character, key.modifier);
    Answer();
    const size_t before = received_;
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    for (;;) {
      const bool answered = received_ > before;
      Pump(answered ? 0 : 1);
      if (answered && WaitsForInput(pid_)) break;
      if (Clock::now() > deadline) {
        ++late_;
        break;
      }
      if (answered) std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    Pump(0);
    return received_ - before;
  }

  std::vector<Cell> Cells() const {
    std::vector<Cell> cells(kRows * kColumns);
    for (int row = 0; row < kRows; ++row)
      for (int column = 0; column < kColumns; ++column) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
        Cell& kept = cells[static_cast<size_t>(row * kColumns + column)];
        kept.ch = cell.chars[0];
        kept.attrs = cell.attrs;
        kept.fg = cell.fg;
        kept.bg = cell.bg;
      }
    return cells;
  }

 private:
  // Reads what the program sent into the emulator, waiting up to `ms` for the first bytes;
  // true when there were any.
  bool Pump(int ms) {
    pollfd ready{master_, POLLIN, 0};
    if (::poll(&ready, 1, ms) <= 0) return false;
    bool any = false;
    char buffer[65536];
    for (ssize_t n; (n = ::read(master_, buffer, sizeof buffer)) > 0;) {
      vterm_input_write(vt_, buffer, static_cast<size_t>(n));
      received_ += static_cast<size_t>(n);
      any = true;
    }
    Answer();
    return any;
  }
  // What the emulator has to say to the program: a key's bytes, answers to its questions.
  void Answer() {
    char buffer[4096];
    for (size_t n; (n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0;)
      if (::write(master_, buffer, n) != static_cast<ssize_t>(n))
        throw std::runtime_error("cannot type into the pseudo-terminal");
  }
  std::string ScreenText() const {
    std::string text;
    for (const Cell& cell : Cells()) text += cell.ch > 0 && cell.ch < 0x80 ? char(cell.ch) : ' ';
    return text;
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  size_t received_ = 0;
  int late_ = 0;
};

// ---- strace, attached for a stretch of keys ----

bool HaveStrace() {
  return std::system("strace -V >/dev/null 2>&1") == 0;
}

// Counts the system calls of `pid` while `work` runs; -1 when they cannot be counted.
long CountCalls(pid_t pid, const std::function<void()>& work) {
  const fs::path out = fs::temp_directory_path() / ("peer-calls-" + std::to_string(pid));
  const pid_t tracer = ::fork();
  if (tracer == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    ::execlp("strace", "strace", "-c", "-f", "-o", out.c_str(), "-p", std::to_string(pid).c_str(),
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Attached once the process names its tracer.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  for (bool attached = false; !attached;) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("TracerPid:", 0) == 0) attached = std::atol(line.c_str() + 10) != 0;
    if (Clock::now() > deadline) {
      ::kill(tracer, SIGKILL);
      ::waitpid(tracer, nullptr, 0);
      return -1;
    }
    if (!attached) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  work();
  ::kill(tracer, SIGINT);
  ::waitpid(tracer, nullptr, 0);
  // The summary's last line: "100.00 seconds usecs/call calls [errors] total".
  std::ifstream summary(out);
  long calls = -1;
  for (std::string line; std::getline(summary, line);) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (!fields.empty() && fields.back() == "total" && fields.size() >= 5)
      calls = std::atol(fields[3].c_str());
  }
  fs::remove(out);
  return calls;
}

// ---- the programs and the key cases ----

enum class Kind { Floor, Nutrimap, Less, Vim, Nano };

struct Program {
  std::string label;
  Kind kind;
  std::vector<std::string> argv;
};

// A key of a case's measured stretch; only counted keys go into its CPU and bytes.
struct Step {
  Key key;
  bool counted = true;
};

struct Plan {
  std::vector<Key> setUp;  // from the program's first screen
  std::vector<Step> keys;  // repeated as often as the run asks
};

struct KeyCase {
  const char* name;
  double cpuGoal;    // NUTRIMAP's CPU a key against the floor's; 0 for none
  double callsGoal;  // its system calls a key; 0 for none
  double bytesGoal;  // its bytes a key, for the counted keys; 0 for none
};

constexpr KeyCase kCases[] = {
    {"Down in the page", 1.2, 3, 0}, {"Down scrolling", 1.5, 4, 0},        {"PgDn", 0, 0, 0},
    {"F4, 20-line diet", 3.0, 0, 0}, {"Backspace, search field", 0, 0, 4},
};

// A stretch of keys: `each` of the first key (counted), then `each` of the second (not),
// as often as fits in n; with each 1 the two keys take turns.
std::vector<Step> Blocks(const Key& counted, const Key& other, int each, int n) {
  std::vector<Step> steps;
  for (int k = 0; static_cast<int>(steps.size()) < n; ++k)
    steps.push_back({k / each % 2 == 0 ? counted : other, k / each % 2 == 0});
  return steps;
}

std::optional<Plan> PlanFor(Kind kind, int caseIndex, int n) {
  const std::string which = kCases[caseIndex].name;
  Plan plan;
  const bool nutrimap = kind == Kind::Nutrimap;
  // The FOODFILE screen comes after the colour question.
  if (nutrimap) plan.setUp.push_back(kEnter);
  if (which == "Down in the page") {
    // NUTRIMAP's bar, vim's and nano's cursor, in the middle of the page; less has none.
    if (kind == Kind::Less) return std::nullopt;
    if (kind == Kind::Vim || kind == Kind::Nano)
      for (int k = 0; k < 10; ++k) plan.setUp.push_back(kDown);
    plan.keys = Blocks(kDown, kUp, 1, n);
  } else if (which == "Down scrolling") {
    // The bar (the cursor) to the last row first: every Down after it scrolls.
    for (int k = 0; k < (nutrimap ? 10 : kind == Kind::Floor ? 0 : 30); ++k)
      plan.setUp.push_back(kDown);
    plan.keys = Blocks(kDown, kUp, 500, n);
  } else if (which == "PgDn") {
    plan.keys = Blocks(kPgDn, kPgUp, 40, n);
  } else if (which == "F4, 20-line diet") {
    if (kind != Kind::Nutrimap && kind != Kind::Floor) return std::nullopt;
    // Twenty foods into the diet, two portions each; then F4 back and forth.
    if (nutrimap)
      for (int k = 0; k < 20; ++k)
        for (const Key& key : {kEnter, Char('2'), kEnter, kDown}) plan.setUp.push_back(key);
    plan.keys = Blocks(Function(4), Function(4), 1, n);
    for (Step& step : plan.keys) step.counted = true;
  } else {
    // A letter typed, then rubbed out: the search field (F9), less's and vim's search
    // prompt (/), nano's (Ctrl+W).
    if (nutrimap) plan.setUp.push_back(Function(9));
    if (kind == Kind::Less || kind == Kind::Vim) plan.setUp.push_back(Char('/'));
    if (kind == Kind::Nano) plan.setUp.push_back(Char('w', VTERM_MOD_CTRL));
    plan.keys = Blocks(kBackspace, Char('A'), 1, n);
    // The letter first, so Backspace never meets an empty field (which leaves less's and
    // vim's prompt).
    std::rotate(plan.keys.begin(), plan.keys.begin() + 1, plan.keys.end());
  }
  return plan;
}

std::string StartText(Kind kind) {
  return kind == Kind::Nutrimap ? "COLOUR DISPLAY" : "ABALONE";
}

struct Figures {
  double cpuPerKey = 0;  // microseconds
  double calls = -1;     // a key; -1 not counted
  size_t bytes = 0;      // sent for the counted keys
  long glyphBytes = 0;   // of the cells the counted keys changed
  int late = 0;          // keys the program did not answer within 2 s
  int counted = 0;       // keys measured for CPU and bytes
  double floorCpu = 0;   // the floor's, for the same keys at the same time
  double floorCalls = -1;
};

// One program through one case: its set-up keys, a few keys to warm up, the measured
// stretch (CPU and bytes), then a stretch under strace. The floor runs beside it and takes
// each counted key right after the program, so that both are measured under the same load
// of the machine (`floorCpu`, `floorCalls`).
Figures Measure(const Program& program, const Program& floor, const Plan& plan,
                const fs::path& folder, int n, int traced, bool strace) {
  Session session(program.argv, folder);
  Session echo(floor.argv, folder);
  session.WaitForStart(StartText(program.kind));
  for (const Key& key : plan.setUp) session.Press(key);
  Figures figures;
  const auto stretch = [&](int count, bool measured) {
    for (int k = 0; k < count; ++k) {
      const Step& step = plan.keys[static_cast<size_t>(k) % plan.keys.size()];
      if (!measured || !step.counted) {
        session.Press(step.key);
        continue;
      }
      const std::vector<Cell> before = session.Cells();
      const double cpu = CpuNanoseconds(session.pid());
      figures.bytes += session.Press(step.key);
      figures.cpuPerKey += CpuNanoseconds(session.pid()) - cpu;
      const double floorCpu = CpuNanoseconds(echo.pid());
      echo.Press(step.key);
      figures.floorCpu += CpuNanoseconds(echo.pid()) - floorCpu;
      ++figures.counted;
      const std::vector<Cell> after = session.Cells();
      for (size_t c = 0; c < after.size(); ++c)
        if (!SameCell(before[c], after[c])) figures.glyphBytes += Utf8Length(after[c].ch);
    }
  };
  stretch(20, false);
  for (int k = 0; k < 20; ++k) echo.Press(kDown);
  stretch(n, true);
  figures.cpuPerKey /= 1e3 * std::max(figures.counted, 1);
  figures.floorCpu /= 1e3 * std::max(figures.counted, 1);
  if (strace) {
    const long calls = CountCalls(session.pid(), [&] { stretch(traced, false); });
    if (calls >= 0) figures.calls = static_cast<double>(calls) / traced;
    const long floorCalls = CountCalls(echo.pid(), [&] {
      for (int k = 0; k < traced; ++k) echo.Press(kDown);
    });
    if (floorCalls >= 0) figures.floorCalls = static_cast<double>(floorCalls) / traced;
  }
  figures.late = session.lateKeys() + echo.lateKeys();
  return figures;
}

// ---- the food list for every program ----

std::string ReadWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The bundled food file for NUTRIMAP; for the others the same foods as lines of text, a
// record a line without its trailing spaces, so every program shows the same list.
void MakeFolder(const fs::path& folder) {
  fs::create_directories(folder);
  const std::string foods = ReadWhole(NUTRIMAP_BUNDLED_NUTRDB);
  fs::copy_file(NUTRIMAP_BUNDLED_NUTRDB, folder / "NUTRDB", fs::copy_options::overwrite_existing);
  std::ofstream text(folder / "FOODS.TXT");
  constexpr size_t kRecord = 80;
  for (size_t at = 0; at + kRecord <= foods.size(); at += kRecord) {
    std::string line = foods.substr(at, kRecord - 1);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) break;
    text << line << '\n';
  }
}

std::string Found(const char* program) {
  for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"})
    if (fs::exists(std::string(dir) + program)) return std::string(dir) + program;
  return {};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n == 0 ? 0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool quick = false;
  std::string only;  // the cases whose names hold this, when given
  std::vector<Program> programs = {
      {"floor", Kind::Floor, {NUTRIMAP_ECHO_FLOOR}},
      {"nutrimap", Kind::Nutrimap, {NUTRIMAP_BINARY}},
  };
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--quick") {
      quick = true;
    } else if (arg == "--only" && k + 1 < argc) {
      only = argv[++k];
    } else if (arg == "--also" && k + 1 < argc) {
      const std::string also = argv[++k];
      const size_t equals = also.find('=');
      if (equals == std::string::npos) {
        std::fprintf(stderr, "--also wants LABEL=PATH\n");
        return 2;
      }
      programs.push_back({also.substr(0, equals), Kind::Nutrimap, {also.substr(equals + 1)}});
    } else {
      std::fprintf(stderr, "usage: %s [--quick] [--only CASE] [--also LABEL=PATH]...\n", argv[0]);
      return 2;
    }
  }
  struct Peer {
    const char* name;
    Kind kind;
    std::vector<std::string> args;
  };
  const Peer peers[] = {
      {"less", Kind::Less, {"FOODS.TXT"}},
      {"vim", Kind::Vim, {"-u", "NONE", "-i", "NONE", "-N", "-n", "FOODS.TXT"}},
      {"nano", Kind::Nano, {"--ignorercfiles", "FOODS.TXT"}},
  };
  std::vector<std::string> missing;
  for (const Peer& peer : peers) {
    const std::string path = Found(peer.name);
    if (path.empty()) {
      missing.push_back(peer.name);
      continue;
    }
    std::vector<std::string> command = {path};
    command.insert(command.end(), peer.args.begin(), peer.args.end());
    programs.push_back({peer.name, peer.kind, command});
  }
  const bool strace = HaveStrace();
  const int runs = quick ? 3 : 5;
  const int n = quick ? 400 : 1000;
  const int traced = quick ? 200 : 400;
  const fs::path folder =
      fs::temp_directory_path() / ("peer-figures-" + std::to_string(::getpid()));
  MakeFolder(folder);

  std::printf(
      "A key through the whole program on a pty (xterm-256color, 80 x 25, UTF-8): %d runs, "
      "%d keys a run measured, %d under strace\n",
      runs, n, traced);
  if (!strace) std::printf("system calls not counted (strace is not installed)\n");
  for (const std::string& name : missing)
    std::printf("%s: not installed, left out\n", name.c_str());
  std::printf("\n  %-24s %-10s %9s %9s %15s %9s %7s %7s\n", "key", "program", "us/key", "ratio",
              "(spread)", "calls", "bytes", "b/glyph");
  bool within = true;
  for (int c = 0; c < static_cast<int>(std::size(kCases)); ++c) {
    const KeyCase& key = kCases[c];
    if (std::string(key.name).find(only) == std::string::npos) continue;
    struct Row {
      std::vector<double> cpu, ratio;
      Figures last;
      bool measured = false;
    };
    std::vector<Row> rows(programs.size());
    for (int run = 0; run < runs; ++run) {
      for (size_t p = 1; p < programs.size(); ++p) {
        const auto plan = PlanFor(programs[p].kind, c, n);
        if (!plan) continue;
        // System calls once, on the first run; they do not move from run to run.
        Figures figures;
        try {
          figures = Measure(programs[p], programs[0], *plan, folder, n, traced, strace && run == 0);
        } catch (const std::exception& error) {
          std::printf("  %-24s %-10s %s\n", key.name, programs[p].label.c_str(), error.what());
          continue;
        }
        Row& row = rows[p];
        row.cpu.push_back(figures.cpuPerKey);
        row.ratio.push_back(figures.floorCpu > 0 ? figures.cpuPerKey / figures.floorCpu : 0);
        if (run == 0) row.last = figures;
        row.last.late = std::max(row.last.late, figures.late);
        row.measured = true;
        // The floor's row: what it did beside NUTRIMAP.
        if (p == 1) {
          Row& floorRow = rows[0];
          floorRow.cpu.push_back(figures.floorCpu);
          floorRow.ratio.push_back(1);
          if (run == 0) {
            floorRow.last.calls = figures.floorCalls;
            floorRow.last.bytes = static_cast<size_t>(figures.counted);
            floorRow.last.counted = figures.counted;
          }
          floorRow.measured = true;
        }
      }
    }
    for (size_t p = 0; p < programs.size(); ++p) {
      const Row& row = rows[p];
      if (!row.measured) {
        std::printf("  %-24s %-10s %9s\n", key.name, programs[p].label.c_str(), "-");
        continue;
      }
      const Figures& f = row.last;
      const double ratio = Median(row.ratio);
      const auto [low, high] = std::minmax_element(row.ratio.begin(), row.ratio.end());
      char spread[32];
      std::snprintf(spread, sizeof spread, "(%.2f-%.2f)", *low, *high);
      char calls[16] = "not counted";
      if (f.calls >= 0) std::snprintf(calls, sizeof calls, "%.2f", f.calls);
      char perGlyph[16] = "-";
      if (f.glyphBytes > 0)
        std::snprintf(perGlyph, sizeof perGlyph, "%.2f", double(f.bytes) / f.glyphBytes);
      const double bytesPerKey = double(f.bytes) / std::max(f.counted, 1);
      std::string notes;
      const bool ours = programs[p].kind == Kind::Nutrimap;
      if (ours && key.cpuGoal > 0)
        notes += std::string(" cpu goal ") + std::to_string(key.cpuGoal).substr(0, 3) +
                 (ratio <= key.cpuGoal ? "" : " OVER");
      if (ours && key.callsGoal > 0 && f.calls >= 0) {
        const bool over = f.calls > key.callsGoal + 0.05;
        notes += std::string(" calls goal ") + std::to_string(int(key.callsGoal)) +
                 (over ? " OVER" : "");
        if (over && p == 1) within = false;
      }
      if (ours && key.bytesGoal > 0) {
        const bool over = bytesPerKey > key.bytesGoal;
        notes += std::string(" bytes goal ") + std::to_string(int(key.bytesGoal)) +
                 (over ? " OVER" : "");
        if (over && p == 1) within = false;
      }
      if (f.late > 0) notes += " (" + std::to_string(f.late) + " keys unanswered)";
      std::printf("  %-24s %-10s %9.1f %9.2f %15s %9s %7.1f %7s%s\n", key.name,
                  programs[p].label.c_str(), Median(row.cpu), ratio, spread, calls, bytesPerKey,
                  perGlyph, notes.c_str());
    }
    std::fflush(stdout);
  }
  fs::remove_all(folder);
  return within ? 0 : 1;
}
