// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The terminal front end's figures, each printed beside its limit as a ratio measured in the
// same run:
//   - bytes sent through a pseudo-terminal for each key of the two screens (F4 both ways
//     too), against the bytes of the glyphs of the cells the key changed (limit 1.5), for
//     several TERM values;
//   - keys handled per second through the whole program, scripted and with the real front
//     end on a pseudo-terminal (goal 100,000 a second);
//   - for Down and Up through the real front end on a pseudo-terminal, the bar moving inside
//     the page and the list scrolling: the program's CPU a key (its own thread, the typing
//     left out), its system calls a key and keys a second (goals 20 us, 3 calls, 10,000);
//   - start-up to the colour question, the waits and tones left out (they take no time on the
//     virtual clock), against one sequential read of the food file;
//   - peak memory with 500 and with 100,000 foods (the file is never loaded whole).
// Run: cmake -DNUTRIMAP_BENCH=ON -DCMAKE_BUILD_TYPE=Release, then bench/nutrimap_terminal_figures
// (--quick for fewer repetitions; --key-cost for the cost of a key alone, long enough to
// profile).
#include <fcntl.h>
#include <linux/perf_event.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/cp437.h"
#include "platform/terminal.h"
#include "program_run.h"

namespace nutrimap {
namespace {

using Clock = std::chrono::steady_clock;

FILE* report = stdout;  // the real standard output, kept while the terminal owns fd 1

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

std::string BundledFoods() {
  std::FILE* file = std::fopen(NUTRIMAP_BUNDLED_NUTRDB, "rb");
  if (file == nullptr) throw std::runtime_error("build the bundled food database first");
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

// ---- the screens a key leads to ----

// Keeps the screen the program shows each time it waits for a key.
class SnapshotKeyboard : public Keyboard {
 public:
  SnapshotKeyboard(Keyboard& inner, testing::RecordingDisplay& display)
      : inner_(inner), display_(display) {}
  std::string Wait() override {
    atWait.push_back(display_.last);
    return inner_.Wait();
  }
  std::optional<std::string> Poll() override { return inner_.Poll(); }
  std::vector<Screen> atWait;

 private:
  Keyboard& inner_;
  testing::RecordingDisplay& display_;
};

// The screens before the key before the last, before the last key and after it: the
// terminal is shown the first two so that it stands as a user's would.
struct KeyScreens {
  Screen earlier;
  Screen before;
  Screen after;
};

KeyScreens ScreensAround(const testing::TempFolder& folder, const std::string& script) {
  testing::ScriptedPlatform io;
  SnapshotKeyboard keyboard(io.keyboard, io.display);
  Platform platform = io.With({.keyboard = &keyboard});
  io.keyboard.Add(script);
  try {
    RunNutrimap(platform, folder.path());
  } catch (const testing::ScriptExhausted&) {
  }
  if (keyboard.atWait.size() < 3) throw std::runtime_error("too few keys taken: " + script);
  const size_t n = keyboard.atWait.size();
  return {keyboard.atWait[n - 3], keyboard.atWait[n - 2], keyboard.atWait[n - 1]};
}

struct Change {
  int cells = 0;
  int glyphBytes = 0;  // the UTF-8 bytes of the changed cells' characters
};

Change ChangeBetween(const Screen& before, const Screen& after) {
  Change change;
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      if (!(before.At(row, column) == after.At(row, column))) {
        ++change.cells;
        change.glyphBytes += static_cast<int>(
            Cp437ToUtf8(std::string(1, static_cast<char>(after.At(row, column).ch))).size());
      }
  return change;
}

// ---- the real front end on a pseudo-terminal ----

// Puts a pseudo-terminal of 80 x 25 under standard input and output for the life of the
// object, with TERM and the locale set (UTF-8 unless said; in a C locale the front end sends
// ASCII stand-ins); the master side is read by Drain().
class PseudoTerminal {
 public:
  explicit PseudoTerminal(const char* term, const char* locale = "C.UTF-8") {
    winsize size{};
    size.ws_row = kRows;
    size.ws_col = kColumns;
    if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
      throw std::runtime_error("openpty failed");
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    savedIn_ = ::dup(STDIN_FILENO);
    savedOut_ = ::dup(STDOUT_FILENO);
    std::fflush(stdout);
    ::dup2(slave_, STDIN_FILENO);
    ::dup2(slave_, STDOUT_FILENO);
    ::setenv("TERM", term, 1);
    ::setenv("LC_ALL", locale, 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
  }
  ~PseudoTerminal() {
    std::fflush(stdout);
    ::dup2(savedIn_, STDIN_FILENO);
    ::dup2(savedOut_, STDOUT_FILENO);
    for (int fd : {savedIn_, savedOut_, slave_, master_}) ::close(fd);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Reads what the program has sent so far; returns its size.
  size_t Drain(std::string* into = nullptr) {
    size_t total = 0;
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) return total;
      if (into != nullptr) into->append(buffer, static_cast<size_t>(n));
      total += static_cast<size_t>(n);
    }
  }
  int master() const { return master_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  int savedIn_ = -1;
  int savedOut_ = -1;
};

struct KeyCase {
  const char* name;
  const char* setUp;  // the keys before, from the colour question on
  const char* key;
};

// Enter answers the colour question; the FOODFILE screen starts with the bar on row 10.
constexpr KeyCase kKeyCases[] = {
    {"Down", "Enter", "Down"},
    {"Down, scrolling", "Enter Down Down Down Down Down Down Down Down Down Down", "Down"},
    {"PgDn", "Enter", "PgDn"},
    {"PgUp", "Enter PgDn PgDn", "PgUp"},
    {"Home", "Enter PgDn PgDn", "Home"},
    {"End", "Enter", "End"},
    {"a letter into the search", "Enter F9 \"B\"", "\"E\""},
    {"F4, FOODFILE to DIETFILE", "Enter Enter \"2\" Enter", "F4"},
    {"F4, DIETFILE to FOODFILE", "Enter Enter \"2\" Enter F4", "F4"},
};

struct Setting {
  const char* term;
  const char* locale;
};
// The Linux console and vt100 have a scrolling region but scroll one row a sequence.
constexpr Setting kSettings[] = {{"xterm-256color", "C.UTF-8"}, {"tmux-256color", "C.UTF-8"},
                                 {"screen", "C.UTF-8"},         {"xterm", "C.UTF-8"},
                                 {"linux", "C.UTF-8"},          {"vt100", "C.UTF-8"},
                                 {"xterm-256color", "C"},       {"xterm", "C"}};
constexpr double kBytesLimit = 1.5;

bool BytesPerKey() {
  testing::TempFolder folder;
  folder.Write("NUTRDB", BundledFoods());
  std::fprintf(report,
               "Bytes per key (the bundled foods; needed = UTF-8 bytes of the changed cells, one a "
               "cell in the C locale, where ASCII stand-ins go out)\n");
  std::fprintf(report, "  %-16s %-8s %-26s %7s %7s %7s %7s  %s\n", "TERM", "locale", "key", "cells",
               "needed", "sent", "ratio", "limit");
  bool within = true;
  std::vector<KeyScreens> screens;
  std::vector<const char*> names;
  for (const KeyCase& c : kKeyCases) {
    screens.push_back(ScreensAround(folder, std::string(c.setUp) + " " + c.key));
    names.push_back(c.name);
  }
  for (const auto& [term, locale] : kSettings) {
    const bool ascii = std::strcmp(locale, "C") == 0;
    PseudoTerminal pty(term, locale);
    Terminal terminal;
    pty.Drain();
    for (size_t k = 0; k < screens.size(); ++k) {
      const auto& [earlier, before, after] = screens[k];
      terminal.Show(earlier);
      terminal.Show(before);
      pty.Drain();
      terminal.Show(after);
      std::string bytes;
      const size_t sent = pty.Drain(&bytes);
      // NUTRIMAP_FIGURES_DUMP=TERM:key writes the bytes of one case to stderr, to read them.
      if (const char* dump = std::getenv("NUTRIMAP_FIGURES_DUMP");
          dump != nullptr && std::string(dump) == std::string(term) + ":" + names[k])
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
      const Change change = ChangeBetween(before, after);
      const int needed = ascii ? change.cells : change.glyphBytes;
      const double ratio = needed > 0 ? double(sent) / needed : 0;
      within = within && ratio <= kBytesLimit;
      std::fprintf(report, "  %-16s %-8s %-26s %7d %7d %7zu %7.2f  %.1f%s\n", term, locale,
                   names[k], change.cells, needed, sent, ratio, kBytesLimit,
                   ratio <= kBytesLimit ? "" : "  OVER");
    }
    terminal.Close();
    pty.Drain();
  }
  return within;
}

// ---- keys per second ----

constexpr double kKeysGoal = 100000;
// The keys repeated, from the FOODFILE screen.
constexpr const char* kKeyRound = "Down PgDn Down PgDn PgUp Down End Home";
constexpr int kKeysPerRound = 8;

void KeysScripted(int rounds) {
  testing::TempFolder folder;
  folder.Write("NUTRDB", BundledFoods());
  std::string script = "Enter";
  for (int k = 0; k < rounds; ++k) script += std::string(" ") + kKeyRound;
  testing::ProgramRun run;
  const auto start = Clock::now();
  RunProgram(run, folder, script);
  const double seconds = Seconds(Clock::now() - start);
  const double rate = rounds * kKeysPerRound / seconds;
  std::fprintf(report, "  %-28s %10.0f keys/s   goal %.0f   ratio %.2f\n", "scripted front end",
               rate, kKeysGoal, rate / kKeysGoal);
}

// The CPU time and the system calls of the calling thread while it runs, paused while the
// keys are typed. System calls are counted by the kernel's raw_syscalls:sys_enter
// tracepoint, where tracefs shows it (perf mounts it; as root:
// mount -t tracefs none /sys/kernel/tracing); without it they are not counted.
class ThreadMeter {
 public:
  ThreadMeter() {
    long id = -1;
    for (const char* path : {"/sys/kernel/tracing/events/raw_syscalls/sys_enter/id",
                             "/sys/kernel/debug/tracing/events/raw_syscalls/sys_enter/id"})
      if (std::ifstream file(path); file >> id) break;
    if (id < 0) return;
    perf_event_attr attr{};
    attr.type = PERF_TYPE_TRACEPOINT;
    attr.size = sizeof attr;
    attr.config = static_cast<uint64_t>(id);
    attr.disabled = 1;
    attr.sample_period = 0;
    fd_ = static_cast<int>(::syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ < 0) return;
    // A pause costs the one call that stops the count; measured, it is taken off again.
    Start();
    constexpr int kPauses = 1000;
    for (int k = 0; k < kPauses; ++k) {
      Pause();
      Resume();
    }
    Stop();
    pauseCalls_ = static_cast<double>(calls_) / (kPauses + 1);
  }
  ~ThreadMeter() {
    if (fd_ >= 0) ::close(fd_);
  }
  ThreadMeter(const ThreadMeter&) = delete;
  ThreadMeter& operator=(const ThreadMeter&) = delete;

  void Start() {
    cpu_ = 0;
    calls_ = 0;
    pauses_ = 0;
    if (fd_ >= 0) ::ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    Resume();
  }
  void Pause() {
    if (fd_ >= 0) ::ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    cpu_ += ThreadCpu() - since_;
    ++pauses_;
  }
  void Resume() {
    since_ = ThreadCpu();
    if (fd_ >= 0) ::ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
  }
  void Stop() {
    Pause();
    --pauses_;
    uint64_t count = 0;
    if (fd_ >= 0 && ::read(fd_, &count, sizeof count) == sizeof count)
      calls_ = static_cast<long>(count);
  }
  bool CountsCalls() const { return fd_ >= 0; }
  double CpuSeconds() const { return cpu_; }
  double Calls() const { return static_cast<double>(calls_) - pauseCalls_ * (pauses_ + 1); }

 private:
  static double ThreadCpu() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }
  int fd_ = -1;
  double cpu_ = 0;
  double since_ = 0;
  long calls_ = 0;
  long pauses_ = 0;
  double pauseCalls_ = 0;
};

// The real terminal as display, keyboard and speaker; each time the program waits, the next
// key's bytes are written into the pseudo-terminal, as a user typing as fast as it reads.
// With a meter, the keys from `measureFrom` on are measured, their typing left out.
class FeedingKeyboard : public Keyboard {
 public:
  FeedingKeyboard(Terminal& terminal, int master, std::vector<std::string> keys,
                  ThreadMeter* meter = nullptr, size_t measureFrom = 0)
      : terminal_(terminal),
        master_(master),
        keys_(std::move(keys)),
        meter_(meter),
        measureFrom_(measureFrom) {}
  std::string Wait() override {
    if (next_ == keys_.size()) {
      if (metering_) meter_->Stop();
      measuredTime_ = Clock::now() - measureStart_;
      throw testing::ScriptExhausted{};
    }
    const bool first = meter_ != nullptr && next_ == measureFrom_;
    if (metering_) meter_->Pause();
    if (first) measureStart_ = Clock::now();
    const std::string& bytes = keys_[next_++];
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("cannot type into the pseudo-terminal");
    if (first) {
      meter_->Start();
      metering_ = true;
    } else if (metering_) {
      meter_->Resume();
    }
    return terminal_.Wait();
  }
  Clock::duration measuredTime() const { return measuredTime_; }
  std::optional<std::string> Poll() override { return terminal_.Poll(); }
  void DropWaiting() override { terminal_.DropWaiting(); }
  size_t taken() const { return next_; }

 private:
  Terminal& terminal_;
  int master_;
  std::vector<std::string> keys_;
  ThreadMeter* meter_;
  size_t measureFrom_;
  Clock::time_point measureStart_;
  Clock::duration measuredTime_{};
  bool metering_ = false;
  size_t next_ = 0;
};

struct PtyRun {
  size_t taken = 0;     // keys the program took
  double seconds = 0;   // the whole run
  size_t sent = 0;      // bytes the program sent
  double measured = 0;  // seconds from the first measured key to the end
};

// Runs the program on the real front end over a pseudo-terminal of the given type, typing
// the keys one at a time as it waits.
PtyRun ThroughPty(const std::vector<std::string>& keys, const char* term = "xterm-256color",
                  ThreadMeter* meter = nullptr, size_t measureFrom = 0) {
  testing::TempFolder folder;
  folder.Write("NUTRDB", BundledFoods());
  PseudoTerminal pty(term);
  std::atomic<bool> done = false;
  PtyRun run;
  // The program's output is read away as it comes, as a terminal would.
  std::thread reader([&] {
    while (!done) {
      pollfd fd{pty.master(), POLLIN, 0};
      ::poll(&fd, 1, 10);
      run.sent += pty.Drain();
    }
  });
  {
    Terminal terminal;
    testing::ScriptedPlatform io;
    FeedingKeyboard keyboard(terminal, pty.master(), keys, meter, measureFrom);
    Platform platform = io.With({.display = &terminal, .keyboard = &keyboard});
    const auto start = Clock::now();
    try {
      RunNutrimap(platform, folder.path());
    } catch (const testing::ScriptExhausted&) {
    }
    run.seconds = Seconds(Clock::now() - start);
    run.measured = Seconds(keyboard.measuredTime());
    run.taken = keyboard.taken();
    terminal.Close();
  }
  done = true;
  reader.join();
  return run;
}

constexpr const char* kDown = "\x1b[B";
constexpr const char* kUp = "\x1b[A";

void KeysReal(int rounds) {
  const std::vector<std::string> round = {kDown,     "\x1b[6~", kDown,     "\x1b[6~",
                                          "\x1b[5~", kDown,     "\x1b[4~", "\x1b[1~"};
  std::vector<std::string> keys = {"\r"};
  for (int k = 0; k < rounds; ++k) keys.insert(keys.end(), round.begin(), round.end());
  const PtyRun run = ThroughPty(keys);
  const double rate = static_cast<double>(run.taken) / run.seconds;
  std::fprintf(report, "  %-28s %10.0f keys/s   goal %.0f   ratio %.2f   (%.0f bytes out a key)\n",
               "real front end, pty", rate, kKeysGoal, rate / kKeysGoal,
               static_cast<double>(run.sent) / static_cast<double>(run.taken));
}

// ---- the cost of a key ----

constexpr double kCpuGoalMicroseconds = 20;
constexpr double kCallsGoal = 3;
constexpr double kPtyKeysGoal = 10000;

// Down and Up from the FOODFILE screen (the bar on row 10 of the first page), measured
// after the colour question and the first draw: the bar moving between two rows of the
// page, or the list scrolling a row each key (ten Downs take the bar to the last row, then
// runs of Downs and Ups much longer than a page).
void KeyCost(int keys) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    size_t measureFrom;
  };
  std::vector<Case> cases(2);
  cases[0].name = "Down/Up, the bar in the page";
  cases[0].keys = {"\r"};
  for (int k = 0; k < keys; ++k) cases[0].keys.push_back(k % 2 == 0 ? kDown : kUp);
  cases[0].measureFrom = 1;
  cases[1].name = "Down/Up, the list scrolling";
  cases[1].keys = {"\r"};
  for (int k = 0; k < 10; ++k) cases[1].keys.push_back(kDown);
  // 19 of every 500 Ups only move the bar back to the first row.
  for (int k = 0; k < keys; ++k) cases[1].keys.push_back(k / 500 % 2 == 0 ? kDown : kUp);
  cases[1].measureFrom = 11;
  ThreadMeter meter;
  for (const Case& c : cases) {
    const PtyRun run = ThroughPty(c.keys, "xterm-256color", &meter, c.measureFrom);
    const double measured = static_cast<double>(run.taken - c.measureFrom);
    const double cpu = meter.CpuSeconds() / measured * 1e6;
    const double rate = measured / run.measured;
    std::fprintf(report, "  %-30s CPU %6.1f us a key (goal %.0f)   ", c.name, cpu,
                 kCpuGoalMicroseconds);
    if (meter.CountsCalls())
      std::fprintf(report, "%5.2f system calls a key (goal %.0f)   ", meter.Calls() / measured,
                   kCallsGoal);
    else
      std::fprintf(report,
                   "system calls not counted here (no tracefs; nutrimap_peer_figures counts "
                   "them)   ");
    std::fprintf(report, "%6.0f keys/s (goal %.0f)\n", rate, kPtyKeysGoal);
  }
}

// ---- start-up ----

// The time of one sequential read of the file, in large blocks: the least that opening it
// and finding the end of its data can cost.
double ReadOnce(const std::string& path) {
  const auto start = Clock::now();
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buffer(1 << 16);
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
  return Seconds(Clock::now() - start);
}

void StartUp(const char* name, const std::string& foods, int repeats) {
  testing::TempFolder folder;
  folder.Write("NUTRDB", foods);
  double best = 1e9;
  double read = 1e9;
  for (int k = 0; k < repeats; ++k) {
    testing::ProgramRun run;
    const auto start = Clock::now();
    RunProgram(run, folder, "");  // ends at the colour question
    best = std::min(best, Seconds(Clock::now() - start));
    read = std::min(read, ReadOnce((folder.path() / "NUTRDB").string()));
  }
  std::fprintf(report, "  %-40s %8.3f ms   one read of the file %7.3f ms   ratio %.1f\n", name,
               best * 1e3, read * 1e3, best / read);
}

// ---- peak memory ----

// The peak resident size (VmHWM) of a fresh process, this program again, that runs the
// program to the FOODFILE screen, through the list and to its end.
constexpr const char* kPeakScript = "Enter PgDn PgDn End Home Down";

long PeakKilobytes(int foods) {
  testing::TempFolder folder;
  folder.Write("NUTRDB", testing::NumberedFoodFile(foods));
  char self[4096] = {};
  if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  const std::string command =
      std::string("'") + self + "' --peak-child '" + folder.path().string() + "'";
  std::FILE* child = ::popen(command.c_str(), "r");
  if (child == nullptr) return -1;
  long kilobytes = -1;
  if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
  return ::pclose(child) == 0 ? kilobytes : -1;
}

int PeakChild(const char* folder) {
  testing::ScriptedPlatform io;
  io.keyboard.Add(kPeakScript);
  try {
    RunNutrimap(io.platform, folder);
  } catch (const testing::ScriptExhausted&) {
  }
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, status) != nullptr)
    if (std::sscanf(line, "VmHWM: %ld", &kilobytes) == 1) break;
  std::fclose(status);
  std::printf("%ld\n", kilobytes);
  return kilobytes > 0 ? 0 : 1;
}

}  // namespace
}  // namespace nutrimap

int main(int argc, char** argv) {
  using namespace nutrimap;
  if (argc == 3 && std::strcmp(argv[1], "--peak-child") == 0) return PeakChild(argv[2]);
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  report = ::fdopen(::dup(STDOUT_FILENO), "w");
  // --key-cost: that section alone, long enough to profile.
  if (argc > 1 && std::strcmp(argv[1], "--key-cost") == 0) {
    KeyCost(100000);
    std::fclose(report);
    return 0;
  }
  const bool within = BytesPerKey();
  std::fprintf(report, "\nKeys per second (the bundled foods; %s)\n", kKeyRound);
  KeysScripted(quick ? 2000 : 20000);
  KeysReal(quick ? 500 : 5000);
  std::fprintf(report,
               "\nThe cost of a key (real front end, xterm-256color, pty; the typing left out)\n");
  KeyCost(quick ? 2000 : 20000);
  std::fprintf(report, "\nStart-up to the colour question, waits and tones left out\n");
  StartUp("bundled food file", BundledFoods(), quick ? 3 : 10);
  StartUp("2,400 foods + 100,000 marker copies", testing::NumberedFoodFile(2400, 100000),
          quick ? 3 : 10);
  std::fprintf(report, "\nPeak memory (whole process, scripted front end)\n");
  const long small = PeakKilobytes(500);
  const long large = PeakKilobytes(100000);
  std::fprintf(report, "  %-28s %8ld KiB\n  %-28s %8ld KiB   ratio %.2f   limit 1.10\n",
               "500 foods", small, "100,000 foods", large, double(large) / double(small));
  std::fclose(report);
  return within ? 0 : 1;
}
