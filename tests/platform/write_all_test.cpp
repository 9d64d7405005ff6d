// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Writing a whole buffer over a device that takes part of it, is interrupted, takes
// nothing or fails: what reaches the file, where, and what the caller is told; and the
// printout file, which writes through it.
#include "platform/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_printer.h"
#include "program_run.h"

namespace nutrimap {
namespace {

// One answer of the device: take this many bytes at most, or fail with the errno.
struct Answer {
  ssize_t taken;  // -1 fails with `error`
  int error = 0;
};

// The scripted device: answers in turn, and once they run out takes everything.
struct Device {
  std::vector<Answer> answers;
  size_t next = 0;
  int calls = 0;
  std::string received;
  std::vector<off_t> offsets;

  ssize_t Take(const void* data, size_t length) {
    ++calls;
    if (calls > 100) return 0;  // a loop that never stops would end here, as a failure
    ssize_t taken = static_cast<ssize_t>(length);
    if (next < answers.size()) {
      const Answer answer = answers[next++];
      if (answer.taken < 0) {
        errno = answer.error;
        return -1;
      }
      taken = std::min(taken, answer.taken);
    }
    received.append(static_cast<const char*>(data), static_cast<size_t>(taken));
    return taken;
  }
};

Device gDevice;

ssize_t ScriptedWrite(int, const void* data, size_t length) {
  return gDevice.Take(data, length);
}
ssize_t ScriptedPWrite(int, const void* data, size_t length, off_t offset) {
  gDevice.offsets.push_back(offset);
  return gDevice.Take(data, length);
}

TEST(WriteAll, RetriesWhatCanBeRetriedAndReportsTheRest) {
  struct Case {
    const char* what;
    std::vector<Answer> answers;
    bool ok;
    int error;              // errno when not ok
    std::string received;   // of "0123456789"
    std::vector<off_t> at;  // the offsets asked of pwrite, starting at 100
  };
  const Case cases[] = {
      {"all at once", {}, true, 0, "0123456789", {100}},
      {"short writes continued", {{3}, {4}}, true, 0, "0123456789", {100, 103, 107}},
      {"interrupted before anything went", {{-1, EINTR}}, true, 0, "0123456789", {100, 100}},
      {"interrupted after a short write",
       {{6}, {-1, EINTR}},
       true,
       0,
       "0123456789",
       {100, 106, 106}},
      {"nothing taken: an error, not a loop", {{0}}, false, EIO, "", {100}},
      {"nothing taken after a part", {{5}, {0}}, false, EIO, "01234", {100, 105}},
      {"disk full", {{2}, {-1, ENOSPC}}, false, ENOSPC, "01", {100, 102}},
      {"device error not retried", {{-1, EIO}, {10}}, false, EIO, "", {100}},
  };
  for (const bool positioned : {false, true}) {
    for (const Case& c : cases) {
      gDevice = Device{};
      gDevice.answers = c.answers;
      errno = 0;
      const bool ok = positioned ? PWriteAll(7, "0123456789", 10, 100, ScriptedPWrite)
                                 : WriteAll(7, "0123456789", 10, ScriptedWrite);
      const int error = errno;
      const char* call = positioned ? "pwrite" : "write";
      EXPECT_EQ(ok, c.ok) << call << ": " << c.what;
      if (!c.ok) {
        EXPECT_EQ(error, c.error) << call << ": " << c.what;
      }
      EXPECT_EQ(gDevice.received, c.received) << call << ": " << c.what;
      if (positioned) {
        EXPECT_EQ(gDevice.offsets, c.at) << c.what;
      }
    }
  }
}

TEST(WriteAll, AnEmptyBufferNeedsNoCall) {
  gDevice = Device{};
  EXPECT_TRUE(WriteAll(7, "", 0, ScriptedWrite));
  EXPECT_TRUE(PWriteAll(7, "", 0, 0, ScriptedPWrite));
  EXPECT_EQ(gDevice.calls, 0);
}

TEST(FilePrinter, ALineThatDoesNotGoOutWholeIsAFailure) {
  FilePrinter full("/dev/full");
  EXPECT_FALSE(full.PrintLine("NUTRIMAP FOODLIST PRINTOUT"));
}

TEST(FilePrinter, APipeThatNobodyReadsFailsAtOnceAndOneBeingReadTakesTheLine) {
  testing::TempFolder folder;
  const std::string path = (folder.path() / "PRINTOUT.TXT").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  FilePrinter printer(path);
  EXPECT_FALSE(printer.PrintLine("PAGE ONE"));  // would wait in open for ever

  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(printer.PrintLine("PAGE ONE"));
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 9);
  EXPECT_EQ(std::string(got, 9), "PAGE ONE\n");
  ::close(reader);
}

// A disk that fills up under the printout file: the first write takes `part` bytes of the
// line into the real file and then fails with `error` (a part of -1 takes none); `meanwhile`
// is what another program appends to the file between that part and the failure.
struct FillingDisk {
  const char* what;
  ssize_t part;
  int error;
  bool interrupted;  // the first call is interrupted before taking anything
  std::string meanwhile;
  bool printed;
  std::string after;  // of "OLD\n" with the line "PAGE ONE" printed
};
const FillingDisk* gDisk = nullptr;
std::string gDiskPath;
int gDiskCalls = 0;

ssize_t FillingWrite(int fd, const void* data, size_t length) {
  ++gDiskCalls;
  if (gDisk->interrupted && gDiskCalls == 1) {
    errno = EINTR;
    return -1;
  }
  if (gDisk->part < 0 || gDiskCalls > 2) {
    errno = gDisk->error;
    return -1;
  }
  const ssize_t put = ::write(fd, data, std::min(length, static_cast<size_t>(gDisk->part)));
  if (!gDisk->meanwhile.empty()) std::ofstream(gDiskPath, std::ios::app) << gDisk->meanwhile;
  return put;
}

// The printout file's bytes after `print` ran on a printer over the case's filling disk, the
// file holding "OLD\n" before; `print` must answer as the case says.
std::string AfterPrinting(const FillingDisk& c, const std::function<bool(FilePrinter&)>& print) {
  testing::TempFolder folder;
  folder.Write("PRINTOUT.TXT", "OLD\n");
  gDisk = &c;
  gDiskPath = (folder.path() / "PRINTOUT.TXT").string();
  gDiskCalls = 0;
  FilePrinter printer(gDiskPath, FillingWrite);
  EXPECT_EQ(print(printer), c.printed) << c.what;
  return folder.Read("PRINTOUT.TXT");
}

TEST(FilePrinter, ALineTheFileTookInPartIsTakenBack) {
  const FillingDisk cases[] = {
      {"the whole line", 100, 0, false, "", true, "OLD\nPAGE ONE\n"},
      {"interrupted, then the whole line", 100, 0, true, "", true, "OLD\nPAGE ONE\n"},
      {"the disk full at once", -1, ENOSPC, false, "", false, "OLD\n"},
      {"an I/O error at once", -1, EIO, false, "", false, "OLD\n"},
      {"the disk full after a part", 4, ENOSPC, false, "", false, "OLD\n"},
      {"all but the line break", 8, ENOSPC, false, "", false, "OLD\n"},
      // Cutting back would take the other program's bytes too: the part stays.
      {"another writer after the part", 4, ENOSPC, false, "OTHER\n", false, "OLD\nPAGEOTHER\n"},
  };
  for (const FillingDisk& c : cases) {
    EXPECT_EQ(AfterPrinting(c, [](FilePrinter& printer) { return printer.PrintLine("PAGE ONE"); }),
              c.after)
        << c.what;
  }
}

// A page of a printout goes out in one write, and whatever of it the file did not take is
// taken back to the page's start: the file holds whole pages.
TEST(FilePrinter, APageGoesOutInOneWriteOrNotAtAll) {
  const std::vector<std::string> page = {"PAGE ONE", "LINE TWO", "", "LAST"};
  const FillingDisk cases[] = {
      {"the whole page", 100, 0, false, "", true, "OLD\nPAGE ONE\nLINE TWO\n\nLAST\n"},
      {"the disk full after two lines", 18, ENOSPC, false, "", false, "OLD\n"},
      {"the disk full inside a line", 12, ENOSPC, false, "", false, "OLD\n"},
      {"the disk full at once", -1, ENOSPC, false, "", false, "OLD\n"},
  };
  for (const FillingDisk& c : cases) {
    const std::string after = AfterPrinting(c, [&](FilePrinter& printer) {
      const PrintoutJob job(printer);
      return job.Refusal().empty() && printer.PrintPage(page);
    });
    EXPECT_EQ(after, c.after) << c.what;
    if (c.printed) {
      EXPECT_EQ(gDiskCalls, 1) << c.what << ": one write for the page";
    }
  }
}

// Where each write of a long page went in the file, as (offset, length), and the call that
// fails with a full disk (0: none).
std::vector<std::pair<off_t, size_t>> gPieces;
int gFailingPiece = 0;

ssize_t RecordedWrite(int fd, const void* data, size_t length) {
  if (static_cast<int>(gPieces.size()) + 1 == gFailingPiece) {
    errno = ENOSPC;
    return -1;
  }
  struct stat now {};
  ::fstat(fd, &now);
  gPieces.emplace_back(now.st_size, length);
  return ::write(fd, data, length);
}

// A kill can stop the kernel's copy of a write only at a 4 KiB page of the file, so a long
// page is cut into writes of whole lines within one such page, a line that crosses a boundary
// going alone; a write that fails takes the page's earlier writes back with it.
TEST(FilePrinter, ALongPageIsWrittenInPiecesThatATornCopyCannotCutInsideALine) {
  std::vector<std::string> page;
  for (int n = 0; n < 300; ++n)
    page.push_back("LINE " + std::to_string(n) + std::string(n % 70, '.'));
  std::string text;
  for (const std::string& line : page) text += line + "\n";
  for (const size_t old : {size_t{4}, size_t{4090}, size_t{4096}}) {
    for (const int failing : {0, 1, 3}) {
      testing::TempFolder folder;
      const std::string before(old - 1, 'o');
      folder.Write("PRINTOUT.TXT", before + "\n");
      gPieces.clear();
      gFailingPiece = failing;
      FilePrinter printer((folder.path() / "PRINTOUT.TXT").string(), RecordedWrite);
      const PrintoutJob job(printer);
      EXPECT_EQ(printer.PrintPage(page), failing == 0) << old << " " << failing;
      if (failing != 0) {
        EXPECT_EQ(folder.Read("PRINTOUT.TXT"), before + "\n") << old << " " << failing;
        continue;
      }
      EXPECT_EQ(folder.Read("PRINTOUT.TXT"), before + "\n" + text) << old;
      EXPECT_GT(gPieces.size(), text.size() / 4096) << old;
      for (const auto& [at, length] : gPieces) {
        const std::string piece = text.substr(static_cast<size_t>(at) - old, length);
        const bool withinOnePage = at / 4096 == (at + static_cast<off_t>(length) - 1) / 4096;
        const bool oneLine = piece.find('\n') == piece.size() - 1;
        EXPECT_EQ(piece.back(), '\n') << old << " at " << at;
        EXPECT_TRUE(withinOnePage || oneLine) << old << " at " << at << " length " << length;
      }
    }
  }
}

}  // namespace
}  // namespace nutrimap
