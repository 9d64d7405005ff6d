// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "platform/file_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/cp437.h"
#include "platform/write_target.h"

namespace nutrimap {
namespace {

// The `put` bytes the last append wrote end at the descriptor's offset. They are cut off
// only while they are still the end of the file: had another program appended after them
// meanwhile, cutting would take its bytes too, so the part is left as it is.
void TakeBack(int fd, ssize_t put) {
  const off_t end = ::lseek(fd, 0, SEEK_CUR);
  struct stat now {};
  if (end < put || ::fstat(fd, &now) != 0 || now.st_size != end) return;
  (void)::ftruncate(fd, end - put);
}

// A kill stops the kernel's copy of a write only where it passes from one 4 KiB page of the
// file to the next. So the text is written in pieces of whole lines that end at or before the
// file's next page boundary; a line that crosses the boundary goes alone, and only the short
// copy of that one line is left where a kill can tear it.
constexpr off_t kFilePage = 4096;

// The length of the next piece of `text` from `from`, the text going to the file at `at`.
size_t NextPiece(const std::string& text, size_t from, off_t at) {
  const off_t here = at + static_cast<off_t>(from);
  const size_t room = static_cast<size_t>((here / kFilePage + 1) * kFilePage - here);
  if (text.size() - from <= room) return text.size() - from;
  const size_t lastBreak = text.rfind('\n', from + room - 1);
  if (lastBreak != std::string::npos && lastBreak >= from) return lastBreak + 1 - from;
  const size_t lineEnd = text.find('\n', from);
  return (lineEnd == std::string::npos ? text.size() : lineEnd + 1) - from;
}

// A regular file takes whole lines, at `at`, unless it cannot take them all; what it took of
// them before a write fell short is no line, so it is taken back and nothing counts as printed.
bool AppendWhole(int fd, const std::string& text, off_t at, WriteCall write) {
  size_t done = 0;
  while (done < text.size()) {
    const size_t piece = NextPiece(text, done, at);
    const ssize_t put = write(fd, text.data() + done, piece);
    if (put == static_cast<ssize_t>(piece)) {
      done += piece;
      continue;
    }
    if (put < 0 && errno == EINTR) continue;
    const int error = put < 0 ? errno : EIO;
    const ssize_t taken = static_cast<ssize_t>(done) + (put > 0 ? put : 0);
    if (taken > 0) TakeBack(fd, taken);
    errno = error;
    return false;
  }
  return true;
}

// A system call's failure as the screens say it.
std::string SystemReason(int error) {
  return UpperCase437(std::strerror(error));
}

// What the user is told of a printout file that must not be written to, by its name alone.
std::string RefusalText(const std::string& path, const WriteRefusal& refusal) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return UpperCase437(name) + (refusal.kind == WriteRefusal::Kind::Guarded
                                   ? " LEADS TO THE FOODFILE"
                                   : " LEADS TO A FOODFILE IN USE");
}

}  // namespace

FilePrinter::FilePrinter(std::string path, WriteCall write, std::vector<std::string> guarded)
    : path_(std::move(path)),
      write_(write != nullptr ? write : ::write),
      guarded_(std::move(guarded)) {}

FilePrinter::~FilePrinter() {
  EndPrintout();
}

int FilePrinter::Open(bool& regular, off_t& end) {
  // Opening does not wait: a pipe in the file's place that nobody reads would hold the
  // program there for good, so it is a printer that is not ready. Writing may wait again.
  const int fd =
      ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    failure_ = SystemReason(errno);
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Looked at again once opened: a link put in the file's place since cannot lead elsewhere.
  const std::optional<WriteRefusal> refusal = RefuseWriteTarget(fd, path_, guarded_);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || refusal) {
    failure_ = refusal ? RefusalText(path_, *refusal) : SystemReason(errno);
    ::close(fd);
    return -1;
  }
  struct stat kind {};
  regular = ::fstat(fd, &kind) == 0 && S_ISREG(kind.st_mode);
  end = regular ? kind.st_size : 0;
  return fd;
}

std::string FilePrinter::BeginPrintout() {
  EndPrintout();
  inPrintout_ = true;
  // Looked at by name, so a refused printout creates no file; the file is opened at the
  // first line, so a printout given up before it creates none either.
  const std::optional<WriteRefusal> refusal = RefuseWriteTarget(path_, guarded_);
  return refusal ? RefusalText(path_, *refusal) : std::string();
}

void FilePrinter::EndPrintout() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  inPrintout_ = false;
}

bool FilePrinter::PrintLine(const std::string& cp437) {
  return Append(Cp437ToUtf8(cp437) + "\n");
}

bool FilePrinter::PrintPage(const std::vector<std::string>& lines) {
  if (inPrintout_ && fd_ < 0) {
    fd_ = Open(regular_, end_);
    if (fd_ < 0) return false;
  }
  // Only a regular file can be cut back to the page's start. A pipe or a device takes a
  // line at a time, each whole (a pipe keeps a short write in one piece); and outside a
  // printout each line opens the file anyway.
  if (fd_ < 0 || !regular_) return Printer::PrintPage(lines);
  std::string page;
  size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 1;
  page.reserve(size);
  for (const std::string& line : lines) {
    AppendCp437AsUtf8(page, line);
    page += '\n';
  }
  return page.empty() || Append(page);
}

bool FilePrinter::Append(const std::string& line) {
  int fd = fd_;
  bool regular = regular_;
  off_t end = end_;
  if (fd < 0) {
    fd = Open(regular, end);
    if (fd < 0) return false;
    if (inPrintout_) {
      fd_ = fd;
      regular_ = regular;
    }
  }
  // A device or a pipe in the file's place cannot be cut back; it takes the line in parts.
  bool ok =
      regular ? AppendWhole(fd, line, end, write_) : WriteAll(fd, line.data(), line.size(), write_);
  if (!ok) failure_ = SystemReason(errno);
  // Where the next text lands, as far as this printer knows: another program appending
  // meanwhile moves it, which changes only where the pieces are cut.
  if (ok && inPrintout_) end_ = end + static_cast<off_t>(line.size());
  if (!inPrintout_ && ::close(fd) != 0 && ok) {
    failure_ = SystemReason(errno);
    ok = false;
  }
  return ok;
}

}  // namespace nutrimap
