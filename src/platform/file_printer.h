// The printer: every printed line is appended, as UTF-8 and ended by a line break, to a
// text file in the current directory (PRINTOUT.TXT), which stands in for the PC's printer.
#pragma once

#include <string>

#include "platform/seams.h"

namespace nutrimap {

class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::string path = "PRINTOUT.TXT");

  // False when the line could not be written whole.
  bool PrintLine(const std::string& cp437) override;
  // The file has no margin to break lines at, so the width is only kept.
  void SetWidth(int width) override { width_ = width; }
  int Width() const { return width_; }

 private:
  std::string path_;
  int width_ = 80;
};

}  // namespace nutrimap
