// The printer: every printed line is appended, as UTF-8 and ended by a line break, to a
// text file in the current directory (PRINTOUT.TXT), which stands in for the PC's printer.
// A line goes into the file whole or not at all: it is written with one append, and a line
// the file took only in part (a full disk, a file-size limit) is cut off again, so that
// after a failure or a kill the file holds its old content and whole printed lines. (The
// one opening left is the kernel's: a kill that lands while it copies a line across a page
// boundary of the file can stop the copy there.)
#pragma once

#include <string>

#include "platform/seams.h"
#include "platform/write_all.h"

namespace nutrimap {

class FilePrinter : public Printer {
 public:
  // The write call is a parameter so that tests can put a filling disk in its place.
  explicit FilePrinter(std::string path = "PRINTOUT.TXT", WriteCall write = nullptr);

  // False when the line could not be written whole (and nothing of it stays in the file).
  bool PrintLine(const std::string& cp437) override;
  // The file has no margin to break lines at: the width changes nothing.
  void SetWidth(int) override {}

 private:
  std::string path_;
  WriteCall write_;
};

}  // namespace nutrimap
