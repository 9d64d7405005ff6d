// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// The printer: every printed line is appended, as UTF-8 and ended by a line break, to a
// text file in the current directory (PRINTOUT.TXT), which stands in for the PC's printer.
// A printout opens the file once for all its lines; a line printed outside a printout opens
// it for that line alone. A line, or a page of lines, goes into the file whole or not at all:
// it is appended in as few writes as keep each one within a 4 KiB page of the file, and what
// the file took only in part (a full disk, a file-size limit) is cut off again, so that after a
// failure or a kill the file holds its old content and whole printed pages. (The one opening
// left is the kernel's: a kill that lands while it copies the one line that crosses a page
// boundary of the file can stop the copy there.) The file is never
// one the printer guards (the food file) nor a food file a program holds locked, through whatever
// link leads there.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/seams.h"
#include "platform/write_all.h"

namespace nutrimap {

class FilePrinter : public Printer {
 public:
  // The write call is a parameter so that tests can put a filling disk in its place.
  explicit FilePrinter(std::string path = "PRINTOUT.TXT", WriteCall write = nullptr,
                       std::vector<std::string> guarded = {});
  ~FilePrinter() override;
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;

  // A printout's lines go through one opening of the file, made at its first line; a file
  // that must not be written to is refused.
  std::string BeginPrintout() override;
  void EndPrintout() override;
  // False when the line could not be written whole (and nothing of it stays in the file).
  bool PrintLine(const std::string& cp437) override;
  // The page's lines appended to a regular file in writes cut at its 4 KiB pages, taken back
  // whole when the file took only part of them; line by line to a pipe or a device.
  bool PrintPage(const std::vector<std::string>& lines) override;
  // The file has no margin to break lines at, so the width means nothing here.
  void SetWidth(int) override {}
  // The system's reason the file could not be opened or take the last line or page, or
  // what the file leads to when it must not be written to.
  std::string FailureReason() const override { return failure_; }

 private:
  // The descriptor for appending, or -1 also when the file must not be written to.
  // `end` is a regular file's size, where the appended text lands.
  int Open(bool& regular, off_t& end);
  // Appends UTF-8 text of whole lines, as PrintLine and PrintPage do.
  bool Append(const std::string& text);

  std::string path_;
  WriteCall write_;
  std::vector<std::string> guarded_;
  bool inPrintout_ = false;
  int fd_ = -1;           // open for the printout under way
  bool regular_ = false;  // fd_ is a regular file, whose lines can be cut back
  off_t end_ = 0;         // where fd_'s next text lands
  std::string failure_;   // the last failure's reason
};

}  // namespace nutrimap
